#include "app/Traductions.h"
#include "cli/Cli.h"
#include "platform/Console.h"
#include "settings/DossiersDonnees.h"
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    NommerApplication();
    ChargerTraductionsQt();
    PreparerConsole();
    // Unbuffered: a write that fails (full device, closed pipe) is known at once, with its reason.
    QFile sortie;
    if (!sortie.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 2;
    QTextStream erreurs(stderr);
    erreurs.setEncoding(QStringConverter::Utf8);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    const int statut = ExecuterLigneDeCommande(arguments, QCoreApplication::applicationDirPath(), sortie, erreurs);
    erreurs.flush();
    sortie.close();
    return statut;
}
