#include "app/Traductions.h"
#include "cli/Cli.h"
#include "settings/DossiersDonnees.h"
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    NommerApplication();
    ChargerTraductionsQt();
    QTextStream sortie(stdout), erreurs(stderr);
    sortie.setEncoding(QStringConverter::Utf8);
    erreurs.setEncoding(QStringConverter::Utf8);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    return ExecuterLigneDeCommande(arguments, QCoreApplication::applicationDirPath(), sortie, erreurs);
}
