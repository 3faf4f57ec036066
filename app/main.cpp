#include "app/UnitDialogues.h"
#include "app/UnitFichePrincipale.h"
#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TDialoguesStandard dialogues;
    TFichePrincipale fiche(&dialogues, QCoreApplication::applicationDirPath());
    if (QScreen* ecran = QGuiApplication::primaryScreen())
        fiche.move(ecran->availableGeometry().center() - fiche.rect().center());
    fiche.show();
    return app.exec();
}
