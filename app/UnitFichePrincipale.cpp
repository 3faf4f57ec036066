/*
 * Builds the main window of the exporter: a menu bar, a pager with three tabs (the tree of
 * imported groups, an editable list of accented first names, and the list of discipline codes),
 * and the drag-and-drop and export commands. Imports run synchronously inside Importer. Through
 * the context built by Contexte, they hand control back to the event loop about every 20 ms. While
 * one runs, m_importEnCours makes every command, menu and drop return early, and the menu bar is
 * disabled. A close asked for meanwhile is recorded and carried out once the import returns. The
 * tree view keeps no node pointers of its own: TEtatVue records open branches and the selection as
 * text paths, so they can be found again in the groups an import rebuilds.
 */
#include "app/UnitFichePrincipale.h"
#include "app/UnitCouleurs.h"
#include "app/UnitDialogues.h"
#include "app/UnitFicheAbout.h"
#include "app/UnitFichePatientez.h"
#include "app/UnitModeleArbre.h"
#include "discco/UnitFicheEditionDiscipline.h"
#include "export/ExportCSV.h"
#include "settings/Configuration.h"
#include "text/TexteASCII.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace {

// Title shared by both open-file dialogs.
const QString TitreFichier = QStringLiteral("Fichier PLEXA");

// A menu icon is found by its bare index, so index 3 gives ":/images/menu/3.png".
QIcon IconeMenu(int index) { return QIcon(QStringLiteral(":/images/menu/%1.png").arg(index)); }

// A row of the discipline list: refers to its record of the table.
class TLigneDiscco : public QTreeWidgetItem {
public:
    // The row reads the window's ColonneTri each time it is compared, so the window must outlive
    // it. The row never deletes Record: Supprimer1Click deletes the row before the list drops the
    // record.
    TLigneDiscco(const TFichePrincipale* fiche, TDiscco* record) : m_fiche(fiche), Record(record) {}
    // sortItems always sorts ascending through this operator. Both texts of the current sort
    // column go through LVDisccoCompare, so the order is the same whichever way the header
    // indicator points.
    bool operator<(const QTreeWidgetItem& autre) const override
    {
        const int c = m_fiche->ColonneTri;
        return TFichePrincipale::LVDisccoCompare(text(c), autre.text(c)) < 0;
    }

private:
    const TFichePrincipale* m_fiche;

public:
    TDiscco* Record;
};

// Unchecked cast: AjouterLigneDiscco is the only place shown that adds rows to LVDiscco, and each
// row it adds is a TLigneDiscco.
TLigneDiscco* LigneDe(QTreeWidgetItem* i) { return static_cast<TLigneDiscco*>(i); }

// Some styles (Fusion) paint an open menu's title over with the highlight and
// write back only its text: a menu shown by its icon alone would go blank.
class TStyleBarreMenus : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // The normal drawing comes first. The icon is painted again, centred, only for a menu bar
    // title that has an icon but no text and is both selected and sunken, that is, open. Every
    // other element passes through unchanged.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, p, widget);
        const auto* titre = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuBarItem || !titre || titre->icon.isNull() || !titre->text.isEmpty()
            || !(titre->state & State_Selected) || !(titre->state & State_Sunken))
            return;
        // The icon is drawn at the small-icon size and at the device's pixel ratio, so it matches
        // the closed title on high-density screens.
        const int taille = pixelMetric(PM_SmallIconSize, option, widget);
        const QPixmap image = titre->icon.pixmap(QSize(taille, taille), p->device()->devicePixelRatio());
        drawItemPixmap(p, titre->rect, Qt::AlignCenter, image);
    }
};

} // namespace

// The pictures are compiled into a static library: register them before use.
static void InitialiserRessources() { Q_INIT_RESOURCE(resources); }

// Tree icons use a two-digit, zero-padded index, so 7 gives ":/images/arbre/07.png".
QIcon IconeArbre(int index) { return QIcon(QStringLiteral(":/images/arbre/%1.png").arg(index, 2, 10, QChar(u'0'))); }

void TArbre::mousePressEvent(QMouseEvent* e)
{
    // A right press is swallowed so it neither moves the current row nor changes the selection.
    // The context menu then acts on the row that was already selected, because PopupMenu1Popup
    // reads the selection.
    if (e->button() == Qt::RightButton) {
        e->accept();
        return;
    }
    QTreeView::mousePressEvent(e);
}

// For a menu opened from the keyboard, the point is the bottom-left corner of the first selected
// row, moved right by one row height. A row at (40,60) that is 18 high gives (58,77). With nothing
// selected, or the row scrolled out of view, the viewport's top-left corner is used.
QPoint TArbre::PositionMenuClavier() const
{
    const QModelIndexList s = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    const QRect r = s.isEmpty() ? QRect() : visualRect(s.first());
    const QPoint local = r.isValid() && viewport()->rect().intersects(r) ? r.bottomLeft() + QPoint(r.height(), 0)
                                                                         : QPoint(0, 0);
    return viewport()->mapToGlobal(local);
}

