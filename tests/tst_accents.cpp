/*
 * Qt Test cases for the accent tools. They cover folding accented letters away, case-blind search,
 * giving capitalised first names back their accents from a first-name list, and reading and
 * rewriting that list's file in several encodings. The plain scan AccentuePrenom serves as the
 * reference, and the prebuilt index TIndexPrenoms must always agree with it. Most slots are
 * data-driven: each X_data slot fills the rows that X then fetches and checks. EnUtf16 builds the
 * byte-order-marked UTF-16 input used by the encoding rows.
 */
#include <QtTest>

#include "text/Accents.h"
#include "text/Normalisation.h"

namespace {

// Writes the byte-order mark, then each UTF-16 unit in the chosen order. For example, 'é' (U+00E9)
// gives E9 00 little-endian and 00 E9 big-endian.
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

// Each *_data slot supplies the rows that the slot of the same name fetches with QFETCH.
class TestAccents : public QObject {
    Q_OBJECT
private slots:
    void sansAccents();
    void posSansCasse_data();
    void posSansCasse();
    void recherchePliee_data();
    void recherchePliee();
    void listeIntegree();
    void accentuePrenom_data();
    void accentuePrenom();
    void casseDesCapitalesAccentuees();
    void listeModifiee();
    void indexCommeLaListe();
    void lignesFichier_data();
    void lignesFichier();
    void entreeCodePage850();
    void chargerFichier();
    void fichierReecrit_data();
    void fichierReecrit();
};

void TestAccents::sansAccents()
{
    // The 43 characters SansAccents folds, grouped by result: 11 to a, 3 to c, 9 to e, 5 to i, 7
    // to o and 8 to u. They include what code-page-850 accents become when read as Windows-1252,
    // such as U+2021 for the byte of ç.
    const QString plies = QStringLiteral(
        "\u00E0\u00E2\u00E4\u0192\u201E\u2026\u2020\u017D\u008F\u00A0\u00A6"
        "\u00E7\u20AC\u2021"
        "\u00E8\u00E9\u00EA\u00EB\u201A\u02C6\u2030\u0160\u0090"
        "\u00EE\u00EF\u2039\u0152\u008D"
        "\u00F4\u00F6\u201C\u201D\u2022\u2122\u00A2"
        "\u00F9\u00FB\u00FC\u0081\u2013\u2014\u0161\u00A3");
    // Pins the count, so a character dropped from the string fails here rather than shifting the
    // groups.
    QCOMPARE(plies.size(), 43);
    // The e group is written as d and then replaced, so all nine characters of that group are
    // expected to fold to e.
    QCOMPARE(SansAccents(plies), QStringLiteral("aaaaaaaaaaacccdddddddddiiiiiooooooouuuuuuuu")
                                     .replace(u'd', u'e'));
    // Outside the table: other accented small letters, every accented capital, ASCII.
    const QString gardes = QStringLiteral("\u00E1\u00ED\u00F3\u00FA\u00F1\u00FF\u00E5\u00EC\u00F2"
                                          "\u0153\u00E6\u00C0\u00C9\u00C7\u00DD\u0178AZaz -'");
    // Every one of these must come back unchanged: folding is limited to the table above.
    QCOMPARE(SansAccents(gardes), gardes);
    QCOMPARE(SansAccents(QStringLiteral("Hélène-Françoise")), QStringLiteral("Helene-Francoise"));
    // A null string folds to an empty result and does not fail.
    QCOMPARE(SansAccents(QString()), QString());
}

// Positions are 1-based and 0 means not found; an empty pattern gives 0. Case is ignored for plain
// letters only, so é does not match É, while the same capital É does.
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

// PlieRecherche folds a typed search and ContientPlie looks for it in unfolded text. Folding goes
// beyond French letters and turns a no-break space into a plain space; an empty search is always
// found.
void TestAccents::recherchePliee_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<bool>("trouve");
    QTest::newRow("accents et casse") << QStringLiteral("Mme VARLIN Hélène Marie") << "helene" << true;
    QTest::newRow("capitales accentuees") << QStringLiteral("ÉLODIE ÇA ÀÏÔ") << QStringLiteral("elodie ca aio") << true;
    QTest::newRow("saisie accentuee") << "HELENE" << QStringLiteral("Hélène") << true;
    // The typed text does not include "Ŀuka", so this row only checks that Ú, Ñ and Å fold.
    QTest::newRow("hors du francais") << QStringLiteral("NÚÑEZ Åsa Ŀuka") << QStringLiteral("nunez asa") << true;
    QTest::newRow("espace insecable") << QStringLiteral("3e\u00A01") << "3E 1" << true;
    QTest::newRow("identifiant") << "403718307AX" << "8307ax" << true;
    QTest::newRow("fin du texte") << "2NDE1" << "nde1" << true;
    QTest::newRow("plus long que le texte") << "2NDE" << "2nde1" << false;
    QTest::newRow("autre lettre") << QStringLiteral("Hélène") << "hal" << false;
    // Œ and œ fold to the same ligature and are not spread into two letters.
    QTest::newRow("ligature gardee") << QStringLiteral("Œdipe") << QStringLiteral("œdipe") << true;
    QTest::newRow("saisie vide") << "ABC" << "" << true;
    QTest::newRow("texte vide") << "" << "a" << false;
}

