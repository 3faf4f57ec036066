/*
 * Shows the discipline table as a three-column list with one row per record, each row pointing to
 * its record rather than holding a copy. Clicking a header sets the sort column, which every row
 * reads through a pointer, and rows compare through Comparer. The popup, its keys and a double
 * click lead to Ajouter, Modifier and Supprimer. Each of these does nothing while busy or
 * read-only. Otherwise it edits a draft in the shared dialog, updates the table and the row, then
 * writes the whole table to the file and emits TableModifiee.
 */
#include "gui/OngletDisciplines.h"
#include "directory/Arbre.h"
#include "discco/Discco.h"
#include "gui/Apparence.h"
#include "gui/DialogueDiscipline.h"
#include "gui/Dialogues.h"
#include "text/TexteASCII.h"
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// A row of the list: refers to its record of the table.
class TLigneDiscco : public QTreeWidgetItem {
public:
    // Rows keep the address of the tab's sort column, so a new column applies to every row at the
    // next sort without touching the rows.
    TLigneDiscco(const int* colonneTri, TDiscco* record) : Record(record), m_colonneTri(colonneTri) {}
    bool operator<(const QTreeWidgetItem& autre) const override
    {
        // Only the current column's texts are compared; for example "abc" against "ABD" compares
        // as ABC against ABD, so the first sorts first whatever its case.
        return TOngletDisciplines::Comparer(text(*m_colonneTri), autre.text(*m_colonneTri)) < 0;
    }

    // The table owns the record; the row only points to it.
    TDiscco* Record;

private:
    const int* m_colonneTri;
};

// Every top-level row is made by AjouterLigne as a TLigneDiscco, which is what makes this cast
// hold.
TLigneDiscco* LigneDe(QTreeWidgetItem* i) { return static_cast<TLigneDiscco*>(i); }

QTreeWidgetItem* Selection(const QTreeWidget* liste)
{
    const auto s = liste->selectedItems();
    // The list allows a single selection, so this is that row or nullptr.
    return s.isEmpty() ? nullptr : s.first();
}

} // namespace

TOngletDisciplines::TOngletDisciplines(IDialogues* dialogues, TListeDiscco& table, const QString& fichier,
                                       QWidget* parent)
    : QWidget(parent), m_dialogues(dialogues), m_table(table), m_fichier(fichier)
{
    AppliquerFond(this);
    m_liste = new QTreeWidget;
    m_liste->setColumnCount(3);
    m_liste->setHeaderLabels(
        {QStringLiteral("Code"), QStringLiteral("Discipline / Spécialité"), QStringLiteral("Abréviation")});
    m_liste->setRootIsDecorated(false);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view never sorts by itself; Trier sorts on demand with the row comparison above.
    m_liste->setSortingEnabled(false);
    m_liste->header()->setStretchLastSection(false);
    m_liste->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_liste->header()->resizeSection(0, 70);
    m_liste->header()->resizeSection(2, 120);
    m_liste->header()->setSectionsClickable(true);
    m_liste->header()->setSortIndicatorShown(true);
    m_liste->header()->setSortIndicator(0, Qt::AscendingOrder);
    AppliquerFond(m_liste);
    // A header click goes to TrierPar, which always sorts ascending.
    connect(m_liste->header(), &QHeaderView::sectionClicked, this, &TOngletDisciplines::TrierPar);
    m_liste->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_liste, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { OuvrirMenu(m_liste->viewport()->mapToGlobal(p)); });

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_liste);

    m_menu = new QMenu(this);
    m_actionAjouter = m_menu->addAction(IconeArbre(Images::Ajouter), QStringLiteral("&Ajouter"));
    m_actionModifier = m_menu->addAction(IconeArbre(Images::Modifier), QStringLiteral("&Modifier"));
    m_menu->addSeparator();
    m_actionSupprimer = m_menu->addAction(IconeArbre(Images::Supprimer), QStringLiteral("&Supprimer"));
    // The keys work on the list itself, and the popup shows them.
    m_actionAjouter->setShortcut(QKeySequence(Qt::Key_Insert));
    m_actionModifier->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m_actionSupprimer->setShortcut(QKeySequence(QKeySequence::Delete));
    for (QAction* a : {m_actionAjouter, m_actionModifier, m_actionSupprimer}) {
        // With WidgetShortcut the keys act only while the list has the focus, not elsewhere in the
        // window.
        a->setShortcutContext(Qt::WidgetShortcut);
        m_liste->addAction(a);
    }
    connect(m_liste, &QTreeWidget::itemDoubleClicked, this, [this] { Modifier(); });
    connect(m_actionAjouter, &QAction::triggered, this, &TOngletDisciplines::Ajouter);
    connect(m_actionModifier, &QAction::triggered, this, &TOngletDisciplines::Modifier);
    connect(m_actionSupprimer, &QAction::triggered, this, &TOngletDisciplines::Supprimer);

    // One dialog serves every edit; Editer sets its title and its code check again each time.
    m_dialogue = new TDialogueDiscipline(m_dialogues, this);
}

