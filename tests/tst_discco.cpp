/*
 * Tests the discipline table: TDiscco records, which hold a code, a discipline and an abbreviation
 * as Windows-1252 bytes with fixed capacities, the TListeDiscco that owns them, and their XML
 * file. SauverDISCCO output is checked byte for byte against kEntete and against the shipped
 * table. Its failures are checked against RapportEchecEcriture, and a failed save leaves the old
 * file in place. ChargerDISCCO appends to the list, returns the list's count afterwards, and keeps
 * the records completed before any fault. AbreviationDiscipline lookups and the small XML text
 * helpers are checked too.
 */
#include <QtTest>

#include "discco/Discco.h"
#include "platform/CodePage.h"
#include "platform/EcritureFichier.h"
#include "platform/EcritureXML.h"
#include "settings/Version.h"

#include <cerrno>

namespace {

// Fields given as raw Windows-1252 bytes.
PDiscco Ajoute(TListeDiscco& liste, const QByteArray& code, const QByteArray& discipline, const QByteArray& abreviation)
{
    // The list takes ownership of the record, and the fields take the bytes as given, without the
    // conversion and cutting that the Definir setters apply.
    auto d = std::make_unique<TDiscco>();
    d->Code = code;
    d->Discipline = discipline;
    d->Abreviation = abreviation;
    return liste.Ajouter(std::move(d));
}

QString Enregistrements(const TListeDiscco& liste)
{
    QStringList lignes;
    for (int i = 0; i < liste.Count(); ++i) {
        const TDiscco& d = *liste.At(i);
        // Each record becomes its decoded code, discipline and abbreviation joined by '/', and
        // records are joined by '|', so empty fields show as adjacent slashes.
        lignes << d.CodeTexte() + QLatin1Char('/') + d.DisciplineTexte() + QLatin1Char('/') + d.AbreviationTexte();
    }
    return lignes.join(QLatin1Char('|'));
}

QByteArray Contenu(const QString& fichier)
{
    QFile f(fichier);
    // A file that cannot be opened yields a marker text, so a comparison fails instead of matching
    // an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool Ecrire(const QString& fichier, const QByteArray& contenu)
{
    QFile f(fichier);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

// The exact head a save writes: the declared encoding, the root, an Info block with the version
// and the notice, then two empty CRLF lines.
const QByteArray kEntete = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                           "<Orvik_DISCCO>\r\n"
                           "<Info>\r\n"
                           "<Version>" + VersionTexte.toLatin1() + "</Version>\r\n"
                           "<Copyright>" + CodePage::VersWindows1252(NoticeProduit) + "</Copyright>\r\n"
                           "</Info>\r\n"
                           "\r\n"
                           "\r\n";

}  // namespace

class TestDiscco : public QObject {
    Q_OBJECT
private slots:
    void capacitesEnOctets_data();
    void capacitesEnOctets();
    void octetsExactsDuFichier();
    void allerRetour();
    void lectureDesSections();
    void lectureInterrompue();
    void recherche_data();
    void recherche();
    void tableParDefaut();
    void fichierEnLectureSeule();
    void disquePleinGardeLAncienFichier();
    void rapportEchec();
    void formats();

private:
    // Shared by the tests of a run, each of which uses its own file name inside it.
    QTemporaryDir m_dossier;
};

void TestDiscco::capacitesEnOctets_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("abreviation");

    QTest::newRow("short") << QStringLiteral("L0100") << QByteArray("L0100") << QByteArray("L0100");
    // The code keeps 5 bytes and the abbreviation 20, that is "L0100" plus 15 letters.
    QTest::newRow("cut") << QStringLiteral("L0100ABCDEFGHIJKLMNOPQRSTU") << QByteArray("L0100")
                         << QByteArray("L0100ABCDEFGHIJKLMNO");
    // Each accented character becomes one byte, so the nine characters overflow the 5-byte code
    // and fit whole in the abbreviation.
    QTest::newRow("accents one byte each") << QStringLiteral("éèêëàùçœ€") << QByteArray("\xE9\xE8\xEA\xEB\xE0")
                                           << QByteArray("\xE9\xE8\xEA\xEB\xE0\xF9\xE7\x9C\x80");
    // A character the code page lacks becomes '?' and takes one byte.
    QTest::newRow("outside the code page") << QStringLiteral("中x") << QByteArray("?x") << QByteArray("?x");
}

void TestDiscco::capacitesEnOctets()
{
    QFETCH(QString, texte);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, abreviation);
    TDiscco d;
    d.DefinirCode(texte);
    d.DefinirAbreviation(texte);
    // Twenty copies exceed the discipline's 80 bytes, and the cut is made on the converted bytes.
    d.DefinirDiscipline(texte.repeated(20));
    QCOMPARE(d.Code, code);
    QCOMPARE(d.Abreviation, abreviation);
    QCOMPARE(d.Discipline, CodePage::VersWindows1252(texte.repeated(20)).left(80));
    // CodeTexte decodes the stored bytes, so a cut or a '?' shows in the text.
    QCOMPARE(d.CodeTexte(), CodePage::DepuisWindows1252(code));

