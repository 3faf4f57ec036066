/*
 * A tree of labelled nodes in which each node owns its children and keeps a raw pointer to its
 * parent. Each change to a node's children is bracketed by calls to the observer, and only the
 * root's observer is used, found by walking up from the changed node. Child ranks are cached per
 * parent and renumbered lazily after any reordering. For lookups by text, a parent with more than
 * eight children builds an index keyed by ASCII-uppercased text at the first search, and Indexer
 * and Desindexer then keep it current.
 */
#include "directory/Arbre.h"
#include "platform/Collation.h"
#include "text/TexteASCII.h"
#include <algorithm>

TNoeud::TNoeud(const QString& texte, int image) : m_texte(texte), m_image(image) {}

TNoeud::~TNoeud()
{
    // Deep trees are not expected, but free children first so no index points at them.
    m_index.clear();
    m_enfants.clear();
}

// The index key comes from the text, so the node is removed from its parent's index before the
// change and added back after it; otherwise the old key would still point at this node.
void TNoeud::DefinirTexte(const QString& texte)
{
    if (m_parent)
        m_parent->Desindexer(this);
    m_texte = texte;
    if (m_parent)
        m_parent->Indexer(this);
    if (IObservateurArbre* o = Observateur())
        o->NoeudChange(this);
}

void TNoeud::DefinirImage(int image)
{
    m_image = image;
    if (IObservateurArbre* o = Observateur())
        o->NoeudChange(this);
}

// A detached subtree has its own root, so its changes reach that root's observer, not the observer
// of the tree it came from.
IObservateurArbre* TNoeud::Observateur() const
{
    const TNoeud* n = this;
    while (n->m_parent)
        n = n->m_parent;
    return n->m_observateur;
}

int TNoeud::Niveau() const
{
    int n = 0;
    for (const TNoeud* p = m_parent; p; p = p->m_parent)
        ++n;
    return n;
}

int TNoeud::IndexDe(const TNoeud* enfant) const
{
    return enfant && enfant->m_parent == this ? enfant->Rang() : -1;
}

// When the parent's ranks are stale, all siblings are renumbered in one pass; for example, after
// inserting X at 0 into [A,B], the next call yields X=0, A=1, B=2.
int TNoeud::Rang() const
{
    if (!m_parent)
        return -1;
    if (!m_parent->m_rangsAJour) {
        for (size_t i = 0; i < m_parent->m_enfants.size(); ++i)
            m_parent->m_enfants[i]->m_rang = int(i);
        m_parent->m_rangsAJour = true;
    }
    return m_rang;
}

// An index past the end is clamped, so the node is appended. An append only gives the new node its
// rank; any other position marks every rank stale.
TNoeud* TNoeud::Inserer(size_t index, std::unique_ptr<TNoeud> n)
{
    index = std::min(index, m_enfants.size());
    IObservateurArbre* o = Observateur();
    if (o)
        o->AvantInsertion(this, int(index), int(index));
    n->m_parent = this;
    TNoeud* p = n.get();
    if (index == m_enfants.size())
        p->m_rang = int(index);
    else
        m_rangsAJour = false;
    m_enfants.insert(m_enfants.begin() + std::ptrdiff_t(index), std::move(n));
    Indexer(p);
    if (o)
        o->ApresInsertion();
    return p;
}

TNoeud* TNoeud::AjouterPremier(const QString& texte, int image)
{
    return Inserer(0, std::make_unique<TNoeud>(texte, image));
}

TNoeud* TNoeud::AjouterDernier(const QString& texte, int image)
{
    return Inserer(m_enfants.size(), std::make_unique<TNoeud>(texte, image));
}

// A null child or one that already has a parent is refused with nullptr, and a negative index
// becomes 0.
TNoeud* TNoeud::InsererEnfant(int index, std::unique_ptr<TNoeud> enfant)
{
    if (!enfant || enfant->m_parent)
        return nullptr;
    return Inserer(size_t(std::max(index, 0)), std::move(enfant));
}

