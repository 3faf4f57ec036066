/*
 * Checks the CSV export of a tree of TNoeud nodes that carry TUtilisateur records. Etablissement
 * builds a small establishment with several categories, and Chemin finds a node by the texts on
 * its path. Each test compares what ContenuCSV, ExporterCSV or ExporterDansDossier produce with
 * exact bytes, in the single-byte encoding or in UTF-8, with or without header. Other tests fix
 * which nodes GroupeExportable accepts, how a failed write keeps the previous file and reports the
 * system message, how links, long names and per-sub-group file names are handled, and the text
 * TexteDetail gives for a person. Every test builds its own tree; the only state that can outlive
 * a test is the simulated full disk, which cleanup switches off.
 */
#include "export/ExportCSV.h"
#include "platform/EcritureFichier.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

namespace {

// Hangs a person node under sousGroupe and gives it its own record: u is copied into the object
// NouvelUtilisateur returns, which is then handed to the node by move. The node is returned so a
// caller can add children below the person, as Etablissement does for the classes a teacher
// serves.
TNoeud* Personne(TNoeud* sousGroupe, const QString& texte, const TUtilisateur& u)
{
    TNoeud* n = sousGroupe->AjouterDernier(texte, Images::Groupe);
    auto r = NouvelUtilisateur();
    *r = u;
    n->AttacherUtilisateur(std::move(r));
    return n;
}

// Fills the fields every category shares and sets Prenom123 to the first name alone, so a record
// with a single first name already has its full-names value; a caller with more first names
// overwrites Prenom2, Prenom3 and Prenom123 afterwards.
TUtilisateur Fiche(const QString& primaire, const QString& secondaire, const QString& titre,
                   const QString& nom, const QString& prenom, const QString& date, const QString& id)
{
    TUtilisateur u;
    u.GroupePrimaire = primaire;
    u.GroupeSecondaire = secondaire;
    u.Titre = titre;
    u.Nom = nom;
    u.Prenom = prenom;
    u.Prenom123 = prenom;
    u.DateNaissance = date;
    u.ID = id;
    return u;
}

// One establishment with the four categories, children in the order given here.
std::unique_ptr<TNoeud> Etablissement()
{
    // A single-group export only sees that group's children, so each contenu row depends on the
    // order of the calls under one group, never on the order of the top-level groups.
    auto racine = std::make_unique<TNoeud>(QStringLiteral("Etablissement"), Images::Etablissement);

    TNoeud* eleves = racine->AjouterDernier(QStringLiteral("Eleves"), Images::Eleves);
    // Under 5A the order is a pupil, a node with no record, then a second pupil; the expected
    // lines list the two pupils only, so ContenuCSV must skip the record-less node while keeping
    // tree order.
    TNoeud* c5a = eleves->AjouterDernier(QStringLiteral("5A"), Images::Classe);
    // The record's class differs in case from its node: column 2 shows the node.
    Personne(c5a, QStringLiteral("Mme DURAND Léa"),
             Fiche("Eleves", "5a", "Mme", "DURAND", QStringLiteral("Léa"), "02/03/2011", "070123456AB"));
    c5a->AjouterDernier(QStringLiteral("070999999ZZ"), Images::Groupe); // still waiting for its record
    // This record fills the Prénom 2, Prenom 3 and Prénoms columns; its surname holds letters the
    // single-byte encoding cannot write, so the same record checks both the replacement in that
    // encoding and the exact text in UTF-8.
    TUtilisateur jean = Fiche("Eleves", "5A", "M.", QStringLiteral("WAŁĘSA"), "Jean", "14/07/2010",
                              "070123457CD");
    jean.Prenom2 = QStringLiteral("Marie");
    jean.Prenom3 = QStringLiteral("Œdipe");
    jean.Prenom123 = QStringLiteral("Jean Marie Œdipe");
    Personne(c5a, QStringLiteral("M. WAŁĘSA Jean Marie Œdipe"), jean);
    TNoeud* c6b = eleves->AjouterDernier(QStringLiteral("6B"), Images::Classe);
    c6b->AjouterDernier(QStringLiteral("070888888YY"), Images::Groupe);

    TNoeud* profs = racine->AjouterDernier(QStringLiteral("Professeurs"), Images::Professeurs);
    TUtilisateur paul = Fiche("Professeurs", "MATHEMATIQUES", "M.", "MARTIN", "Paul", "12/05/1970", "1234");
    paul.Fonction = "ENS";
    paul.Grade = "CERTIFIE";
    // Groupes goes to the Classes column exactly as written, while TexteDetail sorts it and joins
    // it with ", ": the 'non classe' detail row turns TG1,Chœur,1G1 into 1G1, Chœur, TG1.
    paul.Groupes = "5B,6A";
    TNoeud* martin = Personne(profs->AjouterDernier("MATHEMATIQUES", Images::Groupe), "M. MARTIN Paul", paul);
    // Classes served sit one level deeper and are never exported.
    martin->AjouterPremier("6A", Images::ClasseEnseignee);
    martin->AjouterPremier("5B", Images::ClasseEnseignee);
    // This teacher has no Groupes, so the Classes column is present but empty and the line ends
    // with ';' just before CRLF.
    TUtilisateur elise = Fiche("Professeurs", "ANGLAIS", "Mme", "DUPONT", QStringLiteral("Élise"),
                               "01/01/1980", "5678");
    elise.Fonction = "ENS";
    elise.Grade = "AGREGE";
    Personne(profs->AjouterDernier("ANGLAIS", Images::Groupe), QStringLiteral("Mme DUPONT Élise"), elise);

    // A category named "?" with a sub-group whose text holds ';' and a grade holding double
    // quotes. The contenu rows expect the staff header for it, and each such field wrapped in
    // double quotes with the inner quotes doubled, as ligneAutre spells out.
    TNoeud* autres = racine->AjouterDernier("?", Images::Groupe);
    TUtilisateur remi = Fiche("?", "L0100;PHILO", "M.", "NOEL", QStringLiteral("Rémi"), "", "999");
    remi.Fonction = "DOC";
    remi.Grade = QStringLiteral("CERTIFIE \"HC\"");
    remi.Groupes = QStringLiteral("TG1,Chœur,1G1");
    Personne(autres->AjouterDernier("L0100;PHILO", Images::Groupe), QStringLiteral("M. NOEL Rémi"), remi);

    // Administration records use the nine-column EnteteAdmin: there is no Classes column, so the
    // line ends right after the grade.
    TNoeud* admin = racine->AjouterDernier("Administration", Images::Administration);
    TUtilisateur anne = Fiche("Administration", "DIR", "Mme", "BERNARD", "Anne", "03/04/1965", "4321");
    anne.Fonction = "DIR";
    anne.Grade = "PERDIR";
    Personne(admin->AjouterDernier("DIR", Images::Groupe), "Mme BERNARD Anne", anne);

    // Upper-case students group holding only nodes without a record.
    TNoeud* vides = racine->AjouterDernier("ELEVES", Images::Eleves);
    // Both nodes below 6C lack a record, so exporting this group gives the header alone with a
    // count of 0, yet GroupeExportable accepts it because it has nodes at that depth.
    TNoeud* c6c = vides->AjouterDernier("6C", Images::Classe);
    c6c->AjouterDernier("070777777AA", Images::Groupe);
    c6c->AjouterDernier("070777778BB", Images::Groupe);

    // A name the imports never make.
    TNoeud* divers = racine->AjouterDernier("Divers", Images::Groupe);
    // With an unknown category the 'categorie inconnue' row expects no header even though entete
    // is true. The columns after the identifier are an empty Fonction, the grade and the Groupes
    // value.
    TUtilisateur x = Fiche("Divers", "X", "M.", "ZED", "Yves", "", "1");
    x.Grade = "G";
    x.Groupes = "3A";
    Personne(divers->AjouterDernier("X", Images::Groupe), "M. ZED Yves", x);

    // A group with a sub-group but nobody in it.
    racine->AjouterDernier("Sans personne", Images::Groupe)->AjouterDernier("Y", Images::Groupe);
    return racine;
}

// Follows textes from racine, one child per entry, taking the first child whose text is equal. An
// empty list returns racine itself, which the 'racine' detail row relies on; any unmatched entry
// makes the result nullptr.
const TNoeud* Chemin(const TNoeud* racine, const QStringList& textes)
{
    const TNoeud* n = racine;
    for (const QString& t : textes) {
        // Exact text: "Eleves" and "ELEVES" are both top-level here.
        const TNoeud* suivant = nullptr;
        // Once a level has missed, n is null and this loop does nothing, so every later entry
        // keeps the result null instead of dereferencing it.
        for (int i = 0; n && i < n->NombreEnfants() && !suivant; ++i)
            if (n->Enfant(i)->Texte() == t)
                suivant = n->Enfant(i);
        n = suivant;
    }
    return n;
}

// Whole content of the file, or an empty array when it cannot be opened, so a missing file reads
// the same as an empty one.
QByteArray Lire(const QString& fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the file opened for writing, which truncates it, and every byte went out.
bool Ecrire(const QString& fichier, const QByteArray& contenu)
{
    QFile f(fichier);
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

// Expected header lines as bytes in the single-byte encoding ContenuCSV writes when the UTF-8 flag
// is off. The three headers share their first seven columns, and only the pupils' header ends with
// ';' before CRLF.
const QByteArray EnteteEleves = "Groupe primaire;Groupe secondaire;Titre;Pr\xE9nom;Nom;Date de naissance;"
                                "Num\xE9ro;Pr\xE9nom 2;Prenom 3;Pr\xE9noms;\r\n";
const QByteArray EnteteProfs = "Groupe primaire;Groupe secondaire;Titre;Pr\xE9nom;Nom;Date de naissance;"
                               "Num\xE9ro;Fonction;Grade;Classes\r\n";
const QByteArray EnteteAdmin = "Groupe primaire;Groupe secondaire;Titre;Pr\xE9nom;Nom;Date de naissance;"
                               "Num\xE9ro;Fonction;Grade\r\n";
// "Ł" and "Ę" have no Windows-1252 byte; "Œ" has one (8C).
const QByteArray LignesEleves = "Eleves;5A;Mme;L\xE9" "a;DURAND;02/03/2011;070123456AB;;;L\xE9" "a\r\n"
                                "Eleves;5A;M.;Jean;WA??SA;14/07/2010;070123457CD;Marie;\x8C" "dipe;"
                                "Jean Marie \x8C" "dipe\r\n";
// The administration record as one CRLF-terminated line, shared by the rows with and without
// header.
const QByteArray LignesAdmin = "Administration;DIR;Mme;Anne;BERNARD;03/04/1965;4321;DIR;PERDIR\r\n";

} // namespace

// Each private slot is a Qt Test function; a slot named X_data supplies the rows that QFETCH reads
// in X, which then runs once per row.
class TestExport : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after every test function, including one that stopped on a failed
    // check, so a full-disk simulation switched on in echecEcriture cannot reach the next test.
    void cleanup() { SimulerDisquePlein(false); }

    // Each row gives the path of texts from the root to the node exported, the header and UTF-8
    // flags, the exact bytes expected and the number of records ContenuCSV must report.
    void contenu_data()
    {
        QTest::addColumn<QStringList>("chemin");
        QTest::addColumn<bool>("entete");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QByteArray>("attendu");
        QTest::addColumn<int>("nombre");

        // Both teachers' lines; the second ends with ';' because its Classes value is empty.
        const QByteArray lignesProfs = "Professeurs;MATHEMATIQUES;M.;Paul;MARTIN;12/05/1970;1234;ENS;CERTIFIE;5B,6A\r\n"
                                       "Professeurs;ANGLAIS;Mme;\xC9lise;DUPONT;01/01/1980;5678;ENS;AGREGE;\r\n";
        // A value holding ";" or a double quote stays one field.
        const QByteArray ligneAutre = "?;\"L0100;PHILO\";M.;R\xE9mi;NOEL;;999;DOC;\"CERTIFIE \"\"HC\"\"\";TG1,Ch\x9Cur,1G1\r\n";
        // Rows with and without header share LignesEleves, so the header line is the only byte
        // difference allowed.
        QTest::newRow("eleves avec entete") << QStringList{"Eleves"} << true << false << EnteteEleves + LignesEleves << 2;
        QTest::newRow("eleves sans entete") << QStringList{"Eleves"} << false << false << LignesEleves << 2;
        QTest::newRow("professeurs avec classes") << QStringList{"Professeurs"} << true << false
                                                  << EnteteProfs + lignesProfs << 2;
        QTest::newRow("non classe") << QStringList{"?"} << true << false << EnteteProfs + ligneAutre << 1;
        QTest::newRow("administration avec entete") << QStringList{"Administration"} << true << false
                                                    << EnteteAdmin + LignesAdmin << 1;
        QTest::newRow("administration sans entete") << QStringList{"Administration"} << false << false << LignesAdmin
                                                    << 1;
        // Only record-less pupils: the header alone and a count of 0, not an empty result.
        QTest::newRow("eleves sans fiche") << QStringList{"ELEVES"} << true << false << EnteteEleves << 0;
        QTest::newRow("categorie inconnue") << QStringList{"Divers"} << true << false
                                            << QByteArray("Divers;X;M.;Yves;ZED;;1;;G;3A\r\n") << 1;

        // One sub-group alone: its group's header and exactly its group's lines for it.
        QTest::newRow("classe") << QStringList{"Eleves", "5A"} << true << false << EnteteEleves + LignesEleves << 2;
        // 6B holds one record-less node, so the header comes alone with a count of 0.
        QTest::newRow("classe sans fiche") << QStringList{"Eleves", "6B"} << true << false << EnteteEleves << 0;
        // mid from just after the first '\n' keeps the second line of lignesProfs, the only person
        // in the ANGLAIS sub-group; without header that line is the whole expected file.
        QTest::newRow("discipline sans entete") << QStringList{"Professeurs", "ANGLAIS"} << false << false
                                                << lignesProfs.mid(lignesProfs.indexOf('\n') + 1) << 1;
        // The sub-group of "?" keeps the teachers' header and the quoted fields that its parent's
        // export has.
        QTest::newRow("sous-groupe de ?") << QStringList{"?", "L0100;PHILO"} << true << false << EnteteProfs + ligneAutre
                                          << 1;

        // UTF-8: the mark, then each character as the tree holds it ("Ł" and "Ę" included).
        const QByteArray bom = "\xEF\xBB\xBF";
        QTest::newRow("classe utf8") << QStringList{"Eleves", "5A"} << true << true
                                     << bom + QStringLiteral("Groupe primaire;Groupe secondaire;Titre;Prénom;Nom;"
                                                             "Date de naissance;Numéro;Prénom 2;Prenom 3;Prénoms;\r\n"
                                                             "Eleves;5A;Mme;Léa;DURAND;02/03/2011;070123456AB;;;Léa\r\n"
                                                             "Eleves;5A;M.;Jean;WAŁĘSA;14/07/2010;070123457CD;Marie;"
                                                             "Œdipe;Jean Marie Œdipe\r\n").toUtf8()
                                     << 2;
        QTest::newRow("discipline utf8 sans entete")
            << QStringList{"Professeurs", "ANGLAIS"} << false << true
            << bom + QStringLiteral("Professeurs;ANGLAIS;Mme;Élise;DUPONT;01/01/1980;5678;ENS;AGREGE;\r\n").toUtf8() << 1;
        QTest::newRow("sous-groupe de ? utf8")
            << QStringList{"?", "L0100;PHILO"} << true << true
            << bom + QStringLiteral("Groupe primaire;Groupe secondaire;Titre;Prénom;Nom;Date de naissance;Numéro;"
                                    "Fonction;Grade;Classes\r\n"
                                    "?;\"L0100;PHILO\";M.;Rémi;NOEL;;999;DOC;\"CERTIFIE \"\"HC\"\"\";TG1,Chœur,1G1\r\n")
                         .toUtf8()
            << 1;
        // No header and no record still give the byte-order mark: in UTF-8 the mark is written
        // even when nothing follows it.
        QTest::newRow("aucune ligne utf8") << QStringList{"ELEVES"} << false << true << bom << 0;
    }

    // Runs once per contenu_data row on a fresh tree. compte starts at -1, so a ContenuCSV that
    // never writes the count fails the comparison with every expected value, 0 included.
    void contenu()
    {
        QFETCH(QStringList, chemin);
        QFETCH(bool, entete);
        QFETCH(bool, utf8);
        QFETCH(QByteArray, attendu);
        QFETCH(int, nombre);
        const auto racine = Etablissement();
        const TNoeud* n = Chemin(racine.get(), chemin);
        QVERIFY(n);
        int compte = -1;
        QCOMPARE(ContenuCSV(n, TFormatCSV{entete, utf8}, &compte), attendu);
        QCOMPARE(compte, nombre);
        // The bytes are those of the text, in either encoding.
        QCOMPARE(EncoderCSV(TexteCSV(n, entete, nullptr), !utf8), ContenuCSV(n, TFormatCSV{entete, !utf8}, nullptr));
    }

    // Nodes are counted, records are not: a class of record-less students may be exported.
    void exportable_data()
    {
        // Rows: a path, and whether GroupeExportable must accept the node it leads to.
        QTest::addColumn<QStringList>("chemin");
        QTest::addColumn<bool>("exportable");
        QTest::newRow("eleves") << QStringList{"Eleves"} << true;
        QTest::newRow("sans fiche") << QStringList{"ELEVES"} << true;
        // This group's only child is an empty sub-group, so nothing sits at the depth where
        // persons would be, and the group is refused.
        QTest::newRow("sous-groupe vide") << QStringList{"Sans personne"} << false;
        // "absent" matches no top-level text, so Chemin gives nullptr, and GroupeExportable must
        // answer false for it.
        QTest::newRow("aucun noeud") << QStringList{"absent"} << false;
        QTest::newRow("classe sans fiche") << QStringList{"Eleves", "6B"} << true;
        QTest::newRow("sous-groupe sans enfant") << QStringList{"Sans personne", "Y"} << false;
        // A person node is refused even though it has children, the classes it serves.
        QTest::newRow("personne") << QStringList{"Professeurs", "MATHEMATIQUES", "M. MARTIN Paul"} << false;
    }

    void exportable()
    {
        QFETCH(QStringList, chemin);
        QFETCH(bool, exportable);
        const auto racine = Etablissement();
        QCOMPARE(GroupeExportable(Chemin(racine.get(), chemin)), exportable);
    }

    // Export of a group with nothing to write: state Vide, the message the window shows, and no
    // file created; a null node also gives Vide.
    void rienAExporter()
    {
        const auto racine = Etablissement();
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString fichier = dossier.filePath("vide.csv");
        // TFormatCSV{true} sets the header flag only; the target file does not exist beforehand.
        const TResultatExport r = ExporterCSV(Chemin(racine.get(), {"Sans personne"}), TFormatCSV{true}, fichier);
        QCOMPARE(r.Etat, TResultatExport::Vide);
        QCOMPARE(r.Message, QStringLiteral("Il n'y a pas d'utilisateurs à exporter !"));
        // The file is not created at all, not even empty.
        QVERIFY(!QFile::exists(fichier));
        QCOMPARE(ExporterCSV(nullptr, TFormatCSV{true}, fichier).Etat, TResultatExport::Vide);
    }

    // A second export to the same name replaces the file, even with a shorter content.
    void exportTermine()
    {
        const auto racine = Etablissement();
        const TNoeud* eleves = Chemin(racine.get(), {"Eleves"});
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString fichier = dossier.filePath("Eleves.CSV");

        // TFormatCSV{true} sets only the first member, the header; UTF-8 stays off, which is why
        // the bytes equal the single-byte expectations.
        TResultatExport r = ExporterCSV(eleves, TFormatCSV{true}, fichier);
        QCOMPARE(r.Etat, TResultatExport::Reussi);
        QCOMPARE(r.Nombre, 2);
        // Count and plural go together: 2 gives "utilisateurs", and the header-only export below
        // gives the singular with 0.
        QCOMPARE(r.Message, QStringLiteral("Exportation CSV terminée !\n2 utilisateurs"));
        QCOMPARE(Lire(fichier), EnteteEleves + LignesEleves);

        // Same path, no header: the file must now hold exactly LignesEleves, so the old header
        // line may not survive at its start.
        r = ExporterCSV(eleves, TFormatCSV{false}, fichier);
        QCOMPARE(r.Etat, TResultatExport::Reussi);
        QCOMPARE(Lire(fichier), LignesEleves);

        // A content shorter still, the header alone, checks that the file is replaced whole rather
        // than written over in place with old bytes left at its end.
        r = ExporterCSV(Chemin(racine.get(), {"ELEVES"}), TFormatCSV{true}, fichier);
        QCOMPARE(r.Etat, TResultatExport::Reussi);
        QCOMPARE(r.Message, QStringLiteral("Exportation CSV terminée !\n0 utilisateur"));
        QCOMPARE(Lire(fichier), EnteteEleves);
    }

    void echecEcriture_data()
    {
        // Each row names how the write is made to fail and the errno whose system message must end
        // the box: EACCES for the read-only file, ENOENT for the missing folder, ENOSPC for the
        // full disk.
        QTest::addColumn<QString>("cas");
        QTest::addColumn<int>("code");
        QTest::newRow("lecture seule") << "lecture seule" << EACCES;
        QTest::newRow("dossier absent") << "dossier absent" << ENOENT;
        QTest::newRow("disque plein") << "disque plein" << ENOSPC;
    }

    // The old file stays whole, the box names the file, no completion is reported.
    void echecEcriture()
    {
        QFETCH(QString, cas);
        const auto racine = Etablissement();
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        QString fichier = dossier.filePath("Professeurs.CSV");
        const QByteArray ancien = "ancien contenu\r\nqui doit rester\r\n";
        // The previous content, written first so the test can show that every failure leaves it
        // intact.
        QVERIFY(Ecrire(fichier, ancien));
        // Read-only: owner and group may read, nobody may write. Missing folder: the target moves
        // into a subfolder that does not exist. Otherwise the platform writer is told to behave as
        // if the disk were full.
        if (cas == "lecture seule")
            QVERIFY(QFile::setPermissions(fichier, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        else if (cas == "dossier absent")
            fichier = dossier.filePath("absent/Professeurs.CSV");
        else
            SimulerDisquePlein(true);

        const TResultatExport r = ExporterCSV(Chemin(racine.get(), {"Professeurs"}), TFormatCSV{true}, fichier);
        // Switched off at once so the checks that follow read and write normally; cleanup does the
        // same if a check stops the test earlier.
        SimulerDisquePlein(false);
        QCOMPARE(r.Etat, TResultatExport::Echec);
        // The system's reason on a second line.
        QFETCH(int, code);
        // The box gives the path with native separators, then, on its own line, the system's
        // message for the row's errno.
        QCOMPARE(r.Message, QStringLiteral("Impossible d'écrire ") + QDir::toNativeSeparators(fichier) + u'\n'
                                + MessageErreurSysteme(code));
        // Read from the original path even when the export aimed at the missing folder, so this
        // checks the untouched file in every case.
        QCOMPARE(Lire(dossier.filePath("Professeurs.CSV")), ancien);
        // The export does not create the missing folder.
        QVERIFY(!QFile::exists(dossier.filePath("absent")));
        // Only the original file remains: no temporary or partial file is left beside it after a
        // failure.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Professeurs.CSV"});
        // Write permission is given back before QTemporaryDir removes the folder.
        QFile::setPermissions(dossier.filePath("Professeurs.CSV"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Through a chain of links (relative, then absolute), the real file at its end
    // is replaced and each link keeps pointing where it did; a dangling end is
    // created; a loop of links is refused and left as it was.
    void liensSymboliques()
    {
#ifndef Q_OS_UNIX
        // QSKIP ends this test as skipped, not failed, where Unix links are unavailable.
        QSKIP("symbolic links as Unix makes them");
#else
        const auto racine = Etablissement();
        const TNoeud* profs = Chemin(racine.get(), {"Professeurs"});
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        QVERIFY(QDir(dossier.path()).mkpath("reel"));
        // reference is what a plain export of the teachers writes; every file reached through
        // links must match it byte for byte.
        const QString reference = dossier.filePath("reference.CSV");
        QCOMPARE(ExporterCSV(profs, TFormatCSV{true}, reference).Etat, TResultatExport::Reussi);

        const QString reel = dossier.filePath("reel/Professeurs.CSV");
        QVERIFY(Ecrire(reel, "ancien\r\n"));
        // The real file gets a mode the test can recognise later, to show that the replacement
        // keeps it.
        QVERIFY(QFile::setPermissions(reel, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        const QString milieu = dossier.filePath("reel/milieu.CSV"), debut = dossier.filePath("debut.CSV");
        // milieu points to a relative name, resolved in its own folder reel; debut points to
        // milieu by absolute path. Reaching the real file therefore takes an absolute hop, then a
        // relative one.
        QVERIFY(QFile::link("Professeurs.CSV", milieu));
        QVERIFY(QFile::link(milieu, debut));
        // milieu's target in file-system bytes, kept to check later that the link itself was not
        // rewritten.
        const QByteArray cibleMilieu = QFile::encodeName(QFile(milieu).symLinkTarget());

        // Writing through debut must replace reel/Professeurs.CSV and leave both links as links,
        // with their targets unchanged.
        QCOMPARE(ExporterCSV(profs, TFormatCSV{true}, debut).Etat, TResultatExport::Reussi);
        QCOMPARE(Lire(reel), Lire(reference));
        QVERIFY(QFileInfo(debut).isSymLink());
        QVERIFY(QFileInfo(milieu).isSymLink());
        QCOMPARE(QFileInfo(debut).symLinkTarget(), milieu);
        QCOMPARE(QFile::encodeName(QFile(milieu).symLinkTarget()), cibleMilieu);
        // 0x0700 covers Qt's ReadUser, WriteUser and ExeUser flags, which depend on who runs the
        // check, so they are masked out; the remaining flags must equal the mode set above.
        QCOMPARE(int(QFile::permissions(reel)) & ~0x0700, int(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               | QFileDevice::ReadGroup));
        // Only the link and the real file are in reel: no temporary file is left there.
        QCOMPARE(QDir(dossier.filePath("reel")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"milieu.CSV", "Professeurs.CSV"}));

        const QString pendant = dossier.filePath("pendant.CSV");
        // pendant points to a file that does not exist yet; the export must create that file and
        // keep pendant a link.
        QVERIFY(QFile::link(dossier.filePath("reel/nouveau.CSV"), pendant));
        QCOMPARE(ExporterCSV(profs, TFormatCSV{true}, pendant).Etat, TResultatExport::Reussi);
        QVERIFY(QFileInfo(pendant).isSymLink());
        QCOMPARE(Lire(dossier.filePath("reel/nouveau.CSV")), Lire(reference));

        const QString boucle1 = dossier.filePath("boucle1.CSV"), boucle2 = dossier.filePath("boucle2.CSV");
        // Two links pointing at each other, so resolving either never ends; the export must fail
        // and leave both links as they were.
        QVERIFY(QFile::link(boucle2, boucle1));
        QVERIFY(QFile::link(boucle1, boucle2));
        QCOMPARE(ExporterCSV(profs, TFormatCSV{true}, boucle1).Etat, TResultatExport::Echec);
        QCOMPARE(QFileInfo(boucle1).symLinkTarget(), boucle2);
        QCOMPARE(QFileInfo(boucle2).symLinkTarget(), boucle1);
#endif
    }

    // Names up to the system's limit of 255 bytes: the temporary file beside the
    // target must not be longer than the target's own name.
    void nomsLongs_data()
    {
        // Each row is a total name length in characters; all are ASCII, so characters equal bytes.
        QTest::addColumn<int>("longueur");
        QTest::newRow("245") << 245;
        QTest::newRow("251") << 251;
        QTest::newRow("255") << 255;
    }

    void nomsLongs()
    {
        QFETCH(int, longueur);
        const auto racine = Etablissement();
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        // longueur − 4 letters plus the four characters of ".CSV": the 255 row gives 251 letters
        // and a 255-byte name.
        const QString nom = QString(longueur - 4, u'P') + ".CSV";
        const QString fichier = dossier.filePath(nom);
        QVERIFY(Ecrire(fichier, "ancien\r\n"));   // the system takes the name
        QCOMPARE(ExporterCSV(Chemin(racine.get(), {"Professeurs"}), TFormatCSV{true}, fichier).Etat, TResultatExport::Reussi);
        // The export replaced the file: it now starts with the teachers' header.
        QVERIFY(Lire(fichier).startsWith(EnteteProfs));
        // The target is the only entry: whatever temporary name was used beside it is gone.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{nom});
    }

    // Sub-groups written side by side: those without a record are left out, the
    // others named in tree order, a name taken before (ASCII case ignored) numbered.
    void nomsDansUnDossier_data()
    {
        QTest::addColumn<QStringList>("sousGroupes"); // "-" in front: only a record-less node
        QTest::addColumn<QStringList>("noms");
        // 3B has only a record-less node, so it gets no file and takes no name.
        QTest::newRow("distincts") << QStringList{"3A", "-3B", "4C"} << QStringList{"3A.CSV", "4C.CSV"};
        // '/', '_', ':' and '*' all become '_'. "2nde A/B" gives "2nde A_B.CSV"; "2NDE A_B" meets
        // it ignoring case and becomes " (2)"; "a:b" has no record and is skipped; "a*b" meets
        // both and becomes " (3)"; the literal "2nde A_B (2)" meets the second name and gets
        // another " (2)".
        QTest::newRow("collisions") << QStringList{"2nde A/B", "2NDE A_B", "-2nde a:b", "2nde a*b", "2nde A_B (2)"}
                                    << QStringList{"2nde A_B.CSV", "2NDE A_B (2).CSV", "2nde a_b (3).CSV",
                                                   "2nde A_B (2) (2).CSV"};
        // "?" is named Autres, so the real Autres that follows is numbered; É1 and é1 also meet,
        // and the later one takes " (2)".
        QTest::newRow("autres et accents") << QStringList{"?", "Autres", "É1", "é1"}
                                           << QStringList{"Autres.CSV", "Autres (2).CSV", "É1.CSV", "é1 (2).CSV"};
        // Letters beyond ASCII meet too: the Greek capital and small words, capital omega and the
        // Ohm sign, and the two forms of the ligature each number the later one; the lone final
        // sigma meets no earlier name.
        QTest::newRow("casse hors ASCII") << QStringList{"ΣΑ", "σα", "ς", "\u03A9", "\u2126", "Œ", "œ"}
                                          << QStringList{"ΣΑ.CSV", "σα (2).CSV", "ς.CSV", "\u03A9.CSV", "\u2126 (2).CSV",
                                                         "Œ.CSV", "œ (2).CSV"};
        // Device names get '_' after their base: CON, nul, Com1 and LPT9 in any case, AUX before a
        // dot, PRN with a trailing blank, and COM with a superscript digit. A longer word
        // (CONSOLE) or a number outside 1–9 (COM0, LPT10) is left alone.
        QTest::newRow("noms réservés de Windows")
            << QStringList{"CON", "nul", "Com1", "LPT9", "AUX.1", "PRN ", "CONSOLE", "COM0", "LPT10", "COM\u00B9"}
            << QStringList{"CON_.CSV", "nul_.CSV", "Com1_.CSV", "LPT9_.CSV", "AUX_.1.CSV", "PRN _.CSV",
                           "CONSOLE.CSV", "COM0.CSV", "LPT10.CSV", "COM\u00B9_.CSV"};
    }

    void nomsDansUnDossier()
    {
        QFETCH(QStringList, sousGroupes);
        QFETCH(QStringList, noms);
        // A bare root with one Professeurs group, built fresh for each row so each row's names
        // start from nothing.
        TNoeud racine(QStringLiteral("Etablissement"));
        TNoeud* groupe = racine.AjouterDernier(QStringLiteral("Professeurs"), Images::Professeurs);
        for (const QString& t : sousGroupes) {
            // A leading '-' only marks the row; the node text is the rest.
            TNoeud* sg = groupe->AjouterDernier(t.startsWith(u'-') ? t.mid(1) : t, Images::Groupe);
            // A marked sub-group gets only a record-less child; any other gets one person whose
            // secondary group is the row text.
            if (t.startsWith(u'-'))
                sg->AjouterDernier(QStringLiteral("070000000AA"), Images::Groupe);
            else
                Personne(sg, QStringLiteral("M. X Y"), Fiche("Professeurs", t, "M.", "X", "Y", "", "1"));
        }
        QStringList obtenus;
        // Names in the order FichiersDossier gives them, which is tree order.
        for (const TFichierDossier& f : FichiersDossier(SousGroupesAvecFiches(groupe)))
            obtenus << f.Nom;
        QCOMPARE(obtenus, noms);
    }

    // The folder is made when absent, a file there is replaced, the box names each file.
    void exportDansUnDossier()
    {
        const auto racine = Etablissement();
        const TNoeud* eleves = Chemin(racine.get(), {"Eleves"});
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString dossier = base.filePath("exports/eleves");
        const QList<TFichierDossier> fichiers = FichiersDossier(SousGroupesAvecFiches(eleves));
        // The folder does not exist yet, so no planned file is reported as already there.
        QCOMPARE(FichiersExistants(fichiers, dossier), QStringList());

        // TFormatCSV{true, true}: header and UTF-8.
        TResultatExport r = ExporterDansDossier(fichiers, TFormatCSV{true, true}, dossier);
        QCOMPARE(r.Etat, TResultatExport::Reussi);
        // Only 5A is listed: 6B has no record, so SousGroupesAvecFiches leaves it out and no file
        // is made for it.
        QCOMPARE(r.Message, QStringLiteral("Exportation CSV terminée dans le dossier \"%1\" !\n5A.CSV : 2 utilisateurs")
                                .arg(QDir::toNativeSeparators(dossier)));
        QCOMPARE(QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"5A.CSV"});
        // The file holds exactly what a single export of 5A gives in the same format.
        QCOMPARE(Lire(dossier + "/5A.CSV"), ContenuCSV(Chemin(racine.get(), {"Eleves", "5A"}), TFormatCSV{true, true},
                                                       nullptr));

        // The planned file now exists, so it is reported as one the next export would replace.
        QCOMPARE(FichiersExistants(fichiers, dossier), QStringList{"5A.CSV"});
        // TFormatCSV{false, false}: no header, single-byte encoding; the file shrinks to the two
        // pupil lines.
        r = ExporterDansDossier(fichiers, TFormatCSV{false, false}, dossier);
        QCOMPARE(r.Etat, TResultatExport::Reussi);
        QCOMPARE(Lire(dossier + "/5A.CSV"), LignesEleves);

        // A file where the folder should be: nothing is written.
        QVERIFY(Ecrire(base.filePath("fichier"), "x"));
        // The path runs through an existing plain file, so the folder cannot be made.
        r = ExporterDansDossier(fichiers, TFormatCSV{}, base.filePath("fichier/sous"));
        QCOMPARE(r.Etat, TResultatExport::Echec);
        QCOMPARE(r.Message, "Impossible de créer le dossier " + QDir::toNativeSeparators(base.filePath("fichier/sous")));
        // The plain file in the way keeps its content.
        QCOMPARE(Lire(base.filePath("fichier")), QByteArray("x"));
    }

    // A file that cannot be written is named after the summary; the others are written.
    void exportDansUnDossierEchecPartiel()
    {
        const auto racine = Etablissement();
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        // A folder sits where MATHEMATIQUES.CSV should be written, so that file fails while
        // ANGLAIS.CSV succeeds.
        QVERIFY(QDir(dossier.path()).mkdir("MATHEMATIQUES.CSV"));
        const TResultatExport r = ExporterDansDossier(
            FichiersDossier(SousGroupesAvecFiches(Chemin(racine.get(), {"Professeurs"}))), TFormatCSV{}, dossier.path());
        // One failed file makes the whole state Echec even though the other file was written.
        QCOMPARE(r.Etat, TResultatExport::Echec);
        // The summary of the files written, a blank line, then each failure as its path with the
        // reason on the next line.
        QCOMPARE(r.Message, QStringLiteral("Exportation CSV terminée dans le dossier \"%1\" !\nANGLAIS.CSV : 1 utilisateur"
                                           "\n\nImpossible d'écrire %2\n%3")
                                .arg(QDir::toNativeSeparators(dossier.path()),
                                     QDir::toNativeSeparators(dossier.filePath("MATHEMATIQUES.CSV")),
                                     QStringLiteral("c'est un dossier, pas un fichier ordinaire : rien n'y est écrit")));
        // TFormatCSV{} gave a header in the single-byte encoding here, so those are the defaults
        // of its two flags.
        QCOMPARE(Lire(dossier.filePath("ANGLAIS.CSV")), EnteteProfs + "Professeurs;ANGLAIS;Mme;\xC9lise;DUPONT;01/01/1980;5678;ENS;AGREGE;\r\n");
    }

    void detail_data()
    {
        QTest::addColumn<QStringList>("chemin");
        QTest::addColumn<QString>("attendu");

        // A pupil's detail gives the class from the record (lower-case 5a), not the node text the
        // CSV uses, and shows the empty second and third first names.
        QTest::newRow("eleve") << QStringList{"Eleves", "5A", QStringLiteral("Mme DURAND Léa")}
                               << QStringLiteral("Titre : Mme\nNom : DURAND\nPrénom : Léa\nPrénom 2 : \nPrénom 3 : \n"
                                                 "Prénoms : Léa\nDate de naissance : 02/03/2011\n"
                                                 "Catégorie/Classe : Eleves/5a\nIdentifiant National : 070123456AB");
        // A teacher's detail: Identifiant for the record's ID, the Discipline label, and the
        // Groupes value with ", " between classes.
        QTest::newRow("professeur deux classes")
            << QStringList{"Professeurs", "MATHEMATIQUES", "M. MARTIN Paul"}
            << QStringLiteral("Titre : M.\nNom : MARTIN\nPrénom : Paul\nDate de naissance : 12/05/1970\n"
                              "Fonction : ENS\nGrade : CERTIFIE\nIdentifiant : 1234\n"
                              "Catégorie/Discipline : Professeurs/MATHEMATIQUES\nClasses en responsabilité : 5B, 6A");
        QTest::newRow("non classe")
            << QStringList{"?", "L0100;PHILO", QStringLiteral("M. NOEL Rémi")}
            << QStringLiteral("Titre : M.\nNom : NOEL\nPrénom : Rémi\nDate de naissance : \n"
                              "Fonction : DOC\nGrade : CERTIFIE \"HC\"\nIdentifiant : 999\n"
                              "Catégorie/Discipline : ?/L0100;PHILO\nClasses en responsabilité : 1G1, Chœur, TG1");
        // Administration's detail labels the sub-group Fonction and has no line of classes, as its
        // record has no Groupes.
        QTest::newRow("administration")
            << QStringList{"Administration", "DIR", "Mme BERNARD Anne"}
            << QStringLiteral("Titre : Mme\nNom : BERNARD\nPrénom : Anne\nDate de naissance : 03/04/1965\n"
                              "Fonction : DIR\nGrade : PERDIR\nIdentifiant : 4321\n"
                              "Catégorie/Fonction : Administration/DIR");
        // An empty path is the root; each row from here on reaches a node without a record of its
        // own, and the detail is an empty text.
        QTest::newRow("racine") << QStringList{} << QString();
        QTest::newRow("groupe") << QStringList{"Professeurs"} << QString();
        QTest::newRow("sous-groupe") << QStringList{"Eleves", "5A"} << QString();
        QTest::newRow("classe enseignee") << QStringList{"Professeurs", "MATHEMATIQUES", "M. MARTIN Paul", "5B"}
                                          << QString();
        QTest::newRow("eleve sans fiche") << QStringList{"Eleves", "5A", "070999999ZZ"} << QString();
    }

    void detail()
    {
        QFETCH(QStringList, chemin);
        QFETCH(QString, attendu);
        const auto racine = Etablissement();
        const TNoeud* n = Chemin(racine.get(), chemin);
        QVERIFY(n);
        // Each row builds a fresh tree, finds its node by path and compares the whole text.
        QCOMPARE(TexteDetail(n), attendu);
    }
};

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
