/*
 * These tests drive TLecteurXML, a pull reader. A document is loaded from bytes, a file or a read
 * callback (ChargerOctets, ChargerFichier, ChargerFlux); then Suivant is called until it returns
 * false, and Partie, Nom, Texte, NomEst and Attribut describe the current part. Terminer reads
 * through to the end and returns whether the document was well-formed, after which EnErreur,
 * LigneErreur and RaisonErreur describe any fault. DefinirAttente installs a callback that runs
 * during long reads and can stop them (Interrompu), and LimiterAuxBalises restricts which tags are
 * handed out. The tests cover encodings, entity expansion limits, faults, input cut into slices
 * and size limits. The Parties helpers flatten a document into one comparable string.
 */
#include <QtTest>

#include "platform/LecteurXML.h"

// Every part of a document on one line: "+name" start tag, "-name" end tag,
// "name:text" text part, separated by "|".
static QString Parties(TLecteurXML& xml)
{
    QStringList parties;
    // Suivant returns false both at the end and at the first fault, so the string holds exactly
    // what was delivered before a fault.
    while (xml.Suivant()) {
        switch (xml.Partie()) {
        case TLecteurXML::BaliseDebut: parties << QLatin1Char('+') + xml.Nom(); break;
        case TLecteurXML::BaliseFin: parties << QLatin1Char('-') + xml.Nom(); break;
        case TLecteurXML::ContenuTexte: parties << xml.Nom() + QLatin1Char(':') + xml.Texte(); break;
        // Aucune is what Partie reports once reading has ended; a "?" would reveal it appearing in
        // the middle of a document.
        case TLecteurXML::Aucune: parties << QStringLiteral("?"); break;
        }
    }
    return parties.join(QLatin1Char('|'));
}

static QString Parties(const QByteArray& document)
{
    // A fresh reader is used for each document, so no state carries over from a previous one.
    TLecteurXML xml;
    xml.ChargerOctets(document);
    return Parties(xml);
}

// The text of the single text part of a document.
static QString TexteUnique(const QByteArray& document)
{
    TLecteurXML xml;
    xml.ChargerOctets(document);
    QStringList textes;
    while (xml.Suivant())
        if (xml.Partie() == TLecteurXML::ContenuTexte)
            textes << xml.Texte();
    // Anything other than exactly one text part yields a description such as "<2 parts: x|y>", so
    // a failed comparison shows what actually came out.
    return textes.size() == 1 ? textes.first() : QStringLiteral("<%1 parts: %2>").arg(textes.size()).arg(textes.join('|'));
}

class TestLecteurXML : public QObject {
    Q_OBJECT
private slots:
    void parties_data();
    void parties();
    void attributsEtNoms();
    void codages_data();
    void codages();
    void entiteExterneJamaisChargee();
    void bombeEntitesArretee();
    void fichiers();
    void fautes_data();
    void fautes();
    void tranches();
    void entitesDansLesAttributs();
    void jetonsLongs();
    void balisesLimitees_data();
    void balisesLimitees();
};

