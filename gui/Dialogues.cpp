/*
 * Implements the real dialogs behind IDialogues with QMessageBox and QFileDialog, plus the helpers
 * they share. Message boxes go through Boite. File dialogs get their filters from FiltresQt and
 * their size from TaillerDialogue before exec, and return an empty string when cancelled.
 * FichierAEnregistrerOuRemplacer loops between the save dialog and the Remplacer question through
 * the interface, so a test double can answer both. The discipline and settings editors only
 * forward to each dialog's own Editer.
 */
#include "gui/Dialogues.h"
#include "gui/Apparence.h"
#include "gui/DialogueDiscipline.h"
#include "gui/DialogueReglagesComptes.h"
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// One modal box with a single OK button; the texts pass through TexteAffiche before display.
void Boite(QWidget* parent, QMessageBox::Icon icone, const QString& titre, const QString& texte,
           const QString& details = QString())
{
    QMessageBox boite(icone, titre, TexteAffiche(texte), QMessageBox::Ok, parent);
    boite.setDetailedText(TexteAffiche(details));
    // The details are lines of points to check: wide enough to read them without a line in three wrapped.
    if (auto* zone = boite.findChild<QTextEdit*>())
        zone->setMinimumWidth(zone->fontMetrics().averageCharWidth() * 70);
    boite.exec();
}
}

void TDialoguesStandard::Erreur(QWidget* parent, const QString& texte)
{
    Boite(parent, QMessageBox::Critical, QStringLiteral("Erreur"), texte);
}

void TDialoguesStandard::Information(QWidget* parent, const QString& texte)
{
    Boite(parent, QMessageBox::Information, QStringLiteral("Informations"), texte);
}

void TDialoguesStandard::InformationDetaillee(QWidget* parent, const QString& texte, const QString& details)
{
    Boite(parent, QMessageBox::Information, QStringLiteral("Informations"), texte, details);
}

// Traced: "Fichier XML|*.XML|Tous les fichiers|*.*" splits into four pieces read as label/pattern
// pairs (0,1) and (2,3), giving "Fichier XML (*.XML *.xml)" and "Tous les fichiers (*)". A
// trailing label without a pattern is dropped by the i + 1 test.
QStringList FiltresQt(const QString& filtre)
{
    const QStringList morceaux = filtre.split(u'|');
    QStringList r;
    for (int i = 0; i + 1 < morceaux.size(); i += 2) {
        QStringList motifs;
        // Patterns are separated by ';'; empty ones, as from "*.A;;*.B", are skipped.
        for (const QString& m : morceaux[i + 1].split(u';', Qt::SkipEmptyParts)) {
            // "*.*" would hide the files without a dot.
            if (m == QLatin1String("*.*")) {
                motifs << QStringLiteral("*");
                continue;
            }
            motifs << m;
            // The lowercase form is added only when it differs, so "*.csv" is not listed twice.
            if (m.toLower() != m)
                motifs << m.toLower();
        }
        r << QStringLiteral("%1 (%2)").arg(morceaux[i], motifs.join(u' '));
    }
    return r;
}

namespace {
// Qt's own file dialog (where the desktop gives none) opens small, names and
// dates cut: more than half the screen, the names given two fifths of it.
// A native dialog ignores this.
void TaillerDialogue(QFileDialog& d, QWidget* parent)
{
    // With no parent the primary screen is used; with no screen at all the dialog keeps Qt's size.
    const QScreen* ecran = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!ecran)
        return;
    const QSize disponible = ecran->availableGeometry().size();
    // On a 1920×1080 available area: 1056×648, raised to the dialog's size hint if that is larger,
    // then capped at 1728×972.
    const QSize taille = QSize(disponible.width() * 11 / 20, disponible.height() * 3 / 5)
                             .expandedTo(d.sizeHint())
                             .boundedTo(disponible * 9 / 10);
    d.resize(taille);
    // findChild gives null when there is no such view, and the columns are then left as they are.
    if (auto* liste = d.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // At a width of 1056, column 0 gets 422 pixels and column 2 gets 150.
        liste->header()->resizeSection(0, taille.width() * 2 / 5);
        liste->header()->resizeSection(2, taille.width() / 7);
        // The dates take what is left.
        liste->header()->setStretchLastSection(true);
    }
}
}

