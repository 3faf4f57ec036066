/*
 * Qt Test cases pinning the exact output of text helpers that clean, recase, cut and reformat
 * imported names, title codes, dates and separated fields. Most slots are data-driven: a *_data
 * table feeds each row to one slot. Several rows record odd results that are kept on purpose, such
 * as a single pass over repeated characters or a date rebuilt from fixed positions.
 */
#include <QtTest>

#include "text/Normalisation.h"

class TestNormalisation : public QObject {
    Q_OBJECT
private slots:
    void nettoieNom_data();
    void nettoieNom();
    void majusculeASCII();
    void nomPropre_data();
    void nomPropre();
    void majuscules();
    void premierMot_data();
    void premierMot();
    void civilites_data();
    void civilites();
    void dateFrancaise_data();
    void dateFrancaise();
    void champSepare_data();
    void champSepare();
};

// Dots, commas, semicolons and control characters become blanks, and blanks around a hyphen are
// removed, while case and accents are untouched; repeats are merged in a single pass, so three
// hyphens give two, and three or four blanks give two.
void TestNormalisation::nettoieNom_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("point final laisse un blanc") << "  LE GALL.  " << "LE GALL ";
    QTest::newRow("point interne") << "ST.JEAN" << "ST JEAN";
    QTest::newRow("tiret entoure de blancs") << "MARIE - CLAIRE" << "MARIE-CLAIRE";
    QTest::newRow("double tiret") << "JEAN--PIERRE" << "JEAN-PIERRE";
    QTest::newRow("triple tiret en un passage") << "A---B" << "A--B";
    QTest::newRow("point virgule blanc") << "J. , P" << "J  P";
    QTest::newRow("casse gardee") << "Le Gall" << "Le Gall";
    QTest::newRow("trois et quatre blancs") << "A   B    C" << "A  B  C";
    QTest::newRow("point-virgule et controles") << "\t\x01;DUPONT;\r\n" << " DUPONT ";
    QTest::newRow("vide") << "" << "";
    QTest::newRow("accents intacts") << QStringLiteral("É.ÈVE") << QStringLiteral("É ÈVE");
}

void TestNormalisation::nettoieNom()
{
    QFETCH(QString, nom);
    QFETCH(QString, attendu);
    QCOMPARE(NettoieNom(nom), attendu);
}

// Only a to z change; the ASCII codes on either side of them, digits, punctuation and non-ASCII
// letters, dotless i included, come back unchanged.
void TestNormalisation::majusculeASCII()
{
    QCOMPARE(MajusculeASCII(u'a'), QChar(u'A'));
    QCOMPARE(MajusculeASCII(u'z'), QChar(u'Z'));
    for (const char16_t c : {u'A', u'`', u'{', u'1', u'-', u'\u00E9', u'\u00FF', u'\u0131'})
        QCOMPARE(MajusculeASCII(c), QChar(c));
}

// Each word after a blank or hyphen gets a capital and the rest is lowered; an apostrophe does not
// start a word, a leading hyphen leaves the word lowered, and ß stays ß so the length holds.
void TestNormalisation::nomPropre_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("compose tiret") << "JEAN-PIERRE" << "Jean-Pierre";
    QTest::newRow("compose blanc") << "MARIE CLAIRE" << "Marie Claire";
    QTest::newRow("capitale accentuee") << QStringLiteral("JOSÉ") << QStringLiteral("José");
    QTest::newRow("trema") << QStringLiteral("ANAÏS") << QStringLiteral("Anaïs");
    QTest::newRow("initiale accentuee capitale") << QStringLiteral("ÉLODIE") << QStringLiteral("Élodie");
    QTest::newRow("initiale accentuee minuscule") << QStringLiteral("éric") << QStringLiteral("Éric");
    QTest::newRow("apres le tiret") << QStringLiteral("JEAN-éMILE") << QStringLiteral("Jean-Émile");
    QTest::newRow("eszett garde sa longueur") << QStringLiteral("ßTRAßE") << QStringLiteral("ßtraße");
    QTest::newRow("tiret initial") << "-JEAN" << "-jean";
    QTest::newRow("apostrophe") << "D'ARC" << "D'arc";
    QTest::newRow("tiret final") << "JEAN-" << "Jean-";
    QTest::newRow("minuscules") << "anne-marie" << "Anne-Marie";
    QTest::newRow("separateurs repetes") << "A--B  C" << "A--B  C";
    QTest::newRow("une lettre") << "x" << "X";
    QTest::newRow("vide") << "" << "";
}

void TestNormalisation::nomPropre()
{
    QFETCH(QString, nom);
    QFETCH(QString, attendu);
    QCOMPARE(NomPropre(nom), attendu);
}

void TestNormalisation::majuscules()
{
    // Every letter, accented ones too, one character for one.
    QCOMPARE(Majuscules(QStringLiteral("Lefèvre-d'Ornée")), QStringLiteral("LEFÈVRE-D'ORNÉE"));
    // ß is left as is, keeping one character for one, while œ gets its capital.
    QCOMPARE(Majuscules(QStringLiteral("straße œ")), QStringLiteral("STRAßE Œ"));
    QCOMPARE(Majuscules(QString()), QString());
}

