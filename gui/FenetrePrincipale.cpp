/*
 * Builds the main window and keeps the program-wide session, lock state and preferences that its
 * menus and tabs share. The constructor starts the session and tries to lock the data folder,
 * offering a takeover when the lock can be reclaimed. It then builds the menus and tabs, and greys
 * every editing command when the folder stays read-only. Options menu items write straight into
 * boolean fields of the session's options through pointers. The status bar text is rebuilt from
 * the tree, the Contrôles tab and the search. A close is put off while an import runs, asks about
 * unsaved first names, then writes the preferences and, unless read-only, the configuration.
 */
#include "gui/FenetrePrincipale.h"
#include "export/ExportCSV.h"
#include "gui/Apparence.h"
#include "gui/BoiteAPropos.h"
#include "gui/DialogueReglagesComptes.h"
#include "gui/Dialogues.h"
#include "gui/FenetreAttente.h"
#include "gui/FiltreArbre.h"
#include "gui/OngletControles.h"
#include "gui/OngletDisciplines.h"
#include "gui/OngletPrenoms.h"
#include "gui/OngletUtilisateurs.h"
#include "platform/EcritureFichier.h"
#include "settings/Configuration.h"
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// The Options menu, in its order: one checkable item per option key of
// PLEXAExport.xml (see TOptions); a null key puts a separator.
struct TEntreeOption {
    // Key looked up with TOptions::ParCle and stored as the action's data; nullptr marks a
    // separator entry.
    const char* Cle;
    // UTF-8 text read with QString::fromUtf8; its '&' marks the access key.
    const char* Libelle;
    // Read by the imports: the tree loaded follows it only once loaded again.
    bool FaconneImport = false;
};
// Five import-shaping options, then a separator, then two CSV export options; only entries with
// FaconneImport set call SignalerReglagesChanges when toggled.
const TEntreeOption EntreesOptions[] = {
    {"AccentuerPrenoms", "Essayer d'&accentuer les prénoms (fichier PrenomsAccentues.TXT)", true},
    {"UtiliserDISCCOXML", "Utiliser les libellés simplifiés de &disciplines (fichier DISCCO.XML)", true},
    {"TraiterCaseNomPrenom", "Traiter la &casse des noms et prénoms (ex.\u00A0: Jean DUPONT)", true},
    {"TraiterFormatDateDeNaissance", "Traiter les dates de &naissance au format JJ/MM/AAAA (inversé dans STS Web)", true},
    {"IgnorerElevesSortis", "&Ignorer les élèves sortis de l'établissement (DATE_SORTIE)", true},
    {nullptr, nullptr},
    {"AjouterEnteteCSV", "Ajouter une ligne d'&en-tête au fichier CSV"},
    {"ExportCSVUTF8", "Exporter les fichiers CSV en &UTF-8 (pour les ENT et les tableurs récents)"},
};

// Keeps only URLs that are local files: null mime data, or only remote URLs, gives an empty list,
// which both drag handlers treat as a refusal.
QStringList FichiersLocaux(const QMimeData* donnees)
{
    QStringList r;
    if (donnees)
        for (const QUrl& u : donnees->urls())
            if (u.isLocalFile())
                r << u.toLocalFile();
    return r;
}

} // namespace

