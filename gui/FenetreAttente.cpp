#include "gui/FenetreAttente.h"
#include "gui/Apparence.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

TFenetreAttente::TFenetreAttente(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Patientez…"));
    setModal(false);
    AppliquerFond(this);

    m_sablier = new QLabel;
    m_sablier->setFixedSize(28, 28);
    m_sablier->setAttribute(Qt::WA_TranslucentBackground);

    m_message = new QLabel(QStringLiteral(
        "Selon les performances de l'ordinateur l'opération peut prendre quelques secondes"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    QFont f = m_message->font();
    f.setBold(true);
    m_message->setFont(f);
    m_message->setStyleSheet(QStringLiteral("color: black;"));
    // Two lines at the system font, whatever its size.
    m_message->setMinimumWidth(QFontMetrics(f).horizontalAdvance(m_message->text()) / 2
                               + QFontMetrics(f).averageCharWidth() * 6);

    m_nombre = new QLabel;
    m_nombre->setAlignment(Qt::AlignCenter);
    m_fermeture = new QLabel(QStringLiteral("Le programme se fermera à la fin de l'import."));
    m_fermeture->setAlignment(Qt::AlignCenter);
    m_fermeture->setVisible(false);

    m_boutonAnnuler = new QPushButton(QStringLiteral("Annuler"));
    m_boutonAnnuler->setAutoDefault(false);
    connect(m_boutonAnnuler, &QPushButton::clicked, this, &TFenetreAttente::Interrompre);

    auto* grille = new QGridLayout(this);
    grille->addWidget(m_sablier, 0, 0, Qt::AlignTop);
    grille->addWidget(m_message, 0, 1);
    grille->addWidget(m_nombre, 1, 0, 1, 2);
    grille->addWidget(m_fermeture, 2, 0, 1, 2);
    grille->addWidget(m_boutonAnnuler, 3, 0, 1, 2, Qt::AlignRight);
    // Its size follows the texts: a wrapped label needs the layout to ask its height for the width.
    grille->setSizeConstraint(QLayout::SetFixedSize);
    AfficherNombre(0);

    m_minuteur = new QTimer(this);
    m_minuteur->setInterval(50);
    connect(m_minuteur, &QTimer::timeout, this, &TFenetreAttente::AvancerSablier);
}

void TFenetreAttente::AfficherSablier(int n)
{
    QFile ressource(QStringLiteral(":/SABLIER%1").arg(n));
    QPixmap p;
    if (ressource.open(QIODevice::ReadOnly))
        p.loadFromData(ressource.readAll(), "PNG");
    m_sablier->setPixmap(p);
    m_imageAffichee = n;
}

QPixmap TFenetreAttente::Sablier() const { return m_sablier->pixmap(); }

bool TFenetreAttente::SablierTourne() const { return m_minuteur->isActive(); }

void TFenetreAttente::AfficherNombre(int personnesLues)
{
    m_nombre->setText(personnesLues < 2 ? QStringLiteral("%1 personne lue").arg(personnesLues)
                                        : QStringLiteral("%1 personnes lues").arg(personnesLues));
}

void TFenetreAttente::AnnoncerFermeture()
{
    m_fermeture->setVisible(true);
    // Hidden by its close box, it comes back to say so.
    if (!isVisible())
        show();
}

bool TFenetreAttente::FermetureAnnoncee() const { return !m_fermeture->isHidden(); }

void TFenetreAttente::Montrer()
{
    m_interrompu = false;
    m_boutonAnnuler->setEnabled(true);
    m_fermeture->setVisible(false);
    AfficherNombre(0);
    m_etapeSablier = 1;
    AfficherSablier(1);
    m_minuteur->start();
    adjustSize();
    if (parentWidget()) {
        const QRect r = parentWidget()->frameGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // A window manager maps the window a moment later: wait for it (a second
    // at most), then paint it at once, before the import keeps events waiting.
    QElapsedTimer attente;
    attente.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && attente.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    repaint();
    QApplication::processEvents();
}

void TFenetreAttente::AvancerSablier()
{
    AfficherSablier(m_etapeSablier);
    if (++m_etapeSablier > 8)
        m_etapeSablier = 1;
}

void TFenetreAttente::keyPressEvent(QKeyEvent* e)
{
    // Escape is Annuler here, not the hiding a dialog would do.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (m_boutonAnnuler->isEnabled())
            m_boutonAnnuler->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFenetreAttente::Interrompre()
{
    // The import stops at its next pump and closes the window itself.
    m_interrompu = true;
    m_boutonAnnuler->setEnabled(false);
}

void TFenetreAttente::Fermer()
{
    m_minuteur->stop();
    QApplication::processEvents();
    hide();
}
