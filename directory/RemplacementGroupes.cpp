/*
 * Makes one import undoable. The constructor detaches the replaced top-level groups and records
 * the remaining root children, and NoterAjout records children added to surviving persons.
 * Afterwards, Valider forgets the record, or Annuler removes the import's additions and reinserts
 * the detached groups. The destructor runs Annuler when neither has run.
 */
#include "directory/RemplacementGroupes.h"
#include "text/TexteASCII.h"

TRemplacementGroupes::TRemplacementGroupes(TNoeud* racine, const QStringList& groupes) : m_racine(racine)
{
    if (!m_racine)
        return;
    // Walked from the end so that each kept index is the place before any removal.
    for (int i = m_racine->NombreEnfants() - 1; i >= 0; --i) {
        TNoeud* enfant = m_racine->Enfant(i);
        const bool remplace = std::any_of(groupes.cbegin(), groupes.cend(),
                                          [enfant](const QString& g) { return MemeTexte(enfant->Texte(), g); });
        // Detached groups are owned here by unique_ptr until Annuler reinserts them or Valider's
        // clear frees them.
        if (remplace)
            m_retraits.push_back({i, m_racine->DetacherEnfant(enfant)});
    }
    for (int i = 0; i < m_racine->NombreEnfants(); ++i)
        m_avant.append(m_racine->Enfant(i));
}

TRemplacementGroupes::~TRemplacementGroupes()
{
    if (!m_fini)
        Annuler();
}

bool TRemplacementGroupes::Ancien(const TNoeud* noeud) const
{
    if (!noeud)
        return false;
    // Climbs to the ancestor directly under the root. A node outside the root's tree ends with a
    // parent other than m_racine and is not Ancien.
    while (noeud->Parent() && noeud->Parent() != m_racine)
        noeud = noeud->Parent();
    return noeud->Parent() == m_racine && m_avant.contains(noeud);
}

void TRemplacementGroupes::NoterAjout(TNoeud* personne, TNoeud* ajout)
{
    auto it = m_modifications.find(personne);
    if (it == m_modifications.end()) {
        // Groupes is captured only at the first note for a person, so repeated additions still
        // restore the text from before the import.
        it = m_modifications.insert(personne, {personne->Utilisateur() ? personne->Utilisateur()->Groupes : QString(), {}});
        m_ordreModifications.append(personne);
    }
    it->Ajouts.append(ajout);
}

void TRemplacementGroupes::Valider()
{
    m_fini = true;
    m_retraits.clear();
    m_modifications.clear();
    m_ordreModifications.clear();
}

void TRemplacementGroupes::Annuler()
{
    m_fini = true;
    if (!m_racine)
        return;
    // Persons are undone in reverse order of noting, and their additions newest first; the hash
    // alone keeps no order, hence m_ordreModifications.
    for (auto p = m_ordreModifications.crbegin(); p != m_ordreModifications.crend(); ++p) {
        const TModification& m = m_modifications[*p];
        for (auto a = m.Ajouts.crbegin(); a != m.Ajouts.crend(); ++a)
            (*p)->SupprimerEnfant(*a);
        if ((*p)->Utilisateur())
            (*p)->Utilisateur()->Groupes = m.GroupesAvant;
    }
    for (int i = m_racine->NombreEnfants() - 1; i >= 0; --i)
        if (!m_avant.contains(m_racine->Enfant(i)))
            m_racine->SupprimerEnfant(m_racine->Enfant(i));
    // Back in increasing order of their former places.
    for (auto r = m_retraits.rbegin(); r != m_retraits.rend(); ++r)
        m_racine->InsererEnfant(r->Index, std::move(r->Groupe));
    m_retraits.clear();
    m_modifications.clear();
    m_ordreModifications.clear();
}
