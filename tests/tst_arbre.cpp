// The directory tree: lookups by text, the two counts and the final sort.
#include "directory/Arbre.h"
#include "platform/Collation.h"
#include <QtTest>

namespace {
// Writes down each notification, with the children's texts as they stand when
// it comes, so that the pairs and their moments are checked.
class TJournal : public IObservateurArbre {
public:
    // One line per notification, in the order received.
    QStringList Lignes;
    // Texts of p's children at the moment of the call, joined with commas.
    static QString Enfants(const TNoeud* p)
    {
        QStringList t;
        for (int i = 0; i < p->NombreEnfants(); ++i)
            t << p->Enfant(i)->Texte();
        return t.join(u',');
    }
    // Records the parent, the first and last affected places, and the children before the
    // insertion. It keeps the parent for the matching after-call.
    void AvantInsertion(const TNoeud* p, int a, int b) override
    {
        Lignes << QStringLiteral("+%1 %2-%3 [%4]").arg(p->Texte()).arg(a).arg(b).arg(Enfants(p));
        m_parent = p;
    }
    // The after-calls receive no parent, so they use the one kept by the preceding before-call.
    void ApresInsertion() override { Lignes << QStringLiteral("+ [%1]").arg(Enfants(m_parent)); }
    void AvantSuppression(const TNoeud* p, int a, int b) override
    {
        Lignes << QStringLiteral("-%1 %2-%3 [%4]").arg(p->Texte()).arg(a).arg(b).arg(Enfants(p));
        m_parent = p;
    }
    void ApresSuppression() override { Lignes << QStringLiteral("- [%1]").arg(Enfants(m_parent)); }
    void NoeudChange(const TNoeud* n) override { Lignes << QStringLiteral("~%1").arg(n->Texte()); }
    // Sort notifications carry the parent and show the children before and after the reorder.
    void AvantTri(const TNoeud* p) override { Lignes << QStringLiteral("<%1 [%2]").arg(p->Texte(), Enfants(p)); }
    void ApresTri(const TNoeud* p) override { Lignes << QStringLiteral(">%1 [%2]").arg(p->Texte(), Enfants(p)); }

private:
    const TNoeud* m_parent = nullptr;
};

// Each child's stored rank, in child order; equal to 0..n-1 when ranks follow positions.
QList<int> Rangs(const TNoeud* p)
{
    QList<int> r;
    for (int i = 0; i < p->NombreEnfants(); ++i)
        r << p->Enfant(i)->Rang();
    return r;
}
}

