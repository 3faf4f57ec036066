// The command-line tool, run in-process on its argument list, and the real
// executable for what its conventions promise.
#include "ExportsCompares.h"
#include "FichiersTest.h"
#include "cli/Cli.h"
#include "platform/EcritureFichier.h"
#include "settings/Version.h"
#include <QBuffer>
#include <QLockFile>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include <cerrno>
#include <zip.h>

namespace {

// Result of one in-process run: the value ExecuterLigneDeCommande returns, and what it wrote to
// its two streams. Octets keeps standard output exactly as written for tests whose expected bytes
// are not UTF-8 text, such as Windows-1252 CSV lines or a leading UTF-8 mark.
struct TSortie {
    // The tests expect 0 for success, 1 for a usage error, 2 when an import or export failed, and
    // 3 when --strict meets warnings but nothing failed.
    int Statut = 0;
    QString Sortie, Erreurs;
    QByteArray Octets; // standard output as written
};

// Runs the tool in this process, with a memory buffer as standard output and a text stream into
// r.Erreurs as standard error. dossier goes through as the tool's second argument; several tests
// give it an empty temporary folder and then check that nothing was written into it.
TSortie Lancer(const QStringList& arguments, const QString& dossier)
{
    TSortie r;
    QBuffer sortie;
    sortie.open(QIODevice::WriteOnly);
    // Anything the tool writes to its error stream lands in r.Erreurs.
    QTextStream erreurs(&r.Erreurs);
    r.Statut = ExecuterLigneDeCommande(arguments, dossier, sortie, erreurs);
    r.Octets = sortie.data();
    // Decoded copy for text comparisons; the raw bytes stay in Octets.
    r.Sortie = QString::fromUtf8(r.Octets);
    return r;
}

// Result of running the real executable. Statut starts at -1 and stays there when the process
// times out or crashes, so any comparison against 0, 1, 2 or 3 fails in that case.
struct TSortieBrute {
    int Statut = -1;
    QByteArray Sortie;
    QString Erreurs;
};

// The built executable, as a user runs it.
TSortieBrute Executer(const QStringList& arguments)
{
    // PLEXA_CLI is a string-literal macro naming the built executable.
    QProcess p;
    p.start(QStringLiteral(PLEXA_CLI), arguments);
    TSortieBrute r;
    // Waits up to 60 seconds; on timeout or an abnormal exit, r goes back with Statut -1 and empty
    // outputs.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.Statut = p.exitCode();
    // Kept as bytes, because CSV written to standard output is not UTF-8 unless ExportCSVUTF8 is
    // on.
    r.Sortie = p.readAllStandardOutput();
    r.Erreurs = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Writes contenu to nom inside the temporary folder and returns the full path. If the open fails,
// nothing is written but the path is still returned, and the test's later checks report the
// problem.
QString EcrireTemporaire(const QTemporaryDir& dossier, const QString& nom, const QByteArray& contenu)
{
    QFile f(dossier.filePath(nom));
    if (f.open(QIODevice::WriteOnly))
        f.write(contenu);
    return f.fileName();
}

// Expected CSV header line of a students export, as bytes with CR LF. It is concatenated with the
// lines below to build whole expected files.
const QByteArray EnteteEleves = "Groupe primaire;Groupe secondaire;Titre;Pr\xE9nom;Nom;Date de naissance;"
                                "Num\xE9ro;Pr\xE9nom 2;Prenom 3;Pr\xE9noms;\r\n";
// The literal is split after the \x9C escape because a hex escape takes every following hex digit,
// so "\x9Ce" would be read as a single escape. This is the expected line for the class named
// "3A/B".
const QByteArray LigneChloe = "Eleves;3A/B;Mme;Chl\x9C" "e;COEUR;;111;;;Chl\x9C" "e\r\n";
// Expected line for the class "3a_b". Both classes appear as separate nodes, and --export-each
// gives them file names that differ only in case.
const QByteArray LignePaul = "Eleves;3a_b;M.;Paul;MARTIN;;;;;Paul\r\n";

// Every file below the folder, with its bytes.
using TFichiers = QMap<QString, QByteArray>;
// Maps each file below dossier, hidden ones included, to its contents, so comparing against a
// TFichiers value also catches any stray file. Folders are not listed, so an empty folder that was
// created does not show here; exportsDeNoeuds checks for that separately.
TFichiers Fichiers(const QString& dossier)
{
    TFichiers r;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            r.insert(QDir(dossier).relativeFilePath(f.fileName()), f.readAll());
    }
    return r;
}

// Last line of every usage error and of the no-argument usage text; it is compared exactly.
const QString Essayez = QStringLiteral("Essayez « plexa-export-cli --help ».\n");

} // namespace

