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

void TNoeud::DefinirTexte(const QString& texte)
{
    if (m_parent)
        m_parent->Desindexer(this);
    m_texte = texte;
    if (m_parent)
        m_parent->Indexer(this);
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
    for (size_t i = 0; i < m_enfants.size(); ++i)
        if (m_enfants[i].get() == enfant)
            return int(i);
    return -1;
}

TNoeud* TNoeud::AjouterPremier(const QString& texte, int image)
{
    auto n = std::make_unique<TNoeud>(texte, image);
    n->m_parent = this;
    TNoeud* p = n.get();
    m_enfants.insert(m_enfants.begin(), std::move(n));
    Indexer(p);
    return p;
}

TNoeud* TNoeud::AjouterDernier(const QString& texte, int image)
{
    auto n = std::make_unique<TNoeud>(texte, image);
    n->m_parent = this;
    TNoeud* p = n.get();
    m_enfants.push_back(std::move(n));
    Indexer(p);
    return p;
}

void TNoeud::SupprimerEnfant(TNoeud* enfant)
{
    auto it = std::find_if(m_enfants.begin(), m_enfants.end(),
                           [enfant](const std::unique_ptr<TNoeud>& e) { return e.get() == enfant; });
    if (it == m_enfants.end())
        return;
    Desindexer(enfant);
    m_enfants.erase(it);
}

void TNoeud::SupprimerEnfants()
{
    m_index.clear();
    m_enfants.clear();
}

void TNoeud::Indexer(TNoeud* enfant)
{
    m_index[MajusculesASCII(enfant->m_texte)].append(enfant);
}

void TNoeud::Desindexer(TNoeud* enfant)
{
    const QString cle = MajusculesASCII(enfant->m_texte);
    auto it = m_index.find(cle);
    if (it == m_index.end())
        return;
    it->removeOne(enfant);
    if (it->isEmpty())
        m_index.erase(it);
}

TNoeud* TNoeud::ChercheFils(const QString& texte) const
{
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

void TNoeud::TrierRecursif()
{
    std::stable_sort(m_enfants.begin(), m_enfants.end(),
                     [](const std::unique_ptr<TNoeud>& a, const std::unique_ptr<TNoeud>& b) {
                         return ComparerTextesFrancais(a->m_texte, b->m_texte) < 0;
                     });
    for (auto& e : m_enfants)
        e->TrierRecursif();
}

TNoeud* ChercheFils(const TNoeud* parent, const QString& texte)
{
    return parent ? parent->ChercheFils(texte) : nullptr;
}

int NombreUtilisateurs(const TNoeud* T)
{
    if (!T)
        return 0;
    int n = 0;
    for (int i = 0; i < T->NombreEnfants(); ++i)
        n += T->Enfant(i)->NombreEnfants();
    return n;
}

int NombreUsers(const TNoeud* T)
{
    if (!T)
        return 0;
    int n = 0;
    for (int i = 0; i < T->NombreEnfants(); ++i)
        n += NombreUtilisateurs(T->Enfant(i));
    return n;
}
