/*
 * Tests the staff import, which reads an XML export of people and school structure into the tree
 * shown by the main window. Each test builds a fresh TBanc, writes a document into its temporary
 * folder, and then calls either the bare loader (Charger) or the full menu command (Importer). It
 * then checks what landed three levels below the root, the records attached to person nodes, the
 * counters, the establishment values and the returned TResultatImport. Small builders produce
 * INDIVIDU and PARAMETRES fragments, and walkers read the tree back as text. Data-driven slots
 * pair a _data table with a body that fetches its columns by name.
 */
#include "directory/ImportPersonnels.h"
#include "text/Accents.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include "FichiersTest.h"
#include "OutilsArbre.h"

namespace {

// A tree, options and tables as the main window holds them, and a file to read.
struct TBanc {
    // Root of the tree under test. The context points at it, and a first import with parameters
    // replaces its text with the establishment label (see deuxChargements).
    TNoeud racine{QStringLiteral("Etablissement"), Images::Etablissement};
    TOptions options;
    // Discipline code table filled by AjouterAbreviation. In classement it changes a sub-group
    // name only when options.UtiliserDISCCOXML is on: "Philosophie" with the table, "PHILO" from
    // the file's labels without it.
    TListeDiscco discco;
    // First-name list handed to the context through ListePrenoms; it feeds the accent step checked
    // in finitions.
    QStringList prenoms = PrenomsIntegres();
    TEtablissement etab;
    TCompteursPersonnels compteurs;
    TContexteImport ctx;
    // Holds every fixture the test writes, so files from different rows never meet.
    QTemporaryDir dossier;
    // Number of ctx.Pompe calls; blocs requires at least one per person placed.
    int pompes = 0;

    // The context keeps raw pointers to members of this object and lambdas capturing this, so it
    // is only usable while this TBanc lives at its address.
    TBanc()
    {
        ctx.NoeudEtablissement = &racine;
        ctx.Options = &options;
        ctx.ListeDiscco = &discco;
        // The lambda returns prenoms at call time, so a change to the list before an import is
        // seen by it.
        ctx.ListePrenoms = [this] { return prenoms; };
        // The integer argument is ignored; only the number of calls matters to the tests.
        ctx.Pompe = [this](int) { ++pompes; };
    }

    // Writes contenu to a file in the temporary folder and returns its path. Opening WriteOnly
    // truncates, so a second call with the same default name replaces the earlier fixture. A
    // failed open or short write aborts the whole run through qFatal rather than letting a test
    // read a partial file.
    QString Ecrire(const QByteArray& contenu, const QString& nom = QStringLiteral("sts.xml"))
    {
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size())
            qFatal("cannot write fixture %s", qPrintable(chemin));
        return chemin;
    }

    // The menu command after its dialog.
    TResultatImport Importer(const QByteArray& contenu) { return ImporterPersonnels(ctx, Ecrire(contenu), etab, compteurs); }

    // Runs the loader directly against the root, with no result to inspect; used where only the
    // tree and records matter.
    void Charger(const QByteArray& contenu) { ChargerBaseXML(ctx, Ecrire(contenu), &racine, etab, compteurs); }

    // Adds one table entry; the unique_ptr is moved into discco, which then owns it.
    void AjouterAbreviation(const char* code, const char* abreviation)
    {
        auto d = std::make_unique<TDiscco>();
        d->DefinirCode(QString::fromUtf8(code));
        d->DefinirAbreviation(QString::fromUtf8(abreviation));
        discco.Ajouter(std::move(d));
    }
};

// A pupil of class 3A with the given identifier and the class list "3Z",
// placed before any staff reading.
TNoeud* AjouterEleve3A(TNoeud& racine, const QString& id)
{
    // AjouterPremier puts the "Eleves" branch ahead of any staff category. The pupil sits three
    // levels down, so Personnes and NoeudsDe reach it like staff. Its record's Groupes "3Z"
    // differs from its class node "3A", so a test can tell a change to the record apart from the
    // tree.
    TNoeud* eleve = racine.AjouterPremier(QStringLiteral("Eleves"), Images::Eleves)
                        ->AjouterDernier(QStringLiteral("3A"), Images::Classe)
                        ->AjouterDernier(QStringLiteral("M. ELEVE Paul"), Images::Garcon);
    // The record is moved into the node by AttacherUtilisateur, which owns it from then on.
    auto u = NouvelUtilisateur();
    u->ID = id;
    u->Groupes = QStringLiteral("3Z");
    eleve->AttacherUtilisateur(std::move(u));
    return eleve;
}

// "category/sub-group/person" for every level-3 node, in tree order.
QStringList Personnes(const TNoeud& racine)
{
    // Walks exactly three levels: categories, their sub-groups, then persons. Class nodes hung
    // under a person sit one level deeper and are never listed. Example: a teacher of discipline
    // PHILO gives "Professeurs/PHILO/M. AUBERT Paul".
    QStringList lignes;
    for (int i = 0; i < racine.NombreEnfants(); ++i) {
        const TNoeud* c = racine.Enfant(i);
        for (int j = 0; j < c->NombreEnfants(); ++j) {
            const TNoeud* s = c->Enfant(j);
            for (int k = 0; k < s->NombreEnfants(); ++k)
                lignes << c->Texte() + u'/' + s->Texte() + u'/' + s->Enfant(k)->Texte();
        }
    }
    return lignes;
}

// Every person node whose record has this identifier.
QList<TNoeud*> NoeudsDe(const TNoeud& racine, const QString& id)
{
    // Same three-level walk. Nodes with no record are skipped, and ID is compared with QString ==,
    // which is exact and case-sensitive.
    QList<TNoeud*> noeuds;
    for (int i = 0; i < racine.NombreEnfants(); ++i)
        for (int j = 0; j < racine.Enfant(i)->NombreEnfants(); ++j) {
            const TNoeud* s = racine.Enfant(i)->Enfant(j);
            for (int k = 0; k < s->NombreEnfants(); ++k)
                if (s->Enfant(k)->Utilisateur() && s->Enfant(k)->Utilisateur()->ID == id)
                    noeuds << s->Enfant(k);
        }
    return noeuds;
}

// Returns null for zero matches and also for several, so a test expecting a single person fails at
// QVERIFY(n) when an identifier is duplicated.
TNoeud* NoeudDe(const TNoeud& racine, const QString& id)
{
    const auto noeuds = NoeudsDe(racine, id);
    return noeuds.size() == 1 ? noeuds.first() : nullptr;
}

// The n test sits in the loop condition, so a null node yields an empty list instead of a crash.
QStringList Enfants(const TNoeud* n)
{
    QStringList textes;
    for (int i = 0; n && i < n->NombreEnfants(); ++i)
        textes << n->Enfant(i)->Texte();
    return textes;
}

// Every person built here has civility 1 and first name PAUL, so the tests expect node texts of
// the form "M. <nom> Paul". Extra elements in reste are pasted after FONCTION, inside INDIVIDU,
// which is where disciplines and PROFS_PRINC are read. Values are concatenated as given.
QByteArray Individu(const char* id, const char* fonction, const char* nom, const char* reste = "")
{
    return QByteArray("<INDIVIDU ID=\"") + id + "\"><CIVILITE>1</CIVILITE><NOM_USAGE>" + nom
           + "</NOM_USAGE><PRENOM>PAUL</PRENOM><FONCTION>" + fonction + "</FONCTION>" + reste + "</INDIVIDU>";
}

// The establishment code is padded with spaces; blocs expects EtabUAJ without them, so the import
// trims it. Passing an empty DENOM_COMPL, as deuxChargements does, leaves a double space in the
// root text: "LYCEE  (0990002Y) / 99000 ORVEAU".
QByteArray Parametres(const char* compl_ = "<DENOM_COMPL>JEAN MOULIN</DENOM_COMPL>")
{
    return QByteArray("<PARAMETRES><UAJ CODE=\" 0990002Y \"><DENOM_PRINC>LYCEE</DENOM_PRINC>") + compl_
           + "<CODE_POSTAL>99000</CODE_POSTAL><COMMUNE>ORVEAU</COMMUNE></UAJ></PARAMETRES>";
}

} // namespace

