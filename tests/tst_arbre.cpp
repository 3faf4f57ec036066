// The directory tree: lookups by text, the two counts and the final sort.
#include "directory/Arbre.h"
#include <QtTest>

class TestArbre : public QObject {
    Q_OBJECT

private slots:
    void chercheFils()
    {
        TNoeud racine(QStringLiteral("Etablissement"));
        TNoeud* eleves = racine.AjouterDernier(QStringLiteral("Eleves"), Images::Eleves);
        racine.AjouterDernier(QStringLiteral("Élèves"), Images::Groupe);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("ELEVES")), eleves);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("eleves")), eleves);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("élèves")), nullptr); // accented letters compare exactly
        QCOMPARE(ChercheFils(&racine, QStringLiteral("Eleve")), nullptr);
        QCOMPARE(ChercheFils(nullptr, QStringLiteral("Eleves")), nullptr);

        // Several children of the same text: the first in the current order wins.
        TNoeud* abc = racine.AjouterDernier(QStringLiteral("abc"), 1);
        TNoeud* ABC = racine.AjouterDernier(QStringLiteral("ABC"), 1);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("Abc")), abc);
        TNoeud* premier = racine.AjouterPremier(QStringLiteral("aBc"), 1);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("ABC")), premier);
        racine.SupprimerEnfant(premier);
        racine.SupprimerEnfant(abc);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("abc")), ABC);

        // A renamed child is found under its new text only.
        ABC->DefinirTexte(QStringLiteral("M. DUPONT Jean"));
        QCOMPARE(ChercheFils(&racine, QStringLiteral("abc")), nullptr);
        QCOMPARE(ChercheFils(&racine, QStringLiteral("m. dupont jean")), ABC);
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

        QCOMPARE(prof->Niveau(), 3);
        QCOMPARE(NombreUtilisateurs(profs), 2);
        QCOMPARE(NombreUtilisateurs(eleves), 3);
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
        QCOMPARE(ordre, (QStringList{"abc", "eleves", "Eleves", "Émile", "Fabrice", "Groupe", "Groupe", "zèbre", "Zoé"}));
        // Equal texts keep their order.
        QCOMPARE(images.mid(5, 2), (QList<int>{7, 8}));
        // Every level is sorted.
        QCOMPARE(sous->Enfant(0)->Texte(), QStringLiteral("a"));
        // The lookup index follows the new order.
        QCOMPARE(ChercheFils(&racine, QStringLiteral("groupe"))->Image(), 7);
    }
};

QTEST_GUILESS_MAIN(TestArbre)
#include "tst_arbre.moc"
