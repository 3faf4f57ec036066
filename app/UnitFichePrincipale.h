#pragma once
// The main window: owns the program-wide state and orchestrates the commands.
#include "app/Lancement.h"
#include "app/Session.h"
#include "settings/Preferences.h"
#include <QMainWindow>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>

class IDialogues;
class QAction;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class TFicheAbout;
class TFicheEditionDiscipline;
class TFichePatientez;
class TModeleArbre;

// A right click does not change the tree's selection. Enter asks for the
// detail; the Menu key and Shift+F10 ask for the popup at the selected node.
class TArbre : public QTreeView {
    Q_OBJECT
public:
    using QTreeView::QTreeView;

signals:
    void DetailDemande();
    void MenuDemande(const QPoint& global);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QPoint PositionMenuClavier() const;
    bool m_menuClavierOuvert = false;
};

class TFichePrincipale : public QMainWindow {
    Q_OBJECT
public:
    // dossierApplication: where DISCCO.XML, PLEXAExport.xml and PrenomsAccentues.TXT live.
    TFichePrincipale(IDialogues* dialogues, const QString& dossierApplication, QWidget* parent = nullptr);
    ~TFichePrincipale() override;

    // Commands.
    void Ouvrir1Click();
    void ChargerlefichierdesElvessansadresse1Click();
    void ExportCSV1Click();
    void ExporterenCSV1Click();
    void ExporterTousLesGroupesClick();
    void Arbre1DblClick();
    void Quitter1Click();
    void Aproposde1Click();
    void MIEssayerdaccentuerlesprenomsClick();
    void MIUtiliserlescodesdedisciplinesClick();
    void MITraiterlacasedesnomsetprenomsClick();
    void MITraiterlesdatesdenaissanceClick();
    void MIAjouteruneligneentteaufichierCSVClick();
    void PopupMenu1Popup();
    void Ajouter1Click();
    void Modifier1Click();
    void Supprimer1Click();
    void LVDisccoColumnClick(int colonne);
    void AfficheCaption();

    // Order of two discipline rows' keys: ASCII letters upper-cased, then character codes.
    static int LVDisccoCompare(const QString& a, const QString& b);

    // The first-name reference list in force: the memo's lines.
    QStringList ListePrenoms() const;
    // The view's index of a core node, and back.
    QModelIndex IndexDe(const TNoeud* noeud) const;
    TNoeud* NoeudDe(const QModelIndex& index) const;
    TNoeud* NoeudSelectionne() const;
    // Makes the node the only selected one (nullptr: none).
    void Selectionner(const TNoeud* noeud);
    bool ImportEnCours() const { return m_importEnCours; }
    bool FermetureDemandee() const { return m_fermerApresImport; }

    // Imports a file as the menu command of its kind would, once chosen.
    void ImporterFichier(TGenreImport genre, const QString& fichier);
    // Files dropped on the window: each recognised one is imported in turn.
    void ImporterFichiersDeposes(const QStringList& fichiers);

    TSession Session;
    int ColonneTri = 0;

    QTabWidget* Onglets = nullptr;
    QWidget* OngletUtilisateurs = nullptr;
    QWidget* OngletPrenoms = nullptr;
    QWidget* OngletDISCCO = nullptr;
    TArbre* Arbre1 = nullptr;
    TModeleArbre* Modele = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QTreeWidget* LVDiscco = nullptr;

    QMenu* Gnral1 = nullptr;
    QAction* ChargerlefichierdesElvessansadresse1 = nullptr;
    QAction* Ouvrir1 = nullptr;
    QAction* Quitter1 = nullptr;
    QMenu* Options1 = nullptr;
    QAction* MIEssayerdaccentuerlesprenoms = nullptr;
    QAction* MIUtiliserlescodesdedisciplines = nullptr;
    QAction* MITraiterlacasedesnomsetprenoms = nullptr;
    QAction* MITraiterlesdatesdenaissance = nullptr;
    QAction* MIAjouteruneligneentteaufichierCSV = nullptr;
    QMenu* Aide1 = nullptr;
    QAction* Aproposde1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* ExportCSV1 = nullptr;
    QAction* ExporterTousLesGroupes = nullptr;
    QMenu* PopupDiscilpkines = nullptr;
    QAction* Ajouter1 = nullptr;
    QAction* Modifier1 = nullptr;
    QAction* Supprimer1 = nullptr;

    TFicheAbout* FicheAbout = nullptr;
    TFichePatientez* FichePatientez = nullptr;
    TFicheEditionDiscipline* FicheEditionDiscipline = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void FormCreate(const QString& dossierApplication);
    void FormClose();
    void CreerMenus();
    void CreerOnglets();
    void RemplirLVDiscco();
    QTreeWidgetItem* AjouterLigneDiscco(TDiscco* d);
    void AfficherLigneDiscco(QTreeWidgetItem* ligne) const;
    void SauverDiscco();
    void OuvrirMenuArbre(const QPoint& global);
    void DebutImport();
    void FinImport();
    // Runs an import command once its file is chosen, then shows its box.
    void Importer(const std::function<TResultatImport(const TContexteImport&)>& import);
    void BasculerOption(QAction* item, bool& drapeau);
    TContexteImport Contexte();

    // Where a file of this kind was last taken from, remembered for the next dialog.
    QString& DossierDe(TGenreImport genre);
    void RetenirDossier(QString& dossier, const QString& fichier);

    IDialogues* m_dialogues;
    TPreferences m_preferences;
    bool m_importEnCours = false;
    bool m_fermerApresImport = false;
    mutable QStringList m_prenoms;
    mutable bool m_prenomsAJour = false;
};

// The sixteen tree icons, by index.
QIcon IconeArbre(int index);
