/*
 * Runs each benchmark measurement in a child process and collects its steps as tab-separated
 * lines. Mesurer turns a TDemandeMesure into command-line pairs and relaunches the running
 * program. In the child, ExecuterMesure reads the pairs with LireArguments, starts a TSession,
 * then runs the imports, checks, logins, group export, comparison and account profiles in that
 * order, each timed and printed by ImprimerEtape. ExecuterEnfant parses those lines into the
 * TMesure's steps, keyed by name, which the TMesure methods total. MesurerFenetre does the same
 * for a separate window executable.
 */
#include "bench/Mesure.h"
#include "app/Comptes.h"
#include "app/Session.h"
#include "bench/Generation.h"
#include "directory/Comparaison.h"
#include "export/ExportCSV.h"
#include "settings/Configuration.h"
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

// Step names are built by prefixing an import or profile name: Logins("x") gives "logins-x".
QString NomsEtapes::Verifications(const QString& import)
{
    return QStringLiteral("verifications-") + import;
}

QString NomsEtapes::Logins(const QString& import)
{
    return QStringLiteral("logins-") + import;
}

QString NomsEtapes::Comptes(const QString& profil)
{
    return QStringLiteral("comptes-") + profil;
}

QString NomsEtapes::Fenetre(const QString& import)
{
    return QStringLiteral("fenetre-") + import;
}

double TMesure::TotalMurMs() const
{
    double t = 0;
    for (const auto& [nom, e] : Etapes)
        t += e.MurMs;
    return t;
}

double TMesure::TotalCpuMs() const
{
    double t = 0;
    for (const auto& [nom, e] : Etapes)
        t += e.CpuMs;
    return t;
}

// Counts the bytes of the group export and of every account-profile step. Comptes(QString()) is
// the bare prefix, so any name starting with it matches.
qint64 TMesure::OctetsSortie() const
{
    qint64 n = 0;
    for (const auto& [nom, e] : Etapes)
        if (nom == NomsEtapes::Export || nom.startsWith(NomsEtapes::Comptes(QString())))
            n += e.Octets;
    return n;
}

const TEtapeMesuree* TMesure::Etape(const QString& nom) const
{
    const auto it = Etapes.find(nom);
    return it == Etapes.end() ? nullptr : &it->second;
}

// Sums the wall time of the named steps; a name the child never printed counts as zero.
double TMesure::MurMs(const QStringList& noms) const
{
    double t = 0;
    for (const QString& n : noms)
        if (const TEtapeMesuree* e = Etape(n))
            t += e->MurMs;
    return t;
}

double TMesure::CpuMs(const QStringList& noms) const
{
    double t = 0;
    for (const QString& n : noms)
        if (const TEtapeMesuree* e = Etape(n))
            t += e->CpuMs;
    return t;
}

// Prints one line of six tab-separated fields: name, wall ms, CPU ms, state, bytes and message.
// Newlines and tabs in the message become separators and spaces, so the line and its field count
// survive parsing by ExecuterEnfant. Flushing at once passes each step to the parent as soon as it
// ends.
void ImprimerEtape(const QString& nom, const TEtapeMesuree& e)
{
    QString message = e.Message;
    message.replace(u'\n', QStringLiteral(" / ")).replace(u'\t', u' ');
    printf("%s\t%.3f\t%.3f\t%d\t%lld\t%s\n", nom.toUtf8().constData(), e.MurMs, e.CpuMs, e.Etat,
           static_cast<long long>(e.Octets), message.toUtf8().constData());
    fflush(stdout);
}

TMesure ExecuterEnfant(const QString& programme, const QStringList& arguments, int delaiSecondes)
{
    TMesure m;
    m.Processus = Executer(programme, arguments, delaiSecondes);
    // Lines with fewer than six fields, such as other output, are ignored. A repeated name keeps
    // the values of its last line, and fields beyond the sixth are ignored.
    for (const QByteArray& ligne : m.Processus.Sortie.split('\n')) {
        const QList<QByteArray> champs = ligne.split('\t');
        if (champs.size() < 6)
            continue;
        TEtapeMesuree& e = m.Etapes[QString::fromUtf8(champs[0])];
        e.MurMs = champs[1].toDouble();
        e.CpuMs = champs[2].toDouble();
        e.Etat = champs[3].toInt();
        e.Octets = champs[4].toLongLong();
        e.Message = QString::fromUtf8(champs[5]);
    }
    return m;
}