void TestLecteurXML::parties_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("kinds") << QByteArray("<a><b>x</b></a>") << "+a|+b|b:x|-b|-a";
    QTest::newRow("blanks trimmed, inner runs reduced")
        << QByteArray("<a> \t x \r\n\t y  z\n</a>") << "+a|a:x y z|-a";
    QTest::newRow("blank-only text gives no part") << QByteArray("<a>\n \t <b/>\r\n </a>") << "+a|+b|-b|-a";
    QTest::newRow("text named after the last tag, an end tag too")
        << QByteArray("<a><b>x</b> y <c/>z</a>") << "+a|+b|b:x|-b|b:y|+c|-c|c:z|-a";
    QTest::newRow("references resolved into one part")
        << QByteArray("<a>x &amp; y&#233;&#x41;&lt;&gt;&quot;&apos;</a>") << "+a|a:x & yéA<>\"'|-a";
    QTest::newRow("referenced white space normalised, no-break space kept")
        << QByteArray("<a>&#10;x&#9;&#13; y&#160;</a>") << "+a|a:x y\u00A0|-a";
    QTest::newRow("comment ends the text") << QByteArray("<a>x<!-- c -->y</a>") << "+a|a:x|a:y|-a";
    QTest::newRow("instruction ends the text") << QByteArray("<a>x<?pi data?>y</a>") << "+a|a:x|a:y|-a";
    QTest::newRow("CDATA skipped, ends the text") << QByteArray("<a>x<![CDATA[ignored]]>y</a>") << "+a|a:x|a:y|-a";
    QTest::newRow("doctype passed over") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE a><a>x</a>") << "+a|a:x|-a";
    // An empty-element tag yields a start part and an end part with the same name.
    QTest::newRow("self-closing is start then end")
        << QByteArray("<a><DIVISION_APPARTENANCE CODE=\"3A\"/>x</a>")
        << "+a|+DIVISION_APPARTENANCE|-DIVISION_APPARTENANCE|DIVISION_APPARTENANCE:x|-a";
    // No namespace processing takes place: the prefix is part of the name, and an undeclared
    // prefix is not a fault.
    QTest::newRow("prefixed names whole, undeclared prefix accepted")
        << QByteArray("<x:a xmlns:x=\"u\"><y:b/></x:a>") << "+x:a|+y:b|-y:b|-x:a";
    QTest::newRow("empty document") << QByteArray() << "";
    // Faults: what came before is delivered, nothing after, not even text the fault cuts.
    QTest::newRow("truncated") << QByteArray("<a><b>x</b><c>yy") << "+a|+b|b:x|-b|+c";
    QTest::newRow("mismatched end tag") << QByteArray("<a><b>x</c><d>y</d></a>") << "+a|+b";
    QTest::newRow("bare ampersand") << QByteArray("<a><b>x</b><c>& y</c><d>z</d></a>") << "+a|+b|b:x|-b|+c";
    QTest::newRow("undeclared entity") << QByteArray("<a>v<b>&nope; y</b><c>z</c></a>") << "+a|a:v|+b";
    // A second root is a fault, but the first root's end tag has already been delivered.
    QTest::newRow("second root") << QByteArray("<a/><b>x</b>") << "+a|-a";
}

void TestLecteurXML::parties()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, attendu);
    QCOMPARE(Parties(document), attendu);
}

void TestLecteurXML::attributsEtNoms()
{
    TLecteurXML xml;
    xml.ChargerOctets("<Individu ID=\"12\" CODE=\" 3A \" xsi:type='t' NOM=\"&lt;&#233;&#x4E2D;\" "
                     "PRENOM='&#xFEFF;\xC3\xA9'>x</Individu>");
    QVERIFY(xml.Suivant());
    QCOMPARE(xml.Partie(), TLecteurXML::BaliseDebut);
    // NomEst compares the whole name and ignores ASCII case, so a prefix such as "Individ" does
    // not match.
    QVERIFY(xml.NomEst(QStringLiteral("INDIVIDU")));
    QVERIFY(xml.NomEst(QStringLiteral("individu")));
    QVERIFY(!xml.NomEst(QStringLiteral("Individ")));
    QCOMPARE(xml.Attribut(QStringLiteral("ID")), QStringLiteral("12"));
    // Attribut, by contrast, wants the exact attribute name.
    QCOMPARE(xml.Attribut(QStringLiteral("id")), QString());   // exact names
    QCOMPARE(xml.Attribut(QStringLiteral("CODE")), QStringLiteral(" 3A "));   // values as written
    QCOMPARE(xml.Attribut(QStringLiteral("xsi:type")), QStringLiteral("t"));
    // The CJK reference comes out as "¿", the same replacement used in codages.
    QCOMPARE(xml.Attribut(QStringLiteral("NOM")), QStringLiteral("<é¿"));
    // U+FEFF at the start of a value is a character (shown as "¿"), not a byte-order mark to
    // strip.
    QCOMPARE(xml.Attribut(QStringLiteral("PRENOM")), QStringLiteral("¿é"));   // U+FEFF first, not a byte-order mark
    QCOMPARE(xml.Attribut(QStringLiteral("ABSENT")), QString());

    QVERIFY(xml.Suivant());
    QCOMPARE(xml.Partie(), TLecteurXML::ContenuTexte);
    QVERIFY(xml.NomEst(QStringLiteral("INDIVIDU")));
    // Attributes belong only to the start-tag part; on a text or end-tag part, Attribut returns an
    // empty string.
    QCOMPARE(xml.Attribut(QStringLiteral("ID")), QString());
    QVERIFY(xml.Suivant());
    QCOMPARE(xml.Partie(), TLecteurXML::BaliseFin);
    QCOMPARE(xml.Attribut(QStringLiteral("ID")), QString());
    // After the end, Suivant keeps returning false and Partie stays Aucune.
    QVERIFY(!xml.Suivant());
    QCOMPARE(xml.Partie(), TLecteurXML::Aucune);
    QVERIFY(!xml.Suivant());

    // Accented letters keep their case in name comparisons.
    xml.ChargerOctets("<\xC3\xA9l\xC3\xA8ve/>");
    QVERIFY(xml.Suivant());
    // Only ASCII letters are folded: é and è must match exactly.
    QVERIFY(xml.NomEst(QStringLiteral("éLèVE")));
    QVERIFY(!xml.NomEst(QStringLiteral("ÉLÈVE")));
}