// Each private slot is one test; a slot named x_data supplies the rows that slot x runs once each.
class TestImportPersonnels : public QObject {
    Q_OBJECT

private slots:
    void blocs_data();
    void blocs();
    void classement_data();
    void classement();
    void finitions_data();
    void finitions();
    void classes_data();
    void classes();
    void personneDejaPresente();
    void deuxChargements();
    void profPrincipal_data();
    void profPrincipal();
    void structure();
    void enseignantInconnu_data();
    void enseignantInconnu();
    void arretPendantControles();
    void refus_data();
    void refus();
    void echantillon();
};

// Which blocks are read depends on where they stand relative to DONNEES.
void TestImportPersonnels::blocs_data()
{
    // The columns are the document, the expected establishment code, the surnames in tree order,
    // and the Groupes expected on the record with ID "1".
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("uaj");
    QTest::addColumn<QStringList>("noms");
    QTest::addColumn<QString>("groupesDe1");

    const QByteArray a = Individu("1", "ENS", "AUBERT");
    const QByteArray b = Individu("2", "ENS", "BLOND");
    // Names teacher "1" in division 3A, so reading it after INDIVIDUS gives that teacher Groupes
    // "3A".
    const QByteArray structure = "<STRUCTURE><DIVISIONS><DIVISION CODE=\"3A\"><SERVICES><SERVICE><ENSEIGNANTS>"
                                 "<ENSEIGNANT ID=\"1\"></ENSEIGNANT></ENSEIGNANTS></SERVICE></SERVICES>"
                                 "</DIVISION></DIVISIONS></STRUCTURE>";

    // The parameters come before DONNEES and are read, and the structure follows the staff, so
    // person 1 gets "3A".
    QTest::newRow("parameters before data")
        << "<STS_EDT>" + Parametres() + "<DONNEES><INDIVIDUS>" + a + "</INDIVIDUS>" + structure + "</DONNEES></STS_EDT>"
        << "0990002Y" << QStringList{"AUBERT"} << "3A";
    // PARAMETRES after DONNEES is skipped, leaving the code empty; the staff inside are still
    // placed.
    QTest::newRow("parameters after data are passed over")
        << "<STS_EDT><DONNEES><INDIVIDUS>" + a + "</INDIVIDUS></DONNEES>" + Parametres() + "</STS_EDT>"
        << "" << QStringList{"AUBERT"} << "";
    // An INDIVIDUS block after DONNEES closes is still read. Its person comes first in the
    // expected order, ahead of the one read inside DONNEES.
    QTest::newRow("staff after the end of data still read")
        << "<STS_EDT><DONNEES><INDIVIDUS>" + a + "</INDIVIDUS></DONNEES><INDIVIDUS>" + b + "</INDIVIDUS></STS_EDT>"
        << "" << QStringList{"BLOND", "AUBERT"} << "";
    // The teacher does not exist yet when the structure is read, so no class is given and Groupes
    // stays empty.
    QTest::newRow("structure before staff attaches nothing")
        << "<STS_EDT><DONNEES>" + structure + "<INDIVIDUS>" + a + "</INDIVIDUS></DONNEES></STS_EDT>"
        << "" << QStringList{"AUBERT"} << "";
    // INDIVIDUS before DONNEES is ignored, so person "1" is absent and the Groupes check is
    // skipped.
    QTest::newRow("staff outside data ignored")
        << "<STS_EDT><INDIVIDUS>" + a + "</INDIVIDUS><DONNEES><INDIVIDUS>" + b + "</INDIVIDUS></DONNEES></STS_EDT>"
        << "" << QStringList{"BLOND"} << "";
    // An INDIVIDU straight under DONNEES, not inside INDIVIDUS, is not placed.
    QTest::newRow("a person outside any INDIVIDUS is ignored")
        << "<STS_EDT><DONNEES>" + a + "<INDIVIDUS>" + b + "</INDIVIDUS></DONNEES></STS_EDT>"
        << "" << QStringList{"BLOND"} << "";
    // The root element name is matched without regard to case.
    QTest::newRow("root in small letters")
        << "<sts_edt><DONNEES><INDIVIDUS>" + a + "</INDIVIDUS></DONNEES></sts_edt>" << "" << QStringList{"AUBERT"} << "";
    // A self-closing UAJ still yields its code, and an empty DONNEES places nobody.
    QTest::newRow("self-closing establishment code counts")
        << QByteArray("<STS_EDT><PARAMETRES><UAJ CODE=\"0990003Z\"/></PARAMETRES><DONNEES/></STS_EDT>")
        << "0990003Z" << QStringList{} << "";
}

void TestImportPersonnels::blocs()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, uaj);
    QFETCH(QStringList, noms);
    QFETCH(QString, groupesDe1);

    // Each row starts from an empty tree, so nothing carries over between rows.
    TBanc banc;
    banc.Charger(xml);
    QCOMPARE(banc.etab.EtabUAJ, uaj);
    QStringList lus;
    // section(' ', 1, 1) takes the second space-separated word. For "Professeurs/?/M. AUBERT Paul"
    // that is "AUBERT", which only works while category and sub-group texts contain no space.
    for (const QString& p : Personnes(banc.racine))
        lus << p.section(u' ', 1, 1);
    QCOMPARE(lus, noms);
    // Runs only when exactly one node carries ID "1"; rows where person 1 is ignored skip it.
    if (TNoeud* n = NoeudDe(banc.racine, QStringLiteral("1")))
        QCOMPARE(n->Utilisateur()->Groupes, groupesDe1);
    // The window lives at each person placed, and between slices of the file.
    QVERIFY(banc.pompes >= int(noms.size()));
}

