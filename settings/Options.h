#pragma once
#include <QString>

// The five program-wide options; their names are their keys in PLEXAExport.xml.
struct TOptions {
    bool AccentuerPrenoms = true;
    bool UtiliserDISCCOXML = true;
    bool TraiterCaseNomPrenom = true;
    bool TraiterFormatDateDeNaissance = false;
    bool AjouterEnteteCSV = true;

    // Access by key (exact key names, as in the file); nullptr for an unknown key.
    bool* ParCle(const QString& cle);
    static const char* const Cles[5];
};

inline const char* const TOptions::Cles[5] = {"AccentuerPrenoms", "UtiliserDISCCOXML", "TraiterCaseNomPrenom",
                                              "TraiterFormatDateDeNaissance", "AjouterEnteteCSV"};

inline bool* TOptions::ParCle(const QString& cle)
{
    bool* champs[5] = {&AccentuerPrenoms, &UtiliserDISCCOXML, &TraiterCaseNomPrenom, &TraiterFormatDateDeNaissance,
                       &AjouterEnteteCSV};
    for (int i = 0; i < 5; ++i)
        if (cle == QLatin1String(Cles[i]))
            return champs[i];
    return nullptr;
}
