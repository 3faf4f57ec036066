/*
 * Qt Test cases for building logins. LoginDeBase folds a first and last name into a lowercase
 * ASCII login, following a pattern and a maximum length. LoginLibre adds a numeric suffix until
 * the login is not taken. AttribuerLogins combines both with a registry of earlier logins and a
 * list of reserved names. The registry goes to and from a semicolon-separated file through
 * EcrireRegistreLogins and LireRegistreLogins, and the tests pin its exact bytes and the error
 * text for each malformed input. Each data-driven slot reads rows from its *_data table, and each
 * row's values follow the order of the addColumn calls.
 */
#include <QtTest>

#include "directory/Logins.h"
#include "text/Login.h"

namespace {

// Two assignment days a year apart; the registry tests expect each new registry line to carry the
// day given to AttribuerLogins, and that day must survive a write and a read.
const QDate Jour1(2026, 9, 1);
const QDate Jour2(2027, 9, 1);

// Writes contenu to Logins.csv in dossier and returns its path, or an empty string if the open
// fails or fewer bytes are written; callers do not check this, so a failed write shows up as a
// failed assertion on the read that follows.
QString Ecrire(const QTemporaryDir& dossier, const QByteArray& contenu)
{
    const QString fichier = dossier.filePath(QStringLiteral("Logins.csv"));
    QFile f(fichier);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size())
        return QString();
    return fichier;
}

} // namespace

// Registers TModeleLogin with the meta-type system so QTest::addColumn and QFETCH can carry it in
// data tables.
Q_DECLARE_METATYPE(TModeleLogin)

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void base_data();
    void base();
    void libre_data();
    void libre();
    void modeles();
    void cles();
    void reserves();
    void reglagesDesOptions();
    void registreAllerRetour();
    void registreIncorrect_data();
    void registreIncorrect();
    void registreAbsentOuTropGros();
};

