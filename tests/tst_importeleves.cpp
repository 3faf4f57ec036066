/*
 * Tests the students import from end to end: it builds BEE_ELEVES documents in memory, as plain
 * files or as zip archives written with libzip or the zip command, and passes them through
 * OuvrirSourceEleves, ImporterEleves or ImporterFichierEleves. Most tests load through a TBanc
 * bench and check the Eleves group it builds, the records on its nodes, the three or four counters
 * and the points to check. Small helpers compose the input: Structures expands a compact notation
 * into STRUCTURES XML, EleveSimple and DocumentSimple wrap pupils, and EnMemoire hands the bytes
 * over in a source. initTestCase must run first, because it points TMPDIR at a private folder so
 * that the archive tests can prove nothing was written. Each test builds its own benches, so the
 * only things tests share are that folder and the archives folder, and every test removes the
 * files it writes there.
 */
#include "directory/ImportEleves.h"
#include "directory/Nomenclatures.h"
#include "export/ExportCSV.h"
#include "platform/ArchiveZip.h"
#include "text/Accents.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include "FichiersTest.h"
#include "OutilsArbre.h"
#include <zip.h>

namespace {

// One entry for EcrireZip: the name stored in the archive, written as UTF-8, and the bytes the
// entry holds.
struct TEntree {
    QString Nom;
    QByteArray Contenu;
};

// Builds an archive with libzip; stored entries keep their bytes as they are in the file.
void EcrireZip(const QString& chemin, const QList<TEntree>& entrees, bool stocke = false)
{
    int code = 0;
    // ZIP_TRUNCATE makes libzip replace an archive already at this path instead of adding to it;
    // several tests reuse the same archive name.
    zip_t* za = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // On failure QVERIFY2 only returns from this helper and marks the test failed; the caller goes
    // on with whatever file is there.
    QVERIFY2(za, qPrintable(chemin));
    for (const TEntree& e : entrees) {
        // With freep 0, libzip does not take the bytes and only reads them when zip_close writes
        // the archive, so the caller's list must outlive this call, which it does.
        zip_source_t* src = zip_source_buffer(za, e.Contenu.constData(), zip_uint64_t(e.Contenu.size()), 0);
        // The UTF-8 flag records the name's encoding in the archive, so names with non-ASCII
        // letters are read back as written.
        const zip_int64_t i = zip_file_add(za, e.Nom.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        QVERIFY2(i >= 0, zip_strerror(za));
        // A stored entry keeps its data uncompressed in the file, so entreeCorrompue can find a
        // known text inside it and damage it.
        if (stocke)
            zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    // libzip only writes the file at zip_close, so a non-zero result means there is no usable
    // archive on disk.
    QCOMPARE(zip_close(za), 0);
}

// Empty when the file is missing or cannot be opened; callers treat that as no content.
QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate lets shorter content replace a longer file, which is how archiveIllisible cuts the end
// off an archive in place.
void Ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
}

// "E1:6A/D,5B/G;E2:6a/-": one STRUCTURES_ELEVE per ';', one STRUCTURE per ',',
// "-" for a STRUCTURE without TYPE_STRUCTURE. Text starting with '<' is taken as it is.
QByteArray Structures(const QByteArray& notation)
{
    // An empty notation stays empty: classes() uses that to put the structures outside DONNEES
    // itself.
    if (notation.isEmpty() || notation.startsWith('<'))
        return notation;
    QByteArray x = "<STRUCTURES>\n";
    for (const QByteArray& eleve : notation.split(';')) {
        // split always yields at least one part, so parties[0] exists even when there is no ':'; a
        // missing ':' gives one STRUCTURE with an empty code.
        const QList<QByteArray> parties = eleve.split(':');
        x += "<STRUCTURES_ELEVE ELEVE_ID=\"" + parties[0] + "\">\n";
        for (const QByteArray& s : parties.value(1).split(',')) {
            const QList<QByteArray> codeType = s.split('/');
            x += "<STRUCTURE><CODE_STRUCTURE>" + codeType[0] + "</CODE_STRUCTURE>";
            // With no '/', value(1) is empty, which is not "-", so an empty TYPE_STRUCTURE element
            // is written rather than none.
            if (codeType.value(1) != "-")
                x += "<TYPE_STRUCTURE>" + codeType.value(1) + "</TYPE_STRUCTURE>";
            x += "</STRUCTURE>\n";
        }
        x += "</STRUCTURES_ELEVE>\n";
    }
    return x + "</STRUCTURES>\n";
}

// Pupil named N<id>, with an empty NOM_USAGE and CODE_SEXE 2, so the expected texts read "Mme
// N<id> Anne"; it has no ID_NATIONAL, which is why the bounds test sees a "pas d'ID_NATIONAL"
// point.
QByteArray EleveSimple(const QByteArray& id)
{
    return "<ELEVE ELEVE_ID=\"" + id + "\"><NOM_DE_FAMILLE>N" + id + "</NOM_DE_FAMILLE><NOM_USAGE/>"
           "<PRENOM>Anne</PRENOM><CODE_SEXE>2</CODE_SEXE></ELEVE>\n";
}

// The pupils come before the structures inside DONNEES, as the tests' importer reads them; the
// header declares ISO-8859-15, and tests whose bytes are UTF-8 replace that name.
QByteArray Document(const QByteArray& structures, const QByteArray& eleves)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<BEE_ELEVES VERSION=\"2.1\">\n"
           "<PARAMETRES><UAJ>0999999Z</UAJ></PARAMETRES>\n<DONNEES>\n<ELEVES>\n"
           + eleves + "</ELEVES>\n" + structures + "</DONNEES>\n</BEE_ELEVES>\n";
}

// The notation goes through Structures, so text starting with '<' is passed through unchanged.
QByteArray DocumentSimple(const QByteArray& structures, const QList<QByteArray>& ids)
{
    QByteArray eleves;
    for (const QByteArray& id : ids)
        eleves += EleveSimple(id);
    return Document(Structures(structures), eleves);
}

// The document travels in Contenu, the way an archive entry does, so no file path is needed to
// load it.
TSourceEleves EnMemoire(const QByteArray& document)
{
    TSourceEleves s;
    s.DepuisArchive = true;
    s.Contenu = document;
    return s;
}

// The students group as "class{child|child} class{...}", in tree order.
QString Arborescence(const TNoeud* racine)
{
    const TNoeud* eleves = racine->ChercheFils(QStringLiteral("Eleves"));
    // A missing group gives an empty string, not a failure, so tests where no class is placed can
    // compare against QString().
    if (!eleves)
        return QString();
    QStringList classes;
    for (int c = 0; c < eleves->NombreEnfants(); ++c) {
        const TNoeud* classe = eleves->Enfant(c);
        QStringList enfants;
        for (int e = 0; e < classe->NombreEnfants(); ++e)
            enfants << classe->Enfant(e)->Texte();
        classes << classe->Texte() + QLatin1Char('{') + enfants.join(QLatin1Char('|')) + QLatin1Char('}');
    }
    return classes.join(QLatin1Char(' '));
}

// One establishment that already holds a staff group, with the program's defaults.
struct TBanc {
    // The root already holds Professeurs with a LETTRES group, so a test can check that the import
    // puts Eleves first and leaves the staff untouched.
    TNoeud Racine{QStringLiteral("Etablissement"), Images::Etablissement};
    TOptions Options;
    TContexteImport Ctx;
    TCompteursEleves Compteurs;
    // Counts calls to Ctx.Pompe; tests use it to show the event loop is pumped during a load, and
    // refus stops an import once it passes 2.
    int Pompages = 0;

    TBanc()
    {
        Racine.AjouterDernier(QStringLiteral("Professeurs"), Images::Professeurs)
            ->AjouterDernier(QStringLiteral("LETTRES"), Images::Groupe);
        Ctx.NoeudEtablissement = &Racine;
        Ctx.Options = &Options;
        // The importer asks for first names through this; the rows of fiche that restore accents
        // depend on the built-in list.
        Ctx.ListePrenoms = [] { return PrenomsIntegres(); };
        // The lambda keeps this bench's address, so a TBanc must not be copied or moved once
        // built: a copy would go on counting into the original.
        Ctx.Pompe = [this](int) { ++Pompages; };
    }
    // Compteurs is passed by reference, so each load overwrites the bench's counters; the refusal
    // tests show they keep their old values when a load is refused.
    TResultatImport Charger(const TSourceEleves& source) { return ImporterEleves(Ctx, source, Compteurs); }
    QList<int> Comptes() const
    {
        // Order used by every expected list: classes, places in classes (placeholders included),
        // records read.
        return {Compteurs.NbClasses, Compteurs.NbElevesClasses, Compteurs.NbElevesBase};
    }
    // The node that carries the record with this national identifier.
    const TNoeud* NoeudDe(const QString& idNational) const
    {
        const TNoeud* eleves = Racine.ChercheFils(QStringLiteral("Eleves"));
        for (int c = 0; eleves && c < eleves->NombreEnfants(); ++c)
            for (int e = 0; e < eleves->Enfant(c)->NombreEnfants(); ++e) {
                const TNoeud* n = eleves->Enfant(c)->Enfant(e);
                // The first match in tree order wins.
                if (n->Utilisateur() && n->Utilisateur()->ID == idNational)
                    return n;
            }
        return nullptr;
    }
};


QStringList Fichiers(const QString& dossier)
{
    QStringList l;
    // Hidden and System make hidden temporary files show up too, so an archive test cannot miss a
    // file the import left behind.
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        l << it.next();
    // Sorted so that two listings compare equal whatever order the filesystem returns.
    l.sort();
    return l;
}

} // namespace

