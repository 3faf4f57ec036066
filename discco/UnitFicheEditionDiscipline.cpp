#include "discco/UnitFicheEditionDiscipline.h"
#include "discco/Discco.h"
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFicheEditionDiscipline::TFicheEditionDiscipline(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Ajout/Modification de discipline"));
    setFixedSize(471, 132);

    auto* groupe = new QGroupBox(QStringLiteral("Caractéristiques de la discipline"), this);
    groupe->setGeometry(0, 0, 471, 112);

    auto ligne = [groupe](const QString& libelle, int y, int largeur) {
        auto* e = new QLineEdit(groupe);
        e->setGeometry(80, y, largeur, 21);
        auto* l = new QLabel(libelle, groupe);
        l->setGeometry(0, y, 79, 21);
        // The labels' room is fixed by the boxes' place: keep them readable with larger system fonts.
        QFont f = l->font();
        if (QFontMetrics(f).horizontalAdvance(libelle) > 79) {
            f.setPointSizeF(f.pointSizeF() * 79 / QFontMetrics(f).horizontalAdvance(libelle));
            l->setFont(f);
        }
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(e);
        return e;
    };
    ECode = ligne(QStringLiteral("Code : "), 24, 107);
    EDiscipline = ligne(QStringLiteral("Discipline : "), 51, 379);
    EAbreviation = ligne(QStringLiteral("Abréviation : "), 78, 379);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setGeometry(0, 112, 80, 20);
    btnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    btnAnnuler->setGeometry(471 - 80, 112, 80, 20);
    btnOK->setAutoDefault(false);
    btnAnnuler->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TFicheEditionDiscipline::btnOKClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &TFicheEditionDiscipline::btnAnnulerClick);
    // Enter in a box acts as OK.
    for (QLineEdit* e : {ECode, EDiscipline, EAbreviation})
        connect(e, &QLineEdit::returnPressed, this, &TFicheEditionDiscipline::btnOKClick);
}

void TFicheEditionDiscipline::Charger(const TDiscco& record)
{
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
        e->ignore();
        return;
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