// Each row gives a first name, a last name, a pattern, a maximum length and the exact login
// expected; accents and ligatures fold to ASCII letters, blanks, apostrophes and symbols are
// dropped, digits stay, and an empty part leaves the other one without its dot.
void TestLogin::base_data()
{
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<TModeleLogin>("modele");
    QTest::addColumn<int>("longueur");
    QTest::addColumn<QString>("attendu");

    const auto PN = TModeleLogin::PrenomNom;
    // Forty letters, so every pattern has to cut: under PrenomNom, two letters plus the dot plus
    // these make 43 characters before the cut to 20.
    const QString quarante = QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcdefghijklmn");
    QTest::newRow("accents") << "Hélène" << "Lefèvre-Çaïn" << PN << 20 << "helene.lefevre-cain";
    QTest::newRow("ligatures") << "Lætitia" << "Œuvray" << PN << 20 << "laetitia.oeuvray";
    QTest::newRow("sharp s, stroked letters") << "Søren" << "Weiß" << PN << 20 << "soren.weiss";
    QTest::newRow("l and d with stroke") << "Đorđe" << "Łukasić" << PN << 20 << "dorde.lukasic";
    QTest::newRow("capitals of the transcribed") << "ÆLIS" << "ŁØŒ" << PN << 20 << "aelis.looe";
    QTest::newRow("apostrophes") << "Anne" << "D'Arc N’Diaye" << PN << 20 << "anne.darcndiaye";
    QTest::newRow("particles") << "Marie" << "de la Fontaine" << PN << 20 << "marie.delafontaine";
    QTest::newRow("blanks") << "  Paul " << " Le\tGall " << PN << 20 << "paul.legall";
    // Inner runs of hyphens merge into one, and hyphens at either end of a part vanish together
    // with the blanks around them.
    QTest::newRow("hyphen runs and ends") << "-Jean--Luc-" << "- Martin - Roy -" << PN << 20 << "jean-luc.martin-roy";
    QTest::newRow("digits kept, others dropped") << "Jean2" << "Dupont (né)" << PN << 20 << "jean2.dupontne";
    // Group names all hold one: no login may.
    QTest::newRow("underscores dropped") << "Classe_" << "_3A" << PN << 20 << "classe.3a";
    // U+FF3F, the fullwidth low line, is dropped like the ASCII underscore, and the digit after it
    // is kept.
    QTest::newRow("fullwidth underscore dropped") << u"Équipe\uFF3F6"_qs << "Roy" << PN << 20 << "equipe6.roy";
    QTest::newRow("no first name") << "" << "Dupont" << PN << 20 << "dupont";
    QTest::newRow("first name of symbols only") << "'.*" << "Dupont" << PN << 20 << "dupont";
    QTest::newRow("no name") << "Jean" << "" << PN << 20 << "jean";
    // When both parts fold to nothing, the login is empty; AttribuerLogins then refuses the
    // person, as registreAllerRetour shows.
    QTest::newRow("nothing left") << "'" << "..." << PN << 20 << "";
    // PrenomNom keeps the 3 characters "jo." and the first 17 letters of the name, 20 in all.
    QTest::newRow("40 letters cut to 20") << "Jo" << quarante << PN << 20 << "jo.abcdefghijklmnopq";
    // The cut to 19 ends just after the hyphen inside the last name; the expected login drops that
    // hyphen and is 18 characters long.
    QTest::newRow("cut before a hyphen") << "Jean-Pierre" << "Martin-Durand" << PN << 19 << "jean-pierre.martin";
    // At length 3, the cut would end on the dot, which is removed, leaving 2 characters.
    QTest::newRow("cut after the dot") << "Jo" << "Durand" << PN << 3 << "jo";
    QTest::newRow("p.nom") << "Élodie" << "Durand" << TModeleLogin::PNom << 20 << "e.durand";
    QTest::newRow("p.nom of a ligature") << "Œdipe" << "Roi" << TModeleLogin::PNom << 20 << "o.roi";
    QTest::newRow("p.nom without first name") << "" << "Durand" << TModeleLogin::PNom << 20 << "durand";
    // PNom spends 2 of the 20 characters on the initial and the dot, so 18 letters of the name
    // remain.
    QTest::newRow("p.nom, 40 letters") << "Jo" << quarante << TModeleLogin::PNom << 20 << "j.abcdefghijklmnopqr";
    QTest::newRow("nom.prenom") << "Jean" << "Dupont" << TModeleLogin::NomPrenom << 20 << "dupont.jean";
    // A 19-letter last name plus the dot fills all 20 characters; the bare dot is dropped and the
    // first name never appears.
    QTest::newRow("nom.prenom cut at the dot")
        << "Jean" << "Abcdefghijklmnopqrs" << TModeleLogin::NomPrenom << 20 << "abcdefghijklmnopqrs";
    QTest::newRow("nom.prenom without name") << "Jean" << "" << TModeleLogin::NomPrenom << 20 << "jean";
}

void TestLogin::base()
{
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    QFETCH(TModeleLogin, modele);
    QFETCH(int, longueur);
    QFETCH(QString, attendu);
    QCOMPARE(LoginDeBase(prenom, nom, modele, longueur), attendu);
}