// The children after the first nbAnciens are reversed and moved to the front; for example,
// [A,B,C,D] with nbAnciens 2 becomes [A,B,D,C] and then [D,C,A,B].
void TNoeud::RamenerEnTete(int nbAnciens)
{
    const auto nouveaux = m_enfants.begin() + std::clamp(nbAnciens, 0, NombreEnfants());
    // There is nothing to do when there is no new child, or when there are no old children and
    // only one new one.
    if (m_enfants.end() - nouveaux < (nouveaux == m_enfants.begin() ? 2 : 1))
        return;
    IObservateurArbre* o = Observateur();
    if (o)
        o->AvantTri(this);
    std::reverse(nouveaux, m_enfants.end());
    std::rotate(m_enfants.begin(), nouveaux, m_enfants.end());
    m_rangsAJour = false;
    if (o)
        o->ApresTri(this);
}

// Returns ownership of the child, or nullptr if it is not a child of this node.
std::unique_ptr<TNoeud> TNoeud::DetacherEnfant(TNoeud* enfant)
{
    const int index = IndexDe(enfant);
    if (index < 0)
        return nullptr;
    IObservateurArbre* o = Observateur();
    if (o)
        o->AvantSuppression(this, index, index);
    Desindexer(enfant);
    std::unique_ptr<TNoeud> n = std::move(m_enfants[size_t(index)]);
    m_enfants.erase(m_enfants.begin() + index);
    // Ranks stay valid only when the removed child was the last one.
    if (size_t(index) != m_enfants.size())
        m_rangsAJour = false;
    n->m_parent = nullptr;
    n->m_rang = -1;
    if (o)
        o->ApresSuppression();
    return n;
}

void TNoeud::SupprimerEnfant(TNoeud* enfant)
{
    DetacherEnfant(enfant);
}

// The index is dropped rather than emptied, so it is only rebuilt at the next lookup among more
// than eight children.
void TNoeud::SupprimerEnfants()
{
    if (m_enfants.empty())
        return;
    IObservateurArbre* o = Observateur();
    if (o)
        o->AvantSuppression(this, 0, int(m_enfants.size()) - 1);
    m_index.clear();
    m_indexe = false;
    m_enfants.clear();
    m_rangsAJour = true;
    if (o)
        o->ApresSuppression();
}

// The predicate is called once per child, before anything changes. The observer then sees every
// child removed and the kept ones inserted again. The return value is the number of children
// removed.
int TNoeud::SupprimerEnfantsSi(const std::function<bool(const TNoeud*)>& retirer)
{
    std::vector<bool> retire(m_enfants.size());
    int nombre = 0;
    for (size_t i = 0; i < m_enfants.size(); ++i)
        if ((retire[i] = retirer(m_enfants[i].get())))
            ++nombre;
    if (nombre == 0)
        return 0;
    IObservateurArbre* o = Observateur();
    // One removal and one insertion, instead of one per run of removed children.
    if (o)
        o->AvantSuppression(this, 0, NombreEnfants() - 1);
    std::vector<std::unique_ptr<TNoeud>> anciens = std::move(m_enfants);
    m_enfants.clear();
    m_index.clear();
    m_indexe = false;
    m_rangsAJour = true;
    if (o)
        o->ApresSuppression();
    std::vector<std::unique_ptr<TNoeud>> gardes;
    gardes.reserve(anciens.size() - size_t(nombre));
    for (size_t i = 0; i < anciens.size(); ++i)
        if (!retire[i])
            gardes.push_back(std::move(anciens[i]));
    if (gardes.empty())
        return nombre;
    if (o)
        o->AvantInsertion(this, 0, int(gardes.size()) - 1);
    m_enfants = std::move(gardes);
    for (size_t i = 0; i < m_enfants.size(); ++i)
        m_enfants[i]->m_rang = int(i);
    if (o)
        o->ApresInsertion();
    return nombre;
}