// Order matters: resources come before the icon path, the session before the lock, and menus and
// tabs before the read-only greying that reaches into them.
TFenetrePrincipale::TFenetrePrincipale(IDialogues* dialogues, const QString& dossierApplication, QWidget* parent)
    : QMainWindow(parent), m_dialogues(dialogues)
{
    InitialiserRessources();
    setWindowIcon(QIcon(QStringLiteral(":/images/application.png")));
    setAcceptDrops(true);
    // A non-empty returned text is an error, shown with no parent since the window is not yet
    // visible.
    const QString manqueDiscco = m_session.Demarrer(dossierApplication);
    // Shown before the window appears.
    if (!manqueDiscco.isEmpty())
        m_dialogues->Erreur(nullptr, manqueDiscco);
    // A lock that cannot be taken makes the whole window read-only.
    m_lectureSeule = !m_session.VerrouillerDonnees();
    // A holder nobody can check from here (another computer, an old lock): the
    // user may take the folder over, once told who holds it.
    if (m_lectureSeule && m_session.VerrouReprenable()
        && m_dialogues->Question(nullptr, m_session.MessageDonneesOccupees()
                                              + QStringLiteral("\n\nSi aucune fenêtre de PLEXA Export n'est plus "
                                                               "ouverte sur ce dossier, vous pouvez le reprendre. "
                                                               "Reprendre le dossier ?"))) {
        // Only a successful takeover clears the read-only state; a failed one keeps it and says
        // so.
        m_lectureSeule = !m_session.ReprendreDonnees();
        if (m_lectureSeule)
            m_dialogues->Erreur(nullptr, QStringLiteral("Le dossier n'a pas pu être repris : il reste en lecture seule."));
    }

    // Menus must exist before the tabs: the tab-change handler set up in CreerOnglets uses
    // m_actionEnregistrerPrenoms.
    CreerMenus();
    CreerOnglets();
    // The tree first, not the search field above it.
    m_ongletUtilisateurs->setFocus();
    // Read-only disables every Options item, Réglages des comptes included, and makes the
    // first-name and discipline editors read-only.
    if (m_lectureSeule) {
        for (QAction* a : m_menuOptions->actions())
            a->setEnabled(false);
        // It adds the new logins to the registry, a data file.
        m_actionExporterComptes->setEnabled(false);
        m_ongletPrenoms->Editeur()->setReadOnly(true);
        m_ongletDisciplines->DefinirLectureSeule(true);
        // When the lock could be taken over, the question above has already named the holder, so
        // this notice is only for locks that cannot be.
        if (!m_session.VerrouReprenable())
            m_dialogues->Information(nullptr, m_session.MessageDonneesOccupees());
    }
    m_fenetreAttente = new TFenetreAttente(this);
    m_boiteAPropos = new TBoiteAPropos(this);
    AfficherTitre();
    // This also loads m_preferences; the pointer to its DossierCSV handed to the Contrôles tab
    // stays valid because the struct is assigned in place.
    RestaurerGeometrie();
}

// Emptying the tree's root first means the view drops its nodes before the session that owns them
// is destroyed.
TFenetrePrincipale::~TFenetrePrincipale()
{
    // The tree goes with the session, before the view's model.
    m_ongletUtilisateurs->DefinirRacine(nullptr);
}

