#pragma once
// The main window: owns the program-wide state and orchestrates the commands.
#include "app/Session.h"
#include <QMainWindow>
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

// A right click does not change the tree's selection.
class TArbre : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

protected:
    void mousePressEvent(QMouseEvent* e) override;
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
    // Tree item of a core node (nullptr when not shown).
    QTreeWidgetItem* ElementDe(const TNoeud* noeud) const;
    TNoeud* NoeudDe(const QTreeWidgetItem* element) const;
    bool ImportEnCours() const { return m_importEnCours; }

    TSession Session;
    int ColonneTri = 0;

    QTabWidget* Onglets = nullptr;
    QWidget* OngletUtilisateurs = nullptr;
    QWidget* OngletPrenoms = nullptr;
    QWidget* OngletDISCCO = nullptr;
    TArbre* Arbre1 = nullptr;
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
    QMenu* PopupDiscilpkines = nullptr;
    QAction* Ajouter1 = nullptr;
    QAction* Modifier1 = nullptr;
    QAction* Supprimer1 = nullptr;

    TFicheAbout* FicheAbout = nullptr;
    TFichePatientez* FichePatientez = nullptr;
    TFicheEditionDiscipline* FicheEditionDiscipline = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate(const QString& dossierApplication);
    void FormClose();
    void CreerMenus();
    void CreerOnglets();
    void RemplirLVDiscco();
    QTreeWidgetItem* AjouterLigneDiscco(TDiscco* d);
    void AfficherLigneDiscco(QTreeWidgetItem* ligne) const;
    void SauverDiscco();
    void AfficherArbre();
    void DebutImport();
    void FinImport();
    // Runs an import command once its file is chosen, then shows its box.
    void Importer(const std::function<TResultatImport(const TContexteImport&)>& import);
    void BasculerOption(QAction* item, bool& drapeau);
    TContexteImport Contexte();

    IDialogues* m_dialogues;
    bool m_importEnCours = false;
    bool m_fermerApresImport = false;
    mutable QStringList m_prenoms;
    mutable bool m_prenomsAJour = false;
};

// The sixteen tree icons, by index.
QIcon IconeArbre(int index);
