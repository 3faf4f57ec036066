#pragma once
// The directory tree: the only store of people. Level 0 is the establishment,
// 1 the categories, 2 the sub-groups, 3 the people, 4 the classes a teacher serves.
#include "directory/Utilisateur.h"
#include <QHash>
#include <QList>
#include <QString>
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

class TNoeud {
public:
    explicit TNoeud(const QString& texte = QString(), int image = 0);
    ~TNoeud();
    TNoeud(const TNoeud&) = delete;
    TNoeud& operator=(const TNoeud&) = delete;

    const QString& Texte() const { return m_texte; }
    void DefinirTexte(const QString& texte);
    int Image() const { return m_image; }
    void DefinirImage(int image) { m_image = image; }

    // The record belongs to the node and lives as long as it.
    TUtilisateur* Utilisateur() const { return m_utilisateur.get(); }
    void AttacherUtilisateur(std::unique_ptr<TUtilisateur> u) { m_utilisateur = std::move(u); }

    TNoeud* Parent() const { return m_parent; }
    int Niveau() const;
    int NombreEnfants() const { return int(m_enfants.size()); }
    TNoeud* Enfant(int i) const { return m_enfants[size_t(i)].get(); }
    int IndexDe(const TNoeud* enfant) const;

    TNoeud* AjouterPremier(const QString& texte, int image);
    TNoeud* AjouterDernier(const QString& texte, int image);
    // Removes the child with everything below it.
    void SupprimerEnfant(TNoeud* enfant);
    void SupprimerEnfants();

    // First child, in the current order, with the same text (ASCII case ignored).
    TNoeud* ChercheFils(const QString& texte) const;

    // Sorts the children, then recursively every level below, in French order.
    // Equal texts keep their order.
    void TrierRecursif();

private:
    void Indexer(TNoeud* enfant);
    void Desindexer(TNoeud* enfant);

    QString m_texte;
    int m_image = 0;
    std::unique_ptr<TUtilisateur> m_utilisateur;
    TNoeud* m_parent = nullptr;
    std::vector<std::unique_ptr<TNoeud>> m_enfants;
    // Children by upper-cased text, so that lookups in large groups stay cheap.
    QHash<QString, QList<TNoeud*>> m_index;
};

TNoeud* ChercheFils(const TNoeud* parent, const QString& texte);
// Nodes two levels below T; 0 for none.
int NombreUtilisateurs(const TNoeud* T);
// Nodes three levels below T; 0 for none.
int NombreUsers(const TNoeud* T);
