#include "gui/OngletUtilisateurs.h"
#include "directory/Arbre.h"
#include "export/ExportCSV.h"
#include "gui/Apparence.h"
#include "gui/ModeleArbre.h"
#include "gui/VueArbre.h"
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>
#include <functional>

namespace {

// A node by the texts from the root down (same-text rule); nullptr when gone.
using TChemin = QStringList;

TChemin CheminDe(const TNoeud* n)
{
    TChemin c;
    for (; n && n->Parent(); n = n->Parent())
        c.prepend(n->Texte());
    return c;
}

TNoeud* NoeudDuChemin(TNoeud* racine, const TChemin& chemin)
{
    TNoeud* n = racine;
    for (int i = 0; n && i < chemin.size(); ++i)
        n = n->ChercheFils(chemin[i]);
    return n;
}

} // namespace

// What the view shows of a tree, by texts.
struct TEtatVue {
    QList<TChemin> Ouverts;
    TChemin Selection;
    // Invalid once the selected node has left the tree.
    QPersistentModelIndex Selectionne;

    void Noter(const TVueArbre* vue, const TModeleArbre* modele, const TNoeud* selection)
    {
        std::function<void(const QModelIndex&)> parcourir = [&](const QModelIndex& i) {
            if (!vue->isExpanded(i))
                return;
            const TNoeud* n = modele->Noeud(i);
            Ouverts.append(CheminDe(n));
            for (int r = 0; r < n->NombreEnfants(); ++r)
                parcourir(modele->index(r, 0, i));
        };
        parcourir(modele->Index(modele->Racine()));
        Selectionne = modele->Index(selection);
        Selection = CheminDe(selection);
    }

    // The view may have moved the selection to a neighbour of a removed node: put it back.
    void Retablir(TVueArbre* vue, TModeleArbre* modele) const
    {
        for (const TChemin& c : Ouverts)
            if (const TNoeud* n = NoeudDuChemin(modele->Racine(), c))
                vue->expand(modele->Index(n));
        if (!Selection.isEmpty() && !Selectionne.isValid())
            if (const TNoeud* n = NoeudDuChemin(modele->Racine(), Selection))
                vue->selectionModel()->setCurrentIndex(modele->Index(n), QItemSelectionModel::ClearAndSelect);
    }
};

TOngletUtilisateurs::TOngletUtilisateurs(QWidget* parent) : QWidget(parent)
{
    AppliquerFond(this);
    m_modele = new TModeleArbre(this);
    m_vue = new TVueArbre;
    m_vue->setModel(m_modele);
    m_vue->setHeaderHidden(true);
    m_vue->setIndentation(19);
    m_vue->setUniformRowHeights(true);
    m_vue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vue->setSelectionMode(QAbstractItemView::SingleSelection);
    // One column as wide as its widest shown text: a scroll bar rather than cut texts.
    m_vue->header()->setStretchLastSection(false);
    m_vue->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_vue->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_vue->setToolTip(QStringLiteral("Pour exporter un groupe en CSV\u00A0: clic droit sur ce groupe de premier niveau, "
                                     "qui devient la sélection"));
    AppliquerFond(m_vue);
    connect(m_vue, &TVueArbre::MenuDemande, this, &TOngletUtilisateurs::OuvrirMenu);
    connect(m_vue, &QTreeView::doubleClicked, this, &TOngletUtilisateurs::DetailDemande);
    connect(m_vue, &TVueArbre::DetailDemande, this, &TOngletUtilisateurs::DetailDemande);
    // The establishment is always open, even when its first group comes during an import.
    connect(m_modele, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
        if (!parent.parent().isValid() && parent.isValid() && !m_vue->isExpanded(parent))
            m_vue->expand(parent);
    });

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_vue);

    m_menu = new QMenu(this);
    m_actionExporterGroupe =
        m_menu->addAction(IconeArbre(Images::ExportCSV), QStringLiteral("&Exporter le groupe au format CSV"));
    connect(m_actionExporterGroupe, &QAction::triggered, this, &TOngletUtilisateurs::ExportDemande);
    m_actionExporterChaque = m_menu->addAction(IconeArbre(Images::ExportCSV),
                                               QStringLiteral("Exporter &chaque classe / sous-groupe dans un fichier…"));
    connect(m_actionExporterChaque, &QAction::triggered, this, &TOngletUtilisateurs::ExportChaqueDemande);
}

TOngletUtilisateurs::~TOngletUtilisateurs() = default;

void TOngletUtilisateurs::DefinirRacine(TNoeud* racine)
{
    m_modele->DefinirRacine(racine);
    if (racine)
        m_vue->expand(IndexDe(racine));
}

QModelIndex TOngletUtilisateurs::IndexDe(const TNoeud* noeud) const { return m_modele->Index(noeud); }

TNoeud* TOngletUtilisateurs::NoeudSelectionne() const
{
    const QModelIndexList s = m_vue->selectionModel()->selectedIndexes();
    return s.isEmpty() ? nullptr : m_modele->Noeud(s.first());
}

void TOngletUtilisateurs::Selectionner(const TNoeud* noeud)
{
    const QModelIndex i = IndexDe(noeud);
    if (!i.isValid()) {
        m_vue->selectionModel()->clearSelection();
        return;
    }
    m_vue->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

void TOngletUtilisateurs::DefinirOccupe(bool occupe) { m_occupe = occupe; }

void TOngletUtilisateurs::PreparerMenu()
{
    const TNoeud* n = NoeudSelectionne();
    const int niveau = n ? n->Niveau() : -1;
    // A top-level group as it always was; below it, a class or sub-group with persons.
    m_actionExporterGroupe->setVisible(!m_occupe && (niveau == 1 || (niveau == 2 && GroupeExportable(n))));
    m_actionExporterChaque->setVisible(!m_occupe && niveau == 1);
}

void TOngletUtilisateurs::OuvrirMenu(const QPoint& global)
{
    PreparerMenu();
    if (m_actionExporterGroupe->isVisible() || m_actionExporterChaque->isVisible())
        m_menu->exec(global);
}

void TOngletUtilisateurs::NoterEtat()
{
    m_etat = std::make_unique<TEtatVue>();
    m_etat->Noter(m_vue, m_modele, NoeudSelectionne());
}

void TOngletUtilisateurs::RetablirEtat()
{
    if (m_etat)
        m_etat->Retablir(m_vue, m_modele);
    m_etat.reset();
}
