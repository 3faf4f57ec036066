#include "app/Traductions.h"
#include "app/UnitDialogues.h"
#include "app/UnitFichePrincipale.h"
#include "settings/DossiersDonnees.h"
#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    NommerApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.orvik.PlexaExport"));
    ChargerTraductionsQt();
    TDialoguesStandard dialogues;
    // The window chooses the data folders from the executable's one.
    TFichePrincipale fiche(&dialogues, QCoreApplication::applicationDirPath());
    if (QScreen* ecran = QGuiApplication::primaryScreen())
        fiche.move(ecran->availableGeometry().center() - fiche.rect().center());
    fiche.show();
    return app.exec();
}