void TArbre::keyPressEvent(QKeyEvent* e)
{
    // The Menu key and Shift+F10 are both treated as a request for the context menu.
    const bool menu = e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier);
    if (menu) {
        // Some platforms send their own context menu event for the Menu key, just before the key itself.
        if (!std::exchange(m_menuClavierOuvert, false))
            emit MenuDemande(PositionMenuClavier());
        e->accept();
        return;
    }
    // Any other key clears the flag, so a flag left over from an earlier event cannot swallow a
    // later Menu key.
    m_menuClavierOuvert = false;
    // The keypad's Enter comes with the keypad modifier.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Return or Enter with no other modifier follows the same path as a double click.
        emit DetailDemande();
        e->accept();
        return;
    }
    QTreeView::keyPressEvent(e);
}

void TArbre::contextMenuEvent(QContextMenuEvent* e)
{
    // The flag tells keyPressEvent that the Menu key press arriving next belongs to the menu
    // already opened here.
    if (e->reason() == QContextMenuEvent::Keyboard) {
        m_menuClavierOuvert = true;
        emit MenuDemande(PositionMenuClavier());
    } else {
        emit MenuDemande(e->globalPos());
    }
    e->accept();
}

// FormCreate uses the actions, the memo, the list and the model, so it must come after CreerMenus
// and CreerOnglets. The three dialogs are built only after FormCreate, so FormCreate must not use
// them.
TFichePrincipale::TFichePrincipale(IDialogues* dialogues, const QString& dossierApplication, QWidget* parent)
    : QMainWindow(parent), m_dialogues(dialogues)
{
    // The resources must be registered before the first icon lookup on the next lines.
    InitialiserRessources();
    setWindowTitle(QStringLiteral(":: Orvik PLEXA (ex TRAMEL) Export ::"));
    setWindowIcon(QIcon(QStringLiteral(":/images/application.png")));
    // The height adds the menu bar's, so the area under it is 559 by 405.
    resize(559, 405 + menuBar()->sizeHint().height());
    setAcceptDrops(true);
    CreerMenus();
    CreerOnglets();
    FormCreate(dossierApplication);

    FicheAbout = new TFicheAbout(this);
    FichePatientez = new TFichePatientez(this);
    FicheEditionDiscipline = new TFicheEditionDiscipline(this);
}

TFichePrincipale::~TFichePrincipale()
{
    // The tree goes with the session, before the model.
    Modele->DefinirRacine(nullptr);
}

// Each action is connected to its handler here. Actions that can change the tree or the
// disciplines start with a check on m_importEnCours.
void TFichePrincipale::CreerMenus()
{
    Gnral1 = menuBar()->addMenu(QStringLiteral("&Général"));
    ChargerlefichierdesElvessansadresse1 = Gnral1->addAction(
        IconeMenu(0), QStringLiteral("Charger le fichier XML zippé des élèves (ExportXML_ElevesSansAdresses.ZIP)"));
    ChargerlefichierdesElvessansadresse1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    Ouvrir1 = Gnral1->addAction(IconeMenu(0),
                                QStringLiteral("Charger le fichier XML STS Web (sts_emp_NumEtab_Année.XML)"));
    Ouvrir1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Gnral1->addSeparator();
    ExporterTousLesGroupes = Gnral1->addAction(IconeArbre(Images::ExportCSV),
                                               QStringLiteral("Exporter tous les groupes au format CSV…"));
    connect(ExporterTousLesGroupes, &QAction::triggered, this, &TFichePrincipale::ExporterTousLesGroupesClick);
    Gnral1->addSeparator();
    Quitter1 = Gnral1->addAction(IconeMenu(3), QStringLiteral("Quitter"));
    Quitter1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Quitter stays at hand while an import greys the menus: the close is then put off to its end.
    Quitter1->setShortcutContext(Qt::ApplicationShortcut);
    // Added to the window itself, the action keeps an enabled widget for its shortcut while
    // DebutImport disables the menu bar.
    addAction(Quitter1);
    connect(ChargerlefichierdesElvessansadresse1, &QAction::triggered, this,
            &TFichePrincipale::ChargerlefichierdesElvessansadresse1Click);
    connect(Ouvrir1, &QAction::triggered, this, &TFichePrincipale::Ouvrir1Click);
    connect(Quitter1, &QAction::triggered, this, &TFichePrincipale::Quitter1Click);

    Options1 = menuBar()->addMenu(QStringLiteral("Options"));
    // Creates a checkable entry in Options with a starting check. These starting values remain
    // only when FormCreate finds no configuration to read.
    auto option = [this](const QString& texte, bool coche, void (TFichePrincipale::*gestionnaire)()) {
        QAction* a = Options1->addAction(texte);
        a->setCheckable(true);
        a->setChecked(coche);
        connect(a, &QAction::triggered, this, gestionnaire);
        return a;
    };
    MIEssayerdaccentuerlesprenoms =
        option(QStringLiteral("Essayer d'accentuer les prénoms (fichier PrenomsAccentues.TXT)"), true,
               &TFichePrincipale::MIEssayerdaccentuerlesprenomsClick);
    MIUtiliserlescodesdedisciplines =
        option(QStringLiteral("Utiliser les libellés simplifiés de disciplines (fichier DISCCO.XML)"), true,
               &TFichePrincipale::MIUtiliserlescodesdedisciplinesClick);
    MITraiterlacasedesnomsetprenoms = option(QStringLiteral("Traiter la case des noms et prénoms (ex: Jean DUPONT)"),
                                             true, &TFichePrincipale::MITraiterlacasedesnomsetprenomsClick);
    MITraiterlesdatesdenaissance =
        option(QStringLiteral("Traiter les dates de naissance au format JJ/MM/AAAA (inversé dans STS Web)"), false,
               &TFichePrincipale::MITraiterlesdatesdenaissanceClick);
    Options1->addSeparator();
    MIAjouteruneligneentteaufichierCSV = option(QStringLiteral("Ajouter une ligne d'entête au fichier CSV"), true,
                                                &TFichePrincipale::MIAjouteruneligneentteaufichierCSVClick);

    // The help menu shows an icon and no text; this is the case TStyleBarreMenus repairs.
    Aide1 = menuBar()->addMenu(IconeMenu(1), QString());
    // setStyle does not take ownership of the style. Parenting it to the menu bar deletes it along
    // with the bar.
    auto* style = new TStyleBarreMenus;
    style->setParent(menuBar());
    menuBar()->setStyle(style);
    Aproposde1 = Aide1->addAction(IconeMenu(2), QStringLiteral("A propos de ..."));
    connect(Aproposde1, &QAction::triggered, this, &TFichePrincipale::Aproposde1Click);

    // The tree's context menu. Its single action is shown or hidden by PopupMenu1Popup before each
    // opening.
    PopupMenu1 = new QMenu(this);
    ExportCSV1 = PopupMenu1->addAction(IconeArbre(Images::ExportCSV), QStringLiteral("&Exporter le groupe au format CSV"));
    connect(ExportCSV1, &QAction::triggered, this, &TFichePrincipale::ExportCSV1Click);

    // The discipline menu is opened both from the tab bar and from the list, through menuDiscco in
    // CreerOnglets.
    PopupDiscilpkines = new QMenu(this);
    Ajouter1 = PopupDiscilpkines->addAction(IconeArbre(Images::Ajouter), QStringLiteral("&Ajouter"));
    Modifier1 = PopupDiscilpkines->addAction(IconeArbre(Images::Modifier), QStringLiteral("&Modifier"));
    PopupDiscilpkines->addSeparator();
    Supprimer1 = PopupDiscilpkines->addAction(IconeArbre(Images::Supprimer), QStringLiteral("&Supprimer"));
    connect(Ajouter1, &QAction::triggered, this, &TFichePrincipale::Ajouter1Click);
    connect(Modifier1, &QAction::triggered, this, &TFichePrincipale::Modifier1Click);
    connect(Supprimer1, &QAction::triggered, this, &TFichePrincipale::Supprimer1Click);
}