// Each row gives a base login, a maximum length, the logins already taken and the expected free
// one; a free base comes back unchanged, and otherwise suffixes 2, 3 and so on are tried, with the
// base cut so base plus suffix fits.
void TestLogin::libre_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("longueur");
    QTest::addColumn<QStringList>("pris");
    QTest::addColumn<QString>("attendu");

    // Takes the 19-character base and its cut forms with suffixes 2 to 9, so every one-digit
    // suffix is used and the two digits of 10 must replace two characters: 17 plus 2 is 19.
    QStringList jusqua9{QStringLiteral("jean-christophe.dup")};
    for (int n = 2; n <= 9; ++n)
        jusqua9 << QStringLiteral("jean-christophe.du%1").arg(n);
    QTest::newRow("free") << "jean.dupont" << 20 << QStringList{"jean.dupon", "jean.dupont2"} << "jean.dupont";
    QTest::newRow("2") << "jean.dupont" << 20 << QStringList{"jean.dupont"} << "jean.dupont2";
    QTest::newRow("3") << "jean.dupont" << 20 << QStringList{"jean.dupont", "jean.dupont2"} << "jean.dupont3";
    // A base that already fills the 19 allowed characters leaves no room, so suffix 2 replaces its
    // last character.
    QTest::newRow("2 holding the length")
        << "jean-christophe.dup" << 19 << QStringList{"jean-christophe.dup"} << "jean-christophe.du2";
    QTest::newRow("past 9") << "jean-christophe.dup" << 19 << jusqua9 << "jean-christophe.d10";
    // The same at length 20: 19 characters of the base plus one digit up to 9, then 18 characters
    // plus 10.
    QTest::newRow("past 9 at 20")
        << "jean-christophe.dupo" << 20
        << QStringList{"jean-christophe.dupo", "jean-christophe.dup2", "jean-christophe.dup3", "jean-christophe.dup4",
                       "jean-christophe.dup5", "jean-christophe.dup6", "jean-christophe.dup7", "jean-christophe.dup8",
                       "jean-christophe.dup9"}
        << "jean-christophe.du10";
    // Cutting the base to 6 characters to make room for suffix 2 ends on the dot; the dot is
    // removed first, so the result is 6 characters, under the limit of 7.
    QTest::newRow("dot left by the cut") << "marie.b" << 7 << QStringList{"marie.b"} << "marie2";
    // The same with a hyphen: the cut to 5 ends on it, and it is removed before the suffix.
    QTest::newRow("hyphen left by the cut") << "jean-p" << 6 << QStringList{"jean-p"} << "jean2";
    QTest::newRow("short base") << "li" << 20 << QStringList{"li", "li2"} << "li3";
}

void TestLogin::libre()
{
    QFETCH(QString, base);
    QFETCH(int, longueur);
    QFETCH(QStringList, pris);
    QFETCH(QString, attendu);
    // The taken logins go into a QSet, so duplicates in a row's list make no difference.
    const QString login = LoginLibre(base, longueur, QSet<QString>(pris.cbegin(), pris.cend()));
    QCOMPARE(login, attendu);
    // Whatever suffix is chosen, the result must not exceed the requested length.
    QVERIFY(login.size() <= longueur);
}

// The name of each of the three patterns must map back to that pattern; an unknown spelling and an
// empty string both give std::nullopt.
void TestLogin::modeles()
{
    for (const TModeleLogin m : {TModeleLogin::PrenomNom, TModeleLogin::PNom, TModeleLogin::NomPrenom})
        QCOMPARE(ModeleLoginParNom(NomModeleLogin(m)), std::optional(m));
    QCOMPARE(NomModeleLogin(TModeleLogin::PNom), QStringLiteral("p.nom"));
    QCOMPARE(ModeleLoginParNom(QStringLiteral("Prenom.Nom")), std::nullopt);
    QCOMPARE(ModeleLoginParNom(QString()), std::nullopt);
}

// CleEleve uses ID with an "INE:" prefix when ID is set, else "ELEVE:" with the second argument
// and EleveID, else an empty key; ClePersonnel gives "INDIVIDU:" with the second argument and ID,
// or an empty key without ID.
void TestLogin::cles()
{
    TUtilisateur eleve;
    eleve.ID = QStringLiteral("123456789AB");
    eleve.EleveID = QStringLiteral("42");
    QCOMPARE(CleEleve(eleve, QStringLiteral("0990001X")), QStringLiteral("INE:123456789AB"));
    eleve.ID.clear();
    QCOMPARE(CleEleve(eleve, QStringLiteral("0990001X")), QStringLiteral("ELEVE:0990001X:42"));
    eleve.EleveID.clear();
    QCOMPARE(CleEleve(eleve, QStringLiteral("0990001X")), QString());

    TUtilisateur personnel;
    QCOMPARE(ClePersonnel(personnel, QStringLiteral("0990001X")), QString());
    personnel.ID = QStringLiteral("7");
    QCOMPARE(ClePersonnel(personnel, QStringLiteral("0990001X")), QStringLiteral("INDIVIDU:0990001X:7"));
}

