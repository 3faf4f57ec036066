#pragma once
#include <QString>
#include <iterator>
#include <type_traits>

// The program-wide options; their names are their keys in PLEXAExport.xml, in file order.
struct TOptions {
    bool AccentuerPrenoms = true;
    bool UtiliserDISCCOXML = true;
    bool TraiterCaseNomPrenom = true;
    bool TraiterFormatDateDeNaissance = false;
    bool AjouterEnteteCSV = true;
    // Pupils whose DATE_SORTIE is past are left out of the students import.
    bool IgnorerElevesSortis = true;
    // UTF-8 with byte-order mark instead of Windows-1252, for ENT importers and recent spreadsheets.
    bool ExportCSVUTF8 = false;

    // Access by key (exact key names, as in the file); nullptr for an unknown key.
    bool* ParCle(const QString& cle);
    static constexpr const char* Cles[] = {"AccentuerPrenoms",    "UtiliserDISCCOXML",
                                           "TraiterCaseNomPrenom", "TraiterFormatDateDeNaissance",
                                           "AjouterEnteteCSV",    "IgnorerElevesSortis",
                                           "ExportCSVUTF8"};
};

inline bool* TOptions::ParCle(const QString& cle)
{
    bool* champs[] = {&AccentuerPrenoms, &UtiliserDISCCOXML, &TraiterCaseNomPrenom, &TraiterFormatDateDeNaissance,
                      &AjouterEnteteCSV, &IgnorerElevesSortis, &ExportCSVUTF8};
    static_assert(std::extent_v<decltype(champs)> == std::size(Cles));
    for (size_t i = 0; i < std::size(Cles); ++i)
        if (cle == QLatin1String(Cles[i]))
            return champs[i];
    return nullptr;
}
