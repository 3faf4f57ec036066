#pragma once
// One measured run: a child process (plexa-bench --mesurer ...) imports the
// files given and exports every top-level group, through the calls the
// command-line tool makes, and tells the time of each step.
#include "bench/Processus.h"
#include <QString>
#include <QStringList>
#include <map>

struct TEtapeMesuree {
    double MurMs = 0;
    double CpuMs = -1;
    int Etat = 0;       // TResultatImport::TEtat of an import
    qint64 Octets = 0;  // the exports: bytes written
    QString Message;
};

struct TMesure {
    TResultatProcessus Processus;
    // "personnels", "eleves", "export"
    std::map<QString, TEtapeMesuree> Etapes;

    double TotalMurMs() const;
    double TotalCpuMs() const;
    qint64 OctetsSortie() const;
};

struct TDemandeMesure {
    QString Personnels; // empty: no staff import
    QString Eleves;     // empty: no students import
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
