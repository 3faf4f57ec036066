/*
 * Implements a dialog that shows a discipline record in three fields: code, discipline and
 * abbreviation. Each field has a capacity taken from TDiscco and a hidden notice label beneath it.
 * Editer loads the record, runs the dialog modally, writes the fields back into the record in
 * either outcome, and returns whether it was confirmed. Each user edit passes through Corriger,
 * which compares the new text with the previous text kept in Avant. OK is enabled only while the
 * code is not empty, and accept also refuses a code that m_codePris reports as taken.
 */
#include "gui/DialogueDiscipline.h"
#include "discco/Discco.h"
#include "gui/Dialogues.h"
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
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
    // One character is one byte of the table's code page. The fields cut what
    // goes past it themselves (no maxLength), so that a long paste can be told.
    const struct {
        QLineEdit* Champ;
        int Capacite;
        const char* Libelle;
    } champs[] = {{m_code, TDiscco::CapaciteCode, "&Code\u00A0:"},
                  {m_discipline, TDiscco::CapaciteDiscipline, "&Discipline\u00A0:"},
                  {m_abreviation, TDiscco::CapaciteAbreviation, "A&bréviation\u00A0:"}};
    for (int i = 0; i < 3; ++i) {
        auto* avis = new QLabel;
        avis->setWordWrap(true);
        avis->hide();
        m_champs[i] = {champs[i].Champ, champs[i].Capacite, avis, QString()};
        formulaire->addRow(QString::fromUtf8(champs[i].Libelle), champs[i].Champ);
        formulaire->addRow(QString(), avis);
        // c points into the member array m_champs, so the lambdas may keep it for as long as the
        // dialog lives.
        TChamp* c = &m_champs[i];
        connect(c->Champ, &QLineEdit::textEdited, this, [this, c](const QString& texte) { Corriger(*c, texte); });
        connect(c->Champ, &QLineEdit::textChanged, this, [c] {
            // The field's text once the change is over, corrected or not: not the signal's.
            c->Avant = c->Champ->text();
        });
    }

    // Enter in a box presses OK, the default button; on a focused button, that button.
    m_boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(m_boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only the code field toggles OK, since the code is the only field that must not be empty.
    connect(m_code, &QLineEdit::textChanged, this, &TDialogueDiscipline::ActiverOK);
    ActiverOK();

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(groupe);
    principal->addWidget(m_boutons);
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* TDialogueDiscipline::AvisLongueur(QLineEdit* champ) const
{
    for (const TChamp& c : m_champs)
        if (c.Champ == champ)
            return c.Avis;
    return nullptr;
}

void TDialogueDiscipline::Corriger(TChamp& c, const QString& texte)
{
    // A control character typed or pasted (a word processor's line break is a
    // vertical tab) becomes a blank at once: the table's file cannot hold it.
    QString propre = texte;
    for (QChar& ch : propre)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            ch = u' ';
    int curseur = c.Champ->cursorPosition();
    // What was inserted lies between what the text kept at its start and at its end.
    const QString& avant = c.Avant;
    // Example: capacity 5 with Avant "abc", and "xyzw" pasted at the end gives "abcxyzw". That
    // makes debut 3, fin 0, insere 4 and garde 2, so the text becomes "abcxy", the cursor goes to
    // 5, and the notice reads 2 kept of 4 pasted.
    if (propre.size() > c.Capacite) {
        qsizetype debut = 0, fin = 0;
        while (debut < avant.size() && debut < propre.size() && avant[debut] == propre[debut])
            ++debut;
        // Both bounds subtract debut, so the common end never overlaps the common start when the
        // same character repeats.
        while (fin < avant.size() - debut && fin < propre.size() - debut
               && avant[avant.size() - 1 - fin] == propre[propre.size() - 1 - fin])
            ++fin;
        const qsizetype insere = propre.size() - debut - fin;
        // garde falls to 0 when the kept start and end already fill the capacity. Then nothing of
        // the insertion is kept.
        const qsizetype garde = qMax<qsizetype>(0, c.Capacite - debut - fin);
        propre = propre.left(debut) + propre.mid(debut, qMin(garde, insere)) + propre.right(fin);
        curseur = int(debut + qMin(garde, insere));
        // One typed character (insere at most 1) gets the shorter message without counts.
        c.Avis->setText(
            insere > 1 ? QStringLiteral("%1 caractères gardés sur les %2 collés\u00A0: ce champ n'en contient pas plus de %3.")
                             .arg(qMin(garde, insere))
                             .arg(insere)
                             .arg(c.Capacite)
                       : QStringLiteral("Ce champ ne contient pas plus de %1 caractères.").arg(c.Capacite));
        c.Avis->show();
    } else {
        c.Avis->hide();
    }
    // When nothing needed changing, the text and cursor are left alone. setText emits textChanged
    // but not textEdited, so Corriger is not re-entered.
    if (propre == texte)
        return;
    c.Champ->setText(propre);
    c.Champ->setCursorPosition(curseur);
}

void TDialogueDiscipline::Charger(const TDiscco& record)
{
    setResult(QDialog::Rejected);
    // Notices from a previous use of the dialog are hidden before the new record is shown.
    for (TChamp& c : m_champs)
        c.Avis->hide();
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
    // The taken-code check is optional and runs only when m_codePris is set. The code field is
    // then selected so it can be retyped.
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
    // Focus goes to the code field each time the dialog appears.
    m_code->setFocus();
}