void TFichePrincipale::CreerOnglets()
{
    Onglets = new QTabWidget(this);
    setCentralWidget(Onglets);

    // Wraps each tab's content in a page with no margins and the common background, and adds it to
    // the pager with its icon.
    auto page = [this](QWidget* contenu, const QString& titre, int icone) {
        auto* p = new QWidget;
        AppliquerFond(p);
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(contenu);
        Onglets->addTab(p, IconeArbre(icone), titre);
        return p;
    };

    // The model starts with no root; FormCreate sets the session's establishment node as its root.
    Modele = new TModeleArbre(this);
    Arbre1 = new TArbre;
    Arbre1->setModel(Modele);
    Arbre1->setHeaderHidden(true);
    Arbre1->setIndentation(19);
    Arbre1->setUniformRowHeights(true);
    Arbre1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Arbre1->setSelectionMode(QAbstractItemView::SingleSelection);
    // One column as wide as its widest shown text: a scroll bar rather than cut texts.
    Arbre1->header()->setStretchLastSection(false);
    Arbre1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Arbre1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Arbre1->setToolTip(QStringLiteral("Pour exporter en CSV : Cliquer droit sur un groupe de premier niveau de l'arbre"));
    AppliquerFond(Arbre1);
    connect(Arbre1, &TArbre::MenuDemande, this, &TFichePrincipale::OuvrirMenuArbre);
    // Double click and Enter share one handler, which ignores every node that is not at level 3.
    connect(Arbre1, &QTreeView::doubleClicked, this, [this] { Arbre1DblClick(); });
    connect(Arbre1, &TArbre::DetailDemande, this, [this] { Arbre1DblClick(); });
    // The establishment is always open, even when its first group comes during an import.
    connect(Modele, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
        // This acts only on rows inserted directly under a top-level node. The isExpanded test
        // avoids expanding again a node that is already open.
        if (!parent.parent().isValid() && parent.isValid() && !Arbre1->isExpanded(parent))
            Arbre1->expand(parent);
    });
    OngletUtilisateurs = page(Arbre1, QStringLiteral("Utilisateurs"), Images::Groupe);

    Memo1 = new QPlainTextEdit;
    QFont police(QStringLiteral("Courier New"));
    police.setStyleHint(QFont::Monospace);
    police.setFixedPitch(true);
    Memo1->setFont(police);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    AppliquerFond(Memo1);
    // Any edit marks the cached first-name list as stale, so the next ListePrenoms reads the memo
    // again.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { m_prenomsAJour = false; });
    OngletPrenoms = page(Memo1, QStringLiteral("Prénoms accentués"), Images::Prenoms);

    // Column 0 holds the code, 1 the discipline label and 2 the abbreviation. AjouterLigneDiscco
    // and AfficherLigneDiscco fill them in that order.
    LVDiscco = new QTreeWidget;
    LVDiscco->setColumnCount(3);
    LVDiscco->setHeaderLabels(
        {QStringLiteral("Code"), QStringLiteral("Discipline / Spécialité"), QStringLiteral("Abréviation")});
    LVDiscco->setRootIsDecorated(false);
    LVDiscco->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVDiscco->setSelectionMode(QAbstractItemView::SingleSelection);
    LVDiscco->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The widget's own sorting stays off. Sorting happens only through explicit sortItems calls,
    // and header clicks go to LVDisccoColumnClick, which always sorts ascending.
    LVDiscco->setSortingEnabled(false);
    LVDiscco->header()->setStretchLastSection(false);
    LVDiscco->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    LVDiscco->header()->resizeSection(0, 70);
    LVDiscco->header()->resizeSection(2, 120);
    LVDiscco->header()->setSectionsClickable(true);
    LVDiscco->header()->setSortIndicatorShown(true);
    LVDiscco->header()->setSortIndicator(0, Qt::AscendingOrder);
    AppliquerFond(LVDiscco);
    connect(LVDiscco->header(), &QHeaderView::sectionClicked, this, &TFichePrincipale::LVDisccoColumnClick);
    OngletDISCCO = page(LVDiscco, QStringLiteral("Codes disciplines"), Images::Professeurs);

    // The discipline menu belongs to the pager; the list, without a menu of its own, opens it.
    auto menuDiscco = [this](QWidget* source, const QPoint& p) {
        // The menu is refused while an import runs, because its three actions change the
        // discipline list and save it.
        if (!m_importEnCours)
            PopupDiscilpkines->exec(source->mapToGlobal(p));
    };
    Onglets->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Onglets->tabBar(), &QWidget::customContextMenuRequested, this,
            [this, menuDiscco](const QPoint& p) { menuDiscco(Onglets->tabBar(), p); });
    LVDiscco->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LVDiscco, &QWidget::customContextMenuRequested, this,
            [this, menuDiscco](const QPoint& p) { menuDiscco(LVDiscco->viewport(), p); });
}

