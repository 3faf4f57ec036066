// Where the data files are read and written: a portable copy, an installation
// with the user's folder, the first start's seeding, and the command-line tool
// run by a user who cannot write its folder.
#include "FichiersTest.h"
#include "SansDroits.h"
#include "app/Session.h"
#include "discco/Discco.h"
#include "settings/Configuration.h"
#include "settings/DossiersDonnees.h"
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>


namespace {

const QByteArray Discco = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Orvik_DISCCO><Disciplines>\r\n"
                          "<Discipline><Code>L0100</Code><Specialite>PHILOSOPHIE</Specialite>"
                          "<Abreviation>Philo install\xe9\x65</Abreviation></Discipline>\r\n"
                          "</Disciplines></Orvik_DISCCO>\r\n";

void Ecrire(const QString& chemin, const QByteArray& contenu)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(contenu), contenu.size());
}

QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Every file under a folder with its content, to show that nothing was written there.
QMap<QString, QByteArray> Contenu(const QString& dossier)
{
    QMap<QString, QByteArray> r;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        r.insert(QDir(dossier).relativeFilePath(f), Lire(f));
    }
    return r;
}

// <racine>/bin beside <racine>/share/plexa-export holding the default table: an installed copy.
struct TInstallation {
    QTemporaryDir Racine;
    QString Bin() const { return Racine.filePath("usr/bin"); }
    QString Partage() const { return Racine.filePath("usr/share/plexa-export"); }
    QString Utilisateur() const { return Racine.filePath("config/Orvik/plexa-export"); }

    TInstallation()
    {
        QDir().mkpath(Bin());
        Ecrire(Partage() + "/DISCCO.XML", Discco);
    }
};

} // namespace

