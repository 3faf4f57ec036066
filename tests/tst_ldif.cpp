/*
 * These tests cover the LDIF export in layers: escaping a value for a DN and composing the DN
 * (EchapperValeurDN, ComposerDN), encoding one attribute line with base64 and folding (LigneLDIF),
 * and assembling a whole text (TexteLDIF). chargeDansSlapd then writes such a text for an
 * organisational unit, six people and a group into a file, loads it into a slapd started by
 * TServeurLDAP with ldapadd, and reads it back with ldapsearch. The helpers Valeur and Valeurs
 * read attributes from TEntreeLDIF lists, and Personne builds the people.
 */
#include <QtTest>

#include "ServeurLDAP.h"
#include "export/Ldif.h"

namespace {

using TAttributs = QList<QPair<QString, QString>>;

// Returns only the first matching value; attribute names are compared without case, so "givenName"
// also finds "givenname". The "<absent>" marker cannot be confused with an empty value and shows
// up plainly in a failure message.
QString Valeur(const TEntreeLDIF& e, const QString& attribut)
{
    for (const auto& [a, v] : e.Attributs)
        if (a.compare(attribut, Qt::CaseInsensitive) == 0)
            return v;
    return QStringLiteral("<absent>");
}

// Returns every value of the attribute in stored order, and an empty list when it is absent, so a
// missing attribute on both sides compares equal.
QStringList Valeurs(const TEntreeLDIF& e, const QString& attribut)
{
    QStringList r;
    for (const auto& [a, v] : e.Attributs)
        if (a.compare(attribut, Qt::CaseInsensitive) == 0)
            r << v;
    return r;
}

// A person of class inetOrgPerson named by rdn (uid or cn) under parent.
TEntreeLDIF Personne(const QString& rdn, const QString& valeurRdn, const QString& parent, const QString& prenom,
                     const QString& nom, const QString& cle)
{
    // The DN goes through ComposerDN so the naming value is escaped exactly as the export escapes
    // it.
    TEntreeLDIF e{ComposerDN(rdn, valeurRdn, parent), {{QStringLiteral("objectClass"), QStringLiteral("inetOrgPerson")}}};
    // When the entry is named by cn, the cn attribute repeats the naming value so the DN's value
    // is also present among the attributes; otherwise cn is "first last", e.g. "Hélène Lefèvre".
    e.Attributs << qMakePair(QStringLiteral("cn"), rdn == QLatin1String("cn") ? valeurRdn : prenom + u' ' + nom)
                << qMakePair(QStringLiteral("sn"), nom) << qMakePair(QStringLiteral("employeeNumber"), cle);
    // The server refuses an empty value: a missing first name is no givenName at all.
    if (!prenom.isEmpty())
        e.Attributs << qMakePair(QStringLiteral("givenName"), prenom);
    // For the same reason, uid is added only when uid names the entry.
    if (rdn == QLatin1String("uid"))
        e.Attributs << qMakePair(QStringLiteral("uid"), valeurRdn);
    return e;
}

} // namespace

class TestLdif : public QObject {
    Q_OBJECT
private slots:
    void echappement_data();
    void echappement();
    void lignes_data();
    void lignes();
    void texte();
    void chargeDansSlapd();
};

void TestLdif::echappement_data()
{
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("plain") << "Dupont" << "Dupont";
    QTest::newRow("comma and plus") << "Dupont, Jean+Marie" << "Dupont\\, Jean\\+Marie";
    QTest::newRow("quote, backslash, angles, semicolon") << "a\"b\\c<d>e;f" << "a\\\"b\\\\c\\<d\\>e\\;f";
    // Only a # at the very start is escaped; the second one stays as it is.
    QTest::newRow("leading hash only") << "#1 #2" << "\\#1 #2";
    // Only the outer blanks are escaped, the inner one is kept.
    QTest::newRow("leading and trailing blank") << " x y " << "\\ x y\\ ";
    QTest::newRow("one blank") << " " << "\\ ";
    QTest::newRow("equals and non-ASCII stay") << "a=b é" << "a=b é";
    // A NUL is written as a backslash followed by two hex digits.
    QTest::newRow("NUL") << QString(QChar(0)) + "a" << "\\00a";
    QTest::newRow("empty") << "" << "";
}

void TestLdif::echappement()
{
    QFETCH(QString, valeur);
    QFETCH(QString, attendu);
    QCOMPARE(EchapperValeurDN(valeur), attendu);
    // Each escaping case is checked again inside a full DN, as "cn=<escaped>,<parent>".
    QCOMPARE(ComposerDN(QStringLiteral("cn"), valeur, QStringLiteral("ou=G,dc=x")),
             QStringLiteral("cn=") + attendu + QStringLiteral(",ou=G,dc=x"));
}

