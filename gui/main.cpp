#include "app/Traductions.h"
#include "gui/Dialogues.h"
#include "gui/FenetrePrincipale.h"
#include "gui/LigneDeCommande.h"
#include "platform/Console.h"
#include "settings/DossiersDonnees.h"
#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    // --help and --version answer before any display is opened: over SSH there is none.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TLigneDeCommande ligne = AnalyserLigneDeCommande(arguments);
    if (!ligne.OuvrirFenetre) {
        PreparerConsole();
        std::fwrite(ligne.Sortie.constData(), 1, size_t(ligne.Sortie.size()), stdout);
        const QByteArray erreurs = ligne.Erreurs.toUtf8();
        std::fwrite(erreurs.constData(), 1, size_t(erreurs.size()), stderr);
        return ligne.Statut;
    }
    QApplication app(argc, argv);
    NommerApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.orvik.PlexaExport"));
    ChargerTraductionsQt();
    TDialoguesStandard dialogues;
    // The window chooses the data folders from the executable's one, and its place.
    TFenetrePrincipale fenetre(&dialogues, QCoreApplication::applicationDirPath());
    fenetre.show();

    // Files opened from the desktop load once the window is up, as if dropped on it.
    const QStringList fichiers = ligne.Fichiers;
    QTimer::singleShot(0, &fenetre, [&fenetre, fichiers] { fenetre.ImporterFichiersDeposes(fichiers); });
    return app.exec();
}