namespace {

const QString Donnees = QStringLiteral("donnees");
const QString Sorties = QStringLiteral("sorties");

QString Drapeau(bool valeur)
{
    return valeur ? QStringLiteral("1") : QStringLiteral("0");
}

// What the parent asked for, as the child reads it.
struct TArgumentsMesure {
    QString Travail, Personnels, Eleves, FichierPrenoms, ComparerEleves;
    int Prenoms = 0;
    bool SansAccents = false;
    bool Logins = true;
    bool ExporterGroupes = true;
    bool Comptes = false;
};

// Reads key-value pairs; an unknown key is skipped together with its value, and a trailing lone
// argument is ignored. Flags are true only for exactly "1". The memory limit arrives in MiB and is
// applied in bytes at once, before the session starts.
TArgumentsMesure LireArguments(const QStringList& arguments)
{
    TArgumentsMesure a;
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        const QString& cle = arguments[i];
        const QString& valeur = arguments[i + 1];
        if (cle == QLatin1String("--travail"))
            a.Travail = valeur;
        else if (cle == QLatin1String("--personnels"))
            a.Personnels = valeur;
        else if (cle == QLatin1String("--eleves"))
            a.Eleves = valeur;
        else if (cle == QLatin1String("--prenoms"))
            a.Prenoms = valeur.toInt();
        else if (cle == QLatin1String("--fichier-prenoms"))
            a.FichierPrenoms = valeur;
        else if (cle == QLatin1String("--sans-accents"))
            a.SansAccents = valeur == QLatin1String("1");
        else if (cle == QLatin1String("--logins"))
            a.Logins = valeur == QLatin1String("1");
        else if (cle == QLatin1String("--groupes"))
            a.ExporterGroupes = valeur == QLatin1String("1");
        else if (cle == QLatin1String("--comparer-eleves"))
            a.ComparerEleves = valeur;
        else if (cle == QLatin1String("--comptes"))
            a.Comptes = valeur == QLatin1String("1");
        else if (cle == QLatin1String("--memoire-max"))
            LimiterMemoire(valeur.toLongLong() << 20);
    }
    return a;
}

// Without a names file, the session opens the shared data folder and the start is not printed as a
// step. With one, a fresh folder gets a copy of the DISCCO table and a symbolic link to the list,
// and the start is timed as the Demarrage step.
void Demarrer(TSession& session, const TArgumentsMesure& a, const QDir& dossier)
{
    if (a.FichierPrenoms.isEmpty()) {
        session.Demarrer(TDossiersDonnees{DossierAvecSeparateur(dossier.filePath(Donnees)), QString()});
    } else {
        // The table beside a link to the list, in a folder of this run's own.
        const QString donnees = dossier.filePath(QStringLiteral("donnees-prenoms"));
        QDir(donnees).removeRecursively();
        dossier.mkpath(donnees);
        QFile::copy(QStringLiteral(PLEXA_DISCCO), donnees + QStringLiteral("/DISCCO.XML"));
        QFile::link(QFileInfo(a.FichierPrenoms).absoluteFilePath(), donnees + QStringLiteral("/PrenomsAccentues.TXT"));
        ImprimerEtape(NomsEtapes::Demarrage, Chronometrer([&](TEtapeMesuree& e) {
                          e.Message = session.Demarrer(TDossiersDonnees{DossierAvecSeparateur(donnees), QString()});
                      }));
    }
    if (a.SansAccents)
        session.Options.AccentuerPrenoms = false;
    // What a school sets before its first account-tool export.
    DefinirReglageComptes(session.Options, QStringLiteral("DomaineMessagerie"), QStringLiteral("college-exemple.fr"),
                          nullptr);
    DefinirReglageComptes(session.Options, QStringLiteral("BaseLDAP"), QStringLiteral("dc=college-exemple,dc=fr"),
                          nullptr);
}

// The logins the window works out after an import, against the session's registry.
void NoterLoginsSession(TSession& session, TEtapeMesuree& e)
{
    QString erreur;
    // On failure the step gets state 1 and the error text; on success its message gives the number
    // of persons in the establishment tree.
    if (!NoterLoginsDuRegistre(session, &erreur)) {
        e.Etat = 1;
        e.Message = erreur;
        return;
    }
    e.Message = QStringLiteral("%1 personnes").arg(NombreUsers(session.NoeudEtablissement));
}

