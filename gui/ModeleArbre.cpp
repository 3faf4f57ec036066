/*
 * Adapts the core TNoeud tree to Qt's item model: the root is the single top-level row, and each
 * index carries its node as the internal pointer. A row number comes from the node's Rang, and a
 * parent index is rebuilt from the node's own Parent. Registered as the tree's observer, the model
 * turns each insertion, removal, change and sort announced by the tree into the matching begin/end
 * or layout signals.
 */
#include "gui/ModeleArbre.h"
#include "gui/Apparence.h"
#include "text/TexteASCII.h"
#include <algorithm>

TModeleArbre::TModeleArbre(QObject* parent) : QAbstractItemModel(parent)
{
    // One icon per value from 0 to Images::Supprimer; data() looks them up by n->Image() and gets
    // an empty icon for any value outside that range.
    for (int i = 0; i <= Images::Supprimer; ++i)
        m_icones.append(IconeArbre(i));
}

void TModeleArbre::DefinirRacine(TNoeud* racine)
{
    beginResetModel();
    // The old tree stops notifying this model before the new one is observed, inside one reset.
    if (m_racine)
        m_racine->DefinirObservateur(nullptr);
    m_racine = racine;
    if (m_racine)
        m_racine->DefinirObservateur(this);
    endResetModel();
}

TNoeud* TModeleArbre::Noeud(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TNoeud*>(index.internalPointer()) : nullptr;
}

QModelIndex TModeleArbre::Index(const TNoeud* noeud) const
{
    if (!noeud)
        return QModelIndex();
    // The root is always row 0 because it is the only top-level row. A negative rank gives an
    // invalid index.
    const int rang = noeud == m_racine ? 0 : noeud->Rang();
    return rang < 0 ? QModelIndex() : createIndex(rang, 0, const_cast<TNoeud*>(noeud));
}

QModelIndex TModeleArbre::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row == 0 && m_racine ? createIndex(0, 0, m_racine) : QModelIndex();
    const TNoeud* p = Noeud(parent);
    return row < p->NombreEnfants() ? createIndex(row, 0, p->Enfant(row)) : QModelIndex();
}

QModelIndex TModeleArbre::parent(const QModelIndex& child) const
{
    const TNoeud* n = Noeud(child);
    // The root's parent is the invisible top level, so it gets an invalid index.
    return n && n != m_racine ? Index(n->Parent()) : QModelIndex();
}

int TModeleArbre::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return m_racine ? 1 : 0;
    return Noeud(parent)->NombreEnfants();
}

int TModeleArbre::columnCount(const QModelIndex&) const { return 1; }

namespace {
// A class under the teacher who heads it: marked in the view only, the node's
// text (what exports write) stays the class code.
bool EstClasseDirigee(const TNoeud* n)
{
    const TNoeud* personne = n->Parent();
    const TUtilisateur* u = personne ? personne->Utilisateur() : nullptr;
    // Only a leaf whose parent is a level-3 person, listed in that person's ProfPrincipalDe, gets
    // the (PP) suffix.
    if (!u || u->ProfPrincipalDe.isEmpty() || n->NombreEnfants() || personne->Niveau() != 3)
        return false;
    return std::any_of(u->ProfPrincipalDe.cbegin(), u->ProfPrincipalDe.cend(),
                       [n](const QString& c) { return MemeTexte(c, n->Texte()); });
}
} // namespace

QVariant TModeleArbre::data(const QModelIndex& index, int role) const
{
    const TNoeud* n = Noeud(index);
    if (!n)
        return QVariant();
    if (role == Qt::DisplayRole)
        return EstClasseDirigee(n) ? n->Texte() + QStringLiteral(" (PP)") : n->Texte();
    if (role == Qt::DecorationRole)
        return m_icones.value(n->Image());
    return QVariant();
}

void TModeleArbre::AvantInsertion(const TNoeud* parent, int premier, int dernier)
{
    // The parent's index is taken before the tree changes, as beginInsertRows requires.
    beginInsertRows(Index(parent), premier, dernier);
}

void TModeleArbre::ApresInsertion() { endInsertRows(); }

void TModeleArbre::AvantSuppression(const TNoeud* parent, int premier, int dernier)
{
    beginRemoveRows(Index(parent), premier, dernier);
}

void TModeleArbre::ApresSuppression() { endRemoveRows(); }

void TModeleArbre::NoeudChange(const TNoeud* noeud)
{
    const QModelIndex i = Index(noeud);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::DecorationRole});
}

void TModeleArbre::AvantTri(const TNoeud*)
{
    // The sort reaches every level below: no parent list to give.
    emit layoutAboutToBeChanged();
}

void TModeleArbre::ApresTri(const TNoeud*)
{
    // No node was made or freed: each index follows its node to its new place.
    const QModelIndexList avant = persistentIndexList();
    QModelIndexList apres;
    apres.reserve(avant.size());
    for (const QModelIndex& i : avant)
        apres.append(Index(Noeud(i)));
    changePersistentIndexList(avant, apres);
    emit layoutChanged();
}
