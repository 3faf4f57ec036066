#pragma once
// The discipline tab: the table of discipline codes and their short labels,
// sorted by the clicked column, edited through its popup and saved at each change;
// a deletion is asked first.
#include <QWidget>

class IDialogues;
class QMenu;
class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class TDialogueDiscipline;
class TListeDiscco;
struct TDiscco;

class TOngletDisciplines : public QWidget {
    Q_OBJECT
public:
    // fichier: where the table is written after each change.
    TOngletDisciplines(IDialogues* dialogues, TListeDiscco& table, const QString& fichier, QWidget* parent = nullptr);

    // The list from the table, sorted by the current column.
    void Remplir();
    // While an import runs, the commands do nothing.
    void DefinirOccupe(bool occupe);
    // The table is shown only: another window saves it.
    void DefinirLectureSeule(bool lectureSeule);
    void OuvrirMenu(const QPoint& global);

    // The popup's commands.
    void Ajouter();
    void Modifier();
    void Supprimer();
    void TrierPar(int colonne);

    // Order of two rows' keys: ASCII letters upper-cased, then character codes.
    static int Comparer(const QString& a, const QString& b);

    QTreeWidget* Liste() const { return m_liste; }
    QMenu* MenuContextuel() const { return m_menu; }
    TDialogueDiscipline* Dialogue() const { return m_dialogue; }

signals:
    // The number of rows, at the fill and after each addition or deletion.
    void NombreChange(int nombre);
    // A record was added, changed or deleted, and saved.
    void TableModifiee();

private:
    // The dialog on a draft of record (nullptr: a new one); true when confirmed.
    bool Editer(TDiscco& brouillon, const TDiscco* record, const QString& titre);
    QTreeWidgetItem* AjouterLigne(TDiscco* d);
    void AfficherLigne(QTreeWidgetItem* ligne) const;
    void Trier();
    void Sauver();

    IDialogues* m_dialogues;
    TListeDiscco& m_table;
    QString m_fichier;
    QTreeWidget* m_liste = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_actionAjouter = nullptr;
    QAction* m_actionModifier = nullptr;
    QAction* m_actionSupprimer = nullptr;
    TDialogueDiscipline* m_dialogue = nullptr;
    int m_colonneTri = 0;
    bool m_occupe = false;
    bool m_lectureSeule = false;
};
