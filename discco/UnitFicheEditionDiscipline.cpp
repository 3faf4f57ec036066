/*
 * A modal dialog that edits one discipline record's code, label and abbreviation. Execute loads
 * the record into the three boxes and runs the dialog. It then writes the boxes back with "<" and
 * ">" removed, each cut to its field's capacity, and returns whether OK closed it. The boxes are
 * written back whichever way the dialog closed; only the returned flag tells the caller which it
 * was.
 */
#include "discco/UnitFicheEditionDiscipline.h"
#include "discco/Discco.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFicheEditionDiscipline::TFicheEditionDiscipline(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Ajout/Modification de discipline"));

    auto* groupe = new QGroupBox(QStringLiteral("Caractéristiques de la discipline"));
    auto* formulaire = new QFormLayout(groupe);
    formulaire->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    formulaire->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Widths follow the font's average character width: the code box is fixed at 14 characters,
    // and the discipline box is at least 50.
    const int caractere = fontMetrics().averageCharWidth();
    ECode = new QLineEdit;
    ECode->setFixedWidth(caractere * 14);
    EDiscipline = new QLineEdit;
    EDiscipline->setMinimumWidth(caractere * 50);
    EAbreviation = new QLineEdit;
    formulaire->addRow(QStringLiteral("Code :"), ECode);
    formulaire->addRow(QStringLiteral("Discipline :"), EDiscipline);
    formulaire->addRow(QStringLiteral("Abréviation :"), EAbreviation);

    btnOK = new QPushButton(QStringLiteral("&OK"));
    btnAnnuler = new QPushButton(QStringLiteral("Annuler"));
    // No button is auto-default, so no button becomes default just by taking focus; Enter is
    // handled by the connections below and by keyPressEvent.
    btnOK->setAutoDefault(false);
    btnAnnuler->setAutoDefault(false);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(btnOK);
    boutons->addStretch();
    boutons->addWidget(btnAnnuler);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(groupe);
    principal->addLayout(boutons);
    // SetFixedSize keeps the dialog at the layout's size hint, so it cannot be resized.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOK, &QPushButton::clicked, this, &TFicheEditionDiscipline::btnOKClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &TFicheEditionDiscipline::btnAnnulerClick);
    // Enter in a box acts as OK.
    for (QLineEdit* e : {ECode, EDiscipline, EAbreviation})
        connect(e, &QLineEdit::returnPressed, this, &TFicheEditionDiscipline::btnOKClick);
}

void TFicheEditionDiscipline::Charger(const TDiscco& record)
{
    // Reset here so that closing through the title bar's close button, which never calls
    // btnOKClick, returns false.
    ResultatEdition = false;
    ECode->setText(record.CodeTexte());
    EDiscipline->setText(record.DisciplineTexte());
    EAbreviation->setText(record.AbreviationTexte());
}

void TFicheEditionDiscipline::Restituer(TDiscco& record) const
{
    record.DefinirCode(SansChevrons(ECode->text()));
    record.DefinirDiscipline(SansChevrons(EDiscipline->text()));
    record.DefinirAbreviation(SansChevrons(EAbreviation->text()));
}

bool TFicheEditionDiscipline::Execute(TDiscco& record)
{
    Charger(record);
    exec();
    Restituer(record);
    return ResultatEdition;
}

void TFicheEditionDiscipline::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ECode->setFocus();
}

void TFicheEditionDiscipline::keyPressEvent(QKeyEvent* e)
{
    // No button is bound to Escape.
    if (e->key() == Qt::Key_Escape) {
        // Returning before QDialog::keyPressEvent keeps Escape from closing the dialog.
        e->ignore();
        return;
    }
    // Enter on a focused button presses it, Annuler as well as OK.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // This applies only when a push button has focus; otherwise the base class handles Enter.
        if (auto* bouton = qobject_cast<QPushButton*>(focusWidget())) {
            bouton->click();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

void TFicheEditionDiscipline::btnOKClick()
{
    ResultatEdition = true;
    done(QDialog::Accepted);
}

void TFicheEditionDiscipline::btnAnnulerClick()
{
    ResultatEdition = false;
    done(QDialog::Rejected);
}
