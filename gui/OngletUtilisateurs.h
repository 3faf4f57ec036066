#pragma once
// The users tab: the search field, the tree of the establishment's groups and
// persons under it, and the tree's popup.
#include <QModelIndex>
#include <QWidget>
#include <memory>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QTimer;
class TFiltreArbre;
class TModeleArbre;
class TNoeud;
class TVueArbre;
struct TEtatVue;

class TOngletUtilisateurs : public QWidget {
    Q_OBJECT
public:
    explicit TOngletUtilisateurs(QWidget* parent = nullptr);
    ~TOngletUtilisateurs() override;

    // Shows the tree of racine, its top opened, and follows it; nullptr shows
    // nothing. The tree must be handed back (nullptr) before it goes.
    void DefinirRacine(TNoeud* racine);

    TNoeud* NoeudSelectionne() const;
    // Makes the node the only selected one (nullptr: none).
    void Selectionner(const TNoeud* noeud);
    // The view's index of a core node; invalid when the search hides it.
    QModelIndex IndexDe(const TNoeud* noeud) const;

    // The bar above the tree saying it follows former settings, with its Recharger button.
    void MontrerBarreRechargement(bool montrer);
    QFrame* BarreRechargement() const { return m_barre; }

    // Ctrl+F: the search field takes the focus, its text selected.
    void Rechercher();

    // While an import runs the popup offers nothing.
    void DefinirOccupe(bool occupe);
    // Shows the popup's items that apply to the selection.
    void PreparerMenu();

    // Around an import, which replaces whole groups: what is open and selected
    // is noted, then put back on the new nodes of the same texts; a search is
    // put aside meanwhile, then made again on the new tree.
    void NoterEtat();
    void RetablirEtat();

    TVueArbre* Vue() const { return m_vue; }
    TModeleArbre* Modele() const { return m_modele; }
    // What the view shows: the model through the search.
    TFiltreArbre* Filtre() const { return m_filtre; }
    QLineEdit* ChampRecherche() const { return m_recherche; }
    QMenu* MenuContextuel() const { return m_menu; }
    QAction* ActionExporterGroupe() const { return m_actionExporterGroupe; }
    QAction* ActionExporterChaque() const { return m_actionExporterChaque; }
    QAction* ActionDetail() const { return m_actionDetail; }

signals:
    // The export of the selected node, asked for from the popup.
    void ExportDemande();
    // The export of each sub-group of the selected top-level group into a folder.
    void ExportChaqueDemande();
    // A double click or Enter on a node.
    void DetailDemande();
    // The bar's Recharger button.
    void RechargementDemande();
    // The search shown has changed (typed, cleared, made again after an import).
    void RechercheChangee();

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void OuvrirMenu(const QPoint& global);
    // The field's text to the filter, once typing pauses.
    void AppliquerRecherche();
    void Filtrer(const QString& texte);

    TModeleArbre* m_modele = nullptr;
    TFiltreArbre* m_filtre = nullptr;
    QLineEdit* m_recherche = nullptr;
    QTimer* m_minuteurRecherche = nullptr;
    // The groups open before a search, opened again when it is cleared.
    QList<QStringList> m_ouvertsAvantRecherche;
    // Put aside during an import (NoterEtat), back at its end (RetablirEtat).
    bool m_rechercheSuspendue = false;
    TVueArbre* m_vue = nullptr;
    QFrame* m_barre = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_actionExporterGroupe = nullptr;
    QAction* m_actionExporterChaque = nullptr;
    QAction* m_actionDetail = nullptr;
    bool m_occupe = false;
    std::unique_ptr<TEtatVue> m_etat;
};