// Only last names are set, so each base login is the folded last name; the expectations show these
// reserved words and the group names passed in, compared without regard to case, pushing a login
// to suffix 2, while a base matching neither stays as is.
void TestLogin::reserves()
{
    const QList<TPersonneLogin> personnes{
        {"INE:1", "", "Admin"},     {"INE:2", "", "ROOT"},     {"INE:3", "", "Support"},
        {"INE:4", "", "Eleves"},    {"INE:5", "", "Personnel"}};
    const TLoginsAttribues r =
        AttribuerLogins(personnes, {}, {}, {QStringLiteral("Eleves"), QStringLiteral("Classe_3A")}, Jour1);
    QCOMPARE(r.ParPersonne, (QStringList{"admin2", "root2", "support2", "eleves2", "personnel"}));
    QVERIFY(r.Refus.isEmpty());
}

// ReglagesLogins carries the pattern and length from the account settings: under NomPrenom at 9,
// the base keeps 8 letters and drops the bare dot, and the second person's suffix 2 fits, since 8
// plus 1 digit is 9.
void TestLogin::reglagesDesOptions()
{
    TReglagesComptes comptes;
    comptes.ModeleLogin = TModeleLogin::NomPrenom;
    comptes.LongueurLogin = 9;
    const TLoginsAttribues r =
        AttribuerLogins({{"INE:1", "Jean", "Dupontel"}, {"INE:2", "Jean", "Dupontel"}}, {}, ReglagesLogins(comptes), {}, Jour1);
    QCOMPARE(r.ParPersonne, (QStringList{"dupontel", "dupontel2"}));
}

