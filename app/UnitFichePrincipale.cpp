#include "app/UnitFichePrincipale.h"
#include "app/UnitCouleurs.h"
#include "app/UnitDialogues.h"
#include "app/UnitFicheAbout.h"
#include "app/UnitFichePatientez.h"
#include "discco/UnitFicheEditionDiscipline.h"
#include "export/ExportCSV.h"
#include "settings/Configuration.h"
#include "text/TexteASCII.h"
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <QHeaderView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString TitreFichier = QStringLiteral("Fichier PLEXA");
constexpr int RoleNoeud = Qt::UserRole + 1;

QIcon IconeMenu(int index) { return QIcon(QStringLiteral(":/images/menu/%1.png").arg(index)); }

// A row of the discipline list: refers to its record of the table.
class TLigneDiscco : public QTreeWidgetItem {
public:
    TLigneDiscco(const TFichePrincipale* fiche, TDiscco* record) : m_fiche(fiche), Record(record) {}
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

TLigneDiscco* LigneDe(QTreeWidgetItem* i) { return static_cast<TLigneDiscco*>(i); }

} // namespace

// The pictures are compiled into a static library: register them before use.
static void InitialiserRessources() { Q_INIT_RESOURCE(resources); }

QIcon IconeArbre(int index) { return QIcon(QStringLiteral(":/images/arbre/%1.png").arg(index, 2, 10, QChar(u'0'))); }

void TArbre::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        e->accept();
        return;
    }
    QTreeWidget::mousePressEvent(e);
}

TFichePrincipale::TFichePrincipale(IDialogues* dialogues, const QString& dossierApplication, QWidget* parent)
    : QMainWindow(parent), m_dialogues(dialogues)
{
    InitialiserRessources();
    setWindowTitle(QStringLiteral(":: Orvik PLEXA (ex TRAMEL) Export ::"));
    setWindowIcon(QIcon(QStringLiteral(":/images/application.png")));
    resize(559, 405 + menuBar()->sizeHint().height());
    CreerMenus();
    CreerOnglets();
    FormCreate(dossierApplication);

    FicheAbout = new TFicheAbout(this);
    FichePatientez = new TFichePatientez(this);
    FicheEditionDiscipline = new TFicheEditionDiscipline(this);
}

TFichePrincipale::~TFichePrincipale() = default;