void TestLecteurXML::codages_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("attendu");

    // é € œ, a CJK character and an emoji (one character, one "¿").
    const QByteArray utf8 = "\xC3\xA9\xE2\x82\xAC\xC5\x93\xE4\xB8\xAD\xF0\x9F\x98\x80";
    const QString depuisUtf8 = QStringLiteral("é€œ¿¿");
    QTest::newRow("no declaration: UTF-8") << "<a>" + utf8 + "</a>" << depuisUtf8;
    QTest::newRow("declaration without encoding: UTF-8")
        << "<?xml version=\"1.0\"?><a>" + utf8 + "</a>" << depuisUtf8;
    QTest::newRow("utf-8 in lower case") << "<?xml version='1.0' encoding='utf-8'?><a>" + utf8 + "</a>" << depuisUtf8;
    QTest::newRow("UTF-8 byte-order mark") << "\xEF\xBB\xBF<a>" + utf8 + "</a>" << depuisUtf8;
    // An invalid UTF-8 byte becomes "¿" rather than causing a fault.
    QTest::newRow("invalid UTF-8 byte") << QByteArray("<a>caf\xE9</a>") << QStringLiteral("caf¿");
    QTest::newRow("U+FEFF opening a text is a character") << QByteArray("<a>\xEF\xBB\xBF</a>") << QStringLiteral("¿");
    QTest::newRow("U+FEFF before a letter") << QByteArray("<a>\xEF\xBB\xBF\xC3\xA9</a>") << QStringLiteral("¿é");
    // Lengths are given explicitly because the UTF-16 bytes contain NULs; here too, the CJK
    // character comes out as "¿".
    QTest::newRow("UTF-16LE byte-order mark")
        << QByteArray("\xFF\xFE<\0a\0>\0\xE9\0\x2D\x4E<\0/\0a\0>\0", 20) << QStringLiteral("é¿");
    QTest::newRow("UTF-16BE byte-order mark")
        << QByteArray("\xFE\xFF\0<\0a\0>\0\xE9\x4E\x2D\0<\0/\0a\0>", 20) << QStringLiteral("é¿");
    // 8-bit declarations: the bytes read as Windows-1252 (80 is the euro sign, BD one half).
    QTest::newRow("ISO-8859-1 read as Windows-1252")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9\x80\xBD\x9C</a>")
        << QStringLiteral("é€½œ");
    // The undefined byte 0x81 is kept as U+0081 rather than being replaced.
    QTest::newRow("Windows-1252 undefined byte kept")
        << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>x\x81y</a>") << QStringLiteral("x\u0081y");
    QTest::newRow("ISO-8859-15: BD is oe, A4 the euro sign")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><a>c\xBDur \xA4 \xE9</a>")
        << QStringLiteral("cœur € é");
    QTest::newRow("iso-8859-15 in lower case, single quotes")
        << QByteArray("<?xml version='1.0' encoding='iso-8859-15' ?><a>\xBD</a>") << QStringLiteral("œ");
    // In an 8-bit document, a reference to a character outside Windows-1252 gives "¿", while œ,
    // which Windows-1252 has, is kept.
    QTest::newRow("reference beyond Windows-1252 in an 8-bit document")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>&#x4E2D;&#x153;</a>") << QStringLiteral("¿œ");
}

void TestLecteurXML::codages()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, attendu);
    QCOMPARE(TexteUnique(document), attendu);
}