void TestAccents::recherchePliee()
{
    QFETCH(QString, texte);
    QFETCH(QString, saisie);
    QFETCH(bool, trouve);
    const QString motif = PlieRecherche(saisie);
    // The folded search keeps its length, character for character.
    QCOMPARE(motif.size(), saisie.size());
    QCOMPARE(ContientPlie(texte, motif), trouve);
    // Folding the text first finds the same.
    QCOMPARE(PlieRecherche(texte).contains(motif), trouve);
}

// The built-in list has 221 names in a fixed order; Noé sits directly before Noël.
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

// Each row's input is the accented name folded and uppercased, and the expected result is the
// accented form.
void TestAccents::accentuePrenom_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("attendu");
    // As the readers call it: capitalised first, a second call when a hyphen is left.
    const QStringList accentues{"Chloé", "Thérèse", "Loïc", "Jean-François", "Françoise", "Hélène-Françoise",
                                "Noël", "Marie-Noëlle", "Bérengère", "Léonard", "Léopold-Léo",
                                "Anne-Marie-Hélène", "José", "Marie Noëlle", "Hélène  Chloé", "Léo-"};
    for (const QString& a : accentues)
        QTest::newRow(qPrintable(a)) << SansAccents(a).toUpper() << a;
    // These look like listed names but are not in the list, so only the NomPropre capitalisation
    // remains.
    for (const char* inchange : {"Joseph", "Josette", "Aimeric", "Zoey", "Jean-Pierre", "Noelline"})
        QTest::newRow(inchange) << QString::fromLatin1(inchange).toUpper() << QString::fromLatin1(inchange);
    // NomPropre lowercases the accented capitals here; the accents are kept and nothing in the
    // list changes them.
    QTest::newRow("deja accentue") << QStringLiteral("HÉLÈNE") << QStringLiteral("Hélène");
    QTest::newRow("vide") << "" << "";
}

void TestAccents::accentuePrenom()
{
    QFETCH(QString, nom);
    QFETCH(QString, attendu);
    const QStringList liste = PrenomsIntegres();
    // Runs the way the readers call it: capitalise, accent, then a second pass only when a hyphen
    // remains.
    QString r = AccentuePrenom(liste, NomPropre(nom));
    const QString une = r;
    if (r.contains(u'-'))
        r = AccentuePrenom(liste, r);
    QCOMPARE(r, attendu);
    QCOMPARE(une, r); // the second call changes nothing
    // The index must reach the final form in a single call.
    QCOMPARE(TIndexPrenoms(liste).Accentuer(NomPropre(nom)), attendu);
    // An empty list, or one holding only null strings, leaves the name as given.
    QCOMPARE(AccentuePrenom({}, nom), nom);
    QCOMPARE(AccentuePrenom({QString(), QString()}, nom), nom);
}

void TestAccents::casseDesCapitalesAccentuees()
{
    // Capitals are not folded: an entry with an accented capital needs that
    // capital (in either case) in the name; a name already accented is left.
    const QStringList eloise{QStringLiteral("Éloïse")};
    // The entry starts with É, so the name ELOISE, which lacks it, is not matched.
    QCOMPARE(AccentuePrenom(eloise, QStringLiteral("ELOISE")), QStringLiteral("ELOISE"));
    // Both parts carry an É or é, so both are replaced; the capital's case does not matter.
    QCOMPARE(AccentuePrenom(eloise, QStringLiteral("ÉLOISE-éloise")), QStringLiteral("Éloïse-Éloïse"));
    QCOMPARE(AccentuePrenom(PrenomsIntegres(), QStringLiteral("HÉLÈNE")), QStringLiteral("HÉLÈNE"));
}

