#pragma once
// The directory tree: the only store of people. Level 0 is the establishment,
// 1 the categories, 2 the sub-groups, 3 the people, 4 the classes a teacher serves.
#include "directory/Utilisateur.h"
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Image indexes of the tree icons.
namespace Images {
enum : int {
    Etablissement = 0, Groupe = 1, Homme = 2, Femme = 3, ExportCSV = 4, ClasseEnseignee = 5,
    Professeurs = 6, Administration = 7, Eleves = 8, Prenoms = 9, Classe = 10,
    Garcon = 11, Fille = 12, Ajouter = 13, Modifier = 14, Supprimer = 15
};
}

class TNoeud;

// Told of every change of a tree, so that a view can follow it without a copy.
// Calls come in pairs around the change, as item models expect; a subtree that
// is not attached to an observed root tells nobody.
class IObservateurArbre {
public:
    virtual ~IObservateurArbre() = default;
    // Children premier..dernier of parent are about to appear; then have appeared.
    virtual void AvantInsertion(const TNoeud* parent, int premier, int dernier) = 0;
    virtual void ApresInsertion() = 0;
    // Children premier..dernier of parent are about to go; then are gone.
    virtual void AvantSuppression(const TNoeud* parent, int premier, int dernier) = 0;
    virtual void ApresSuppression() = 0;
    // Text or image of the node changed.
    virtual void NoeudChange(const TNoeud* noeud) = 0;
    // Children are about to be reordered at any level below parent; then were.
    // No node is created or destroyed in between.
    virtual void AvantTri(const TNoeud* parent) = 0;
    virtual void ApresTri(const TNoeud* parent) = 0;
};

class TNoeud {
public:
    explicit TNoeud(const QString& texte = QString(), int image = 0);
    ~TNoeud();
    TNoeud(const TNoeud&) = delete;
    TNoeud& operator=(const TNoeud&) = delete;

    const QString& Texte() const { return m_texte; }
    void DefinirTexte(const QString& texte);
    int Image() const { return m_image; }
    void DefinirImage(int image);

    // The record belongs to the node and lives as long as it.
    TUtilisateur* Utilisateur() const { return m_utilisateur.get(); }
    void AttacherUtilisateur(std::unique_ptr<TUtilisateur> u) { m_utilisateur = std::move(u); }
    // The record taken from the node, which then has none.
    std::unique_ptr<TUtilisateur> DetacherUtilisateur() { return std::move(m_utilisateur); }

    TNoeud* Parent() const { return m_parent; }
    int Niveau() const;
    int NombreEnfants() const { return int(m_enfants.size()); }
    TNoeud* Enfant(int i) const { return m_enfants[size_t(i)].get(); }
    // Place of a child among its siblings; -1 when it is not one.
    int IndexDe(const TNoeud* enfant) const;
    // Place among the siblings; -1 for a node without parent.
    int Rang() const;

    // Only the root's observer counts; set it before anything watches the tree.
    void DefinirObservateur(IObservateurArbre* observateur) { m_observateur = observateur; }

    TNoeud* AjouterPremier(const QString& texte, int image);
    TNoeud* AjouterDernier(const QString& texte, int image);
    // The children appended since there were nbAnciens go in front of the
    // others, newest first: the order that inserting each in front would have
    // made, at the cost of appending.
    void RamenerEnTete(int nbAnciens);
    // Takes the child out with everything below it, and hands it over.
    std::unique_ptr<TNoeud> DetacherEnfant(TNoeud* enfant);
    // Puts a detached subtree back at index (clamped to the children's range).
    TNoeud* InsererEnfant(int index, std::unique_ptr<TNoeud> enfant);
    // Removes the child with everything below it.
    void SupprimerEnfant(TNoeud* enfant);
    void SupprimerEnfants();
    // Removes the children that retirer picks, in one pass whatever their
    // places; returns how many went. Views see the children go and the others come back.
    int SupprimerEnfantsSi(const std::function<bool(const TNoeud*)>& retirer);

    // First child, in the current order, with the same text (ASCII case ignored).
    TNoeud* ChercheFils(const QString& texte) const;

    // Sorts the children, then recursively every level below, in French order.
    // Equal texts keep their order.
    void TrierRecursif();

private:
    void Indexer(TNoeud* enfant) const;
    void Desindexer(TNoeud* enfant);
    IObservateurArbre* Observateur() const;
    TNoeud* Inserer(size_t index, std::unique_ptr<TNoeud> n);
    void Trier();

    QString m_texte;
    int m_image = 0;
    std::unique_ptr<TUtilisateur> m_utilisateur;
    TNoeud* m_parent = nullptr;
    std::vector<std::unique_ptr<TNoeud>> m_enfants;
    IObservateurArbre* m_observateur = nullptr;
    // Each child's place, worked out again only after the order changed in front
    // of the last child, so that appending and views' lookups stay cheap.
    mutable int m_rang = -1;
    mutable bool m_rangsAJour = true;
    // Children by upper-cased text, so that lookups in large groups stay cheap;
    // made only for a parent that is looked into with many children.
    mutable QHash<QString, QList<TNoeud*>> m_index;
    mutable bool m_indexe = false;
};

TNoeud* ChercheFils(const TNoeud* parent, const QString& texte);
// Nodes two levels below T; 0 for none.
int NombreUtilisateurs(const TNoeud* T);
// Nodes three levels below T; 0 for none.
int NombreUsers(const TNoeud* T);