// Each test builds its own TBanc or archive; the fields below only hold the private folders and
// the TMPDIR value to put back.
class TestImportEleves : public QObject {
    Q_OBJECT
    QTemporaryDir m_racine;
    // m_tmp becomes TMPDIR for the whole run; m_archives is where tests write the files they
    // import.
    QString m_tmp, m_archives;
    // The TMPDIR read at start, put back by cleanupTestCase.
    QByteArray m_ancienTMPDIR;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void nomSansExtension_data();
    void nomSansExtension();
    void classes_data();
    void classes();
    void fiche_data();
    void fiche();
    void sortis_data();
    void sortis();
    void structure();
    void pointsBornes_data();
    void pointsBornes();
    void arretPendantControles();
    void deuxChargements();
    void xmlChoisi_data();
    void xmlChoisi();
    void archive_data();
    void archive();
    void archiveIllisible_data();
    void archiveIllisible();
    void archivesDAutresOutils_data();
    void archivesDAutresOutils();
    void entreeCorrompue_data();
    void entreeCorrompue();
    void limiteTaille();
    void refus_data();
    void refus();
    void echantillons_data();
    void echantillons();
};

void TestImportEleves::initTestCase()
{
    // A temporary folder of our own, so that "nothing written" can be checked
    // without other programs' files coming and going.
    QVERIFY(m_racine.isValid());
    // Both folders sit under m_racine, so a single listing of m_racine covers the temporary
    // folder, the archives and anything written beside them.
    m_tmp = m_racine.filePath(QStringLiteral("tmp"));
    m_archives = m_racine.filePath(QStringLiteral("archives"));
    QVERIFY(QDir().mkpath(m_tmp) && QDir().mkpath(m_archives));
    m_ancienTMPDIR = qgetenv("TMPDIR");
    // The variable is set before any import runs, so every test sees DossierTemporaire answer with
    // the private folder.
    qputenv("TMPDIR", QFile::encodeName(m_tmp));
    // DossierTemporaire must answer with native separators and a trailing separator; archive()
    // relies on it resolving inside m_racine.
    QCOMPARE(DossierTemporaire(), QDir::toNativeSeparators(m_tmp) + QDir::separator());
}

void TestImportEleves::cleanupTestCase()
{
    // Puts back the value read in initTestCase, so later tests in the same process see the
    // environment as it was.
    qputenv("TMPDIR", m_ancienTMPDIR);
}

// Only a dot after the last '/' counts: "/a.b/c.d.xml" keeps "c.d", and "/a.b/Eleves" keeps its
// whole name though its folder holds a dot.
void TestImportEleves::nomSansExtension_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("archive") << "/a/b/ExportXML_ElevesSansAdresses.zip" << "ExportXML_ElevesSansAdresses";
    QTest::newRow("dernier point") << "/a.b/c.d.xml" << "c.d";
    QTest::newRow("sans point") << "/a.b/Eleves" << "Eleves";
    QTest::newRow("sans dossier") << "Export2013.ZIP" << "Export2013";
}

void TestImportEleves::nomSansExtension()
{
    QFETCH(QString, chemin);
    QFETCH(QString, attendu);
    QCOMPARE(NomSansExtension(chemin), attendu);
}

void TestImportEleves::classes_data()
{
    QTest::addColumn<QByteArray>("structures");
    QTest::addColumn<QList<QByteArray>>("eleves");
    QTest::addColumn<QString>("arbre");
    // Worked reading of {2, 3, 3}: two classes, three places, three records read.
    QTest::addColumn<QList<int>>("comptes"); // classes, placeholders, records read

    const QList<QByteArray> e1 = {"E1"}, e12 = {"E1", "E2"};
    // File order is E2, E1, E3 for places and E3, E1, E2 for records, yet the classes come out
    // sorted by code and the pupils by text.
    QTest::newRow("classes et élèves triés")
        << QByteArray("E2:5B/D;E1:6A/D;E3:5B/D") << QList<QByteArray>{"E3", "E1", "E2"}
        << "5B{Mme NE2 Anne|Mme NE3 Anne} 6A{Mme NE1 Anne}" << QList<int>{2, 3, 3};
    // A pupil listed in two classes has the record in the first one listed; the other class gets a
    // placeholder named by the ELEVE_ID, and both places count, giving 2.
    QTest::newRow("deux classes: la première prend la fiche")
        << QByteArray("E1:6A/D,5B/D") << e1 << "5B{E1} 6A{Mme NE1 Anne}" << QList<int>{2, 2, 1};
    // Class codes that differ only in case make one class, spelt as first met.
    QTest::newRow("codes de casse différente") << QByteArray("E1:6A/D;E2:6a/D") << e12
                                               << "6A{Mme NE1 Anne|Mme NE2 Anne}" << QList<int>{1, 2, 2};
    // "e1 " matches E1 once trimmed and compared without case, and a second place in the same
    // class adds no second node.
    QTest::newRow("identifiant deux fois") << QByteArray("E1:6A/D;e1 :6A/D") << e1 << "6A{Mme NE1 Anne}"
                                           << QList<int>{1, 1, 1};
    // Group types (G in any case) place nothing, so no Eleves group is made, yet the record still
    // counts as read.
    QTest::newRow("groupes seuls") << QByteArray("E1:LV2/G,LATIN/g") << e1 << QString() << QList<int>{0, 0, 1};
    // The type letter is compared without case, and a group listed before the class does not stop
    // the class.
    QTest::newRow("groupe avant la classe, type en minuscule")
        << QByteArray("E1:LV2/G,6A/d") << e1 << "6A{Mme NE1 Anne}" << QList<int>{1, 1, 1};
    // A STRUCTURE without a type takes the type of the structure before it, even across pupils:
    // E2's 5B becomes a class through E1's D.
    QTest::newRow("sans type après une classe, autre élève")
        << QByteArray("E1:6A/D;E2:5B/-") << e12 << "5B{Mme NE2 Anne} 6A{Mme NE1 Anne}" << QList<int>{2, 2, 2};
    // Carried over from a group, the type neither makes a group nor places a class, so E2 is left
    // out.
    QTest::newRow("sans type après un groupe") << QByteArray("E1:LV2/G;E2:5B/-") << e12 << QString()
                                               << QList<int>{0, 0, 2};
    // The very first structure has no type to carry over, so 5B is dropped and only 6A stays.
    QTest::newRow("sans type en tête de passe") << QByteArray("E1:5B/-,6A/D") << e1 << "6A{Mme NE1 Anne}"
                                                << QList<int>{1, 1, 1};
    // E5 has a record but no place, so it is read (2) but not shown; E9 has a place but no record,
    // so it shows as a placeholder named E9.
    QTest::newRow("élève sans place, place sans élève")
        << QByteArray("E1:6A/D;E9:6A/D") << QList<QByteArray>{"E1", "E5"} << "6A{E9|Mme NE1 Anne}"
        << QList<int>{1, 2, 2};
    // Wrapping elements at any level are skipped, and the class code is trimmed to "4e 1".
    QTest::newRow("éléments intermédiaires ignorés")
        << QByteArray("<LOT><STRUCTURES><X><STRUCTURES_ELEVE ELEVE_ID=\"E1\"><Y><STRUCTURE><Z>"
                      "<CODE_STRUCTURE> 4e 1 </CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></Z>"
                      "</STRUCTURE></Y></STRUCTURES_ELEVE></X></STRUCTURES></LOT>")
        << e1 << "4e 1{Mme NE1 Anne}" << QList<int>{1, 1, 1};
    // A placed pupil's text is looked up like any other: the first node in tree order wins.
    QTest::newRow("identifiant égal au texte d'un élève placé")
        << QByteArray("E1:5B/D;Mme NE1 Anne:6A/D") << QList<QByteArray>{"E1", "Mme NE1 Anne"}
        << "5B{Mme NMME NE1 ANNE Anne} 6A{Mme NE1 Anne}" << QList<int>{2, 2, 2};
    // The empty notation tells classes() to put the structures after DONNEES, where they are
    // ignored: no class, one record read.
    QTest::newRow("structures hors de DONNEES") << QByteArray("") << e1 << QString() << QList<int>{0, 0, 1};
}

void TestImportEleves::classes()
{
    QFETCH(QByteArray, structures);
    QFETCH(QList<QByteArray>, eleves);
    QFETCH(QString, arbre);
    QFETCH(QList<int>, comptes);

    TBanc banc;
    QByteArray document = DocumentSimple(structures, eleves);
    // The replace puts the structures between </DONNEES> and </BEE_ELEVES>, outside the data
    // block.
    if (structures.isEmpty())
        document.replace("</BEE_ELEVES>", Structures("E1:6A/D") + "</BEE_ELEVES>");
    banc.Charger(EnMemoire(document));
    QCOMPARE(Arborescence(&banc.Racine), arbre);
    QCOMPARE(banc.Comptes(), comptes);
    // The pump is called at least once per pupil element read.
    QVERIFY(banc.Pompages >= eleves.size()); // the window lives while pupils are read
    // The students group comes first among the root's children, the staff left alone.
    const TNoeud* premier = banc.Racine.Enfant(0);
    // With no class, the root keeps only Professeurs; otherwise Eleves is inserted in front of it.
    QCOMPARE(premier->Texte(), arbre.isEmpty() ? QStringLiteral("Professeurs") : QStringLiteral("Eleves"));
    QCOMPARE(banc.Racine.NombreEnfants(), arbre.isEmpty() ? 1 : 2);
    if (!arbre.isEmpty()) {
        // The group and its first class carry the images the tree shows for them.
        QCOMPARE(premier->Image(), int(Images::Eleves));
        QCOMPARE(premier->Enfant(0)->Image(), int(Images::Classe));
    }
}