class TestDossiersDonnees : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { NommerApplication(); }

    void choix()
    {
        QTemporaryDir portable;
        const TDossiersDonnees p = ChoisirDossiersDonnees(portable.path(), "/nulle/part");
        QVERIFY(p.Portable());
        QCOMPARE(p.Donnees, DossierAvecSeparateur(portable.path()));
        QCOMPARE(p.Lecture("DISCCO.XML"), p.Donnees + "DISCCO.XML");

        // Installed under a prefix: never beside the executable, even for a user allowed to write there.
        TInstallation inst;
        const TDossiersDonnees i = ChoisirDossiersDonnees(inst.Bin(), inst.Utilisateur());
        QVERIFY(!i.Portable());
        QCOMPARE(i.Donnees, DossierAvecSeparateur(inst.Utilisateur()));
        QCOMPARE(i.Installes, DossierAvecSeparateur(inst.Partage()));
        // A file absent from the user's folder is read from the installation, else from there.
        QCOMPARE(i.Lecture("DISCCO.XML"), i.Installes + "DISCCO.XML");
        Ecrire(i.Donnees + "DISCCO.XML", "x");
        QCOMPARE(i.Lecture("DISCCO.XML"), i.Donnees + "DISCCO.XML");
        QCOMPARE(i.Lecture("PrenomsAccentues.TXT"), i.Installes + "PrenomsAccentues.TXT");
    }

    void amorcageUneSeuleFois()
    {
        TInstallation inst;
        const auto installee = Contenu(inst.Racine.filePath("usr"));
        const TDossiersDonnees d = ChoisirDossiersDonnees(inst.Bin(), inst.Utilisateur());

        QCOMPARE(PreparerDossiersDonnees(d), QString());
        QCOMPARE(Lire(inst.Utilisateur() + "/DISCCO.XML"), Discco); // the folder is made too

        // The user's edited copy is never overwritten by a later start.
        Ecrire(inst.Utilisateur() + "/DISCCO.XML", "modifiée");
        QCOMPARE(PreparerDossiersDonnees(d), QString());
        QCOMPARE(Lire(inst.Utilisateur() + "/DISCCO.XML"), QByteArray("modifiée"));
        QCOMPARE(Contenu(inst.Racine.filePath("usr")), installee);
    }

    void amorcageImpossible()
    {
        TInstallation inst;
        // A file where the user's folder should be: the folder cannot be made.
        Ecrire(inst.Racine.filePath("config"), "fichier");
        const QString echec = PreparerDossiersDonnees(ChoisirDossiersDonnees(inst.Bin(), inst.Utilisateur()));
        QVERIFY2(echec.startsWith(QStringLiteral("Impossible d'écrire le fichier : \n")), qPrintable(echec));
        QVERIFY(echec.contains(QDir::toNativeSeparators(inst.Utilisateur() + "/DISCCO.XML")));
    }

    // The window's start-up from an installed executable, run after run.
    void reglagesGardesDUnLancementALautre()
    {
        TInstallation inst;
        Ecrire(inst.Partage() + "/PrenomsAccentues.TXT", "Zoé\r\n");
        const auto installee = Contenu(inst.Racine.filePath("usr"));
        qputenv("XDG_CONFIG_HOME", inst.Racine.filePath("config").toLocal8Bit());
        QCOMPARE(DossierUtilisateur(), inst.Utilisateur());

        {
            TSession s;
            QCOMPARE(s.Demarrer(inst.Bin()), QString());
            QCOMPARE(AbreviationDiscipline(s.ListeDiscco, "L0100"), QStringLiteral("Philo installée"));
            QVERIFY(s.PrenomsDuFichier); // from the installation, the user having none
            QCOMPARE(s.Prenoms, QStringList{"Zoé"});
            s.Options.TraiterFormatDateDeNaissance = !s.Options.TraiterFormatDateDeNaissance;
            s.ListeDiscco.At(0)->DefinirAbreviation("Philo à moi");
            QCOMPARE(EcrireConfiguration(s.FichierConfiguration, s.Options), QString());
            QCOMPARE(SauverDISCCO(s.ListeDiscco, s.FichierDISCCO), QString());
        }
        Ecrire(inst.Utilisateur() + "/PrenomsAccentues.TXT", "Anaïs\r\n");
        TSession s;
        QCOMPARE(s.Demarrer(inst.Bin()), QString());
        QVERIFY(s.ConfigurationLue);
        QCOMPARE(s.Options.TraiterFormatDateDeNaissance, !TOptions().TraiterFormatDateDeNaissance);
        QCOMPARE(AbreviationDiscipline(s.ListeDiscco, "L0100"), QStringLiteral("Philo à moi"));
        QCOMPARE(s.Prenoms, QStringList{"Anaïs"});
        QCOMPARE(Contenu(inst.Racine.filePath("usr")), installee);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // A first-name list over the stated size is refused at start, with a
    // message, and costs nothing more; one at the size is read.
    void listePrenomsTropGrande_data()
    {
        QTest::addColumn<qint64>("taille");
        QTest::addColumn<bool>("lue");
        QTest::newRow("à la taille permise") << TailleMaxFichierPrenoms << true;
        QTest::newRow("un octet de plus") << TailleMaxFichierPrenoms + 1 << false;
        QTest::newRow("119 Mo") << (qint64(119) << 20) << false;
    }
    void listePrenomsTropGrande()
    {
        QFETCH(qint64, taille);
        QFETCH(bool, lue);
        TInstallation inst;
        const QString fichier = inst.Utilisateur() + "/PrenomsAccentues.TXT";
        QDir().mkpath(inst.Utilisateur());
        {
            // A long first line, then "Zoé": exactly the size asked for.
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(taille - 6));
            QVERIFY(f.seek(taille - 6));
            QCOMPARE(f.write("\r\nZo\xC3\xA9"), 6);
        }
        const TDossiersDonnees d = ChoisirDossiersDonnees(inst.Bin(), inst.Utilisateur());
        TSession s;
        const QString message = s.Demarrer(d);
        QCOMPARE(s.PrenomsDuFichier, lue);
        if (lue) {
            QCOMPARE(message, QString());
            QCOMPARE(s.Prenoms.last(), QStringLiteral("Zoé"));
        } else {
            QCOMPARE(s.Prenoms, PrenomsIntegres());
            QVERIFY2(message.startsWith(QStringLiteral("La liste de prénoms %1 fait %2 Mo, plus que les 4,0 Mo")
                                            .arg(QDir::toNativeSeparators(fichier),
                                                 QString::number(double(taille) / (1 << 20), 'f', 1).replace(u'.', u','))),
                     qPrintable(message));
        }
    }

    void disccoIntrouvable_data()
    {
        QTest::addColumn<bool>("installe");
        QTest::newRow("portable") << false;
        QTest::newRow("installed") << true;
    }
    void disccoIntrouvable()
    {
        // The box names the file the program looked for last.
        QFETCH(bool, installe);
        TInstallation inst;
        QFile::remove(inst.Partage() + "/DISCCO.XML");
        const QString bin = installe ? inst.Bin() : inst.Racine.filePath("portable");
        QDir().mkpath(bin);
        const TDossiersDonnees d = ChoisirDossiersDonnees(bin, inst.Utilisateur());
        QCOMPARE(PreparerDossiersDonnees(d), QString());
        TSession s;
        const QString attendu = (installe ? inst.Partage() : bin) + "/DISCCO.XML";
        QCOMPARE(s.Demarrer(d), QStringLiteral("Le fichier \"%1\" est introuvable !\nLes codes \"discipline\" ne "
                                               "pourront pas être traduits !")
                                    .arg(QDir::toNativeSeparators(attendu)));
    }

    // The real command-line tool in a folder its user cannot write, holding
    // DISCCO.XML: the options come from the user's folder, the table from
    // beside the executable, and neither folder is written.
    void ligneDeCommandeDansUnDossierProtege()
    {
#ifndef Q_OS_UNIX
        QSKIP("permissions set the POSIX way");
#else
        const std::optional<QStringList> lanceur = LanceurSansDroits();
        if (!lanceur)
            QSKIP(SansLanceur);
        QTemporaryDir racine;
        const QString app = racine.filePath("app"), config = racine.filePath("config");
        const QString cli = app + "/plexa-export-cli";
        QDir().mkpath(app);
        QVERIFY(QFile::copy(QStringLiteral(PLEXA_CLI), cli));
        Ecrire(app + "/DISCCO.XML", Discco);
        Ecrire(racine.filePath("sts.xml"), PersonnelsUnProfesseur);
        TOptions options;
        options.UtiliserDISCCOXML = false;
        QDir().mkpath(config + "/Orvik/plexa-export");
        QCOMPARE(EcrireConfiguration(config + "/Orvik/plexa-export/PLEXAExport.xml", options), QString());
        const auto ouvert = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        const auto protege = ouvert & ~QFile::Permissions(QFile::WriteOwner);
        QVERIFY(QFile::setPermissions(racine.path(), ouvert));
        // Open to all: a stray write would succeed there and show.
        QVERIFY(QFile::setPermissions(config + "/Orvik/plexa-export", ouvert | QFile::WriteGroup | QFile::WriteOther));
        QVERIFY(QFile::setPermissions(app, protege));
        const auto avant = Contenu(racine.path());

        auto lancer = [&](const QStringList& arguments) {
            QProcess p;
            const QStringList commande =
                *lanceur + QStringList{"env", "XDG_CONFIG_HOME=" + config, cli, "--staff", racine.filePath("sts.xml")}
                + arguments;
            p.start(commande.first(), commande.mid(1));
            p.waitForFinished(60000);
            // A missing table shows as a failure, with the messages.
            const QString erreurs = QString::fromUtf8(p.readAllStandardError());
            const bool introuvable = erreurs.contains(QStringLiteral("introuvable"));
            return std::make_pair(introuvable ? -1 : p.exitCode(),
                                  QString::fromUtf8(p.readAllStandardOutput()) + (introuvable ? erreurs : QString()));
        };
        // The table beside the executable...
        QCOMPARE(lancer({"--set", "UtiliserDISCCOXML=1", "--tree"}),
                 std::make_pair(0, QStringLiteral("Etablissement\n  Professeurs\n    Philo installée\n      M. LEGRAND "
                                                  "François\n")));
        // ...and the options of the user's folder, which turn it off.
        const auto [statut, sortie] = lancer({"--tree"});
        QCOMPARE(statut, 0);
        QVERIFY2(sortie.startsWith(QStringLiteral("Etablissement\n  Professeurs\n    PHILO\n")), qPrintable(sortie));
        QCOMPARE(Contenu(racine.path()), avant);
        QVERIFY(QFile::setPermissions(app, ouvert));
#endif
    }
};

QTEST_GUILESS_MAIN(TestDossiersDonnees)
#include "tst_dossiersdonnees.moc"
