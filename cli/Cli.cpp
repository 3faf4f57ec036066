/*
 * Runs the program's work from a command line, without a window, and returns the exit status.
 * ExecuterLigneDeCommande first has Analyser turn the arguments into a TCommande, which stops the
 * run with 0, 1 or 2 for help, version or a usage error. It then starts a read-only TSession,
 * applies the settings and runs the steps in a fixed order: imports, CSV exports, logins and
 * account exports, comparisons, and last the details and the tree on standard output. Messages go
 * through TMessages on standard error. An input named "-" is read once by TEntreeStandard into a
 * temporary file that lives until the run ends. A status of 2 from any failing step wins over 3,
 * which --strict gives only for points to check.
 */
#include "cli/Cli.h"
#include "app/Comptes.h"
#include "app/Session.h"
#include "directory/Comparaison.h"
#include "directory/ImportEleves.h"
#include "directory/ImportPersonnels.h"
#include "export/ExportCSV.h"
#include "platform/IdentiteFichier.h"
#include "export/ExportComparaison.h"
#include "platform/ArchiveZip.h"
#include "platform/EcritureFichier.h"
#include <QFile>
#include "settings/Configuration.h"
#include "settings/Version.h"
#include "text/Normalisation.h"
#include "text/TexteASCII.h"
#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QIODevice>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>
#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Used as the prefix of usage errors and quiet messages, in the version line, and as the first
// argument handed to QCommandLineParser, which expects a program name there.
const QString Programme = QStringLiteral("plexa-export-cli");

// Printed alone when no argument is given, and before Aide for --help.
const char* const Synopsis =
    "Utilisation : plexa-export-cli [--app-dir DOSSIER] [--set CLÉ=VALEUR]... [--date AAAA-MM-JJ]\n"
    "                               [--staff FICHIER]... [--students FICHIER]...\n"
    "                               [--export GROUPE[/NOEUD]=FICHIER]...\n"
    "                               [--export-each GROUPE=DOSSIER]...\n"
    "                               [--export-accounts PROFIL=DOSSIER]... [--logins FICHIER]\n"
    "                               [--compare-staff FICHIER] [--compare-students FICHIER]\n"
    "                               [--changes DOSSIER] [--details] [--tree] [--strict] [--quiet]\n";

const char* const Aide =
    "Fait sans fenêtre ce que fait plexa-export : démarrage, réglages, imports dans l'ordre de la\n"
    "ligne de commande, exports dans l'ordre de la ligne de commande, puis l'arbre. Les messages\n"
    "vont sur la sortie d'erreur.\n"
    "\n"
    "Options :\n"
    "  --app-dir DOSSIER        dossier de DISCCO.XML, PLEXAExport.xml et PrenomsAccentues.TXT, lus\n"
    "                           et jamais écrits (par défaut : ceux de la fenêtre), et du registre\n"
    "                           des logins Logins.csv, écrit seulement par --export-accounts\n"
    "  --set CLÉ=0|1            change une option pour cette exécution ; CLÉ : AccentuerPrenoms,\n"
    "                           UtiliserDISCCOXML, TraiterCaseNomPrenom,\n"
    "                           TraiterFormatDateDeNaissance, AjouterEnteteCSV,\n"
    "                           IgnorerElevesSortis, ExportCSVUTF8\n"
    "  --set CLÉ=VALEUR         change un réglage des comptes pour cette exécution :\n"
    "                           ModeleLogin=prenom.nom|p.nom|nom.prenom (modèle des logins),\n"
    "                           LongueurLogin=8 à 64 (longueur maximale des logins, 20 par défaut),\n"
    "                           DomaineMessagerie=DOMAINE (courriel login@DOMAINE ; vide : aucun),\n"
    "                           BaseLDAP=DN (base de l'annuaire LDAP, par défaut\n"
    "                           dc=etablissement,dc=local)\n"
    "  --date AAAA-MM-JJ        jour auquel les DATE_SORTIE des élèves sont comparées (par défaut :\n"
    "                           aujourd'hui)\n"
    "  --staff FICHIER          charge l'export des personnels STS Web (XML)\n"
    "  --students FICHIER       charge l'export des élèves (ZIP ou XML)\n"
    "                           FICHIER - (ici et pour --compare-…) : l'entrée standard\n"
    "  --export GROUPE=FICHIER  écrit le groupe GROUPE (Professeurs, Administration, ?, Eleves) en\n"
    "                           CSV après tous les imports ; FICHIER - : la sortie standard\n"
    "  --export GROUPE/NOEUD=FICHIER\n"
    "                           écrit seulement la classe ou le sous-groupe NOEUD du groupe\n"
    "  --export-each GROUPE=DOSSIER\n"
    "                           écrit chaque classe ou sous-groupe du groupe dans son fichier\n"
    "                           DOSSIER/NOEUD.CSV (dossier créé au besoin, fichiers remplacés)\n"
    "  --export-accounts PROFIL=DOSSIER\n"
    "                           écrit dans DOSSIER (créé au besoin, fichiers remplacés) les fichiers\n"
    "                           qu'un outil de comptes importe tels quels, avec les logins du\n"
    "                           registre ; PROFIL : ent (Eleves.csv, Enseignants.csv,\n"
    "                           Personnels.csv), google et microsoft (Eleves.csv, Personnels.csv ;\n"
    "                           domaine DomaineMessagerie demandé), ldif (comptes.ldif), groupes\n"
    "                           (Groupes.csv). Les logins nouveaux sont ajoutés au registre.\n"
    "  --logins FICHIER         registre des logins à utiliser au lieu de Logins.csv du dossier\n"
    "                           de données\n"
    "  --compare-staff FICHIER  compare les personnels chargés avec un export précédent\n"
    "  --compare-students FICHIER\n"
    "                           compare les élèves chargés avec un export précédent (ZIP ou XML)\n"
    "                           Le fichier précédent est lu comme par un import, dans un arbre à\n"
    "                           part ; les nombres d'arrivées, de départs, de changements de classe\n"
    "                           et d'identité vont sur la sortie d'erreur.\n"
    "  --changes DOSSIER        écrit les listes de chaque comparaison dans DOSSIER (créé s'il\n"
    "                           manque) : Eleves-Arrivees.CSV, Eleves-Departs.CSV,\n"
    "                           Eleves-ChangementsClasse.CSV, Eleves-ChangementsIdentite.CSV, et\n"
    "                           les quatre mêmes en Personnels-\n"
    "  --details                écrit la fiche de chaque personne (le texte que la fenêtre montre\n"
    "                           d'un double clic), dans l'ordre de l'arbre, séparées par une ligne\n"
    "                           vide (UTF-8), sur la sortie standard, avant l'arbre\n"
    "  --tree                   écrit tout l'arbre (UTF-8) sur la sortie standard, à la fin\n"
    "  --strict                 code de retour 3 quand un import ou une comparaison trouve des\n"
    "                           points à vérifier (lignes « Attention : » après son résumé)\n"
    "  -q, --quiet              n'écrit que les avertissements et les erreurs, chacun précédé du nom\n"
    "                           du programme et du fichier concerné\n"
    "  -h, --help               affiche cette aide\n"
    "  -v, --version            affiche la version\n"
    "\n"
    "« --option=valeur » vaut « --option valeur » ; après « -- », plus rien n'est une option.\n"
    "Code de retour : 0 succès, 1 erreur d'utilisation, 2 échec d'un import, d'un export ou d'une\n"
    "comparaison (fichier précédent refusé, liste impossible à écrire), 3 points à vérifier avec\n"
    "--strict (2 l'emporte).\n";