void TestImportEleves::fiche_data()
{
    QTest::addColumn<QByteArray>("corps");
    // Each letter turns one option on: 'a' AccentuerPrenoms, 'c' TraiterCaseNomPrenom, 'd'
    // TraiterFormatDateDeNaissance.
    QTest::addColumn<QString>("options"); // a: accents, c: case, d: dates
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("lus");

    // The identifier is padded with spaces; fiche expects it trimmed, and CODE_SEXE 1 gives "M."
    // and the boy's image.
    const QByteArray base = "<ID_NATIONAL> 070111111AA </ID_NATIONAL><CODE_SEXE>1</CODE_SEXE>"
                            "<DATE_NAISS>2010-05-17</DATE_NAISS>";
    // With accents and case on, the name is upper-cased, only the first word of PRENOM is kept and
    // title-cased, PRENOM2 is added as written, and a blank PRENOM3 adds nothing.
    QTest::newRow("premier mot, deuxième prénom tel quel")
        << base + "<NOM>Morvan</NOM><PRENOM>JEAN PIERRE</PRENOM><PRENOM2>MARIE</PRENOM2><PRENOM3> </PRENOM3>"
        << "ac" << "M. MORVAN Jean MARIE" << int(Images::Garcon) << "2010-05-17" << 1;
    // With every option off, the letters keep their case, PRENOM3 stands in when PRENOM2 is
    // missing, and the text shows two spaces after the name where the file had a dot.
    QTest::newRow("options coupées")
        << base + "<NOM>Morvan.</NOM><PRENOM>JEAN PIERRE</PRENOM><PRENOM3>ANNE</PRENOM3>" << ""
        << "M. Morvan  JEAN ANNE" << int(Images::Garcon) << "2010-05-17" << 1;
    // Option d turns the year-first date into day/month/year on the record.
    QTest::newRow("date retournée") << base + "<NOM>A</NOM><PRENOM>Paul</PRENOM>" << "d" << "M. A Paul"
                                    << int(Images::Garcon) << "17/05/2010" << 1;
    // An empty NOM_USAGE falls back to NOM_DE_FAMILLE.
    QTest::newRow("nom de famille, nom d'usage vide")
        << base + "<NOM_DE_FAMILLE>Morvan</NOM_DE_FAMILLE><NOM_USAGE/><PRENOM>Paul</PRENOM>" << "c"
        << "M. MORVAN Paul" << int(Images::Garcon) << "2010-05-17" << 1;
    // A non-empty NOM_USAGE is used before NOM_DE_FAMILLE, and its trailing " ." leaves two spaces
    // in the text.
    QTest::newRow("nom d'usage avant le nom de famille")
        << base + "<NOM_DE_FAMILLE>MORVAN</NOM_DE_FAMILLE><NOM_USAGE>KER-GOAT .</NOM_USAGE><PRENOM>Paul</PRENOM>"
        << "c" << "M. KER-GOAT  Paul" << int(Images::Garcon) << "2010-05-17" << 1;
    // NOM is used over both other name elements, whatever order they come in.
    QTest::newRow("NOM avant les deux autres")
        << base + "<NOM_USAGE>KERGOAT</NOM_USAGE><NOM>ABGRALL</NOM><NOM_DE_FAMILLE>MORVAN</NOM_DE_FAMILLE>"
                  "<PRENOM>Paul</PRENOM>"
        << "c" << "M. ABGRALL Paul" << int(Images::Garcon) << "2010-05-17" << 1;
    // The bytes are decoded with the encoding the header declares; with no DATE_NAISS or
    // ID_NATIONAL, the date and identifier stay empty, and the Fille image follows CODE_SEXE 2.
    QTest::newRow("ISO-8859-15")
        << QByteArray("<NOM_DE_FAMILLE>C\xBCURVILLE</NOM_DE_FAMILLE><PRENOM>Anne</PRENOM>"
                      "<PRENOM2>C\xBDline</PRENOM2><CODE_SEXE>2</CODE_SEXE>")
        << "ac" << QStringLiteral("Mme CŒURVILLE Anne Cœline") << int(Images::Fille) << "" << 1;
    // Accents are put back on every first name and on each part of a hyphenated one, all three
    // title-cased.
    QTest::newRow("accents des trois prénoms")
        << base + "<NOM>B</NOM><PRENOM>HELENE-FRANCOISE</PRENOM><PRENOM2>LEOPOLD-LEO</PRENOM2>"
                  "<PRENOM3>chloe</PRENOM3>"
        << "ac" << QStringLiteral("M. B Hélène-Françoise Léopold-Léo Chloé") << int(Images::Garcon)
        << "2010-05-17" << 1;
    // A repeated element keeps its last value, and an empty CODE_SEXE gives "M." and the Garcon
    // image.
    QTest::newRow("dernier élément répété, sexe vide")
        << QByteArray("<NOM>A</NOM><PRENOM>Paul</PRENOM><NOM>B</NOM><PRENOM>Luc</PRENOM><CODE_SEXE/>") << "c"
        << "M. B Luc" << int(Images::Garcon) << "" << 1;
    // Upper-casing keeps the eszett as it is, and the second first name, already lower case, is
    // added as written.
    QTest::newRow("lettres accentuées et eszett")
        << QByteArray("<NOM>Lef\xE8vre-stra\xDF</NOM><PRENOM>ANA\xCFS</PRENOM><PRENOM2>\xE9ric</PRENOM2>"
                      "<CODE_SEXE>2</CODE_SEXE>")
        << "ac" << QStringLiteral("Mme LEFÈVRE-STRAß Anaïs éric") << int(Images::Fille) << "" << 1;
}

void TestImportEleves::fiche()
{
    QFETCH(QByteArray, corps);
    QFETCH(QString, options);
    QFETCH(QString, texte);
    QFETCH(int, image);
    QFETCH(QString, date);
    QFETCH(int, lus);

    // ELEVE_ID " e7 " differs from the structure's E7 in case and spaces, so every row also checks
    // that the two still match.
    const QByteArray document = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<BEE_ELEVES><DONNEES>"
                                + Structures("E7:6A/D") + "<ELEVES><ELEVE ELEVE_ID=\" e7 \">" + corps
                                + "</ELEVE></ELEVES></DONNEES></BEE_ELEVES>";

    TBanc banc;
    banc.Options.AccentuerPrenoms = options.contains(QLatin1Char('a'));
    banc.Options.TraiterCaseNomPrenom = options.contains(QLatin1Char('c'));
    banc.Options.TraiterFormatDateDeNaissance = options.contains(QLatin1Char('d'));
    banc.Charger(EnMemoire(document));

    QCOMPARE(banc.Compteurs.NbElevesBase, lus);
    // The first node of the first class; each row has one pupil placed in 6A.
    const TNoeud* classe = banc.Racine.ChercheFils(QStringLiteral("Eleves"))->Enfant(0);
    const TNoeud* n = classe->Enfant(0);
    QCOMPARE(n->Texte(), texte);
    QCOMPARE(n->Image(), image);
    const TUtilisateur* u = n->Utilisateur();
    QVERIFY(u);
    QCOMPARE(u->DateNaissance, date);
    QCOMPARE(u->ID, corps.contains("ID_NATIONAL") ? QStringLiteral("070111111AA") : QString());
    // A pupil's record carries the group and class, not the staff fields Groupes, Fonction and
    // Grade.
    QCOMPARE(u->Groupes, QString());
    QCOMPARE(u->GroupePrimaire, QStringLiteral("Eleves"));
    QCOMPARE(u->GroupeSecondaire, QStringLiteral("6A"));
    QVERIFY(u->Fonction.isEmpty() && u->Grade.isEmpty());
}