void TFenetrePrincipale::CreerMenus()
{
    m_menuGeneral = menuBar()->addMenu(QStringLiteral("&Général"));
    m_actionImporterEleves = m_menuGeneral->addAction(
        IconeMenu(0), QStringLiteral("Charger le fichier XML zippé des &élèves (ExportXML_ElevesSansAdresses.ZIP)"));
    m_actionImporterEleves->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(m_actionImporterEleves, &QAction::triggered, this, &TFenetrePrincipale::ImporterEleves);
    m_actionImporterPersonnels = m_menuGeneral->addAction(
        IconeMenu(0), QStringLiteral("Charger le fichier XML &STS Web (sts_emp_NumEtab_Année.XML)"));
    m_actionImporterPersonnels->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(m_actionImporterPersonnels, &QAction::triggered, this, &TFenetrePrincipale::ImporterPersonnels);
    m_actionComparer = m_menuGeneral->addAction(IconeMenu(0), QStringLiteral("&Comparer avec un export précédent…"));
    connect(m_actionComparer, &QAction::triggered, this, &TFenetrePrincipale::ComparerAvecExportPrecedent);
    // Rebuilt just before each opening, so it shows the current lists and whether each file still
    // exists.
    m_menuRecents = m_menuGeneral->addMenu(QStringLiteral("&Fichiers récents"));
    connect(m_menuRecents, &QMenu::aboutToShow, this, &TFenetrePrincipale::RemplirRecents);
    m_actionRecharger = m_menuGeneral->addAction(QStringLiteral("&Recharger les fichiers"));
    m_actionRecharger->setShortcut(QKeySequence(Qt::Key_F5));
    // Starts disabled; nothing here enables it.
    m_actionRecharger->setEnabled(false);
    connect(m_actionRecharger, &QAction::triggered, this, &TFenetrePrincipale::RechargerFichiers);
    m_menuGeneral->addSeparator();
    m_actionExporterTousLesGroupes = m_menuGeneral->addAction(
        IconeArbre(Images::ExportCSV), QStringLiteral("E&xporter tous les groupes au format CSV…"));
    connect(m_actionExporterTousLesGroupes, &QAction::triggered, this, &TFenetrePrincipale::ExporterTousLesGroupes);
    // Kept so the read-only block can disable it on its own, as it is not in the Options menu.
    m_actionExporterComptes = m_menuGeneral->addAction(QStringLiteral("Exporter pour un &outil de comptes…"));
    connect(m_actionExporterComptes, &QAction::triggered, this, &TFenetrePrincipale::ExporterPourOutilsDeComptes);
    m_actionEnregistrerPrenoms = m_menuGeneral->addAction(QStringLiteral("Enregistrer la liste des &prénoms"));
    m_actionEnregistrerPrenoms->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Only on its tab: elsewhere nothing shown would be saved.
    m_actionEnregistrerPrenoms->setEnabled(false);
    connect(m_actionEnregistrerPrenoms, &QAction::triggered, this, &TFenetrePrincipale::EnregistrerPrenoms);
    m_menuGeneral->addSeparator();
    m_actionQuitter = m_menuGeneral->addAction(IconeMenu(3), QStringLiteral("&Quitter"));
    m_actionQuitter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Quitter stays at hand while an import greys the menus: the close is then put off to its end.
    m_actionQuitter->setShortcutContext(Qt::ApplicationShortcut);
    // Added to the window too, so its application-wide shortcut works while the General menu is
    // greyed.
    addAction(m_actionQuitter);
    // Goes through closeEvent, so the import deferral and the first-name prompt apply to Quit as
    // well.
    connect(m_actionQuitter, &QAction::triggered, this, &QWidget::close);

    m_menuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    for (const TEntreeOption& entree : EntreesOptions) {
        if (!entree.Cle) {
            m_menuOptions->addSeparator();
            continue;
        }
        const QString cle = QLatin1String(entree.Cle);
        // Pointer into m_session.Options, which lives as long as the window, so the lambda below
        // may keep it.
        bool* valeur = m_session.Options.ParCle(cle);
        Q_ASSERT(valeur);
        QAction* a = m_menuOptions->addAction(QString::fromUtf8(entree.Libelle));
        // The key in the action's data is how ActionOption finds this item again.
        a->setData(cle);
        a->setCheckable(true);
        a->setChecked(*valeur);
        // The action has already turned its check mark over; the option follows it.
        const bool faconneImport = entree.FaconneImport;
        connect(a, &QAction::triggered, this, [this, valeur, faconneImport](bool coche) {
            *valeur = coche;
            if (faconneImport)
                SignalerReglagesChanges();
        });
    }
    m_menuOptions->addSeparator();
    m_actionReglagesComptes = m_menuOptions->addAction(QStringLiteral("&Réglages des comptes…"));
    connect(m_actionReglagesComptes, &QAction::triggered, this, &TFenetrePrincipale::ModifierReglagesComptes);

    // Shown by its icon; its text gives it an access key.
    m_menuAide = menuBar()->addMenu(IconeMenu(1), QStringLiteral("Ai&de"));
    // QWidget::setStyle does not take ownership, so the style is parented to the menu bar to be
    // deleted with it.
    auto* style = new TStyleBarreMenus;
    style->setParent(menuBar());
    menuBar()->setStyle(style);
    m_actionAPropos = m_menuAide->addAction(IconeMenu(2), QStringLiteral("À &propos de…"));
    connect(m_actionAPropos, &QAction::triggered, this, &TFenetrePrincipale::AfficherAPropos);

    // Ctrl+F: the search of the users tab, from any tab.
    m_actionRechercher = new QAction(QStringLiteral("Rechercher"), this);
    m_actionRechercher->setShortcut(QKeySequence::Find);
    addAction(m_actionRechercher);
    // The users tab is brought forward first so the search field it focuses is visible.
    connect(m_actionRechercher, &QAction::triggered, this, [this] {
        m_onglets->setCurrentWidget(m_ongletUtilisateurs);
        m_ongletUtilisateurs->Rechercher();
    });

    // F10 opens the menu bar, as on the desktops where Alt alone does not.
    auto* barre = new QAction(this);
    barre->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(barre);
    connect(barre, &QAction::triggered, this, [this] { menuBar()->setActiveAction(m_menuGeneral->menuAction()); });
}