void TestAccents::listeModifiee()
{
    QStringList liste = PrenomsIntegres();
    // The list is read on each call: editing an entry changes the very next result.
    QCOMPARE(AccentuePrenom(liste, "CHLOE"), QStringLiteral("Chloé"));
    liste[liste.indexOf(QStringLiteral("Chloé"))] = QStringLiteral("Chloë");
    QCOMPARE(AccentuePrenom(liste, "CHLOE"), QStringLiteral("Chloë"));
    // An entry with blanks only matches a name holding the same blanks, then a word end.
    const QStringList abelia{QStringLiteral("Abélia  ")};
    // After the entry's two blanks the name must reach a word end. "ABELIA" is too short, "ABELIA
    // X" has X there, and with three blanks the third blank ends the word.
    QCOMPARE(AccentuePrenom(abelia, "ABELIA"), QStringLiteral("ABELIA"));
    QCOMPARE(AccentuePrenom(abelia, "ABELIA  X"), QStringLiteral("ABELIA  X"));
    QCOMPARE(AccentuePrenom(abelia, "ABELIA   X"), QStringLiteral("Abélia   X"));
    // An entry may span words; the first entry in list order that fits wins.
    const QStringList deuxMots{QStringLiteral("Marie-Hélène"), QStringLiteral("Marie"), QStringLiteral("Hélène")};
    // The compound entry comes first, so it takes the whole of MARIE-HELENE; ANNE is not in the
    // list and stays in capitals.
    QCOMPARE(AccentuePrenom(deuxMots, "MARIE-HELENE"), QStringLiteral("Marie-Hélène"));
    QCOMPARE(AccentuePrenom(deuxMots, "ANNE-MARIE-HELENE"), QStringLiteral("ANNE-Marie-Hélène"));
    // Without the compound entry, each word is accented separately.
    QCOMPARE(AccentuePrenom(deuxMots.mid(1), "MARIE-HELENE"), QStringLiteral("Marie-Hélène"));
    const QStringList marieDabord{QStringLiteral("Marie"), QStringLiteral("Marie-Hélène")};
    // Marie matches first and uses up MARIE; the remaining HELENE fits no entry left, so it stays
    // as it is.
    QCOMPARE(AccentuePrenom(marieDabord, "MARIE-HELENE"), QStringLiteral("Marie-HELENE"));
}

// The import's index gives exactly what the plain scan gives, whatever the list.
void TestAccents::indexCommeLaListe()
{
    // Adds edge entries to the built-in list: a null string, a compound, an accented capital,
    // inner, leading and trailing blanks, a leading hyphen, a code-page-850 character, a no-break
    // space and ß.
    QStringList liste = PrenomsIntegres();
    liste << QString() << QStringLiteral("Marie-Hélène") << QStringLiteral("Éloïse") << QStringLiteral("Jean Noël")
          << QStringLiteral("Léa") << QStringLiteral("-Léo") << QStringLiteral(" Zoé") << QStringLiteral("Chloé ")
          << QStringLiteral("Fran\u2021ois") << QStringLiteral("\u00A0nna") << QStringLiteral("Straße");
    QStringList noms;
    // For each entry, builds ten names around it: folded, upper, capitalised, doubled with a
    // hyphen, after JEAN-, before " X", one character short, with an S added, raw and raw upper.
    for (const QString& e : liste) {
        const QString plie = SansAccents(e);
        noms << plie << plie.toUpper() << NomPropre(plie) << plie + u'-' + plie << "JEAN-" + plie.toUpper()
             << plie.toUpper() + " X" << plie.left(plie.size() - 1) << plie + u'S' << e << e.toUpper();
    }
    // A few more odd names: empty, blanks, lone and doubled hyphens, and three-part compounds.
    noms << "" << "-" << " " << "--" << "A--B" << "MARIE-HELENE-ANNE" << "JEAN NOEL-LEA" << "ANNA" << "STRASSE"
         << QStringLiteral("\u00A0NNA") << QStringLiteral("ÉLOISE ÉLOISE");
    const TIndexPrenoms index(liste);
    int accentues = 0;
    for (const QString& nom : noms) {
        const QString attendu = AccentuePrenom(liste, nom);
        QCOMPARE(index.Accentuer(nom), attendu);
        accentues += attendu != nom;
    }
    // More than a quarter of the names were really changed, so the equality above is not true only
    // by leaving names alone.
    QVERIFY(accentues > noms.size() / 4); // the comparison covered real replacements
    // A default-built index changes nothing.
    QCOMPARE(TIndexPrenoms().Accentuer(QStringLiteral("CHLOE")), QStringLiteral("CHLOE"));
}

