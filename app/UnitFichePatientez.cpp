#include "app/UnitFichePatientez.h"
#include "app/UnitCouleurs.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

TFichePatientez::TFichePatientez(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Patientez ..."));
    setModal(false);
    AppliquerFond(this);

    Image1 = new QLabel;
    Image1->setFixedSize(28, 28);
    Image1->setAttribute(Qt::WA_TranslucentBackground);

    Msg = new QLabel(QStringLiteral(
        "Selon les performances de l'ordinateur l'opération peut prendre quelques secondes"));
    Msg->setAlignment(Qt::AlignCenter);
    Msg->setWordWrap(true);
    QFont f = Msg->font();
    f.setBold(true);
    Msg->setFont(f);
    Msg->setStyleSheet(QStringLiteral("color: black;"));
    // Two lines at the system font, whatever its size.
    Msg->setMinimumWidth(QFontMetrics(f).horizontalAdvance(Msg->text()) / 2 + QFontMetrics(f).averageCharWidth() * 6);

    Nombre = new QLabel;
    Nombre->setAlignment(Qt::AlignCenter);
    Fermeture = new QLabel(QStringLiteral("Le programme se fermera à la fin de l'import."));
    Fermeture->setAlignment(Qt::AlignCenter);
    Fermeture->setVisible(false);

    BtnAnnuler = new QPushButton(QStringLiteral("Annuler"));
    BtnAnnuler->setAutoDefault(false);
    connect(BtnAnnuler, &QPushButton::clicked, this, &TFichePatientez::Interrompre);

    auto* grille = new QGridLayout(this);
    grille->addWidget(Image1, 0, 0, Qt::AlignTop);
    grille->addWidget(Msg, 0, 1);
    grille->addWidget(Nombre, 1, 0, 1, 2);
    grille->addWidget(Fermeture, 2, 0, 1, 2);
    grille->addWidget(BtnAnnuler, 3, 0, 1, 2, Qt::AlignRight);
    // Its size follows the texts: a wrapped label needs the layout to ask its height for the width.
    grille->setSizeConstraint(QLayout::SetFixedSize);
    AfficherNombre(0);

    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &TFichePatientez::Timer1Timer);
}

void TFichePatientez::AfficheSablier(QLabel* image, int n)
{
    QFile ressource(QStringLiteral(":/SABLIER%1").arg(n));
    QPixmap p;
    if (ressource.open(QIODevice::ReadOnly))
        p.loadFromData(ressource.readAll(), "PNG");
    image->setPixmap(p);
}

void TFichePatientez::AfficherNombre(int personnesLues)
{
    Nombre->setText(personnesLues < 2 ? QStringLiteral("%1 personne lue").arg(personnesLues)
                                      : QStringLiteral("%1 personnes lues").arg(personnesLues));
}

void TFichePatientez::AnnoncerFermeture()
{
    Fermeture->setVisible(true);
    // Hidden by its close box, it comes back to say so.
    if (!isVisible())
        show();
}

void TFichePatientez::Montrer()
{
    m_interrompu = false;
    BtnAnnuler->setEnabled(true);
    Fermeture->setVisible(false);
    AfficherNombre(0);
    EtapeSablier = 1;
    AfficheSablier(Image1, 1);
    DerniereImage = 1;
    Timer1->start();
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

void TFichePatientez::Timer1Timer()
{
    AfficheSablier(Image1, EtapeSablier);
    DerniereImage = EtapeSablier;
    if (++EtapeSablier > 8)
        EtapeSablier = 1;
}

void TFichePatientez::Interrompre()
{
    // The import stops at its next pump and closes the window itself.
    m_interrompu = true;
    BtnAnnuler->setEnabled(false);
}

void TFichePatientez::Fermer()
{
    Timer1->stop();
    QApplication::processEvents();
    hide();
}