// Category, sub-group and node text of one person, by function, disciplines and option.
void TestImportPersonnels::classement_data()
{
    // The columns are one INDIVIDU, whether the discipline table is used, and the single expected
    // "category/sub-group/node" line, or empty when nobody is placed.
    QTest::addColumn<QByteArray>("individu");
    QTest::addColumn<bool>("discco");
    QTest::addColumn<QString>("attendu");

    // The first discipline has two short labels and the person has a second discipline. The
    // expected "PHILO" shows that the first label of the first discipline names the sub-group.
    const QByteArray philo = "<DISCIPLINES><DISCIPLINE CODE=\"L0100\"><LIBELLE_COURT>PHILO</LIBELLE_COURT>"
                             "<LIBELLE_COURT>PHILOSOPHIE</LIBELLE_COURT></DISCIPLINE>"
                             "<DISCIPLINE CODE=\"L0202\"><LIBELLE_COURT>LETTRES</LIBELLE_COURT></DISCIPLINE></DISCIPLINES>";
    const QByteArray doc = "<DISCIPLINES><DISCIPLINE CODE=\"L8012\"><LIBELLE_COURT>DOCUMENTATION</LIBELLE_COURT>"
                           "</DISCIPLINE></DISCIPLINES>";

    // Labels mode: the sub-group is the first short label.
    QTest::newRow("teacher, labels") << Individu("1", "ENS", "X", philo) << false << "Professeurs/PHILO/M. X Paul";
    // Table mode: L0100 is found in discco and its abbreviation replaces the label.
    QTest::newRow("teacher, table") << Individu("1", "ENS", "X", philo) << true << "Professeurs/Philosophie/M. X Paul";
    // A code missing from the table falls back to the code itself. FIJ is still filed under
    // Professeurs.
    QTest::newRow("code not in table")
        << Individu("1", "FIJ", "X", "<DISCIPLINES><DISCIPLINE CODE=\"L1300\"/></DISCIPLINES>") << true
        << "Professeurs/L1300/M. X Paul";
    // With no short label in labels mode, the code is used instead.
    QTest::newRow("no short label, labels")
        << Individu("1", "ENS", "X", "<DISCIPLINES><DISCIPLINE CODE=\"L1300\"></DISCIPLINE></DISCIPLINES>") << false
        << "Professeurs/L1300/M. X Paul";
    // The function is matched without case, so "ens" still files the person as a teacher.
    QTest::newRow("lower-case function") << Individu("1", "ens", "X", philo) << false << "Professeurs/PHILO/M. X Paul";
    // A teacher with no discipline lands in sub-group "?".
    QTest::newRow("teacher without disciplines") << Individu("1", "ENS", "X") << false << "Professeurs/?/M. X Paul";
    // A documentalist goes to category "?" and the sub-group joins code and label with ';', even
    // with the table on.
    QTest::newRow("documentalist") << Individu("1", "DOC", "X", doc) << true << "?/L8012;DOCUMENTATION/M. X Paul";
    // An unrecognised function with no discipline goes to "?/?".
    QTest::newRow("other function without discipline") << Individu("1", "ADF", "X") << true << "?/?/M. X Paul";
    // Direction ignores the disciplines. With the table on, the function code "DIR" is looked up
    // there and gives "Direction".
    QTest::newRow("direction, table") << Individu("1", "DIR", "X", philo) << true << "Administration/Direction/M. X Paul";
    // Without the table, the function text is kept as written, lower case included.
    QTest::newRow("education, no table") << Individu("1", "edu", "X") << false << "Administration/edu/M. X Paul";
    // Short labels outside a DISCIPLINE are not read, and a FONCTION inside DISCIPLINES does not
    // override the person's own function.
    QTest::newRow("labels outside DISCIPLINE ignored")
        << Individu("1", "ENS", "X", "<LIBELLE_COURT>FAUX</LIBELLE_COURT><DISCIPLINES><LIBELLE_COURT>FAUX</LIBELLE_COURT>"
                                     "<DISCIPLINE CODE=\"L0422\"><LIBELLE_COURT>ANGLAIS</LIBELLE_COURT></DISCIPLINE>"
                                     "<FONCTION>DIR</FONCTION></DISCIPLINES>")
        << false << "Professeurs/ANGLAIS/M. X Paul";
    // Civility 2 gives "Mme". A missing first name still leaves the separating space, hence the
    // trailing space in the expected text.
    QTest::newRow("empty first name") << QByteArray("<INDIVIDU ID=\"1\"><CIVILITE>2</CIVILITE><NOM_USAGE>X</NOM_USAGE>"
                                                    "<FONCTION>DIR</FONCTION></INDIVIDU>")
                                      << false << "Administration/DIR/Mme X ";
    // Without NOM_USAGE the person is dropped entirely; the second check confirms no empty
    // category node was created either.
    QTest::newRow("no usage name: dropped")
        << QByteArray("<INDIVIDU ID=\"1\"><NOM_PATRONYMIQUE>X</NOM_PATRONYMIQUE><FONCTION>ENS</FONCTION></INDIVIDU>")
        << false << "";
}

void TestImportPersonnels::classement()
{
    QFETCH(QByteArray, individu);
    QFETCH(bool, discco);
    QFETCH(QString, attendu);

    TBanc banc;
    banc.options.UtiliserDISCCOXML = discco;
    // Both entries are always present; the row's discco flag decides whether they are consulted.
    banc.AjouterAbreviation("L0100", "Philosophie");
    banc.AjouterAbreviation("DIR", "Direction");
    banc.Charger("<STS_EDT><DONNEES><INDIVIDUS>" + individu + "</INDIVIDUS></DONNEES></STS_EDT>");
    const QStringList personnes = Personnes(banc.racine);
    // An empty expectation stands for no person at all.
    QCOMPARE(personnes, attendu.isEmpty() ? QStringList() : QStringList{attendu});
    if (attendu.isEmpty())
        QCOMPARE(banc.racine.NombreEnfants(), 0);
}

// The finishing steps on names, title and date, by option.
void TestImportPersonnels::finitions_data()
{
    // One flag drives all three options at once.
    QTest::addColumn<bool>("options");
    QTest::addColumn<QStringList>("champs"); // Titre, Nom, Prenom, Prenom2, Prenom3, Prenom123, DateNaissance
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("image");

    // Options on, traced from the fixture below. Civility 3 gives "Mlle". The name is trimmed,
    // spaces around the hyphen are dropped, and it is upper-cased. Only the first word of PRENOM
    // is kept, then accented from the first-name list. Prenom123 joins the three first names with
    // spaces. The ISO date is rewritten day/month/year.
    QTest::newRow("options on") << true
                                << QStringList{"Mlle", "DE LA TOUR-D'ARC", "Hélène-François", "MARIE-Thérèse", "Chloé",
                                               "Hélène-François MARIE-Thérèse Chloé", "05/03/1980"}
                                << "Mlle DE LA TOUR-D'ARC Hélène-François" << int(Images::Femme);
    // Options off: trimming and joining around the hyphen still happen. Case, accents and date
    // format stay as in the file.
    QTest::newRow("options off") << false
                                 << QStringList{"Mlle", "de la Tour-d'Arc", "HELENE-FRANCOIS", "MARIE-THERESE", "chloe",
                                                "HELENE-FRANCOIS MARIE-THERESE chloe", "1980-03-05"}
                                 << "Mlle de la Tour-d'Arc HELENE-FRANCOIS" << int(Images::Femme);
}

void TestImportPersonnels::finitions()
{
    QFETCH(bool, options);
    QFETCH(QStringList, champs);
    QFETCH(QString, texte);
    QFETCH(int, image);

    TBanc banc;
    banc.options.AccentuerPrenoms = options;
    banc.options.TraiterCaseNomPrenom = options;
    banc.options.TraiterFormatDateDeNaissance = options;
    // ID, CIVILITE, GRADE and FONCTION carry padding spaces. NoeudDe("42") finding the node, and
    // the exact Grade and Fonction values, show they are trimmed.
    banc.Charger("<?xml version=\"1.0\" encoding=\"UTF-8\"?><STS_EDT><DONNEES><INDIVIDUS>"
                 "<INDIVIDU ID=\"  42 \"><CIVILITE> 3 </CIVILITE><NOM_USAGE> de la Tour - d'Arc </NOM_USAGE>"
                 "<PRENOM>HELENE-FRANCOIS MARIE</PRENOM><PRENOM2>MARIE-THERESE</PRENOM2><PRENOM3>chloe</PRENOM3>"
                 "<DATE_NAISSANCE>1980-03-05</DATE_NAISSANCE><GRADE> CERTIFIE </GRADE><FONCTION> ENS </FONCTION>"
                 "</INDIVIDU></INDIVIDUS></DONNEES></STS_EDT>");
    TNoeud* n = NoeudDe(banc.racine, QStringLiteral("42"));
    QVERIFY(n);
    const TUtilisateur& u = *n->Utilisateur();
    QCOMPARE((QStringList{u.Titre, u.Nom, u.Prenom, u.Prenom2, u.Prenom3, u.Prenom123, u.DateNaissance}), champs);
    QCOMPARE(u.Fonction, QStringLiteral("ENS"));
    QCOMPARE(u.Grade, QStringLiteral("CERTIFIE"));
    // A teacher without disciplines gets primary group Professeurs and secondary group "?".
    QCOMPARE(u.GroupePrimaire, QStringLiteral("Professeurs"));
    QCOMPARE(u.GroupeSecondaire, QStringLiteral("?"));
    QCOMPARE(n->Texte(), texte);
    QCOMPARE(n->Image(), image);
    // The grandparent is the category node, and it takes the Professeurs image.
    QCOMPARE(n->Parent()->Parent()->Image(), int(Images::Professeurs));
}

