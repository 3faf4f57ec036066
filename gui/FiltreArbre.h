#pragma once
// The users' tree as the search field filters it, between the tree model and
// the view. A node is kept when each word typed is in its text, or for a person
// in its identifier, classes, groups, MEF label or classes headed as well,
// without case or accents; its groups
// above and everything below it come with it. The establishment always shows.
#include <QSortFilterProxyModel>
#include <QStringList>

class TModeleArbre;
class TNoeud;
struct TNomenclatures;
struct TUtilisateur;

class TFiltreArbre : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TFiltreArbre(TModeleArbre* modele, QObject* parent = nullptr);

    // Blank: every node.
    void DefinirRecherche(const QString& texte);
    bool Actif() const { return !m_mots.isEmpty(); }
    // The words searched for, folded, one blank between them.
    QString Recherche() const { return m_mots.join(u' '); }

    // Where MEF labels are looked up; may be none.
    void DefinirNomenclatures(const TNomenclatures* nomenclatures) { m_nomenclatures = nomenclatures; }

    // The persons shown: while something is searched, the results.
    int NombrePersonnes() const;
    // The first node shown, depth first below the establishment, that a word
    // typed names itself (not only through a group above it); invalid when none.
    QModelIndex PremiereCorrespondance() const;

    // Between the view's indexes and the core nodes.
    TNoeud* Noeud(const QModelIndex& index) const;
    QModelIndex Index(const TNoeud* noeud) const;

protected:
    bool filterAcceptsRow(int ligne, const QModelIndex& parent) const override;

private:
    bool Correspond(const TNoeud* noeud) const;
    bool CorrespondFiche(const TUtilisateur& u, const QString& mot) const;

    TModeleArbre* m_modele;
    const TNomenclatures* m_nomenclatures = nullptr;
    // The words typed, folded once.
    QStringList m_mots;
};
