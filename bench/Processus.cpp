/*
 * Runs a child program and reports its wall time, CPU time, peak resident memory, exit code or
 * signal and standard output, and gives this process's own CPU time and an address-space cap. On
 * Unix the child is forked with its output on a pipe, which the parent drains under an optional
 * deadline before reaping it with wait4 for its resource usage. Elsewhere QProcess gives time,
 * output and exit only, and the CPU and memory helpers report nothing.
 */
#include "bench/Processus.h"
#include <QElapsedTimer>
#include <vector>
#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <QProcess>
#endif

#ifdef Q_OS_UNIX

namespace {
double Ms(const timeval& t)
{
    // Seconds and microseconds to milliseconds: 2 s and 500 µs give 2000.5.
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}
} // namespace

TResultatProcessus Executer(const QString& programme, const QStringList& arguments, int delaiSecondes)
{
    TResultatProcessus r;
    // Everything the child needs is ready before the fork: it only execs.
    std::vector<QByteArray> mots{programme.toLocal8Bit()};
    for (const QString& a : arguments)
        mots.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& m : mots)
        argv.push_back(m.data());
    argv.push_back(nullptr);

    int tube[2];
    if (pipe(tube) != 0)
        return r;
    QElapsedTimer chrono;
    chrono.start();
    const pid_t pid = fork();
    if (pid < 0) {
        close(tube[0]);
        close(tube[1]);
        return r;
    }
    if (pid == 0) {
        dup2(tube[1], STDOUT_FILENO);
        close(tube[0]);
        close(tube[1]);
        execvp(argv[0], argv.data());
        // Reached only if execvp failed; _exit skips the exit handlers that fork copied from the
        // parent.
        _exit(127);
    }
    // Without closing the parent's write end here, read would never see end of file.
    close(tube[1]);
    r.Lance = true;
    char tampon[65536];
    for (;;) {
        int attente = -1;
        if (delaiSecondes > 0) {
            // The poll waits only for what is left: a 60 s limit after 59 500 ms waits at most 500
            // ms.
            const qint64 reste = qint64(delaiSecondes) * 1000 - chrono.elapsed();
            if (reste <= 0) {
                kill(pid, SIGKILL);
                r.Expire = true;
                break;
            }
            attente = int(reste);
        }
        pollfd p{tube[0], POLLIN, 0};
        const int n = poll(&p, 1, attente);
        if (n < 0 && errno != EINTR)
            break;
        if (n <= 0)
            continue;
        const ssize_t lu = read(tube[0], tampon, sizeof tampon);
        // Zero is end of file: the child closed its output, usually by ending.
        if (lu <= 0)
            break;
        r.Sortie.append(tampon, lu);
    }
    close(tube[0]);
    int statut = 0;
    rusage usage{};
    while (wait4(pid, &statut, 0, &usage) < 0 && errno == EINTR) {
    }
    r.MurMs = double(chrono.nsecsElapsed()) / 1e6;
    r.CpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
#ifdef Q_OS_MACOS
    // ru_maxrss is in bytes on macOS and in kilobytes on Linux.
    r.PicKo = usage.ru_maxrss / 1024;
#else
    r.PicKo = usage.ru_maxrss;
#endif
    if (WIFEXITED(statut))
        r.Code = WEXITSTATUS(statut);
    else if (WIFSIGNALED(statut))
        r.Signal = WTERMSIG(statut);
    return r;
}

double TempsCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return Ms(u.ru_utime) + Ms(u.ru_stime);
}

void LimiterMemoire(qint64 octets)
{
    const rlimit limite{rlim_t(octets), rlim_t(octets)};
    // Soft and hard limits alike, so this process cannot raise the cap back.
    setrlimit(RLIMIT_AS, &limite);
}

#else

// Elsewhere: time and exit only.
TResultatProcessus Executer(const QString& programme, const QStringList& arguments, int delaiSecondes)
{
    TResultatProcessus r;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer chrono;
    chrono.start();
    p.start(programme, arguments);
    if (!p.waitForStarted())
        return r;
    r.Lance = true;
    if (!p.waitForFinished(delaiSecondes > 0 ? delaiSecondes * 1000 : -1)) {
        p.kill();
        p.waitForFinished();
        r.Expire = true;
    }
    r.MurMs = double(chrono.nsecsElapsed()) / 1e6;
    r.Sortie = p.readAllStandardOutput();
    if (p.exitStatus() == QProcess::CrashExit)
        r.Signal = -1;
    else
        r.Code = p.exitCode();
    return r;
}

double TempsCpuMs()
{
    return -1;
}

void LimiterMemoire(qint64)
{
}

#endif
