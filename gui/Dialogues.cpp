#include "gui/Dialogues.h"
#include "gui/DialogueDiscipline.h"
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
void Boite(QWidget* parent, QMessageBox::Icon icone, const QString& titre, const QString& texte,
           const QString& details = QString())
{
    QMessageBox boite(icone, titre, texte, QMessageBox::Ok, parent);
    boite.setDetailedText(details);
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

QStringList FiltresQt(const QString& filtre)
{
    const QStringList morceaux = filtre.split(u'|');
    QStringList r;
    for (int i = 0; i + 1 < morceaux.size(); i += 2) {
        QStringList motifs;
        for (const QString& m : morceaux[i + 1].split(u';', Qt::SkipEmptyParts)) {
            // "*.*" would hide the files without a dot.
            if (m == QLatin1String("*.*")) {
                motifs << QStringLiteral("*");
                continue;
            }
            motifs << m;
            if (m.toLower() != m)
                motifs << m.toLower();
        }
        r << QStringLiteral("%1 (%2)").arg(morceaux[i], motifs.join(u' '));
    }
    return r;
}

QString TDialoguesStandard::FichierAOuvrir(QWidget* parent, const QString& titre, const QString& filtre,
                                           const QString& nomPropose, const QString& dossier)
{
    QFileDialog d(parent, titre, dossier);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::AnyFile);
    d.setNameFilters(FiltresQt(filtre));
    if (!nomPropose.isEmpty())
        d.selectFile(nomPropose);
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
    d.setNameFilters(FiltresQt(filtre));
    d.setDefaultSuffix(extension);
    d.selectFile(nomPropose);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().first();
}

QString TDialoguesStandard::Dossier(QWidget* parent, const QString& titre, const QString& dossier)
{
    return QFileDialog::getExistingDirectory(parent, titre, dossier);
}

bool TDialoguesStandard::Question(QWidget* parent, const QString& texte)
{
    QMessageBox boite(QMessageBox::Question, QStringLiteral("Confirmation"), texte,
                      QMessageBox::Yes | QMessageBox::No, parent);
    boite.setDefaultButton(QMessageBox::No);
    return boite.exec() == QMessageBox::Yes;
}

IDialogues::TChoixEnregistrement TDialoguesStandard::QuestionEnregistrer(QWidget* parent, const QString& texte)
{
    QMessageBox boite(QMessageBox::Question, QStringLiteral("Confirmation"), texte, QMessageBox::NoButton, parent);
    QPushButton* enregistrer = boite.addButton(QStringLiteral("&Enregistrer"), QMessageBox::AcceptRole);
    QPushButton* ignorer = boite.addButton(QStringLiteral("&Ne pas enregistrer"), QMessageBox::DestructiveRole);
    QPushButton* annuler = boite.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    boite.setDefaultButton(enregistrer);
    boite.setEscapeButton(annuler);
    boite.exec();
    if (boite.clickedButton() == enregistrer)
        return Enregistrer;
    return boite.clickedButton() == ignorer ? NePasEnregistrer : Annuler;
}

bool TDialoguesStandard::EditerDiscipline(TDialogueDiscipline* dialogue, TDiscco& record)
{
    return dialogue->Editer(record);
}

void TDialoguesStandard::Modal(QWidget* fenetre)
{
    if (auto* d = qobject_cast<QDialog*>(fenetre))
        d->exec();
}