QString TDialoguesStandard::FichierAOuvrir(QWidget* parent, const QString& titre, const QString& filtre,
                                           const QString& nomPropose, const QString& dossier)
{
    QFileDialog d(parent, titre, dossier);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also lets a name that does not exist be returned; the caller must cope with a
    // missing file.
    d.setFileMode(QFileDialog::AnyFile);
    d.setNameFilters(FiltresQt(filtre));
    // With an empty proposed name the selection is left alone.
    if (!nomPropose.isEmpty())
        d.selectFile(nomPropose);
    TaillerDialogue(d, parent);
    // Cancel and an empty selection both give the empty string the interface uses for cancelled.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().first();
}

QString TDialoguesStandard::FichierAEnregistrer(QWidget* parent, const QString& titre, const QString& filtre,
                                                const QString& nomPropose, const QString& extension,
                                                const QString& dossier)
{
    QFileDialog d(parent, titre, dossier);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // The replace question is the program's own, the same for every file written.
    d.setOption(QFileDialog::DontConfirmOverwrite);
    d.setNameFilters(FiltresQt(filtre));
    // Qt adds this suffix only when the typed name has none.
    d.setDefaultSuffix(extension);
    d.selectFile(nomPropose);
    TaillerDialogue(d, parent);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().first();
}

QString TDialoguesStandard::Dossier(QWidget* parent, const QString& titre, const QString& dossier)
{
    QFileDialog d(parent, titre, dossier);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    TaillerDialogue(d, parent);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().first();
}

bool TDialoguesStandard::Question(QWidget* parent, const QString& texte)
{
    QMessageBox boite(QMessageBox::Question, QStringLiteral("Confirmation"), TexteAffiche(texte),
                      QMessageBox::Yes | QMessageBox::No, parent);
    // No is the default, so Enter alone does not confirm.
    boite.setDefaultButton(QMessageBox::No);
    return boite.exec() == QMessageBox::Yes;
}

// One name gives the singular sentence; any other count, empty included, lists the names one per
// line under the plural sentence.
QString TexteRemplacer(const QString& dossier, const QStringList& noms)
{
    const QString ou = QDir::toNativeSeparators(dossier);
    if (noms.size() == 1)
        return QStringLiteral("Le fichier \"%1\" existe déjà dans le dossier \"%2\".\n\nVoulez-vous le remplacer ?")
            .arg(noms.first(), ou);
    return QStringLiteral("Ces fichiers existent déjà dans le dossier \"%1\" :\n%2\n\nVoulez-vous les remplacer ?")
        .arg(ou, noms.join(u'\n'));
}

bool TDialoguesStandard::Remplacer(QWidget* parent, const QString& dossier, const QStringList& noms)
{
    // No standard buttons: the two below carry French labels and are the only choices.
    QMessageBox boite(QMessageBox::Warning, QStringLiteral("Confirmation"), TexteAffiche(TexteRemplacer(dossier, noms)),
                      QMessageBox::NoButton, parent);
    QPushButton* remplacer = boite.addButton(QStringLiteral("&Remplacer"), QMessageBox::AcceptRole);
    QPushButton* annuler = boite.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    boite.setDefaultButton(annuler);
    boite.setEscapeButton(annuler);
    boite.exec();
    // Escape and the close box count as Annuler, so only a click on Remplacer gives true.
    return boite.clickedButton() == remplacer;
}