// A missing file reads as an empty registry without error; a first assignment is written, checked
// byte for byte and read back equal, and a second assignment on the reread registry checks which
// logins are kept, blocked, added or refused.
void TestLogin::registreAllerRetour()
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("Logins.csv"));
    QString erreur;
    TRegistreLogins vide;
    QVERIFY(LireRegistreLogins(fichier, &vide, &erreur));
    QVERIFY(vide.Lignes.isEmpty());

    // First year: two Jean Dupont, a name that needs quoting, a login edited by hand to capitals.
    TRegistreLogins registre;
    // The old hand-edited login with capitals still blocks the lowercase base, so the two
    // newcomers get suffixes 2 and 3.
    registre.Lignes.append({"INE:0", "Jean.Dupont", "Ancien", "Jean", QDate(2020, 9, 1)});
    const TReglagesLogins reglages;
    const TLoginsAttribues an1 = AttribuerLogins({{"INE:1", "Jean", "Dupont"},
                                                  {"INE:2", "Jean", "Dupont"},
                                                  {"ELEVE:0990001X:3", "Zoé", "D'Arc; \"dite\" Z"}},
                                                 registre, reglages, {}, Jour1);
    QCOMPARE(an1.ParPersonne, (QStringList{"jean.dupont2", "jean.dupont3", "zoe.darcditez"}));
    // Nouveaux lists, in input order, the keys that received a login in this call.
    QCOMPARE(an1.Nouveaux, (QStringList{"INE:1", "INE:2", "ELEVE:0990001X:3"}));
    QVERIFY(EcrireRegistreLogins(fichier, an1.Registre, &erreur));

    QFile f(fichier);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Expected bytes: a byte-order mark, the fixed header, CRLF line ends, year-month-day dates,
    // and a field containing ';' or '"' wrapped in quotes with its inner quotes doubled.
    QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF" "Clé;Login;Nom;Prénom;Attribué le\r\n"
                                     "INE:0;Jean.Dupont;Ancien;Jean;2020-09-01\r\n"
                                     "INE:1;jean.dupont2;Dupont;Jean;2026-09-01\r\n"
                                     "INE:2;jean.dupont3;Dupont;Jean;2026-09-01\r\n"
                                     "ELEVE:0990001X:3;zoe.darcditez;\"D'Arc; \"\"dite\"\" Z\";Zoé;2026-09-01\r\n"));
    f.close();
    TRegistreLogins relu;
    QVERIFY2(LireRegistreLogins(fichier, &relu, &erreur), qPrintable(erreur));
    QCOMPARE(relu.Lignes, an1.Registre.Lignes);

    // Next year: INE:1 renamed keeps its login, INE:2 has left and its login stays
    // taken, a newcomer of the same name gets the next one; two persons share a
    // key, one has none, one has nothing to fold.
    const TLoginsAttribues an2 = AttribuerLogins({{"INE:1", "Jean", "Durand"},
                                                  {"INE:4", "Jean", "Dupont"},
                                                  {"INE:5", "Paul", "Martin"},
                                                  {"INE:5", "Pierre", "Martin"},
                                                  {"", "Luc", "Sans"},
                                                  {"INE:6", "'", "-"},
                                                  {"ELEVE:0990001X:3", "Zoé", "Autre"}},
                                                 relu, reglages, {}, Jour2);
    // Nothing for the shared key, the missing one, nor the one with nothing to fold.
    QCOMPARE(an2.ParPersonne, (QStringList{"jean.dupont2", "jean.dupont4", "", "", "", "", "zoe.darcditez"}));
    // INE:4 is the only new key: INE:1 and the ELEVE key are found in the registry and keep their
    // logins despite new names, and refused persons get nothing.
    QCOMPARE(an2.Nouveaux, QStringList{"INE:4"});
    // The registry gains a single line and its first four are unchanged, so a renamed person's
    // stored name and day are not rewritten.
    QCOMPARE(an2.Registre.Lignes.size(), 5);
    QCOMPARE(an2.Registre.Lignes.mid(0, 4), relu.Lignes);
    QCOMPARE(an2.Registre.Lignes.last(), (TLigneLogin{"INE:4", "jean.dupont4", "Dupont", "Jean", Jour2}));
    // ParCle is used with -> and !; it finds a line by key and gives nothing for an unknown key.
    QCOMPARE(an2.Registre.ParCle("INE:4")->Login, QStringLiteral("jean.dupont4"));
    // A registry emptied and filled again is looked up on its new lines.
    TRegistreLogins refait = an2.Registre;
    refait.Lignes = {{"INE:9", "x.y", "Y", "X", Jour2}};
    QVERIFY(!refait.ParCle("INE:4"));
    QCOMPARE(refait.ParCle("INE:9")->Login, QStringLiteral("x.y"));
    QStringList refuses;
    // Refus holds pairs of key and reason in input order; a person without a key is named by first
    // and last name instead.
    for (const auto& [cle, raison] : an2.Refus) {
        refuses << cle;
        QVERIFY2(raison.startsWith(QStringLiteral("pas de login pour ")), qPrintable(raison));
    }
    QCOMPARE(refuses, (QStringList{"INE:5", "INE:5", "Luc Sans", "INE:6"}));
    // Both holders of a shared key are refused, and the reason gives how many persons share it.
    QCOMPARE(an2.Refus[1].second, QStringLiteral("pas de login pour Pierre Martin : la clé INE:5 est celle de 2 personnes."));
}

