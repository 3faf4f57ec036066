#include "platform/Console.h"
#include <QtGlobal>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

void PreparerConsole()
{
#ifdef Q_OS_WIN
    _setmode(_fileno(stdout), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
#else
    // A reader that went away is a write error the program reports, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
    // A standard stream closed by the caller keeps its number, taken by a file
    // that reads nothing and writes nothing: no file opened later gets it and
    // receives the output, and writing to it fails as writing to a closed one.
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            ::open("/dev/null", O_RDONLY | O_CLOEXEC);
#endif
}
