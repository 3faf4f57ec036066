/*
 * Checks how the export options file is read and written through LireConfiguration and
 * EcrireConfiguration, and how account settings are set through DefinirReglageComptes and
 * TexteReglageComptes. Each reading test writes its bytes to a temporary file with Lire. It then
 * compares the resulting flags as a string of '1' and '0', which Drapeaux builds in the order of
 * TOptions::Cles. Reading stops at the first invalid value or XML fault and keeps what it read
 * before; a missing or unreadable file leaves the options as given. Writing tests pin the exact
 * bytes, the failure report and the upgrade of a file that lacks the account lines, and main
 * forces a French number format before any test runs.
 */
#include <QtTest>

#include "platform/CodePage.h"
#include "platform/EcritureFichier.h"
#include "platform/EcritureXML.h"
#include "settings/Configuration.h"
#include "settings/Version.h"

#include <cerrno>

namespace {

// The flags in file order, as "1" and "0".
QString Drapeaux(TOptions o)
{
    // ParCle gives a pointer to the flag of that key, and each key adds one character, so options
    // at their defaults give 1110110, as the "not XML" row shows.
    QString r;
    for (const char* cle : TOptions::Cles)
        r += *o.ParCle(QLatin1String(cle)) ? u'1' : u'0';
    return r;
}

TOptions Lire(const QByteArray& contenu)
{
    // The folder and its file are removed when Lire returns, after LireConfiguration has read
    // them; if the file cannot be created, the read finds no file and o keeps its defaults.
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("PLEXAExport.xml"));
    QFile f(fichier);
    if (f.open(QIODevice::WriteOnly))
        f.write(contenu);
    f.close();
    TOptions o;
    LireConfiguration(fichier, o);
    return o;
}