void TFenetrePrincipale::RemplirRecents()
{
    // QMenu::clear deletes the actions the menu owns, so each opening starts from nothing.
    m_menuRecents->clear();
    // The references point at the preference lists themselves; nothing is copied.
    const struct {
        TGenreImport Genre;
        const char* Titre;
        const QStringList& Fichiers;
    } sections[] = {{TGenreImport::Personnels, "Personnels (STS Web)", m_preferences.RecentsPersonnels},
                    {TGenreImport::Eleves, "Élèves", m_preferences.RecentsEleves}};
    // The number runs across both sections: two staff files and one student file get access keys
    // &1, &2 and &3.
    int rang = 0;
    for (const auto& s : sections) {
        m_menuRecents->addSection(QString::fromUtf8(s.Titre));
        if (s.Fichiers.isEmpty())
            m_menuRecents->addAction(QStringLiteral("(aucun)"))->setEnabled(false);
        for (const QString& fichier : s.Fichiers) {
            QAction* a = m_menuRecents->addAction(
                QStringLiteral("&%1 %2").arg(++rang).arg(QFileInfo(fichier).fileName().replace(u'&', QStringLiteral("&&"))));
            a->setToolTip(QDir::toNativeSeparators(fichier));
            a->setStatusTip(QDir::toNativeSeparators(fichier));
            a->setData(fichier);
            // A file moved or deleted since stays in sight, greyed.
            a->setEnabled(QFileInfo(fichier).isFile());
            const TGenreImport genre = s.Genre;
            // The path is captured by value, since the menu is cleared and rebuilt at the next
            // opening.
            connect(a, &QAction::triggered, this, [this, genre, fichier] { ImporterFichier(genre, fichier); });
        }
    }
    m_menuRecents->setToolTipsVisible(true);
}

// Linear search; separators are skipped, and Réglages des comptes has no data, so its empty string
// never matches a real key.
QAction* TFenetrePrincipale::ActionOption(const QString& cle) const
{
    for (QAction* a : m_menuOptions->actions())
        if (!a->isSeparator() && a->data().toString() == cle)
            return a;
    return nullptr;
}

