#include "platform/Console.h"
#include <QtGlobal>

#ifndef Q_OS_WIN
#include <csignal>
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
#endif
}
