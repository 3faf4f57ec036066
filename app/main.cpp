#include "app/Lancement.h"
#include "app/Traductions.h"
#include "app/UnitDialogues.h"
#include "app/UnitFichePrincipale.h"
#include "settings/DossiersDonnees.h"
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <utility>

namespace {

// The next file dialog answers with the file given on the command line.
class TDialoguesLancement : public TDialoguesStandard {
public:
    QString Fichier;

    QString FichierAOuvrir(QWidget* parent, const QString& titre, const QString& filtre,
                           const QString& nomPropose) override
    {
        if (!Fichier.isEmpty())
            return std::exchange(Fichier, QString());
        return TDialoguesStandard::FichierAOuvrir(parent, titre, filtre, nomPropose);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    NommerApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.orvik.PlexaExport"));
    ChargerTraductionsQt();
    TDialoguesLancement dialogues;
    // The window chooses the data folders from the executable's one.
    TFichePrincipale fiche(&dialogues, QCoreApplication::applicationDirPath());
    if (QScreen* ecran = QGuiApplication::primaryScreen())
        fiche.move(ecran->availableGeometry().center() - fiche.rect().center());
    fiche.show();

    // Files opened from the desktop load once the window is up, as if chosen in its menu.
    const QStringList fichiers = app.arguments().mid(1);
    QTimer::singleShot(0, &fiche, [&fiche, &dialogues, fichiers] {
        for (const QString& fichier : fichiers) {
            dialogues.Fichier = fichier;
            if (GenreImport(fichier) == TGenreImport::Personnels)
                fiche.Ouvrir1Click();
            else
                fiche.ChargerlefichierdesElvessansadresse1Click();
            dialogues.Fichier.clear();
        }
    });
    return app.exec();
}
