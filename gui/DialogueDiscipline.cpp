#include "gui/DialogueDiscipline.h"
#include "discco/Discco.h"
#include "gui/Dialogues.h"
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDialogueDiscipline::TDialogueDiscipline(IDialogues* dialogues, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_dialogues(dialogues)
{
    setWindowTitle(QStringLiteral("Ajouter une discipline"));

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
    // One character is one byte of the table's code page.
    m_code->setMaxLength(TDiscco::CapaciteCode);
    m_discipline->setMaxLength(TDiscco::CapaciteDiscipline);
    m_abreviation->setMaxLength(TDiscco::CapaciteAbreviation);
    formulaire->addRow(QStringLiteral("&Code\u00A0:"), m_code);
    formulaire->addRow(QStringLiteral("&Discipline\u00A0:"), m_discipline);
    formulaire->addRow(QStringLiteral("A&bréviation\u00A0:"), m_abreviation);
    // A control character typed or pasted (a word processor's line break is a
    // vertical tab) becomes a blank at once: the table's file cannot hold it.
    for (QLineEdit* champ : {m_code, m_discipline, m_abreviation})
        connect(champ, &QLineEdit::textEdited, champ, [champ](const QString& texte) {
            QString propre = texte;
            for (QChar& c : propre)
                if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                    c = u' ';
            if (propre == texte)
                return;
            const int curseur = champ->cursorPosition();
            champ->setText(propre);
            champ->setCursorPosition(curseur);
        });

    // Enter in a box presses OK, the default button; on a focused button, that button.
    m_boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(m_boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_code, &QLineEdit::textChanged, this, &TDialogueDiscipline::ActiverOK);
    ActiverOK();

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

QString TDialogueDiscipline::Code() const { return SansChevrons(m_code->text()).trimmed(); }

void TDialogueDiscipline::ActiverOK() { m_boutons->button(QDialogButtonBox::Ok)->setEnabled(!Code().isEmpty()); }

void TDialogueDiscipline::accept()
{
    // Enter reaches here even while OK is greyed.
    if (Code().isEmpty())
        return;
    if (m_codePris && m_codePris(Code())) {
        m_dialogues->Erreur(this, QStringLiteral("Le code \"%1\" est déjà dans la table des disciplines.").arg(Code()));
        m_code->setFocus();
        m_code->selectAll();
        return;
    }
    QDialog::accept();
}

void TDialogueDiscipline::Restituer(TDiscco& record) const
{
    record.DefinirCode(Code());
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