// Each private slot is a test; a slot ending in _data fills rows that QtTest feeds one at a time
// to the slot of the same name without the suffix.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    // With no import, --tree prints only the root node and still succeeds; the absent DISCCO.XML
    // is only a warning on standard error.
    void arbreSeulDansUnDossierVide()
    {
        QTemporaryDir dossier;
        const TSortie r = Lancer({"--tree"}, dossier.path());
        QCOMPARE(r.Statut, 0);
        QCOMPARE(r.Sortie, QStringLiteral("Etablissement\n"));
        QVERIFY(r.Erreurs.contains(QStringLiteral("DISCCO.XML\" est introuvable !")));
        QVERIFY(QDir(dossier.path()).entryList(QDir::Files).isEmpty()); // nothing written in the folder
    }

    // Data files the start-up cannot read well are told; this tool writes none
    // of them, so it announces no copy of a damaged one.
    void demarrageDonneesAbimees_data()
    {
        // File name created in the --app-dir folder.
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("contenu"); // "/": a folder of that name
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QString>("absent");
        // A configuration file cut inside its root element must be reported as damaged, and since
        // the tool writes no data file, no kept-copy message may appear.
        QTest::newRow("configuration coupée")
            << "PLEXAExport.xml" << QByteArray("<?xml version=\"1.0\"?>\r\n<PLEXAExport><Options>") << "est endommagé"
            << "sera gardé sous le nom";
        // A folder in place of the first-names list makes reading fail, and the built-in list is
        // used. absent is empty here, so no text is checked for absence.
        QTest::newRow("liste des prénoms illisible")
            << "PrenomsAccentues.TXT" << QByteArray("/")
            << "PrenomsAccentues.TXT n'a pas pu être lue : la liste intégrée au programme est utilisée à sa place."
            << "";
    }

    void demarrageDonneesAbimees()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, contenu);
        QFETCH(QString, attendu);
        QFETCH(QString, absent);
        QTemporaryDir dossier;
        // The "/" marker creates a folder instead of a file.
        if (contenu == "/")
            QVERIFY(QDir(dossier.path()).mkdir(nom));
        else
            EcrireTemporaire(dossier, nom, contenu);
        // --app-dir points at the same temporary folder, so the start-up reads the damaged entry
        // from there.
        const TSortie r = Lancer({"--app-dir", dossier.path(), "--tree"}, dossier.path());
        QCOMPARE(r.Statut, 0);
        QVERIFY2(r.Erreurs.contains(attendu), qPrintable(r.Erreurs));
        if (!absent.isEmpty())
            QVERIFY2(!r.Erreurs.contains(absent), qPrintable(r.Erreurs));
        // Only the seeded entry remains, hidden names included: neither a kept copy, a rewritten
        // file nor a lock file was left.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{nom});
    }

    // Each row gives a command line and the exact problem text the tool must print before the help
    // hint.
    void erreursDUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("probleme");
        // An unknown option is reported even when a valid one follows, and nothing runs.
        QTest::newRow("unknown") << QStringList{"--frobnicate", "--tree"} << "option inconnue : --frobnicate";
        // Clustered short options are split one letter at a time; -v is known, so only -x and -z
        // are named, in the plural form.
        QTest::newRow("unknown short ones") << QStringList{"-xvz"} << "options inconnues : -x, -z";
        // An unknown key gets a message that lists every boolean key and then every value key.
        QTest::newRow("set key") << QStringList{"--set", "Inconnu=1"}
                                 << "réglage incorrect : Inconnu=1 (CLÉ=0 ou CLÉ=1 attendu, CLÉ parmi AccentuerPrenoms, "
                                    "UtiliserDISCCOXML, TraiterCaseNomPrenom, TraiterFormatDateDeNaissance, "
                                    "AjouterEnteteCSV, IgnorerElevesSortis, ExportCSVUTF8) ; ou CLÉ=VALEUR, CLÉ parmi "
                                    "ModeleLogin, LongueurLogin, DomaineMessagerie, BaseLDAP";
        // "samba" is not among the five accepted profiles.
        QTest::newRow("account profile") << QStringList{"--export-accounts", "samba=/tmp/x"}
                                         << "export de comptes incorrect : samba=/tmp/x (PROFIL=DOSSIER attendu, "
                                            "PROFIL parmi ent, google, microsoft, ldif, groupes)";
        // The "--set=" form is parsed like "--set KEY"; a non-numeric value for a boolean key gets
        // the message that lists only boolean keys.
        QTest::newRow("set value") << QStringList{"--set=AccentuerPrenoms=yes"}
                                   << "réglage incorrect : AccentuerPrenoms=yes (CLÉ=0 ou CLÉ=1 attendu, CLÉ parmi "
                                      "AccentuerPrenoms, UtiliserDISCCOXML, TraiterCaseNomPrenom, "
                                      "TraiterFormatDateDeNaissance, AjouterEnteteCSV, IgnorerElevesSortis, ExportCSVUTF8)";
        // Only three login patterns are accepted; an underscore form is refused.
        QTest::newRow("login pattern") << QStringList{"--set=ModeleLogin=prenom_nom"}
                                       << "ModeleLogin : « prenom_nom » n'est pas un modèle de login "
                                          "(prenom.nom, p.nom ou nom.prenom attendu)";
        // 100 is outside 8 to 64. The --tree after it shows that settings are checked before
        // anything runs.
        QTest::newRow("login length") << QStringList{"--set", "LongueurLogin=100", "--tree"}
                                      << "LongueurLogin : « 100 » n'est pas une longueur de login "
                                         "(nombre entier de 8 à 64 attendu)";
        // A name without a dot is not a mail domain; an empty value is the allowed way to clear
        // it.
        QTest::newRow("mail domain") << QStringList{"--set", "DomaineMessagerie=exemple"}
                                     << "DomaineMessagerie : « exemple » n'est pas un domaine de messagerie (par exemple "
                                        "college-exemple.fr : lettres sans accent, chiffres et tirets, séparés par des "
                                        "points ; vide pour l'effacer)";
        // The blank after the comma makes the DN invalid.
        QTest::newRow("LDAP base") << QStringList{"--set", "BaseLDAP=dc=a, dc=b"}
                                   << "BaseLDAP : « dc=a, dc=b » n'est pas un DN valide (paires attribut=valeur "
                                      "séparées par des virgules, sans blanc autour, par exemple "
                                      "dc=etablissement,dc=local)";
        // "--logins=" gives an empty file name, which is refused like a missing one.
        QTest::newRow("logins empty") << QStringList{"--tree", "--logins="} << "--logins attend un fichier";
        // Each string breaks the AAAA-MM-JJ form in a different way: a day that does not exist,
        // another order, no zero padding, a time part, a two-digit year, and the empty string. The
        // row name is the date itself.
        for (const char* date : {"2026-02-30", "15/01/2026", "2026-1-15", "2026-01-15T00:00", "26-01-15", ""})
            QTest::newRow(date) << QStringList{"--date", date, "--tree"}
                                << QStringLiteral("date incorrecte : %1 (AAAA-MM-JJ attendu, un jour qui existe)")
                                       .arg(QString::fromUtf8(date));
        // Every --date is checked, so a later valid one does not hide the invalid month 13.
        QTest::newRow("bad date before a good one")
            << QStringList{"--date=2026-13-01", "--date", "2026-01-15"}
            << "date incorrecte : 2026-13-01 (AAAA-MM-JJ attendu, un jour qui existe)";
        // An export without "=" names no target, whether it gives a group or a group/node path.
        QTest::newRow("export form") << QStringList{"--export", "Professeurs"}
                                     << "export incorrect : Professeurs (GROUPE=FICHIER attendu)";
        QTest::newRow("export node form") << QStringList{"--export", "Eleves/3A"}
                                          << "export incorrect : Eleves/3A (GROUPE=FICHIER attendu)";
        // --export-each with an empty folder after "=".
        QTest::newRow("export-each form") << QStringList{"--tree", "--export-each=Eleves="}
                                          << "export incorrect : Eleves= (GROUPE=DOSSIER attendu)";
        // --staff as the last word has no value to take.
        QTest::newRow("missing file") << QStringList{"--tree", "--staff"} << "il manque FICHIER après --staff";
        // An empty value for --students gets the message shared by both import options.
        QTest::newRow("empty file") << QStringList{"--students="} << "--staff et --students attendent un fichier";
        // Flag options refuse the "=value" form.
        QTest::newRow("flag with a value") << QStringList{"--tree=1"} << "l'option --tree ne prend pas de valeur";
        QTest::newRow("empty folder") << QStringList{"--app-dir", ""} << "--app-dir attend un dossier";
        // --changes only makes sense together with one of the two compare options.
        QTest::newRow("changes alone") << QStringList{"--changes", "d"}
                                       << "--changes demande --compare-staff ou --compare-students";
        QTest::newRow("compare empty") << QStringList{"--compare-staff="} << "--compare-staff attend un fichier";
        // Here --changes comes after a compare option, so the only fault left is its empty value.
        QTest::newRow("changes empty") << QStringList{"--compare-students", "a.zip", "--changes="}
                                       << "--changes attend un dossier";
        // Bare words are refused, and after "--" every word counts as a bare word, "--tree"
        // included.
        QTest::newRow("positional") << QStringList{"sts.xml"} << "argument inattendu : sts.xml";
        QTest::newRow("after --") << QStringList{"--", "--tree"} << "argument inattendu : --tree";
    }
    // Usage errors must stop before any import or export.
    void erreursDUsage()
    {
        // One line naming the fault, one pointing at the help; nothing run.
        QFETCH(QStringList, arguments);
        QFETCH(QString, probleme);
        QTemporaryDir dossier;
        const TSortie r = Lancer(arguments, dossier.path());
        // Status 1 marks a usage error, apart from the status 2 of a failed run.
        QCOMPARE(r.Statut, 1);
        // Standard error must be exactly two lines: the program name with the problem, then the
        // help hint.
        QCOMPARE(r.Erreurs, "plexa-export-cli : " + probleme + "\n" + Essayez);
        QVERIFY(r.Sortie.isEmpty());
    }

    // What the conventions promise, through the real executable.
    void sansArgument()
    {
        // With no argument, the usage text goes to standard error, standard output stays empty,
        // and the status is 1.
        const TSortieBrute r = Executer({});
        QCOMPARE(r.Statut, 1);
        QVERIFY(r.Sortie.isEmpty());
        QVERIFY2(r.Erreurs.startsWith(QStringLiteral("Utilisation : plexa-export-cli [--app-dir DOSSIER]")),
                 qPrintable(r.Erreurs));
        QVERIFY(r.Erreurs.endsWith(Essayez));
    }

    // Short and long spellings of the help and version options.
    void aideEtVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("-h") << "-h";
        QTest::newRow("--help") << "--help";
        QTest::newRow("-v") << "-v";
        QTest::newRow("--version") << "--version";
    }
    void aideEtVersion()
    {
        QFETCH(QString, option);
        const TSortieBrute r = Executer({option});
        QCOMPARE(r.Statut, 0);
        QCOMPARE(r.Erreurs, QString());
        // Only the help spellings contain an 'h'; neither "-v" nor "--version" does.
        if (option.contains(u'h')) {
            const QString aide = QString::fromUtf8(r.Sortie);
            QVERIFY(aide.startsWith(QStringLiteral("Utilisation : plexa-export-cli")));
            // Every option and value key named here must appear somewhere in the help text.
            for (const char* o : {"--app-dir DOSSIER", "--set CLÉ=0|1", "--set CLÉ=VALEUR", "ModeleLogin=prenom.nom",
                                  "LongueurLogin=8 à 64", "DomaineMessagerie=", "BaseLDAP=", "--logins FICHIER",
                                  "--staff FICHIER", "--students FICHIER",
                                  "--export GROUPE=FICHIER", "--export GROUPE/NOEUD=FICHIER",
                                  "--export-each GROUPE=DOSSIER", "--compare-staff FICHIER", "--compare-students",
                                  "--changes DOSSIER", "--tree", "-q, --quiet", "-h, --help", "-v, --version",
                                  "--date AAAA-MM-JJ", "IgnorerElevesSortis"})
                QVERIFY2(aide.contains(QString::fromUtf8(o)), o);
        } else {
            // The version line goes to standard output and holds only the program name and
            // VersionTexte.
            QCOMPARE(r.Sortie, ("plexa-export-cli " + VersionTexte + "\n").toUtf8());
        }
    }

    void optionInconnue()
    {
        // A misspelled long option is not taken as an abbreviation of --staff; it is reported as
        // unknown, with status 1.
        const TSortieBrute r = Executer({"--staf", "x.xml"});
        QCOMPARE(r.Statut, 1);
        QCOMPARE(r.Erreurs, "plexa-export-cli : option inconnue : --staf\n" + Essayez);
    }

    // --opt=value, a folder refused by its import while the others run, and a CSV on standard output;
    // account settings and a login registry taken without changing it.
    void valeursDossierEtSortieStandard()
    {
        QTemporaryDir dossier;
        const QString sts = EcrireTemporaire(dossier, "sts.xml", PersonnelsUnProfesseur);
        // The first --staff names a folder and fails, yet the second one still imports.
        // "Professeurs=-" sends the CSV to standard output. The settings and --logins are
        // accepted, but a plain CSV export does not create the login registry.
        const TSortieBrute r =
            Executer({"--app-dir=" + dossier.path(), "--staff=" + dossier.path(), "--staff=" + sts, "--set",
                      "UtiliserDISCCOXML=0", "--set=AjouterEnteteCSV=0", "--set", "LongueurLogin=12",
                      "--set=BaseLDAP=o=Lycée,c=FR", "--set", "DomaineMessagerie=", "--set", "ModeleLogin=p.nom",
                      "--logins", dossier.filePath("Logins.csv"), "--export", "Professeurs=-"});
        // Status 2 because one import failed, even though the export succeeded.
        QCOMPARE(r.Statut, 2);
        QVERIFY2(r.Erreurs.contains(QStringLiteral("%1\nC'est un dossier, pas un fichier.")
                                        .arg(QDir::toNativeSeparators(dossier.path()))),
                 qPrintable(r.Erreurs));
        // Summaries go to standard error, so standard output carries only the CSV bytes.
        QVERIFY(r.Erreurs.contains(QStringLiteral("Exportation CSV terminée !\n1 utilisateur")));
        // Only the file's bytes: Windows-1252, CR LF.
        QCOMPARE(r.Sortie, QByteArray("Professeurs;PHILO;M.;Fran\xe7ois;LEGRAND;;7;ENS;;\r\n"));
        // Nothing besides the input was written into the --app-dir folder: no settings file and no
        // Logins.csv.
        QVERIFY(QDir(dossier.path()).entryList(QDir::Files) == QStringList{"sts.xml"});
    }

    void importExportEtEchecs()
    {
        QTemporaryDir dossier;
        QFile f(dossier.filePath("sts.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(PersonnelsUnProfesseur);
        f.close();
        QFile coupe(dossier.filePath("coupe.xml"));
        QVERIFY(coupe.open(QIODevice::WriteOnly));
        // The first 120 bytes only, so the XML is cut mid-document.
        coupe.write(QByteArray(PersonnelsUnProfesseur).left(120));
        coupe.close();
        // The export below names its group in lower case, "professeurs", and the CSV is still
        // written, which shows that group names match without regard to case.
        const QString csv = dossier.filePath("profs.csv");
        // The file cut short after the good one is refused and changes nothing.
        const TSortie r = Lancer({"--staff", dossier.filePath("absent.xml"), "--staff", f.fileName(), "--staff",
                                  coupe.fileName(), "--set",
                                  "AjouterEnteteCSV=0", "--set", "UtiliserDISCCOXML=0", "--export",
                                  "professeurs=" + csv, "--export", "Eleves=" + dossier.filePath("e.csv"), "--tree"},
                                 dossier.path());
        QCOMPARE(r.Statut, 2); // the missing file, the cut one and the empty group
        QVERIFY(r.Erreurs.contains(QStringLiteral("Impossible d'ouvrir le fichier : %1\nLe fichier n'existe pas.")
                                       .arg(QDir::toNativeSeparators(dossier.filePath("absent.xml")))));
        QVERIFY(r.Erreurs.contains(QStringLiteral("%1 n'est pas un fichier XML valide").arg(coupe.fileName())));
        // The counts come from the good file alone, so the refused cut file added nothing to the
        // tree.
        QVERIFY(r.Erreurs.contains(QStringLiteral("0 Secteurs administratifs\n0 Administratifs\n1 Disciplines de professeurs\n1 Professeurs")));
        QVERIFY(r.Erreurs.contains(QStringLiteral("Exportation CSV terminée !\n1 utilisateur")));
        // No student was loaded, so the Eleves export has no users and writes no file.
        QVERIFY(r.Erreurs.contains(QStringLiteral("Il n'y a pas d'utilisateurs à exporter !")));
        QCOMPARE(r.Sortie, QStringLiteral("Etablissement\n  Professeurs\n    PHILO\n      M. LEGRAND François\n"));
        QFile lu(csv);
        QVERIFY(lu.open(QIODevice::ReadOnly));
        QCOMPARE(lu.readAll(), QByteArray("Professeurs;PHILO;M.;Fran\xe7ois;LEGRAND;;7;ENS;;\r\n"));
        QVERIFY(!QFile::exists(dossier.filePath("e.csv")));
    }

    // Quiet: the summaries go, each warning and error names the program and its file.
    void silencieux()
    {
        QTemporaryDir dossier;
        const QString sts = EcrireTemporaire(dossier, "sts.xml", PersonnelsUnProfesseur);
        const QString absent = dossier.filePath("absent.xml"), vide = dossier.filePath("e.csv");
        // The parent of this path is the regular file created next, so writing it fails with
        // ENOTDIR.
        const QString bloque = dossier.filePath("pas-un-dossier/profs.csv");
        EcrireTemporaire(dossier, "pas-un-dossier", "x");
        // Professeurs is exported twice. The first target fails, and the last export still writes
        // p.csv, so one failing export does not stop the later ones.
        const TSortie r = Lancer({"--quiet", "--staff", absent, "--staff", sts, "--export", "Professeurs=" + bloque,
                                  "--export", "Eleves=" + vide, "--export", "Professeurs=" + dossier.filePath("p.csv")},
                                 dossier.path());
        QCOMPARE(r.Statut, 2);
        // Prefix put before each message tied to a file in quiet mode: program name, native path,
        // then " : ".
        const auto nom = [](const QString& f) { return "plexa-export-cli : " + QDir::toNativeSeparators(f) + " : "; };
        // The whole of standard error. The DISCCO.XML warning carries only the program prefix,
        // each failure carries the program and its file, and the import and export summaries are
        // gone. MessageErreurSysteme(ENOTDIR) gives the system's text for that error code as the
        // program words it.
        QCOMPARE(r.Erreurs, QStringLiteral("plexa-export-cli : Le fichier \"%1\" est introuvable !\n"
                                           "Les codes \"discipline\" ne pourront pas être traduits !\n")
                                    .arg(QDir::toNativeSeparators(dossier.filePath("DISCCO.XML")))
                                + nom(absent)
                                + QStringLiteral("Impossible d'ouvrir le fichier : %1\nLe fichier n'existe pas.\n")
                                      .arg(QDir::toNativeSeparators(absent))
                                + nom(bloque) + "Impossible d'écrire " + QDir::toNativeSeparators(bloque) + '\n'
                                + MessageErreurSysteme(ENOTDIR) + '\n' + nom(vide)
                                + "Il n'y a pas d'utilisateurs à exporter !\n");
        // The export listed after the failing ones still ran.
        QVERIFY(QFile::exists(dossier.filePath("p.csv")));
    }

    // Standard output that takes nothing: a full device, or a pipe whose reader went away.
    void sortieImpossible_data()
    {
        // Each row makes the tool write to standard output: help, version, the tree, or a CSV.
        QTest::addColumn<QStringList>("arguments");
        // PLEXA_SAMPLES is a string-literal macro naming the folder of sample files.
        const QString sts = QStringLiteral(PLEXA_SAMPLES "/sts_emp_0990001X_2026.xml");
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("--version") << QStringList{"--version"};
        QTest::newRow("--tree") << QStringList{"--staff", sts, "--tree"};
        QTest::newRow("--export -") << QStringList{"--staff", sts, "--export", "Professeurs=-"};
    }
    void sortieImpossible()
    {
#ifndef Q_OS_UNIX
        // /dev/full and the sh redirections are Unix only.
        QSKIP("/dev/full and sh");
#else
        QFETCH(QStringList, arguments);
        QProcess plein;
        // Every write to /dev/full fails because the device is full.
        plein.setStandardOutputFile(QStringLiteral("/dev/full"));
        plein.start(QStringLiteral(PLEXA_CLI), arguments);
        QVERIFY(plein.waitForFinished(60000));
        QCOMPARE(plein.exitStatus(), QProcess::NormalExit);
        // A failed write to standard output must give status 2, not success and not a crash.
        QCOMPARE(plein.exitCode(), 2);
        const QString erreurs = QString::fromUtf8(plein.readAllStandardError());
        // The message line starts the text or follows a newline, and is followed by exactly one
        // line giving the reason, which ends the text.
        QVERIFY2(QRegularExpression(QStringLiteral("(^|\n)Impossible d'écrire sur la sortie standard\n.+\n$"))
                     .match(erreurs)
                     .hasMatch(),
                 qPrintable(erreurs));

        // The reader ends first; the program writes once it is gone.
        QProcess tube;
        // In sh -c, "$0" is the executable and "$@" the arguments. ":" reads nothing and exits at
        // once, so after the 0.5 second sleep the pipe has no reader when the program writes. The
        // echo reports the program's status on standard error; a death by SIGPIPE would show there
        // as a status above 128.
        tube.start(QStringLiteral("sh"), QStringList{"-c", "(sleep 0.5; \"$0\" \"$@\"; echo \"statut $?\" >&2) | :",
                                                     QStringLiteral(PLEXA_CLI)} + arguments);
        QVERIFY(tube.waitForFinished(60000));
        const QString fin = QString::fromUtf8(tube.readAllStandardError());
        QVERIFY2(fin.contains(QStringLiteral("Impossible d'écrire sur la sortie standard\nle programme qui la lisait "
                                             "s'est arrêté (tube fermé)\n")),
                 qPrintable(fin));
        // The program's status must be 2, so it handled the closed pipe itself.
        QVERIFY2(fin.endsWith(QStringLiteral("statut 2\n")), qPrintable(fin));

        // Started with its standard output closed.
        QProcess ferme;
        // ">&-" closes descriptor 1 before the program starts, so it has no standard output at
        // all.
        ferme.start(QStringLiteral("sh"), QStringList{"-c", "\"$0\" \"$@\" >&-", QStringLiteral(PLEXA_CLI)} + arguments);
        QVERIFY(ferme.waitForFinished(60000));
        // A closed standard output also gives status 2, with its own reason line.
        QCOMPARE(ferme.exitCode(), 2);
        const QString raison = QString::fromUtf8(ferme.readAllStandardError());
        QVERIFY2(raison.contains(QStringLiteral("Impossible d'écrire sur la sortie standard\nelle est fermée\n")),
                 qPrintable(raison));
#endif
    }

    // Files of the other kind after a good import: refused, the tree as it was, status 2.
    void mauvaisGenreDeFichier()
    {
        QTemporaryDir dossier;
        const QString sts = EcrireTemporaire(dossier, "sts.xml", PersonnelsUnProfesseur);
        // An emp_sts timetable file, whose root element is EDT_STS, is the wrong kind of file for
        // --staff.
        const QString emploi = EcrireTemporaire(dossier, "emp_sts_0990001X_2026.xml", "<EDT_STS><DONNEES/></EDT_STS>");
        // The same staff file given to --students is the wrong kind for that option; both refusals
        // come after the good import.
        const TSortie r = Lancer({"--staff", sts, "--staff", emploi, "--students", sts, "--tree"}, dossier.path());
        QCOMPARE(r.Statut, 2);
        // Only the first import shows in the tree. Without UtiliserDISCCOXML=0 and with no
        // DISCCO.XML in the folder, the discipline shows as its code, where tests with that
        // setting show its label.
        QCOMPARE(r.Sortie, QStringLiteral("Etablissement\n  Professeurs\n    L0100\n      M. LEGRAND François\n"));
        // The two refusals are the last lines, in command-line order, right after the summary of
        // the good import, and each adds a line naming what the file really is.
        QVERIFY2(r.Erreurs.endsWith(
                     "1 Professeurs\n"
                     "Ce fichier n'est pas l'export des personnels de STS Web (sts_emp) : son élément racine est "
                     "<EDT_STS>.\nC'est le fichier des emplois du temps envoyé à STS Web (emp_sts), pas l'export des "
                     "personnels (sts_emp).\n"
                     "Ce fichier n'est pas l'export des élèves : son élément racine est <STS_EDT>.\nC'est l'export des "
                     "personnels de STS Web : chargez-le par le menu « Charger le fichier XML STS Web "
                     "(sts_emp_NumEtab_Année.XML) ».\n"),
                 qPrintable(r.Erreurs));
    }

    // Each check once, named on standard error after its import's summary; --strict turns them into status 3.
    void pointsAVerifier_data()
    {
        // strict adds --strict; echec adds a --staff file that does not exist, so one import
        // fails.
        QTest::addColumn<bool>("strict");
        QTest::addColumn<bool>("echec");
        QTest::addColumn<int>("statut");
        // Warnings alone keep status 0, --strict turns them into 3, and a failure's status 2 wins
        // over 3.
        QTest::newRow("sans --strict") << false << false << 0;
        QTest::newRow("--strict") << true << false << 3;
        QTest::newRow("--strict, un échec l'emporte") << true << true << 2;
    }
    void pointsAVerifier()
    {
        QFETCH(bool, strict);
        QFETCH(bool, echec);
        QFETCH(int, statut);
        QTemporaryDir dossier;
        // Builds one student whose surname is "N" followed by the id and whose first name is ANNE;
        // corps adds the other fields.
        auto eleve = [](const char* id, const char* corps) {
            return QByteArray("<ELEVE ELEVE_ID=\"") + id + "\"><NOM>N" + id + "</NOM><PRENOM>ANNE</PRENOM>" + corps
                   + "</ELEVE>\n";
        };
        // Attaches a student to a division-type structure, which is what places it in a class.
        auto classe = [](const char* id, const char* code) {
            return QByteArray("<STRUCTURES_ELEVE ELEVE_ID=\"") + id + "\"><STRUCTURE><CODE_STRUCTURE>" + code
                   + "</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE></STRUCTURES_ELEVE>\n";
        };
        // A valid birth date and sex code, reused by the students meant to trip only one other
        // check.
        const QByteArray bien = "<DATE_NAISS>01/02/2010</DATE_NAISS><CODE_SEXE>2</CODE_SEXE>";
        // Students 1 and 2 have national ids that differ only in case and are warned as sharing
        // one. 3 has none, 4 has 31 February, 5 has sex code 3, and 6 has no first name. 7 has no
        // class, 8 has two classes, and 9's exit date is not in the expected form, so it is kept.
        const QByteArray eleves =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BEE_ELEVES><PARAMETRES><UAJ>0999999Z</UAJ></PARAMETRES>"
            "<DONNEES><ELEVES>\n"
            + eleve("1", "<ID_NATIONAL>INE1</ID_NATIONAL>" + bien) + eleve("2", "<ID_NATIONAL>ine1</ID_NATIONAL>" + bien)
            + eleve("3", bien) + eleve("4", "<ID_NATIONAL>INE4</ID_NATIONAL><DATE_NAISS>31/02/2010</DATE_NAISS>"
                                            "<CODE_SEXE>2</CODE_SEXE>")
            + eleve("5", "<ID_NATIONAL>INE5</ID_NATIONAL><DATE_NAISS>2010-02-01</DATE_NAISS><CODE_SEXE>3</CODE_SEXE>")
            + "<ELEVE ELEVE_ID=\"6\"><NOM>N6</NOM><ID_NATIONAL>INE6</ID_NATIONAL>" + bien + "</ELEVE>\n"
            + eleve("7", "<ID_NATIONAL>INE7</ID_NATIONAL>" + bien) + eleve("8", "<ID_NATIONAL>INE8</ID_NATIONAL>" + bien)
            + eleve("9", "<ID_NATIONAL>INE9</ID_NATIONAL><DATE_SORTIE>1/9/2025</DATE_SORTIE>" + bien)
            + "</ELEVES><STRUCTURES>\n" + classe("1", "6A") + classe("2", "6A") + classe("3", "6A") + classe("4", "6A")
            + classe("5", "6A") + classe("6", "6A") + classe("8", "6A") + classe("8", "5B") + classe("9", "6A")
            + "</STRUCTURES></DONNEES></BEE_ELEVES>\n";
        // Builds one staff member with CIVILITE 2 and first name EVE; reste adds FONCTION and
        // discipline elements.
        auto individu = [](const char* id, const char* nom, const char* reste) {
            return QByteArray("<INDIVIDU ID=\"") + id + "\"><CIVILITE>2</CIVILITE><NOM_USAGE>" + nom
                   + "</NOM_USAGE><PRENOM>EVE</PRENOM>" + reste + "</INDIVIDU>";
        };
        const QByteArray discipline = "<DISCIPLINES><DISCIPLINE CODE=\"L0100\"><LIBELLE_COURT>PHILO</LIBELLE_COURT>"
                                      "</DISCIPLINE></DISCIPLINES>";
        // Two members share ID 7, one has no FONCTION, and one is a teacher without a discipline.
        // The service of class 3A names teacher 99, whom no member carries, and the UAJ differs
        // from the students file's 0999999Z.
        const QByteArray personnels =
            "<STS_EDT><PARAMETRES><UAJ CODE=\"0990002Y\"/></PARAMETRES><DONNEES><INDIVIDUS>"
            + individu("7", "AUBERT", "<FONCTION>ENS</FONCTION>" + discipline)
            + individu("7", "BLOND", "<FONCTION>ENS</FONCTION>" + discipline) + individu("8", "CARON", "")
            + individu("9", "DURAND", "<FONCTION>ENS</FONCTION>")
            + "</INDIVIDUS><STRUCTURE><DIVISIONS><DIVISION CODE=\"3A\"><SERVICES><SERVICE><ENSEIGNANTS>"
              "<ENSEIGNANT ID=\"99\"/></ENSEIGNANTS></SERVICE></SERVICES></DIVISION></DIVISIONS></STRUCTURE>"
              "</DONNEES></STS_EDT>";
        // A fixed --date keeps the exit-date checks the same on any day the test runs.
        QStringList arguments{"--date", "2026-01-15", "--set", "UtiliserDISCCOXML=0",
                              "--students", EcrireTemporaire(dossier, "eleves.xml", eleves),
                              "--staff", EcrireTemporaire(dossier, "sts.xml", personnels)};
        if (strict)
            arguments << "--strict";
        if (echec)
            arguments << "--staff" << dossier.filePath("absent.xml");
        const TSortie r = Lancer(arguments, dossier.path());
        QCOMPARE(r.Statut, statut);
        // One block on standard error: each student warning after that import's exit-count line,
        // each staff warning after the staff summary, then the checks that need both files (the
        // unknown teacher id, the UAJ mismatch) at the very end.
        const QString attendu = QStringLiteral(
            "Élèves sortis de l'établissement, non repris : 0\n"
            "Attention : Mme N1 Anne (6A), ID_NATIONAL INE1 : ID_NATIONAL partagé par 2 élèves\n"
            "Attention : Mme N2 Anne (6A), ID_NATIONAL ine1 : ID_NATIONAL partagé par 2 élèves\n"
            "Attention : Mme N3 Anne (6A), ELEVE_ID 3 : pas d'ID_NATIONAL\n"
            "Attention : Mme N4 Anne (6A), ID_NATIONAL INE4 : date de naissance « 31/02/2010 » invalide\n"
            "Attention : M. N5 Anne (6A), ID_NATIONAL INE5 : code sexe « 3 » ni 1 ni 2, titre « M. » mis par défaut\n"
            "Attention : Mme N6  (6A), ID_NATIONAL INE6 : pas de prénom\n"
            "Attention : Mme N7 Anne, ELEVE_ID 7 : placé dans aucune classe, donc pas exporté\n"
            "Attention : Mme N8 Anne (6A), ELEVE_ID 8 : inscrit dans plusieurs classes (6A, 5B)\n"
            "Attention : Mme N9 Anne (6A), ID_NATIONAL INE9 : DATE_SORTIE « 1/9/2025 » invalide, élève gardé\n"
            "0 Secteurs administratifs\n0 Administratifs\n2 Disciplines de professeurs\n3 Professeurs\n"
            "1 Personnels non classés (?)\n"
            "Attention : Mme AUBERT Eve (Professeurs / PHILO), ID 7 : identifiant partagé par 2 personnes\n"
            "Attention : Mme BLOND Eve (Professeurs / PHILO), ID 7 : identifiant partagé par 2 personnes\n"
            "Attention : Mme CARON Eve (? / ?), ID 8 : pas de FONCTION, placé sous « ? »\n"
            "Attention : Mme DURAND Eve (Professeurs / ?), ID 9 : professeur sans discipline, placé sous « ? »\n"
            "Attention : ENSEIGNANT ID 99 : le service de la classe 3A nomme cet identifiant d'enseignant, qu'aucune "
            "personne du fichier ne porte\n"
            "Attention : UAJ : l'export des élèves est celui de l'établissement 0999999Z, l'export des personnels "
            "celui de 0990002Y\n");
        QVERIFY2(r.Erreurs.contains(attendu), qPrintable(r.Erreurs));
    }

    // The reference day and the option, from the command line.
    void elevesSortis_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("arbre");
        QTest::addColumn<QString>("derniereLigne");
        // Both students kept, in the order the tree prints them.
        const QString deux = QStringLiteral("Etablissement\n  Eleves\n    6A\n      M. MORVAN Paul\n      Mme ABGRALL Anne\n");
        // The day before the exit date 15/01/2026, the student is still in the school.
        QTest::newRow("la veille") << QStringList{"--date", "2026-01-14"} << deux
                                   << "Élèves sortis de l'établissement, non repris : 0";
        // The reference day here equals the exit date, and the student is then dropped, so a
        // student leaving on the reference day counts as gone. Both dates are valid, and each is
        // past or on the exit date.
        QTest::newRow("le jour même, la dernière date compte")
            << QStringList{"--date=2026-02-01", "--date", "2026-01-15"}
            << "Etablissement\n  Eleves\n    6A\n      Mme ABGRALL Anne\n"
            << "Élèves sortis de l'établissement, non repris : 1";
        // With the option off, nobody is dropped and the exit-count line is not printed, so the
        // last line checked is the class count.
        QTest::newRow("option coupée") << QStringList{"--date", "2026-01-15", "--set", "IgnorerElevesSortis=0"} << deux
                                       << "Nombre d'élèves dans les classes : 2";
    }
    void elevesSortis()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, arbre);
        QFETCH(QString, derniereLigne);
        QTemporaryDir dossier;
        // Student 1 leaves on 15/01/2026; student 2 has no exit date.
        const QString eleves = EcrireTemporaire(dossier, "eleves.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<BEE_ELEVES><DONNEES><ELEVES>
<ELEVE ELEVE_ID="1"><NOM>MORVAN</NOM><PRENOM>PAUL</PRENOM><CODE_SEXE>1</CODE_SEXE><DATE_SORTIE>15/01/2026</DATE_SORTIE></ELEVE>
<ELEVE ELEVE_ID="2"><NOM>ABGRALL</NOM><PRENOM>ANNE</PRENOM><CODE_SEXE>2</CODE_SEXE></ELEVE>
</ELEVES><STRUCTURES>
<STRUCTURES_ELEVE ELEVE_ID="1"><STRUCTURE><CODE_STRUCTURE>6A</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE></STRUCTURES_ELEVE>
<STRUCTURES_ELEVE ELEVE_ID="2"><STRUCTURE><CODE_STRUCTURE>6A</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE></STRUCTURES_ELEVE>
</STRUCTURES></DONNEES></BEE_ELEVES>
)");
        const TSortie r = Lancer(arguments + QStringList{"--students", eleves, "--tree"}, dossier.path());
        QCOMPARE(r.Statut, 0);
        QCOMPARE(r.Sortie, arbre);
        // The newline after the text makes sure the checked line ends there.
        QVERIFY2(r.Erreurs.contains(derniereLigne + u'\n'), qPrintable(r.Erreurs));
    }

    // One class, one discipline, each class into a folder; the node found as the
    // tree finds a child; a missing group or node writes nothing.
    void exportsDeNoeuds_data()
    {
        QTest::addColumn<QStringList>("exports"); // %1: the output folder
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("erreurs");     // contained in standard error; %1 the output folder
        QTest::addColumn<TFichiers>("fichiers");

        // "eleves" in lower case still finds the group, and "3A/B" is found as the class of that
        // name rather than as nested nodes; only that class's line is written.
        QTest::newRow("classe") << QStringList{"--export", "eleves/3A/B=%1/c.csv"} << 0
                                << "Exportation CSV terminée !\n1 utilisateur"
                                << TFichiers{{"c.csv", EnteteEleves + LigneChloe}};
        // A class node with no student record still writes a file with only the header, with 0
        // users and status 0.
        QTest::newRow("classe sans fiche") << QStringList{"--export", "Eleves/4c=%1/c.csv"} << 0
                                           << "Exportation CSV terminée !\n0 utilisateur"
                                           << TFichiers{{"c.csv", EnteteEleves}};
        // The discipline node is found by its label in lower case; with the header off, only the
        // data line remains.
        QTest::newRow("discipline sans entete")
            << QStringList{"--set", "AjouterEnteteCSV=0", "--export", "Professeurs/philo=%1/p.csv"} << 0 << ""
            << TFichiers{{"p.csv", "Professeurs;PHILO;M.;Fran\xe7ois;LEGRAND;;7;ENS;;\r\n"}};
        // The UTF-8 file starts with the EF BB BF mark. fromLatin1 reads byte 0x9C as U+009C while
        // Windows-1252 maps it to U+0153, hence the replace before toUtf8.
        QTest::newRow("classe utf8") << QStringList{"--set", "ExportCSVUTF8=1", "--export", "Eleves/3A/B=%1/c.csv"} << 0
                                     << ""
                                     << TFichiers{
                                            {"c.csv", "\xEF\xBB\xBF" + QString::fromLatin1(EnteteEleves + LigneChloe)
                                                                           .replace(u'\x9C', QChar(0x0153))
                                                                           .toUtf8()}};
        // The nested folder a/b is created. The two classes get names that differ only in case,
        // and the second one is given a " (2)" suffix.
        QTest::newRow("chaque classe, dossier cree")
            << QStringList{"--export-each", "Eleves=%1/a/b"} << 0
            << "Exportation CSV terminée dans le dossier \"%1/a/b\" !\n3a_b.CSV : 1 utilisateur\n"
               "3A_B (2).CSV : 1 utilisateur\n"
            << TFichiers{{"a/b/3a_b.CSV", EnteteEleves + LignePaul},
                                         {"a/b/3A_B (2).CSV", EnteteEleves + LigneChloe}};
        // A node or group that does not exist gives status 2 and writes no file.
        QTest::newRow("noeud absent") << QStringList{"--export", "Eleves/5A=%1/c.csv"} << 2
                                      << "Il n'y a pas d'utilisateurs à exporter !" << TFichiers{};
        QTest::newRow("groupe absent") << QStringList{"--export", "Administration/DIR=%1/c.csv"} << 2
                                       << "Il n'y a pas d'utilisateurs à exporter !" << TFichiers{};
        // A path down to one person is not an exportable node and is treated like an absent one.
        QTest::newRow("personne") << QStringList{"--export", "Eleves/3A/B/Mme COEUR Chl\u0153e=%1/c.csv"} << 2
                                  << "Il n'y a pas d'utilisateurs à exporter !" << TFichiers{};
        QTest::newRow("chaque, groupe absent") << QStringList{"--export-each", "Administration=%1/a"} << 2
                                               << "Il n'y a pas d'utilisateurs à exporter !"
                                               << TFichiers{};
    }

    void exportsDeNoeuds()
    {
        QFETCH(QStringList, exports);
        QFETCH(int, statut);
        QFETCH(QString, erreurs);
        QFETCH(TFichiers, fichiers);
        QTemporaryDir dossier, sortie;
        const QString sts = EcrireTemporaire(dossier, "sts.xml", PersonnelsUnProfesseur);
        const QString eleves = EcrireTemporaire(dossier, "eleves.xml", ElevesTroisClasses);
        // Puts the output folder in place of %1 in each export argument.
        for (QString& a : exports)
            a = a.arg(sortie.path());
        const TSortie r =
            Lancer(QStringList{"--staff", sts, "--students", eleves, "--set", "UtiliserDISCCOXML=0"} + exports,
                   dossier.path());
        QCOMPARE(r.Statut, statut);
        // For rows whose text is empty, contains("") holds, so only the status and the files are
        // checked.
        QVERIFY2(r.Erreurs.contains(erreurs.arg(sortie.path())), qPrintable(r.Erreurs));
        QCOMPARE(Fichiers(sortie.path()), fichiers);
        // Fichiers ignores folders, so this also checks that no empty folder was created.
        if (fichiers.isEmpty())
            QCOMPARE(QDir(sortie.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The exports run in their command-line order, after every import; a second
    // export into the folder replaces its files; "-" takes the UTF-8 mark too.
    void exportsDansLOrdre()
    {
        QTemporaryDir dossier;
        const QString eleves = EcrireTemporaire(dossier, "eleves.xml", ElevesTroisClasses);
        const QString classes = dossier.filePath("classes");
        QVERIFY(QDir().mkpath(classes));
        // A 300-byte placeholder where export-each will write, to show that the file is replaced
        // and not appended to.
        EcrireTemporaire(dossier, "classes/3a_b.CSV", QByteArray(300, 'x'));
        // Settings given after the exports, and --students given last, still apply: every import
        // runs and every setting is read before the first export. AjouterEnteteCSV=0 therefore
        // removes the header from both exports.
        const TSortie r = Lancer({"--export", "Eleves/3a_b=-", "--set", "ExportCSVUTF8=1", "--export-each",
                                  "Eleves=" + classes, "--set=AjouterEnteteCSV=0", "--students", eleves},
                                 dossier.path());
        QCOMPARE(r.Statut, 0);
        // Standard output gets the UTF-8 mark like a file does, and no header.
        QCOMPARE(r.Octets, "\xEF\xBB\xBF" + LignePaul);
        // The import summary, the single export and the folder export must appear in that order on
        // standard error.
        const qsizetype un = r.Erreurs.indexOf(QStringLiteral("Nombre de classes"));
        const qsizetype deux = r.Erreurs.indexOf(QStringLiteral("Exportation CSV terminée !"));
        const qsizetype trois = r.Erreurs.indexOf(QStringLiteral("Exportation CSV terminée dans le dossier"));
        QVERIFY2(un >= 0 && un < deux && deux < trois, qPrintable(r.Erreurs));
        // The placeholder's 300 bytes are gone, and both class files carry the mark and no header.
        QCOMPARE(Fichiers(classes), (TFichiers{
                                        {"3a_b.CSV", "\xEF\xBB\xBF" + LignePaul},
                                        {"3A_B (2).CSV", "\xEF\xBB\xBF" + QString::fromLatin1(LigneChloe)
                                                                              .replace(u'\x9C', QChar(0x0153))
                                                                              .toUtf8()}}));
    }

    // The account tools' files from the samples; the registry written beside the
    // data files, or where --logins says, and never while a window holds the folder.
    void exportPourOutilsDeComptes()
    {
        QTemporaryDir dossier;
        // --app-dir sets where the login registry is written; both inputs come from the sample
        // folder.
        const QStringList chargement{"--app-dir", dossier.path(), "--staff", PLEXA_SAMPLES "/sts_emp_0990001X_2026.xml",
                                     "--students", PLEXA_SAMPLES "/ExportXML_ElevesSansAdresses.zip"};
        const QString ent = dossier.filePath("ent"), annuaire = dossier.filePath("annuaire");
        TSortie r = Lancer(chargement + QStringList{"--export-accounts", "ent=" + ent, "--export-accounts=ldif=" + annuaire},
                           QString());
        QCOMPARE(r.Statut, 0);
        // The ent profile writes exactly these three files.
        QCOMPARE(Fichiers(ent).keys(), (QStringList{"Eleves.csv", "Enseignants.csv", "Personnels.csv"}));
        QVERIFY(Fichiers(annuaire).contains("comptes.ldif"));
        // The summary gives each written file's native path and its number of people; the students
        // sample gives 90.
        QVERIFY2(r.Erreurs.contains(QStringLiteral("Exportation pour les outils de comptes terminée !\n")
                                    + QDir::toNativeSeparators(ent + "/Eleves.csv") + " : 90 personnes\n"),
                 qPrintable(r.Erreurs));
        const QByteArray registre = Fichiers(dossier.path()).value("Logins.csv");
        // The registry is written beside the data files, in UTF-8 with the mark and CR LF line
        // ends.
        QVERIFY(registre.startsWith("\xEF\xBB\xBF" "Cl\xC3\xA9;Login;Nom;Pr\xC3\xA9nom;Attribu\xC3\xA9 le\r\n"));

        // Again: the same logins, the registry untouched.
        r = Lancer(chargement + QStringList{"--export-accounts", "ent=" + dossier.filePath("ent2")}, QString());
        // A second run assigns the same logins: identical files, and the registry is kept byte for
        // byte.
        QCOMPARE(r.Statut, 0);
        QVERIFY(r.Erreurs.contains(QStringLiteral("Aucun nouveau login")));
        QCOMPARE(Fichiers(dossier.filePath("ent2")), Fichiers(ent));
        QCOMPARE(Fichiers(dossier.path()).value("Logins.csv"), registre);

        // Google without a domain: refused, nothing written.
        r = Lancer(chargement + QStringList{"--export-accounts", "google=" + dossier.filePath("google")}, QString());
        // The google profile needs DomaineMessagerie; without it the export is refused before its
        // folder is created.
        QCOMPARE(r.Statut, 2);
        QVERIFY(r.Erreurs.contains(QStringLiteral("DomaineMessagerie")));
        QVERIFY(!QFile::exists(dossier.filePath("google")));

        // A window holds the folder: its registry is left alone; another one may be named.
        QLockFile verrou(dossier.filePath(".plexa-export.lock"));
        // Takes the folder's lock with no wait, as an open window of the program would, and holds
        // it to the end of the test.
        QVERIFY(verrou.tryLock(0));
        // Removing the registry shows that the locked run does not recreate it.
        QFile::remove(dossier.filePath("Logins.csv"));
        r = Lancer(chargement + QStringList{"--export-accounts", "groupes=" + dossier.filePath("g")}, QString());
        // With the folder locked, the default registry is refused, the message points to --logins,
        // and no export file is written.
        QCOMPARE(r.Statut, 2);
        QVERIFY2(r.Erreurs.contains(QStringLiteral("--logins")), qPrintable(r.Erreurs));
        QVERIFY(!QFile::exists(dossier.filePath("Logins.csv")));
        QVERIFY(!QFile::exists(dossier.filePath("g")));
        r = Lancer(chargement + QStringList{"--logins", dossier.filePath("autre.csv"), "--export-accounts",
                                            "groupes=" + dossier.filePath("g")},
                   QString());
        // Naming another registry with --logins lets the export run despite the lock.
        QCOMPARE(r.Statut, 0);
        QVERIFY(QFile::exists(dossier.filePath("autre.csv")));
        QVERIFY(QFile::exists(dossier.filePath("g/Groupes.csv")));
    }

    void comparaisons()
    {
        // Both kinds compared, their lists written into a folder made for them;
        // the loaded tree and exports as without comparison.
        QTemporaryDir dossier;
        // A nested folder that does not exist yet; --changes must create it.
        const QString changements = dossier.filePath("changements/2026");
        const TSortie r = Lancer({"--date", "2026-09-01", "--set", "UtiliserDISCCOXML=0", "--students",
                                  EcrireTemporaire(dossier, "eleves.xml", ElevesApres()), "--staff",
                                  EcrireTemporaire(dossier, "sts.xml", PersonnelsApres()), "--compare-students",
                                  EcrireTemporaire(dossier, "eleves-2025.xml", ElevesAvant()), "--compare-staff",
                                  EcrireTemporaire(dossier, "sts-2025.xml", PersonnelsAvant()), "--changes",
                                  changements},
                                 dossier.path());
        QCOMPARE(r.Statut, 0);
        // One summary for each kind, naming the earlier file and four counts.
        for (const QString& attendu :
             {QStringLiteral("Élèves comparés avec %1 :\nArrivées : 5\nDéparts : 3\nChangements de classe : 2\n"
                             "Changements d'identité : 1\n")
                  .arg(QDir::toNativeSeparators(dossier.filePath("eleves-2025.xml"))),
              QStringLiteral("Personnels comparés avec %1 :\nArrivées : 1\nDéparts : 1\nChangements de classe : 2\n"
                             "Changements d'identité : 1\n")
                  .arg(QDir::toNativeSeparators(dossier.filePath("sts-2025.xml")))})
        QVERIFY2(r.Erreurs.contains(attendu), qPrintable(r.Erreurs));
        // Four lists for each kind, the kind first, sorted by name as entryList returns them.
        QStringList fichiers;
        for (const char* genre : {"Eleves-", "Personnels-"})
            for (const char* liste : {"Arrivees", "ChangementsClasse", "ChangementsIdentite", "Departs"})
                fichiers << QString::fromLatin1(genre) + QString::fromLatin1(liste) + ".CSV";
        QCOMPARE(QDir(changements).entryList(QDir::Files, QDir::Name), fichiers);
        QFile identite(QDir(changements).filePath("Eleves-ChangementsIdentite.CSV"));
        QVERIFY(identite.open(QIODevice::ReadOnly));
        // The identity-change list adds an "Ancienne valeur" column holding the changed field's
        // name and its former value.
        QCOMPARE(identite.readAll(),
                 QByteArray("Groupe primaire;Groupe secondaire;Titre;Pr\xe9nom;Nom;Date de naissance;Num\xe9ro;"
                            "Pr\xe9nom 2;Prenom 3;Pr\xe9noms;Ancienne valeur\r\n"
                            "Eleves;4A;Mme;Emma;LEROY-MOREAU;09/10/2010;INE05;;;Emma;Nom : LEROY\r\n"));
    }

    void comparaisonRefusee()
    {
        // The earlier file refused: its message, status 2, no list written; the other kind still compared.
        QTemporaryDir dossier;
        const QString changements = dossier.filePath("changements");
        // The earlier students file cut to 200 bytes, so it is not valid XML.
        const QString coupe = EcrireTemporaire(dossier, "eleves-2025.xml", ElevesAvant().left(200));
        const TSortie r = Lancer({"--students", EcrireTemporaire(dossier, "eleves.xml", ElevesApres()),
                                  "--compare-students", coupe, "--compare-staff",
                                  EcrireTemporaire(dossier, "sts-2025.xml", PersonnelsAvant()), "--changes",
                                  changements, "--tree"},
                                 dossier.path());
        QCOMPARE(r.Statut, 2);
        QVERIFY2(r.Erreurs.contains(QStringLiteral("%1 n'est pas un fichier XML valide").arg(coupe)),
                 qPrintable(r.Erreurs));
        // The refused comparison writes no summary and no list, yet the staff comparison and the
        // tree still come out.
        QVERIFY(!r.Erreurs.contains(QStringLiteral("Élèves comparés")));
        QVERIFY(r.Erreurs.contains(QStringLiteral("Personnels comparés")));
        QVERIFY(r.Sortie.contains(QStringLiteral("\n    6A\n      M. ANDRE Noé\n")));
        QVERIFY(!QFile::exists(QDir(changements).filePath("Eleves-Arrivees.CSV")));
        QVERIFY(QFile::exists(QDir(changements).filePath("Personnels-Departs.CSV")));
    }

    // With the UTF-8 export on, the readers keep every character of the names;
    // the Windows-1252 export writes "¿" for those it cannot hold.
    void caracteresHorsWindows1252_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QByteArray>("ligne");
        // The split after \x9E is needed because 'A' is a hex digit. The upper-case first name is
        // written with only its first letter in capitals.
        const QByteArray eleve = "Eleves;3A;M.;\xC5\x81ukasz;NGUY\xE1\xBB\x84N \xC5\x9E" "AH\xC4\xB0N;;;;;\xC5\x81ukasz\r\n";
        QTest::newRow("élèves, UTF-8") << "--students" << true << "\xEF\xBB\xBF" + eleve;
        // In Windows-1252, each character it cannot hold comes out as byte 0xBF.
        QTest::newRow("élèves, Windows-1252")
            << "--students" << false << QByteArray("Eleves;3A;M.;\xBFukasz;NGUY\xBFN \xBF" "AH\xBFN;;;;;\xBFukasz\r\n");
        QTest::newRow("personnels, UTF-8")
            << "--staff" << true
            << QByteArray("\xEF\xBB\xBFProfesseurs;PHILO;M.;\xC5\x81ukasz;NGUY\xE1\xBB\x84N \xC5\x9E" "AH\xC4\xB0N;;7;ENS;;\r\n");
    }

    void caracteresHorsWindows1252()
    {
        QFETCH(QString, option);
        QFETCH(bool, utf8);
        QFETCH(QByteArray, ligne);
        QTemporaryDir dossier;
        const bool eleves = option == QLatin1String("--students");
        // The same name bytes serve both kinds of file.
        const QByteArray nom = "NGUY\xE1\xBB\x84N \xC5\x9E" "AH\xC4\xB0N", prenom = "\xC5\x81UKASZ";
        const QByteArray xml =
            eleves ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BEE_ELEVES><DONNEES><ELEVES><ELEVE ELEVE_ID=\"1\">"
                     "<NOM_DE_FAMILLE>" + nom + "</NOM_DE_FAMILLE><PRENOM>" + prenom + "</PRENOM><CODE_SEXE>1</CODE_SEXE>"
                     "</ELEVE></ELEVES><STRUCTURES><STRUCTURES_ELEVE ELEVE_ID=\"1\"><STRUCTURE><CODE_STRUCTURE>3A"
                     "</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE></STRUCTURES_ELEVE></STRUCTURES>"
                     "</DONNEES></BEE_ELEVES>\n"
                   : QByteArray(PersonnelsUnProfesseur).replace("LEGRAND", nom).replace("FRANCOIS", prenom);
        // utf8 is formatted as 1 or 0 for the ExportCSVUTF8 value.
        const TSortie r = Lancer({"--app-dir", dossier.path(), "--set", QStringLiteral("ExportCSVUTF8=%1").arg(utf8),
                                  "--set", "AjouterEnteteCSV=0", "--set", "UtiliserDISCCOXML=0", option,
                                  EcrireTemporaire(dossier, "entree.xml", xml), "--export",
                                  eleves ? "Eleves=-" : "Professeurs=-"},
                                 dossier.path());
        QCOMPARE(r.Statut, 0);
        QCOMPARE(r.Octets, ligne);
    }

    // Control characters from the files and names given (ESC and a C1 CSI in a
    // file name, a CR LF in an archive entry's name) reach neither the
    // terminal nor a forged line.
    void controlesVisibles_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("attendu");
        // ESC and the C1 character U+009B are each shown as U+FFFD.
        QTest::newRow("nom de fichier avec ESC et CSI") << "fichier" << "a\uFFFD[31m\uFFFD2J.xml";
        // The CR and LF in the entry name are each shown as U+FFFD, so the fake "Attention" text
        // stays inside the quotes.
        QTest::newRow("entrée d'archive avec CR LF") << "archive" << "« \uFFFD\uFFFDAttention : faux.xml »";
    }

    void controlesVisibles()
    {
        QFETCH(QString, cas);
        QFETCH(QString, attendu);
        const bool archive = cas == QLatin1String("archive");
        QTemporaryDir dossier;
        const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BEE_ELEVES><DONNEES><ELEVES>"
                               "<ELEVE ELEVE_ID=\"1\"><NOM_DE_FAMILLE>A</NOM_DE_FAMILLE><PRENOM>PAUL</PRENOM>"
                               "</ELEVE></ELEVES><STRUCTURES><STRUCTURES_ELEVE ELEVE_ID=\"1\"><STRUCTURE>"
                               "<CODE_STRUCTURE>3A</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE>"
                               "</STRUCTURES_ELEVE></STRUCTURES></DONNEES></BEE_ELEVES>\n";
        QString fichier = EcrireTemporaire(dossier, "eleves.xml", xml);
        if (archive) {
            fichier = dossier.filePath("eleves.zip");
            int code = 0;
            // Creates a new ZIP archive, or empties an existing one.
            zip_t* za = zip_open(QFile::encodeName(fichier).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
            QVERIFY(za);
            // Two entries with the same XML; the first name starts with CR LF followed by text
            // shaped like a warning, and the name is stored flagged as UTF-8.
            for (const char* nom : {"\r\nAttention : faux.xml", "b.xml"})
                QVERIFY(zip_file_add(za, nom, zip_source_buffer(za, xml.constData(), zip_uint64_t(xml.size()), 0),
                                     ZIP_FL_ENC_UTF_8) >= 0);
            QCOMPARE(zip_close(za), 0);
        }
        if (cas == QLatin1String("fichier"))
            fichier = dossier.filePath(QStringLiteral("a\x1b[31m\u009b2J.xml"));
        const TSortie r = Lancer({"--students", fichier, "--tree"}, dossier.path());
        QVERIFY2((r.Sortie + r.Erreurs).contains(attendu), qPrintable(r.Sortie + r.Erreurs));
        for (const QString& texte : {r.Sortie, r.Erreurs}) {
            // Every C0 control except the line feed, plus DEL and the C1 range, is banned from
            // both outputs.
            QVERIFY2(!texte.contains(QRegularExpression(QStringLiteral("[\\x{0}-\\x{9}\\x{b}-\\x{1f}\\x{7f}-\\x{9f}]"))),
                     qPrintable(texte));
            // No output line may start with the forged warning text.
            QVERIFY2(!texte.contains(QStringLiteral("\nAttention : faux")), qPrintable(texte));
        }
    }

    // "-" as an input reads standard input, an archive as an XML file; what it
    // holds is judged as a file's content is, and named "-" in the messages.
    void entreeStandard_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("fichier"); // given on standard input
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("attendu"); // in the tree, or in the messages
        const QString archive = QStringLiteral(PLEXA_SAMPLES "/ExportXML_ElevesSansAdresses.zip");
        // The students archive is read from standard input like a named ZIP file.
        QTest::newRow("élèves, archive") << "--students" << archive << 0 << "\n    3e 1\n      M. CHABAQUIN Clément\n";
        QTest::newRow("personnels, XML")
            << "--staff" << QStringLiteral(PLEXA_SAMPLES "/sts_emp_0990001X_2026.xml") << 0 << "\n  Professeurs\n";
        // A ZIP given to --staff is refused, and the input is named « - » in the message.
        QTest::newRow("personnels, archive des élèves")
            << "--staff" << archive << 2
            << "Le fichier « - » (entrée standard) est une archive ZIP, pas l'export des personnels de STS Web";
        // Empty standard input is judged as a file with invalid XML.
        QTest::newRow("élèves, rien") << "--students" << "/dev/null" << 2
                                      << "Le fichier « - » (entrée standard) n'est pas un fichier XML valide";
    }

    void entreeStandard()
    {
        QFETCH(QString, option);
        QFETCH(QString, fichier);
        QFETCH(int, statut);
        QFETCH(QString, attendu);
        QTemporaryDir dossier;
        QProcess p;
        // The row's file becomes the process's standard input.
        p.setStandardInputFile(fichier);
        p.start(QStringLiteral(PLEXA_CLI), {"--app-dir", dossier.path(), option, "-", "--tree"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), statut);
        // Both streams together, since the expected text may be in the tree or in a message.
        const QString tout = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        QVERIFY2(tout.contains(attendu), qPrintable(tout));
        // Our own copy of the input is never named.
        QVERIFY2(!QString(tout).remove(dossier.path()).contains(QDir::tempPath()), qPrintable(tout));
    }

    // A folder export never replaces a file the command reads, under its own
    // name or through a link: the whole export is refused, nothing is written.
    void dossierQuiContientUneEntree_data()
    {
        QTest::addColumn<QString>("lu");   // where the read file lies, below the folder written
        QTest::addColumn<bool>("lien");    // the command reads it through a link
        QTest::addColumn<bool>("comparaison");
        QTest::newRow("--export-each, le fichier lu") << "3a_b.CSV" << false << false;
        QTest::newRow("--export-each, un lien vers lui") << "3a_b.CSV" << true << false;
        QTest::newRow("--changes, le fichier comparé") << "Eleves-Departs.CSV" << false << true;
        QTest::newRow("--changes, un lien vers lui") << "Eleves-Departs.CSV" << true << true;
    }

    void dossierQuiContientUneEntree()
    {
        QFETCH(QString, lu);
        QFETCH(bool, lien);
        QFETCH(bool, comparaison);
        QTemporaryDir dossier;
        const QString sortie = dossier.filePath("sortie");
        QVERIFY(QDir().mkpath(sortie));
        // For a comparison, the file read is an earlier students export, placed under the name of
        // a list the comparison would write.
        const QByteArray contenu = comparaison ? ElevesAvant() : QByteArray(ElevesTroisClasses);
        // The input lies inside the output folder, under the name the export would give one of its
        // files.
        const QString fichier = EcrireTemporaire(dossier, "sortie/" + lu, contenu);
        QString argument = fichier;
        if (lien) {
            argument = dossier.filePath("lien.xml");
            // The command reads the file through a link from outside, so the refusal must see
            // through links.
            QVERIFY(QFile::link(fichier, argument));
        }
        const QStringList arguments =
            comparaison ? QStringList{"--students", EcrireTemporaire(dossier, "eleves.xml", ElevesApres()),
                                      "--compare-students", argument, "--changes", sortie}
                        : QStringList{"--students", argument, "--export-each", "Eleves=" + sortie};
        const TSortie r = Lancer(arguments, dossier.path());
        QCOMPARE(r.Statut, 2);
        // The message names the file itself, even when the command was given the link.
        QVERIFY2(r.Erreurs.contains(QStringLiteral("Le fichier %1 est lu par cette commande : l'export ne le remplace pas.")
                                        .arg(QDir::toNativeSeparators(fichier))),
                 qPrintable(r.Erreurs));
        // The folder holds only the input, unchanged: no other file of the export was written
        // either.
        QCOMPARE(Fichiers(sortie), (TFichiers{{lu, contenu}}));
    }

    // Targets that are not a new file of the export's own: the standard output
    // under another name, one of the files read (itself or through a link),
    // a device. Run by a shell, as a user types them.
    void ciblesParticulieres_data()
    {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<QString>("redirection");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QByteArray>("sortie");
        QTest::addColumn<QString>("refus"); // %1: the target
        const QByteArray csv = "Professeurs;PHILO;M.;Fran\xe7ois;LEGRAND;;7;ENS;;\r\n";
        const QByteArray arbre = "Etablissement\n  Professeurs\n    PHILO\n      M. LEGRAND Fran\xc3\xa7ois\n";
        const QString lu = QStringLiteral("Le fichier %1 est lu par cette commande : l'export ne le remplace pas.");
        // /dev/stdout shares the shell's redirection with the tree. The CSV comes first, then the
        // tree, in both a file and a pipe, so the export does not truncate what follows it.
        QTest::newRow("/dev/stdout et --tree vers un fichier")
            << "/dev/stdout" << "> sortie.txt" << 0 << csv + arbre << QString();
        QTest::newRow("/dev/stdout et --tree vers un tube")
            << "/dev/stdout" << "| cat > sortie.txt" << 0 << csv + arbre << QString();
        // Exporting onto the file being read, directly or through the link, is refused with status
        // 2; the tree is still printed.
        QTest::newRow("le fichier lu") << "sts.xml" << "> sortie.txt" << 2 << arbre << lu;
        QTest::newRow("un lien vers le fichier lu") << "lien.xml" << "> sortie.txt" << 2 << arbre << lu;
        // /dev/null is accepted as a target and must stay the same device.
        QTest::newRow("/dev/null") << "/dev/null" << "> sortie.txt" << 0 << arbre << QString();
        // A FIFO with no reader is refused with a message, and the command does not hang waiting
        // for one.
        QTest::newRow("un tube sans lecteur") << "tube" << "> sortie.txt" << 2 << arbre
                                              << "Impossible d'écrire %1\naucun programme ne lit ce tube";
    }

    void ciblesParticulieres()
    {
#ifndef Q_OS_UNIX
        QSKIP("POSIX shell and devices");
#else
        QFETCH(QString, cible);
        QFETCH(QString, redirection);
        QFETCH(int, statut);
        QFETCH(QByteArray, sortie);
        QFETCH(QString, refus);
        QTemporaryDir dossier;
        const QString sts = EcrireTemporaire(dossier, "sts.xml", PersonnelsUnProfesseur);
        QVERIFY(QFile::link(sts, dossier.filePath("lien.xml")));
        // The FIFO no process opens for reading, used by the row named "tube".
        QCOMPARE(::mkfifo(QFile::encodeName(dossier.filePath("tube")).constData(), 0600), 0);
        struct stat avant;
        // /dev/null's identity before the run, to prove afterwards that it was not replaced.
        QCOMPARE(::stat("/dev/null", &avant), 0);
        QProcess p;
        p.setWorkingDirectory(dossier.path());
        // The shell runs the line in the temporary folder; cible fills the export target and
        // redirection the shell's handling of standard output.
        p.start("sh", {"-c", QStringLiteral("\"$0\" --app-dir . --staff sts.xml --set AjouterEnteteCSV=0 --set "
                                            "UtiliserDISCCOXML=0 --export Professeurs=%1 --tree %2")
                                 .arg(cible, redirection),
                       QStringLiteral(PLEXA_CLI)});
        QVERIFY(p.waitForFinished(60000));
        const QString erreurs = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), statut);
        QFile lu(dossier.filePath("sortie.txt"));
        QVERIFY(lu.open(QIODevice::ReadOnly));
        QCOMPARE(lu.readAll(), sortie);
        QFile entree(sts);
        QVERIFY(entree.open(QIODevice::ReadOnly));
        // The input keeps its bytes whatever the target was.
        QCOMPARE(entree.readAll(), QByteArray(PersonnelsUnProfesseur));
        // The link is still a link, not a regular file left by an export.
        QVERIFY(QFileInfo(dossier.filePath("lien.xml")).isSymLink());
        // Status 2 must come exactly in the rows that expect a refusal.
        QCOMPARE(statut == 2, !refus.isEmpty());
        if (!refus.isEmpty())
            QVERIFY2(erreurs.contains(refus.arg(cible)), qPrintable(erreurs));
        struct stat apres;
        QCOMPARE(::stat("/dev/null", &apres), 0);
        // Same inode and mode, and still a character device.
        QVERIFY(S_ISCHR(apres.st_mode) && apres.st_ino == avant.st_ino && apres.st_mode == avant.st_mode);