// Classes hung under the teacher "T1" by the structure block.
void TestImportPersonnels::classes_data()
{
    QTest::addColumn<QByteArray>("structure");
    QTest::addColumn<QString>("groupes");
    // When empty, the expected class nodes are derived from Groupes by splitting on commas.
    QTest::addColumn<QStringList>("noeuds"); // the class nodes when they are not the codes of Groupes

    auto division = [](const char* code, const QByteArray& enseignants) {
        return QByteArray("<DIVISION CODE=\"") + code + "\"><SERVICES><SERVICE><ENSEIGNANTS>" + enseignants
               + "</ENSEIGNANTS></SERVICE></SERVICES></DIVISION>";
    };
    // Teacher T1 appears with an extra TYPE attribute, which does not stop the match.
    const QByteArray t1 = "<ENSEIGNANT ID=\"T1\" TYPE=\"epp\"/>";
    auto divisions = [](const QByteArray& d) { return "<DIVISIONS>" + d + "</DIVISIONS>"; };

    // Repeats of one class, within a service or across divisions, are kept once.
    QTest::newRow("same class twice") << divisions(division("3A", t1 + t1) + division("3A", t1)) << "3A" << QStringList();
    // Each new class goes in front: reading 3A then 4B gives "4B,3A".
    QTest::newRow("most recent first") << divisions(division("3A", t1) + division("4B", t1)) << "4B,3A" << QStringList();
    // A comma left at the end is taken off at each step, as the list was always written.
    QTest::newRow("empty code first") << divisions(division("", t1) + division("6A", t1) + division("5B", t1))
                                      << "5B,6A" << QStringList{"5B", "6A", ""};
    // Each step prepends "code," and then drops one trailing comma. "6A," gives "6A,," trimmed to
    // "6A,", then "5B,6A,", then "4C,,,5B,6A,", which ends as "4C,,,5B,6A". In the row above, the
    // empty code leaves "" at first, then "6A", then "5B,6A", yet it still gets its own empty
    // class node. Class nodes keep the raw codes.
    QTest::newRow("code ending with a comma")
        << divisions(division("6A,", t1) + division("5B", t1) + division("4C,,", t1)) << "4C,,,5B,6A" << QStringList{"4C,,", "5B", "6A,"};
    // Teacher identifiers match without regard to case, so "t1" reaches T1.
    QTest::newRow("identifier without case")
        << divisions(division("3A", "<ENSEIGNANT ID=\"t1\"></ENSEIGNANT>")) << "3A" << QStringList();
    // Identifiers are not trimmed: " T1" matches nobody, and only 4B is given.
    QTest::newRow("identifier not trimmed")
        << divisions(division("3A", "<ENSEIGNANT ID=\" T1\"/>") + division("4B", t1)) << "4B" << QStringList();
    // Division codes keep their spaces.
    QTest::newRow("division code not trimmed") << divisions(division(" 3A ", t1)) << " 3A " << QStringList();
    // Classes are merged without regard to case, and the first spelling read, "3a", is the one
    // kept.
    QTest::newRow("class code without case") << divisions(division("3a", t1) + division("3A", t1)) << "3a" << QStringList();
    // An identifier nobody carries attaches nothing.
    QTest::newRow("teacher no longer listed") << divisions(division("3A", "<ENSEIGNANT ID=\"T9\"/>")) << "" << QStringList();
    // A group's service gives the group's own code, trimmed, when no member division has been
    // read.
    QTest::newRow("group: its own code, trimmed")
        << QByteArray("<GROUPES><GROUPE CODE=\" G1 \"><SERVICES><SERVICE><ENSEIGNANTS>") + t1
               + "</ENSEIGNANTS></SERVICE></SERVICES></GROUPE></GROUPES>"
        << "G1" << QStringList();
    // With member divisions, a service gives the last member division read before it. The first
    // service, after 3A and " 3B ", gives "3B". The second, after 3C, gives "3C", so the result is
    // "3C,3B" and never G1.
    QTest::newRow("group: the last member division so far")
        << QByteArray("<GROUPES><GROUPE CODE=\"G1\"><DIVISIONS_APPARTENANCE><DIVISION_APPARTENANCE CODE=\"3A\"/>"
                      "<DIVISION_APPARTENANCE CODE=\" 3B \"/></DIVISIONS_APPARTENANCE><SERVICES><SERVICE><ENSEIGNANTS>")
               + t1
               + "</ENSEIGNANTS></SERVICE></SERVICES><DIVISIONS_APPARTENANCE><DIVISION_APPARTENANCE CODE=\"3C\"/>"
                 "</DIVISIONS_APPARTENANCE><SERVICES><SERVICE><ENSEIGNANTS>"
               + t1 + "</ENSEIGNANTS></SERVICE></SERVICES></GROUPE></GROUPES>"
        << "3C,3B" << QStringList();
    // A SERVICES block sitting directly in GROUPES belongs to no division or group and gives
    // nothing.
    QTest::newRow("services outside a division or group")
        << QByteArray("<GROUPES><GROUPE CODE=\"G1\"></GROUPE><SERVICES><SERVICE><ENSEIGNANTS>") + t1
               + "</ENSEIGNANTS></SERVICE></SERVICES></GROUPES>"
        << "" << QStringList();
}

void TestImportPersonnels::classes()
{
    QFETCH(QByteArray, structure);
    QFETCH(QString, groupes);
    QFETCH(QStringList, noeuds);

    TBanc banc;
    banc.Charger("<STS_EDT><DONNEES><INDIVIDUS>" + Individu("T1", "ENS", "PROF") + "</INDIVIDUS><STRUCTURE>" + structure
                 + "</STRUCTURE></DONNEES></STS_EDT>");
    TNoeud* n = NoeudDe(banc.racine, QStringLiteral("T1"));
    QVERIFY(n);
    QCOMPARE(n->Utilisateur()->Groupes, groupes);
    // Split on ',' reproduces the class node texts only when no code holds a comma; the comma rows
    // list their nodes explicitly.
    if (noeuds.isEmpty() && !groupes.isEmpty())
        noeuds = groupes.split(u',');
    QCOMPARE(Enfants(n), noeuds); // most recent first, as Groupes
    // Every class node carries the taught-class image and has no record attached.
    for (int i = 0; i < n->NombreEnfants(); ++i) {
        QCOMPARE(n->Enfant(i)->Image(), int(Images::ClasseEnseignee));
        QVERIFY(!n->Enfant(i)->Utilisateur());
    }
}

// Classes reach every person three levels below the root with that identifier,
// also those placed before this reading, but nothing deeper or shallower.
void TestImportPersonnels::personneDejaPresente()
{
    TBanc banc;
    // The pupil's ID "t1" differs from the teacher's T1 only by case, and it still receives the
    // class.
    TNoeud* eleve = AjouterEleve3A(banc.racine, QStringLiteral("t1"));
    // This node sits four levels down with the exact ID T1, and is used to show that deeper nodes
    // are untouched.
    TNoeud* profond = eleve->AjouterDernier(QStringLiteral("X"), Images::Groupe);
    auto v = NouvelUtilisateur();
    v->ID = QStringLiteral("T1");
    profond->AttacherUtilisateur(std::move(v));

    banc.Charger("<STS_EDT><DONNEES><INDIVIDUS>" + Individu("T1", "ENS", "PROF")
                 + "</INDIVIDUS><STRUCTURE><DIVISIONS><DIVISION CODE=\"4B\"><SERVICES><SERVICE><ENSEIGNANTS>"
                   "<ENSEIGNANT ID=\"T1\"/></ENSEIGNANTS></SERVICE></SERVICES></DIVISION></DIVISIONS></STRUCTURE>"
                   "</DONNEES></STS_EDT>");
    // "4B" is prepended to the pupil's existing "3Z". Its class node goes before the older child
    // "X", newest first.
    QCOMPARE(eleve->Utilisateur()->Groupes, QStringLiteral("4B,3Z"));
    QCOMPARE(Enfants(eleve), (QStringList{"4B", "X"}));
    QCOMPARE(profond->Utilisateur()->Groupes, QString());
    // The new teacher's own record gets only "4B".
    QCOMPARE(NoeudDe(banc.racine, QStringLiteral("T1"))->Utilisateur()->Groupes, QStringLiteral("4B"));
}

