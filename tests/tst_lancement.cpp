// Start-up of both executables: Qt's French texts, and which import a file
// handed to the window goes to.
#include "app/Lancement.h"
#include "app/Traductions.h"
#include <QTemporaryDir>
#include <QtTest>

// Each private slot is run by QtTest as a separate test, and genre once for each row of
// genre_data.
class TestLancement : public QObject {
    Q_OBJECT

private slots:
    void traductionsQt()
    {
        // A false return means Qt's French catalogue could not be loaded; the test is skipped
        // rather than failed because that file comes from a separate system package.
        if (!ChargerTraductionsQt())
            QSKIP("qtbase_fr.qm not found (Debian: qt6-translations-l10n)");
        // A message owned by Qt itself, not by the application, coming back in French with its
        // argument substituted shows the catalogue is installed where QCoreApplication::translate
        // looks.
        QCOMPARE(QCoreApplication::translate("QCommandLineParser", "Unknown option '%1'.").arg("x"),
                 QStringLiteral("Option inconnue \"x\"."));
    }

    void genre_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QByteArray>("contenu"); // written to a temporary file when the path is empty
        QTest::addColumn<int>("genre");          // by content; anything but the staff goes to the students at start-up
        // Plain ints because the column is an int, so QFETCH and the comparison at the end deal
        // with the same type.
        const int P = int(TGenreImport::Personnels), E = int(TGenreImport::Eleves), I = int(TGenreImport::Inconnu);
        QTest::newRow("staff sample") << PLEXA_SAMPLES "/sts_emp_0990001X_2026.xml" << QByteArray() << P;
        QTest::newRow("students archive") << PLEXA_SAMPLES "/ExportXML_ElevesSansAdresses.zip" << QByteArray() << E;
        // These 22 bytes are a bare ZIP end-of-central-directory record, which is all an empty
        // archive holds; it still goes to the students.
        QTest::newRow("empty archive") << QString() << QByteArray("PK\x05\x06" + QByteArray(18, 0)) << E;
        // The length is given explicitly because the UTF-16 bytes contain NULs, which would end a
        // C string early: 2 bytes of byte-order mark plus 10 characters of 2 bytes each make 22.
        QTest::newRow("staff, UTF-16 with BOM")
            << QString() << QByteArray("\xff\xfe<\0S\0T\0S\0_\0E\0D\0T\0/\0>\0", 22) << P;
        QTest::newRow("staff, UTF-16 without BOM") << QString() << QByteArray("<\0S\0T\0S\0_\0E\0D\0T\0/\0>\0", 20) << P;
        QTest::newRow("students XML") << PLEXA_SAMPLES "/eleves/ElevesSansAdresses.xml" << QByteArray() << E;
        // The staff element nested under another root is not enough: only the document's own
        // element decides.
        QTest::newRow("staff root further down") << QString() << QByteArray("<AUTRE><STS_EDT/></AUTRE>") << I;
        QTest::newRow("other XML") << QString() << QByteArray("<?xml version=\"1.0\"?><DISCCO/>") << I;
        QTest::newRow("text") << QString() << QByteArray("Nom;Prénom\r\n") << I;
        QTest::newRow("empty") << QString() << QByteArray("") << I;
        // A path that does not exist gives Inconnu rather than an error.
        QTest::newRow("missing") << "/nulle/part/sts.xml" << QByteArray() << I;
    }
    void genre()
    {
        QFETCH(QString, fichier);
        QFETCH(QByteArray, contenu);
        QFETCH(int, genre);
        // The folder and anything written into it are removed when the test returns.
        QTemporaryDir dossier;
        if (fichier.isEmpty()) {
            // Every generated file is named .xml, even a ZIP or plain text, so the expected kind
            // comes from the content and not from the extension.
            fichier = dossier.filePath("fichier.xml");
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenu);
        }
        QCOMPARE(int(GenreFichier(fichier)), genre);
    }
};

QTEST_GUILESS_MAIN(TestLancement)
#include "tst_lancement.moc"
