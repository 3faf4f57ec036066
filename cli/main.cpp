#include "app/Traductions.h"
#include "cli/Cli.h"
#include "platform/Console.h"
#include "platform/IdentiteFichier.h"
#include "settings/DossiersDonnees.h"
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    // First: what the application opens must not take a closed standard stream's number.
    PreparerConsole();
    QCoreApplication app(argc, argv);
    NommerApplication();
    ChargerTraductionsQt();
    // Unbuffered: a write that fails (full device, closed pipe) is known at once, with its reason.
    QFile sortie;
    if (!sortie.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 2;
    QTextStream erreurs(stderr);
    erreurs.setEncoding(QStringConverter::Utf8);
#ifndef Q_OS_WIN
    // A name that the system's encoding cannot make into text would, made back
    // into a name, lead to another file.
    for (int i = 1; i < argc; ++i)
        if (!NomSystemeFidele(argv[i])) {
            erreurs << "plexa-export-cli : le nom « " << QFile::decodeName(argv[i])
                    << " » n'est pas valide dans l'encodage du système : le fichier ne peut pas être désigné ainsi "
                       "(renommez-le).\n";
            return 2;
        }
#endif
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    const int statut = ExecuterLigneDeCommande(arguments, QCoreApplication::applicationDirPath(), sortie, erreurs);
    erreurs.flush();
    sortie.close();
    return statut;
}