// A second load replaces the staff groups and counts only its own people;
// the students' group and the root text of a file without code stay.
void TestImportPersonnels::deuxChargements()
{
    // Eight persons. BLOND's lower-case "l1300" joins AUBERT under "L1300". The counters expected
    // below follow from this: DIR and EDU give 2 sectors and 3 administrative staff; L0100 and
    // L1300 give 2 disciplines and 3 teachers; ADF and DOC without discipline give 2 unclassed.
    const QByteArray personnes =
        Individu("1", "ENS", "AUBERT", "<DISCIPLINES><DISCIPLINE CODE=\"L1300\"/></DISCIPLINES>")
        + Individu("2", "ENS", "BLOND", "<DISCIPLINES><DISCIPLINE CODE=\"l1300\"/></DISCIPLINES>")
        + Individu("3", "ENS", "CARON", "<DISCIPLINES><DISCIPLINE CODE=\"L0100\"/></DISCIPLINES>")
        + Individu("4", "DIR", "DUVAL") + Individu("5", "EDU", "EMERY") + Individu("6", "DIR", "FABRE")
        + Individu("7", "ADF", "GIRARD") + Individu("8", "DOC", "HUBERT");
    const QByteArray premier = "<STS_EDT>" + Parametres("<DENOM_COMPL></DENOM_COMPL>") + "<DONNEES><INDIVIDUS>"
                               + personnes + "</INDIVIDUS></DONNEES></STS_EDT>";

    TBanc banc;
    banc.options.UtiliserDISCCOXML = false;
    // A pupil-like branch whose last node has no record. It must survive both imports.
    banc.racine.AjouterPremier(QStringLiteral("Eleves"), Images::Eleves)
        ->AjouterDernier(QStringLiteral("3A"), Images::Classe)
        ->AjouterDernier(QStringLiteral("ID1"), Images::Groupe);

    banc.Importer(premier);
    QCOMPARE(banc.racine.Texte(), QStringLiteral("LYCEE  (0990002Y) / 99000 ORVEAU"));
    QCOMPARE(banc.compteurs.Resume(),
             QStringLiteral("2 Secteurs administratifs\n3 Administratifs\n2 Disciplines de professeurs\n3 Professeurs"
                            "\n2 Personnels non classés (?)"));
    // Categories, sub-groups and persons come out sorted by text, and the existing Eleves branch
    // is sorted in among the staff categories.
    QCOMPARE(Personnes(banc.racine),
             (QStringList{"?/?/M. GIRARD Paul", "?/?/M. HUBERT Paul", "Administration/DIR/M. DUVAL Paul",
                          "Administration/DIR/M. FABRE Paul", "Administration/EDU/M. EMERY Paul",
                          "Eleves/3A/ID1", "Professeurs/L0100/M. CARON Paul", "Professeurs/L1300/M. AUBERT Paul",
                          "Professeurs/L1300/M. BLOND Paul"}));
    // After sorting, "?" is child 0 and takes the group image; Administration takes its own.
    QCOMPARE(banc.racine.Enfant(0)->Image(), int(Images::Groupe));
    QCOMPARE(banc.racine.Enfant(1)->Image(), int(Images::Administration));

    // The second file has no parameters: the root keeps the first label, the
    // establishment values are emptied all the same.
    banc.Importer("<STS_EDT><DONNEES><INDIVIDUS>" + Individu("7", "ADF", "GIRARD") + Individu("9", "ENS", "IMBERT")
                  + "</INDIVIDUS></DONNEES></STS_EDT>");
    // No PARAMETRES in the second file, so the root label from the first import stays.
    QCOMPARE(banc.racine.Texte(), QStringLiteral("LYCEE  (0990002Y) / 99000 ORVEAU"));
    QCOMPARE(banc.etab.EtabCommune, QString());
    // The counters describe only the second file. IMBERT under "?" counts as one discipline.
    QCOMPARE(banc.compteurs.Resume(),
             QStringLiteral("0 Secteurs administratifs\n0 Administratifs\n1 Disciplines de professeurs\n1 Professeurs"
                            "\n1 Personnels non classés (?)"));
    // The first load's staff are gone. GIRARD appears once, from the second file, and the Eleves
    // branch stays.
    QCOMPARE(Personnes(banc.racine),
             (QStringList{"?/?/M. GIRARD Paul", "Eleves/3A/ID1", "Professeurs/?/M. IMBERT Paul"}));
}

// Head of a class on the reference day (2026-01-15), bounds included, a
// missing or unreadable bound open.
void TestImportPersonnels::profPrincipal_data()
{
    // Each row gives the date elements inside one PROF_PRINC and whether the class counts on the
    // reference day.
    QTest::addColumn<QByteArray>("dates");
    QTest::addColumn<bool>("principal");
    const struct {
        const char* nom;
        const char* dates;
        bool principal;
    } cas[] = {
        {"sans dates", "", true},
        {"en cours", "<DATE_DEBUT>2025-09-01</DATE_DEBUT><DATE_FIN>2026-07-04</DATE_FIN>", true},
        {"en cours, jour/mois/année", "<DATE_DEBUT>01/09/2025</DATE_DEBUT><DATE_FIN>04/07/2026</DATE_FIN>", true},
        {"commence ce jour", "<DATE_DEBUT>2026-01-15</DATE_DEBUT>", true},
        {"finit ce jour", "<DATE_FIN> 15/01/2026 </DATE_FIN>", true},
        {"finie", "<DATE_DEBUT>2025-09-01</DATE_DEBUT><DATE_FIN>2026-01-14</DATE_FIN>", false},
        {"à venir", "<DATE_DEBUT>2026-01-16</DATE_DEBUT>", false},
        {"fin illisible: ouverte", "<DATE_FIN>bientôt</DATE_FIN>", true},
        {"début vide", "<DATE_DEBUT/><DATE_FIN>2026-12-31</DATE_FIN>", true},
    };
    // The French names become row names, so QtTest reports a failure under them.
    for (const auto& c : cas)
        QTest::newRow(c.nom) << QByteArray(c.dates) << c.principal;
}

void TestImportPersonnels::profPrincipal()
{
    QFETCH(QByteArray, dates);
    QFETCH(bool, principal);
    TBanc banc;
    // Fixes the day the head-teacher periods are measured against, so the rows do not depend on
    // the clock.
    banc.ctx.DateReference = QDate(2026, 1, 15);
    // One PROF_PRINC for class 3A of structure type D, with the row's dates.
    banc.Importer("<STS_EDT><DONNEES><INDIVIDUS>"
                  + Individu("1", "ENS", "AUBERT",
                             QByteArray("<PROFS_PRINC><PROF_PRINC><CODE_STRUCTURE>3A</CODE_STRUCTURE>"
                                        "<TYPE_STRUCTURE>D</TYPE_STRUCTURE>" + dates + "</PROF_PRINC></PROFS_PRINC>")
                                 .constData())
                  + "</INDIVIDUS></DONNEES></STS_EDT>");
    const TNoeud* n = NoeudDe(banc.racine, QStringLiteral("1"));
    QVERIFY(n);
    // An active period lists the class code; otherwise the list stays empty.
    QCOMPARE(n->Utilisateur()->ProfPrincipalDe, principal ? QStringList{QStringLiteral("3A")} : QStringList());
}