void TestImportEleves::sortis_data()
{
    QTest::addColumn<QByteArray>("structures");
    // "ID", "ID|DATE_SORTIE's text", or "ID|<elements>" added as they are
    QTest::addColumn<QList<QByteArray>>("eleves");
    QTest::addColumn<bool>("ignorer");
    QTest::addColumn<QString>("arbre");
    // Worked reading of {1, 1, 2, 1}: one class, one place, two records read, one departed.
    QTest::addColumn<QList<int>>("comptes"); // classes, placeholders, records read, departed

    // The reference day is 2026-01-15.
    const QByteArray deux = "E1:6A/D;E2:6A/D";
    // E1 carries the tested departure and E2 none; a departed E1 leaves 6A with E2 alone while
    // still counting as read.
    auto ligne = [&](const char* nom, const QByteArray& sortie, bool sorti) {
        QTest::newRow(nom) << deux << QList<QByteArray>{"E1|" + sortie, "E2"} << true
                           << (sorti ? "6A{Mme NE2 Anne}" : "6A{Mme NE1 Anne|Mme NE2 Anne}")
                           << (sorti ? QList<int>{1, 1, 2, 1} : QList<int>{1, 2, 2, 0});
    };
    ligne("passée", "01/09/2025", true);
    ligne("passée, année d'abord", "2025-09-01", true);
    // A departure on the reference day itself counts as past.
    ligne("le jour même", "15/01/2026", true);
    ligne("blancs autour", " 15/01/2026 ", true);
    // A leap day that exists is a valid date.
    ligne("29 février d'une année bissextile", "29/02/2024", true);
    // A departure after the reference day keeps the pupil.
    ligne("demain", "16/01/2026", false);
    // Digits outside ASCII are not read as a date, so the pupil stays.
    ligne("chiffres non ASCII", QByteArray("\xD9\xA1\xD9\xA5/01/2026"), false);
    // Each of these is refused as a date, and the pupil kept: unpadded fields, a two-digit year, a
    // time after the date, days that do not exist, and other separators or orders.
    for (const char* invalide : {"1/9/2025", "15/11/25", "2025-09-01T00:00:00", "01/09/2025 08:00", "29/02/2025",
                                 "31/04/2025", "00/01/2025", "2025/09/01", "01-09-2025"})
        ligne(invalide, invalide, false);
    // The last DATE_SORTIE in the record counts, even nested in another element; here that one is
    // later than the reference day.
    ligne("la dernière compte, où qu'elle soit",
          "<DATE_SORTIE>01/09/2025</DATE_SORTIE><X><DATE_SORTIE>30/06/2026</DATE_SORTIE></X>", false);
    // Same rule the other way: the last one is past, so the pupil goes.
    ligne("la dernière compte, passée", "<DATE_SORTIE>30/06/2026</DATE_SORTIE><DATE_SORTIE>01/09/2025</DATE_SORTIE>",
          true);
    QTest::newRow("sans DATE_SORTIE") << deux << QList<QByteArray>{"E1", "E2"} << true
                                      << "6A{Mme NE1 Anne|Mme NE2 Anne}" << QList<int>{1, 2, 2, 0};
    // With IgnorerElevesSortis off, the date is not looked at and the departed count stays 0.
    QTest::newRow("option coupée") << deux << QList<QByteArray>{"E1|01/09/2025", "E2"} << false
                                   << "6A{Mme NE1 Anne|Mme NE2 Anne}" << QList<int>{1, 2, 2, 0};
    // All of a departed pupil's places go, and the classes left empty go with them, so only 4C
    // remains.
    QTest::newRow("dans deux classes, toutes deux vidées")
        << QByteArray("E1:6A/D,5B/D;E2:4C/D") << QList<QByteArray>{"E1|01/09/2025", "E2"} << true
        << "4C{Mme NE2 Anne}" << QList<int>{1, 1, 2, 1};
    // The identifier on the place matches the record's without case.
    QTest::newRow("identifiant en autre casse") << QByteArray("e1:6A/D;E2:6A/D")
                                                << QList<QByteArray>{"E1|01/09/2025", "E2"} << true
                                                << "6A{Mme NE2 Anne}" << QList<int>{1, 1, 2, 1};
    // Of two records with one ELEVE_ID, the departed one is dropped; the other takes the first
    // place, 6A, and 5B does not keep a placeholder.
    QTest::newRow("même identifiant, l'un sorti: l'autre prend la première place")
        << QByteArray("E1:6A/D,5B/D") << QList<QByteArray>{"E1|01/09/2025", "E1"} << true << "6A{Mme NE1 Anne}"
        << QList<int>{1, 1, 2, 1};
    // E9's placeholder has no record to say it departed, so it stays in 6A.
    QTest::newRow("place sans fiche d'un autre élève gardée")
        << QByteArray("E1:6A/D;E9:6A/D") << QList<QByteArray>{"E1|01/09/2025"} << true << "6A{E9}"
        << QList<int>{1, 1, 1, 1};
    // The tree text is empty once every class is emptied, but sortis checks the Eleves group
    // itself is still there.
    QTest::newRow("toutes les classes vidées") << QByteArray("E1:6A/D") << QList<QByteArray>{"E1|01/09/2025"}
                                               << true << "" << QList<int>{0, 0, 1, 1};
    // Where the students database parks its inactive pupils.
    QTest::newRow("seule classe Inactifs") << QByteArray("E1:INACTIFS/D;E2:6A/D") << QList<QByteArray>{"E1", "E2"}
                                           << true << "6A{Mme NE2 Anne}" << QList<int>{1, 1, 2, 1};
    // With the option off, Inactifs is an ordinary class.
    QTest::newRow("Inactifs, option coupée")
        << QByteArray("E1:Inactifs/D;E2:6A/D") << QList<QByteArray>{"E1", "E2"} << false
        << "6A{Mme NE2 Anne} Inactifs{Mme NE1 Anne}" << QList<int>{2, 2, 2, 0};
    // A pupil in Inactifs and in another class stays: the record goes to Inactifs, listed first,
    // and 6A gets a placeholder E1.
    QTest::newRow("Inactifs et une autre classe: gardé")
        << QByteArray("E1:Inactifs/D,6A/D;E2:6A/D") << QList<QByteArray>{"E1", "E2"} << true
        << "6A{E1|Mme NE2 Anne} Inactifs{Mme NE1 Anne}" << QList<int>{2, 3, 2, 0};
    // A group is not another class: the pupil in Inactifs and a group still counts as departed.
    QTest::newRow("Inactifs et un groupe") << QByteArray("E1:Inactifs/D,LV2/G") << QList<QByteArray>{"E1"} << true
                                           << "" << QList<int>{0, 0, 1, 1};
}

void TestImportEleves::sortis()
{
    QFETCH(QByteArray, structures);
    QFETCH(QList<QByteArray>, eleves);
    QFETCH(bool, ignorer);
    QFETCH(QString, arbre);
    QFETCH(QList<int>, comptes);

    QByteArray corps;
    for (const QByteArray& e : eleves) {
        const qsizetype barre = e.indexOf('|');
        // Without '|', the whole entry is the identifier and the mid() result is not used.
        QByteArray eleve = EleveSimple(barre < 0 ? e : e.left(barre));
        const QByteArray sortie = e.mid(barre + 1);
        if (barre >= 0)
            eleve.replace("</ELEVE>", (sortie.startsWith('<') ? sortie : "<DATE_SORTIE>" + sortie + "</DATE_SORTIE>")
                                          + "</ELEVE>");
        corps += eleve;
    }
    TBanc banc;
    banc.Options.IgnorerElevesSortis = ignorer;
    // A fixed reference day, so the rows do not depend on the date the test runs.
    banc.Ctx.DateReference = QDate(2026, 1, 15);
    // The header says UTF-8 because some rows hold UTF-8 bytes.
    const QByteArray document = Document(Structures(structures), corps).replace("ISO-8859-15", "UTF-8");
    const TResultatImport r = banc.Charger(EnMemoire(document));
    QCOMPARE(r.Etat, TResultatImport::Reussi);
    QCOMPARE(Arborescence(&banc.Racine), arbre);
    QCOMPARE(banc.Comptes() << banc.Compteurs.NbElevesSortis, comptes);
    // Emptied of every class, the group itself stays.
    QVERIFY(banc.Racine.ChercheFils(QStringLiteral("Eleves")));
    // The summary's last line depends on the option: the departed count when it is on, the places
    // count when it is off.
    const QString derniere = r.Message.split(QLatin1Char('\n')).last();
    QCOMPARE(derniere, ignorer ? QStringLiteral("Élèves sortis de l'établissement, non repris : %1").arg(comptes[3])
                               : QStringLiteral("Nombre d'élèves dans les classes : %1").arg(comptes[1]));
}

// Groups, MEF and options beside the record; the type carried over from the
// structure before places a class, never a group.
void TestImportEleves::structure()
{
    // Pupil 1 has last year's CODE_MEF first and its own, with spaces, after; pupil 2 the reverse;
    // the record keeps the pupil's own code, trimmed, whichever comes first.
    const QByteArray eleves =
        "<ELEVE ELEVE_ID=\"1\"><ID_NATIONAL>111</ID_NATIONAL><NOM>A</NOM><PRENOM>Ana</PRENOM><CODE_SEXE>2</CODE_SEXE>"
        "<SCOLARITE_AN_DERNIER><CODE_MEF>10010012110</CODE_MEF></SCOLARITE_AN_DERNIER>"
        "<CODE_MEF> 10110001110 </CODE_MEF></ELEVE>\n"
        "<ELEVE ELEVE_ID=\"2\"><ID_NATIONAL>222</ID_NATIONAL><NOM>B</NOM><PRENOM>Bob</PRENOM><CODE_SEXE>1</CODE_SEXE>"
        "<CODE_MEF>10110001110</CODE_MEF><SCOLARITE_AN_DERNIER><CODE_MEF>X</CODE_MEF></SCOLARITE_AN_DERNIER></ELEVE>\n"
        "<ELEVE ELEVE_ID=\"3\"><ID_NATIONAL>333</ID_NATIONAL><NOM>C</NOM><PRENOM>Cyd</PRENOM><CODE_SEXE>1</CODE_SEXE>"
        "</ELEVE>\n";
    // Pupil 1 lists 030602 twice: the record keeps one option per subject, with the modality of
    // the first; pupil 2's option is on a pupil placed in no class.
    const QByteArray options =
        "<OPTIONS><OPTION ELEVE_ID=\"1\">"
        "<OPTIONS_ELEVE><NUM_OPTION>1</NUM_OPTION><CODE_MODALITE_ELECT>O</CODE_MODALITE_ELECT>"
        "<CODE_MATIERE>030602</CODE_MATIERE></OPTIONS_ELEVE>"
        "<OPTIONS_ELEVE><CODE_MATIERE>061300</CODE_MATIERE></OPTIONS_ELEVE>"
        "<OPTIONS_ELEVE><CODE_MATIERE>030602</CODE_MATIERE></OPTIONS_ELEVE>"
        "</OPTION><OPTION ELEVE_ID=\"2\"><OPTIONS_ELEVE><CODE_MATIERE>999999</CODE_MATIERE></OPTIONS_ELEVE></OPTION>"
        "</OPTIONS>\n";
    // Pupil 2's second structure has no type: a class by the carried-over "G"?
    // No: a carried-over type never makes a group, and "G" places no class.
    const QByteArray document =
        Document(Structures("1:6A/D,6A_ESP/G, 6a_esp /g,LV2/G;2:6A_ESP/G,6B/-;3:4LV2ESP/G,4LV2ESP/G") + options, eleves)
            .replace("ISO-8859-15", "UTF-8");
    TBanc banc;
    const TResultatImport r = banc.Charger(EnMemoire(document));
    QCOMPARE(r.Etat, TResultatImport::Reussi);
    // Only pupil 1 is placed; pupils 2 and 3 end up in no class.
    QCOMPARE(Arborescence(&banc.Racine), QStringLiteral("6A{Mme A Ana}"));

    const TUtilisateur* a = banc.NoeudDe(QStringLiteral("111"))->Utilisateur();
    QCOMPARE(a->GroupesEleve, (QStringList{QStringLiteral("6A_ESP"), QStringLiteral("LV2")}));
    QCOMPARE(a->CodeMEF, QStringLiteral("10110001110"));
    QCOMPARE(a->OptionsEleve.size(), 2);
    QCOMPARE(a->OptionsEleve[0].CodeMatiere, QStringLiteral("030602"));
    QCOMPARE(a->OptionsEleve[0].Modalite, QStringLiteral("O"));
    QCOMPARE(a->OptionsEleve[1].CodeMatiere, QStringLiteral("061300"));
    QVERIFY(a->OptionsEleve[1].Modalite.isEmpty());
    // Each group once, in the order first met across all pupils, so 6A_ESP from pupil 2 and
    // 4LV2ESP repeated by pupil 3 add nothing new after their first time.
    QCOMPARE(banc.Compteurs.Groupes, (QStringList{QStringLiteral("6A_ESP"), QStringLiteral("LV2"),
                                                   QStringLiteral("4LV2ESP")}));

    // Pupils in no class are named with their groups.
    QStringList sansClasse;
    for (const TPointAVerifier& p : r.Points)
        if (p.Genre == TPointAVerifier::SansClasse)
            sansClasse << LignePoint(p);
    QCOMPARE(sansClasse, (QStringList{
                             QStringLiteral("M. B Bob, ELEVE_ID 2 : placé dans aucune classe, donc pas exporté "
                                            "(groupes 6A_ESP)"),
                             QStringLiteral("M. C Cyd, ELEVE_ID 3 : placé dans aucune classe, donc pas exporté "
                                            "(groupes 4LV2ESP)")}));

    // The detail box: codes labelled from the staff file when it gave them.
    TNomenclatures n;
    // With a short label present, the detail box shows it ("ESP2"); when it is empty, as for
    // 061300, the long one is used.
    n.Matieres.insert(QStringLiteral("030602"), {QStringLiteral("ESPAGNOL LV2"), QStringLiteral("ESP2"), QString()});
    n.Matieres.insert(QStringLiteral("061300"), {QStringLiteral("MATHS"), QString(), QString()});
    n.MEFs.insert(QStringLiteral("10110001110"), QStringLiteral("6EME"));
    // With nomenclatures, codes are followed by their labels; the call without them, below, shows
    // the bare codes.
    const QString fiche = TexteDetail(banc.NoeudDe(QStringLiteral("111")), &n);
    QVERIFY2(fiche.endsWith(QStringLiteral("Identifiant National : 111\nGroupes : 6A_ESP, LV2\n"
                                          "MEF : 10110001110 — 6EME\nOptions : ESP2 (030602), MATHS (061300)")),
             qPrintable(fiche));
    QVERIFY(TexteDetail(banc.NoeudDe(QStringLiteral("111")))
                .endsWith(QStringLiteral("MEF : 10110001110\nOptions : 030602, 061300")));
}