QByteArray Contenu(const QString& fichier)
{
    QFile f(fichier);
    // A file that cannot be opened yields a marker text, so a comparison fails instead of matching
    // an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

// Runs with a French number format (see main): "2,5" is a number, "2.5" is not.
class TestConfiguration : public QObject {
    Q_OBJECT
private slots:
    void formatFrancais();
    void valeurs_data();
    void valeurs();
    void lecture_data();
    void lecture();
    void fichierAbsentOuIllisible();
    void octetsEcrits();
    void allerRetour();
    void fichierEnLectureSeule();
    void reglagesComptes_data();
    void reglagesComptes();
    void reglagesComptesDansLeFichier();
};

void TestConfiguration::formatFrancais()
{
    // The number rows of valeurs depend on this: if the variable set in main had no effect, the
    // rows that tell "2,5" from "2.5" would give other results.
    QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
}

void TestConfiguration::valeurs_data()
{
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<int>("attendu");   // 1 true, 0 false, -1 reading stopped

    const struct {
        const char* valeur;
        int attendu;
    } cas[] = {
        {"1", 1},     {"2", 1},     {"-1", 1},     {"2,5", 1},     {"0,001", 1},
        {"0", 0},     {"0,0", 0},   {"-0", 0},     {"TRUE", 1},    {"true", 1},   {"tRuE", 1},
        {"False", 0}, {"FALSE", 0}, {"false", 0},  {"yes", -1},    {"vrai", -1},  {"2.5", -1},
        {"1 000", -1}, {"1\u00A0000", -1}, {"nan", -1}, {"1x", -1},    {"True1", -1},
    };
    // Each value is also the row name, so a failure names the value: nonzero numbers with a
    // decimal comma count as true, true or false are matched in any letter case, and other words
    // or number forms stop the reading.
    for (const auto& c : cas)
        QTest::newRow(c.valeur) << QString::fromUtf8(c.valeur) << c.attendu;
}

void TestConfiguration::valeurs()
{
    QFETCH(QString, valeur);
    QFETCH(int, attendu);
    // One option starting false, one starting true: both take the value, or both keep theirs.
    const QByteArray v = valeur.toUtf8();
    const TOptions o = Lire("<R><TraiterFormatDateDeNaissance>" + v + "</TraiterFormatDateDeNaissance>"
                            "<AjouterEnteteCSV>" + v + "</AjouterEnteteCSV></R>");
    // With -1, the first element already stops the reading, so the second is never applied and
    // both options keep their defaults, false and true.
    QCOMPARE(o.TraiterFormatDateDeNaissance, attendu < 0 ? false : attendu == 1);
    QCOMPARE(o.AjouterEnteteCSV, attendu < 0 ? true : attendu == 1);
}

void TestConfiguration::lecture_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("attendu");

    // AccentuerPrenoms takes 0, then "yes" stops the reading, so TraiterCaseNomPrenom keeps its 1
    // even though its own value is valid.
    QTest::newRow("bad value midway")
        << QByteArray("<C><AccentuerPrenoms>0</AccentuerPrenoms><UtiliserDISCCOXML>yes</UtiliserDISCCOXML>"
                      "<TraiterCaseNomPrenom>0</TraiterCaseNomPrenom></C>")
        << "0110110";
    // Element names match in any letter case, so both flags take 0.
    QTest::newRow("names in other letter cases")
        << QByteArray("<c><accentuerprenoms>0</accentuerprenoms><UTILISERDISCCOXML>0</UTILISERDISCCOXML></c>")
        << "0010110";
    // A known element is found under any root element and at any nesting depth.
    QTest::newRow("any root, any depth")
        << QByteArray("<Autre><X><Y><AjouterEnteteCSV>0</AjouterEnteteCSV></Y></X></Autre>") << "1110010";
    // Empty, self-closed and blank-only elements neither change the flag nor stop the reading,
    // because the UtiliserDISCCOXML after them still takes 0.
    QTest::newRow("empty elements leave the option")
        << QByteArray("<R><AccentuerPrenoms></AccentuerPrenoms><AccentuerPrenoms/><AccentuerPrenoms> </AccentuerPrenoms>"
                      "<UtiliserDISCCOXML>0</UtiliserDISCCOXML></R>")
        << "1010110";
    // Whitespace around the value, CR, LF and tab included, is trimmed before the value is judged.
    QTest::newRow("blanks around the value")
        << QByteArray("<R><UtiliserDISCCOXML>\r\n   0 \t</UtiliserDISCCOXML></R>") << "1010110";
    // Built on the real file head; the unknown element's "yes" is not judged, so reading goes on
    // to TraiterCaseNomPrenom.
    QTest::newRow("other elements ignored")
        << CodePage::VersWindows1252(EnteteFichierXML(QStringLiteral("<CONFIGURATION_OrvikPLEXAExport>"), VersionTexte, NoticeProduit))
               + "<Inconnu>yes</Inconnu><TraiterCaseNomPrenom>0</TraiterCaseNomPrenom>"
                 "</CONFIGURATION_OrvikPLEXAExport>"
        << "1100110";
    // For AccentuerPrenoms, 0 then 1 gives 1; for UtiliserDISCCOXML, 0 then "oui" keeps 0, because
    // the invalid value stops the reading and does not reset the flag.
    QTest::newRow("last valid occurrence wins")
        << QByteArray("<R><AccentuerPrenoms>0</AccentuerPrenoms><AccentuerPrenoms>1</AccentuerPrenoms>"
                      "<UtiliserDISCCOXML>0</UtiliserDISCCOXML><UtiliserDISCCOXML>oui</UtiliserDISCCOXML></R>")
        << "1010110";
    // The mismatched end tag ends the reading: the 0 before it applies and the AjouterEnteteCSV
    // after it does not.
    QTest::newRow("malformed file read up to the fault")
        << QByteArray("<R><AccentuerPrenoms>0</AccentuerPrenoms><X></Y><AjouterEnteteCSV>0</AjouterEnteteCSV></R>")
        << "0110110";
    // IgnorerElevesSortis is the sixth key, so only the sixth character turns to 0.
    QTest::newRow("departed pupils kept")
        << QByteArray("<R><IgnorerElevesSortis>0</IgnorerElevesSortis></R>") << "1110100";
    QTest::newRow("not XML") << QByteArray("AccentuerPrenoms=0") << "1110110";
    // The lower-case element name still sets the last flag, ExportCSVUTF8.
    QTest::newRow("UTF-8 export")
        << QByteArray("<R><AjouterEnteteCSV>0</AjouterEnteteCSV><exportcsvutf8>1</exportcsvutf8></R>") << "1110011";
}