void TFichePrincipale::CreerMenus()
{
    Gnral1 = menuBar()->addMenu(QStringLiteral("&Général"));
    ChargerlefichierdesElvessansadresse1 = Gnral1->addAction(
        IconeMenu(0), QStringLiteral("Charger le fichier XML zippé des élèves (ExportXML_ElevesSansAdresses.ZIP)"));
    Ouvrir1 = Gnral1->addAction(IconeMenu(0),
                                QStringLiteral("Charger le fichier XML STS Web (sts_emp_NumEtab_Année.XML)"));
    Gnral1->addSeparator();
    Quitter1 = Gnral1->addAction(IconeMenu(3), QStringLiteral("Quitter"));
    connect(ChargerlefichierdesElvessansadresse1, &QAction::triggered, this,
            &TFichePrincipale::ChargerlefichierdesElvessansadresse1Click);
    connect(Ouvrir1, &QAction::triggered, this, &TFichePrincipale::Ouvrir1Click);
    connect(Quitter1, &QAction::triggered, this, &TFichePrincipale::Quitter1Click);

    Options1 = menuBar()->addMenu(QStringLiteral("Options"));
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

    Aide1 = menuBar()->addMenu(IconeMenu(1), QString());
    Aproposde1 = Aide1->addAction(IconeMenu(2), QStringLiteral("A propos de ..."));
    connect(Aproposde1, &QAction::triggered, this, &TFichePrincipale::Aproposde1Click);

    PopupMenu1 = new QMenu(this);
    ExportCSV1 = PopupMenu1->addAction(IconeArbre(Images::ExportCSV), QStringLiteral("&Exporter le groupe au format CSV"));
    connect(ExportCSV1, &QAction::triggered, this, &TFichePrincipale::ExportCSV1Click);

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

    auto page = [this](QWidget* contenu, const QString& titre, int icone) {
        auto* p = new QWidget;
        AppliquerFond(p);
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(contenu);
        Onglets->addTab(p, IconeArbre(icone), titre);
        return p;
    };

    Arbre1 = new TArbre;
    Arbre1->setHeaderHidden(true);
    Arbre1->setIndentation(19);
    Arbre1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Arbre1->setSelectionMode(QAbstractItemView::SingleSelection);
    Arbre1->setToolTip(QStringLiteral("Pour exporter en CSV : Cliquer droit sur un groupe de premier niveau de l'arbre"));
    Arbre1->setContextMenuPolicy(Qt::CustomContextMenu);
    AppliquerFond(Arbre1);
    connect(Arbre1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopupMenu1Popup();
        if (ExportCSV1->isVisible())
            PopupMenu1->exec(Arbre1->viewport()->mapToGlobal(p));
    });
    connect(Arbre1, &QTreeWidget::itemDoubleClicked, this, [this] { Arbre1DblClick(); });
    OngletUtilisateurs = page(Arbre1, QStringLiteral("Utilisateurs"), Images::Groupe);

    Memo1 = new QPlainTextEdit;
    QFont police(QStringLiteral("Courier New"));
    police.setStyleHint(QFont::Monospace);
    police.setFixedPitch(true);
    Memo1->setFont(police);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    AppliquerFond(Memo1);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { m_prenomsAJour = false; });
    OngletPrenoms = page(Memo1, QStringLiteral("Prénoms accentués"), Images::Prenoms);

    LVDiscco = new QTreeWidget;
    LVDiscco->setColumnCount(3);
    LVDiscco->setHeaderLabels(
        {QStringLiteral("Code"), QStringLiteral("Discipline / Spécialité"), QStringLiteral("Abréviation")});
    LVDiscco->setRootIsDecorated(false);
    LVDiscco->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVDiscco->setSelectionMode(QAbstractItemView::SingleSelection);
    LVDiscco->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    const QString manqueDiscco = Session.Demarrer(dossierApplication);
    // Shown before the window appears.
    if (!manqueDiscco.isEmpty())
        m_dialogues->Erreur(nullptr, manqueDiscco);
    if (Session.ConfigurationLue) {
        MIEssayerdaccentuerlesprenoms->setChecked(Session.Options.AccentuerPrenoms);
        MIUtiliserlescodesdedisciplines->setChecked(Session.Options.UtiliserDISCCOXML);
        MITraiterlacasedesnomsetprenoms->setChecked(Session.Options.TraiterCaseNomPrenom);
        MITraiterlesdatesdenaissance->setChecked(Session.Options.TraiterFormatDateDeNaissance);
        MIAjouteruneligneentteaufichierCSV->setChecked(Session.Options.AjouterEnteteCSV);
    }
    RemplirLVDiscco();
    Memo1->setPlainText(Session.Prenoms.join(u'\n'));
    AfficherArbre();
    AfficheCaption();
}