void TFichePrincipale::FormCreate(const QString& dossierApplication)
{
    Onglets->setCurrentIndex(0);
    // A non-empty message from Demarrer is reported with no parent, since the main window is not
    // shown yet.
    const QString manqueDiscco = Session.Demarrer(dossierApplication);
    // Shown before the window appears.
    if (!manqueDiscco.isEmpty())
        m_dialogues->Erreur(nullptr, manqueDiscco);
    // Without a configuration read, the check marks keep the defaults set in CreerMenus, while
    // Session.Options keeps its own values.
    if (Session.ConfigurationLue) {
        MIEssayerdaccentuerlesprenoms->setChecked(Session.Options.AccentuerPrenoms);
        MIUtiliserlescodesdedisciplines->setChecked(Session.Options.UtiliserDISCCOXML);
        MITraiterlacasedesnomsetprenoms->setChecked(Session.Options.TraiterCaseNomPrenom);
        MITraiterlesdatesdenaissance->setChecked(Session.Options.TraiterFormatDateDeNaissance);
        MIAjouteruneligneentteaufichierCSV->setChecked(Session.Options.AjouterEnteteCSV);
    }
    RemplirLVDiscco();
    // Filling the memo fires textChanged, which marks the cache stale, so the first ListePrenoms
    // call reads this text.
    Memo1->setPlainText(Session.Prenoms.join(u'\n'));
    Modele->DefinirRacine(Session.NoeudEtablissement);
    Arbre1->expand(IndexDe(Session.NoeudEtablissement));
    AfficheCaption();
    // Where it was left, else in the middle of the screen.
    m_preferences = LirePreferences();
    // An empty or rejected saved geometry centres the window on the primary screen. With an
    // available area centred at (959,519) and a window of 559 by 430 centred at (279,214), the
    // window moves to (680,305).
    if (m_preferences.Geometrie.isEmpty() || !restoreGeometry(m_preferences.Geometrie))
        if (QScreen* ecran = QGuiApplication::primaryScreen())
            move(ecran->availableGeometry().center() - rect().center());
}