#endif
    }

    // A name that is not valid in the system's encoding (Latin-1 bytes on a
    // UTF-8 system) is refused; neither it nor the name it would turn into is written.
    void nomHorsEncodage()
    {
#ifndef Q_OS_UNIX
        QSKIP("names as bytes");
#else
        QTemporaryDir dossier;
        EcrireTemporaire(dossier, "sts.xml", PersonnelsUnProfesseur);
        // A file under the name the invalid byte would become if decoded with a replacement
        // character; its content must stay "autre".
        const QString remplace = EcrireTemporaire(dossier, QStringLiteral("x\uFFFD.csv"), "autre");
        // The invalid name is tried both as an export target and as a staff input.
        for (const char* option : {"--export Professeurs=", "--staff "}) {
            QProcess p;
            p.setWorkingDirectory(dossier.path());
            // printf's octal escape \351 puts a single byte 0xE9 into the name, which is not valid
            // UTF-8 on its own.
            p.start("sh", {"-c", QStringLiteral("\"$0\" --app-dir . --staff sts.xml %1\"$(printf 'x\\351.csv')\"")
                                     .arg(QLatin1String(option)),
                           QStringLiteral(PLEXA_CLI)});
            QVERIFY(p.waitForFinished(60000));
            const QString erreurs = QString::fromUtf8(p.readAllStandardError());
            QCOMPARE(p.exitCode(), 2);
            QVERIFY2(erreurs.contains(QStringLiteral("n'est pas valide dans l'encodage du système")), qPrintable(erreurs));
            QFile f(remplace);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("autre"));
            // Only these two files: nothing was created under either form of the name.
            QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), (QStringList{"sts.xml", QStringLiteral("x\uFFFD.csv")}));
        }
