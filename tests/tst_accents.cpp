#include <QtTest>

#include "text/Accents.h"
#include "text/Normalisation.h"

namespace {

QByteArray EnUtf16(const QString& texte, bool grosBoutiste)
{
    QByteArray octets = grosBoutiste ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : texte) {
        const char fort = char(c.unicode() >> 8), faible = char(c.unicode() & 0xFF);
        octets += grosBoutiste ? fort : faible;
        octets += grosBoutiste ? faible : fort;
    }
    return octets;
}

}  // namespace

class TestAccents : public QObject {
    Q_OBJECT
private slots:
    void sansAccents();
    void posSansCasse_data();
    void posSansCasse();
    void listeIntegree();
    void accentuePrenom_data();
    void accentuePrenom();
    void casseDesCapitalesAccentuees();
    void listeModifiee();
    void lignesFichier_data();
    void lignesFichier();
    void entreeCodePage850();
    void chargerFichier();
};

void TestAccents::sansAccents()
{
    const QString plies = QStringLiteral(
        "\u00E0\u00E2\u00E4\u0192\u201E\u2026\u2020\u017D\u008F\u00A0\u00A6"
        "\u00E7\u20AC\u2021"
        "\u00E8\u00E9\u00EA\u00EB\u201A\u02C6\u2030\u0160\u0090"
        "\u00EE\u00EF\u2039\u0152\u008D"
        "\u00F4\u00F6\u201C\u201D\u2022\u2122\u00A2"
        "\u00F9\u00FB\u00FC\u0081\u2013\u2014\u0161\u00A3");
    QCOMPARE(plies.size(), 43);
    QCOMPARE(SansAccents(plies), QStringLiteral("aaaaaaaaaaacccdddddddddiiiiiooooooouuuuuuuu")
                                     .replace(u'd', u'e'));
    // Outside the table: other accented small letters, every accented capital, ASCII.
    const QString gardes = QStringLiteral("\u00E1\u00ED\u00F3\u00FA\u00F1\u00FF\u00E5\u00EC\u00F2"
                                          "\u0153\u00E6\u00C0\u00C9\u00C7\u00DD\u0178AZaz -'");
    QCOMPARE(SansAccents(gardes), gardes);
    QCOMPARE(SansAccents(QStringLiteral("Hélène-Françoise")), QStringLiteral("Helene-Francoise"));
    QCOMPARE(SansAccents(QString()), QString());
}

void TestAccents::posSansCasse_data()
{
    QTest::addColumn<QString>("motif");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("position");
    QTest::newRow("debut") << "Leo" << "LEONARD" << 1;
    QTest::newRow("milieu") << "nard" << "LEONARD" << 4;
    QTest::newRow("premiere occurrence") << "leo" << "LEOPOLD-LEO" << 1;
    QTest::newRow("absent") << "Zoe" << "LEONARD" << 0;
    QTest::newRow("motif vide") << "" << "LEONARD" << 0;
    QTest::newRow("texte vide") << "a" << "" << 0;
    QTest::newRow("capitale accentuee") << QStringLiteral("é") << QStringLiteral("É") << 0;
    QTest::newRow("accent identique") << QStringLiteral("Éloise") << QStringLiteral("ÉLOISE") << 1;
}

void TestAccents::posSansCasse()
{
    QFETCH(QString, motif);
    QFETCH(QString, texte);
    QFETCH(int, position);
    QCOMPARE(PosSansCasse(motif, texte), position);
}

void TestAccents::listeIntegree()
{
    const QStringList liste = PrenomsIntegres();
    QCOMPARE(liste.size(), 221);
    QCOMPARE(liste.first(), QStringLiteral("Abélard"));
    QCOMPARE(liste.at(1), QStringLiteral("Abélia"));
    QCOMPARE(liste.at(72), QStringLiteral("François"));
    QCOMPARE(liste.last(), QStringLiteral("Zoé"));
    QCOMPARE(liste.indexOf(QStringLiteral("Noé")) + 1, liste.indexOf(QStringLiteral("Noël")));
    // Sorted with accents ignored, so that an entry that begins another comes first.
    for (qsizetype i = 1; i < liste.size(); ++i) {
        const QString avant = SansAccents(liste.at(i - 1)).toLower();
        const QString apres = SansAccents(liste.at(i)).toLower();
        QVERIFY2(avant < apres, qPrintable(liste.at(i - 1) + " / " + liste.at(i)));
        QCOMPARE(liste.at(i), liste.at(i).trimmed());
    }
}