// Floods, kept small: a point names at most ten values and cuts a long one,
// however many the file repeats.
void TestImportEleves::pointsBornes_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("genre");
    QTest::addColumn<QString>("ligne"); // the first point of that kind

    // 300 is far above the ten values a point names, so a cut list must say how many are left out.
    const int n = 300;
    QByteArray partage, classes, groupes;
    for (int i = 0; i < n; ++i) {
        const QByteArray k = QByteArray::number(i);
        // 300 records all with ELEVE_ID 1, named N0 to N299.
        partage += "<ELEVE ELEVE_ID=\"1\"><NOM_DE_FAMILLE>N" + k + "</NOM_DE_FAMILLE><PRENOM>Anne</PRENOM>"
                   "<CODE_SEXE>2</CODE_SEXE></ELEVE>\n";
        // One STRUCTURES_ELEVE per class, all for ELEVE_ID 1: "1:C0/D;1:C1/D;…".
        classes += (i ? ";1:C" : "1:C") + k + "/D";
        // Comma-joined so that, after "1:", the 300 groups belong to a single STRUCTURES_ELEVE.
        groupes += (i ? ",G" : "G") + k + "/G";
    }
    // The first record, N0, takes the first class C0, and the point lists ten classes and the 290
    // others as a count.
    QTest::newRow("un ELEVE_ID, 300 élèves dans 300 classes")
        << Document(Structures(classes), partage) << int(TPointAVerifier::PlusieursClasses)
        << QStringLiteral("Mme N0 Anne (C0), ELEVE_ID 1 : inscrit dans plusieurs classes "
                          "(C0, C1, C2, C3, C4, C5, C6, C7, C8, C9 … et 290 autres)");
    QTest::newRow("dans 300 groupes, aucune classe")
        << DocumentSimple("1:" + groupes, {"1"}) << int(TPointAVerifier::SansClasse)
        << QStringLiteral("Mme N1 Anne, ELEVE_ID 1 : placé dans aucune classe, donc pas exporté "
                          "(groupes G0, G1, G2, G3, G4, G5, G6, G7, G8, G9 … et 290 autres)");
    // The left() keeps "1:C0/D" to "1:C10/D", eleven classes, and the replace makes them one
    // STRUCTURES_ELEVE: ten names and "… et 1 autre", singular.
    QTest::newRow("dans 11 classes") << DocumentSimple(classes.left(classes.indexOf(";1:C11")).replace(";1:", ","), {"1"})
                                     << int(TPointAVerifier::PlusieursClasses)
                                     << QStringLiteral("Mme N1 Anne (C0), ELEVE_ID 1 : inscrit dans plusieurs classes "
                                                       "(C0, C1, C2, C3, C4, C5, C6, C7, C8, C9 … et 1 autre)");
    const QByteArray id(100000, '7');
    // Texts are cut to 80 characters plus "…": "Mme N" with 75 sevens is 80, the ELEVE_ID keeps
    // 80, and the 200-letter class code keeps 80.
    QTest::newRow("ELEVE_ID de 100 000 caractères")
        << DocumentSimple(id + ":A/D," + QByteArray(200, 'B') + "/D", {id}) << int(TPointAVerifier::PlusieursClasses)
        << QStringLiteral("Mme N%1… (A), ELEVE_ID %2… : inscrit dans plusieurs classes (A, %3…)")
               .arg(QString(75, u'7'), QString(80, u'7'), QString(80, u'B'));
    // "Mme " with 76 X makes 80 characters before the "…", the same bound as the identifiers.
    QTest::newRow("nom de 900 lettres")
        << Document(Structures("1:6A/D"), "<ELEVE ELEVE_ID=\"1\"><NOM_DE_FAMILLE>" + QByteArray(900, 'X') +
                                              "</NOM_DE_FAMILLE><PRENOM>Anne</PRENOM><CODE_SEXE>2</CODE_SEXE></ELEVE>\n")
        << int(TPointAVerifier::SansIdentifiant)
        << QStringLiteral("Mme %1… (6A), ELEVE_ID 1 : pas d'ID_NATIONAL").arg(QString(76, u'X'));
}

void TestImportEleves::pointsBornes()
{
    QFETCH(QByteArray, document);
    QFETCH(int, genre);
    QFETCH(QString, ligne);
    TBanc banc;
    const TResultatImport r = banc.Charger(EnMemoire(document));
    QCOMPARE(r.Etat, TResultatImport::Reussi);
    QStringList lignes;
    for (const TPointAVerifier& p : r.Points) {
        // Three cut texts, ten cut values and the words around them.
        QVERIFY2(LignePoint(p).size() < 4 * 81 + ValeursMaxParPoint * 83 + 150, qPrintable(LignePoint(p).left(300)));
        if (p.Genre == genre)
            lignes << LignePoint(p);
    }
    QVERIFY(!lignes.isEmpty());
    // Only the first point of the wanted kind is compared; the bound above holds for every point.
    QCOMPARE(lignes.first(), ligne);
}

// A stop asked for while the points are checked is heard: the tree stays as it was.
void TestImportEleves::arretPendantControles()
{
    const QByteArray document = DocumentSimple("E2:5B/D;E3:5B/D;E4:5B/D", {"E2", "E3", "E4"});
    // The asks of a whole import; its last ones come from the checks, one per pupil.
    int demandes = 0;
    // A first run counts every stop request of a whole import without stopping it.
    TBanc compte;
    compte.Ctx.Interrompu = [&demandes] { return ++demandes, false; };
    QCOMPARE(compte.Charger(EnMemoire(document)).Etat, TResultatImport::Reussi);

    TBanc banc;
    banc.Charger(EnMemoire(DocumentSimple("E1:6A/D", {"E1"})));
    const QString avant = Arborescence(&banc.Racine);
    const QList<int> comptes = banc.Comptes();
    int k = 0;
    // Stopping at the second-last request lands in the checks of the second load, after the tree
    // was read.
    banc.Ctx.Interrompu = [&k, demandes] { return ++k == demandes - 1; };
    const TResultatImport r = banc.Charger(EnMemoire(document));
    QCOMPARE(r.Etat, TResultatImport::Annule);
    // A stopped import reports no points.
    QVERIFY(r.Points.isEmpty());
    // The tree and the counters are still those of the first load.
    QCOMPARE(Arborescence(&banc.Racine), avant);
    QCOMPARE(banc.Comptes(), comptes);
}

void TestImportEleves::deuxChargements()
{
    TBanc banc;
    banc.Charger(EnMemoire(DocumentSimple("E1:6A/D;E2:5B/D;E3:5B/D", {"E1", "E2", "E3"})));
    QCOMPARE(banc.Comptes(), (QList<int>{2, 3, 3}));
    // A second load replaces the whole Eleves group and its counters rather than adding to them;
    // E5 is read but has no place.
    banc.Charger(EnMemoire(DocumentSimple("E4:4C/D", {"E4", "E5"})));
    QCOMPARE(banc.Comptes(), (QList<int>{1, 1, 2}));
    QCOMPARE(Arborescence(&banc.Racine), QStringLiteral("4C{Mme NE4 Anne}"));
    // Still Eleves and Professeurs: no second Eleves group is added.
    QCOMPARE(banc.Racine.NombreEnfants(), 2);
    // Only E4's record is left in the tree; the first load's records went with its group.
    QCOMPARE(NombreUsers(&banc.Racine), 1);
}

void TestImportEleves::xmlChoisi_data()
{
    QTest::addColumn<QString>("nom");
    // Plain XML files with an upper-case extension, another extension, or none are all read as
    // XML, not as archives.
    QTest::newRow(".XML") << "ElevesSansAdresses.XML";
    QTest::newRow("autre extension") << "eleves.zip.txt";
    QTest::newRow("sans extension") << "ExportXML_Eleves";
}

void TestImportEleves::xmlChoisi()
{
    QFETCH(QString, nom);
    const QString chemin = m_archives + QLatin1Char('/') + nom;
    const QByteArray document = DocumentSimple("E1:6A/D", {"E1"});
    Ecrire(chemin, document);

    const TSourceEleves source = OuvrirSourceEleves(chemin);
    QCOMPARE(source.Etat, TSourceEleves::Pret);
    // Read from the file itself: Fichier is the path as given, with no entry name added.
    QVERIFY(!source.DepuisArchive);
    QCOMPARE(source.Fichier, chemin);
    TBanc banc;
    banc.Charger(source);
    QCOMPARE(banc.Comptes(), (QList<int>{1, 1, 1}));
    // Read in place and left there.
    QCOMPARE(Lire(chemin), document);
    QVERIFY(QFile::remove(chemin));
}