QString FichierAEnregistrerOuRemplacer(IDialogues* dialogues, QWidget* parent, const QString& titre,
                                       const QString& filtre, const QString& nomPropose, const QString& extension,
                                       const QString& dossier)
{
    // nom and ou start as the caller's proposal, then follow the user's last choice.
    QString nom = nomPropose, ou = dossier;
    for (;;) {
        // Goes through the interface, so a test double answers both the dialog and the replace
        // question.
        const QString fichier = dialogues->FichierAEnregistrer(parent, titre, filtre, nom, extension, ou);
        if (fichier.isEmpty())
            return fichier;
        const QFileInfo info(fichier);
        // A new file needs no question; an existing one is returned only when replacing is agreed.
        if (!info.exists() || dialogues->Remplacer(parent, info.absolutePath(), {info.fileName()}))
            return fichier;
        // Not replaced: the dialog again, where it was left.
        nom = info.fileName();
        ou = info.absolutePath();
    }
}

IDialogues::TChoixEnregistrement TDialoguesStandard::QuestionEnregistrer(QWidget* parent, const QString& texte)
{
    QMessageBox boite(QMessageBox::Question, QStringLiteral("Confirmation"), TexteAffiche(texte), QMessageBox::NoButton,
                      parent);
    QPushButton* enregistrer = boite.addButton(QStringLiteral("&Enregistrer"), QMessageBox::AcceptRole);
    // DestructiveRole keeps this button apart from the accept and reject roles.
    QPushButton* ignorer = boite.addButton(QStringLiteral("&Ne pas enregistrer"), QMessageBox::DestructiveRole);
    QPushButton* annuler = boite.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    boite.setDefaultButton(enregistrer);
    boite.setEscapeButton(annuler);
    boite.exec();
    if (boite.clickedButton() == enregistrer)
        return Enregistrer;
    // Anything other than the first two buttons, Escape included, is Annuler.
    return boite.clickedButton() == ignorer ? NePasEnregistrer : Annuler;
}

bool TDialoguesStandard::EditerDiscipline(TDialogueDiscipline* dialogue, TDiscco& record)
{
    return dialogue->Editer(record);
}

bool TDialoguesStandard::EditerReglagesComptes(TDialogueReglagesComptes* dialogue, TReglagesComptes& reglages)
{
    return dialogue->Editer(reglages);
}

// A window that is not a QDialog is not shown at all.
void TDialoguesStandard::Modal(QWidget* fenetre)
{
    if (auto* d = qobject_cast<QDialog*>(fenetre))
        d->exec();
}

// One checkbox per profile, in the order of TousLesProfils; the result keeps that order.
QList<TProfilComptes> TDialoguesStandard::ProfilsComptes(QWidget* parent)
{
    QDialog boite(parent);
    boite.setWindowTitle(QStringLiteral("Exporter pour un outil de comptes"));
    auto* disposition = new QVBoxLayout(&boite);
    disposition->addWidget(new QLabel(QStringLiteral("Fichiers à écrire, chacun au format que l'outil importe tel quel :")));
    QList<QPair<QCheckBox*, TProfilComptes>> cases;
    for (TProfilComptes p : TousLesProfils()) {
        auto* c = new QCheckBox(LibelleProfil(p));
        disposition->addWidget(c);
        cases << qMakePair(c, p);
    }
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Cancel gets a French label; OK keeps Qt's.
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    QPushButton* ok = boutons->button(QDialogButtonBox::Ok);
    // Starts disabled because no box is ticked; each toggle recomputes it from every box, so OK is
    // enabled only while at least one is ticked.
    ok->setEnabled(false);
    for (const auto& [c, p] : cases)
        QObject::connect(c, &QCheckBox::toggled, &boite, [&cases, ok] {
            ok->setEnabled(std::any_of(cases.cbegin(), cases.cend(), [](const auto& e) { return e.first->isChecked(); }));
        });
    QObject::connect(boutons, &QDialogButtonBox::accepted, &boite, &QDialog::accept);
    QObject::connect(boutons, &QDialogButtonBox::rejected, &boite, &QDialog::reject);
    disposition->addWidget(boutons);
    QList<TProfilComptes> choisis;
    if (boite.exec() != QDialog::Accepted)
        return choisis;
    for (const auto& [c, p] : cases)
        if (c->isChecked())
            choisis << p;
    return choisis;
}