void TFenetrePrincipale::CreerOnglets()
{
    m_onglets = new QTabWidget(this);
    setCentralWidget(m_onglets);

    m_ongletUtilisateurs = new TOngletUtilisateurs;
    // The filter reads the nomenclatures through this pointer, so they must outlive the users tab.
    m_ongletUtilisateurs->Filtre()->DefinirNomenclatures(&m_session.Etablissement.Nomenclatures);
    m_onglets->addTab(m_ongletUtilisateurs, IconeArbre(Images::Groupe), QStringLiteral("Utilisateurs"));
    connect(m_ongletUtilisateurs, &TOngletUtilisateurs::ExportDemande, this, &TFenetrePrincipale::ExporterGroupe);
    connect(m_ongletUtilisateurs, &TOngletUtilisateurs::ExportChaqueDemande, this,
            &TFenetrePrincipale::ExporterChaqueSousGroupe);
    connect(m_ongletUtilisateurs, &TOngletUtilisateurs::DetailDemande, this, &TFenetrePrincipale::AfficherDetail);

    m_ongletPrenoms = new TOngletPrenoms;
    m_onglets->addTab(m_ongletPrenoms, IconeArbre(Images::Prenoms), QStringLiteral("Prénoms accentués"));

    m_ongletDisciplines = new TOngletDisciplines(m_dialogues, m_session.ListeDiscco, m_session.FichierDISCCO);
    m_onglets->addTab(m_ongletDisciplines, IconeArbre(Images::Professeurs), QStringLiteral("Codes disciplines"));
    connect(m_ongletDisciplines, &TOngletDisciplines::NombreChange, this,
            &TFenetrePrincipale::AfficherNombreDisciplines);
    connect(m_ongletDisciplines, &TOngletDisciplines::TableModifiee, this, &TFenetrePrincipale::SignalerReglagesChanges);
    connect(m_ongletUtilisateurs, &TOngletUtilisateurs::RechargementDemande, this, &TFenetrePrincipale::RechargerFichiers);

    // The tab keeps a pointer to the remembered CSV folder and updates the preferences directly.
    m_ongletControles = new TOngletControles(m_dialogues, &m_preferences.DossierCSV);
    m_onglets->addTab(m_ongletControles, QStringLiteral("Contrôles"));
    // The count goes into the tab title only when positive: 3 gives "Contrôles (3)", 0 gives plain
    // "Contrôles".
    connect(m_ongletControles, &TOngletControles::NombreChange, this, [this](int nombre) {
        m_onglets->setTabText(m_onglets->indexOf(m_ongletControles),
                              nombre > 0 ? QStringLiteral("Contrôles (%1)").arg(nombre) : QStringLiteral("Contrôles"));
    });
    // The discipline menu belongs to the pager too: a right click on any tab opens it.
    m_onglets->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tab-bar position is mapped to global coordinates because the discipline menu is opened
    // at a screen position.
    connect(m_onglets->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_ongletDisciplines->OuvrirMenu(m_onglets->tabBar()->mapToGlobal(p)); });

    // Save is enabled only on the first-names tab and never when read-only.
    connect(m_onglets, &QTabWidget::currentChanged, this,
            [this] {
                m_actionEnregistrerPrenoms->setEnabled(!m_lectureSeule && m_onglets->currentWidget() == m_ongletPrenoms);
            });
    // Index 0 is the users tab, where Save stays disabled as set in CreerMenus.
    m_onglets->setCurrentIndex(0);
    m_ongletDisciplines->Remplir();
    m_ongletPrenoms->DefinirPrenoms(m_session.Prenoms);
    // The tree is given last, once its filter has the nomenclatures it searches.
    m_ongletUtilisateurs->DefinirRacine(m_session.NoeudEtablissement);

    m_etat = new QLabel;
    // Stretch factor 1 lets the label take the bar's free width.
    statusBar()->addWidget(m_etat, 1);
    connect(m_ongletUtilisateurs, &TOngletUtilisateurs::RechercheChangee, this, &TFenetrePrincipale::AfficherEtat);
    connect(m_ongletControles, &TOngletControles::NombreChange, this, &TFenetrePrincipale::AfficherEtat);
    AfficherEtat();
}

