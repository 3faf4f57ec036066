#include "gui/OngletPrenoms.h"
#include "gui/Apparence.h"
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

TOngletPrenoms::TOngletPrenoms(QWidget* parent) : QWidget(parent)
{
    AppliquerFond(this);
    m_editeur = new QPlainTextEdit;
    QFont police(QStringLiteral("Courier New"));
    police.setStyleHint(QFont::Monospace);
    police.setFixedPitch(true);
    m_editeur->setFont(police);
    m_editeur->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab in a first name would never match: Tab moves on, as in a form.
    m_editeur->setTabChangesFocus(true);
    AppliquerFond(m_editeur);
    connect(m_editeur, &QPlainTextEdit::textChanged, this, [this] { m_prenomsAJour = false; });

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_editeur);
}

void TOngletPrenoms::DefinirPrenoms(const QStringList& prenoms) { m_editeur->setPlainText(prenoms.join(u'\n')); }

QStringList TOngletPrenoms::Prenoms() const
{
    if (!m_prenomsAJour) {
        // The raw text: the plain-text form would turn no-break spaces into blanks.
        m_prenoms = m_editeur->document()->toRawText().split(QChar::ParagraphSeparator);
        m_prenomsAJour = true;
    }
    return m_prenoms;
}

bool TOngletPrenoms::Modifiee() const { return m_editeur->document()->isModified(); }

void TOngletPrenoms::MarquerEnregistree() { m_editeur->document()->setModified(false); }
