#include "gui/OngletUtilisateurs.h"
#include "directory/Arbre.h"
#include "export/ExportCSV.h"
#include "gui/Apparence.h"
#include "gui/FiltreArbre.h"
#include "gui/ModeleArbre.h"
#include "gui/VueArbre.h"
#include "text/Accents.h"
#include <QHeaderView>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace {

// The pause in typing after which the tree is filtered.
constexpr int DelaiRecherche = 150;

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

// The groups the view shows open, by their texts.
QList<TChemin> CheminsOuverts(const TVueArbre* vue, const TFiltreArbre* filtre)
{
    QList<TChemin> ouverts;
    std::function<void(const QModelIndex&)> parcourir = [&](const QModelIndex& i) {
        if (!vue->isExpanded(i))
            return;
        ouverts.append(CheminDe(filtre->Noeud(i)));
        for (int r = 0; r < filtre->rowCount(i); ++r)
            parcourir(filtre->index(r, 0, i));
    };
    parcourir(filtre->index(0, 0));
    return ouverts;
}

void OuvrirChemins(TVueArbre* vue, const TFiltreArbre* filtre, TNoeud* racine, const QList<TChemin>& chemins)
{
    for (const TChemin& c : chemins)
        if (const TNoeud* n = NoeudDuChemin(racine, c))
            vue->expand(filtre->Index(n));
}

} // namespace

// What the view shows of a tree, by texts.
struct TEtatVue {
    QList<TChemin> Ouverts;
    TChemin Selection;
    // On the model under the search: invalid once the selected node has left the tree.
    QPersistentModelIndex Selectionne;

    void Noter(const TVueArbre* vue, const TFiltreArbre* filtre, const TModeleArbre* modele, const TNoeud* selection)
    {
        Ouverts = CheminsOuverts(vue, filtre);
        Selectionne = modele->Index(selection);
        Selection = CheminDe(selection);
    }

    // The view may have moved the selection to a neighbour of a removed node: put it back.
    void Retablir(TVueArbre* vue, const TFiltreArbre* filtre, TNoeud* racine) const
    {
        OuvrirChemins(vue, filtre, racine, Ouverts);
        if (!Selection.isEmpty() && !Selectionne.isValid())
            if (const TNoeud* n = NoeudDuChemin(racine, Selection))
                vue->selectionModel()->setCurrentIndex(filtre->Index(n), QItemSelectionModel::ClearAndSelect);
    }
};

TOngletUtilisateurs::TOngletUtilisateurs(QWidget* parent) : QWidget(parent)
{
    AppliquerFond(this);
    m_modele = new TModeleArbre(this);
    m_filtre = new TFiltreArbre(m_modele, this);

    m_recherche = new QLineEdit;
    m_recherche->setPlaceholderText(QStringLiteral("Rechercher un nom, un identifiant, une classe…"));
    m_recherche->setClearButtonEnabled(true);
    m_recherche->setToolTip(QStringLiteral("Ne montre que les personnes et les groupes qui contiennent chaque mot tapé, "
                                           "sans tenir compte des majuscules ni des accents (Ctrl+F)\u00A0; "
                                           "Échap efface la recherche"));
    m_recherche->installEventFilter(this);
    // Filtering a large tree at every key would make typing stutter: once typing pauses.
    m_minuteurRecherche = new QTimer(this);
    m_minuteurRecherche->setSingleShot(true);
    m_minuteurRecherche->setInterval(DelaiRecherche);
    connect(m_recherche, &QLineEdit::textChanged, m_minuteurRecherche, qOverload<>(&QTimer::start));
    connect(m_minuteurRecherche, &QTimer::timeout, this, &TOngletUtilisateurs::AppliquerRecherche);

    m_vue = new TVueArbre;
    m_vue->setModel(m_filtre);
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
    connect(m_filtre, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
        if (!parent.parent().isValid() && parent.isValid() && !m_vue->isExpanded(parent))
            m_vue->expand(parent);
    });

    // The tree has the focus at first, as before the field was there.
    setFocusProxy(m_vue);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(m_recherche);
    // Not a box: the user may go on changing settings before reloading once.
    m_barre = new QFrame;
    m_barre->setFrameShape(QFrame::StyledPanel);
    m_barre->setAutoFillBackground(true);
    QPalette couleurs = m_barre->palette();
    couleurs.setColor(QPalette::Window, QColor(255, 244, 206));
    couleurs.setColor(QPalette::WindowText, Qt::black);
    m_barre->setPalette(couleurs);
    auto* texteBarre = new QLabel(QStringLiteral("L'arbre et les exports suivent encore les anciens réglages\u00A0: "
                                                 "rechargez les fichiers pour appliquer les changements."));
    texteBarre->setWordWrap(true);
    auto* recharger = new QPushButton(QStringLiteral("&Recharger"));
    connect(recharger, &QPushButton::clicked, this, &TOngletUtilisateurs::RechargementDemande);
    auto* dispositionBarre = new QHBoxLayout(m_barre);
    dispositionBarre->addWidget(texteBarre, 1);
    dispositionBarre->addWidget(recharger);
    m_barre->hide();
    disposition->addWidget(m_barre);
    disposition->addWidget(m_vue);

    m_menu = new QMenu(this);
    m_actionDetail = m_menu->addAction(QStringLiteral("&Détail de la personne…"));
    connect(m_actionDetail, &QAction::triggered, this, &TOngletUtilisateurs::DetailDemande);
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

QModelIndex TOngletUtilisateurs::IndexDe(const TNoeud* noeud) const { return m_filtre->Index(noeud); }

