#include "app/Lancement.h"
#include "app/Traductions.h"
#include "gui/Dialogues.h"
#include "gui/FenetrePrincipale.h"
#include "settings/DossiersDonnees.h"
#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    NommerApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.orvik.PlexaExport"));
    ChargerTraductionsQt();
    TDialoguesStandard dialogues;
    // The window chooses the data folders from the executable's one, and its place.
    TFenetrePrincipale fenetre(&dialogues, QCoreApplication::applicationDirPath());
    fenetre.show();

    // Files opened from the desktop load once the window is up, as if chosen in its menu.
    const QStringList fichiers = app.arguments().mid(1);
    QTimer::singleShot(0, &fenetre, [&fenetre, fichiers] {
        for (const QString& fichier : fichiers)
            fenetre.ImporterFichier(GenreImport(fichier), fichier);
    });
    return app.exec();
}
