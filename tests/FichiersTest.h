#pragma once
// Small input files and table rows shared by several suites.
#include <QtTest>

// One philosophy teacher, discipline code L0100 with its short label PHILO.
inline const char* const PersonnelsUnProfesseur = R"(<?xml version="1.0" encoding="UTF-8"?>
<STS_EDT><DONNEES><INDIVIDUS>
<INDIVIDU ID="7"><CIVILITE>1</CIVILITE><NOM_USAGE>LEGRAND</NOM_USAGE><PRENOM>FRANCOIS</PRENOM><FONCTION>ENS</FONCTION>
<DISCIPLINES><DISCIPLINE CODE="L0100"><LIBELLE_COURT>PHILO</LIBELLE_COURT></DISCIPLINE></DISCIPLINES></INDIVIDU>
</INDIVIDUS></DONNEES></STS_EDT>
)";

// The refusals every import shares, as rows of a table with the columns nom
// ("-" for no file), contenu ("/" for a folder), etat and message (%1 the path).
inline void LignesRefusCommunes(int refuse)
{
    QTest::newRow("absent") << "-" << QByteArray() << refuse
                            << "Impossible d'ouvrir le fichier : %1\nLe fichier n'existe pas.";
    QTest::newRow("dossier") << "dossier.xml" << QByteArray("/") << refuse
                             << "Impossible d'ouvrir le fichier : %1\nC'est un dossier";
    QTest::newRow("vide") << "vide.xml" << QByteArray() << refuse
                          << "Le fichier %1 n'est pas un fichier XML valide : erreur à la ligne 1, colonne 1.\n"
                             "le fichier est vide.";
}
