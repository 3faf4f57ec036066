// Writing files: a target is replaced whole or left as it was, whatever kills
// the writer; leftovers of an interrupted write go at the next one; targets
// that are not regular files are written to, never replaced.
#include "FichiersTest.h"
#include "SansDroits.h"
#include "platform/EcritureFichier.h"
#include "platform/EcritureXML.h"
#include <QDate>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QByteArray Lire(const QString& fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illisible>");
}

bool Ecrire(const QString& fichier, const QByteArray& contenu)
{
    QFile f(fichier);
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

QStringList Contenu(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestEcriture : public QObject {
    Q_OBJECT

private slots:
    // The export killed at each system call that writes, renames or removes:
    // the CSV is always the former one or the new one, never a mix. In a
    // folder that takes no new file the write is refused and the file kept.
    void arretsBrutaux_data()
    {
        QTest::addColumn<bool>("dossierProtege");
        QTest::newRow("dossier ouvert") << false;
        QTest::newRow("dossier qui n'accepte pas de nouveau fichier") << true;
    }

    void arretsBrutaux()
    {
#ifndef Q_OS_UNIX
        QSKIP("kills injected with strace");
#else
        QFETCH(bool, dossierProtege);
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            QSKIP("strace is not installed");
        std::optional<QStringList> lanceur = QStringList();
        if (dossierProtege) {
            lanceur = LanceurSansDroits();
            if (!lanceur)
                QSKIP(SansLanceur);
        }
        QTemporaryDir outils, dossier;
        const auto ouvert = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                            | QFile::ReadOther | QFile::ExeOther;
        const auto protege = ouvert & ~QFile::Permissions(QFile::WriteOwner);
        const QString cli = outils.filePath("plexa-export-cli");
        QVERIFY(QFile::copy(QStringLiteral(PLEXA_CLI), cli));
        QVERIFY(QFile::setPermissions(outils.path(), ouvert));
        QVERIFY(QFile::setPermissions(dossier.path(), ouvert));
        const QString sts = dossier.filePath("sts.xml");
        QVERIFY(Ecrire(sts, PersonnelsUnProfesseur));
        const QString csv = dossier.filePath("profs.csv");
        // Longer than the new content, so that a rewrite in place would leave a tail.
        const QByteArray ancien = QByteArray("ancienne ligne;;;;;;;;;\r\n").repeated(20);
        const QByteArray nouveau = "Professeurs;PHILO;M.;Fran\xe7ois;LEGRAND;;7;ENS;;\r\n";
        const QStringList appels = {"write", "pwrite64", "ftruncate", "fallocate", "fchmod", "fsync",
                                    "rename", "renameat", "renameat2", "unlink", "unlinkat"};
        int arrets = 0;
        for (const QString& appel : appels) {
            for (int rang = 1; rang < 50; ++rang) {
                QVERIFY(QFile::setPermissions(dossier.path(), ouvert));
                QVERIFY(Ecrire(csv, ancien));
                QVERIFY(QFile::setPermissions(csv, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                       | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
                if (dossierProtege)
                    QVERIFY(QFile::setPermissions(dossier.path(), protege));
                QProcess p;
                const QStringList commande =
                    *lanceur + QStringList{strace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + appel, "-e",
                                           QStringLiteral("inject=%1:signal=KILL:when=%2").arg(appel).arg(rang),
                                           // LeakSanitizer cannot run under ptrace: off for the traced child.
                                           "env", "XDG_CONFIG_HOME=" + outils.path(),
                                           "ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS") + ":detect_leaks=0",
                                           cli, "--staff", sts, "--set",
                                           "AjouterEnteteCSV=0", "--set", "UtiliserDISCCOXML=0", "--export",
                                           "Professeurs=" + csv};
                p.start(commande.first(), commande.mid(1));
                QVERIFY(p.waitForFinished(60000));
                const QByteArray lu = Lire(csv);
                QVERIFY2(lu == ancien || (lu == nouveau && !dossierProtege),
                         qPrintable(QStringLiteral("%1 n°%2 : %3").arg(appel).arg(rang).arg(QString::fromLatin1(lu))));
                // strace ends the way its child ended: killed, or with its status.
                if (p.exitStatus() == QProcess::NormalExit && p.exitCode() != 128 + 9) {
                    QCOMPARE(p.exitCode(), dossierProtege ? 2 : 0);
                    const QString erreurs = QString::fromUtf8(p.readAllStandardError());
                    if (dossierProtege)
                        QVERIFY2(erreurs.contains(QStringLiteral("n'accepte pas de nouveau fichier")),
                                 qPrintable(appel + u' ' + erreurs));
                    break;
                }
                ++arrets;
            }
        }
        QVERIFY(arrets > 0);
        // What an interrupted write left beside the file goes with the next one.
        QVERIFY(QFile::setPermissions(dossier.path(), ouvert));
        QCOMPARE(QDir(dossier.path()).entryList({".plexa-*"}, QDir::Files | QDir::Hidden).isEmpty(), true);
#endif
    }

    // Only the temporaries of ours that nobody holds are removed, nothing else.
    void temporairesAbandonnes()
    {
#ifndef Q_OS_UNIX
        QSKIP("locks taken the POSIX way");
#else
        QTemporaryDir dossier;
        for (const char* nom : {".plexa-abandonne.tmp", ".plexa-tenu.tmp", "autre.tmp", ".plexa-x.txt"})
            QVERIFY(Ecrire(dossier.filePath(nom), "pupilles"));
        // A live write holds its temporary.
        const int tenu = ::open(QFile::encodeName(dossier.filePath(".plexa-tenu.tmp")).constData(), O_RDONLY);
        QVERIFY(tenu >= 0);
        QCOMPARE(::flock(tenu, LOCK_EX), 0);
        QVERIFY(EcrireFichierAtomique(dossier.filePath("groupe.csv"), "nouveau").Reussi);
        ::close(tenu);
        QCOMPARE(Contenu(dossier.path()), (QStringList{".plexa-tenu.tmp", ".plexa-x.txt", "autre.tmp", "groupe.csv"}));
        QCOMPARE(Lire(dossier.filePath("groupe.csv")), QByteArray("nouveau"));
#endif
    }

    // Many files written side by side: the folder is looked through once for
    // leftovers, by the first write, not before each file.
    void balayageUnique()
    {
#ifndef Q_OS_UNIX
        QSKIP("locks taken the POSIX way");
#else
        QTemporaryDir dossier;
        QVERIFY(Ecrire(dossier.filePath(".plexa-1.tmp"), "reste"));
        {
            const TBalayageUnique balayage;
            QVERIFY(EcrireFichierAtomique(dossier.filePath("a.csv"), "a").Reussi);
            QVERIFY(Ecrire(dossier.filePath(".plexa-2.tmp"), "reste"));
            QVERIFY(EcrireFichierAtomique(dossier.filePath("b.csv"), "b").Reussi);
            QCOMPARE(Contenu(dossier.path()), (QStringList{".plexa-2.tmp", "a.csv", "b.csv"}));
        }
        QVERIFY(EcrireFichierAtomique(dossier.filePath("c.csv"), "c").Reussi);
        QCOMPARE(Contenu(dossier.path()), (QStringList{"a.csv", "b.csv", "c.csv"}));
#endif
    }

    // A folder export writes only regular files inside its folder: whatever else
    // stands at the name is left as it is, named in the refusal, and nothing
    // is written outside. A regular file is replaced and keeps its permissions
    // unless the file is private.
    void dansUnDossier_data()
    {
        QTest::addColumn<QString>("entree"); // what stands at the name before
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("prive");
        QTest::addColumn<QString>("raison"); // empty: written
        QTest::addColumn<int>("mode");       // of the file written
        const QString pasUnFichier = QStringLiteral("c'est %1, pas un fichier ordinaire : rien n'y est écrit");
        QTest::newRow("rien") << "" << "3A.CSV" << false << "" << 0644;
        QTest::newRow("fichier 0640") << "fichier" << "3A.CSV" << false << "" << 0640;
        QTest::newRow("fichier 0640 rendu privé") << "fichier" << "3A.CSV" << true << "" << 0600;
        QTest::newRow("nouveau privé") << "" << "comptes.csv" << true << "" << 0600;
        QTest::newRow("lien vers un fichier hors du dossier")
            << "lien" << "3A.CSV" << false << pasUnFichier.arg("un lien symbolique") << 0;
        QTest::newRow("lien pendant") << "lien pendant" << "3A.CSV" << false << pasUnFichier.arg("un lien symbolique")
                                      << 0;
        QTest::newRow("tube") << "tube" << "3A.CSV" << false << pasUnFichier.arg("un tube (FIFO)") << 0;
        QTest::newRow("dossier") << "dossier" << "3A.CSV" << false << pasUnFichier.arg("un dossier") << 0;
        QTest::newRow("nom qui remonte") << "" << "../3A.CSV" << false
                                         << "« ../3A.CSV » n'est pas un nom de fichier de ce dossier" << 0;
        QTest::newRow("nom vide") << "" << "" << false << "«  » n'est pas un nom de fichier de ce dossier" << 0;
    }

    void dansUnDossier()
    {
#ifndef Q_OS_UNIX
        QSKIP("links, FIFOs and modes the POSIX way");
#else
        QFETCH(QString, entree);
        QFETCH(QString, nom);
        QFETCH(bool, prive);
        QFETCH(QString, raison);
        QFETCH(int, mode);
        QTemporaryDir base;
        const QString dossier = base.filePath("export"), dehors = base.filePath("victime.txt");
        QVERIFY(QDir().mkpath(dossier));
        QVERIFY(Ecrire(dehors, "garde"));
        const QString cible = QDir(dossier).filePath(nom);
        const mode_t masque = ::umask(022);
        if (entree == QLatin1String("fichier")) {
            QVERIFY(Ecrire(cible, "ancien"));
            QCOMPARE(::chmod(QFile::encodeName(cible).constData(), 0640), 0);
        } else if (entree == QLatin1String("lien")) {
            QVERIFY(QFile::link(dehors, cible));
        } else if (entree == QLatin1String("lien pendant")) {
            QVERIFY(QFile::link(base.filePath("cree-dehors.txt"), cible));
        } else if (entree == QLatin1String("tube")) {
            QCOMPARE(::mkfifo(QFile::encodeName(cible).constData(), 0600), 0);
        } else if (entree == QLatin1String("dossier")) {
            QVERIFY(QDir().mkdir(cible));
        }
        QElapsedTimer chrono;
        chrono.start();
        const TResultatEcriture r = EcrireDansDossier(dossier, nom, "a;b\r\n", TOptionsEcritureDossier{prive});
        ::umask(masque);
        QVERIFY(chrono.elapsed() < 5000); // a FIFO is not waited on
        QCOMPARE(r.Raison, raison);
        QCOMPARE(r.Reussi, raison.isEmpty());
        QCOMPARE(Lire(dehors), QByteArray("garde"));
        QVERIFY(!QFileInfo::exists(base.filePath("cree-dehors.txt")));
        QCOMPARE(Contenu(base.path()), (QStringList{"export", "victime.txt"}));
        if (!r.Reussi) {
            QCOMPARE(Contenu(dossier), entree.isEmpty() ? QStringList() : QStringList{nom});
            return;
        }
        QCOMPARE(Contenu(dossier), QStringList{nom});
        QCOMPARE(Lire(cible), QByteArray("a;b\r\n"));
        struct stat etat;
        QCOMPARE(::lstat(QFile::encodeName(cible).constData(), &etat), 0);
        QVERIFY(S_ISREG(etat.st_mode));
        QCOMPARE(int(etat.st_mode & 07777), mode);
#endif
    }

    // A FIFO nobody reads, as the target of an export: refused at once.
    void tubeSansLecteur()
    {
#ifndef Q_OS_UNIX
        QSKIP("FIFOs the POSIX way");
#else
        QTemporaryDir dossier;
        const QString tube = dossier.filePath("tube");
        QCOMPARE(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
        QElapsedTimer chrono;
        chrono.start();
        const TResultatEcriture r = EcrireFichierAtomique(tube, "a;b\r\n");
        QVERIFY(chrono.elapsed() < 10000);
        QVERIFY(!r.Reussi);
        QCOMPARE(r.Raison, QStringLiteral("aucun programme ne lit ce tube"));
        QCOMPARE(Contenu(dossier.path()), QStringList{"tube"});
#endif
    }

    // A damaged data file, reached through a link as a shared table is, is kept
    // aside before it is replaced: the copy is no more readable than the file,
    // and the file replaced keeps its permissions.
    void copieDeSecoursGardeLesDroits_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0600") << 0600;
        QTest::newRow("0640") << 0640;
        QTest::newRow("0660") << 0660;
    }

    void copieDeSecoursGardeLesDroits()
    {
#ifndef Q_OS_UNIX
        QSKIP("modes the POSIX way");
#else
        QFETCH(int, mode);
        QTemporaryDir dossier;
        const QString partage = dossier.filePath("partage.xml"), lien = dossier.filePath("DISCCO.XML");
        const QByteArray coupe = "<?xml version=\"1.0\"?>\r\n<Orvik_DISCCO><Discipline>";
        QVERIFY(Ecrire(partage, coupe));
        QCOMPARE(::chmod(QFile::encodeName(partage).constData(), mode_t(mode)), 0);
        QVERIFY(QFile::link(partage, lien));
        const mode_t masque = ::umask(022);
        const QString rapport = EcrireFichierDonnees(lien, "<Orvik_DISCCO/>\r\n");
        ::umask(masque);
        QCOMPARE(rapport, QString());
        const QString copie = lien + QDate::currentDate().toString(QStringLiteral(".yyyy-MM-dd")) + ".bak";
        QCOMPARE(Lire(copie), coupe);
        QCOMPARE(ModeFichier(copie), mode);
        QVERIFY(QFileInfo(lien).isSymLink());
        QCOMPARE(Lire(partage), QByteArray("<Orvik_DISCCO/>\r\n"));
        QCOMPARE(ModeFichier(partage), mode);
#endif
    }

    // A FIFO, a device, a link to them: written to, and still what they were.
    void ciblesSpeciales()
    {
#ifndef Q_OS_UNIX
        QSKIP("FIFOs and devices the POSIX way");
#else
        QTemporaryDir dossier;
        const QString fifo = dossier.filePath("tube");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString lien = dossier.filePath("lien-vers-tube");
        QVERIFY(QFile::link(fifo, lien));
        for (const QString& cible : {fifo, lien}) {
            QProcess lecteur;
            lecteur.start(QStringLiteral("cat"), {fifo});
            QVERIFY(lecteur.waitForStarted());
            const TResultatEcriture r = EcrireFichierAtomique(cible, "a;b\r\n");
            QVERIFY(r.Reussi);
            if (!lecteur.waitForFinished(10000))
                lecteur.kill();
            QCOMPARE(lecteur.readAllStandardOutput(), QByteArray("a;b\r\n"));
            QVERIFY(QFileInfo(lien).isSymLink());
            struct stat etat;
            QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &etat), 0);
            QVERIFY(S_ISFIFO(etat.st_mode));
        }
        QCOMPARE(Contenu(dossier.path()), (QStringList{"lien-vers-tube", "tube"}));

        struct stat avant, apres;
        QCOMPARE(::stat("/dev/null", &avant), 0);
        QVERIFY(EcrireFichierAtomique(QStringLiteral("/dev/null"), "Professeurs;PHILO\r\n").Reussi);
        QCOMPARE(::stat("/dev/null", &apres), 0);
        QVERIFY(S_ISCHR(apres.st_mode));
        QCOMPARE(apres.st_ino, avant.st_ino);
        QCOMPARE(apres.st_mode, avant.st_mode);
#endif
    }
};

QTEST_GUILESS_MAIN(TestEcriture)
#include "tst_ecriture.moc"
