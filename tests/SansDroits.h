#pragma once
// Running a program as a user who cannot write where its folders forbid it.
#include <QStandardPaths>
#include <QStringList>
#include <optional>
#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>

// The words to put before a command: none for a user without root's rights;
// for root, who may write anywhere, "runuser" as "nobody"; no value when root
// has no such way.
inline std::optional<QStringList> LanceurSansDroits()
{
    if (geteuid() != 0)
        return QStringList();
    if (!getpwnam("nobody") || QStandardPaths::findExecutable("runuser").isEmpty())
        return std::nullopt;
    return QStringList{"runuser", "-u", "nobody", "--"};
}

inline const char* const SansLanceur =
    "running as root without a \"nobody\" user or runuser: the case needs a user who cannot write";
#endif