void TestLecteurXML::entiteExterneJamaisChargee()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    // A file on disk with a recognisable marker: if the marker appeared in any part, the reader
    // would have loaded it.
    const QString secret = dossier.filePath(QStringLiteral("secret.txt"));
    QFile f(secret);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("MARQUE-SECRETE");
    f.close();
    const QByteArray url = QUrl::fromLocalFile(secret).toEncoded();

    // A general entity used in text, and a parameter entity used in the DTD.
    QCOMPARE(Parties("<!DOCTYPE a [<!ENTITY e SYSTEM \"" + url + "\">]><a>x&e;y</a>"), QStringLiteral("+a|a:xy|-a"));
    QCOMPARE(Parties("<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]><a>x</a>"), QStringLiteral("+a|a:x|-a"));
    QCOMPARE(Parties("<!DOCTYPE a SYSTEM \"" + url + "\"><a>x</a>"), QStringLiteral("+a|a:x|-a"));
}

void TestLecteurXML::bombeEntitesArretee()
{
    // Ten levels of ten references: 10^10 characters if expanded.
    QByteArray dtd = "<!DOCTYPE a [<!ENTITY e0 \"haha\">";
    // Each entity e_i holds ten references to e_(i−1), so e10 would expand to 10^10 copies of
    // "haha".
    for (int i = 1; i <= 10; ++i) {
        dtd += "<!ENTITY e" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            dtd += "&e" + QByteArray::number(i - 1) + ';';
        dtd += "\">";
    }
    dtd += "]>";
    // Parts before the reference are still delivered; the expansion itself is refused.
    QCOMPARE(Parties(dtd + "<a><b>avant</b>&e10;</a>"), QStringLiteral("+a|+b|b:avant|-b"));
    TLecteurXML xml;
    xml.ChargerOctets(dtd + "<a><b>avant</b>&e10;</a>");
    // The refusal is reported as a fault whose reason mentions the entities.
    QVERIFY(!xml.Terminer());
    QVERIFY2(xml.RaisonErreur().contains(QStringLiteral("entités")), qPrintable(xml.RaisonErreur()));
    // A modest internal entity still expands.
    QCOMPARE(Parties(dtd + "<a>&e2;</a>"), "+a|a:" + QString(QStringLiteral("haha")).repeated(100) + "|-a");
}

void TestLecteurXML::fichiers()
{
    TLecteurXML xml;
    // The sample file declares ISO-8859-15, so "Bœuf" depends on that 8-bit decoding.
    xml.ChargerFichier(QStringLiteral(PLEXA_TEST_DATA "/xml/iso885915.xml"));
    QCOMPARE(Parties(xml), QStringLiteral("+ELEVES|+ELEVE|+NOM|NOM:Bœuf|-NOM|+PRENOM|PRENOM:Zoé|-PRENOM|-ELEVE|-ELEVES"));

    // Missing file or a folder: no part, and nothing left of the previous document.
    xml.ChargerOctets("<a>x</a>");
    QVERIFY(xml.Suivant());
    // A file that cannot be opened clears the previously loaded document rather than leaving it
    // readable.
    xml.ChargerFichier(QStringLiteral(PLEXA_TEST_DATA "/xml/absent.xml"));
    QVERIFY(!xml.Suivant());
    QCOMPARE(xml.Partie(), TLecteurXML::Aucune);
    xml.ChargerFichier(QStringLiteral(PLEXA_TEST_DATA "/xml"));
    QVERIFY(!xml.Suivant());
}

void TestLecteurXML::fautes_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("ligne"); // 0: well-formed
    QTest::addColumn<QString>("raison");

    QTest::newRow("well-formed") << QByteArray("<a>\n<b/>\n</a>\n") << 0 << "";
    QTest::newRow("empty") << QByteArray() << 1 << "le fichier est vide.";
    QTest::newRow("cut short") << QByteArray("<a>\n<b>x</b>\n") << 3 << "tronqué";
    QTest::newRow("mismatch on line 2") << QByteArray("<a>\n<b></c>\n</a>") << 2 << "ne correspond pas";
    QTest::newRow("fault after the root") << QByteArray("<a/>\n\n<b/>") << 3 << "après la fin";
    QTest::newRow("undeclared entity") << QByteArray("<a>&x;</a>") << 1 << "non déclarée";
    QTest::newRow("text too long") << "<a>\n" + QByteArray(17 << 20, 'x') + "</a>" << 2 << "plus de 16 Mo";
    // UTF-8 that is not: read leniently, as a decoder would, not refused.
    QTest::newRow("invalid UTF-8 byte") << QByteArray("<a>caf\xE9</a>") << 0 << "";
}