TNoeud* TOngletUtilisateurs::NoeudSelectionne() const
{
    const QModelIndexList s = m_vue->selectionModel()->selectedIndexes();
    return s.isEmpty() ? nullptr : m_filtre->Noeud(s.first());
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

void TOngletUtilisateurs::MontrerBarreRechargement(bool montrer) { m_barre->setVisible(montrer); }

void TOngletUtilisateurs::Rechercher()
{
    m_recherche->setFocus(Qt::ShortcutFocusReason);
    m_recherche->selectAll();
}

bool TOngletUtilisateurs::eventFilter(QObject* objet, QEvent* e)
{
    // On X11 the field takes Ctrl+E, Ctrl+F and others for moving in its text:
    // the window's shortcuts come first, only the editing ones stay the field's.
    if (objet == m_recherche && e->type() == QEvent::ShortcutOverride) {
        const auto* touche = static_cast<QKeyEvent*>(e);
        const bool edition = QList<Qt::Key>{Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Y, Qt::Key_Z}.contains(
            Qt::Key(touche->key()));
        if (touche->modifiers() == Qt::ControlModifier && touche->key() >= Qt::Key_A && touche->key() <= Qt::Key_Z
            && !edition) {
            e->ignore();
            return true;
        }
    }
    if (objet == m_recherche && e->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(e);
        // Escape gives the whole tree back at once.
        if (touche->key() == Qt::Key_Escape && !m_recherche->text().isEmpty()) {
            m_recherche->clear();
            AppliquerRecherche();
            return true;
        }
        // Down goes on to the first result, not to the groups above it.
        if (touche->key() == Qt::Key_Down) {
            AppliquerRecherche();
            m_vue->setFocus(Qt::OtherFocusReason);
            const QModelIndex premiere = m_filtre->PremiereCorrespondance();
            if (premiere.isValid()) {
                m_vue->selectionModel()->setCurrentIndex(premiere, QItemSelectionModel::ClearAndSelect);
                m_vue->scrollTo(premiere);
            } else if (!m_vue->selectionModel()->hasSelection())
                m_vue->selectionModel()->setCurrentIndex(m_filtre->index(0, 0), QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return QWidget::eventFilter(objet, e);
}

void TOngletUtilisateurs::AppliquerRecherche()
{
    m_minuteurRecherche->stop();
    // During an import the search waits for its end (RetablirEtat, DefinirOccupe).
    if (!m_occupe)
        Filtrer(m_recherche->text());
}

void TOngletUtilisateurs::Filtrer(const QString& texte)
{
    const bool avant = m_filtre->Actif();
    if (PlieRecherche(texte).simplified() == m_filtre->Recherche())
        return;
    if (!avant)
        m_ouvertsAvantRecherche = CheminsOuverts(m_vue, m_filtre);
    // Nothing left open while the rows change: a view holding thousands of open
    // groups takes far longer to follow the filter than to open them again.
    m_vue->collapseAll();
    m_filtre->DefinirRecherche(texte);
    if (m_filtre->Actif()) {
        // The results in sight.
        m_vue->expandAll();
    } else {
        // The tree as it was before the search, with what was picked in the results.
        if (m_modele->Racine())
            OuvrirChemins(m_vue, m_filtre, m_modele->Racine(), m_ouvertsAvantRecherche);
        m_ouvertsAvantRecherche.clear();
    }
    const QModelIndex courant = m_vue->selectionModel()->currentIndex();
    if (courant.isValid() && m_vue->selectionModel()->isSelected(courant))
        m_vue->scrollTo(courant);
    emit RechercheChangee();
}

void TOngletUtilisateurs::DefinirOccupe(bool occupe)
{
    m_occupe = occupe;
    // What was typed meanwhile.
    if (!occupe)
        AppliquerRecherche();
}

void TOngletUtilisateurs::PreparerMenu()
{
    const TNoeud* n = NoeudSelectionne();
    const int niveau = n ? n->Niveau() : -1;
    // A top-level group as it always was; below it, a class or sub-group with
    // persons; on a person, its detail and the group it is in.
    const bool personne = niveau == 3 && GroupeExportable(n->Parent());
    m_actionDetail->setVisible(!m_occupe && niveau == 3);
    m_actionExporterGroupe->setVisible(!m_occupe && (niveau == 1 || (niveau == 2 && GroupeExportable(n)) || personne));
    m_actionExporterGroupe->setText(personne ? QStringLiteral("&Exporter son groupe «\u00A0%1\u00A0» au format CSV")
                                                   .arg(n->Parent()->Texte())
                                             : QStringLiteral("&Exporter le groupe au format CSV"));
    m_actionExporterChaque->setVisible(!m_occupe && niveau == 1);
}

void TOngletUtilisateurs::OuvrirMenu(const QPoint& global)
{
    PreparerMenu();
    if (m_actionDetail->isVisible() || m_actionExporterGroupe->isVisible() || m_actionExporterChaque->isVisible())
        m_menu->exec(global);
}

void TOngletUtilisateurs::NoterEtat()
{
    // A search is put aside while an import fills the tree: the proxy would look
    // through a whole hidden group at each row added, in quadratic time.
    m_rechercheSuspendue = m_filtre->Actif();
    if (m_rechercheSuspendue)
        Filtrer(QString());
    m_etat = std::make_unique<TEtatVue>();
    m_etat->Noter(m_vue, m_filtre, m_modele, NoeudSelectionne());
}

void TOngletUtilisateurs::RetablirEtat()
{
    if (m_etat && m_modele->Racine())
        m_etat->Retablir(m_vue, m_filtre, m_modele->Racine());
    m_etat.reset();
    if (std::exchange(m_rechercheSuspendue, false))
        Filtrer(m_recherche->text());
}
