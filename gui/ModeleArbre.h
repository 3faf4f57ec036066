#pragma once
// The item model the tree view shows: the core tree itself, followed change by
// change, so that nodes appear while an import runs and the view keeps its
// expanded groups and selection.
#include "directory/Arbre.h"
#include <QAbstractItemModel>
#include <QIcon>
#include <QVector>

class TModeleArbre : public QAbstractItemModel, public IObservateurArbre {
    Q_OBJECT
public:
    explicit TModeleArbre(QObject* parent = nullptr);

    // Shows the tree of racine as its only top-level row and observes it;
    // nullptr shows nothing. The tree must be handed back (nullptr) before it goes.
    void DefinirRacine(TNoeud* racine);
    TNoeud* Racine() const { return m_racine; }

    TNoeud* Noeud(const QModelIndex& index) const;
    QModelIndex Index(const TNoeud* noeud) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void AvantInsertion(const TNoeud* parent, int premier, int dernier) override;
    void ApresInsertion() override;
    void AvantSuppression(const TNoeud* parent, int premier, int dernier) override;
    void ApresSuppression() override;
    void NoeudChange(const TNoeud* noeud) override;
    void AvantTri(const TNoeud* parent) override;
    void ApresTri(const TNoeud* parent) override;

private:
    TNoeud* m_racine = nullptr;
    // The sixteen icons, loaded once: the view asks for them at every paint.
    QVector<QIcon> m_icones;
};