    TDiscco copie;
    // A different code is set first, so the comparison shows that CopieDiscco overwrote it.
    copie.DefinirCode(QStringLiteral("AUTRE"));
    CopieDiscco(d, copie);
    QCOMPARE(copie.Code, d.Code);
    QCOMPARE(copie.Discipline, d.Discipline);
    QCOMPARE(copie.Abreviation, d.Abreviation);
}

void TestDiscco::octetsExactsDuFichier()
{
    const QString fichier = m_dossier.filePath(QStringLiteral("exact.xml"));
    TListeDiscco liste;
    // An empty list still gives a complete file: the head and the closing root, with no
    // Disciplines section.
    QCOMPARE(SauverDISCCO(liste, fichier), QString());
    QCOMPARE(Contenu(fichier), kEntete + "</Orvik_DISCCO>\r\n");
    QCOMPARE(ChargerDISCCO(liste, fichier), 0);

    Ajoute(liste, "L0100", "PHILOSOPHIE", "Philo");
    // Special characters are escaped only when written, the discipline goes into a Specialite
    // element, and an empty abbreviation is written as an empty element.
    Ajoute(liste, "\xC9" "CO", "\xC9" "CONOMIE & GESTION <1>", "");
    QCOMPARE(SauverDISCCO(liste, fichier), QString());
    QCOMPARE(Contenu(fichier), kEntete
                                   + "<Disciplines>\r\n"
                                     "<Discipline>\r\n"
                                     "<Code>L0100</Code>\r\n"
                                     "<Specialite>PHILOSOPHIE</Specialite>\r\n"
                                     "<Abreviation>Philo</Abreviation>\r\n"
                                     "</Discipline>\r\n"
                                     "<Discipline>\r\n"
                                     "<Code>\xC9" "CO</Code>\r\n"
                                     "<Specialite>\xC9" "CONOMIE &amp; GESTION &lt;1&gt;</Specialite>\r\n"
                                     "<Abreviation></Abreviation>\r\n"
                                     "</Discipline>\r\n"
                                     "</Disciplines>\r\n"
                                     "</Orvik_DISCCO>\r\n");
}