#endif
    }

    void echantillons()
    {
        const QString personnels = QStringLiteral(PLEXA_SAMPLES "/sts_emp_0990001X_2026.xml");
        const QString eleves = QStringLiteral(PLEXA_SAMPLES "/ExportXML_ElevesSansAdresses.zip");
        // The test is skipped when the sample files are not there.
        if (!QFile::exists(personnels) || !QFile::exists(eleves))
            QSKIP("samples not present");
        QTemporaryDir dossier;
        const TSortie r = Lancer({"--staff", personnels, "--students", eleves, "--export",
                                  "Eleves=" + dossier.filePath("eleves.csv"), "--tree"},
                                 dossier.path());
        QCOMPARE(r.Statut, 0);
        QVERIFY(r.Sortie.contains(QStringLiteral("\n  Eleves\n")));
        QVERIFY(r.Sortie.contains(QStringLiteral("\n  Professeurs\n")));
        QVERIFY(QFile::exists(dossier.filePath("eleves.csv")));

        // --staff and --students interleaved run in the line's order, whatever the form of their values.
        const TSortie inverse =
            Lancer({"--students=" + eleves, "--staff", personnels, "--students", dossier.filePath("absente.zip")},
                   dossier.path());
        // The students summary, the staff summary and the missing archive's message appear in
        // command-line order, whatever form the values were given in.
        const qsizetype classes = inverse.Erreurs.indexOf(QStringLiteral("Nombre de classes"));
        const qsizetype secteurs = inverse.Erreurs.indexOf(QStringLiteral("Secteurs administratifs"));
        const qsizetype absente = inverse.Erreurs.indexOf(QStringLiteral("absente.zip"));
        QVERIFY2(classes >= 0 && classes < secteurs && secteurs < absente, qPrintable(inverse.Erreurs));
    }
};

// Generates main() with a non-GUI application object, which is enough to run the tool in-process.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