// One import, kept in command-line order so that --staff and --students run interleaved as they
// were typed.
struct TEtape {
    enum { Personnels, Eleves } Type;
    QString Fichier;
};

// One --export or --export-each, with the text before "=" split into a group and, for --export
// only, a node.
struct TExport {
    QString Groupe;
    // Set only when the group text held a "/", and never for Chaque, which always works on a whole
    // group.
    bool UnNoeud = false; // only the level-2 node Noeud of the group
    QString Noeud;
    QString Fichier;      // "-": standard output; a folder for Chaque
    bool Chaque = false;
};

// What the command line asks for, in the order the steps run.
struct TCommande {
    QString Dossier; // empty: the window's lookup
    // The --set boolean options by key, in command-line order; the value is true for "1" and false
    // for "0", the only two values accepted.
    std::vector<std::pair<QString, bool>> Reglages;
    // The account settings, already checked, in command-line order.
    std::vector<std::pair<QString, QString>> ReglagesComptes;
    std::vector<TEtape> Etapes;
    std::vector<TExport> Exports;
    QList<TCibleComptes> Comptes; // --export-accounts, in command-line order
    QString Logins;               // --logins; empty: the data folder's registry
    // The earlier exports to compare with; empty: no comparison of that kind.
    QString ComparerEleves, ComparerPersonnels;
    QString DossierChangements; // empty: the counts only
    bool Arbre = false;
    bool Details = false; // --details
    bool Calme = false; // --quiet
    QDate DateReference; // invalid: today
    bool Strict = false; // points to check make the run fail
};

// Messages on standard error. Quiet: only warnings and errors, each naming the program and its file,
// so that a batch's log says which run and which file.
struct TMessages {
    QTextStream& Flux;
    bool Calme = false;

    // Names from the files and the command line reach the terminal with their
    // control characters made visible.
    void Information(const QString& message)
    {
        // Quiet mode drops information entirely; only Probleme still writes.
        if (!Calme)
            Flux << ControlesVisibles(message, true) << '\n';
    }
    void Probleme(const QString& fichier, const QString& message)
    {
        // Only in quiet mode is the line prefixed, for example "plexa-export-cli :
        // C:\in\eleves.zip : ..."; with an empty file name only the program name is prefixed, and
        // without quiet mode the message stands alone.
        if (Calme)
            Flux << Programme << " : "
                 << (fichier.isEmpty() ? QString() : ControlesVisibles(QDir::toNativeSeparators(fichier)) + " : ");
        Flux << ControlesVisibles(message, true) << '\n';
    }
};

