#pragma once
// An import replaces whole top-level groups. The groups it replaces are kept
// aside until it ends, so that a refused or cancelled import puts the tree back
// exactly as it was; only once it succeeds are they dropped.
#include "directory/Arbre.h"
#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

class TRemplacementGroupes {
public:
    // Takes out of the root its children with these texts (same-text rule).
    TRemplacementGroupes(TNoeud* racine, const QStringList& groupes);
    // Puts the tree back unless Valider() ran.
    ~TRemplacementGroupes();
    TRemplacementGroupes(const TRemplacementGroupes&) = delete;
    TRemplacementGroupes& operator=(const TRemplacementGroupes&) = delete;

    // Whether the node lies in a group that was in the tree before the import.
    bool Ancien(const TNoeud* noeud) const;
    // A node from before the import was given a child and is about to get a
    // new Groupes text: both are taken back if the import fails.
    void NoterAjout(TNoeud* personne, TNoeud* ajout);

    // The import succeeded: the former groups go.
    void Valider();
    // The import failed: its new groups go, the former ones come back in their places.
    void Annuler();

private:
    struct TRetrait {
        int Index;
        std::unique_ptr<TNoeud> Groupe;
    };
    struct TModification {
        QString GroupesAvant;
        QList<TNoeud*> Ajouts;
    };
    TNoeud* m_racine;
    bool m_fini = false;
    std::vector<TRetrait> m_retraits;
    QList<const TNoeud*> m_avant; // root children that stay during the import
    QHash<TNoeud*, TModification> m_modifications;
    QList<TNoeud*> m_ordreModifications;
};