void TestConfiguration::lecture()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, attendu);
    QCOMPARE(Drapeaux(Lire(document)), attendu);
}

void TestConfiguration::fichierAbsentOuIllisible()
{
    QTemporaryDir dossier;
    TOptions o;
    // The non-default value shows that a failed read leaves the caller's options as given and does
    // not reset them to defaults.
    o.AccentuerPrenoms = false;
    LireConfiguration(dossier.filePath(QStringLiteral("absent.xml")), o);
    QCOMPARE(Drapeaux(o), QStringLiteral("0110110"));
    LireConfiguration(dossier.path(), o);   // a folder cannot be read as a file
    QCOMPARE(Drapeaux(o), QStringLiteral("0110110"));
}

void TestConfiguration::octetsEcrits()
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("PLEXAExport.xml"));
    // The shared head lines are pinned byte for byte by the discipline table's tests.
    const QByteArray entete = CodePage::VersWindows1252(EnteteFichierXML(QStringLiteral("<CONFIGURATION_OrvikPLEXAExport>"), VersionTexte, NoticeProduit));
    // Only the start of the head is pinned here: the declared encoding and the first head lines,
    // each ending in CRLF.
    QVERIFY(entete.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<CONFIGURATION_OrvikPLEXAExport>\r\n<Info>\r\n"));
    // An empty report means the write succeeded.
    QCOMPARE(EcrireConfiguration(fichier, TOptions()), QString());
    // After the head comes one CRLF-terminated line per setting in a fixed order: the flags first,
    // then the four account settings with their defaults.
    QCOMPARE(Contenu(fichier), entete
                                   + "<AccentuerPrenoms>1</AccentuerPrenoms>\r\n"
                                     "<UtiliserDISCCOXML>1</UtiliserDISCCOXML>\r\n"
                                     "<TraiterCaseNomPrenom>1</TraiterCaseNomPrenom>\r\n"
                                     "<TraiterFormatDateDeNaissance>0</TraiterFormatDateDeNaissance>\r\n"
                                     "<AjouterEnteteCSV>1</AjouterEnteteCSV>\r\n"
                                     "<IgnorerElevesSortis>1</IgnorerElevesSortis>\r\n"
                                     "<ExportCSVUTF8>0</ExportCSVUTF8>\r\n"
                                     "<ModeleLogin>prenom.nom</ModeleLogin>\r\n"
                                     "<LongueurLogin>20</LongueurLogin>\r\n"
                                     "<DomaineMessagerie></DomaineMessagerie>\r\n"
                                     "<BaseLDAP>dc=etablissement,dc=local</BaseLDAP>\r\n"
                                     "</CONFIGURATION_OrvikPLEXAExport>\r\n");
    // The notice is the only text that may leave ASCII; in the file it is Windows-1252.
    QVERIFY(!Contenu(fichier).contains("\xC3"));
    // Integers are written in decimal with their sign.
    QCOMPARE(BaliseXMLEntier(QStringLiteral("Cle"), -12), QStringLiteral("<Cle>-12</Cle>"));
}