// A write to the standard output that fails (full device, closed pipe) is an error with the system's reason.
bool EcrireSortie(QIODevice& sortie, const QByteArray& octets, TMessages& messages)
{
    // Written straight to the descriptor, for the system's own reason when it fails.
    auto* fichier = qobject_cast<QFile*>(&sortie);
    // A positive code is a system error handed to RaisonEchecSortie for its text. A negative code
    // falls back to QIODevice::write, which must write every byte; that includes the -1 used when
    // the device is not a QFile with an open descriptor.
    const int code = fichier && fichier->handle() >= 0 ? EcrireDescripteur(fichier->handle(), octets) : -1;
    if (code == 0 || (code < 0 && sortie.write(octets) == octets.size()))
        return true;
    // The error stream is flushed at once so that the reason shows even if the run stops soon
    // after.
    messages.Probleme(QString(), MessageImpossibleEcrire(QStringLiteral("sur la sortie standard"),
                                                         code > 0 ? RaisonEchecSortie(code) : sortie.errorString()));
    messages.Flux.flush();
    return false;
}

// Appends the subtree in pre-order, one line per node, indented two spaces per level: the root at
// column 0, a group under it at 2, a class under that group at 4.
void ImprimerArbre(const TNoeud* n, int niveau, QByteArray& sortie)
{
    sortie += QString(niveau * 2, u' ').toUtf8() + ControlesVisibles(n->Texte()).toUtf8() + '\n';
    for (int i = 0; i < n->NombreEnfants(); ++i)
        ImprimerArbre(n->Enfant(i), niveau + 1, sortie);
}

// "-" as an input file: the standard input, read once into a file of ours
// (readable by us only, removed at the end) within an archive entry's budget,
// then read as any file; messages name it "-" again.
class TEntreeStandard {
public:
    // Only the exact text "-" means standard input; "./-" or " -" are ordinary file names.
    static bool Designe(const QString& fichier) { return fichier == QLatin1String("-"); }

    // The file to read for "-"; empty with the refusal in *erreur.
    QString Chemin(QString* erreur)
    {
        // Standard input is read on the first call only; each later call, such as
        // --compare-students - after --students -, gets the same file or the same refusal.
        if (!m_lue) {
            m_lue = true;
            Lire();
        }
        *erreur = m_erreur;
        // On a refusal the path is empty, which the caller takes as "nothing to read".
        return m_erreur.isEmpty() ? m_fichier->fileName() : QString();
    }

