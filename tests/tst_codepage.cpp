/*
 * Checks CodePage's conversions between bytes and QString with Qt Test. It covers a round trip of
 * all 256 byte values through Windows-1252, a table of single-byte decodings, the encoding of
 * characters Windows-1252 lacks, and one ISO-8859-15 decoding.
 */
#include <QtTest>

#include "platform/CodePage.h"

class TestCodePage : public QObject {
    Q_OBJECT
private slots:
    void allerRetourDesOctets();
    void decodage_data();
    void decodage();
    void caracteresAbsents();
    void iso885915();
};

void TestCodePage::allerRetourDesOctets()
{
    QByteArray tous(256, '\0');
    for (int i = 0; i < 256; ++i)
        tous[i] = char(i);
    // Each byte must decode to exactly one UTF-16 unit and encode back to itself. Every decoded
    // character must also pass DansWindows1252, so decoding and the membership test agree on all
    // 256 values.
    const QString texte = CodePage::DepuisWindows1252(tous);
    QCOMPARE(texte.size(), 256);
    QCOMPARE(CodePage::VersWindows1252(texte), tous);
    for (const QChar c : texte)
        QVERIFY2(CodePage::DansWindows1252(c.unicode()), qPrintable(QString::number(c.unicode(), 16)));
}

void TestCodePage::decodage_data()
{
    QTest::addColumn<int>("octet");
    QTest::addColumn<int>("caractere");
    // The pairs cover plain ASCII, bytes in 0x80-0x9F that map above Latin-1, the five bytes there
    // that come back as the C1 control of the same value, and the Latin-1 upper half. Each row is
    // tagged by its byte in two hex digits, such as "9C".
    const int cas[][2] = {
        {0x41, 0x41},     {0x80, 0x20AC}, {0x81, 0x0081}, {0x87, 0x2021}, {0x8A, 0x0160},
        {0x8D, 0x008D},   {0x8F, 0x008F}, {0x90, 0x0090}, {0x92, 0x2019}, {0x9C, 0x0153},
        {0x9D, 0x009D},   {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const auto& c : cas)
        QTest::addRow("%02X", c[0]) << c[0] << c[1];
}

void TestCodePage::decodage()
{
    QFETCH(int, octet);
    QFETCH(int, caractere);
    const QString texte = CodePage::DepuisWindows1252(QByteArray(1, char(octet)));
    QCOMPARE(texte, QString(QChar(char16_t(caractere))));
}

void TestCodePage::caracteresAbsents()
{
    // Outside the code page: Greek, Cyrillic, Latin Extended-A,
    // a C1 control that Windows-1252 replaces, and a character beyond the BMP.
    const QString texte = QStringLiteral("a\u03B1\u0416\u0100\u0085\U0001F600z");
    // Each of the five characters between 'a' and 'z' becomes a single '?', including U+1F600,
    // which is a surrogate pair of two QChars. The result is therefore seven bytes, not eight.
    QCOMPARE(CodePage::VersWindows1252(texte), QByteArray("a?????z"));
    QVERIFY(!CodePage::DansWindows1252(u'\u0085'));
    QVERIFY(!CodePage::DansWindows1252(u'\u20AD'));
    QVERIFY(CodePage::DansWindows1252(u'\u20AC'));
    // The euro sign, the oe ligature and Y with diaeresis sit above Latin-1 but map back to single
    // bytes in 0x80-0x9F.
    QCOMPARE(CodePage::VersWindows1252(QStringLiteral("\u20AC \u0153 \u0178")),
             QByteArray("\x80 \x9C \x9F"));
}

void TestCodePage::iso885915()
{
    // The length 11 is given explicitly. The first eight bytes are the positions where ISO-8859-15
    // differs from Latin-1, 0xA3 and 0xE9 are unchanged, and 0x80 stays U+0080.
    const QString texte = CodePage::DepuisIso885915(
        QByteArray("\xA4\xA6\xA8\xB4\xB8\xBC\xBD\xBE\xA3\xE9\x80", 11));
    QCOMPARE(texte, QStringLiteral("\u20AC\u0160\u0161\u017D\u017E\u0152\u0153\u0178\u00A3\u00E9\u0080"));
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