void TestConfiguration::allerRetour()
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("PLEXAExport.xml"));
    // Masks 0, 5, 10 and so on up to 60 give 13 rounds over the same file, and bit i of the mask
    // sets key i; for example 5 is binary 101, which sets the first and third keys, and any key
    // past the sixth always gets 0.
    for (int masque = 0; masque < 64; masque += 5) {
        TOptions ecrites;
        for (int i = 0; i < int(std::size(TOptions::Cles)); ++i)
            *ecrites.ParCle(QLatin1String(TOptions::Cles[i])) = (masque >> i) & 1;
        QCOMPARE(EcrireConfiguration(fichier, ecrites), QString());
        TOptions lues;
        // This flag starts opposite to the written one, so the comparison passes only if the
        // reading really set it.
        lues.TraiterFormatDateDeNaissance = !ecrites.TraiterFormatDateDeNaissance;
        LireConfiguration(fichier, lues);
        QCOMPARE(Drapeaux(lues), Drapeaux(ecrites));
    }
}

void TestConfiguration::fichierEnLectureSeule()
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("PLEXAExport.xml"));
    QCOMPARE(EcrireConfiguration(fichier, TOptions()), QString());
    const QByteArray avant = Contenu(fichier);
    // With the owner allowed only to read, the rewrite is refused with EACCES.
    QVERIFY(QFile::setPermissions(fichier, QFileDevice::ReadOwner));
    TOptions o;
    // A changed option makes sure that a write, had it happened, would show in the bytes compared
    // at the end.
    o.AccentuerPrenoms = false;
    const QString rapport = EcrireConfiguration(fichier, o);
    // The report has a French heading line, the path on its own line, the system message, and the
    // error number in hex: 0x0000000D is 13, the value of EACCES.
    QCOMPARE(rapport, RapportEchecEcriture(fichier, EACCES));
    QVERIFY2(rapport.startsWith(QStringLiteral("Impossible d'écrire le fichier : \n") + fichier + u'\n'), qPrintable(rapport));
    QVERIFY(rapport.endsWith(QLatin1String(" (Code : 0x0000000D)")));
    // The refused write leaves the old bytes unchanged.
    QCOMPARE(Contenu(fichier), avant);
}

