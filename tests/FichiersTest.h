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

// Two classes whose file names differ only by letter case, and a class of one
// identifier without record; "\xBD" is "œ" in ISO-8859-15.
inline const char* const ElevesTroisClasses =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<BEE_ELEVES VERSION=\"2.1\"><DONNEES><ELEVES>\n"
    "<ELEVE ELEVE_ID=\"1\"><ID_NATIONAL>111</ID_NATIONAL><NOM_DE_FAMILLE>COEUR</NOM_DE_FAMILLE>"
    "<PRENOM>CHL\xBD" "E</PRENOM><CODE_SEXE>2</CODE_SEXE></ELEVE>\n"
    "<ELEVE ELEVE_ID=\"2\"><NOM_DE_FAMILLE>MARTIN</NOM_DE_FAMILLE><PRENOM>PAUL</PRENOM><CODE_SEXE>1</CODE_SEXE></ELEVE>\n"
    "</ELEVES><STRUCTURES>\n"
    "<STRUCTURES_ELEVE ELEVE_ID=\"1\"><STRUCTURE><CODE_STRUCTURE>3A/B</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE>"
    "</STRUCTURE></STRUCTURES_ELEVE>\n"
    "<STRUCTURES_ELEVE ELEVE_ID=\"2\"><STRUCTURE><CODE_STRUCTURE>3a_b</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE>"
    "</STRUCTURE></STRUCTURES_ELEVE>\n"
    "<STRUCTURES_ELEVE ELEVE_ID=\"3\"><STRUCTURE><CODE_STRUCTURE>4C</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE>"
    "</STRUCTURE></STRUCTURES_ELEVE>\n"
    "</STRUCTURES></DONNEES></BEE_ELEVES>\n";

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

// Well-formed files of another kind, as rows of the same table: each import
// refuses every root but its own (attendu: "STS_EDT" or "BEE_ELEVES").
inline void LignesRacinesRefusees(int refuse, const QString& attendu)
{
    const QString premiere = attendu == QLatin1String("STS_EDT")
                                 ? QStringLiteral("Ce fichier n'est pas l'export des personnels de STS Web (sts_emp) : "
                                                  "son élément racine est <%1>.")
                                 : QStringLiteral("Ce fichier n'est pas l'export des élèves : son élément racine est <%1>.");
    const struct {
        const char* Racine;
        const char* Document;
        const char* Seconde;
    } lignes[] = {
        {"STS_EDT", "<STS_EDT><PARAMETRES><UAJ CODE=\"0990002Y\"/></PARAMETRES><DONNEES><INDIVIDUS>"
                    "<INDIVIDU ID=\"9\"><NOM_USAGE>X</NOM_USAGE><FONCTION>ENS</FONCTION></INDIVIDU>"
                    "</INDIVIDUS></DONNEES></STS_EDT>",
         "C'est l'export des personnels de STS Web : chargez-le par le menu « Charger le fichier XML STS Web "
         "(sts_emp_NumEtab_Année.XML) »."},
        {"BEE_ELEVES", "<BEE_ELEVES><DONNEES><ELEVES><ELEVE ELEVE_ID=\"9\"><NOM>X</NOM></ELEVE></ELEVES><STRUCTURES>"
                       "<STRUCTURES_ELEVE ELEVE_ID=\"9\"><STRUCTURE><CODE_STRUCTURE>9Z</CODE_STRUCTURE>"
                       "<TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE></STRUCTURES_ELEVE></STRUCTURES></DONNEES>"
                       "</BEE_ELEVES>",
         "C'est l'export des élèves : chargez-le par le menu « Charger le fichier XML zippé des élèves "
         "(ExportXML_ElevesSansAdresses.ZIP) »."},
        {"edt_sts", "<edt_sts><DONNEES><INDIVIDUS><INDIVIDU ID=\"9\"><NOM_USAGE>X</NOM_USAGE></INDIVIDU></INDIVIDUS>"
                    "</DONNEES></edt_sts>",
         "C'est le fichier des emplois du temps envoyé à STS Web (emp_sts), pas l'export des personnels (sts_emp)."},
        {"BEE_RESPONSABLES", "<BEE_RESPONSABLES><DONNEES/></BEE_RESPONSABLES>",
         "C'est l'export des responsables des élèves (parents)."},
        {"BEE_NOMENCLATURES", "<BEE_NOMENCLATURES/>", "C'est l'export des nomenclatures."},
        {"R", "<!-- --><R/>", nullptr},
    };
    for (const auto& l : lignes) {
        if (attendu == QLatin1String(l.Racine))
            continue;
        QString message = premiere.arg(QLatin1String(l.Racine));
        if (l.Seconde)
            message += u'\n' + QString::fromUtf8(l.Seconde);
        QTest::newRow(l.Racine) << "autre.xml"
                                << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + QByteArray(l.Document) << refuse
                                << message;
    }
    // Not well-formed first: the reader's fault is what is told.
    QTest::newRow("autre racine, mal formé") << "autre.xml" << QByteArray("<R><X></R>") << refuse
                                             << "Le fichier %1 n'est pas un fichier XML valide";
}
