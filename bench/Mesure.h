#pragma once
// One measured run: a child process (plexa-bench --mesurer ...) imports the
// files given through the calls the command-line tool makes, does after each
// import what the window does (the logins), exports every top-level group, and
// may then compare with an earlier file or write every account-tool profile. It
// tells the time of each step.
#include "bench/Processus.h"
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <map>

struct TEtapeMesuree {
    double MurMs = 0;
    double CpuMs = -1;
    int Etat = 0;       // TResultatImport::TEtat of an import; not 0: the step failed
    qint64 Octets = 0;  // the exports: bytes written
    QString Message;
};

// The steps a child tells, by name.
namespace NomsEtapes {
inline const QString Demarrage = QStringLiteral("demarrage");
// The readings.
inline const QString Personnels = QStringLiteral("personnels");
inline const QString Eleves = QStringLiteral("eleves");
// After a reading that succeeded: the checks between both files, then the logins.
QString Verifications(const QString& import);
QString Logins(const QString& import);
inline const QString Export = QStringLiteral("export");
inline const QString Comparaison = QStringLiteral("comparaison");
// One account-tool profile written ("comptes-ent", ...).
QString Comptes(const QString& profil);
// The window's imports, through its menu command ("fenetre-personnels", ...).
QString Fenetre(const QString& import);
} // namespace NomsEtapes

struct TMesure {
    TResultatProcessus Processus;
    std::map<QString, TEtapeMesuree> Etapes;

    double TotalMurMs() const;
    double TotalCpuMs() const;
    // Bytes of the CSV exports and of the account-tool files.
    qint64 OctetsSortie() const;
    // The step of that name; nullptr when the child did not tell it.
    const TEtapeMesuree* Etape(const QString& nom) const;
    // Sums of the steps named that the child told.
    double MurMs(const QStringList& noms) const;
    double CpuMs(const QStringList& noms) const;
};

struct TDemandeMesure {
    QString Personnels; // empty: no staff import
    QString Eleves;     // empty: no students import
    // What the window does after each import that succeeds: everyone's login
    // worked out against the registry of the run's data folder (absent) and noted.
    bool Logins = true;
    bool ExporterGroupes = true; // every top-level group to CSV
    // An earlier students export compared with the pupils loaded, as
    // plexa-export-cli --compare-students does; empty: none.
    QString ComparerEleves;
    // Every account-tool profile written, each to a fresh folder with a fresh registry.
    bool Comptes = false;
    int PrenomsEnPlus = 0;
    // A PrenomsAccentues.TXT put in a data folder of its own for this run; the
    // start-up is then timed as a step ("demarrage") with its message.
    QString FichierPrenoms;
    bool SansAccents = false; // the accents option off for this run
    int DelaiSecondes = 0;  // 0: no limit
    qint64 MemoireMaxMo = 0; // 0: no cap
};

// The data folder of the measures: the default discipline table, as installed.
bool PreparerDossierMesure(const QString& dossierTravail);

// Runs the measure in a child process of this program; DossierTravail holds the
// data folder and receives the CSV files.
TMesure Mesurer(const QString& dossierTravail, const TDemandeMesure& demande);

// The child's side: the arguments after --mesurer; returns the exit status.
int ExecuterMesure(const QStringList& arguments);

// The window's imports measured: a child process (plexa-bench-fenetre, beside this
// program, the only one that loads the widget libraries) opens the main window
// on the offscreen platform, every box and dialog answered by a fake, and
// imports the staff file, then the students file, through its menu commands;
// steps "fenetre-personnels" and "fenetre-eleves", each timed until the window
// is idle again. Its data folder is a fresh one in dossierTravail.
TMesure MesurerFenetre(const QString& dossierTravail, const QString& personnels, const QString& eleves);

// A child run of the program with these arguments, its steps read from its output.
TMesure ExecuterEnfant(const QString& programme, const QStringList& arguments, int delaiSecondes = 0);

// --- What every child uses ------------------------------------------------------

// One line a step on the standard output, tab-separated, for ExecuterEnfant.
void ImprimerEtape(const QString& nom, const TEtapeMesuree& e);

// Wall and CPU time of the step.
template <typename F>
TEtapeMesuree Chronometrer(F etape)
{
    TEtapeMesuree e;
    QElapsedTimer chrono;
    const double cpu = TempsCpuMs();
    chrono.start();
    etape(e);
    e.MurMs = double(chrono.nsecsElapsed()) / 1e6;
    e.CpuMs = cpu < 0 ? -1 : TempsCpuMs() - cpu;
    return e;
}