void TestDiscco::allerRetour()
{
    const QString fichier = m_dossier.filePath(QStringLiteral("aller-retour.xml"));
    TListeDiscco liste;
    Ajoute(liste, "L0202", "LETTRES MODERNES", "Lettres");
    // Text that looks like entities must come back literally, so its '&' is escaped again when
    // written.
    Ajoute(liste, "A&<>B", "a&amp;b <c> \"d\" 'e'", "&#233;");
    Ajoute(liste, "\xE9\x9C\x80\x81\x9D", QByteArray(80, '\xFF'), "");   // 8-bit bytes, undefined ones too
    // A duplicate code and a wholly empty record are both written and read back as separate
    // records.
    Ajoute(liste, "L0202", "doublon", "Autre");
    Ajoute(liste, "", "", "");
    // A file already exists with the permissions set below, so the save replaces an existing file.
    QVERIFY(Ecrire(fichier, "ancien"));
    QVERIFY(QFile::setPermissions(fichier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    QCOMPARE(SauverDISCCO(liste, fichier), QString());
    // The replacing file keeps the permissions of the replaced one (the "user" bits aside).
    QCOMPARE(int(QFile::permissions(fichier)) & ~0x0700,
             int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));

    // Records read back are appended after those already there.
    TListeDiscco relue;
    Ajoute(relue, "DEJA", "", "");
    // The count is DEJA plus the five records read.
    QCOMPARE(ChargerDISCCO(relue, fichier), 6);
    QCOMPARE(relue.At(0)->Code, QByteArray("DEJA"));
    for (int i = 0; i < liste.Count(); ++i) {
        QCOMPARE(relue.At(i + 1)->Code, liste.At(i)->Code);
        QCOMPARE(relue.At(i + 1)->Discipline, liste.At(i)->Discipline);
        QCOMPARE(relue.At(i + 1)->Abreviation, liste.At(i)->Abreviation);
    }

    // Blanks are written as they are and read back normalised.
    TListeDiscco blancs;
    Ajoute(blancs, " L1 ", "  A   B  ", "x  y");
    QCOMPARE(SauverDISCCO(blancs, fichier), QString());
    QVERIFY(Contenu(fichier).contains("<Specialite>  A   B  </Specialite>"));
    blancs.Vider();
    // After Vider the count is only the record read; blanks at the ends are removed and each inner
    // run becomes one space.
    QCOMPARE(ChargerDISCCO(blancs, fichier), 1);
    QCOMPARE(Enregistrements(blancs), QStringLiteral("L1/A B/x y"));

    // A value cut at its capacity just after a blank: the blank goes at the first
    // reading, so saving and reading again changes nothing.
    const QByteArray specialite = QByteArray(79, 'S') + " suite";
    // The 85-byte Specialite is cut to 80, leaving 79 'S' and a blank; "ABCD EF" is cut to "ABCD "
    // and the abbreviation to 20 bytes ending in a blank, and trimming then gives "ABCD" and 19
    // bytes.
    QVERIFY(Ecrire(fichier, kEntete + "<Disciplines><Discipline><Code>ABCD EF</Code><Specialite>" + specialite
                                + "</Specialite><Abreviation>EDUCATION PHYSIQUES ET SPORTIVE</Abreviation></Discipline>"
                                  "</Disciplines></Orvik_DISCCO>\r\n"));
    TListeDiscco coupees;
    QCOMPARE(ChargerDISCCO(coupees, fichier), 1);
    QCOMPARE(Enregistrements(coupees), QStringLiteral("ABCD/") + QString(79, u'S') + QStringLiteral("/EDUCATION PHYSIQUES"));
    // Saving the normalised values and reading them again gives the same records, so nothing is
    // cut further.
    QCOMPARE(SauverDISCCO(coupees, fichier), QString());
    TListeDiscco relues;
    QCOMPARE(ChargerDISCCO(relues, fichier), 1);
    QCOMPARE(Enregistrements(relues), Enregistrements(coupees));
}

void TestDiscco::lectureDesSections()
{
    TListeDiscco liste;
    Ajoute(liste, "DEJA", "", "");
    // The data file's four records are appended after DEJA, giving 5.
    QCOMPARE(ChargerDISCCO(liste, QStringLiteral(PLEXA_TEST_DATA "/discco/sections.xml")), 5);
    QCOMPARE(Enregistrements(liste), QStringLiteral("DEJA//|L0100/PHILO SOPHIE/Philo|L0422//Anglais|L1900//EPS|"
                                                    "L1300/MATHÉMATIQUES & co/"));
}

void TestDiscco::lectureInterrompue()
{
    const QString fichier = m_dossier.filePath(QStringLiteral("tronque.xml"));
    QVERIFY(Ecrire(fichier, "<Orvik_DISCCO><Disciplines>"
                            "<Discipline><Code>A</Code></Discipline>"
                            "<Discipline><Code>B</Code></Discipline>"
                            "<Discipline><Code>C</Code><Abrev"));
    TListeDiscco liste;
    // The file ends inside the third record, so A and B are kept and the partial C is dropped.
    QCOMPARE(ChargerDISCCO(liste, fichier), 2);
    QCOMPARE(Enregistrements(liste), QStringLiteral("A//|B//"));

    QVERIFY(Ecrire(fichier, "<Orvik_DISCCO><Disciplines>"
                            "<Discipline><Code>D</Code></Discipline>"
                            "<Discipline><Code>E</Code></Disciplines>"
                            "<Discipline><Code>F</Code></Discipline>"));
    // Closing Disciplines while a Discipline is open ends the reading: D is appended, E is
    // dropped, and F is never read.
    QCOMPARE(ChargerDISCCO(liste, fichier), 3);
    QCOMPARE(Enregistrements(liste), QStringLiteral("A//|B//|D//"));

    // Missing file: the table as it was.
    QCOMPARE(ChargerDISCCO(liste, m_dossier.filePath(QStringLiteral("absent.xml"))), 3);
}

void TestDiscco::recherche_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("exact") << QStringLiteral("L0100") << QStringLiteral("Philo");
    QTest::newRow("lower case") << QStringLiteral("l0100") << QStringLiteral("Philo");
    // The first record in list order wins, and "dir" was added before "DIR".
    QTest::newRow("first of two") << QStringLiteral("DIR") << QStringLiteral("Direction");
    // A found record with an empty abbreviation gives that empty text, not the code.
    QTest::newRow("empty abbreviation, not the code") << QStringLiteral("EDU") << QString();
    QTest::newRow("unknown gives the code") << QStringLiteral("L9999") << QStringLiteral("L9999");
    // The code is used as given, so a trailing blank makes it unknown and it comes back unchanged.
    QTest::newRow("no trimming") << QStringLiteral("L0100 ") << QStringLiteral("L0100 ");
    // The accented letter matches only in the same case, while the plain letters match in any
    // case; without a match the code itself comes back.
    QTest::newRow("accented letter exact") << QStringLiteral("ÉCo") << QStringLiteral("Éco");
    QTest::newRow("accented letter of other case") << QStringLiteral("éCO") << QStringLiteral("éCO");
    QTest::newRow("empty code") << QString() << QString();
}