void TestConfiguration::reglagesComptes_data()
{
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QString>("attendu"); // the setting's text afterwards, or the start of the refusal

    // Accepted patterns are stored trimmed, but letter case is not folded, so a pattern in
    // capitals is refused.
    QTest::newRow("p.nom") << "ModeleLogin" << "p.nom" << "p.nom";
    QTest::newRow("nom.prenom, blanks around") << "ModeleLogin" << " nom.prenom " << "nom.prenom";
    QTest::newRow("pattern in capitals") << "ModeleLogin" << "Prenom.Nom"
                                         << "ModeleLogin : « Prenom.Nom » n'est pas un modèle de login "
                                            "(prenom.nom, p.nom ou nom.prenom attendu)";
    // 8 and 64 are the inclusive bounds; every length row after these is refused, whether out of
    // range, not an integer, empty, or too large for an int.
    QTest::newRow("length 8") << "LongueurLogin" << "8" << "8";
    QTest::newRow("length 64") << "LongueurLogin" << "64" << "64";
    for (const char* longueur : {"7", "65", "-20", "20.5", "2e1", "vingt", "", "99999999999"})
        QTest::newRow(qPrintable(QStringLiteral("length «%1»").arg(longueur)))
            << "LongueurLogin" << longueur
            << QStringLiteral("LongueurLogin : « %1 » n'est pas une longueur de login (nombre entier de 8 à 64 attendu)")
                   .arg(QString::fromUtf8(longueur));
    QTest::newRow("domain") << "DomaineMessagerie" << "clg-exemple.ac-academie.fr" << "clg-exemple.ac-academie.fr";
    // An empty domain is accepted and clears the setting.
    QTest::newRow("domain cleared") << "DomaineMessagerie" << "" << "";
    // Refused domains include one with no dot, empty or hyphen-edged labels, a non-ASCII letter, a
    // trailing dot, an at sign, a numeric address and a blank.
    for (const char* domaine : {"localhost", "exemple..fr", "-exemple.fr", "exemple-.fr", "collège.fr", "exemple.fr.",
                                "a@exemple.fr", "192.168.0.1", "exemple fr"})
        QTest::newRow(domaine) << "DomaineMessagerie" << domaine
                               << QStringLiteral("DomaineMessagerie : « %1 » n'est pas un domaine de messagerie")
                                      .arg(QString::fromUtf8(domaine));
    QTest::newRow("DN") << "BaseLDAP" << "ou=Collège,o=Lycée Œuvray,c=FR" << "ou=Collège,o=Lycée Œuvray,c=FR";
    // A character the file's code page cannot hold is refused, and the message gives the backslash
    // hex escape the DN can hold instead.
    QTest::newRow("DN outside the file's code page")
        << "BaseLDAP" << "o=Łukasz,c=FR"
        << "BaseLDAP : « o=Łukasz,c=FR » contient « Ł », que PLEXAExport.xml ne peut pas garder (écrivez-le \\C5\\81)";
    // A character past U+FFFF is named whole in the message, not as its two UTF-16 halves.
    QTest::newRow("DN with a character past U+FFFF")
        << "BaseLDAP" << "o=\U0001F600" << "BaseLDAP : « o=\U0001F600 » contient « \U0001F600 », que PLEXAExport.xml ne peut "
                                             "pas garder (écrivez-le \\F0\\9F\\98\\80)";
    // Escaped commas and hex pairs, pairs joined by '+', numeric attribute types and '#' hex
    // values are all kept as typed.
    QTest::newRow("DN with escapes, several pairs and an OID")
        << "BaseLDAP" << "cn=Dupont\\, Jean\\2B+uid=x,2.5.4.10=#04024869,dc=local"
        << "cn=Dupont\\, Jean\\2B+uid=x,2.5.4.10=#04024869,dc=local";
    QTest::newRow("DN escaped blanks") << "BaseLDAP" << "o=\\ x\\ ,dc=local" << "o=\\ x\\ ,dc=local";
    // Refusals include blanks around separators, empty names, values or pairs, a trailing comma, a
    // semicolon, a dangling or unknown escape, a non-hex or odd-length '#' value, a name starting
    // with a digit or holding a blank, and an unescaped '<'.
    for (const char* dn : {"", "etablissement", "dc=", "=local", "dc=a,,dc=b", "dc=a, dc=b", "dc=a ,dc=b",
                           "dc=a,", "o=a;b", "o=a\\", "o=a\\q", "o=#12x", "o=#123", "1dc=a", "d c=a", "o=a<b"})
        QTest::newRow(qPrintable(QStringLiteral("DN «%1»").arg(dn)))
            << "BaseLDAP" << dn
            << QStringLiteral("BaseLDAP : « %1 » n'est pas un DN valide (paires attribut=valeur séparées par des "
                              "virgules, sans blanc autour, par exemple dc=etablissement,dc=local)")
                   .arg(QString::fromUtf8(dn));
    // Flag keys are not account settings and are refused with the list of accepted keys.
    QTest::newRow("unknown key") << "AccentuerPrenoms" << "1"
                                 << "réglage inconnu : AccentuerPrenoms (ModeleLogin, LongueurLogin, "
                                    "DomaineMessagerie ou BaseLDAP attendu)";
}

void TestConfiguration::reglagesComptes()
{
    QFETCH(QString, cle);
    QFETCH(QString, valeur);
    QFETCH(QString, attendu);
    TOptions o;
    // A non-default start lets the check after a refusal catch any change, and makes the "domain
    // cleared" row a real change to empty.
    o.Comptes.DomaineMessagerie = QStringLiteral("avant.fr");
    const TReglagesComptes avant = o.Comptes;
    QString erreur;
    const bool accepte = DefinirReglageComptes(o, cle, valeur, &erreur);
    if (accepte) {
        QCOMPARE(erreur, QString());
        // TexteReglageComptes gives the stored value as text, so trimming shows here.
        QCOMPARE(TexteReglageComptes(o, cle), attendu);
    } else {
        // Only the start of the message is compared, so it may continue past the expected part.
        QVERIFY2(erreur.startsWith(attendu), qPrintable(erreur));
        // A refused value leaves every account setting as it was.
        QVERIFY(o.Comptes == avant);
    }
}