void TestImportEleves::archive_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QStringList>("entrees");
    // With -1, the fourth column holds the second line of the refusal.
    QTest::addColumn<int>("trouvee"); // index of the entry read, -1 for none
    QTest::addColumn<QString>("attendu"); // second line of the refusal

    const QString xml = QStringLiteral("ElevesSansAdresses.xml");
    // The message for an archive with no usable XML entry, shared by several rows.
    const QString aucun = QStringLiteral("Entrée attendue : « ElevesSansAdresses.XML », ou un seul fichier .xml ; "
                                         "l'archive n'en contient aucun.");
    QTest::newRow("petites lettres") << "ExportXML_ElevesSansAdresses.zip" << QStringList{xml} << 0 << "";
    // An archive named .xml is still opened as an archive.
    QTest::newRow("archive nommée .xml") << "eleves.xml" << QStringList{xml} << 0 << "";
    // The expected entry name matches without case, and a text file beside it is ignored.
    QTest::newRow("grandes lettres") << "EXPORTXML_ElevesSansAdresses.ZIP"
                                     << QStringList{"Lisez-moi.txt", "ElevesSansAdresses.XML"} << 1 << "";
    // Two entries both match the expected name without case: the first in archive order is read.
    QTest::newRow("première dans l'ordre de l'archive")
        << "ExportXML_ElevesSansAdresses.Zip" << QStringList{"ELEVESSANSADRESSES.XML", xml} << 0 << "";
    // The expected name at the top level wins over another .xml and over the same name in a
    // folder.
    QTest::newRow("le nom attendu passe avant les autres")
        << "ExportXML_ElevesSansAdresses.zip" << QStringList{"autre.xml", "Export/" + xml, xml} << 2 << "";
    // A renamed archive still works when it holds exactly one XML file.
    QTest::newRow("téléchargement renommé, seul fichier XML")
        << "ExportXML_ElevesSansAdresses (1).zip" << QStringList{"Lisez-moi.txt", xml} << 1 << "";
    // Folder entries and non-XML files are not candidates, so the one XML inside Export/ is read.
    QTest::newRow("autre nom d'archive, XML dans un dossier")
        << "Export2013.zip" << QStringList{"Export/", "Export/Eleves.Xml", "Export/.cache/a.txt"} << 1 << "";
    // The __MACOSX folder and names starting with "._" or "." are skipped, but a file inside a
    // hidden folder is not: index 4 is read.
    QTest::newRow("copies Mac et fichiers cachés laissés de côté")
        << "eleves.zip"
        << QStringList{"__MACOSX/", "__MACOSX/._ElevesSansAdresses.xml", "x/._a.xml", ".a.xml", ".cache/a.xml"} << 4
        << "";
    // Only the exact "__MACOSX" spelling is skipped, so two candidates remain and both are listed;
    // the expected name is built from the archive's own name.
    QTest::newRow("__MACOSX en autre casse compte") << "eleves.zip" << QStringList{"__macosx/a.xml", "b.xml"} << -1
        << "Entrée attendue : « eleves.XML », ou un seul fichier .xml ; l'archive en contient plusieurs : "
           "« __macosx/a.xml », « b.xml ».";
    // A folder entry ending in ".xml/", a bare "xml" and a hidden ".xml" are none of them XML
    // files.
    QTest::newRow("aucun XML") << "ExportXML_ElevesSansAdresses.zip"
                               << QStringList{"Lisez-moi.txt", "eleves.xml/", "xml", ".xml"} << -1 << aucun;
    QTest::newRow("plusieurs XML")
        << "Export2013.zip" << QStringList{"a.XML", "b/c.xml"} << -1
        << "Entrée attendue : « Export2013.XML », ou un seul fichier .xml ; l'archive en contient plusieurs : "
           "« a.XML », « b/c.xml ».";
    // A name climbing out with ".." and an absolute path are never candidates.
    QTest::newRow("noms hostiles")
        << "ExportXML_ElevesSansAdresses.zip" << QStringList{"../x", m_racine.filePath("absolu/eleves.txt")} << -1
        << aucun;
    // The same names beside a good entry do not make "several": the good one, at index 1, is read.
    QTest::newRow("noms hostiles à côté du bon")
        << "ExportXML_ElevesSansAdresses.zip" << QStringList{"../x.xml", xml, m_racine.filePath("absolu.xml")} << 1
        << "";
}

void TestImportEleves::archive()
{
    QFETCH(QString, nom);
    QFETCH(QStringList, entrees);
    QFETCH(int, trouvee);
    QFETCH(QString, attendu);

    QList<TEntree> contenu;
    for (int i = 0; i < entrees.size(); ++i)
        contenu.append({entrees[i], DocumentSimple("E1:6A/D", {"E1"}) + "<!-- " + QByteArray::number(i) + " -->"});
    const QString chemin = m_archives + QLatin1Char('/') + nom;
    EcrireZip(chemin, contenu);
    // Taken after the archive is written, so only files the import itself writes can change the
    // listing.
    const QStringList avant = Fichiers(m_racine.path());

    const TSourceEleves source = OuvrirSourceEleves(chemin);
    TBanc banc;
    banc.Charger(source);

    if (trouvee >= 0) {
        QCOMPARE(source.Etat, TSourceEleves::Pret);
        QVERIFY(source.DepuisArchive);
        // For an archive, Fichier reads "archive path (entry name)".
        QCOMPARE(source.Fichier, QStringLiteral("%1 (%2)").arg(chemin, entrees[trouvee]));
        QCOMPARE(banc.Comptes(), (QList<int>{1, 1, 1}));
    } else {
        QCOMPARE(source.Etat, TSourceEleves::XMLAbsent);
        QCOMPARE(source.Message, "L'archive ne contient pas le fichier XML !\n" + attendu);
    }
    // Nothing is ever written: not in the temporary folder, not beside the archive, not elsewhere below.
    QCOMPARE(Fichiers(m_racine.path()), avant);
    QVERIFY(QFile::remove(chemin));
}

void TestImportEleves::archiveIllisible_data()
{
    // "-" leaves no file at all; an empty value without truncation writes a file of zero bytes.
    QTest::addColumn<QByteArray>("octets"); // empty: no file at all
    QTest::addColumn<bool>("tronquer");
    // An empty reason only checks that libzip's text follows the fixed first line.
    QTest::addColumn<QString>("raison"); // empty: libzip's, whatever it is

    QTest::newRow("pas une archive") << QByteArray("<?xml version=\"1.0\"?><BEE_ELEVES/>") << false << QString();
    // Cutting 30 bytes removes the end-of-central-directory record, which is at least 22 bytes, so
    // the list of entries cannot be found.
    QTest::newRow("archive tronquée") << QByteArray() << true
                                      << "L'archive est endommagée ou coupée avant sa fin (copie ou téléchargement "
                                         "incomplet) : la liste de ses fichiers est illisible.";
    QTest::newRow("fichier vide") << QByteArray() << false << QString();
    QTest::newRow("fichier absent") << QByteArray("-") << false << QString();
}

void TestImportEleves::archiveIllisible()
{
    QFETCH(QByteArray, octets);
    QFETCH(bool, tronquer);
    QFETCH(QString, raison);

    const QString chemin = m_archives + QStringLiteral("/ExportXML_ElevesSansAdresses.zip");
    if (tronquer) {
        EcrireZip(chemin, {{QStringLiteral("ElevesSansAdresses.xml"), DocumentSimple("E1:6A/D", {"E1"})}});
        const QByteArray entier = Lire(chemin);
        // Ecrire truncates, so the shorter copy replaces the whole archive.
        Ecrire(chemin, entier.left(entier.size() - 30));
    } else if (octets != "-") {
        Ecrire(chemin, octets);
    }

    const TSourceEleves source = OuvrirSourceEleves(chemin);
    QCOMPARE(source.Etat, TSourceEleves::ArchiveIllisible);
    const QString debut = QStringLiteral("Impossible d'ouvrir l'archive : %1\n").arg(chemin);
    QVERIFY2(source.Message.startsWith(debut), qPrintable(source.Message));
    // More than three characters after the first line show a reason was given.
    QVERIFY2(source.Message.size() > debut.size() + 3, qPrintable(source.Message)); // libzip's reason
    if (!raison.isEmpty())
        QCOMPARE(source.Message, debut + raison);
    // A source that could not be opened carries no bytes.
    QVERIFY(source.Contenu.isEmpty());
    // The file may be absent already; the result is not checked.
    QFile::remove(chemin);
}

// Archives that other tools write and read: data descriptors (sizes and CRC
// after the data) are read, the CRC still checked; two entries of one name refused.
void TestImportEleves::archivesDAutresOutils_data()
{
    // Words holding a '-' are passed to zip as options; "abîmé" asks for a damaged byte
    // afterwards, and "doublon" builds the archive with libzip instead.
    QTest::addColumn<QString>("facon");
    QTest::addColumn<int>("etat");
    QTest::addColumn<QString>("message");
    QTest::newRow("Info-ZIP avec descripteurs de données") << "-fd" << int(TResultatImport::Reussi) << "";
    QTest::newRow("descripteurs, données stockées abîmées")
        << "-fd -0 abîmé" << int(TResultatImport::Refuse) << "Les données sont endommagées (somme de contrôle CRC fausse).";
    QTest::newRow("deux entrées du même nom")
        << "doublon" << int(TResultatImport::Refuse)
        << "L'archive contient deux fois le fichier « ElevesSansAdresses.xml » : impossible de savoir lequel lire.";
}