// Labels, groups and divisions of the file, head teachers beside their records,
// and a class headed that no division names; the tree itself does not change.
void TestImportPersonnels::structure()
{
    // The subject code carries padding and is looked up trimmed. A subject's label prefers
    // LIBELLE_COURT and falls back to CODE_GESTION. A MEF's label prefers LIBELLE_LONG and falls
    // back to its short label.
    const QByteArray nomenclatures =
        "<NOMENCLATURES><MATIERES><MATIERE CODE=\" 030602 \"><CODE_GESTION>ESPAGNOL LV2</CODE_GESTION>"
        "<LIBELLE_COURT>ESP2</LIBELLE_COURT><LIBELLE_LONG>ESPAGNOL LANGUE VIVANTE 2</LIBELLE_LONG></MATIERE>"
        "<MATIERE CODE=\"061300\"><CODE_GESTION>MATHS</CODE_GESTION></MATIERE></MATIERES>"
        "<MEFS><MEF CODE=\"10110001110\"><LIBELLE_COURT>6EME</LIBELLE_COURT><LIBELLE_LONG>6EME BILANGUE</LIBELLE_LONG>"
        "</MEF><MEF CODE=\"10010012110\"><LIBELLE_COURT>3EME</LIBELLE_COURT></MEF></MEFS></NOMENCLATURES>";
    // "3a" repeats "3A" apart from case. "9Z" names a class no division declares.
    const QByteArray principal =
        "<PROFS_PRINC><PROF_PRINC><CODE_STRUCTURE>3A</CODE_STRUCTURE></PROF_PRINC>"
        "<PROF_PRINC><CODE_STRUCTURE>3a</CODE_STRUCTURE></PROF_PRINC>"
        "<PROF_PRINC><CODE_STRUCTURE>9Z</CODE_STRUCTURE></PROF_PRINC></PROFS_PRINC>";
    // Group 3ESP has a long label and one member division. SANSLIB is self-closing, with nothing
    // inside.
    const QByteArray structure =
        "<STRUCTURE><DIVISIONS><DIVISION CODE=\"3A\"><SERVICES><SERVICE><ENSEIGNANTS><ENSEIGNANT ID=\"1\"/>"
        "</ENSEIGNANTS></SERVICE></SERVICES></DIVISION></DIVISIONS>"
        "<GROUPES><GROUPE CODE=\"3ESP\"><LIBELLE_LONG>ESPAGNOL 3E</LIBELLE_LONG><DIVISIONS_APPARTENANCE>"
        "<DIVISION_APPARTENANCE CODE=\"3A\"/></DIVISIONS_APPARTENANCE><SERVICES><SERVICE><ENSEIGNANTS>"
        "<ENSEIGNANT ID=\"1\"/></ENSEIGNANTS></SERVICE></SERVICES></GROUPE><GROUPE CODE=\"SANSLIB\"/></GROUPES>"
        "</STRUCTURE>";
    const QByteArray discipline = "<DISCIPLINES><DISCIPLINE CODE=\"L0100\"/></DISCIPLINES>";
    // The baseline document: parameters, staff and structure, without nomenclatures or
    // PROFS_PRINC.
    const QByteArray sansStructure =
        "<STS_EDT>" + Parametres() + "<DONNEES><INDIVIDUS>" + Individu("1", "ENS", "AUBERT", discipline.constData())
        + "</INDIVIDUS>" + structure
        + "</DONNEES></STS_EDT>";
    TBanc banc;
    banc.ctx.DateReference = QDate(2026, 1, 15);
    banc.Importer(sansStructure);
    const QStringList arbreSans = Personnes(banc.racine);
    // Kept so the second import can be compared against it.
    const QString groupesSans = NoeudDe(banc.racine, QStringLiteral("1"))->Utilisateur()->Groupes;

    TBanc avec;
    avec.ctx.DateReference = QDate(2026, 1, 15);
    const TResultatImport r =
        avec.Importer("<STS_EDT>" + Parametres() + nomenclatures + "<DONNEES><INDIVIDUS>"
                      + Individu("1", "ENS", "AUBERT", (discipline + principal).constData()) + "</INDIVIDUS>" + structure
                      + "</DONNEES></STS_EDT>");
    QCOMPARE(r.Etat, TResultatImport::Reussi);
    // Adding nomenclatures and head-teacher data changes neither the tree nor the Groupes.
    QCOMPARE(Personnes(avec.racine), arbreSans);
    const TUtilisateur* u = NoeudDe(avec.racine, QStringLiteral("1"))->Utilisateur();
    QCOMPARE(u->Groupes, groupesSans);
    // The case-insensitive repeat "3a" is dropped and the first spelling kept. "9Z" stays although
    // no division names it.
    QCOMPARE(u->ProfPrincipalDe, (QStringList{QStringLiteral("3A"), QStringLiteral("9Z")}));

    const TNomenclatures& n = avec.etab.Nomenclatures;
    QCOMPARE(n.LibelleMatiere(QStringLiteral("030602")), QStringLiteral("ESP2"));
    QCOMPARE(n.LibelleMatiere(QStringLiteral("061300")), QStringLiteral("MATHS"));
    // An unknown subject code gives an empty string.
    QCOMPARE(n.LibelleMatiere(QStringLiteral("000000")), QString());
    QCOMPARE(n.LibelleMEF(QStringLiteral("10110001110")), QStringLiteral("6EME BILANGUE"));
    QCOMPARE(n.LibelleMEF(QStringLiteral("10010012110")), QStringLiteral("3EME"));
    // Group codes are known without regard to case, including a group with no content.
    QVERIFY(n.GroupeConnu(QStringLiteral("3esp")) && n.GroupeConnu(QStringLiteral("SANSLIB")));
    QCOMPARE(n.Groupes.value(QStringLiteral("3ESP")), QStringLiteral("ESPAGNOL 3E"));
    // Divisions are looked up without case. A group code is not a division.
    QVERIFY(n.DivisionConnue(QStringLiteral("3a")) && !n.DivisionConnue(QStringLiteral("3ESP")));
    QVERIFY(avec.etab.PersonnelsCharges);

    // The only point raised is the head-teacher class that no division names.
    QStringList lignes;
    for (const TPointAVerifier& p : r.Points)
        lignes << LignePoint(p);
    QCOMPARE(lignes, QStringList{QStringLiteral("M. AUBERT Paul (Professeurs / L0100), ID 1 : professeur principal de la "
                                                "classe « 9Z », qu'aucune division du fichier ne nomme")});

    // Pupils' groups against the groups the staff file lists.
    QStringList inconnus;
    // Takes the pupils' group codes and the nomenclatures read from the staff file, and reports
    // each code the file does not list. "3esp" passes by case-insensitive match, and only 4LAT is
    // reported.
    for (const TPointAVerifier& p : ControlerGroupesEleves({QStringLiteral("3esp"), QStringLiteral("4LAT")}, n))
        inconnus << LignePoint(p);
    QCOMPARE(inconnus, QStringList{QStringLiteral(
                           "CODE_STRUCTURE 4LAT : groupe d'élèves que l'export des personnels ne liste pas")});
}

// A service's teacher ID that nobody carries, named by one division or a flood of them.
void TestImportPersonnels::enseignantInconnu_data()
{
    // The columns are the unknown identifier, the number of distinct divisions naming it, and the
    // exact expected line.
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<int>("divisions");
    QTest::addColumn<QString>("ligne");
    const QString fin = QStringLiteral(" cet identifiant d'enseignant, qu'aucune personne du fichier ne porte");
    // A single division uses singular wording.
    QTest::newRow("une division") << QByteArray("99") << 1
                                  << QStringLiteral("ENSEIGNANT ID 99 : le service de la classe C0 nomme") + fin;
    // Up to ten divisions are all listed, in order.
    QTest::newRow("10 divisions") << QByteArray("99") << 10
                                  << QStringLiteral("ENSEIGNANT ID 99 : les services des classes "
                                                    "C0, C1, C2, C3, C4, C5, C6, C7, C8, C9 nomment") + fin;
    // Past ten, only the first ten are named, then the remainder: 20000 - 10 = 19990.
    QTest::newRow("20 000 divisions") << QByteArray("99") << 20000
                                      << QStringLiteral("ENSEIGNANT ID 99 : les services des classes C0, C1, C2, C3, C4, "
                                                        "C5, C6, C7, C8, C9 … et 19990 autres nomment") + fin;
    // The identifier is cut to 80 characters followed by an ellipsis.
    QTest::newRow("identifiant de 100 000 caractères")
        << QByteArray(100000, '9') << 1
        << QStringLiteral("ENSEIGNANT ID %1… : le service de la classe C0 nomme").arg(QString(80, u'9')) + fin;
}