// A fault anywhere is told with its place, so that the whole document can be refused.
void TestLecteurXML::fautes()
{
    QFETCH(QByteArray, document);
    QFETCH(int, ligne);
    QFETCH(QString, raison);
    TLecteurXML xml;
    xml.ChargerOctets(document);
    // Terminer succeeds only for a well-formed document, and LigneErreur stays 0 when there is no
    // fault.
    QCOMPARE(xml.Terminer(), ligne == 0);
    QCOMPARE(xml.EnErreur(), ligne != 0);
    QCOMPARE(xml.LigneErreur(), qint64(ligne));
    QVERIFY2(xml.RaisonErreur().contains(raison), qPrintable(xml.RaisonErreur()));
}

// Read in slices of any size, a document gives exactly the parts it gives whole:
// multi-byte characters and invalid bytes cut between two slices included.
void TestLecteurXML::tranches()
{
    QFile f(QStringLiteral(PLEXA_SAMPLES "/sts_emp_0990001X_2026.xml"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The samples cover a large real file, UTF-8 with multi-byte, invalid and truncated sequences,
    // UTF-16 with a byte-order mark, and a document cut short.
    const QList<QByteArray> documents{
        f.readAll(),
        QByteArray("<a x=\"\xC3\xA9\xE2\x82\xAC\">\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 caf\xE9 \xE2\x82</a>"),
        QByteArray("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18),
        QByteArray("<a><b>x</b>"),
    };
    for (const QByteArray& document : documents) {
        const QString entier = Parties(document);
        // A step of 1 cuts between every pair of bytes, and steps of 3 and 7 cut at shifting
        // offsets, so every multi-byte boundary gets split somewhere.
        for (const qsizetype pas : {1, 2, 3, 7}) {
            qsizetype position = 0;
            TLecteurXML xml;
            // Each call copies at most place bytes and returns how many were copied, so it returns
            // 0 once the document is used up.
            xml.ChargerFlux([&](char* tampon, qint64 place) -> qint64 {
                const qsizetype n = std::min({pas, qsizetype(place), document.size() - position});
                memcpy(tampon, document.constData() + position, size_t(n));
                position += n;
                return n;
            });
            QCOMPARE(Parties(xml), entier);
        }
    }
    // The whole-document result is checked directly as well: the invalid byte E9 and the cut
    // sequence E2 82 each give one "¿", as does the emoji.
    QCOMPARE(Parties(documents[1]), QStringLiteral("+a|a:été ¿ caf¿ ¿|-a"));
}

// Attribute values count in the entity budget like text does.
void TestLecteurXML::entitesDansLesAttributs()
{
    // e5: 10^5 times "haha", 400 000 characters.
    QByteArray dtd = "<!DOCTYPE a [<!ENTITY e0 \"haha\">";
    for (int i = 1; i <= 5; ++i)
        dtd += "<!ENTITY e" + QByteArray::number(i) + " \"" + QByteArray("&e" + QByteArray::number(i - 1) + ';').repeated(10)
               + "\">";
    dtd += "]>";
    TLecteurXML xml;
    // Three attributes each referencing e5 amount to 1,200,000 characters in all, which trips the
    // budget.
    xml.ChargerOctets(dtd + "<a>" + QByteArray("<b x=\"&e5;\"/>").repeated(3) + "</a>");
    QVERIFY(!xml.Terminer());
    QVERIFY2(xml.RaisonErreur().contains(QStringLiteral("entités")), qPrintable(xml.RaisonErreur()));
    // Within the budget, the value is all there.
    xml.ChargerOctets(dtd + "<a x=\"&e3;\"/>");
    QVERIFY(xml.Suivant());
    // e3 is 1000 copies of "haha", 4000 characters, delivered whole.
    QCOMPARE(xml.Attribut(QStringLiteral("x")), QString(QStringLiteral("haha")).repeated(1000));
    QVERIFY(xml.Terminer());
}

// A comment, a name or an attribute value that runs on: read whole while below
// the limit, refused beyond it; the waiting function runs all along and may stop it.
void TestLecteurXML::jetonsLongs()
{
    // Each document has a 3 MiB comment, attribute value or tag name, which is below the 16 Mo
    // limit.
    const QList<QByteArray> longs{
        "<a><!--" + QByteArray(3 << 20, 'x') + "--><b>fin</b></a>",
        "<a x=\"" + QByteArray(3 << 20, 'x') + "\"><b>fin</b></a>",
        "<a><b" + QByteArray(3 << 20, 'x') + "/><b>fin</b></a>",
    };
    for (const QByteArray& document : longs) {
        qsizetype position = 0;
        int attentes = 0;
        TLecteurXML xml;
        // The callback returns true only after 1000 calls; returning true is what stops reading,
        // as the arret case below shows.
        xml.DefinirAttente([&attentes] { return ++attentes > 1000; });
        // The callback gives all the room asked for, so the size of a single token, not the
        // slicing, is what is exercised.
        xml.ChargerFlux([&](char* tampon, qint64 place) -> qint64 {
            const qsizetype n = std::min(qsizetype(place), document.size() - position);
            memcpy(tampon, document.constData() + position, size_t(n));
            position += n;
            return n;
        });
        QStringList textes;
        while (xml.Suivant())
            if (xml.Partie() == TLecteurXML::ContenuTexte)
                textes << xml.Texte();
        QVERIFY(!xml.EnErreur());
        QCOMPARE(textes, QStringList{"fin"});
        // More than two calls show the callback runs while a long token is still being read, not
        // only between parts.
        QVERIFY(attentes > 2);
    }

    TLecteurXML trop;
    // A 17 MiB comment goes over the limit and is refused with "dépasse 16 Mo".
    trop.ChargerOctets("<a><!--" + QByteArray(17 << 20, 'x') + "--></a>");
    QVERIFY(!trop.Terminer());
    QVERIFY2(trop.RaisonErreur().contains(QStringLiteral("dépasse 16 Mo")), qPrintable(trop.RaisonErreur()));

    int attentes = 0;
    TLecteurXML arrete;
    // Stopping after three calls happens inside the 8 MiB comment, so the "fin" text is never
    // reached.
    arrete.DefinirAttente([&attentes] { return ++attentes > 3; });
    arrete.ChargerOctets("<a><!--" + QByteArray(8 << 20, 'x') + "--><b>fin</b></a>");
    while (arrete.Suivant())
        QVERIFY(arrete.Partie() != TLecteurXML::ContenuTexte);
    // A stop requested by the callback is reported by Interrompu and is not counted as a fault.
    QVERIFY(arrete.Interrompu());
    QVERIFY(!arrete.EnErreur());
}

void TestLecteurXML::balisesLimitees_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("attendu");

    // Kept: b and c (any ASCII case). The document's own element always shows.
    QTest::newRow("others left out") << QByteArray("<r><x>1</x><b>2</b><y><c>3</c></y></r>") << "+r|+b|b:2|-b|+c|c:3|-c";
    // "B" is kept because the names asked for are compared without ASCII case.
    QTest::newRow("case ignored") << QByteArray("<r><B>2</B></r>") << "+r|+B|B:2|-B";
    // A text is named by the last tag before it, kept or not.
    QTest::newRow("text after a tag left out") << QByteArray("<r><b>1<x/>2</b>3</r>") << "+r|+b|b:1|-b|b:3";
    QTest::newRow("text after a kept end tag") << QByteArray("<r><b>1</b>2<x>3</x></r>") << "+r|+b|b:1|-b|b:2";
    // When the root is itself a kept tag, it is delivered once, not twice.
    QTest::newRow("kept root") << QByteArray("<b><c>1</c></b>") << "+b|+c|c:1|-c|-b";
}

// Only the tags asked for, and the texts that follow them, are handed out.
void TestLecteurXML::balisesLimitees()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, attendu);
    TLecteurXML xml;
    // "C" in upper case also keeps "c" tags.
    xml.LimiterAuxBalises({QStringLiteral("b"), QStringLiteral("C")});
    xml.ChargerOctets(document);
    QCOMPARE(Parties(xml), attendu);
    QVERIFY(!xml.EnErreur());

    // A text left out is still held to the limit of a text kept.
    TLecteurXML trop;
    trop.LimiterAuxBalises({QStringLiteral("b")});
    // The 17 MiB text inside the left-out <x> still counts against the limit and faults.
    trop.ChargerOctets("<r><x>" + QByteArray(17 << 20, 'x') + "</x><b>1</b></r>");
    QVERIFY(!trop.Terminer());
    QVERIFY2(trop.RaisonErreur().contains(QStringLiteral("plus de 16 Mo")), qPrintable(trop.RaisonErreur()));
}

QTEST_GUILESS_MAIN(TestLecteurXML)
#include "tst_lecteurxml.moc"