void TestAccents::accentuePrenom_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("capitalise");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("CHLOE") << "CHLOE" << false << QStringLiteral("Chloé");
    QTest::newRow("THERESE") << "THERESE" << false << QStringLiteral("Thérèse");
    QTest::newRow("LOIC") << "LOIC" << false << QStringLiteral("Loïc");
    QTest::newRow("apres le tiret") << "JEAN-FRANCOIS" << false << QStringLiteral("JEAN-François");
    QTest::newRow("apres le tiret, capitalise") << "JEAN-FRANCOIS" << true << QStringLiteral("Jean-François");
    QTest::newRow("JEAN-LEO") << "JEAN-LEO" << false << QStringLiteral("JEAN-Léo");
    QTest::newRow("entree plus courte d'abord") << "FRANCOISE" << false << QStringLiteral("FrançoisE");
    QTest::newRow("entree plus courte, capitalise") << "FRANCOISE" << true << QStringLiteral("Françoise");
    QTest::newRow("AIMERIC") << "AIMERIC" << false << QStringLiteral("AiméRIC");
    QTest::newRow("LEONARD") << "LEONARD" << false << QStringLiteral("LéoNARD");
    QTest::newRow("ZOEY") << "ZOEY" << true << QStringLiteral("Zoéy");
    QTest::newRow("NOEL") << "NOEL" << true << QStringLiteral("Noél");
    QTest::newRow("MARIE-NOELLE") << "MARIE-NOELLE" << true << QStringLiteral("Marie-Noélle");
    QTest::newRow("BERENGERE") << "BERENGERE" << true << QStringLiteral("Bérengere");
    QTest::newRow("toutes les occurrences") << "LEOPOLD-LEO" << false << QStringLiteral("LéoPOLD-Léo");
    QTest::newRow("apres le second tiret") << "ANNE-MARIE-HELENE" << false << "ANNE-MARIE-HELENE";
    QTest::newRow("deja accentue") << QStringLiteral("HÉLÈNE") << false << QStringLiteral("HÉLÈNE");
    QTest::newRow("inconnu") << "KYLIAN" << false << "KYLIAN";
    QTest::newRow("vide") << "" << false << "";
}

void TestAccents::accentuePrenom()
{
    QFETCH(QString, nom);
    QFETCH(bool, capitalise);
    QFETCH(QString, attendu);
    const QStringList liste = PrenomsIntegres();
    QCOMPARE(AccentuePrenom(liste, capitalise ? NomPropre(nom) : nom), attendu);
    QCOMPARE(AccentuePrenom({}, nom), nom);
    QCOMPARE(AccentuePrenom({QString(), QString()}, nom), nom);
}

void TestAccents::casseDesCapitalesAccentuees()
{
    const QStringList liste = PrenomsIntegres();
    // A hyphenated name gets a second call, as the readers do: the first
    // matches after the hyphen ("François" comes before "Hélène"), the second at the start.
    const QString une = AccentuePrenom(liste, QStringLiteral("HELENE-FRANCOISE"));
    QCOMPARE(une, QStringLiteral("HELENE-FrançoisE"));
    QCOMPARE(AccentuePrenom(liste, une), QStringLiteral("Hélène-FrançoisE"));
    QCOMPARE(AccentuePrenom(liste, AccentuePrenom(liste, NomPropre("HELENE-FRANCOISE"))),
             QStringLiteral("Hélène-Françoise"));

    // Capitals are not folded: the match needs the same accented capital,
    // while the replacement then ignores the case of accented letters too.
    const QStringList eloise{QStringLiteral("Éloïse")};
    QCOMPARE(AccentuePrenom(eloise, QStringLiteral("ELOISE")), QStringLiteral("ELOISE"));
    QCOMPARE(AccentuePrenom(eloise, QStringLiteral("éloise")), QStringLiteral("éloise"));
    QCOMPARE(AccentuePrenom(eloise, QStringLiteral("ÉLOISE-éloise")), QStringLiteral("Éloïse-Éloïse"));
}

void TestAccents::listeModifiee()
{
    QStringList liste = PrenomsIntegres();
    QCOMPARE(AccentuePrenom(liste, "CHLOE"), QStringLiteral("Chloé"));
    liste[liste.indexOf(QStringLiteral("Chloé"))] = QStringLiteral("Chloë");
    QCOMPARE(AccentuePrenom(liste, "CHLOE"), QStringLiteral("Chloë"));
    // An entry with blanks only matches a name holding the same blanks.
    const QStringList abelia{QStringLiteral("Abélia  ")};
    QCOMPARE(AccentuePrenom(abelia, "ABELIA"), QStringLiteral("ABELIA"));
    QCOMPARE(AccentuePrenom(abelia, "ABELIA  X"), QStringLiteral("Abélia  X"));
}