void TestImportPersonnels::enseignantInconnu()
{
    QFETCH(QByteArray, id);
    QFETCH(int, divisions);
    QFETCH(QString, ligne);
    QByteArray x = "<STS_EDT>" + Parametres() + "<DONNEES><INDIVIDUS>" + Individu("1", "ENS", "AUBERT") +
                   "</INDIVIDUS><STRUCTURE><DIVISIONS>";
    // Each division twice: a class is named once.
    for (int k = 0; k < 2 * divisions; ++k)
        x += "<DIVISION CODE=\"C" + QByteArray::number(k % divisions) + "\"><SERVICES><SERVICE><ENSEIGNANTS>"
             "<ENSEIGNANT ID=\"" + id + "\"/></ENSEIGNANTS></SERVICE></SERVICES></DIVISION>";
    // Person 1 is known; only the row's identifier is not.
    TBanc banc;
    const TResultatImport r = banc.Importer(x + "</DIVISIONS></STRUCTURE></DONNEES></STS_EDT>");
    // An unknown teacher identifier is reported as a point, and the import still succeeds.
    QCOMPARE(r.Etat, TResultatImport::Reussi);
    QStringList lignes;
    // Only this kind of point is compared; others the document may raise are ignored.
    for (const TPointAVerifier& p : r.Points)
        if (p.Genre == TPointAVerifier::EnseignantInconnu)
            lignes << LignePoint(p);
    QCOMPARE(lignes, QStringList{ligne});
}

// A stop asked for while the points are checked is heard: the tree stays as it was.
void TestImportPersonnels::arretPendantControles()
{
    // Three teachers, so the checks at the end ask for a stop three times.
    const QByteArray document = "<STS_EDT>" + Parametres() + "<DONNEES><INDIVIDUS>" + Individu("1", "ENS", "AUBERT") +
                                Individu("2", "ENS", "BLOND") + Individu("3", "ENS", "CARON") +
                                "</INDIVIDUS></DONNEES></STS_EDT>";
    // The asks of a whole import; its last ones come from the checks, one per person.
    int demandes = 0;
    TBanc compte;
    // The comma operator counts the ask and then answers false, so this run completes and demandes
    // holds the total number of asks.
    compte.ctx.Interrompu = [&demandes] { return ++demandes, false; };
    QCOMPARE(compte.Importer(document).Etat, TResultatImport::Reussi);

    TBanc banc;
    // The earlier state that the stopped import must leave untouched.
    banc.Importer("<STS_EDT>" + Parametres() + "<DONNEES><INDIVIDUS>" + Individu("9", "ENS", "ZOLA") +
                  "</INDIVIDUS></DONNEES></STS_EDT>");
    const QStringList avant = Personnes(banc.racine);
    int k = 0;
    // Answers true on ask demandes - 1, the next to last, which per the count above falls inside
    // the checks.
    banc.ctx.Interrompu = [&k, demandes] { return ++k == demandes - 1; };
    const TResultatImport r = banc.Importer(document);
    // The stop yields Annule with no points. The tree and the counters stay those of the
    // single-teacher import.
    QCOMPARE(r.Etat, TResultatImport::Annule);
    QVERIFY(r.Points.isEmpty());
    QCOMPARE(Personnes(banc.racine), avant);
    QCOMPARE(banc.compteurs.NbProfesseurs, 1);
}

void TestImportPersonnels::refus_data()
{
    QTest::addColumn<QString>("nom");        // "-" for no file
    QTest::addColumn<QByteArray>("contenu"); // "/" for a folder
    QTest::addColumn<int>("etat");
    // The message is compared as a prefix after %1 is replaced by the path; an empty message means
    // the result must carry none.
    QTest::addColumn<QString>("message");    // start of the box's text; %1 the path

    // Valid up to a teacher who shares a pupil's identifier and gets a class,
    // the pupil too, before the fault.
    const QByteArray debut = "<STS_EDT>" + Parametres("<DENOM_COMPL>BIS</DENOM_COMPL>") + "<DONNEES><INDIVIDUS>"
                             + Individu("P1", "ENS", "ZOLA") + "</INDIVIDUS><STRUCTURE><DIVISIONS>"
                               "<DIVISION CODE=\"9Z\"><SERVICES><SERVICE><ENSEIGNANTS><ENSEIGNANT ID=\"P1\"/>"
                               "</ENSEIGNANTS></SERVICE></SERVICES></DIVISION>";
    // The helpers add rows with the expected state passed in. The second one also takes the root
    // element name STS_EDT.
    LignesRefusCommunes(int(TResultatImport::Refuse));
    LignesRacinesRefusees(int(TResultatImport::Refuse), QStringLiteral("STS_EDT"));
    // Told by its content whatever its name: an empty archive is still one.
    for (const char* nom : {"ExportXML_ElevesSansAdresses.zip", "sts_emp.xml"})
        QTest::newRow(qPrintable(QStringLiteral("archive ZIP nommée %1").arg(nom)))
            << nom << QByteArray("PK\x05\x06") + QByteArray(18, '\0') << int(TResultatImport::Refuse)
            << "Le fichier %1 est une archive ZIP, pas l'export des personnels de STS Web (sts_emp, un fichier XML).\n"
               "C'est probablement l'export des élèves : chargez-le par le menu « Charger le fichier XML zippé des "
               "élèves (ExportXML_ElevesSansAdresses.ZIP) » (--students avec plexa-export-cli).";
    // The document ends inside an open DISCIPLINE. The message gives the position where reading
    // stopped, and a reason.
    QTest::newRow("coupé au milieu d'une personne")
        << "coupe.xml"
        << "<STS_EDT><DONNEES><INDIVIDUS>" + Individu("1", "ENS", "AUBERT")
               + "<INDIVIDU ID=\"2\"><CIVILITE>2</CIVILITE><NOM_USAGE>le gall.</NOM_USAGE><FONCTION>ENS</FONCTION>"
                 "<DISCIPLINES><DISCIPLINE CODE=\"L0100\"><LIBELLE_COURT>PHILO</LIBELLE_COURT>"
        << int(TResultatImport::Refuse)
        << "Le fichier %1 n'est pas un fichier XML valide : erreur à la ligne 1, colonne 322.\n"
           "le document s'arrête avant sa fin";
    // The extra closing DIVISION breaks the document after the pupil P1 was already given class
    // 9Z. refus checks that the pupil's "3Z" is back.
    QTest::newRow("faute après des classes données") << "faute.xml" << debut + "</DIVISION>"
                                                    << int(TResultatImport::Refuse)
                                                    << "Le fichier %1 n'est pas un fichier XML valide";
    // A second top-level element after the root makes the document invalid even though all data
    // was read.
    QTest::newRow("faute après la fin des données")
        << "fin.xml" << debut + "</DIVISIONS></STRUCTURE></DONNEES></STS_EDT><X>" << int(TResultatImport::Refuse)
        << "Le fichier %1 n'est pas un fichier XML valide";
    // The document is valid; refus makes every stop ask answer true, so the result is Annule with
    // no message.
    QTest::newRow("arrêté par l'utilisateur")
        << "bon.xml" << debut + "</DIVISIONS></STRUCTURE></DONNEES></STS_EDT>" << int(TResultatImport::Annule) << "";
    // The window lives, and may stop the import, inside a token that never ends.
    QTest::newRow("arrêté pendant un long commentaire")
        << "commentaire.xml" << "<STS_EDT><!--" + QByteArray(4 << 20, 'x') + "--></STS_EDT>"
        << int(TResultatImport::Annule) << "";
    // Persons sharing one identifier times the classes naming it (budget of 20 nodes here).
    QByteArray partage = "<STS_EDT><DONNEES><INDIVIDUS>";
    // Four persons share identifier S and four divisions name it, which would give 4 × 4 = 16
    // class nodes besides the persons. refus sets NoeudsMax to 20 for this file.
    for (int i = 0; i < 4; ++i)
        partage += Individu("S", "ENS", "MEME");
    partage += "</INDIVIDUS><STRUCTURE><DIVISIONS>";
    for (const char* classe : {"1A", "1B", "1C", "1D"})
        partage += QByteArray("<DIVISION CODE=\"") + classe
                   + "\"><SERVICES><SERVICE><ENSEIGNANTS><ENSEIGNANT ID=\"S\"/></ENSEIGNANTS></SERVICE></SERVICES></DIVISION>";
    QTest::newRow("identifiant partagé au-delà du budget de nœuds")
        << "partage.xml" << partage + "</DIVISIONS></STRUCTURE></DONNEES></STS_EDT>" << int(TResultatImport::Refuse)
        << "Le fichier %1 donnerait à l'arbre plus de 20 éléments : il est refusé";
    // Long names kept count against the budget of text (1 Mo here).
    QByteArray longs = "<STS_EDT>" + Parametres() + "<DONNEES><INDIVIDUS>";
    // 500 surnames of 900 letters each make 450 000 letters, and each name appears both in the
    // record and in the node text. refus sets a 1 << 20 byte text budget for this file.
    for (int i = 0; i < 500; ++i)
        longs += Individu(QByteArray::number(i).constData(), "ENS", QByteArray(900, 'X').constData());
    QTest::newRow("noms de 900 lettres au-delà du budget de texte")
        << "textes.xml" << longs + "</INDIVIDUS></DONNEES></STS_EDT>" << int(TResultatImport::Refuse)
        << "Le fichier %1 donnerait à l'arbre plus de 1 Mo de noms et de textes : il est refusé";
}

