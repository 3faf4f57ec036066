#pragma once
// The users' tree as the search field filters it, between the tree model and
// the view. A node is kept when each word typed is in its text, or for a person
// in its identifier or classes as well, without case or accents; its groups
// above and everything below it come with it. The establishment always shows.
#include <QSortFilterProxyModel>
#include <QStringList>

class TModeleArbre;
class TNoeud;

class TFiltreArbre : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TFiltreArbre(TModeleArbre* modele, QObject* parent = nullptr);

    // Blank: every node.
    void DefinirRecherche(const QString& texte);
    bool Actif() const { return !m_mots.isEmpty(); }
    // The words searched for, folded, one blank between them.
    QString Recherche() const { return m_mots.join(u' '); }

    // Between the view's indexes and the core nodes.
    TNoeud* Noeud(const QModelIndex& index) const;
    QModelIndex Index(const TNoeud* noeud) const;

protected:
    bool filterAcceptsRow(int ligne, const QModelIndex& parent) const override;

private:
    bool Correspond(const TNoeud* noeud) const;

    TModeleArbre* m_modele;
    // The words typed, folded once.
    QStringList m_mots;
};
