#include "app/UnitFichePatientez.h"
#include "app/UnitCouleurs.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

TFichePatientez::TFichePatientez(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Patientez ..."));
    setFixedSize(330, 47);
    setModal(false);
    AppliquerFond(this);

    Image1 = new QLabel(this);
    Image1->setGeometry(8, 8, 28, 28);
    Image1->setAttribute(Qt::WA_TranslucentBackground);

    Msg = new QLabel(this);
    Msg->setGeometry(40, 8, 281, 26);
    Msg->setAlignment(Qt::AlignCenter);
    Msg->setWordWrap(true);
    QFont f = Msg->font();
    f.setBold(true);
    Msg->setFont(f);
    Msg->setStyleSheet(QStringLiteral("color: black;"));
    Msg->setText(QStringLiteral(
        "Selon les performances de l'ordinateur l'opération peut prendre quelques secondes"));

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

void TFichePatientez::Montrer()
{
    EtapeSablier = 1;
    AfficheSablier(Image1, 1);
    DerniereImage = 1;
    Timer1->start();
    if (parentWidget()) {
        const QRect r = parentWidget()->frameGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    QApplication::processEvents();
}

void TFichePatientez::Timer1Timer()
{
    AfficheSablier(Image1, EtapeSablier);
    DerniereImage = EtapeSablier;
    if (++EtapeSablier > 8)
        EtapeSablier = 1;
}

void TFichePatientez::Fermer()
{
    Timer1->stop();
    QApplication::processEvents();
    hide();
}