// Bytes to lines. UTF-8 and UTF-16 marks are recognised, unmarked UTF-8 is accepted, and anything
// else is read as Windows-1252.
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
    // Bytes with no Windows-1252 character come through as the control code of the same value,
    // while 0x80 gives the euro sign.
    QTest::newRow("Windows-1252 octets indefinis")
        << QByteArray("\x81\x8D\x8F\x90\x9D\x80") << QStringList{QStringLiteral("\u0081\u008D\u008F\u0090\u009D\u20AC")};
    // A tab becomes four spaces, and blanks at either end of a line are kept.
    QTest::newRow("tabulations et blancs gardes")
        << QByteArray("\tL\xC3\xA9" "a\t\r\nAb\xC3\xA9lia   \r\n") << QStringList{QStringLiteral("    Léa    "), QStringLiteral("Abélia   ")};
    QTest::newRow("fins de ligne melangees") << QByteArray("A\r\nB\nC\rD") << QStringList{"A", "B", "C", "D"};
    // A lone CR ends a line, so CR then CR LF gives an empty line between A and B.
    QTest::newRow("CR puis CR LF") << QByteArray("A\r\r\nB\r\n") << QStringList{"A", "", "B"};
    // Only the last line end adds no line: the trailing "\n\n" leaves one empty line.
    QTest::newRow("lignes vides") << QByteArray("A\n\n\nB\n\n") << QStringList{"A", "", "", "B", ""};
    QTest::newRow("fin de ligne seule") << QByteArray("\r\n") << QStringList{""};
    // A mark with nothing after it, like empty input, gives no lines at all.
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
    // The bytes stay as Windows-1252 characters and are not turned into the intended letters.
    QCOMPARE(liste, (QStringList{QStringLiteral("Fran\u2021ois"), QStringLiteral("H\u201Al\u0160ne")}));
    // The entry still matches, because SansAccents folds those characters (see the table in
    // sansAccents). JEAN is not an entry, so only the HELENE part is replaced.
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

    // Starts with a stale line to show that a successful load replaces the list instead of
    // appending to it.
    QStringList lignes{"ancienne"};
    QVERIFY(ChargerFichierPrenoms(fichier, &lignes));
    QCOMPARE(lignes, (QStringList{QStringLiteral("Zoé"), QStringLiteral("Léo")}));

    // Unreadable: the caller's list stays as it was.
    QVERIFY(!ChargerFichierPrenoms(dossier.filePath("absent.TXT"), &lignes));
    // A folder path fails like a missing file.
    QVERIFY(!ChargerFichierPrenoms(dossier.path(), &lignes));
    QCOMPARE(lignes, (QStringList{QStringLiteral("Zoé"), QStringLiteral("Léo")}));

    // An empty file loads with success and leaves an empty list.
    QVERIFY(QFile::resize(fichier, 0));
    QVERIFY(ChargerFichierPrenoms(fichier, &lignes));
    QVERIFY(lignes.isEmpty());
}

// Expands to main; the two slots defined below are declared in the class, so they still run.
QTEST_GUILESS_MAIN(TestAccents)
void TestAccents::fichierReecrit_data()
{
    // EncodageFichierPrenoms keeps the encoding of the bytes read, and OctetsFichierPrenoms writes
    // the lines with CR LF ends. If a line does not fit Windows-1252, the output switches to UTF-8
    // with a mark.
    QTest::addColumn<QByteArray>("lu");
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QByteArray>("ecrit");
    QTest::newRow("Windows-1252 kept") << QByteArray("Zo\xe9\n") << QStringList{"Zoé", "Œdipe"}
                                       << QByteArray("Zo\xe9\r\n\x8c" "dipe\r\n");
    // A name the code page cannot hold would turn to "?": the file goes to UTF-8 instead.
    QTest::newRow("Windows-1252 outgrown") << QByteArray("Zo\xe9\n") << QStringList{"Zoé", "Ŀ"}
                                           << QByteArray("\xef\xbb\xbfZo\xc3\xa9\r\n\xc4\xbf\r\n");
    QTest::newRow("UTF-8 without mark") << QByteArray("Zo\xc3\xa9\n") << QStringList{"Zoé"}
                                        << QByteArray("Zo\xc3\xa9\r\n");
    // The length is given because the literal holds a zero byte, which would otherwise end it.
    QTest::newRow("UTF-16 BE") << QByteArray("\xfe\xff\0Z", 4) << QStringList{"Z"}
                               << QByteArray("\xfe\xff\0Z\0\r\0\n", 8);
}

void TestAccents::fichierReecrit()
{
    QFETCH(QByteArray, lu);
    QFETCH(QStringList, lignes);
    QFETCH(QByteArray, ecrit);
    const QByteArray octets = OctetsFichierPrenoms(lignes, EncodageFichierPrenoms(lu));
    QCOMPARE(octets, ecrit);
    // What is written reads back to the same lines.
    QCOMPARE(LignesFichierPrenoms(octets), lignes);
}

#include "tst_accents.moc"
