#include "cli/Cli.h"
#include "app/Session.h"
#include "directory/ImportEleves.h"
#include "directory/ImportPersonnels.h"
#include "export/ExportCSV.h"
#include "settings/Version.h"
#include <vector>

namespace {

const char* const Usage =
    "usage: plexa-export-cli [--app-dir DIR] [--set KEY=0|1]... [--staff FILE]... [--students FILE]...\n"
    "                        [--export GROUP=FILE]... [--tree] [--help] [--version]\n"
    "\n"
    "  --app-dir DIR         folder holding DISCCO.XML, PLEXAExport.xml and PrenomsAccentues.TXT\n"
    "                        (default: the executable's folder); read, never written\n"
    "  --set KEY=0|1         overrides an option for this run; KEY is one of AccentuerPrenoms,\n"
    "                        UtiliserDISCCOXML, TraiterCaseNomPrenom, TraiterFormatDateDeNaissance,\n"
    "                        AjouterEnteteCSV\n"
    "  --staff FILE          loads the STS Web staff file (XML)\n"
    "  --students FILE       loads the students export (ZIP or XML)\n"
    "  --export GROUP=FILE   writes the top-level group GROUP (Professeurs, Administration, ?, Eleves)\n"
    "                        as a CSV file, after all imports\n"
    "  --tree                prints the whole tree (UTF-8), after everything else\n"
    "  --help, --version\n";

struct TEtape {
    enum { Personnels, Eleves } Type;
    QString Fichier;
};

struct TExport {
    QString Groupe;
    QString Fichier;
};

void ImprimerArbre(const TNoeud* n, int niveau, QTextStream& sortie)
{
    sortie << QString(niveau * 2, u' ') << n->Texte() << '\n';
    for (int i = 0; i < n->NombreEnfants(); ++i)
        ImprimerArbre(n->Enfant(i), niveau + 1, sortie);
}

int ErreurUsage(QTextStream& erreurs, const QString& message)
{
    erreurs << "plexa-export-cli: " << message << "\n\n" << Usage;
    erreurs.flush();
    return 1;
}

} // namespace

int ExecuterLigneDeCommande(const QStringList& arguments, const QString& dossierExecutable, QTextStream& sortie,
                            QTextStream& erreurs)
{
    QString dossier;
    std::vector<std::pair<QString, bool>> reglages;
    std::vector<TEtape> etapes;
    std::vector<TExport> exports;
    bool arbre = false;

    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto valeur = [&](QString* v) {
            if (i + 1 >= arguments.size())
                return false;
            *v = arguments[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--help")) {
            sortie << Usage;
            sortie.flush();
            return 0;
        } else if (a == QLatin1String("--version")) {
            sortie << "plexa-export-cli " << VersionTexte << '\n';
            sortie.flush();
            return 0;
        } else if (a == QLatin1String("--tree")) {
            arbre = true;
        } else if (a == QLatin1String("--app-dir")) {
            if (!valeur(&dossier))
                return ErreurUsage(erreurs, QStringLiteral("--app-dir needs a folder"));
        } else if (a == QLatin1String("--set")) {
            if (!valeur(&v))
                return ErreurUsage(erreurs, QStringLiteral("--set needs KEY=0|1"));
            const int egal = v.indexOf(u'=');
            const QString cle = v.left(egal), val = v.mid(egal + 1);
            TOptions essai;
            if (egal < 0 || !essai.ParCle(cle) || (val != QLatin1String("0") && val != QLatin1String("1")))
                return ErreurUsage(erreurs, QStringLiteral("bad option setting: %1").arg(v));
            reglages.emplace_back(cle, val == QLatin1String("1"));
        } else if (a == QLatin1String("--staff") || a == QLatin1String("--students")) {
            if (!valeur(&v))
                return ErreurUsage(erreurs, QStringLiteral("%1 needs a file").arg(a));
            etapes.push_back({a == QLatin1String("--staff") ? TEtape::Personnels : TEtape::Eleves, v});
        } else if (a == QLatin1String("--export")) {
            if (!valeur(&v))
                return ErreurUsage(erreurs, QStringLiteral("--export needs GROUP=FILE"));
            const int egal = v.indexOf(u'=');
            if (egal < 1 || egal == v.size() - 1)
                return ErreurUsage(erreurs, QStringLiteral("bad export: %1 (GROUP=FILE expected)").arg(v));
            exports.push_back({v.left(egal), v.mid(egal + 1)});
        } else {
            return ErreurUsage(erreurs, QStringLiteral("unknown argument: %1").arg(a));
        }
    }

    int statut = 0;
    TSession session;
    // The window's lookup order without --app-dir; read only either way.
    const QString messageDemarrage =
        session.Demarrer(dossier.isEmpty() ? ChoisirDossiersDonnees(dossierExecutable, DossierUtilisateur())
                                           : TDossiersDonnees{DossierAvecSeparateur(dossier), QString()});
    if (!messageDemarrage.isEmpty())
        erreurs << messageDemarrage << '\n';
    for (const auto& [cle, val] : reglages)
        *session.Options.ParCle(cle) = val;

    const TContexteImport ctx = session.Contexte([&session] { return session.Prenoms; });
    for (const TEtape& e : etapes) {
        // A file that cannot be read or is not well-formed changes nothing; the other steps still run.
        const TResultatImport r = e.Type == TEtape::Personnels ? session.ImporterFichierPersonnels(ctx, e.Fichier)
                                                               : session.ImporterFichierEleves(ctx, e.Fichier);
        erreurs << r.Message << '\n';
        if (r.Etat != TResultatImport::Reussi)
            statut = 2;
    }

    for (const TExport& x : exports) {
        const TNoeud* groupe = session.GroupeRacine(x.Groupe);
        if (!GroupeExportable(groupe)) {
            erreurs << MessageRienAExporter << '\n';
            statut = 2;
            continue;
        }
        const TResultatExport r = ExporterGroupeCSV(groupe, session.Options.AjouterEnteteCSV, x.Fichier);
        erreurs << r.Message << '\n';
        if (r.Etat != TResultatExport::Reussi)
            statut = 2;
    }
    erreurs.flush();

    if (arbre)
        ImprimerArbre(session.NoeudEtablissement, 0, sortie);
    sortie.flush();
    return statut;
}