void TestConfiguration::reglagesComptesDansLeFichier()
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("PLEXAExport.xml"));
    // A file of an earlier version: the settings take their defaults, and it is
    // written back with its lines as they were, the new ones after them.
    TOptions anciennes;
    anciennes.AccentuerPrenoms = false;
    QCOMPARE(EcrireConfiguration(fichier, anciennes), QString());
    QByteArray ancien = Contenu(fichier);
    // Cutting from the first account line up to the closing root tag leaves a file with only the
    // flag lines.
    const qsizetype debut = ancien.indexOf("<ModeleLogin>"), fin = ancien.indexOf("</CONFIGURATION_");
    QVERIFY(debut > 0 && fin > debut);
    ancien.remove(debut, fin - debut);
    TOptions lues = Lire(ancien);
    // The flags are still read, and the cut account settings keep their defaults.
    QCOMPARE(Drapeaux(lues), QStringLiteral("0110110"));
    QVERIFY(lues.Comptes == TReglagesComptes());
    QCOMPARE(EcrireConfiguration(fichier, lues), QString());
    const QByteArray reecrit = Contenu(fichier);
    // The rewrite matches the old bytes up to the cut point, so the new account lines are written
    // after the flags and before the closing tag.
    QCOMPARE(reecrit.left(debut), ancien.left(debut));
    QCOMPARE(reecrit.mid(debut, reecrit.indexOf("</CONFIGURATION_") - debut),
             QByteArray("<ModeleLogin>prenom.nom</ModeleLogin>\r\n<LongueurLogin>20</LongueurLogin>\r\n"
                        "<DomaineMessagerie></DomaineMessagerie>\r\n"
                        "<BaseLDAP>dc=etablissement,dc=local</BaseLDAP>\r\n"));

    // Values the XML cannot hold as they are come back unchanged; "ó" is a byte of the code page.
    TOptions ecrites;
    // Each value must be accepted; nullptr is passed where a refusal text would go.
    for (const auto& [cle, valeur] : {std::pair{"ModeleLogin", "nom.prenom"}, std::pair{"LongueurLogin", "12"},
                                      std::pair{"DomaineMessagerie", "lycee-exemple.fr"},
                                      std::pair{"BaseLDAP", "o=A&B \\<\\C5\\81ódz\\>,dc=local"}})
        QVERIFY(DefinirReglageComptes(ecrites, QLatin1String(cle), QString::fromUtf8(valeur), nullptr));
    QCOMPARE(EcrireConfiguration(fichier, ecrites), QString());
    // In the file, '&', '<' and '>' become entities, the backslash hex escapes stay as text, and
    // the accented letter is written as a single byte.
    QVERIFY(Contenu(fichier).contains("<BaseLDAP>o=A&amp;B \\&lt;\\C5\\81\xF3" "dz\\&gt;,dc=local</BaseLDAP>"));
    // Reading the file back gives exactly the settings that were set.
    QVERIFY(Lire(Contenu(fichier)).Comptes == ecrites.Comptes);

    // A bad value ends the reading, as for the flags: it and what follows keep their defaults.
    lues = Lire("<R><ModeleLogin>p.nom</ModeleLogin><LongueurLogin>200</LongueurLogin>"
                "<BaseLDAP>dc=ecole,dc=fr</BaseLDAP></R>");
    // p.nom is read; 200 lies outside 8 to 64, so LongueurLogin keeps 20, and the valid BaseLDAP
    // after it is never read and keeps its default.
    QCOMPARE(lues.Comptes.ModeleLogin, TModeleLogin::PNom);
    QCOMPARE(lues.Comptes.LongueurLogin, 20);
    QCOMPARE(lues.Comptes.BaseLDAP, QStringLiteral("dc=etablissement,dc=local"));
}

// QLocale::system() reads LC_ALL when first asked, after the application set up
// the C library's locale: the number format becomes French without needing the
// French locale of the C library.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qputenv("LC_ALL", "fr_FR.UTF-8");
    TestConfiguration test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_configuration.moc"