// Rebuilt whenever the search or the check count changes, and after the title.
void TFenetrePrincipale::AfficherEtat()
{
    QStringList parties;
    const TNoeud* racine = m_session.NoeudEtablissement;
    // A null root or a group of zero persons adds nothing: groups "Élèves" with 300 and
    // "Personnels" with 0 give only "Élèves : 300".
    for (int i = 0; racine && i < racine->NombreEnfants(); ++i)
        if (const int n = NombreUtilisateurs(racine->Enfant(i)); n > 0)
            parties << QStringLiteral("%1 : %2").arg(racine->Enfant(i)->Texte()).arg(n);
    if (parties.isEmpty())
        parties << QStringLiteral("Aucune personne chargée");
    // The point count follows only when there is at least one point to check.
    if (const qsizetype points = m_ongletControles->Points().size(); points > 0)
        parties << NombrePointsAVerifier(points);
    if (m_ongletUtilisateurs->Filtre()->Actif()) {
        const int n = m_ongletUtilisateurs->Filtre()->NombrePersonnes();
        // Zero, one and many results each get their own wording, so 1 never reads as a plural.
        parties << (n == 0   ? QStringLiteral("Recherche : aucun résultat")
                    : n == 1 ? QStringLiteral("Recherche : 1 résultat")
                             : QStringLiteral("Recherche : %1 résultats").arg(n));
    }
    // Parts are joined with a spaced middle dot, for example "Élèves : 300  ·  Recherche : 2
    // résultats".
    m_etat->setText(TexteAffiche(parties.join(QStringLiteral("  ·  "))));
}

void TFenetrePrincipale::AfficherNombreDisciplines(int nombre)
{
    m_onglets->setTabText(m_onglets->indexOf(m_ongletDisciplines),
                          nombre > 0 ? QStringLiteral("Codes disciplines (%1)").arg(nombre)
                                     : QStringLiteral("Codes disciplines"));
}

void TFenetrePrincipale::RestaurerGeometrie()
{
    // Where it was left; at first start, about two thirds of the screen, in its middle.
    m_preferences = LirePreferences();
    // An empty or rejected saved geometry falls through to the default size below.
    if (!m_preferences.Geometrie.isEmpty() && restoreGeometry(m_preferences.Geometrie)) {
        // Saved under other screens or another scale, it may no longer be in sight.
        if (!isMaximized() && !isFullScreen()) {
            // The primary screen is listed first, then the others, each screen once.
            QList<QRect> ecrans;
            if (QScreen* principal = QGuiApplication::primaryScreen())
                ecrans << principal->availableGeometry();
            for (QScreen* e : QGuiApplication::screens())
                if (e != QGuiApplication::primaryScreen())
                    ecrans << e->availableGeometry();
            setGeometry(PlaceDansLesEcrans(geometry(), ecrans));
        }
        return;
    }
    QScreen* ecran = QGuiApplication::primaryScreen();
    // With no screen at all the window keeps Qt's own size and place.
    if (!ecran)
        return;
    const QRect disponible = ecran->availableGeometry();
    // Never narrower than its tabs and menus want: at a large scale two thirds may not hold them.
    const QSize taille = (disponible.size() * 2 / 3).expandedTo(sizeHint()).boundedTo(disponible.size());
    // Centred in the available area, so it never sits under a taskbar.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, taille, disponible));
}

void TFenetrePrincipale::closeEvent(QCloseEvent* e)
{
    // Closing while an import lets events run would pull the tree from under it: close once it ends.
    if (m_importEnCours) {
        m_fermerApresImport = true;
        m_fenetreAttente->AnnoncerFermeture();
        e->ignore();
        return;
    }
    // Cancel, or a Save that fails, keeps the window open so the edits are not lost.
    if (m_ongletPrenoms->Modifiee()) {
        const auto choix = m_dialogues->QuestionEnregistrer(
            this, QStringLiteral("La liste des prénoms a été modifiée.\nEnregistrer les modifications ?"));
        if (choix == IDialogues::Annuler || (choix == IDialogues::Enregistrer && !EnregistrerPrenoms())) {
            e->ignore();
            return;
        }
    }
    // Reached only when the close goes ahead, so settings are written once per close.
    EnregistrerReglages();
    e->accept();
}

void TFenetrePrincipale::EnregistrerReglages()
{
    // Geometry and preferences are written even when read-only, since they do not live in the
    // locked data folder.
    m_preferences.Geometrie = saveGeometry();
    EcrirePreferences(m_preferences);
    if (m_lectureSeule)
        return;
    // The configuration goes to the data folder, so it is skipped when another window holds the
    // lock.
    const QString echec = EcrireConfiguration(m_session.FichierConfiguration, m_session.Options);
    if (!echec.isEmpty())
        m_dialogues->Erreur(this, echec);
}