class TestArbre : public QObject {
    Q_OBJECT

private slots:
    void chercheFils()
    {
        TNoeud racine(QStringLiteral("Etablissement"));
        TNoeud* eleves = racine.AjouterDernier(QStringLiteral("Eleves"), Images::Eleves);
        racine.AjouterDernier(QStringLiteral("Élèves"), Images::Groupe);
        // ASCII letters compare case-blind; accented ones must match exactly, and the whole text
        // must match.
        QCOMPARE(ChercheFils(&racine, QStringLiteral("ELEVES")), eleves);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("eleves")), eleves);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("élèves")), nullptr); // accented letters compare exactly
        QCOMPARE(ChercheFils(&racine, QStringLiteral("Eleve")), nullptr);
        // A null parent gives null.
        QCOMPARE(ChercheFils(nullptr, QStringLiteral("Eleves")), nullptr);

        // Several children of the same text: the first in the current order wins.
        TNoeud* abc = racine.AjouterDernier(QStringLiteral("abc"), 1);
        TNoeud* ABC = racine.AjouterDernier(QStringLiteral("ABC"), 1);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("Abc")), abc);
        TNoeud* premier = racine.AjouterPremier(QStringLiteral("aBc"), 1);
        // A child inserted at the front now comes first, so it is the one found.
        QCOMPARE(ChercheFils(&racine, QStringLiteral("ABC")), premier);
        racine.SupprimerEnfant(premier);
        racine.SupprimerEnfant(abc);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("abc")), ABC);

        // A renamed child is found under its new text only.
        ABC->DefinirTexte(QStringLiteral("M. DUPONT Jean"));
        QCOMPARE(ChercheFils(&racine, QStringLiteral("abc")), nullptr);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("m. dupont jean")), ABC);

        // The same answers with many children, where lookups go through an index.
        for (int i = 0; i < 20; ++i)
            racine.AjouterDernier(QStringLiteral("n%1").arg(i), 1);
        TNoeud* double1 = racine.AjouterDernier(QStringLiteral("Double"), 1);
        // After n7 come n8..n19 and Double, which is 13 children, so n7 is at NombreEnfants() -
        // 14.
        QCOMPARE(ChercheFils(&racine, QStringLiteral("N7")), racine.Enfant(racine.NombreEnfants() - 14));
        // The index follows a front insertion, a removal and a rename, just as the short list did.
        TNoeud* double0 = racine.AjouterPremier(QStringLiteral("DOUBLE"), 1);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("double")), double0);
        racine.SupprimerEnfant(double0);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("double")), double1);
        double1->DefinirTexte(QStringLiteral("Autre"));
        QCOMPARE(ChercheFils(&racine, QStringLiteral("double")), nullptr);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("AUTRE")), double1);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("élèves")), nullptr);
    }

    void comptes()
    {
        TNoeud racine(QStringLiteral("Etablissement"));
        TNoeud* profs = racine.AjouterPremier(QStringLiteral("Professeurs"), Images::Professeurs);
        TNoeud* maths = profs->AjouterPremier(QStringLiteral("Maths"), Images::Groupe);
        TNoeud* prof = maths->AjouterPremier(QStringLiteral("M. A B"), Images::Homme);
        maths->AjouterPremier(QStringLiteral("Mme C D"), Images::Femme);
        prof->AjouterPremier(QStringLiteral("6A"), Images::ClasseEnseignee);
        prof->AjouterPremier(QStringLiteral("5B"), Images::ClasseEnseignee);
        TNoeud* eleves = racine.AjouterPremier(QStringLiteral("Eleves"), Images::Eleves);
        TNoeud* classe = eleves->AjouterDernier(QStringLiteral("3A"), Images::Classe);
        for (const char* id : {"1", "2", "3"})
            classe->AjouterDernier(QString::fromLatin1(id), Images::Groupe);

        // Depth counted from the root at 0: root, Professeurs, Maths, teacher.
        QCOMPARE(prof->Niveau(), 3);
        QCOMPARE(NombreUtilisateurs(profs), 2);
        QCOMPARE(NombreUtilisateurs(eleves), 3);
        // Two teachers and three pupils; the 6A and 5B nodes under the teacher are counted in
        // neither branch.
        QCOMPARE(NombreUsers(&racine), 5); // class nodes under a teacher count in neither
        QCOMPARE(NombreUsers(nullptr), 0);
        QCOMPARE(NombreUtilisateurs(nullptr), 0);
    }

    void triFrancaisStable()
    {
        TNoeud racine;
        const QStringList textes = {"Zoé", "zèbre", "Émile", "Fabrice", "eleves", "Eleves", "abc", "Groupe", "Groupe"};
        for (int i = 0; i < textes.size(); ++i)
            racine.AjouterDernier(textes[i], i);
        // Before sorting, child 0 is "Zoé"; its own children b and a are sorted too.
        TNoeud* sous = racine.Enfant(0);
        sous->AjouterDernier(QStringLiteral("b"), 0);
        sous->AjouterDernier(QStringLiteral("a"), 1);
        racine.TrierRecursif();

        QStringList ordre;
        QList<int> images;
        for (int i = 0; i < racine.NombreEnfants(); ++i) {
            ordre << racine.Enfant(i)->Texte();
            images << racine.Enfant(i)->Image();
        }
        // French order: letters first, with case and accents breaking ties. So eleves comes before
        // Eleves, Émile after them, and zèbre before Zoé.
        QCOMPARE(ordre, (QStringList{"abc", "eleves", "Eleves", "Émile", "Fabrice", "Groupe", "Groupe", "zèbre", "Zoé"}));
        // Equal texts keep their order.
        QCOMPARE(images.mid(5, 2), (QList<int>{7, 8}));
        // Every level is sorted.
        QCOMPARE(sous->Enfant(0)->Texte(), QStringLiteral("a"));
        // The lookup index follows the new order.
        QCOMPARE(ChercheFils(&racine, QStringLiteral("groupe"))->Image(), 7);
    }

    // A long list is sorted by keys made once: the order, equal texts included,
    // is exactly the one comparing the texts gives.
    void longueListeCommeCourte()
    {
        // Includes texts that differ only by case, accent, ligature, ß, apostrophe, blank or
        // hyphen, plus empty and blank texts, so that ties and near-ties occur.
        const QStringList pioche = {"Zoé", "zoe", "ZOÉ", "zèbre", "Émile", "emile", "Fabrice", "eleves", "Eleves",
                                    "Élèves", "abc", "ABC", "Groupe", "groupe", "d'Arc", "Darc", "de la Fontaine",
                                    "Delafontaine", "Saint-Just", "Saint Just", "3e 1", "3e 10", "3e 2", "Œdipe",
                                    "Oedipe", "ß", "ss", "", " ", "?", "Ça", "ca", "Ångström", "angstrom"};
        TNoeud racine;
        QList<QPair<QString, int>> attendu;
        quint32 graine = 12345;
        for (int i = 0; i < 500; ++i) {
            // A fixed linear congruential generator gives the same 500 picks on every run; the
            // index is taken from bits 8 and up.
            graine = graine * 1103515245u + 12345u;
            const QString& t = pioche[int((graine >> 8) % quint32(pioche.size()))];
            racine.AjouterDernier(t, i);
            attendu.append({t, i});
        }
        // The reference is a stable sort with the same comparison, so ties keep insertion order
        // and TrierRecursif must keep it too.
        std::stable_sort(attendu.begin(), attendu.end(),
                         [](const auto& a, const auto& b) { return ComparerTextesFrancais(a.first, b.first) < 0; });
        racine.TrierRecursif();
        QList<QPair<QString, int>> obtenu;
        for (int i = 0; i < racine.NombreEnfants(); ++i)
            obtenu.append({racine.Enfant(i)->Texte(), racine.Enfant(i)->Image()});
        QCOMPARE(obtenu, attendu);
        // Only "zoe" matches exactly without accents, and the sort put it ahead of the other
        // matches.
        QCOMPARE(ChercheFils(&racine, QStringLiteral("ZOE"))->Texte(), QStringLiteral("zoe"));
    }

    // A view follows the tree through its observer: every change comes as a
    // pair around it, and places stay right through insertions, removals and sorts.
    void observateurEtRangs()
    {
        TNoeud racine(QStringLiteral("R"));
        TJournal journal;
        racine.DefinirObservateur(&journal);
        TNoeud* b = racine.AjouterDernier(QStringLiteral("b"), 1);
        TNoeud* a = racine.AjouterPremier(QStringLiteral("a"), 1);
        TNoeud* c = racine.AjouterDernier(QStringLiteral("c"), 1);
        b->AjouterDernier(QStringLiteral("y"), 1);
        b->AjouterDernier(QStringLiteral("x"), 1);
        QCOMPARE(Rangs(&racine), (QList<int>{0, 1, 2}));
        QCOMPARE(racine.IndexDe(c), 2);
        // Only direct children have an index; a grandchild gives -1.
        QCOMPARE(racine.IndexDe(b->Enfant(0)), -1);

        // Detaching hands over ownership: the node has no parent and rank -1, and the remaining
        // ranks are renumbered.
        std::unique_ptr<TNoeud> garde = racine.DetacherEnfant(a);
        QVERIFY(!garde->Parent());
        QCOMPARE(garde->Rang(), -1);
        QCOMPARE(Rangs(&racine), (QList<int>{0, 1}));
        garde->AjouterDernier(QStringLiteral("hors arbre"), 1); // a detached subtree tells nobody
        // Returns the node it inserted; its "hors arbre" child is not reported.
        QCOMPARE(racine.InsererEnfant(0, std::move(garde)), a);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("A")), a);
        b->DefinirTexte(QStringLiteral("z"));
        racine.TrierRecursif();
        QCOMPARE(Rangs(&racine), (QList<int>{0, 1, 2}));
        QCOMPARE(racine.Enfant(2), b);
        racine.SupprimerEnfant(c);
        // Removes both remaining children in one notified range, 0-1.
        racine.SupprimerEnfants();

        // Each insertion or removal is logged as a "+"/"-" pair showing the children before and
        // after. The rename shows as "~", and the sort as a "<"/">" pair.
        QCOMPARE(journal.Lignes, (QStringList{
            "+R 0-0 []", "+ [b]", "+R 0-0 [b]", "+ [a,b]", "+R 2-2 [a,b]", "+ [a,b,c]",
            "+b 0-0 []", "+ [y]", "+b 1-1 [y]", "+ [y,x]",
            "-R 0-0 [a,b,c]", "- [b,c]", "+R 0-0 [b,c]", "+ [a,b,c]",
            "~z", "<R [a,z,c]", ">R [a,c,z]", "-R 1-1 [a,c,z]", "- [a,z]", "-R 0-1 [a,z]", "- []"}));
        QCOMPARE(ChercheFils(&racine, QStringLiteral("a")), nullptr);
    }

    // Appending then bringing to the front gives the order of front insertions,
    // whatever children were there before.
    void ramenerEnTete()
    {
        // Runs with 0, 1 and 3 children already present.
        for (const int anciens : {0, 1, 3}) {
            TNoeud devant, apres;
            for (int i = 0; i < anciens; ++i) {
                devant.AjouterDernier(QStringLiteral("ancien %1").arg(i), 0);
                apres.AjouterDernier(QStringLiteral("ancien %1").arg(i), 0);
            }
            for (const char* t : {"b", "a", "b", "c"}) {
                devant.AjouterPremier(QString::fromLatin1(t), 0);
                apres.AjouterDernier(QString::fromLatin1(t), 0);
            }
            // The children added from position anciens onward are brought to the front in reverse.
            // With anciens = 1, [ancien 0, b, a, b, c] becomes [c, b, a, b, ancien 0].
            apres.RamenerEnTete(anciens);
            QStringList a, b;
            for (int i = 0; i < devant.NombreEnfants(); ++i) {
                a << devant.Enfant(i)->Texte();
                b << apres.Enfant(i)->Texte();
                QCOMPARE(apres.Enfant(i)->Rang(), i);
            }
            QCOMPARE(b, a);
            // Position 1 holds the later "b", so the lookup index has been brought up to date
            // after the move.
            QCOMPARE(ChercheFils(&apres, QStringLiteral("B")), apres.Enfant(1));
        }
    }
};

QTEST_GUILESS_MAIN(TestArbre)
#include "tst_arbre.moc"