void TestAccents::lignesFichier_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QStringList>("lignes");
    const QStringList chloeNoel{QStringLiteral("Chloé"), QStringLiteral("Noël")};
    QTest::newRow("marque UTF-8") << QByteArray("\xEF\xBB\xBF" "Chlo\xC3\xA9\r\nNo\xC3\xABl\r\n") << chloeNoel;
    QTest::newRow("marque UTF-16LE") << EnUtf16(QStringLiteral("Chloé\r\nNoël\r\n"), false) << chloeNoel;
    QTest::newRow("marque UTF-16BE") << EnUtf16(QStringLiteral("Chloé\nNoël"), true) << chloeNoel;
    QTest::newRow("UTF-8 sans marque") << QByteArray("Chlo\xC3\xA9\nNo\xC3\xABl\n") << chloeNoel;
    QTest::newRow("Windows-1252") << QByteArray("Chlo\xE9\r\nNo\xEBl") << chloeNoel;
    // Only the last byte is not UTF-8: a cut sequence, not a pending one.
    QTest::newRow("Windows-1252 fini par une lettre accentuee")
        << QByteArray("Jean\r\nJos\xE9") << QStringList{"Jean", QStringLiteral("José")};
    QTest::newRow("Windows-1252 octets indefinis")
        << QByteArray("\x81\x8D\x8F\x90\x9D\x80") << QStringList{QStringLiteral("\u0081\u008D\u008F\u0090\u009D\u20AC")};
    QTest::newRow("tabulations et blancs gardes")
        << QByteArray("\tL\xC3\xA9" "a\t\r\nAb\xC3\xA9lia   \r\n") << QStringList{QStringLiteral("    Léa    "), QStringLiteral("Abélia   ")};
    QTest::newRow("fins de ligne melangees") << QByteArray("A\r\nB\nC\rD") << QStringList{"A", "B", "C", "D"};
    QTest::newRow("CR puis CR LF") << QByteArray("A\r\r\nB\r\n") << QStringList{"A", "", "B"};
    QTest::newRow("lignes vides") << QByteArray("A\n\n\nB\n\n") << QStringList{"A", "", "", "B", ""};
    QTest::newRow("fin de ligne seule") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("marque seule") << QByteArray("\xEF\xBB\xBF") << QStringList{};
    QTest::newRow("vide") << QByteArray() << QStringList{};
}

void TestAccents::lignesFichier()
{
    QFETCH(QByteArray, octets);
    QFETCH(QStringList, lignes);
    QCOMPARE(LignesFichierPrenoms(octets), lignes);
}

void TestAccents::entreeCodePage850()
{
    // "François" and "Hélène" saved in code page 850: ç is 87, é 82, è 8A.
    const QStringList liste = LignesFichierPrenoms(QByteArray("Fran\x87ois\r\nH\x82l\x8Ane\r\n"));
    QCOMPARE(liste, (QStringList{QStringLiteral("Fran\u2021ois"), QStringLiteral("H\u201Al\u0160ne")}));
    QCOMPARE(AccentuePrenom(liste, "FRANCOIS"), QStringLiteral("Fran\u2021ois"));
    QCOMPARE(AccentuePrenom(liste, "JEAN-HELENE"), QStringLiteral("JEAN-H\u201Al\u0160ne"));
}

void TestAccents::chargerFichier()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath("PrenomsAccentues.TXT");
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Zo\xE9\r\nL\xE9o\r\n");
    f.close();

    QStringList lignes{"ancienne"};
    QVERIFY(ChargerFichierPrenoms(fichier, &lignes));
    QCOMPARE(lignes, (QStringList{QStringLiteral("Zoé"), QStringLiteral("Léo")}));

    // Unreadable: the caller's list stays as it was.
    QVERIFY(!ChargerFichierPrenoms(dossier.filePath("absent.TXT"), &lignes));
    QVERIFY(!ChargerFichierPrenoms(dossier.path(), &lignes));
    QCOMPARE(lignes, (QStringList{QStringLiteral("Zoé"), QStringLiteral("Léo")}));

    QVERIFY(QFile::resize(fichier, 0));
    QVERIFY(ChargerFichierPrenoms(fichier, &lignes));
    QVERIFY(lignes.isEmpty());
}

QTEST_GUILESS_MAIN(TestAccents)
#include "tst_accents.moc"