// Children whose texts share a key share one list, which ChercheFils then resolves.
void TNoeud::Indexer(TNoeud* enfant) const
{
    if (m_indexe)
        m_index[MajusculesASCII(enfant->m_texte)].append(enfant);
}

void TNoeud::Desindexer(TNoeud* enfant)
{
    if (!m_indexe)
        return;
    const QString cle = MajusculesASCII(enfant->m_texte);
    auto it = m_index.find(cle);
    if (it == m_index.end())
        return;
    it->removeOne(enfant);
    if (it->isEmpty())
        m_index.erase(it);
}

// Below the threshold, children are compared with MemeTexte; at or above it, the index key
// MajusculesASCII is used.
TNoeud* TNoeud::ChercheFils(const QString& texte) const
{
    // A few children are looked through; many get an index, made at the first lookup.
    if (m_enfants.size() <= 8) {
        for (const auto& e : m_enfants)
            if (MemeTexte(e->m_texte, texte))
                return e.get();
        return nullptr;
    }
    if (!m_indexe) {
        m_indexe = true;
        for (const auto& e : m_enfants)
            Indexer(e.get());
    }
    auto it = m_index.constFind(MajusculesASCII(texte));
    if (it == m_index.cend() || it->isEmpty())
        return nullptr;
    if (it->size() == 1)
        return it->first();
    // Several children share the text: the first in the current order wins.
    for (const auto& e : m_enfants)
        if (it->contains(e.get()))
            return e.get();
    return nullptr;
}

// The observer gets one sort notification for this node, while Trier sorts the whole subtree
// beneath it.
void TNoeud::TrierRecursif()
{
    IObservateurArbre* o = Observateur();
    if (o)
        o->AvantTri(this);
    Trier();
    if (o)
        o->ApresTri(this);
}

// The sort is stable, so children whose texts compare as equal keep their relative order.
void TNoeud::Trier()
{
    m_rangsAJour = false;
    // A long list makes each text's key once, instead of comparing texts again
    // at every step of the sort; the order is the same.
    constexpr size_t EnfantsSansCles = 64;
    if (m_enfants.size() > EnfantsSansCles) {
        std::vector<std::pair<QCollatorSortKey, std::unique_ptr<TNoeud>>> cles;
        cles.reserve(m_enfants.size());
        for (auto& e : m_enfants) {
            QCollatorSortKey cle = CleFrancaise(e->m_texte);
            cles.emplace_back(std::move(cle), std::move(e));
        }
        std::stable_sort(cles.begin(), cles.end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        // Every slot of m_enfants was moved from and is filled again here in sorted order, so the
        // size does not change.
        for (size_t i = 0; i < cles.size(); ++i)
            m_enfants[i] = std::move(cles[i].second);
    } else {
        std::stable_sort(m_enfants.begin(), m_enfants.end(),
                         [](const std::unique_ptr<TNoeud>& a, const std::unique_ptr<TNoeud>& b) {
                             return ComparerTextesFrancais(a->m_texte, b->m_texte) < 0;
                         });
    }
    for (auto& e : m_enfants)
        e->Trier();
}

// A null parent gives nullptr.
TNoeud* ChercheFils(const TNoeud* parent, const QString& texte)
{
    return parent ? parent->ChercheFils(texte) : nullptr;
}

// Counts the grandchildren of T; for example, two children with 3 and 2 children give 5.
int NombreUtilisateurs(const TNoeud* T)
{
    if (!T)
        return 0;
    int n = 0;
    for (int i = 0; i < T->NombreEnfants(); ++i)
        n += T->Enfant(i)->NombreEnfants();
    return n;
}

// Goes one level deeper than NombreUtilisateurs and counts the great-grandchildren of T.
int NombreUsers(const TNoeud* T)
{
    if (!T)
        return 0;
    int n = 0;
    for (int i = 0; i < T->NombreEnfants(); ++i)
        n += NombreUtilisateurs(T->Enfant(i));
    return n;
}
