#pragma once
#include "text/Login.h"
#include <QString>
#include <iterator>
#include <type_traits>

// The settings of the account-tool exports; in PLEXAExport.xml after the flags, keys in Cles order.
struct TReglagesComptes {
    TModeleLogin ModeleLogin = TModeleLogin::PrenomNom;
    int LongueurLogin = 20; // 20: the Windows and Samba account-name limit
    QString DomaineMessagerie;
    QString BaseLDAP = QStringLiteral("dc=etablissement,dc=local");

    static constexpr int LongueurMinimale = 8;
    static constexpr int LongueurMaximale = 64;
    static constexpr const char* Cles[] = {"ModeleLogin", "LongueurLogin", "DomaineMessagerie", "BaseLDAP"};
    bool operator==(const TReglagesComptes&) const = default;
};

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
    // Not flags: reached by their own fields, set from text by DefinirReglageComptes.
    TReglagesComptes Comptes;

    // Access to a flag by key (exact key names, as in the file); nullptr for any other key.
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
