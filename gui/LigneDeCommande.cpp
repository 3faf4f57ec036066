/*
 * Turns the window program's arguments into a TLigneDeCommande using QCommandLineParser with only
 * -h/--help and -v/--version declared. An unknown option stops the program with status 1 and a
 * French message. Help or version stops it with status 0 and their text. Otherwise every
 * positional argument becomes a file to load.
 */
#include "gui/LigneDeCommande.h"
#include "settings/Version.h"
#include <QCommandLineParser>

namespace {

const QString Programme = QStringLiteral("plexa-export");

const char* const Aide =
    "Utilisation : plexa-export [FICHIER]...\n"
    "Ouvre la fenêtre d'Orvik PLEXA Export et y charge chaque FICHIER comme s'il y était\n"
    "déposé : l'export STS Web des personnels (XML) ou l'export des élèves (ZIP ou XML).\n"
    "Un fichier qui n'est ni l'un ni l'autre est signalé et rien n'en est chargé.\n"
    "\n"
    "Options :\n"
    "  -h, --help      affiche cette aide\n"
    "  -v, --version   affiche la version\n"
    "\n"
    "Après « -- », plus rien n'est une option. Sans fenêtre : plexa-export-cli.\n";

} // namespace

TLigneDeCommande AnalyserLigneDeCommande(const QStringList& arguments)
{
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    QCommandLineParser analyseur;
    analyseur.addOptions({aide, version});
    TLigneDeCommande r;
    if (!analyseur.parse(arguments)) {
        // Qt's own texts are French only where its catalogue is installed: name the fault ourselves.
        QStringList inconnues;
        // Single-letter names get one dash and longer ones two; for example "x" becomes "-x" and
        // "foo" becomes "--foo".
        for (const QString& nom : analyseur.unknownOptionNames())
            inconnues << (nom.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nom;
        // Qt's own error text is used only when the failure is not an unknown option.
        const QString probleme = inconnues.isEmpty() ? analyseur.errorText()
                                 : inconnues.size() == 1
                                     ? QStringLiteral("option inconnue : %1").arg(inconnues.first())
                                     : QStringLiteral("options inconnues : %1").arg(inconnues.join(QStringLiteral(", ")));
        r.OuvrirFenetre = false;
        r.Statut = 1;
        r.Erreurs = QStringLiteral("%1 : %2\nEssayez « %1 --help ».\n").arg(Programme, probleme);
        return r;
    }
    if (analyseur.isSet(aide) || analyseur.isSet(version)) {
        r.OuvrirFenetre = false;
        // When both options are given, the help is written and the version is not.
        r.Sortie = analyseur.isSet(aide) ? QByteArray(Aide) : (Programme + u' ' + VersionTexte + u'\n').toUtf8();
        return r;
    }
    // Everything after "--" is returned here as well, whatever its form.
    r.Fichiers = analyseur.positionalArguments();
    return r;
}
