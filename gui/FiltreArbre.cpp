#include "gui/FiltreArbre.h"
#include "gui/ModeleArbre.h"
#include "directory/Arbre.h"
#include "directory/Nomenclatures.h"
#include "text/Accents.h"
#include <algorithm>
#include <functional>

TFiltreArbre::TFiltreArbre(TModeleArbre* modele, QObject* parent) : QSortFilterProxyModel(parent), m_modele(modele)
{
    setSourceModel(modele);
}

void TFiltreArbre::DefinirRecherche(const QString& texte)
{
    const QStringList mots = PlieRecherche(texte).simplified().split(u' ', Qt::SkipEmptyParts);
    if (mots == m_mots)
        return;
    // Qt's recursive filtering costs at each row an import adds, several times
    // the import itself on a large tree: on only while something is searched.
    // Switched while every row is accepted, it changes nothing shown.
    if (!mots.isEmpty())
        setRecursiveFilteringEnabled(true);
    m_mots = mots;
    // One change of layout, not a removal per row left out: a view open on a
    // large tree follows that in one pass, and a removal at a time in quadratic time.
    invalidate();
    if (mots.isEmpty())
        setRecursiveFilteringEnabled(false);
}

namespace {

// Each row shown below parent, depth first, until visiter says stop.
bool Parcourir(const QAbstractItemModel* m, const QModelIndex& parent, const std::function<bool(const QModelIndex&)>& visiter)
{
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        if (!visiter(i) || !Parcourir(m, i, visiter))
            return false;
    }
    return true;
}

} // namespace

int TFiltreArbre::NombrePersonnes() const
{
    int n = 0;
    Parcourir(this, index(0, 0), [this, &n](const QModelIndex& i) {
        n += Noeud(i)->Niveau() == 3;
        return true;
    });
    return n;
}

QModelIndex TFiltreArbre::PremiereCorrespondance() const
{
    QModelIndex trouve;
    if (Actif())
        Parcourir(this, index(0, 0), [this, &trouve](const QModelIndex& i) {
            if (Correspond(Noeud(i)))
                trouve = i;
            return !trouve.isValid();
        });
    return trouve;
}

TNoeud* TFiltreArbre::Noeud(const QModelIndex& index) const { return m_modele->Noeud(mapToSource(index)); }

QModelIndex TFiltreArbre::Index(const TNoeud* noeud) const { return mapFromSource(m_modele->Index(noeud)); }

bool TFiltreArbre::filterAcceptsRow(int ligne, const QModelIndex& parent) const
{
    if (m_mots.isEmpty() || !parent.isValid())
        return true;
    // What is below a match comes with it; not so below the establishment, which always shows.
    for (const TNoeud* n = m_modele->Noeud(m_modele->index(ligne, 0, parent)); n->Parent(); n = n->Parent())
        if (Correspond(n))
            return true;
    return false;
}

bool TFiltreArbre::CorrespondFiche(const TUtilisateur& u, const QString& mot) const
{
    const auto dansListe = [&mot](const QStringList& liste) {
        return std::any_of(liste.cbegin(), liste.cend(), [&mot](const QString& t) { return ContientPlie(t, mot); });
    };
    return ContientPlie(u.ID, mot) || ContientPlie(u.GroupeSecondaire, mot) || ContientPlie(u.Groupes, mot)
           || dansListe(u.GroupesEleve) || dansListe(u.ProfPrincipalDe) || ContientPlie(u.CodeMEF, mot)
           || ContientPlie(u.Login, mot) || (m_nomenclatures && !u.CodeMEF.isEmpty() && ContientPlie(m_nomenclatures->LibelleMEF(u.CodeMEF), mot));
}

bool TFiltreArbre::Correspond(const TNoeud* noeud) const
{
    const TUtilisateur* u = noeud->Niveau() == 3 ? noeud->Utilisateur() : nullptr;
    for (const QString& mot : m_mots) {
        const bool trouve = ContientPlie(noeud->Texte(), mot) || (u && CorrespondFiche(*u, mot));
        if (!trouve)
            return false;
    }
    return true;
}