bool TFenetrePrincipale::EnregistrerPrenoms()
{
    // Another window holds the data folder: what it saves stays.
    if (m_importEnCours || m_lectureSeule)
        return false;
    // Donnees is joined without a separator, so it must already end with one.
    const QString fichier = m_session.Dossiers.Donnees + QStringLiteral("PrenomsAccentues.TXT");
    // Written in one step, so a failed save leaves the previous file whole.
    const TResultatEcriture r =
        EcrireFichierAtomique(fichier, OctetsFichierPrenoms(m_ongletPrenoms->Prenoms(), m_session.EncodagePrenoms));
    if (!r.Reussi) {
        m_dialogues->Erreur(this, RapportEchecEcriture(fichier, r.Code));
        return false;
    }
    // Marked saved only after a successful write, so a failure keeps the close prompt coming back.
    m_ongletPrenoms->MarquerEnregistree();
    return true;
}

void TFenetrePrincipale::AfficherAPropos() { m_dialogues->Modal(m_boiteAPropos); }

// Refused during an import or when read-only, matching the greyed Options menu.
void TFenetrePrincipale::ModifierReglagesComptes()
{
    if (m_importEnCours || m_lectureSeule)
        return;
    // Created on first use and reused afterwards.
    if (!m_dialogueReglagesComptes)
        m_dialogueReglagesComptes = new TDialogueReglagesComptes(m_dialogues, this);
    // A copy is edited: the options change only when the dialog is accepted.
    TReglagesComptes reglages = m_session.Options.Comptes;
    if (m_dialogues->EditerReglagesComptes(m_dialogueReglagesComptes, reglages)) {
        m_session.Options.Comptes = reglages;
        // Pattern and length shape the logins shown.
        NoterLogins();
    }
}

void TFenetrePrincipale::AfficherTitre()
{
    // " (lecture seule)" is added to the title so the read-only state stays visible.
    setWindowTitle(m_session.Caption() + (m_lectureSeule ? QStringLiteral(" (lecture seule)") : QString()));
    AfficherEtat();
}

// Ignored during an import, since the tree may be replaced under it.
void TFenetrePrincipale::AfficherDetail()
{
    if (m_importEnCours)
        return;
    const TNoeud* n = m_ongletUtilisateurs->NoeudSelectionne();
    // Only level-3 nodes have a detail box; any other selection, or none, does nothing.
    if (!n || n->Niveau() != 3)
        return;
    const QString texte = TexteDetail(n, &m_session.Etablissement.Nomenclatures);
    // An empty text shows no box at all.
    if (!texte.isEmpty())
        m_dialogues->Information(this, texte);
}

// ---- Drag and drop ---------------------------------------------------------

void TFenetrePrincipale::dragEnterEvent(QDragEnterEvent* e)
{
    // Refused during an import, so the cursor shows the drop as unwelcome.
    if (!m_importEnCours && !FichiersLocaux(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void TFenetrePrincipale::dropEvent(QDropEvent* e)
{
    const QStringList fichiers = FichiersLocaux(e->mimeData());
    if (m_importEnCours || fichiers.isEmpty())
        return;
    e->acceptProposedAction();
    // The imports run once the drop is over, so that the source is not kept waiting.
    QTimer::singleShot(0, this, [this, fichiers] { ImporterFichiersDeposes(fichiers); });
}

void TFenetrePrincipale::ImporterFichiersDeposes(const QStringList& fichiers)
{
    for (const QString& fichier : fichiers) {
        // Checked before each file: a close asked during one import stops the remaining files.
        if (m_importEnCours || m_fermerApresImport)
            return;
        const TGenreImport genre = GenreFichier(fichier);
        // An unrecognised file gets an error box, and the loop goes on with the next one.
        if (genre == TGenreImport::Inconnu)
            m_dialogues->Erreur(this, MessageFichierNonReconnu(fichier));
        else
            ImporterFichier(genre, fichier);
    }
}
