#pragma once
#include <QString>
#include <iterator>

// The program-wide options; their names are their keys in PLEXAExport.xml, in the file's order.
struct TOptions {
    bool AccentuerPrenoms = true;
    bool UtiliserDISCCOXML = true;
    bool TraiterCaseNomPrenom = true;
    bool TraiterFormatDateDeNaissance = false;
    bool AjouterEnteteCSV = true;
    // Pupils whose DATE_SORTIE is past are left out of the students import.
    bool IgnorerElevesSortis = true;

    // Access by key (exact key names, as in the file); nullptr for an unknown key.
    bool* ParCle(const QString& cle);
    static const char* const Cles[6];
};

inline const char* const TOptions::Cles[6] = {"AccentuerPrenoms", "UtiliserDISCCOXML", "TraiterCaseNomPrenom",
                                              "TraiterFormatDateDeNaissance", "AjouterEnteteCSV",
                                              "IgnorerElevesSortis"};

inline bool* TOptions::ParCle(const QString& cle)
{
    bool* champs[] = {&AccentuerPrenoms,        &UtiliserDISCCOXML, &TraiterCaseNomPrenom,
                      &TraiterFormatDateDeNaissance, &AjouterEnteteCSV,  &IgnorerElevesSortis};
    static_assert(std::size(champs) == std::size(Cles));
    for (size_t i = 0; i < std::size(champs); ++i)
        if (cle == QLatin1String(Cles[i]))
            return champs[i];
    return nullptr;
}
