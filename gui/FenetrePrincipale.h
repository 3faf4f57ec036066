#pragma once
// The main window: its menus and commands, over the three tabs, and the
// program-wide state they share.
#include "app/Lancement.h"
#include "app/Session.h"
#include "gui/FenetreComparaison.h"
#include "settings/Preferences.h"
#include <QMainWindow>
#include <QPointer>
#include <functional>

class IDialogues;
class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class TBoiteAPropos;
class TDialogueReglagesComptes;
class TFenetreAttente;
class TOngletControles;
class TOngletDisciplines;
class TOngletPrenoms;
class TOngletUtilisateurs;

class TFenetrePrincipale : public QMainWindow {
    Q_OBJECT
public:
    // dossierApplication: where DISCCO.XML, PLEXAExport.xml and PrenomsAccentues.TXT live.
    TFenetrePrincipale(IDialogues* dialogues, const QString& dossierApplication, QWidget* parent = nullptr);
    ~TFenetrePrincipale() override;

    TSession& Session() { return m_session; }
    bool ImportEnCours() const { return m_importEnCours; }
    bool FermetureDemandee() const { return m_fermerApresImport; }

    // Imports a file as the menu command of its kind would, once chosen.
    void ImporterFichier(TGenreImport genre, const QString& fichier);
    // Files dropped on the window: each recognised one is imported in turn.
    void ImporterFichiersDeposes(const QStringList& fichiers);

    // What the tests reach directly.
    QTabWidget* Onglets() const { return m_onglets; }
    TOngletUtilisateurs* OngletUtilisateurs() const { return m_ongletUtilisateurs; }
    TOngletPrenoms* OngletPrenoms() const { return m_ongletPrenoms; }
    TOngletDisciplines* OngletDisciplines() const { return m_ongletDisciplines; }
    TOngletControles* OngletControles() const { return m_ongletControles; }
    TFenetreAttente* FenetreAttente() const { return m_fenetreAttente; }
    TBoiteAPropos* BoiteAPropos() const { return m_boiteAPropos; }
    QMenu* MenuOptions() const { return m_menuOptions; }
    // The Options menu's item of an option key of PLEXAExport.xml; nullptr when none.
    QAction* ActionOption(const QString& cle) const;
    QAction* ActionReglagesComptes() const { return m_actionReglagesComptes; }
    QAction* ActionImporterPersonnels() const { return m_actionImporterPersonnels; }
    QAction* ActionImporterEleves() const { return m_actionImporterEleves; }
    QAction* ActionComparer() const { return m_actionComparer; }
    QAction* ActionRecharger() const { return m_actionRecharger; }
    // Général › Fichiers récents, filled as it opens (RemplirRecents).
    QMenu* MenuRecents() const { return m_menuRecents; }
    void RemplirRecents();
    // The window of the last comparison while it is open.
    TFenetreComparaison* FenetreComparaison() const { return m_fenetreComparaison; }
    QAction* ActionQuitter() const { return m_actionQuitter; }
    QAction* ActionEnregistrerPrenoms() const { return m_actionEnregistrerPrenoms; }
    // The status bar's text: persons per group, points to check, results of a search.
    QLabel* Etat() const { return m_etat; }

public slots:
    // The menu commands; each does nothing while an import runs.
    void ImporterPersonnels();
    void ImporterEleves();
    // F5: the last staff and students files read again with the current settings,
    // what is open, selected and searched kept.
    void RechargerFichiers();
    // The selected top-level group, class or sub-group, to a CSV file.
    void ExporterGroupe();
    // Each class or sub-group of the selected top-level group, to its file in a chosen folder.
    void ExporterChaqueSousGroupe();
    // Every top-level group, each to its file in a chosen folder.
    void ExporterTousLesGroupes();
    void ExporterPourOutilsDeComptes();
    // The loaded persons against an earlier export chosen by the user, read
    // into a tree of its own; the lists in a window of their own.
    void ComparerAvecExportPrecedent();
    // The box of the selected person.
    void AfficherDetail();
    void AfficherAPropos();
    // The account settings in their dialog; kept in the options, written with them at the close.
    void ModifierReglagesComptes();
    // The first-name list to PrenomsAccentues.TXT of the data folder; false when it failed.
    bool EnregistrerPrenoms();

protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void CreerMenus();
    void CreerOnglets();
    void RestaurerGeometrie();
    void EnregistrerReglages();
    void AfficherTitre();
    void AfficherNombreDisciplines(int nombre);
    void AfficherEtat();

    // A setting that shapes an import changed: the tree loaded says it follows the former ones.
    void SignalerReglagesChanges();
    void DebutImport();
    void FinImport();
    // Runs an import command once its file is chosen, then shows its box (only a
    // refusal's when silencieux); true when the file was loaded.
    bool Importer(TGenreImport genre, const std::function<TResultatImport(const TContexteImport&)>& import,
                  bool silencieux = false);
    TContexteImport Contexte();
    // Where a file of this kind was last taken from, remembered for the next dialog.
    QString& DossierDe(TGenreImport genre);
    void RetenirDossier(QString& dossier, const QString& fichier);
    // Asks for a folder, asks once before replacing files there, writes them, shows the summary.
    void ExporterDansUnDossier(const QList<const TNoeud*>& noeuds, const QString& titre);
    // Logins from the registry into the records, for the detail box and the search; the registry is only read.
    void NoterLogins();

    IDialogues* m_dialogues;
    TSession m_session;
    // Another window holds the data folder: its files are only read here.
    bool m_lectureSeule = false;
    TPreferences m_preferences;
    bool m_importEnCours = false;
    bool m_fermerApresImport = false;
    // The files the tree was last loaded from, one per kind; empty: none.
    QString m_dernierPersonnels, m_dernierEleves;

    QTabWidget* m_onglets = nullptr;
    TOngletUtilisateurs* m_ongletUtilisateurs = nullptr;
    TOngletPrenoms* m_ongletPrenoms = nullptr;
    TOngletDisciplines* m_ongletDisciplines = nullptr;
    TOngletControles* m_ongletControles = nullptr;
    TFenetreAttente* m_fenetreAttente = nullptr;
    TBoiteAPropos* m_boiteAPropos = nullptr;

    QMenu* m_menuGeneral = nullptr;
    QAction* m_actionImporterEleves = nullptr;
    QAction* m_actionImporterPersonnels = nullptr;
    QAction* m_actionExporterTousLesGroupes = nullptr;
    QAction* m_actionExporterComptes = nullptr;
    QAction* m_actionEnregistrerPrenoms = nullptr;
    QAction* m_actionComparer = nullptr;
    QAction* m_actionRecharger = nullptr;
    QMenu* m_menuRecents = nullptr;
    QPointer<TFenetreComparaison> m_fenetreComparaison;
    QAction* m_actionQuitter = nullptr;
    QMenu* m_menuOptions = nullptr;
    QAction* m_actionReglagesComptes = nullptr;
    TDialogueReglagesComptes* m_dialogueReglagesComptes = nullptr;
    QMenu* m_menuAide = nullptr;
    QAction* m_actionAPropos = nullptr;
    QAction* m_actionRechercher = nullptr;
    QLabel* m_etat = nullptr;
};