void TestLdif::lignes_data()
{
    QTest::addColumn<QString>("attribut");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QByteArray>("attendu");

    QTest::newRow("ASCII") << "cn" << "Jean Dupont" << QByteArray("cn: Jean Dupont\n");
    // A value that is not ASCII is written with "::" and the base64 of its UTF-8 bytes.
    QTest::newRow("non-ASCII") << "givenName" << "Hélène" << QByteArray("givenName:: SMOpbMOobmU=\n");
    // A leading blank, colon or "<" forces base64, because LDIF reserves these at the start of a
    // plain value.
    QTest::newRow("leading blank") << "cn" << " lead" << QByteArray("cn:: IGxlYWQ=\n");
    QTest::newRow("trailing blank") << "cn" << "trail " << QByteArray("cn:: dHJhaWwg\n");
    QTest::newRow("leading colon") << "cn" << ":x" << QByteArray("cn:: Ong=\n");
    QTest::newRow("leading angle") << "cn" << "<x" << QByteArray("cn:: PHg=\n");
    // Only the first character matters: a colon or "<" further in stays plain.
    QTest::newRow("inner colon and angle") << "cn" << "a:<b" << QByteArray("cn: a:<b\n");
    QTest::newRow("line end") << "cn" << "a\nb" << QByteArray("cn:: YQpi\n");
    // An empty value is written as "name:" with nothing after it, not even a blank.
    QTest::newRow("empty") << "description" << "" << QByteArray("description:\n");
    // "description: " is 13 characters, and 13 + 63 = 76, which still fits on one line.
    QTest::newRow("76 characters, not folded")
        << "description" << QString(63, u'x') << QByteArray("description: " + QByteArray(63, 'x') + "\n");
    // With 200 characters: 63 go on the first line (13 + 63 = 76), 75 on the next after its
    // leading blank, and the remaining 200 − 63 − 75 = 62 on the last.
    QTest::newRow("folded twice") << "description" << QString(200, u'x')
                                  << QByteArray("description: " + QByteArray(63, 'x') + "\n " + QByteArray(75, 'x')
                                                + "\n " + QByteArray(62, 'x') + "\n");
    QTest::newRow("dn in base64") << "dn" << "uid=zoé,dc=x" << QByteArray("dn:: dWlkPXpvw6ksZGM9eA==\n");
}

void TestLdif::lignes()
{
    QFETCH(QString, attribut);
    QFETCH(QString, valeur);
    QFETCH(QByteArray, attendu);
    QCOMPARE(LigneLDIF(attribut, valeur), attendu);
}

void TestLdif::texte()
{
    // With no entries, only the version header is written.
    QCOMPARE(TexteLDIF({}), QByteArray("version: 1\n"));
    // Each entry is preceded by a blank line, starts with its dn and keeps the order of its
    // attributes; the dn and uid with "é" go to base64 here as well.
    QCOMPARE(TexteLDIF({{"ou=Eleves,dc=x", {{"objectClass", "organizationalUnit"}, {"ou", "Eleves"}}},
                        {"uid=zoé,dc=x", {{"uid", "zoé"}}}}),
             QByteArray("version: 1\n\ndn: ou=Eleves,dc=x\nobjectClass: organizationalUnit\nou: Eleves\n\n"
                        "dn:: dWlkPXpvw6ksZGM9eA==\nuid:: em/DqQ==\n"));
}