void TestDiscco::recherche()
{
    QFETCH(QString, code);
    QFETCH(QString, attendu);
    TListeDiscco liste;
    // On an empty list every code comes back unchanged.
    QCOMPARE(AbreviationDiscipline(liste, code), code);
    Ajoute(liste, "L0100", "PHILOSOPHIE", "Philo");
    Ajoute(liste, "dir", "DIRECTION", "Direction");
    Ajoute(liste, "EDU", "EDUCATION", "");
    Ajoute(liste, "DIR", "DIRECTION", "Second");
    Ajoute(liste, "\xC9" "CO", "", "\xC9" "co");
    QCOMPARE(AbreviationDiscipline(liste, code), attendu);
}

void TestDiscco::tableParDefaut()
{
    // The shipped table is exactly what a save writes, and serves the usual codes.
    const QString source = QStringLiteral(PLEXA_TEST_DATA "/../../resources/DISCCO.XML");
    TListeDiscco liste;
    const int n = ChargerDISCCO(liste, source);
    QVERIFY2(n >= 20 && n <= 40, qPrintable(QString::number(n)));
    const QString copie = m_dossier.filePath(QStringLiteral("DISCCO.XML"));
    QCOMPARE(SauverDISCCO(liste, copie), QString());
    // Saving what was loaded reproduces the shipped file byte for byte, so that file must stay in
    // the exact form SauverDISCCO writes.
    QCOMPARE(Contenu(copie), Contenu(source));
    QCOMPARE(AbreviationDiscipline(liste, QStringLiteral("L1300")), QStringLiteral("Maths"));
    QCOMPARE(AbreviationDiscipline(liste, QStringLiteral("DIR")), QStringLiteral("Direction"));
    QCOMPARE(AbreviationDiscipline(liste, QStringLiteral("EDU")), QStringLiteral("Vie scolaire"));
}