// Each row is a file content and a piece of text the error must contain; lines count from 1 at the
// header, and blank lines count too.
void TestLogin::registreIncorrect_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("attendu");

    const QByteArray entete = "\xEF\xBB\xBF" "Clé;Login;Nom;Prénom;Attribué le\r\n";
    const QByteArray bonne = "INE:1;jean.dupont;Dupont;Jean;2026-09-01\r\n";
    // The header must match exactly, accents included.
    QTest::newRow("other header") << QByteArray("Cle;Login;Nom;Prenom;Date\r\n" + bonne) << "à la ligne 1 : l'entête";
    QTest::newRow("four fields") << entete + bonne + "INE:2;paul.martin;Martin;Paul\r\n"
                                 << "à la ligne 3 : 5 champs séparés par « ; » attendus, 4 trouvés.";
    QTest::newRow("six fields") << entete + "INE:2;paul.martin;Martin;Paul;2026-09-01;x\r\n"
                                << "à la ligne 2 : 5 champs";
    QTest::newRow("bad date") << entete + "INE:2;paul.martin;Martin;Paul;01/09/2026\r\n"
                              << "à la ligne 2 : date « 01/09/2026 » incorrecte";
    QTest::newRow("unclosed quote") << entete + bonne + "INE:2;\"paul.martin;Martin;Paul;2026-09-01\r\n"
                                    << "à la ligne 3 : guillemets mal placés.";
    QTest::newRow("text after a quote") << entete + "INE:2;\"paul\"x;Martin;Paul;2026-09-01\r\n"
                                        << "à la ligne 2 : guillemets mal placés.";
    QTest::newRow("empty key") << entete + ";paul.martin;Martin;Paul;2026-09-01\r\n" << "à la ligne 2 : la clé est vide.";
    QTest::newRow("empty login") << entete + "INE:2;;Martin;Paul;2026-09-01\r\n" << "à la ligne 2 : le login est vide.";
    QTest::newRow("key twice") << entete + bonne + "\r\nINE:1;paul.martin;Martin;Paul;2026-09-01\r\n"
                               << "à la ligne 4 : la clé INE:1 est déjà";
    // Logins clash without regard to case, as in AttribuerLogins.
    QTest::newRow("login twice, other case") << entete + bonne + "INE:2;Jean.Dupont;Dupont;Jean;2026-09-01\r\n"
                                             << "à la ligne 3 : le login Jean.Dupont est déjà";
    QTest::newRow("line count past a quoted line end")
        << entete + "INE:2;paul.martin;\"Mar\ntin\";Paul;2026-09-01\r\nINE:3;x;y;z;hier\r\n" << "à la ligne 4 : date";
    // The lone high bytes in the header make the content invalid UTF-8.
    QTest::newRow("not UTF-8") << QByteArray("Cl\xE9;Login;Nom;Pr\xE9nom;Attribu\xE9 le\r\n") << "n'est pas un texte UTF-8";
}

// The registry is filled first, so the test checks that a failed read empties it rather than
// keeping old lines; the error must also name the file with native separators.
void TestLogin::registreIncorrect()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, attendu);
    QTemporaryDir dossier;
    const QString fichier = Ecrire(dossier, contenu);
    TRegistreLogins registre;
    registre.Lignes.append({"INE:9", "x", "y", "z", Jour1});
    QString erreur;
    QVERIFY(!LireRegistreLogins(fichier, &registre, &erreur));
    QVERIFY2(erreur.contains(attendu), qPrintable(erreur));
    QVERIFY2(erreur.contains(QDir::toNativeSeparators(fichier)), qPrintable(erreur));
    QVERIFY(registre.Lignes.isEmpty());
}

void TestLogin::registreAbsentOuTropGros()
{
    QTemporaryDir dossier;
    QString erreur;
    TRegistreLogins registre;
    // LF line ends, no byte-order mark, a last line without end: still read.
    QVERIFY(LireRegistreLogins(Ecrire(dossier, "Clé;Login;Nom;Prénom;Attribué le\nINE:1;a;b;c;2026-09-01"), &registre,
                               &erreur));
    QCOMPARE(registre.Lignes, (QList<TLigneLogin>{{"INE:1", "a", "b", "c", Jour1}}));

    const QString fichier = Ecrire(dossier, QByteArray());
    // Grows the empty file to 65 MiB without writing content, a size the reader is expected to
    // refuse.
    QVERIFY(QFile::resize(fichier, 65 * 1024 * 1024));
    QVERIFY(!LireRegistreLogins(fichier, &registre, &erreur));
    QVERIFY2(erreur.contains(QStringLiteral("trop gros")), qPrintable(erreur));
    // A directory path cannot be read as a file and gives the generic read error.
    QVERIFY(!LireRegistreLogins(dossier.path(), &registre, &erreur));
    QVERIFY2(erreur.contains(QStringLiteral("Impossible de lire le registre des logins")), qPrintable(erreur));
}

// Builds a main that runs the slots without a GUI application; the .moc include supplies the
// meta-object code for this file's Q_OBJECT class.
QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