// A file that cannot be used, or a stop asked for, leaves everything as it was:
// the staff groups, the pupils (even one given a class by the file), the root
// text, the counters and the establishment.
void TestImportPersonnels::refus()
{
    QFETCH(QString, nom);
    QFETCH(QByteArray, contenu);
    QFETCH(int, etat);
    QFETCH(QString, message);

    TBanc banc;
    // A pupil sharing P1 with the teacher of the rows built on debut.
    TNoeud* eleve = AjouterEleve3A(banc.racine, QStringLiteral("P1"));
    // A successful first import sets up the staff, counters and establishment that each refusal
    // must preserve.
    QCOMPARE(banc.Importer("<STS_EDT>" + Parametres() + "<DONNEES><INDIVIDUS>" + Individu("1", "ENS", "AUBERT")
                           + Individu("2", "DIR", "BLOND") + Individu("3", "ADF", "CARON")
                           + "</INDIVIDUS></DONNEES></STS_EDT>").Etat,
             TResultatImport::Reussi);
    // Snapshot of the whole tree as text, compared after the refused import.
    const QString avant = Vidage(&banc.racine);
    const QString compteurs = banc.compteurs.Resume(), commune = banc.etab.EtabCommune;

    // "-" points at a name never written, so the file is missing.
    const QString chemin = banc.dossier.filePath(nom == "-" ? QStringLiteral("absent.xml") : nom);
    // "/" creates a folder at the path instead of a file.
    if (contenu == "/")
        QVERIFY(QDir().mkpath(chemin));
    else if (nom != "-")
        banc.Ecrire(contenu, nom);
    // The stop is asked at the first opportunity, even inside the long comment.
    if (etat == TResultatImport::Annule)
        banc.ctx.Interrompu = [] { return true; };
    // Each budget is lowered only for the row meant to exceed it.
    if (nom == "partage.xml")
        banc.ctx.NoeudsMax = 20;
    if (nom == "textes.xml")
        banc.ctx.OctetsTextesMax = 1 << 20;

    // Called directly because the path may be a folder or missing, which Importer cannot produce.
    const TResultatImport r = ImporterPersonnels(banc.ctx, chemin, banc.etab, banc.compteurs);
    QCOMPARE(int(r.Etat), etat);
    // On failure the actual message is printed.
    QVERIFY2(message.isEmpty() ? r.Message.isEmpty() : r.Message.startsWith(message.arg(chemin)), qPrintable(r.Message));
    QCOMPARE(Vidage(&banc.racine), avant);
    QCOMPARE(eleve->Utilisateur()->Groupes, QStringLiteral("3Z"));
    QCOMPARE(banc.compteurs.Resume(), compteurs);
    QCOMPARE(banc.etab.EtabCommune, commune);
}

void TestImportPersonnels::echantillon()
{
    // PLEXA_SAMPLES is a macro giving the folder of sample files.
    QFile f(QStringLiteral(PLEXA_SAMPLES "/sts_emp_0990001X_2026.xml"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    TBanc banc;
    // Sub-groups come from the file's own labels, as MATHEMATIQUES below shows.
    banc.options.UtiliserDISCCOXML = false;
    // The sample's bytes are written to the temporary folder and imported from there.
    banc.Importer(f.readAll());

    QCOMPARE(banc.racine.Texte(),
             QStringLiteral("LYCEE GENERAL ET TECHNOLOGIQUE DES TROIS RIVIERES (0990001X) / 99120 SAINT-AUBIN-LÈS-ORVEAU"));
    QCOMPARE(banc.compteurs.Resume(),
             QStringLiteral("2 Secteurs administratifs\n4 Administratifs\n15 Disciplines de professeurs\n26 Professeurs"
                            "\n7 Personnels non classés (?)"));
    QCOMPARE(Enfants(&banc.racine), (QStringList{"?", "Administration", "Professeurs"}));
    QCOMPARE(Enfants(banc.racine.Enfant(0)), (QStringList{"?", "L8012;DOCUMENTATION"}));
    // Records counted in the whole tree: 4 administrative + 26 teachers + 7 unclassed = 37.
    QCOMPARE(NombreUsers(&banc.racine), 37);

    // For each identifier: the expected node text and Groupes, newest class first. The trailing
    // remarks note teachers reached through groups.
    struct TCas { const char* id; const char* texte; const char* groupes; };
    const TCas cas[] = {
        {"10231", "M. MARCHETTI Jean-François", "1SPE_MATH,TG1,1G1,2NDE1"},
        {"10235", "Mme LEMAIRE Chloé", "TG2,1G2,2NDE3,2NDE2"},
        {"10237", "Mme PERRIN Valérie", "TG2,2NDE1"},   // group of TG1 and TG2
        {"10243", "Mme SAINT-ANDRE Françoise", "2NDE2"}, // group of 2NDE1 and 2NDE2
        {"10239", "Mlle COLIN Mélanie", "1G2,2NDE3,2NDE1"},
        {"10241", "Mme MOREAU Anne", "1G2,2NDE3"},
        {"L0017", "Mme NGUYEN Linh", "TG2"},
        {"10301", "M. DELORME Patrick", ""},
    };
    for (const TCas& c : cas) {
        TNoeud* n = NoeudDe(banc.racine, QLatin1String(c.id));
        QVERIFY2(n, c.id);
        QCOMPARE(n->Texte(), QString::fromUtf8(c.texte));
        QCOMPARE(n->Utilisateur()->Groupes, QLatin1String(c.groupes));
    }
    TNoeud* marchetti = NoeudDe(banc.racine, QStringLiteral("10231"));
    // Here the class nodes come out sorted by text, unlike the Groupes string. In classes, loaded
    // through Charger, they follow Groupes order instead.
    QCOMPARE(Enfants(marchetti), (QStringList{"1G1", "1SPE_MATH", "2NDE1", "TG1"}));
    // The parent is the discipline sub-group, named from the file's label.
    QCOMPARE(marchetti->Parent()->Texte(), QStringLiteral("MATHEMATIQUES"));
    QCOMPARE(NoeudDe(banc.racine, QStringLiteral("10239"))->Parent()->Texte(),
             QStringLiteral("ÉDUCATION PHYSIQUE ET SPORTIVE"));
}

// Generates main with a QCoreApplication, since no widget is needed, and runs every slot.
QTEST_GUILESS_MAIN(TestImportPersonnels)
#include "tst_importpersonnels.moc"