void TestImportEleves::archivesDAutresOutils()
{
    QFETCH(QString, facon);
    QFETCH(int, etat);
    QFETCH(QString, message);
    const QString chemin = m_archives + QStringLiteral("/ExportXML_ElevesSansAdresses.zip");
    QFile::remove(chemin);
    const QByteArray xml = DocumentSimple("E1:6A/D", {"E1"});
    if (facon == "doublon") {
        // libzip will not add two entries of one name, so the second gets a name of the same
        // length and is renamed in the bytes; QByteArray::replace changes every occurrence, so
        // local and central headers agree.
        EcrireZip(chemin, {{QStringLiteral("ElevesSansAdresses.xml"), xml}, {QStringLiteral("ElevesSansAdresses.xmk"), xml}});
        Ecrire(chemin, Lire(chemin).replace("ElevesSansAdresses.xmk", "ElevesSansAdresses.xml"));
    } else {
        const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
        // Without the zip command, the test is skipped rather than failed.
        if (zip.isEmpty())
            QSKIP("Info-ZIP's zip is not installed");
        QTemporaryDir source;
        Ecrire(source.filePath(QStringLiteral("ElevesSansAdresses.xml")), xml);
        QProcess p;
        p.setWorkingDirectory(source.path());
        // -q keeps zip quiet; the options from the row follow, then the archive and the file,
        // named relative to the working folder.
        p.start(zip, QStringList{"-q"} + facon.split(u' ').filter(QStringLiteral("-")) + QStringList{chemin, "ElevesSansAdresses.xml"});
        // Waits up to 60 seconds, then checks that zip ended with status 0.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        if (facon.endsWith(QStringLiteral("abîmé"))) {
            QByteArray octets = Lire(chemin);
            // With -0 the data is stored, so the document's text can be found in the archive
            // bytes.
            const qsizetype i = octets.indexOf("ELEVE_ID=\"E1\"");
            QVERIFY(i > 0);
            // Offset 10 from "ELEVE_ID=\"" is the 'E' of E1; it becomes 'F', the size is
            // unchanged, and only the CRC can show the change.
            octets[i + 10] = 'F';
            Ecrire(chemin, octets);
        }
    }
    TBanc banc;
    const TResultatImport r = banc.Charger(OuvrirSourceEleves(chemin));
    QCOMPARE(int(r.Etat), etat);
    if (etat == TResultatImport::Reussi)
        QCOMPARE(banc.Comptes(), (QList<int>{1, 1, 1}));
    else
        QVERIFY2(r.Message.contains(message), qPrintable(r.Message));
    QFile::remove(chemin);
}

void TestImportEleves::entreeCorrompue_data()
{
    QTest::addColumn<bool>("stocke");
    QTest::addColumn<QString>("raison");
    QTest::newRow("CRC d'une entrée stockée") << true << "Les données sont endommagées (somme de contrôle CRC fausse).";
    QTest::newRow("données compressées abîmées") << false << "Les données compressées sont endommagées.";
}

void TestImportEleves::entreeCorrompue()
{
    QFETCH(bool, stocke);
    QFETCH(QString, raison);

    // A size that fills whole read buffers: the CRC is only checked once the end is asked for.
    QByteArray document = DocumentSimple("E1:6A/D", {"E1"});
    // Padding comments grow the document past 60000 bytes before the final one sets the exact
    // size.
    for (int i = 0; document.size() < 60000; ++i)
        document += "<!-- remplissage " + QByteArray::number(i * 7919) + " -->\n";
    // "<!--" and "-->" take 7 bytes, so the x run brings the total to 65536 exactly.
    document += "<!--" + QByteArray(65536 - document.size() - 7, 'x') + "-->";
    QCOMPARE(document.size(), 65536);
    const QString chemin = m_archives + QStringLiteral("/ExportXML_ElevesSansAdresses.zip");
    EcrireZip(chemin, {{QStringLiteral("ElevesSansAdresses.xml"), document}}, stocke);
    QByteArray octets = Lire(chemin);
    // Inside the data, past the local header (30 bytes, the name and the extra field).
    const auto mot = [&](int i) { return qsizetype(uchar(octets[i])) | qsizetype(uchar(octets[i + 1])) << 8; };
    // A local header holds the name length at offset 26 and the extra length at 28, with the data
    // after 30 bytes and those two; 40 bytes further is inside the compressed data. Stored data is
    // found by its own text.
    const qsizetype milieu = stocke ? octets.indexOf("remplissage") : 30 + mot(26) + mot(28) + 40;
    for (qsizetype i = milieu; i < milieu + 4; ++i)
        octets[i] = char(octets[i] ^ 0x5A);
    Ecrire(chemin, octets);

    // The entry is read while it is parsed: the fault shows once its end is reached.
    const TSourceEleves source = OuvrirSourceEleves(chemin);
    // Opening only reads the list of entries, so the damage is not seen yet.
    QCOMPARE(source.Etat, TSourceEleves::Pret);
    TBanc banc;
    // Preset to 5 so that counters a refusal leaves alone read back as {5, 5, 5}.
    banc.Compteurs = {5, 5, 5};
    const TResultatImport r = banc.Charger(source);
    QCOMPARE(r.Etat, TResultatImport::Refuse);
    // The message names the archive path and gives the reason on a second line.
    QCOMPARE(r.Message, QStringLiteral("Erreur lors de l'ouverture de : %1\n%2").arg(chemin, raison));
    // Refused: the counters of the last good load stay.
    QCOMPARE(banc.Comptes(), (QList<int>{5, 5, 5}));
    // No Eleves group was made from the refused data.
    QCOMPARE(banc.Racine.ChercheFils(QStringLiteral("Eleves")), nullptr);
    QFile::remove(chemin);
}

void TestImportEleves::limiteTaille()
{
    const QString chemin = m_archives + QStringLiteral("/taille.zip");
    const QByteArray onze = "0123456789A";
    // Entry a holds 11 bytes and entry b holds 100000.
    EcrireZip(chemin, {{QStringLiteral("a"), onze}, {QStringLiteral("b"), QByteArray(100000, 'z')}});
    TArchiveZip archive;
    QVERIFY(archive.Ouvrir(chemin));
    QCOMPARE(archive.Entrees(), (QStringList{"a", "b"}));
    QByteArray lu;
    // The limit includes its value: 11 bytes fit a limit of 11.
    QVERIFY(archive.LireEntree(0, &lu, 11));
    QCOMPARE(lu, onze);
    // One byte over the limit fails, empties the output and sets Erreur.
    QVERIFY(!archive.LireEntree(0, &lu, 10));
    QVERIFY(lu.isEmpty());
    QVERIFY(!archive.Erreur().isEmpty());
    // 99999 is one below b's size, so it fails too.
    QVERIFY(!archive.LireEntree(1, &lu, 99999));
    // Without a limit argument, 100000 bytes are read.
    QVERIFY(archive.LireEntree(1, &lu));
    QCOMPARE(lu.size(), 100000);
    // Index 2 is past the two entries and fails.
    QVERIFY(!archive.LireEntree(2, &lu));
    archive.Fermer();

    // Headers that state 10 bytes for 100,000: the limit is met while inflating.
    EcrireZip(chemin, {{QStringLiteral("b"), QByteArray(100000, 'z')}});
    QByteArray octets = Lire(chemin);
    // Writes 10 as a 4-byte little-endian size: 10, then three zero bytes.
    const auto taille = [&](qsizetype position) {
        for (int i = 0; i < 4; ++i)
            octets[position + i] = char(i ? 0 : 10);
    };
    // The local header's uncompressed size is at offset 22 from its signature.
    taille(octets.indexOf("PK\x03\x04") + 22);
    // The central directory's uncompressed size is at offset 24; with both changed, only inflating
    // reveals the real size.
    taille(octets.indexOf("PK\x01\x02") + 24);
    Ecrire(chemin, octets);
    QVERIFY(archive.Ouvrir(chemin));
    // Fails while inflating, leaving the output empty; the error text names 1 Mo whatever the
    // limit passed.
    QVERIFY(!archive.LireEntree(0, &lu, 99999));
    QVERIFY(lu.isEmpty());
    QCOMPARE(archive.Erreur(), QStringLiteral("Le fichier de l'archive est trop volumineux (plus de 1 Mo une fois décompressé)."));
    QFile::remove(chemin);
}