// Only a plain space ends the first word: a tab or hyphen does not, and a leading space gives an
// empty word.
void TestNormalisation::premierMot_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("deux mots") << "JEAN PIERRE" << "JEAN";
    QTest::newRow("blanc initial") << " JEAN" << "";
    QTest::newRow("tiret") << "JEAN-PIERRE" << "JEAN-PIERRE";
    QTest::newRow("tabulation") << "JEAN\tPIERRE" << "JEAN\tPIERRE";
    QTest::newRow("vide") << "" << "";
}

void TestNormalisation::premierMot()
{
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(PremierMot(texte), attendu);
}

// Codes are taken as given, with no trimming or case folding: CiviliteIndividu gives Mme for 2 and
// M and Mlle for 3 and L, CiviliteEleve gives Mme only for 2, and every other code, empty
// included, gives M.
void TestNormalisation::civilites_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("individu");
    QTest::addColumn<QString>("eleve");
    QTest::newRow("point") << "." << "M." << "M.";
    QTest::newRow("1") << "1" << "M." << "M.";
    QTest::newRow("2") << "2" << "Mme" << "Mme";
    QTest::newRow("3") << "3" << "Mlle" << "M.";
    QTest::newRow("M") << "M" << "Mme" << "M.";
    QTest::newRow("L") << "L" << "Mlle" << "M.";
    QTest::newRow("m minuscule") << "m" << "M." << "M.";
    QTest::newRow("blanc initial") << " 2" << "M." << "M.";
    QTest::newRow("4") << "4" << "M." << "M.";
    QTest::newRow("F") << "F" << "M." << "M.";
    QTest::newRow("vide") << "" << "M." << "M.";
}

void TestNormalisation::civilites()
{
    QFETCH(QString, code);
    QFETCH(QString, individu);
    QFETCH(QString, eleve);
    QCOMPARE(CiviliteIndividu(code), individu);
    QCOMPARE(CiviliteEleve(code), eleve);
}

// Year-first text is rebuilt from fixed positions: characters 8 and 9, a slash, 5 and 6, a slash,
// then 0 to 3, with the rest dropped; in "1970-1-31" this gives "1/1-/1970", and text that is not
// year-first comes back unchanged.
void TestNormalisation::dateFrancaise_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("annee d'abord") << "1970-01-31" << "31/01/1970";
    QTest::newRow("heure ignoree") << "1970-01-31T00:00:00" << "31/01/1970";
    QTest::newRow("positions seules") << "1970-1-31" << "1/1-/1970";
    QTest::newRow("deja francaise") << "31/01/1970" << "31/01/1970";
    QTest::newRow("jour d'abord tirets") << "31-01-1970" << "31-01-1970";
    QTest::newRow("courte") << "1970-01" << "/01/1970";
    QTest::newRow("tiret seul") << "1970-" << "//1970";
    QTest::newRow("vide") << "" << "";
}

void TestNormalisation::dateFrancaise()
{
    QFETCH(QString, date);
    QFETCH(QString, attendu);
    QCOMPARE(DateFrancaise(date), attendu);
}

// Fields are numbered from 1; a number past the last field, zero or below gives an empty string,
// but text with no separator comes back whole for every number shown.
void TestNormalisation::champSepare_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("a;b;c 1") << "a;b;c" << 1 << "a";
    QTest::newRow("a;b;c 2") << "a;b;c" << 2 << "b";
    QTest::newRow("a;b;c 3") << "a;b;c" << 3 << "c";
    QTest::newRow("a;b;c 4") << "a;b;c" << 4 << "";
    QTest::newRow("a;b;c 5") << "a;b;c" << 5 << "";
    QTest::newRow("champ vide") << "a;;c" << 2 << "";
    QTest::newRow("sans separateur") << "abc" << 3 << "abc";
    QTest::newRow("sans separateur n=0") << "abc" << 0 << "abc";
    QTest::newRow("a;b 1") << "a;b" << 1 << "a";
    QTest::newRow("a;b 0") << "a;b" << 0 << "";
    QTest::newRow("a;b -1") << "a;b" << -1 << "";
    QTest::newRow("separateur final") << "a;b;" << 3 << "";
    QTest::newRow("separateur initial") << ";a" << 1 << "";
}

void TestNormalisation::champSepare()
{
    QFETCH(QString, texte);
    QFETCH(int, n);
    QFETCH(QString, attendu);
    QCOMPARE(ChampPointVirgule(texte, n), attendu);
    // Any separator behaves the same way.
    QString avecVirgules = texte;
    avecVirgules.replace(u';', u',');
    QString attenduVirgules = attendu;
    attenduVirgules.replace(u';', u',');
    QCOMPARE(ChampSepare(avecVirgules, u',', n), attenduVirgules);
    // The text holds no comma, so splitting it on commas returns it whole.
    QCOMPARE(ChampSepare(texte, u',', n), texte);
}

// Runs the slots without a GUI application; the .moc include supplies this file's meta-object
// code.
QTEST_GUILESS_MAIN(TestNormalisation)
#include "tst_normalisation.moc"