void TFichePrincipale::closeEvent(QCloseEvent* e)
{
    // Closing while an import lets events run would pull the tree from under it: close once it ends.
    if (m_importEnCours) {
        m_fermerApresImport = true;
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

void TFichePrincipale::FormClose()
{
    const QString echec = EcrireConfiguration(Session.FichierConfiguration, Session.Options);
    if (!echec.isEmpty())
        m_dialogues->Erreur(this, echec);
}

void TFichePrincipale::Quitter1Click() { close(); }

void TFichePrincipale::Aproposde1Click() { m_dialogues->Modal(FicheAbout); }

void TFichePrincipale::AfficheCaption() { setWindowTitle(Session.Caption()); }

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
    if (!m_prenomsAJour) {
        // The raw text: the plain-text form would turn no-break spaces into blanks.
        m_prenoms = Memo1->document()->toRawText().split(QChar::ParagraphSeparator);
        m_prenomsAJour = true;
    }
    return m_prenoms;
}

// ---- Tree view -------------------------------------------------------------
// The view holds copies of the texts and icons; node pointers are followed only
// by commands, which are refused while an import runs. It is rebuilt after
// every removal and at the end of every import.

void TFichePrincipale::AfficherArbre()
{
    Arbre1->setUpdatesEnabled(false);
    Arbre1->clear();
    std::function<void(QTreeWidgetItem*, const TNoeud*)> ajouter = [&](QTreeWidgetItem* parent, const TNoeud* n) {
        auto* e = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Arbre1);
        e->setText(0, n->Texte());
        e->setIcon(0, IconeArbre(n->Image()));
        e->setData(0, RoleNoeud, QVariant::fromValue(quintptr(n)));
        for (int i = 0; i < n->NombreEnfants(); ++i)
            ajouter(e, n->Enfant(i));
    };
    if (Session.NoeudEtablissement) {
        ajouter(nullptr, Session.NoeudEtablissement);
        Arbre1->topLevelItem(0)->setExpanded(true);
    }
    Arbre1->setUpdatesEnabled(true);
}

