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
    QFile sortie;
    if (!sortie.open(stdout, QIODevice::WriteOnly))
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