void TestDiscco::fichierEnLectureSeule()
{
    const QString fichier = m_dossier.filePath(QStringLiteral("lecture-seule.xml"));
    QVERIFY(Ecrire(fichier, "ancien"));
    QVERIFY(QFile::setPermissions(fichier, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    TListeDiscco liste;
    Ajoute(liste, "L0100", "", "Philo");
    const QString rapport = SauverDISCCO(liste, fichier);
    // 0x0000000D is 13, the value of EACCES.
    QCOMPARE(rapport, RapportEchecEcriture(fichier, EACCES));
    QVERIFY2(rapport.endsWith(QLatin1String(" (Code : 0x0000000D)")), qPrintable(rapport));
    // Neither the old file nor the list is changed by the refused save.
    QCOMPARE(Contenu(fichier), QByteArray("ancien"));
    QCOMPARE(liste.Count(), 1);

    // A missing folder is refused with the system's own code.
    const QString ailleurs = m_dossier.filePath(QStringLiteral("absent/DISCCO.XML"));
    // 0x00000002 is ENOENT, and no file is left at that path.
    QVERIFY(SauverDISCCO(liste, ailleurs).endsWith(QLatin1String(" (Code : 0x00000002)")));
    QVERIFY(!QFile::exists(ailleurs));
}

void TestDiscco::disquePleinGardeLAncienFichier()
{
    // A folder of its own, so the listings below see no files from other tests.
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("DISCCO.XML"));
    QVERIFY(Ecrire(fichier, "ancien contenu"));
    TListeDiscco liste;
    Ajoute(liste, "L0100", "", "Philo");

    // The simulation is switched off before any check, so a failing check cannot leave later saves
    // failing too.
    SimulerDisquePlein(true);
    const QString rapport = SauverDISCCO(liste, fichier);
    SimulerDisquePlein(false);
    QCOMPARE(rapport, RapportEchecEcriture(fichier, ENOSPC));
    QCOMPARE(Contenu(fichier), QByteArray("ancien contenu"));
    // The temporary file is gone: only the target is left.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DISCCO.XML")});

    // With the simulation off, the same save succeeds and again leaves no temporary file behind.
    QCOMPARE(SauverDISCCO(liste, fichier), QString());
    QVERIFY(Contenu(fichier).contains("<Code>L0100</Code>"));
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DISCCO.XML")});
}

void TestDiscco::rapportEchec()
{
    // The system text for an errno must fit on one line of at most 255 characters, and an unknown
    // number gives an empty text.
    const QString message = MessageErreurSysteme(EACCES);
    QVERIFY(!message.isEmpty());
    QVERIFY(message.size() <= 255);
    QVERIFY(!message.contains(QLatin1Char('\n')) && !message.contains(QLatin1Char('\r')));
    QCOMPARE(MessageErreurSysteme(987654), QString());

    QCOMPARE(RapportEchecEcriture(QStringLiteral("/dossier/DISCCO.XML"), EACCES),
             "Impossible d'écrire le fichier : \n/dossier/DISCCO.XML\n" + message + " (Code : 0x0000000D)");
    // The number is shown as 32-bit hex, 987654 being 0xF1206; with an empty message the line ends
    // in the blank before "(Code".
    QVERIFY(RapportEchecEcriture(QStringLiteral("f"), 987654).endsWith(QLatin1String("\n (Code : 0x000F1206)")));
    // -1 shows as 0xFFFFFFFF.
    QVERIFY(RapportEchecEcriture(QStringLiteral("f"), -1).endsWith(QLatin1String("(Code : 0xFFFFFFFF)")));
}

void TestDiscco::formats()
{
    // BaliseXML wraps the text as given: '&' is not escaped and "%1" is not replaced.
    QCOMPARE(BaliseXML(QStringLiteral("Code"), QStringLiteral("a&b %1")), QStringLiteral("<Code>a&b %1</Code>"));
    QCOMPARE(BaliseXML(QStringLiteral("Abreviation"), QString()), QStringLiteral("<Abreviation></Abreviation>"));
    // Every '<' and '>' is removed and the rest is kept, blanks included.
    QCOMPARE(SansChevrons(QStringLiteral("<<a>b> c<")), QStringLiteral("ab c"));
}

QTEST_GUILESS_MAIN(TestDiscco)
#include "tst_discco.moc"