TNoeud* TFichePrincipale::NoeudDe(const QTreeWidgetItem* element) const
{
    return element ? reinterpret_cast<TNoeud*>(element->data(0, RoleNoeud).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* TFichePrincipale::ElementDe(const TNoeud* noeud) const
{
    for (QTreeWidgetItemIterator it(Arbre1); *it; ++it)
        if (NoeudDe(*it) == noeud)
            return *it;
    return nullptr;
}

namespace {
QTreeWidgetItem* Selection(const QTreeWidget* arbre)
{
    const auto s = arbre->selectedItems();
    return s.isEmpty() ? nullptr : s.first();
}
}

void TFichePrincipale::PopupMenu1Popup()
{
    const TNoeud* n = NoeudDe(Selection(Arbre1));
    ExportCSV1->setVisible(!m_importEnCours && n && n->Niveau() == 1);
}

void TFichePrincipale::Arbre1DblClick()
{
    if (m_importEnCours)
        return;
    const TNoeud* n = NoeudDe(Selection(Arbre1));
    if (!n || n->Niveau() != 3)
        return;
    const QString texte = TexteDetail(n);
    if (!texte.isEmpty())
        m_dialogues->Information(this, texte);
}

// ---- Imports ---------------------------------------------------------------

TContexteImport TFichePrincipale::Contexte()
{
    auto minuteur = std::make_shared<QElapsedTimer>();
    minuteur->start();
    // Let the window live about every 20 ms, not at every node.
    return Session.Contexte([this] { return ListePrenoms(); },
                            [minuteur](int) {
                                if (minuteur->elapsed() >= 20) {
                                    QApplication::processEvents();
                                    minuteur->restart();
                                }
                            });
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

void TFichePrincipale::Importer(const std::function<TResultatImport(const TContexteImport&)>& import)
{
    DebutImport();
    FichePatientez->Montrer();
    const TResultatImport r = import(Contexte());
    FichePatientez->Fermer();
    FinImport();
    AfficheCaption();
    AfficherArbre();
    // A refused file changed nothing: its box says why; a stop asked for needs no box.
    if (r.Etat == TResultatImport::Reussi)
        m_dialogues->Information(this, r.Message);
    else if (r.Etat == TResultatImport::Refuse)
        m_dialogues->Erreur(this, r.Message);
    if (m_fermerApresImport)
        close();
}

void TFichePrincipale::Ouvrir1Click()
{
    if (m_importEnCours)
        return;
    // The groups in place stay until a good file has replaced them.
    const QString fichier =
        m_dialogues->FichierAOuvrir(this, TitreFichier, QStringLiteral("Fichier XML|*.XML|Tous les fichiers|*.*"), QString());
    if (fichier.isEmpty())
        return;
    Importer([this, &fichier](const TContexteImport& ctx) { return Session.ImporterFichierPersonnels(ctx, fichier); });
}

void TFichePrincipale::ChargerlefichierdesElvessansadresse1Click()
{
    if (m_importEnCours)
        return;
    const QString fichier = m_dialogues->FichierAOuvrir(
        this, TitreFichier, QStringLiteral("Fichier XML Zippé|*.ZIP|Fichier XML|*.XML|Tous les fichiers|*.*"),
        QStringLiteral("ExportXML_ElevesSansAdresses.zip"));
    if (fichier.isEmpty())
        return;
    Importer([this, &fichier](const TContexteImport& ctx) { return Session.ImporterFichierEleves(ctx, fichier); });
}

// ---- Export ----------------------------------------------------------------

void TFichePrincipale::ExportCSV1Click() { ExporterenCSV1Click(); }

void TFichePrincipale::ExporterenCSV1Click()
{
    if (m_importEnCours)
        return;
    const TNoeud* groupe = NoeudDe(Selection(Arbre1));
    if (!GroupeExportable(groupe)) {
        m_dialogues->Erreur(this, MessageRienAExporter);
        return;
    }
    const QString fichier = m_dialogues->FichierAEnregistrer(
        this, QStringLiteral("Exporter le groupe au format CSV"),
        QStringLiteral("Fichier CSV|*.CSV|Fichier texte|*.TXT|Tous les fichiers|*.*"), groupe->Texte(),
        QStringLiteral("CSV"));
    if (fichier.isEmpty())
        return;
    const TResultatExport r = ExporterGroupeCSV(groupe, Session.Options.AjouterEnteteCSV, fichier);
    if (r.Etat == TResultatExport::Reussi)
        m_dialogues->Information(this, r.Message);
    else
        m_dialogues->Erreur(this, r.Message);
}

// ---- Discipline list -------------------------------------------------------

int TFichePrincipale::LVDisccoCompare(const QString& a, const QString& b)
{
    return MajusculesASCII(a).compare(MajusculesASCII(b), Qt::CaseSensitive);
}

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

void TFichePrincipale::RemplirLVDiscco()
{
    LVDiscco->clear();
    for (int i = 0; i < Session.ListeDiscco.Count(); ++i)
        AjouterLigneDiscco(Session.ListeDiscco.At(i));
    if (LVDiscco->topLevelItemCount() > 0)
        Onglets->setTabText(Onglets->indexOf(OngletDISCCO),
                            QStringLiteral("Codes disciplines (%1)").arg(LVDiscco->topLevelItemCount()));
    LVDiscco->sortItems(ColonneTri, Qt::AscendingOrder);
}

void TFichePrincipale::LVDisccoColumnClick(int colonne)
{
    ColonneTri = colonne;
    LVDiscco->header()->setSortIndicator(colonne, Qt::AscendingOrder);
    LVDiscco->sortItems(ColonneTri, Qt::AscendingOrder);
}

void TFichePrincipale::SauverDiscco()
{
    const QString echec = SauverDISCCO(Session.ListeDiscco, Session.FichierDISCCO);
    if (!echec.isEmpty())
        m_dialogues->Erreur(this, echec);
}

void TFichePrincipale::Ajouter1Click()
{
    if (m_importEnCours)
        return;
    auto record = std::make_unique<TDiscco>();
    if (!m_dialogues->EditerDiscipline(FicheEditionDiscipline, *record))
        return;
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
    const int index = Session.ListeDiscco.IndexDe(LigneDe(ligne)->Record);
    if (index < 0)
        return;
    delete ligne;
    Session.ListeDiscco.Supprimer(index);
    SauverDiscco();
}