    // A message of the reading, the file it read named as the user did.
    QString Message(const QString& message) const
    {
        // Replaces the temporary file's native path inside a message with Nom, so an import's text
        // names the input as "-" rather than a path the user never gave.
        return m_fichier ? QString(message).replace(QDir::toNativeSeparators(m_fichier->fileName()), Nom) : message;
    }

private:
    void Lire()
    {
        // QTemporaryFile removes its file when destroyed, which here is when the TEntreeStandard
        // owning it goes out of scope at the end of the run.
        m_fichier = std::make_unique<QTemporaryFile>();
        QFile entree;
        // Standard input is opened unbuffered on its descriptor, so each read returns what the
        // pipe or file holds without an extra Qt buffer.
        if (!m_fichier->open() || !entree.open(fileno(stdin), QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            m_erreur = QStringLiteral("Impossible de lire l'entrée standard : %1").arg(m_fichier->errorString());
            return;
        }
        // Read in chunks of 1 << 20 bytes, that is 1 MiB, reused for every read.
        QByteArray morceau(1 << 20, Qt::Uninitialized);
        qint64 total = 0;
        for (;;) {
            const qint64 n = entree.read(morceau.data(), morceau.size());
            if (n < 0) {
                m_erreur = QStringLiteral("Impossible de lire l'entrée standard : %1").arg(entree.errorString());
                return;
            }
            // A read of 0 is the end of the input; only then does the loop leave normally.
            if (n == 0)
                break;
            total += n;
            // The total is checked before the write, so the chunk that crosses the archive entry
            // limit is never written to the file. The message gives the limit in megabytes,
            // because >> 20 divides by 1 MiB.
            if (total > TArchiveZip::TailleMaxEntree) {
                m_erreur = QStringLiteral("L'entrée standard dépasse %1 Mo : elle n'est pas lue.")
                               .arg(TArchiveZip::TailleMaxEntree >> 20);
                return;
            }
            if (m_fichier->write(morceau.constData(), n) != n) {
                m_erreur = MessageImpossibleEcrire(QDir::toNativeSeparators(m_fichier->fileName()),
                                                   m_fichier->errorString());
                return;
            }
        }
        // Flushed so that the importer, which opens the file again by its path, sees every byte
        // written here.
        if (!m_fichier->flush())
            m_erreur = MessageImpossibleEcrire(QDir::toNativeSeparators(m_fichier->fileName()), m_fichier->errorString());
    }

    // The name of the input in rewritten messages and, through the caller, the name shown for "-".
    const QString Nom = QStringLiteral("« - » (entrée standard)");
    bool m_lue = false;
    // Null until the first Chemin; Message tests it so that messages are left untouched when
    // standard input was never read.
    std::unique_ptr<QTemporaryFile> m_fichier;
    QString m_erreur;
};

// Every usage error ends the run with status 1 and points to --help.
int ErreurUsage(QTextStream& erreurs, const QString& probleme)
{
    erreurs << Programme << " : " << ControlesVisibles(probleme) << "\nEssayez « " << Programme << " --help ».\n";
    erreurs.flush();
    return 1;
}

// The parser's own error texts are Qt's (French only where its catalogue is
// installed): name the fault ourselves.
QString ProblemeAnalyse(const QCommandLineParser& analyseur, const QStringList& arguments,
                        const QList<QCommandLineOption>& options)
{
    // A one-letter name gets one dash and a longer one two, so "q" shows as "-q" and "quiet" as
    // "--quiet".
    auto tirets = [](const QString& nom) { return (nom.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nom; };
    const QStringList inconnues = analyseur.unknownOptionNames();
    if (inconnues.size() == 1)
        return QStringLiteral("option inconnue : %1").arg(tirets(inconnues.first()));
    if (!inconnues.isEmpty()) {
        QStringList noms;
        for (const QString& n : inconnues)
            noms << tirets(n);
        return QStringLiteral("options inconnues : %1").arg(noms.join(QStringLiteral(", ")));
    }
    // Finds a declared option by any of its names, for example "quiet" or "q" for the same option.
    auto option = [&options](const QString& nom) -> const QCommandLineOption* {
        for (const QCommandLineOption& o : options)
            if (o.names().contains(nom))
                return &o;
        return nullptr;
    };
    // Arguments after "--" are positional, so they are not searched for a misused option.
    for (const QString& a : arguments) {
        if (a == QLatin1String("--"))
            break;
        const int egal = a.indexOf(u'=');
        // The check egal > 2 demands a non-empty name between "--" and "=". For "--tree=1", "tree"
        // takes no value and the message is "l'option --tree ne prend pas de valeur".
        if (a.startsWith(QLatin1String("--")) && egal > 2) {
            const QCommandLineOption* o = option(a.mid(2, egal - 2));
            if (o && o->valueName().isEmpty())
                return QStringLiteral("l'option %1 ne prend pas de valeur").arg(a.left(egal));
        }
    }
    const QString derniere = arguments.isEmpty() ? QString() : arguments.last();
    // A valued option as the last argument had nothing after it; "--staff" alone gives "il manque
    // FICHIER après --staff".
    if (const QCommandLineOption* o = derniere.startsWith(QLatin1String("--")) ? option(derniere.mid(2)) : nullptr)
        return QStringLiteral("il manque %1 après %2").arg(o->valueName(), derniere);
    // Anything else falls back to Qt's own text.
    return analyseur.errorText();
}

// Reads the command line into the steps; returns the exit status when the run
// stops there (help, version, usage error), -1 to go on.
int Analyser(const QStringList& arguments, TCommande& c, QIODevice& sortie, QTextStream& erreurs)
{
    // Options with an empty value name are flags; the others take one value and may be repeated,
    // each occurrence adding to values().
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption arbre(QStringLiteral("tree"), QString());
    const QCommandLineOption details(QStringLiteral("details"), QString());
    const QCommandLineOption dossier(QStringLiteral("app-dir"), QString(), QStringLiteral("DOSSIER"));
    const QCommandLineOption reglage(QStringLiteral("set"), QString(), QStringLiteral("CLÉ=VALEUR"));
    const QCommandLineOption logins(QStringLiteral("logins"), QString(), QStringLiteral("FICHIER"));
    const QCommandLineOption personnels(QStringLiteral("staff"), QString(), QStringLiteral("FICHIER"));
    const QCommandLineOption eleves(QStringLiteral("students"), QString(), QStringLiteral("FICHIER"));
    const QCommandLineOption exporter(QStringLiteral("export"), QString(), QStringLiteral("GROUPE=FICHIER"));
    const QCommandLineOption chaque(QStringLiteral("export-each"), QString(), QStringLiteral("GROUPE=DOSSIER"));
    const QCommandLineOption comparerPersonnels(QStringLiteral("compare-staff"), QString(), QStringLiteral("FICHIER"));
    const QCommandLineOption comparerEleves(QStringLiteral("compare-students"), QString(), QStringLiteral("FICHIER"));
    const QCommandLineOption changements(QStringLiteral("changes"), QString(), QStringLiteral("DOSSIER"));
    const QCommandLineOption comptes(QStringLiteral("export-accounts"), QString(), QStringLiteral("PROFIL=DOSSIER"));
    const QCommandLineOption date(QStringLiteral("date"), QString(), QStringLiteral("AAAA-MM-JJ"));
    const QCommandLineOption strict(QStringLiteral("strict"), QString());
    const QCommandLineOption calme({QStringLiteral("q"), QStringLiteral("quiet")}, QString());
    const QList<QCommandLineOption> options{aide,     version, arbre,  dossier,           reglage,        personnels,
                                            eleves,   exporter, chaque, comparerPersonnels, comparerEleves, changements,
                                            date,     strict,   calme,  details,            comptes,        logins};

    if (arguments.isEmpty()) {
        erreurs << Synopsis << "Essayez « " << Programme << " --help ».\n";
        erreurs.flush();
        return 1;
    }
    QCommandLineParser analyseur;
    analyseur.addOptions(options);
    // Qt takes the first element as the program name, so Programme is put in front of the user's
    // arguments.
    if (!analyseur.parse(QStringList{Programme} + arguments))
        return ErreurUsage(erreurs, ProblemeAnalyse(analyseur, arguments, options));
    // Every input goes through an option, so any bare argument is a usage error.
    if (!analyseur.positionalArguments().isEmpty())
        return ErreurUsage(erreurs, QStringLiteral("argument inattendu : %1").arg(analyseur.positionalArguments().first()));
    TMessages messages{erreurs};
    // Help and version are written to standard output only after parsing succeeded, and end the
    // run with 0, or 2 if that write fails.
    if (analyseur.isSet(aide))
        return EcrireSortie(sortie, QByteArray(Synopsis) + Aide, messages) ? 0 : 2;
    if (analyseur.isSet(version))
        return EcrireSortie(sortie, (Programme + u' ' + VersionTexte + u'\n').toUtf8(), messages) ? 0 : 2;

    c.Arbre = analyseur.isSet(arbre);
    c.Details = analyseur.isSet(details);
    c.Strict = analyseur.isSet(strict);
    c.Calme = analyseur.isSet(calme);
    if (analyseur.isSet(dossier)) {
        // Repeated --app-dir: the last value counts, and it must not be empty.
        c.Dossier = analyseur.values(dossier).last();
        if (c.Dossier.isEmpty())
            return ErreurUsage(erreurs, QStringLiteral("--app-dir attend un dossier"));
    }
    for (const QString& v : analyseur.values(reglage)) {
        // Without "=", egal is -1; the key is then the whole text and the value check below
        // rejects it.
        const int egal = v.indexOf(u'=');
        const QString cle = v.left(egal), val = v.mid(egal + 1);
        // A scratch TOptions is used only to check the key and value; nothing is applied until the
        // session exists, where the saved pairs are replayed.
        TOptions essai;
        const QStringList clesComptes(std::begin(TReglagesComptes::Cles), std::end(TReglagesComptes::Cles));
        // Account keys are tried first and take free values checked by DefinirReglageComptes, for
        // example "LongueurLogin=30". Every other key must name a boolean option and have the
        // value 0 or 1.
        if (egal > 0 && clesComptes.contains(cle)) {
            QString probleme;
            if (!DefinirReglageComptes(essai, cle, val, &probleme))
                return ErreurUsage(erreurs, probleme);
            c.ReglagesComptes.emplace_back(cle, val);
            continue;
        }
        // The error lists the boolean keys, and adds the account keys when the key given is not a
        // boolean option, so a mistyped key shows both lists.
        if (egal < 0 || !essai.ParCle(cle) || (val != QLatin1String("0") && val != QLatin1String("1")))
            return ErreurUsage(erreurs, QStringLiteral("réglage incorrect : %1 (CLÉ=0 ou CLÉ=1 attendu, CLÉ parmi %2)%3")
                                            .arg(v,
                                                 QStringList(std::begin(TOptions::Cles), std::end(TOptions::Cles))
                                                     .join(QStringLiteral(", ")),
                                                 essai.ParCle(cle) ? QString()
                                                                   : QStringLiteral(" ; ou CLÉ=VALEUR, CLÉ parmi ")
                                                                         + clesComptes.join(QStringLiteral(", "))));
        c.Reglages.emplace_back(cle, val == QLatin1String("1"));
    }
    // Each one must be a day; the last one counts.
    for (const QString& v : analyseur.values(date)) {
        // DateISOStricte must give a valid day for each value; an invalid one stops the run even
        // if a later one is valid.
        c.DateReference = DateISOStricte(v);
        if (!c.DateReference.isValid())
            return ErreurUsage(erreurs, QStringLiteral("date incorrecte : %1 (AAAA-MM-JJ attendu, un jour qui existe)").arg(v));
    }
    // The exports run in command-line order, --export and --export-each interleaved.
    const QStringList exports = analyseur.values(exporter), exportsChaque = analyseur.values(chaque);
    qsizetype x = 0, xc = 0;
    // optionNames() lists one name per occurrence, in command-line order, and values() keeps the
    // same order per option. So two counters pair them up: "--export A=a --export-each B=b
    // --export C=c" gives exports[0], exportsChaque[0], exports[1].
    for (const QString& nom : analyseur.optionNames()) {
        if (nom != QLatin1String("export") && nom != QLatin1String("export-each"))
            continue;
        TExport exp;
        exp.Chaque = nom == QLatin1String("export-each");
        const QString v = exp.Chaque ? exportsChaque.at(xc++) : exports.at(x++);
        const int egal = v.indexOf(u'=');
        // Refuses text with no "=", starting with "=" (empty group) or ending with "=" (empty file
        // or folder).
        if (egal < 1 || egal == v.size() - 1)
            return ErreurUsage(erreurs, QStringLiteral("export incorrect : %1 (%2 attendu)")
                                            .arg(v, exp.Chaque ? QStringLiteral("GROUPE=DOSSIER")
                                                               : QStringLiteral("GROUPE=FICHIER")));
        // The group is split at the first "=", so a file name may hold "=" but a group or node
        // text may not.
        exp.Groupe = v.left(egal);
        exp.Fichier = v.mid(egal + 1);
        // Group names hold no "/"; a node's text may.
        const int barre = exp.Chaque ? -1 : int(exp.Groupe.indexOf(u'/'));
        if (barre >= 0) {
            exp.UnNoeud = true;
            exp.Noeud = exp.Groupe.mid(barre + 1);
            exp.Groupe.truncate(barre);
        }
        c.Exports.push_back(exp);
    }
    for (const QString& v : analyseur.values(comptes)) {
        const int egal = v.indexOf(u'=');
        const std::optional<TProfilComptes> profil = ProfilParNom(v.left(egal));
        // An unknown profile, an empty profile or an empty folder all get the same message, which
        // lists every profile name.
        if (egal < 1 || egal == v.size() - 1 || !profil) {
            QStringList noms;
            for (TProfilComptes p : TousLesProfils())
                noms << NomProfil(p);
            return ErreurUsage(erreurs, QStringLiteral("export de comptes incorrect : %1 (PROFIL=DOSSIER attendu, PROFIL parmi %2)")
                                            .arg(v, noms.join(QStringLiteral(", "))));
        }
        c.Comptes << TCibleComptes{*profil, v.mid(egal + 1)};
    }
    // Given twice, the last one counts.
    for (const auto& [option, valeur] : {std::pair{&comparerPersonnels, &c.ComparerPersonnels},
                                         std::pair{&comparerEleves, &c.ComparerEleves},
                                         std::pair{&changements, &c.DossierChangements},
                                         std::pair{&logins, &c.Logins}}) {
        // Each of these four options is optional and keeps its last value; an empty one is
        // refused, worded by its long name, for example "--logins attend un fichier".
        if (!analyseur.isSet(*option))
            continue;
        *valeur = analyseur.values(*option).last();
        if (valeur->isEmpty())
            return ErreurUsage(erreurs, QStringLiteral("--%1 attend un %2")
                                            .arg(option->names().first(),
                                                 option == &changements ? QStringLiteral("dossier")
                                                                        : QStringLiteral("fichier")));
    }
    // The change lists come only from a comparison, so --changes without either --compare option
    // is a usage error.
    if (!c.DossierChangements.isEmpty() && c.ComparerPersonnels.isEmpty() && c.ComparerEleves.isEmpty())
        return ErreurUsage(erreurs, QStringLiteral("--changes demande --compare-staff ou --compare-students"));
    // The imports run in command-line order, --staff and --students interleaved.
    const QStringList fichiersPersonnels = analyseur.values(personnels), fichiersEleves = analyseur.values(eleves);
    qsizetype p = 0, e = 0;
    // Empty file names are refused before any step is built, so no import runs on a bad command
    // line.
    for (const QString& f : fichiersPersonnels + fichiersEleves)
        if (f.isEmpty())
            return ErreurUsage(erreurs, QStringLiteral("--staff et --students attendent un fichier"));
    // The same pairing of names and per-option values as for the exports keeps the imports in
    // command-line order.
    for (const QString& nom : analyseur.optionNames()) {
        if (nom == QLatin1String("staff"))
            c.Etapes.push_back({TEtape::Personnels, fichiersPersonnels.at(p++)});
        else if (nom == QLatin1String("students"))
            c.Etapes.push_back({TEtape::Eleves, fichiersEleves.at(e++)});
    }
    // -1 tells the caller that the command is complete and the run goes on.
    return -1;
}

// Logins for --details and the account exports. The registry is written only
// by an account export, under the data folder's lock when it is the folder's own.
bool ExporterComptesLigneDeCommande(TSession& session, const TCommande& commande, TMessages& messages, bool& aVerifier)
{
    // Taken before the registry is read, so that no other run adds lines between the reading and the writing.
    if (!commande.Comptes.isEmpty() && commande.Logins.isEmpty() && !session.VerrouillerDonnees()) {
        // The lock is wanted only when accounts are exported to the data folder's own registry;
        // with --logins or with --details alone no lock is taken.
        messages.Probleme(session.FichierLogins,
                          QStringLiteral("Une fenêtre de PLEXA Export utilise le dossier %1 : le registre des logins "
                                         "n'y est pas écrit tant qu'elle est ouverte. Fermez-la, ou donnez un autre "
                                         "registre avec --logins.")
                              .arg(QDir::toNativeSeparators(session.Dossiers.Donnees)));
        return false;
    }
    TComptesSession comptes;
    QString echec;
    // The logins are prepared for the current date, not the --date reference day.
    if (!PreparerComptes(session, QDate::currentDate(), &comptes, &echec)) {
        messages.Probleme(session.FichierLogins, echec);
        return false;
    }
    // NoterLogins runs before the early return, so --details without --export-accounts still gets
    // the logins.
    NoterLogins(comptes, session.NoeudEtablissement);
    if (commande.Comptes.isEmpty())
        return true;
    // Points to check are reported only when accounts are exported, and they count for --strict.
    for (const TPointAVerifier& p : comptes.Points)
        messages.Probleme(session.FichierLogins, QStringLiteral("Attention : ") + LignePoint(p));
    aVerifier = aVerifier || !comptes.Points.isEmpty();
    TBilanComptes bilan;
    const bool reussi = ExporterComptes(session, comptes, commande.Comptes, &bilan, &echec);
    if (!reussi)
        messages.Probleme(QString(), echec);
    // The summary is shown on success, and also on a partial failure once some files were written,
    // so the user learns what was already replaced.
    if (!bilan.Fichiers.isEmpty() || reussi)
        messages.Information(QStringLiteral("Exportation pour les outils de comptes %1\n%2%3")
                                 .arg(reussi ? QStringLiteral("terminée !") : QStringLiteral("interrompue :"),
                                      bilan.Resume,
                                      bilan.Nouveaux ? QStringLiteral("Nouveaux logins : %1").arg(bilan.Nouveaux)
                                                     : QStringLiteral("Aucun nouveau login")));
    return reussi;
}

} // namespace

int ExecuterLigneDeCommande(const QStringList& arguments, const QString& dossierExecutable, QIODevice& sortie,
                            QTextStream& erreurs)
{
    TCommande commande;
    // Any value from 0 up comes from help, version or a usage error and ends the run before a
    // session starts.
    if (const int fin = Analyser(arguments, commande, sortie, erreurs); fin >= 0)
        return fin;

    int statut = 0;
    TMessages messages{erreurs, commande.Calme};
    bool aVerifier = false;
    TSession session;
    // With data writing off, the session reads the data folder but does not write to it; only the
    // account export writes its registry.
    session.EcritureDonnees = false;
    // The window's lookup order without --app-dir; read only either way.
    const QString messageDemarrage =
        session.Demarrer(commande.Dossier.isEmpty()
                             ? ChoisirDossiersDonnees(dossierExecutable, DossierUtilisateur())
                             : TDossiersDonnees{DossierAvecSeparateur(commande.Dossier), QString()});
    // A startup message is reported but does not stop the run nor change the status.
    if (!messageDemarrage.isEmpty())
        messages.Probleme(QString(), messageDemarrage);
    for (const auto& [cle, val] : commande.Reglages)
        *session.Options.ParCle(cle) = val;
    // Checked when the command line was read.
    for (const auto& [cle, val] : commande.ReglagesComptes)
        DefinirReglageComptes(session.Options, cle, val, nullptr);
    session.DateReference = commande.DateReference;
    if (!commande.Logins.isEmpty())
        session.FichierLogins = commande.Logins;

    // The lambda holds the session by reference, so each call reads the session's first names as
    // they are at that moment.
    const TContexteImport ctx = session.Contexte([&session] { return session.Prenoms; });
    TEntreeStandard entreeStandard;
    // The file to read for an input given on the command line; empty when "-" cannot be read.
    auto aLire = [&](const QString& fichier) {
        if (!TEntreeStandard::Designe(fichier))
            return fichier;
        QString refus;
        const QString chemin = entreeStandard.Chemin(&refus);
        if (!refus.isEmpty())
            messages.Probleme(fichier, refus);
        return chemin;
    };
    for (const TEtape& e : commande.Etapes) {
        const QString fichier = aLire(e.Fichier);
        // An unreadable standard input fails this step with status 2 while the later steps still
        // run.
        if (fichier.isEmpty()) {
            statut = 2;
            continue;
        }
        // A file that cannot be read or is not well-formed changes nothing; the other steps still run.
        TResultatImport r = e.Type == TEtape::Personnels ? session.ImporterFichierPersonnels(ctx, fichier)
                                                         : session.ImporterFichierEleves(ctx, fichier);
        r.Message = entreeStandard.Message(r.Message);
        if (r.Etat != TResultatImport::Reussi) {
            // Problems are reported under the name the user gave, "-" included, while the message
            // text is rewritten by entreeStandard.Message.
            messages.Probleme(e.Fichier, r.Message);
            statut = 2;
        } else {
            messages.Information(r.Message);
        }
        for (const TPointAVerifier& p : r.Points)
            messages.Probleme(e.Fichier, QStringLiteral("Attention : ") + entreeStandard.Message(LignePoint(p)));
        aVerifier = aVerifier || !r.Points.isEmpty();
    }

    // An export never replaces a file this run reads; one that is the standard
    // output goes through it, so that it and --tree follow each other.
    QStringList lus;
    // Every input name, "-" included, is collected so that no export target can be a file this run
    // reads.
    for (const TEtape& e : commande.Etapes)
        lus << e.Fichier;
    for (const QString& f : {commande.ComparerEleves, commande.ComparerPersonnels})
        if (!f.isEmpty())
            lus << f;
    const TIdentiteFichier sortieStandard = IdentiteSortieStandard();
    const TFormatCSV format = FormatCSV(session.Options);
    for (const TExport& x : commande.Exports) {
        const TNoeud* groupe = session.GroupeRacine(x.Groupe);
        // With a node asked for, ChercheFils looks for it under the group; either lookup may find
        // nothing, which GroupeExportable then refuses.
        const TNoeud* noeud = x.UnNoeud ? ChercheFils(groupe, x.Noeud) : groupe;
        if (!GroupeExportable(noeud)) {
            messages.Probleme(x.Fichier, MessageRienAExporter);
            statut = 2;
            continue;
        }
        if (x.Chaque) {
            // --export-each writes one file per sub-group with records of the whole group, under
            // names given by FichiersDossier; the targets are checked against the inputs before
            // anything is written.
            const QList<TFichierDossier> fichiers = FichiersDossier(SousGroupesAvecFiches(groupe));
            if (const QString refus = RefusFichierLu(CheminsDansDossier(fichiers, x.Fichier), lus); !refus.isEmpty()) {
                messages.Probleme(x.Fichier, refus);
                statut = 2;
                continue;
            }
            const TResultatExport r = ExporterDansDossier(fichiers, format, x.Fichier);
            if (r.Etat != TResultatExport::Reussi) {
                messages.Probleme(x.Fichier, r.Message);
                statut = 2;
            } else {
                messages.Information(r.Message);
            }
            continue;
        }
        const bool versSortie = x.Fichier == QLatin1String("-");
        if (const QString refus = versSortie ? QString() : RefusFichierLu({x.Fichier}, lus); !refus.isEmpty()) {
            erreurs << ControlesVisibles(refus, true) << '\n';
            statut = 2;
            continue;
        }
        // Besides "-", a path that is the same file as standard output, such as a file stdout is
        // redirected to, is also written through sortie, so the CSV and a later --tree or
        // --details keep their order in it.
        if (versSortie || IdentiteFichier(x.Fichier) == sortieStandard) {
            int nombre = 0;
            const QByteArray csv = ContenuCSV(noeud, format, &nombre);
            if (!EcrireSortie(sortie, csv, messages))
                statut = 2;
            else
                messages.Information(QStringLiteral("Exportation CSV terminée !\n") + NombreUtilisateurs(nombre));
            continue;
        }
        const TResultatExport r = ExporterCSV(noeud, format, x.Fichier);
        if (r.Etat != TResultatExport::Reussi) {
            messages.Probleme(x.Fichier, r.Message);
            statut = 2;
        } else {
            messages.Information(r.Message);
        }
    }

    // The logins step runs after all CSV exports, for account exports and also for --details,
    // which needs the logins.
    if (!commande.Comptes.isEmpty() || commande.Details) {
        if (!ExporterComptesLigneDeCommande(session, commande, messages, aVerifier))
            statut = 2;
    }

    // Against the tree the imports left, which the comparisons only read.
    for (const auto& [genre, fichier] : {std::pair{TGenreComparaison::Eleves, commande.ComparerEleves},
                                         std::pair{TGenreComparaison::Personnels, commande.ComparerPersonnels}}) {
        if (fichier.isEmpty())
            continue;
        const QString lu = aLire(fichier);
        if (lu.isEmpty()) {
            statut = 2;
            continue;
        }
        // The earlier file is read into a tree of its own, so the session's tree the imports left
        // is not changed.
        const TResultatComparaison r = ComparerAvecFichier(ctx, genre, lu);
        // A refused earlier file fails this comparison with status 2 and writes no lists for it.
        if (r.Import.Etat != TResultatImport::Reussi) {
            messages.Probleme(fichier, entreeStandard.Message(r.Import.Message));
            statut = 2;
            continue;
        }
        messages.Information((genre == TGenreComparaison::Eleves ? QStringLiteral("Élèves comparés avec %1 :")
                                                                 : QStringLiteral("Personnels comparés avec %1 :"))
                                 .arg(QDir::toNativeSeparators(fichier))
                             + u'\n' + r.Comparaison.Resume());
        for (const TPointAVerifier& p : r.Comparaison.Points)
            messages.Probleme(fichier, QStringLiteral("Attention : ") + LignePoint(p));
        aVerifier = aVerifier || !r.Comparaison.Points.isEmpty();
        QString echec;
        if (!commande.DossierChangements.isEmpty()) {
            QStringList cibles;
            // One target path per list of this kind of comparison; if any of them is a file this
            // run reads, none is written.
            for (int i = 0; i < NbListesComparaison; ++i)
                cibles << QDir(commande.DossierChangements).filePath(NomFichierListe(genre, TListeComparaison(i)));
            echec = RefusFichierLu(cibles, lus);
        }
        // echec holds either the refusal from RefusFichierLu or the reason EcrireListesCSV gives,
        // and is reported under the changes folder.
        if (!commande.DossierChangements.isEmpty()
            && (!echec.isEmpty() || !EcrireListesCSV(r.Comparaison, format, commande.DossierChangements, &echec))) {
            messages.Probleme(commande.DossierChangements, echec);
            statut = 2;
        }
    }
    // Standard error is flushed before details and the tree go to standard output, so on a shared
    // terminal the messages come first.
    erreurs.flush();

    // The details come before the tree, with control characters made visible, as UTF-8.
    if (commande.Details
        && !EcrireSortie(sortie,
                         ControlesVisibles(TextesDetail(session.NoeudEtablissement,
                                                        &session.Etablissement.Nomenclatures),
                                           true)
                             .toUtf8(),
                         messages))
        statut = 2;
    if (commande.Arbre) {
        QByteArray texte;
        ImprimerArbre(session.NoeudEtablissement, 0, texte);
        if (!EcrireSortie(sortie, texte, messages))
            statut = 2;
    }
    // A failure says more than points to check.
    if (statut == 0 && commande.Strict && aVerifier)
        statut = 3;
    return statut;
}
