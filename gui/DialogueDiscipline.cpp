#include "gui/DialogueDiscipline.h"
#include "discco/Discco.h"
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

TDialogueDiscipline::TDialogueDiscipline(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Ajout/Modification de discipline"));

    auto* groupe = new QGroupBox(QStringLiteral("Caractéristiques de la discipline"));
    auto* formulaire = new QFormLayout(groupe);
    formulaire->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    formulaire->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const int caractere = fontMetrics().averageCharWidth();
    m_code = new QLineEdit;
    m_code->setFixedWidth(caractere * 14);
    m_discipline = new QLineEdit;
    m_discipline->setMinimumWidth(caractere * 50);
    m_abreviation = new QLineEdit;
    formulaire->addRow(QStringLiteral("Code :"), m_code);
    formulaire->addRow(QStringLiteral("Discipline :"), m_discipline);
    formulaire->addRow(QStringLiteral("Abréviation :"), m_abreviation);

    // Enter in a box presses OK, the default button; on a focused button, that button.
    m_boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(m_boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(groupe);
    principal->addWidget(m_boutons);
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

void TDialogueDiscipline::Charger(const TDiscco& record)
{
    setResult(QDialog::Rejected);
    m_code->setText(record.CodeTexte());
    m_discipline->setText(record.DisciplineTexte());
    m_abreviation->setText(record.AbreviationTexte());
}

void TDialogueDiscipline::Restituer(TDiscco& record) const
{
    record.DefinirCode(SansChevrons(m_code->text()));
    record.DefinirDiscipline(SansChevrons(m_discipline->text()));
    record.DefinirAbreviation(SansChevrons(m_abreviation->text()));
}

bool TDialogueDiscipline::Editer(TDiscco& record)
{
    Charger(record);
    const bool confirme = exec() == QDialog::Accepted;
    Restituer(record);
    return confirme;
}

void TDialogueDiscipline::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_code->setFocus();
}
