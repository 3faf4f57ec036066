// The command-line tool, run in-process on its argument list.
#include "FichiersTest.h"
#include "cli/Cli.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct TSortie {
    int Statut = 0;
    QString Sortie, Erreurs;
};

TSortie Lancer(const QStringList& arguments, const QString& dossier)
{
    TSortie r;
    QTextStream sortie(&r.Sortie), erreurs(&r.Erreurs);
    r.Statut = ExecuterLigneDeCommande(arguments, dossier, sortie, erreurs);
    return r;
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void arbreSeulDansUnDossierVide()
    {
        QTemporaryDir dossier;
        const TSortie r = Lancer({"--tree"}, dossier.path());
        QCOMPARE(r.Statut, 0);
        QCOMPARE(r.Sortie, QStringLiteral("Etablissement\n"));
        QVERIFY(r.Erreurs.contains(QStringLiteral("DISCCO.XML\" est introuvable !")));
        QVERIFY(QDir(dossier.path()).entryList(QDir::Files).isEmpty()); // nothing written in the folder
    }

    void erreursDUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown") << QStringList{"--frobnicate"};
        QTest::newRow("set key") << QStringList{"--set", "Inconnu=1"};
        QTest::newRow("set value") << QStringList{"--set", "AccentuerPrenoms=yes"};
        QTest::newRow("export form") << QStringList{"--export", "Professeurs"};
        QTest::newRow("missing file") << QStringList{"--staff"};
    }
    void erreursDUsage()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dossier;
        const TSortie r = Lancer(arguments, dossier.path());
        QCOMPARE(r.Statut, 1);
        QVERIFY(r.Erreurs.contains(QStringLiteral("usage: plexa-export-cli")));
        QVERIFY(r.Sortie.isEmpty());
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
        coupe.write(QByteArray(Personnels).left(120));
        coupe.close();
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
        QVERIFY(r.Erreurs.contains(QStringLiteral("0 Secteurs administratifs\n0 Administratifs\n1 Disciplines de professeurs\n1 Professeurs")));
        QVERIFY(r.Erreurs.contains(QStringLiteral("Exportation CSV terminée !\n1 utilisateurs")));
        QVERIFY(r.Erreurs.contains(QStringLiteral("Il n'y a pas d'utilisateurs à exporter !")));
        QCOMPARE(r.Sortie, QStringLiteral("Etablissement\n  Professeurs\n    PHILO\n      M. LEGRAND François\n"));
        QFile lu(csv);
        QVERIFY(lu.open(QIODevice::ReadOnly));
        QCOMPARE(lu.readAll(), QByteArray("Professeurs;PHILO;M.;Fran\xe7ois;LEGRAND;;7;ENS;;\r\n"));
        QVERIFY(!QFile::exists(dossier.filePath("e.csv")));
    }

    void echantillons()
    {
        const QString personnels = QStringLiteral(PLEXA_SAMPLES "/sts_emp_0990001X_2026.xml");
        const QString eleves = QStringLiteral(PLEXA_SAMPLES "/ExportXML_ElevesSansAdresses.zip");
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
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