// TSession::ImporterFichier… split in two, so that the checks between files are
// a step of their own: the reading, then PointsEntreFichiers. The logins follow,
// as in the window.
void Importer(TSession& session, const TContexteImport& ctx, const QString& nom, const QString& fichier,
              bool personnels, bool logins)
{
    // An empty path means no import: no line is printed, so the parent finds no step of that name.
    if (fichier.isEmpty())
        return;
    TResultatImport r;
    ImprimerEtape(nom, Chronometrer([&](TEtapeMesuree& e) {
                      session.FichiersLus << fichier;
                      r = personnels ? ImporterPersonnels(ctx, fichier, session.Etablissement, session.CompteursPersonnels)
                                     : ImporterFichierEleves(ctx, fichier, session.CompteursEleves);
                      e.Etat = r.Etat;
                      e.Message = r.Message;
                  }));
    // The checks and logins run only after a successful read, so their steps are missing after a
    // failure.
    if (r.Etat != TResultatImport::Reussi)
        return;
    ImprimerEtape(NomsEtapes::Verifications(nom), Chronometrer([&](TEtapeMesuree& e) {
                      const QList<TPointAVerifier> points = session.PointsEntreFichiers();
                      e.Message = QStringLiteral("%1 point(s) entre les fichiers").arg(points.size());
                  }));
    if (logins)
        ImprimerEtape(NomsEtapes::Logins(nom), Chronometrer([&](TEtapeMesuree& e) { NoterLoginsSession(session, e); }));
}

void ExporterGroupes(const TSession& session, const QDir& dossier)
{
    QStringList fichiers;
    // Only the export calls are timed; file sizes are summed after the clock stops. A failed group
    // sets state 1, but the loop goes on to the others.
    TEtapeMesuree exports = Chronometrer([&](TEtapeMesuree& e) {
        for (int i = 0; i < session.NoeudEtablissement->NombreEnfants(); ++i) {
            const TNoeud* groupe = session.NoeudEtablissement->Enfant(i);
            if (!GroupeExportable(groupe))
                continue;
            // Files are named after the child's index in the establishment node, not after the
            // group.
            const QString fichier = dossier.filePath(Sorties + QStringLiteral("/%1.CSV").arg(i));
            const TResultatExport r = ExporterCSV(groupe, FormatCSV(session.Options), fichier);
            if (r.Etat != TResultatExport::Reussi)
                e.Etat = 1;
            fichiers << fichier;
        }
    });
    for (const QString& f : fichiers)
        exports.Octets += QFileInfo(f).size();
    exports.Message = QStringLiteral("%1 groupes").arg(fichiers.size());
    ImprimerEtape(NomsEtapes::Export, exports);
}

void ComparerEleves(const TContexteImport& ctx, const QString& fichier)
{
    ImprimerEtape(NomsEtapes::Comparaison, Chronometrer([&](TEtapeMesuree& e) {
                      const TResultatComparaison r = ComparerAvecFichier(ctx, TGenreComparaison::Eleves, fichier);
                      e.Etat = r.Import.Etat;
                      e.Message = r.Import.Etat == TResultatImport::Reussi ? r.Comparaison.Resume() : r.Import.Message;
                  }));
}

// Each profile as the window's command writes it on a first export: logins
// worked out against a registry that does not exist yet, the files and the
// registry written, the logins noted.
void EcrireChaqueProfil(TSession& session, const QDir& dossier)
{
    const QString racine = dossier.filePath(Sorties + QStringLiteral("/comptes"));
    // Emptied on each run, so no logins file from an earlier run remains.
    QDir(racine).removeRecursively();
    QDir().mkpath(racine);
    for (TProfilComptes profil : TousLesProfils()) {
        const QString nom = NomProfil(profil);
        // Each profile gets its own logins file, so no profile finds a registry that an earlier
        // profile wrote.
        session.FichierLogins = QDir(racine).filePath(QStringLiteral("Logins-%1.csv").arg(nom));
        TBilanComptes bilan;
        TEtapeMesuree etape = Chronometrer([&](TEtapeMesuree& e) {
            TComptesSession comptes;
            QString erreur;
            if (!PreparerComptes(session, QDate::currentDate(), &comptes, &erreur) ||
                !ExporterComptes(session, comptes, {TCibleComptes{profil, QDir(racine).filePath(nom)}}, &bilan, &erreur)) {
                e.Etat = 1;
                e.Message = erreur;
                return;
            }
            NoterLogins(comptes, session.NoeudEtablissement);
        });
        // Output sizes are added after timing, from the files the export reports.
        for (const QString& f : bilan.Fichiers)
            etape.Octets += QFileInfo(f).size();
        if (etape.Etat == 0)
            etape.Message = QStringLiteral("%1 fichier(s), %2 nouveaux logins").arg(bilan.Fichiers.size()).arg(bilan.Nouveaux);
        ImprimerEtape(NomsEtapes::Comptes(nom), etape);
    }
}

} // namespace