void TFichePrincipale::closeEvent(QCloseEvent* e)
{
    // Closing while an import lets events run would pull the tree from under it: close once it ends.
    if (m_importEnCours) {
        // Only the wish to close is recorded. Importer calls close() again after FinImport, and
        // that second call reaches FormClose.
        m_fermerApresImport = true;
        FichePatientez->AnnoncerFermeture();
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

// Saves the window geometry and the preferences, then the options to the session's configuration
// file. A write failure is reported, but the close still goes ahead.
void TFichePrincipale::FormClose()
{
    m_preferences.Geometrie = saveGeometry();
    EcrirePreferences(m_preferences);
    const QString echec = EcrireConfiguration(Session.FichierConfiguration, Session.Options);
    if (!echec.isEmpty())
        m_dialogues->Erreur(this, echec);
}

void TFichePrincipale::Quitter1Click() { close(); }

void TFichePrincipale::Aproposde1Click() { m_dialogues->Modal(FicheAbout); }

void TFichePrincipale::AfficheCaption() { setWindowTitle(Session.Caption()); }

// Shared by the five Options handlers, each passing its own action and its own field of
// Session.Options.
void TFichePrincipale::BasculerOption(QAction* item, bool& drapeau)
{
    // The action has already turned its check mark over; the flag follows it.
    drapeau = item->isChecked();
}

void TFichePrincipale::MIEssayerdaccentuerlesprenomsClick()
{
    BasculerOption(MIEssayerdaccentuerlesprenoms, Session.Options.AccentuerPrenoms);
}
void TFichePrincipale::MIUtiliserlescodesdedisciplinesClick()
{
    BasculerOption(MIUtiliserlescodesdedisciplines, Session.Options.UtiliserDISCCOXML);
}
void TFichePrincipale::MITraiterlacasedesnomsetprenomsClick()
{
    BasculerOption(MITraiterlacasedesnomsetprenoms, Session.Options.TraiterCaseNomPrenom);
}
void TFichePrincipale::MITraiterlesdatesdenaissanceClick()
{
    BasculerOption(MITraiterlesdatesdenaissance, Session.Options.TraiterFormatDateDeNaissance);
}
void TFichePrincipale::MIAjouteruneligneentteaufichierCSVClick()
{
    BasculerOption(MIAjouteruneligneentteaufichierCSV, Session.Options.AjouterEnteteCSV);
}

QStringList TFichePrincipale::ListePrenoms() const
{
    // The list is computed once and kept until Memo1 changes. An import calls this through
    // Contexte, possibly many times.
    if (!m_prenomsAJour) {
        // The raw text: the plain-text form would turn no-break spaces into blanks.
        m_prenoms = Memo1->document()->toRawText().split(QChar::ParagraphSeparator);
        m_prenomsAJour = true;
    }
    return m_prenoms;
}

// ---- Tree view -------------------------------------------------------------
// The view shows the core tree through its model; node pointers are followed
// only by commands, which are refused while an import runs.

QModelIndex TFichePrincipale::IndexDe(const TNoeud* noeud) const { return Modele->Index(noeud); }

TNoeud* TFichePrincipale::NoeudDe(const QModelIndex& index) const { return Modele->Noeud(index); }

// With single selection, the first selected index is the only one. With nothing selected, the
// result is nullptr.
TNoeud* TFichePrincipale::NoeudSelectionne() const
{
    const QModelIndexList s = Arbre1->selectionModel()->selectedIndexes();
    return s.isEmpty() ? nullptr : NoeudDe(s.first());
}

// A node the model cannot find, including nullptr, gives an invalid index. That clears the
// selection instead of selecting anything.
void TFichePrincipale::Selectionner(const TNoeud* noeud)
{
    const QModelIndex i = IndexDe(noeud);
    if (!i.isValid()) {
        Arbre1->selectionModel()->clearSelection();
        return;
    }
    Arbre1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

void TFichePrincipale::PopupMenu1Popup()
{
    const TNoeud* n = NoeudSelectionne();
    // Export is offered only for a selected node of level 1 and only when no import is running.
    ExportCSV1->setVisible(!m_importEnCours && n && n->Niveau() == 1);
}

void TFichePrincipale::OuvrirMenuArbre(const QPoint& global)
{
    PopupMenu1Popup();
    // The menu holds nothing but the export action, so it is not opened at all when that action is
    // hidden.
    if (ExportCSV1->isVisible())
        PopupMenu1->exec(global);
}

void TFichePrincipale::Arbre1DblClick()
{
    if (m_importEnCours)
        return;
    const TNoeud* n = NoeudSelectionne();
    if (!n || n->Niveau() != 3)
        return;
    // An empty detail text shows no box.
    const QString texte = TexteDetail(n);
    if (!texte.isEmpty())
        m_dialogues->Information(this, texte);
}

namespace {

// A node by the texts from the root down (same-text rule); nullptr when gone.
using TChemin = QStringList;

// Walks up to the root but stops before it, so the root itself gives an empty path. A node C under
// B under A under the root gives ["A", "B", "C"].
TChemin CheminDe(const TNoeud* n)
{
    TChemin c;
    for (; n && n->Parent(); n = n->Parent())
        c.prepend(n->Texte());
    return c;
}

// Goes down one ChercheFils step per text. An empty path returns the root itself. The result is
// nullptr as soon as one step finds no child.
TNoeud* NoeudDuChemin(TNoeud* racine, const TChemin& chemin)
{
    TNoeud* n = racine;
    for (int i = 0; n && i < chemin.size(); ++i)
        n = n->ChercheFils(chemin[i]);
    return n;
}

// What the view shows of a tree, by texts: an import replaces whole groups,
// and their new nodes are opened and selected as the former ones were.
struct TEtatVue {
    QList<TChemin> Ouverts;
    TChemin Selection;
    // Invalid once the selected node has left the tree.
    QPersistentModelIndex Selectionne;

    // Records only branches the view shows open: a collapsed node stops the walk, so nodes under
    // it are not recorded even if they were open before. The selection is kept twice, as a
    // persistent index that shows whether it survived and as a path to find its replacement.
    void Noter(const TArbre* vue, const TModeleArbre* modele, const TNoeud* selection)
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
    void Retablir(TArbre* vue, TModeleArbre* modele) const
    {
        // Paths with no matching node in the new tree are skipped.
        for (const TChemin& c : Ouverts)
            if (const TNoeud* n = NoeudDuChemin(modele->Racine(), c))
                vue->expand(modele->Index(n));
        // The selection is set back only when the former node has left the model and a node with
        // the same path exists. A selection that survived stays where the view left it.
        if (!Selection.isEmpty() && !Selectionne.isValid())
            if (const TNoeud* n = NoeudDuChemin(modele->Racine(), Selection))
                vue->selectionModel()->setCurrentIndex(modele->Index(n), QItemSelectionModel::ClearAndSelect);
    }
};

} // namespace

// ---- Imports ---------------------------------------------------------------

TContexteImport TFichePrincipale::Contexte()
{
    // A shared pointer keeps the timer alive for as long as the progress callback stored in the
    // context.
    auto minuteur = std::make_shared<QElapsedTimer>();
    minuteur->start();
    // Let the window live about every 20 ms, not at every node.
    return Session.Contexte([this] { return ListePrenoms(); },
                            [this, minuteur](int personnesLues) {
                                // Calls at 5 ms and 12 ms do nothing. A call at 21 ms shows the
                                // count, lets queued events run and restarts the timer.
                                if (minuteur->elapsed() >= 20) {
                                    FichePatientez->AfficherNombre(personnesLues);
                                    // Running events here lets the Annuler button, the close box,
                                    // repainting and drops act in the middle of an import. This is
                                    // why every command checks m_importEnCours.
                                    QApplication::processEvents();
                                    minuteur->restart();
                                }
                            },
                            [this] { return FichePatientez->Interrompu(); });
}

void TFichePrincipale::DebutImport()
{
    m_importEnCours = true;
    menuBar()->setEnabled(false);
}

void TFichePrincipale::FinImport()
{
    m_importEnCours = false;
    menuBar()->setEnabled(true);
}

// The order matters. The view state is noted before the import changes the tree and restored
// before the wait window closes. The import flag is cleared before any close() or message box, so
// the window's own commands work again by then.
void TFichePrincipale::Importer(const std::function<TResultatImport(const TContexteImport&)>& import)
{
    TEtatVue vue;
    vue.Noter(Arbre1, Modele, NoeudSelectionne());
    DebutImport();
    FichePatientez->Montrer();
    // The import calls back into this window through the context: ListePrenoms for the names, the
    // wait window for progress, and Interrompu for the stop.
    const TResultatImport r = import(Contexte());
    vue.Retablir(Arbre1, Modele);
    FichePatientez->Fermer();
    FinImport();
    AfficheCaption();
    // Closing was asked for during the import: nothing more to tell.
    if (m_fermerApresImport) {
        close();
        return;
    }
    // A refused file changed nothing: its box says why; a stop asked for needs no box.
    if (r.Etat == TResultatImport::Reussi)
        m_dialogues->Information(this, r.Message);
    else if (r.Etat == TResultatImport::Refuse)
        m_dialogues->Erreur(this, r.Message);
}

// Returns a reference into m_preferences, so callers can both read and update it. Every kind other
// than Personnels, Inconnu included, maps to the pupils' folder.
QString& TFichePrincipale::DossierDe(TGenreImport genre)
{
    return genre == TGenreImport::Personnels ? m_preferences.DossierPersonnels : m_preferences.DossierEleves;
}

void TFichePrincipale::RetenirDossier(QString& dossier, const QString& fichier)
{
    // Stores the file's absolute folder as the starting point for the next dialog of that kind.
    dossier = QFileInfo(fichier).absolutePath();
}

void TFichePrincipale::ImporterFichier(TGenreImport genre, const QString& fichier)
{
    // Refused while another import runs, and for files whose kind is not recognised.
    if (m_importEnCours || genre == TGenreImport::Inconnu)
        return;
    // The folder is remembered even if the import that follows is refused.
    RetenirDossier(DossierDe(genre), fichier);
    // The groups in place stay until a good file has replaced them.
    if (genre == TGenreImport::Personnels)
        Importer([this, &fichier](const TContexteImport& ctx) { return Session.ImporterFichierPersonnels(ctx, fichier); });
    else
        Importer([this, &fichier](const TContexteImport& ctx) { return Session.ImporterFichierEleves(ctx, fichier); });
}

void TFichePrincipale::Ouvrir1Click()
{
    if (m_importEnCours)
        return;
    // The filter is written as alternating label and pattern pairs separated by '|', for the
    // m_dialogues implementation to read.
    const QString fichier =
        m_dialogues->FichierAOuvrir(this, TitreFichier, QStringLiteral("Fichier XML|*.XML|Tous les fichiers|*.*"),
                                    QString(), DossierDe(TGenreImport::Personnels));
    if (!fichier.isEmpty())
        ImporterFichier(TGenreImport::Personnels, fichier);
}

void TFichePrincipale::ChargerlefichierdesElvessansadresse1Click()
{
    if (m_importEnCours)
        return;
    const QString fichier = m_dialogues->FichierAOuvrir(
        this, TitreFichier, QStringLiteral("Fichier XML Zippé|*.ZIP|Fichier XML|*.XML|Tous les fichiers|*.*"),
        QStringLiteral("ExportXML_ElevesSansAdresses.zip"), DossierDe(TGenreImport::Eleves));
    if (!fichier.isEmpty())
        ImporterFichier(TGenreImport::Eleves, fichier);
}

// ---- Drag and drop ---------------------------------------------------------

namespace {
// Keeps only URLs that are local files. Null mime data gives an empty list.
QStringList FichiersLocaux(const QMimeData* donnees)
{
    QStringList r;
    if (donnees)
        for (const QUrl& u : donnees->urls())
            if (u.isLocalFile())
                r << u.toLocalFile();
    return r;
}
}

void TFichePrincipale::dragEnterEvent(QDragEnterEvent* e)
{
    // A drag is accepted only when no import runs and it carries at least one local file.
    if (!m_importEnCours && !FichiersLocaux(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void TFichePrincipale::dropEvent(QDropEvent* e)
{
    const QStringList fichiers = FichiersLocaux(e->mimeData());
    if (m_importEnCours || fichiers.isEmpty())
        return;
    e->acceptProposedAction();
    // The imports run once the drop is over, so that the source is not kept waiting.
    QTimer::singleShot(0, this, [this, fichiers] { ImporterFichiersDeposes(fichiers); });
}

// Files are taken in the order dropped. The loop stops as soon as an import is running or a close
// has been asked for. A close asked for during one file's import therefore ends the loop once
// Importer has closed the window.
void TFichePrincipale::ImporterFichiersDeposes(const QStringList& fichiers)
{
    for (const QString& fichier : fichiers) {
        if (m_importEnCours || m_fermerApresImport)
            return;
        const TGenreImport genre = GenreFichier(fichier);
        // An unrecognised file is reported and the loop goes on with the next file.
        if (genre == TGenreImport::Inconnu)
            m_dialogues->Erreur(this, MessageFichierNonReconnu(fichier));
        else
            ImporterFichier(genre, fichier);
    }
}

// ---- Export ----------------------------------------------------------------

void TFichePrincipale::ExportCSV1Click() { ExporterenCSV1Click(); }

// Exports the selected group to one file, chosen by the user with the group's text as the
// suggested name.
void TFichePrincipale::ExporterenCSV1Click()
{
    if (m_importEnCours)
        return;
    const TNoeud* groupe = NoeudSelectionne();
    if (!GroupeExportable(groupe)) {
        m_dialogues->Erreur(this, MessageRienAExporter);
        return;
    }
    const QString fichier = m_dialogues->FichierAEnregistrer(
        this, QStringLiteral("Exporter le groupe au format CSV"),
        QStringLiteral("Fichier CSV|*.CSV|Fichier texte|*.TXT|Tous les fichiers|*.*"), groupe->Texte(),
        QStringLiteral("CSV"), m_preferences.DossierCSV);
    if (fichier.isEmpty())
        return;
    // The CSV folder is remembered before writing, so it is kept even when the export fails.
    RetenirDossier(m_preferences.DossierCSV, fichier);
    const TResultatExport r = ExporterGroupeCSV(groupe, Session.Options.AjouterEnteteCSV, fichier);
    if (r.Etat == TResultatExport::Reussi)
        m_dialogues->Information(this, r.Message);
    else
        m_dialogues->Erreur(this, r.Message);
}

// Gathers the exportable direct children of the establishment, asks once for a folder and once
// before replacing existing files, then writes every group and reports all successes and failures
// in a single box.
void TFichePrincipale::ExporterTousLesGroupesClick()
{
    if (m_importEnCours)
        return;
    QList<const TNoeud*> groupes;
    for (int i = 0; i < Session.NoeudEtablissement->NombreEnfants(); ++i)
        if (GroupeExportable(Session.NoeudEtablissement->Enfant(i)))
            groupes << Session.NoeudEtablissement->Enfant(i);
    if (groupes.isEmpty()) {
        m_dialogues->Erreur(this, MessageRienAExporter);
        return;
    }
    const QString dossier = m_dialogues->Dossier(this, QStringLiteral("Exporter tous les groupes au format CSV"),
                                                 m_preferences.DossierCSV);
    if (dossier.isEmpty())
        return;
    // The folder is stored even if the user then declines to replace existing files.
    m_preferences.DossierCSV = QDir(dossier).absolutePath();

    QStringList noms, existants;
    for (const TNoeud* g : groupes) {
        noms << NomFichierGroupe(g->Texte());
        if (QFileInfo::exists(QDir(dossier).filePath(noms.last())))
            existants << noms.last();
    }
    // Declining the replacement writes no file at all, not even those that did not exist yet.
    if (!existants.isEmpty()
        && !m_dialogues->Question(
            this, QStringLiteral("Ces fichiers existent déjà dans le dossier \"%1\" :\n%2\n\nVoulez-vous les remplacer ?")
                      .arg(QDir::toNativeSeparators(dossier), existants.join(u'\n'))))
        return;

    QStringList lignes, echecs;
    // A failure does not stop the loop. With three groups and one failure, the Erreur box lists
    // the two written files, then the failure's message.
    for (int i = 0; i < groupes.size(); ++i) {
        const TResultatExport r =
            ExporterGroupeCSV(groupes[i], Session.Options.AjouterEnteteCSV, QDir(dossier).filePath(noms[i]));
        if (r.Etat == TResultatExport::Reussi)
            lignes << QStringLiteral("%1 : %2 utilisateurs").arg(noms[i]).arg(r.Nombre);
        else
            echecs << r.Message;
    }
    const QString bilan = QStringLiteral("Exportation CSV terminée dans le dossier \"%1\" !\n%2")
                              .arg(QDir::toNativeSeparators(dossier), lignes.join(u'\n'));
    if (echecs.isEmpty())
        m_dialogues->Information(this, bilan);
    else
        m_dialogues->Erreur(this, bilan + QStringLiteral("\n\n") + echecs.join(QStringLiteral("\n\n")));
}

// ---- Discipline list -------------------------------------------------------

namespace {
QTreeWidgetItem* Selection(const QTreeWidget* liste)
{
    // With single selection this is the only selected row, or nullptr when none is selected.
    const auto s = liste->selectedItems();
    return s.isEmpty() ? nullptr : s.first();
}
}

int TFichePrincipale::LVDisccoCompare(const QString& a, const QString& b)
{
    // Negative, zero or positive, like QString::compare. The comparison is case-sensitive on the
    // MajusculesASCII forms of both texts.
    return MajusculesASCII(a).compare(MajusculesASCII(b), Qt::CaseSensitive);
}

// Only the label and abbreviation columns are refreshed here. The code column is set by the
// callers, because Modifier1Click must re-sort before the labels change.
void TFichePrincipale::AfficherLigneDiscco(QTreeWidgetItem* ligne) const
{
    const TDiscco* d = LigneDe(ligne)->Record;
    ligne->setText(1, d->DisciplineTexte());
    ligne->setText(2, d->AbreviationTexte());
}

QTreeWidgetItem* TFichePrincipale::AjouterLigneDiscco(TDiscco* d)
{
    auto* ligne = new TLigneDiscco(this, d);
    ligne->setText(0, d->CodeTexte());
    AfficherLigneDiscco(ligne);
    LVDiscco->addTopLevelItem(ligne);
    return ligne;
}

// Rebuilds every row from the session's list. The tab shows the count only when there is at least
// one row, so an empty list keeps the plain title.
void TFichePrincipale::RemplirLVDiscco()
{
    LVDiscco->clear();
    for (int i = 0; i < Session.ListeDiscco.Count(); ++i)
        AjouterLigneDiscco(Session.ListeDiscco.At(i));
    if (LVDiscco->topLevelItemCount() > 0)
        Onglets->setTabText(Onglets->indexOf(OngletDISCCO),
                            QStringLiteral("Codes disciplines (%1)").arg(LVDiscco->topLevelItemCount()));
    // The rows are sorted on the column last clicked, always ascending.
    LVDiscco->sortItems(ColonneTri, Qt::AscendingOrder);
}

void TFichePrincipale::LVDisccoColumnClick(int colonne)
{
    // Clicking the same column again does not reverse the order: ColonneTri changes, but the
    // direction is always ascending.
    ColonneTri = colonne;
    LVDiscco->header()->setSortIndicator(colonne, Qt::AscendingOrder);
    LVDiscco->sortItems(ColonneTri, Qt::AscendingOrder);
}

void TFichePrincipale::SauverDiscco()
{
    // The whole list is written after each change. A failure is reported, while the change stays
    // in memory and on screen.
    const QString echec = SauverDISCCO(Session.ListeDiscco, Session.FichierDISCCO);
    if (!echec.isEmpty())
        m_dialogues->Erreur(this, echec);
}

void TFichePrincipale::Ajouter1Click()
{
    if (m_importEnCours)
        return;
    // A cancelled edit returns early, and the unique_ptr then deletes the unused record.
    auto record = std::make_unique<TDiscco>();
    if (!m_dialogues->EditerDiscipline(FicheEditionDiscipline, *record))
        return;
    // The row keeps the raw pointer. Moving the unique_ptr into the list afterwards transfers
    // ownership without moving the record, so the pointer stays valid.
    QTreeWidgetItem* ligne = AjouterLigneDiscco(record.get());
    LVDiscco->sortItems(ColonneTri, Qt::AscendingOrder);
    Session.ListeDiscco.Ajouter(std::move(record));
    LVDiscco->clearSelection();
    ligne->setSelected(true);
    SauverDiscco();
}

void TFichePrincipale::Modifier1Click()
{
    if (m_importEnCours)
        return;
    QTreeWidgetItem* ligne = Selection(LVDiscco);
    if (!ligne)
        return;
    TDiscco* record = LigneDe(ligne)->Record;
    // The dialog edits a copy, so a cancel leaves the stored record unchanged.
    TDiscco brouillon;
    CopieDiscco(*record, brouillon);
    if (!m_dialogues->EditerDiscipline(FicheEditionDiscipline, brouillon))
        return;
    CopieDiscco(brouillon, *record);
    const QString ancienCode = ligne->text(0);
    ligne->setText(0, record->CodeTexte());
    // A new code re-sorts the list while the row still shows its former label.
    if (ligne->text(0) != ancienCode)
        LVDiscco->sortItems(ColonneTri, Qt::AscendingOrder);
    AfficherLigneDiscco(ligne);
    SauverDiscco();
}

void TFichePrincipale::Supprimer1Click()
{
    if (m_importEnCours)
        return;
    QTreeWidgetItem* ligne = Selection(LVDiscco);
    if (!ligne)
        return;
    // A record not found in the list leaves both the row and the list untouched.
    const int index = Session.ListeDiscco.IndexDe(LigneDe(ligne)->Record);
    if (index < 0)
        return;
    // The row goes first because it points at the record that Supprimer then removes from the
    // list.
    delete ligne;
    Session.ListeDiscco.Supprimer(index);
    SauverDiscco();
}