void TestImportEleves::refus_data()
{
    QTest::addColumn<QString>("nom");        // file written in the archives folder; "-" for none
    QTest::addColumn<QByteArray>("contenu"); // "/" for a folder
    QTest::addColumn<int>("etat");
    QTest::addColumn<QString>("message");    // start of the box's text; %1 the path

    // Two pupils in 3C: the good document the truncated and malformed rows start from.
    const QByteArray bon = DocumentSimple("E8:3C/D;E9:3C/D", {"E8", "E9"});
    LignesRefusCommunes(int(TResultatImport::Refuse));
    LignesRacinesRefusees(int(TResultatImport::Refuse), QStringLiteral("BEE_ELEVES"));
    // The entry an archive holds has its root checked as a plain file has.
    const QString archivePersonnels = m_racine.filePath(QStringLiteral("personnels.zip"));
    // Written under m_racine, then copied as bytes into a row, so the archive's entry is checked
    // for its root like a plain file.
    EcrireZip(archivePersonnels, {{QStringLiteral("ElevesSansAdresses.xml"),
                                   "<STS_EDT><DONNEES><INDIVIDUS><INDIVIDU ID=\"9\"><NOM_USAGE>X</NOM_USAGE>"
                                   "</INDIVIDU></INDIVIDUS></DONNEES></STS_EDT>"}});
    QTest::newRow("archive d'un export des personnels")
        << "ExportXML_ElevesSansAdresses.zip" << Lire(archivePersonnels) << int(TResultatImport::Refuse)
        << "Ce fichier n'est pas l'export des élèves : son élément racine est <STS_EDT>.\nC'est l'export des personnels";
    // The cut falls 30 bytes into E9's element, so the XML ends unclosed.
    QTest::newRow("coupé au milieu") << "coupe.xml" << bon.left(bon.indexOf("<ELEVE ELEVE_ID=\"E9\"") + 30)
                                     << int(TResultatImport::Refuse) << "Le fichier %1 n'est pas un fichier XML valide";
    // The whole document is well formed until an extra opening tag after it.
    QTest::newRow("mal formé à la fin") << "faute.xml" << bon + "<X>" << int(TResultatImport::Refuse)
                                        << "Le fichier %1 n'est pas un fichier XML valide : erreur à la ligne";
    // A .zip name holding XML is opened as an archive and refused, not read as XML.
    QTest::newRow("pas une archive") << "ExportXML_ElevesSansAdresses.zip" << bon << int(TResultatImport::Refuse)
                                     << "Impossible d'ouvrir l'archive : %1\n";
    // refus stops this row once Pompages passes 2, so the import ends cancelled with no message.
    QTest::newRow("arrêté par l'utilisateur") << "bon.xml" << bon << int(TResultatImport::Annule) << "";
    // The window lives, and may stop the import, inside a token that never ends.
    QTest::newRow("arrêté pendant un long commentaire")
        << "commentaire.xml" << "<BEE_ELEVES><!--" + QByteArray(4 << 20, 'x') + "--></BEE_ELEVES>"
        << int(TResultatImport::Annule) << "";
    // Records waiting for a place count with the nodes (budget of 5 here).
    QTest::newRow("plus d'élèves que le budget de nœuds")
        << "noeuds.xml"
        << "<BEE_ELEVES><DONNEES><ELEVES>" + QByteArray("<ELEVE ELEVE_ID=\"1\"/>").repeated(6) + "</ELEVES></DONNEES></BEE_ELEVES>"
        << int(TResultatImport::Refuse) << "Le fichier %1 donnerait à l'arbre plus de 5 éléments : il est refusé";
    // Long texts kept count against the budget of text (1 Mo here), wherever they stand.
    QByteArray longs;
    // 600 records, each with a 900-letter name and no place at all.
    for (int i = 0; i < 600; ++i)
        longs += "<ELEVE ELEVE_ID=\"" + QByteArray::number(i) + "\"><NOM_DE_FAMILLE>" + QByteArray(900, 'X') +
                 "</NOM_DE_FAMILLE></ELEVE>";
    // No structures, so these records wait with no place and still count against the text budget.
    QTest::newRow("noms de 900 lettres au-delà du budget de texte")
        << "textes-noms.xml" << Document(QByteArray(), longs) << int(TResultatImport::Refuse)
        << "Le fichier %1 donnerait à l'arbre plus de 1 Mo de noms et de textes : il est refusé";
    const QByteArray id(100000, '7');
    // No record at all: the long identifier is the text of ten placeholders, one per class.
    QTest::newRow("ELEVE_ID de 100 000 caractères dans dix classes")
        << "textes-classes.xml" << DocumentSimple(id + ":C0/D,C1/D,C2/D,C3/D,C4/D,C5/D,C6/D,C7/D,C8/D,C9/D", {})
        << int(TResultatImport::Refuse)
        << "Le fichier %1 donnerait à l'arbre plus de 1 Mo de noms et de textes : il est refusé";
}

// A file that cannot be used, or a stop asked for, leaves the tree, the counters
// and the other groups exactly as they were.
void TestImportEleves::refus()
{
    QFETCH(QString, nom);
    QFETCH(QByteArray, contenu);
    QFETCH(int, etat);
    QFETCH(QString, message);

    TBanc banc;
    // A good first load, so the check below can prove a refusal or a stop leaves the tree and
    // counters alone.
    QCOMPARE(banc.Charger(EnMemoire(DocumentSimple("E1:6A/D;E2:5B/D;E3:5B/D", {"E1", "E2", "E3"}))).Etat,
             TResultatImport::Reussi);
    const QString avant = Vidage(&banc.Racine);
    const QList<int> comptes = banc.Comptes();

    const QString chemin = m_archives + QLatin1Char('/') + (nom == "-" ? QStringLiteral("absent.xml") : nom);
    // "/" makes a folder at the path, so the import is given a folder instead of a file.
    if (contenu == "/")
        QVERIFY(QDir().mkpath(chemin));
    else if (nom != "-")
        Ecrire(chemin, contenu);
    // A cancel row stops the import once the pump has been called more than twice.
    if (etat == TResultatImport::Annule)
        banc.Ctx.Interrompu = [&banc] { return banc.Pompages > 2; };
    // The node and text budgets are lowered only for the rows that test them.
    if (nom == "noeuds.xml")
        banc.Ctx.NoeudsMax = 5;
    if (nom.startsWith("textes-"))
        banc.Ctx.OctetsTextesMax = 1 << 20;

    // Loads by path, so the opening errors of plain files and archives are covered too.
    const TResultatImport r = ImporterFichierEleves(banc.Ctx, chemin, banc.Compteurs);
    QCOMPARE(int(r.Etat), etat);
    // An empty expected message requires an empty result; otherwise the result must start with it,
    // the path put in place of %1.
    QVERIFY2(message.isEmpty() ? r.Message.isEmpty() : r.Message.startsWith(message.arg(chemin)), qPrintable(r.Message));
    // Vidage covers every group, so the staff group is checked along with Eleves.
    QCOMPARE(Vidage(&banc.Racine), avant);
    QCOMPARE(banc.Comptes(), comptes);
    // Removes a folder or a file, whichever the row made; the other call finds nothing to remove.
    QDir(chemin).removeRecursively();
    QFile::remove(chemin);
}

void TestImportEleves::echantillons_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QList<int>>("comptes");
    QTest::addColumn<QString>("idNational");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("texte");

    // Worked reading of {5, 90, 92}: 92 records read, 90 placed in 5 classes.
    QTest::newRow("archive actuelle") << "ExportXML_ElevesSansAdresses.zip" << QList<int>{5, 90, 92}
                                      << "967287939GZ" << "6e 1" << QStringLiteral("Mme CŒURVILLE Léa Maëlle");
    QTest::newRow("nom d'usage") << "ExportXML_ElevesSansAdresses.zip" << QList<int>{5, 90, 92} << "627203316DY"
                                 << "5e 1" << QStringLiteral("Mme VARLIN-DURANDEAU Hélène Marie");
    // The older export format gives the same kind of tree from a plain XML file.
    QTest::newRow("ancien format") << "eleves/ElevesSansAdresses_ancien.xml" << QList<int>{2, 9, 10}
                                   << "512300417JB" << "2nde 1" << QStringLiteral("M. FÉRAUDIN Jean-François");
}

void TestImportEleves::echantillons()
{
    QFETCH(QString, fichier);
    QFETCH(QList<int>, comptes);
    QFETCH(QString, idNational);
    QFETCH(QString, classe);
    QFETCH(QString, texte);

    const TSourceEleves source = OuvrirSourceEleves(QStringLiteral(PLEXA_SAMPLES "/") + fichier);
    QCOMPARE(source.Etat, TSourceEleves::Pret);
    // The archive's first entry must match the plain sample byte for byte, so the archive rows and
    // the XML sample agree.
    if (source.DepuisArchive) {
        TArchiveZip archive;
        QByteArray entree;
        QVERIFY(archive.Ouvrir(QStringLiteral(PLEXA_SAMPLES "/") + fichier));
        QVERIFY(archive.LireEntree(0, &entree));
        QCOMPARE(entree, Lire(QStringLiteral(PLEXA_SAMPLES "/eleves/ElevesSansAdresses.xml")));
    }
    TBanc banc;
    banc.Charger(source);
    QCOMPARE(banc.Comptes(), comptes);
    // Read for a comparison: the same tree and records, without the checks,
    // the groups and the options that a comparison never reads.
    TBanc pourComparer;
    // PourComparaison skips the checks, groups and options, but must still build the same tree and
    // records.
    pourComparer.Ctx.PourComparaison = true;
    const TResultatImport compare = pourComparer.Charger(OuvrirSourceEleves(QStringLiteral(PLEXA_SAMPLES "/") + fichier));
    QCOMPARE(compare.Etat, TResultatImport::Reussi);
    QCOMPARE(Arborescence(&pourComparer.Racine), Arborescence(&banc.Racine));
    QCOMPARE(pourComparer.Comptes(), comptes);
    // A load for comparison raises no points.
    QVERIFY(compare.Points.isEmpty());
    // One line per record in tree order, so the two loads must also agree on order.
    const auto fiches = [](const TBanc& b) {
        QStringList r;
        const TNoeud* eleves = b.Racine.ChercheFils(QStringLiteral("Eleves"));
        for (int c = 0; c < eleves->NombreEnfants(); ++c)
            for (int e = 0; e < eleves->Enfant(c)->NombreEnfants(); ++e)
                if (const TUtilisateur* u = eleves->Enfant(c)->Enfant(e)->Utilisateur())
                    r << QStringList{u->ID, u->EleveID, u->Nom, u->Prenom123, u->DateNaissance, u->Titre,
                                     u->GroupePrimaire, u->GroupeSecondaire, u->CodeMEF}
                             .join(u';');
        return r;
    };
    QCOMPARE(fiches(pourComparer), fiches(banc));
    // The window lives during the import, between slices of the file.
    QVERIFY(banc.Pompages > 0);
    const TNoeud* n = banc.NoeudDe(idNational);
    QVERIFY(n);
    QCOMPARE(n->Texte(), texte);
    // The parent of a pupil's node is the class it sits in.
    QCOMPARE(n->Parent()->Texte(), classe);
    // Every place of the sample has its pupil.
    int places = 0;
    const TNoeud* eleves = banc.Racine.ChercheFils(QStringLiteral("Eleves"));
    for (int c = 0; c < eleves->NombreEnfants(); ++c)
        for (int e = 0; e < eleves->Enfant(c)->NombreEnfants(); ++e)
            places += eleves->Enfant(c)->Enfant(e)->Utilisateur() ? 1 : 0;
    // Every place in the sample has a record: no placeholders among the places counted.
    QCOMPARE(places, comptes[1]);
}

// Runs the tests with no GUI application, since none of them needs widgets.
QTEST_GUILESS_MAIN(TestImportEleves)
#include "tst_importeleves.moc"
