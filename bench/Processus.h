#pragma once
// The system calls of the benchmark: a child process with its own time and peak
// memory, the process's CPU time, a cap on its memory.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TResultatProcessus {
    bool Lance = false;
    int Code = -1;       // exit status when it ended by itself
    int Signal = 0;      // the signal that ended it, 0 if none
    bool Expire = false; // killed at the time limit
    double MurMs = 0;
    double CpuMs = -1;   // -1 where the system does not tell
    qint64 PicKo = -1;   // peak resident memory; -1 where the system does not tell
    QByteArray Sortie;   // its standard output
    bool Reussi() const { return Lance && !Expire && Signal == 0 && Code == 0; }
};

// Runs the program and waits for its end, killing it after delaiSecondes (0: no limit).
TResultatProcessus Executer(const QString& programme, const QStringList& arguments, int delaiSecondes = 0);

// CPU time used by this process so far, in milliseconds; -1 where the system does not tell.
double TempsCpuMs();

// Caps this process's address space (a runaway import then fails instead of taking the machine).
void LimiterMemoire(qint64 octets);