void TestLdif::chargeDansSlapd()
{
    // Manque returns a reason when the slapd tools are unavailable, and the test is skipped with
    // that reason.
    if (const QString manque = TServeurLDAP::Manque(); !manque.isEmpty())
        QSKIP(qPrintable(manque));
    TServeurLDAP serveur;
    QString erreur;
    QVERIFY2(serveur.Demarrer(true, &erreur), qPrintable(erreur));

    const QString eleves = ComposerDN(QStringLiteral("ou"), QStringLiteral("Eleves"), serveur.Suffixe());
    const QString groupes = ComposerDN(QStringLiteral("ou"), QStringLiteral("Groupes"), serveur.Suffixe());
    // A long value with non-ASCII letters: base64 folded over several lines.
    const QString longue = QStringLiteral("Élève inscrit en cours d'année, régime demi-pension, transport scolaire, "
                                          "option latin et section européenne allemand");
    // Six people cover the DN escaping cases: comma and plus, a leading # with a trailing blank, a
    // leading blank together with an empty first name (so no givenName is written), and a quote,
    // angle brackets, a semicolon and a backslash.
    QList<TEntreeLDIF> personnes{
        Personne("uid", "helene.lefevre", eleves, "Hélène", "Lefèvre", "INE:1"),
        Personne("uid", "zoe.oeuvray", eleves, "Zoé", "Œuvray", "INE:2"),
        Personne("cn", "Dupont, Jean+Marie", eleves, "Jean+Marie", "Dupont", "INE:3"),
        Personne("cn", "#Hash ", eleves, "Hash", "#Hash", "INE:4"),
        Personne("cn", " Blanc", eleves, "", " Blanc", "INE:5"),
        Personne("cn", "Ünal <\"Test\">; x\\y", eleves, "Ünal", "x\\y", "INE:6"),
    };
    // A long non-ASCII value is folded base64; 150 plain "a" characters are folded plain text.
    personnes[0].Attributs << qMakePair(QStringLiteral("description"), longue);
    personnes[1].Attributs << qMakePair(QStringLiteral("description"), QString(150, u'a'));
    // The organisational units come first because ldapadd adds entries in file order, and a parent
    // must exist before its children.
    QList<TEntreeLDIF> entrees{
        {eleves, {{"objectClass", "organizationalUnit"}, {"ou", "Eleves"}}},
        {groupes, {{"objectClass", "organizationalUnit"}, {"ou", "Groupes"}}},
    };
    entrees << personnes;
    // The group comes last, with a "+" in its cn to escape; its members are the people's DNs
    // exactly as ComposerDN produced them.
    TEntreeLDIF classe{ComposerDN(QStringLiteral("cn"), QStringLiteral("Classe_3A+B"), groupes),
                       {{"objectClass", "groupOfNames"}, {"cn", "Classe_3A+B"}}};
    for (const TEntreeLDIF& p : personnes)
        classe.Attributs << qMakePair(QStringLiteral("member"), p.DN);
    entrees << classe;

    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("comptes.ldif"));
    {
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(TexteLDIF(entrees));
    }
    QVERIFY2(serveur.ldapadd(fichier, &erreur), qPrintable(erreur));

    const QList<TEntreeLDIF> lues =
        serveur.ldapsearch(QStringLiteral("(objectClass=inetOrgPerson)"),
                           {"cn", "sn", "givenName", "uid", "employeeNumber", "description"}, &erreur);
    // Equal counts ensure no person is missing and none is extra.
    QCOMPARE(lues.size(), personnes.size());
    for (const TEntreeLDIF& p : personnes) {
        // People are matched on employeeNumber because search results come in no fixed order.
        const QString cle = Valeur(p, QStringLiteral("employeeNumber"));
        const auto lue = std::find_if(lues.cbegin(), lues.cend(), [&](const TEntreeLDIF& e) {
            return Valeur(e, QStringLiteral("employeeNumber")) == cle;
        });
        QVERIFY2(lue != lues.cend(), qPrintable(cle));
        // employeeNumber is left out here since it serves as the matching key; comparing full
        // value lists also checks that givenName is absent on both sides.
        for (const char* attribut : {"cn", "sn", "givenName", "uid", "description"})
            QCOMPARE(Valeurs(*lue, QLatin1String(attribut)), Valeurs(p, QLatin1String(attribut)));
    }

    // Every member names an entry that exists, the escaped DNs included.
    const QList<TEntreeLDIF> groupe =
        serveur.ldapsearch(QStringLiteral("(objectClass=groupOfNames)"), {"cn", "member"}, &erreur);
    QCOMPARE(groupe.size(), 1);
    QCOMPARE(Valeur(groupe.first(), QStringLiteral("cn")), QStringLiteral("Classe_3A+B"));
    const QStringList membres = Valeurs(groupe.first(), QStringLiteral("member"));
    QCOMPARE(membres.size(), personnes.size());
    QStringList cles;
    for (const QString& membre : membres) {
        const QList<TEntreeLDIF> cible =
            serveur.ldapsearch(QStringLiteral("(objectClass=*)"), {"employeeNumber"}, &erreur, membre, true);
        QVERIFY2(cible.size() == 1, qPrintable(membre + u'\n' + erreur));
        cles << Valeur(cible.first(), QStringLiteral("employeeNumber"));
    }
    // Sorted because the order of member values is not fixed.
    cles.sort();
    QCOMPARE(cles, (QStringList{"INE:1", "INE:2", "INE:3", "INE:4", "INE:5", "INE:6"}));
}

QTEST_GUILESS_MAIN(TestLdif)
#include "tst_ldif.moc"