int TOngletDisciplines::Comparer(const QString& a, const QString& b)
{
    return MajusculesASCII(a).compare(MajusculesASCII(b), Qt::CaseSensitive);
}

void TOngletDisciplines::DefinirOccupe(bool occupe) { m_occupe = occupe; }

void TOngletDisciplines::DefinirLectureSeule(bool lectureSeule)
{
    m_lectureSeule = lectureSeule;
    for (QAction* a : {m_actionAjouter, m_actionModifier, m_actionSupprimer})
        a->setEnabled(!lectureSeule);
}

void TOngletDisciplines::OuvrirMenu(const QPoint& global)
{
    if (!m_occupe)
        m_menu->exec(global);
}

void TOngletDisciplines::AfficherLigne(QTreeWidgetItem* ligne) const
{
    const TDiscco* d = LigneDe(ligne)->Record;
    ligne->setText(1, d->DisciplineTexte());
    ligne->setText(2, d->AbreviationTexte());
}

QTreeWidgetItem* TOngletDisciplines::AjouterLigne(TDiscco* d)
{
    auto* ligne = new TLigneDiscco(&m_colonneTri, d);
    ligne->setText(0, d->CodeTexte());
    AfficherLigne(ligne);
    m_liste->addTopLevelItem(ligne);
    return ligne;
}

void TOngletDisciplines::Trier() { m_liste->sortItems(m_colonneTri, Qt::AscendingOrder); }

void TOngletDisciplines::Remplir()
{
    m_liste->clear();
    for (int i = 0; i < m_table.Count(); ++i)
        AjouterLigne(m_table.At(i));
    // Sorting does not change the count, so it is emitted before the sort.
    emit NombreChange(m_liste->topLevelItemCount());
    Trier();
}

void TOngletDisciplines::TrierPar(int colonne)
{
    m_colonneTri = colonne;
    m_liste->header()->setSortIndicator(colonne, Qt::AscendingOrder);
    Trier();
}

void TOngletDisciplines::Sauver()
{
    // An empty message means the file was written; TableModifiee is emitted even after a failure.
    const QString echec = SauverDISCCO(m_table, m_fichier);
    if (!echec.isEmpty())
        m_dialogues->Erreur(window(), echec);
    emit TableModifiee();
}

bool TOngletDisciplines::Editer(TDiscco& brouillon, const TDiscco* record, const QString& titre)
{
    m_dialogue->setWindowTitle(titre);
    // A code names one row only: another row's code, in any ASCII case, is refused.
    m_dialogue->DefinirCodePris([this, record](const QString& code) {
        // The edited record itself is skipped, so keeping its own code is accepted; with nullptr,
        // when adding, every row counts.
        for (int i = 0; i < m_table.Count(); ++i)
            if (m_table.At(i) != record && MemeTexte(m_table.At(i)->CodeTexte(), code))
                return true;
        return false;
    });
    return m_dialogues->EditerDiscipline(m_dialogue, brouillon);
}

void TOngletDisciplines::Ajouter()
{
    if (m_occupe || m_lectureSeule)
        return;
    auto record = std::make_unique<TDiscco>();
    if (!Editer(*record, nullptr, QStringLiteral("Ajouter une discipline")))
        return;
    // The row is made and sorted before the record moves into the table; the moved unique_ptr
    // keeps the same object, so the row's pointer stays good.
    QTreeWidgetItem* ligne = AjouterLigne(record.get());
    Trier();
    m_table.Ajouter(std::move(record));
    m_liste->clearSelection();
    ligne->setSelected(true);
    emit NombreChange(m_liste->topLevelItemCount());
    Sauver();
}

void TOngletDisciplines::Modifier()
{
    if (m_occupe || m_lectureSeule)
        return;
    QTreeWidgetItem* ligne = Selection(m_liste);
    if (!ligne)
        return;
    TDiscco* record = LigneDe(ligne)->Record;
    TDiscco brouillon;
    // The dialog works on a copy, so a cancel leaves the record as it was.
    CopieDiscco(*record, brouillon);
    if (!Editer(brouillon, record, QStringLiteral("Modifier la discipline")))
        return;
    CopieDiscco(brouillon, *record);
    const QString ancienCode = ligne->text(0);
    ligne->setText(0, record->CodeTexte());
    // A new code re-sorts the list while the row still shows its former label.
    if (ligne->text(0) != ancienCode)
        Trier();
    AfficherLigne(ligne);
    Sauver();
}

void TOngletDisciplines::Supprimer()
{
    if (m_occupe || m_lectureSeule)
        return;
    QTreeWidgetItem* ligne = Selection(m_liste);
    if (!ligne)
        return;
    const TDiscco* record = LigneDe(ligne)->Record;
    // A record not found in the table gives a negative index, and nothing is deleted.
    const int index = m_table.IndexDe(record);
    if (index < 0)
        return;
    if (!m_dialogues->Question(window(), QStringLiteral("Supprimer la discipline %1 ?").arg(record->CodeTexte())))
        return;
    // The row goes first, while its record still exists; the table then drops the record at its
    // index.
    delete ligne;
    m_table.Supprimer(index);
    emit NombreChange(m_liste->topLevelItemCount());
    Sauver();
}