TMesure Mesurer(const QString& dossierTravail, const TDemandeMesure& demande)
{
    // Boolean flags are always sent as 1 or 0; other values are sent only when set, so the child
    // keeps its defaults for them.
    QStringList args{QStringLiteral("--mesurer"), QStringLiteral("--travail"), dossierTravail};
    if (!demande.Personnels.isEmpty())
        args << QStringLiteral("--personnels") << demande.Personnels;
    if (!demande.Eleves.isEmpty())
        args << QStringLiteral("--eleves") << demande.Eleves;
    args << QStringLiteral("--logins") << Drapeau(demande.Logins);
    args << QStringLiteral("--groupes") << Drapeau(demande.ExporterGroupes);
    args << QStringLiteral("--comptes") << Drapeau(demande.Comptes);
    if (!demande.ComparerEleves.isEmpty())
        args << QStringLiteral("--comparer-eleves") << demande.ComparerEleves;
    if (demande.PrenomsEnPlus > 0)
        args << QStringLiteral("--prenoms") << QString::number(demande.PrenomsEnPlus);
    if (!demande.FichierPrenoms.isEmpty())
        args << QStringLiteral("--fichier-prenoms") << demande.FichierPrenoms;
    if (demande.SansAccents)
        args << QStringLiteral("--sans-accents") << QStringLiteral("1");
    if (demande.MemoireMaxMo > 0)
        args << QStringLiteral("--memoire-max") << QString::number(demande.MemoireMaxMo);
    return ExecuterEnfant(QCoreApplication::applicationFilePath(), args, demande.DelaiSecondes);
}

TMesure MesurerFenetre(const QString& dossierTravail, const QString& personnels, const QString& eleves)
{
    QStringList args{QStringLiteral("--travail"), dossierTravail};
    if (!personnels.isEmpty())
        args << QStringLiteral("--personnels") << personnels;
    if (!eleves.isEmpty())
        args << QStringLiteral("--eleves") << eleves;
    // Looks for the window executable beside this program and falls back to the bare name; no
    // delay argument is given.
    const QString programme = QStandardPaths::findExecutable(QStringLiteral("plexa-bench-fenetre"),
                                                             {QCoreApplication::applicationDirPath()});
    return ExecuterEnfant(programme.isEmpty() ? QStringLiteral("plexa-bench-fenetre") : programme, args);
}

int ExecuterMesure(const QStringList& arguments)
{
    const TArgumentsMesure a = LireArguments(arguments);
    const QDir dossier(a.Travail);
    // The export folder must exist before any group CSV is written.
    dossier.mkpath(Sorties);

    TSession session;
    Demarrer(session, a, dossier);
    // A long list is made before the clock starts, as the program reads it at start-up.
    const QStringList liste = a.Prenoms > 0 ? ListePrenomsLongue(a.Prenoms) : session.Prenoms;
    // The context captures liste by reference, so liste must outlive ctx; both live until this
    // function returns.
    const TContexteImport ctx = session.Contexte([&liste] { return liste; });

    // Staff are imported before pupils, so the checks after the pupils' import see both files.
    Importer(session, ctx, NomsEtapes::Personnels, a.Personnels, true, a.Logins);
    Importer(session, ctx, NomsEtapes::Eleves, a.Eleves, false, a.Logins);
    if (a.ExporterGroupes)
        ExporterGroupes(session, dossier);
    if (!a.ComparerEleves.isEmpty())
        ComparerEleves(ctx, a.ComparerEleves);
    if (a.Comptes)
        EcrireChaqueProfil(session, dossier);
    // Always returns 0: failures travel as step states in the printed lines.
    return 0;
}

bool PreparerDossierMesure(const QString& dossierTravail)
{
    const QDir dossier(dossierTravail);
    dossier.mkpath(Donnees);
    const QString copie = dossier.filePath(Donnees + QStringLiteral("/DISCCO.XML"));
    // Copies the table only when it is absent, so repeated runs reuse the first copy; returns
    // false only when the copy fails.
    return QFileInfo::exists(copie) || QFile::copy(QStringLiteral(PLEXA_DISCCO), copie);
}
