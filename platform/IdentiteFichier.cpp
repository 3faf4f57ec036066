/*
 * Gives the volume and file number that identify a file, either for a path with links followed or
 * for the standard output. It also checks that a name's bytes survive the system encoding. On
 * Windows the numbers come from a file handle; elsewhere they come from stat or fstat. Each path
 * ends in a helper that leaves Valide false when the system call fails, so a file that could not
 * be identified never compares equal to anything.
 */
#include "platform/IdentiteFichier.h"
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#include <cstdio>
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_WIN
TIdentiteFichier DuDescripteur(HANDLE h)
{
    TIdentiteFichier id;
    BY_HANDLE_FILE_INFORMATION info;
    if (h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info)) {
        id.Valide = true;
        id.Volume = info.dwVolumeSerialNumber;
        // The two 32-bit halves of the file index are joined into one 64-bit number, the high half
        // on top.
        id.Numero = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    return id;
}
#else
TIdentiteFichier DeEtat(int resultat, const struct stat& etat)
{
    TIdentiteFichier id;
    if (resultat == 0) {
        id.Valide = true;
        id.Volume = quint64(etat.st_dev);
        id.Numero = quint64(etat.st_ino);
    }
    return id;
}
#endif
} // namespace

TIdentiteFichier IdentiteFichier(const QString& chemin)
{
#ifdef Q_OS_WIN
    // Access 0 with every sharing mode only queries the file and blocks no one.
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened as well.
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(chemin.utf16()), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const TIdentiteFichier id = DuDescripteur(h);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    return id;
#else
    struct stat etat;
    const int r = ::stat(QFile::encodeName(chemin).constData(), &etat);
    return DeEtat(r, etat);
#endif
}

TIdentiteFichier IdentiteSortieStandard()
{
#ifdef Q_OS_WIN
    // The standard handle is not ours, so unlike the handle above it is not closed.
    return DuDescripteur(GetStdHandle(STD_OUTPUT_HANDLE));
#else
    struct stat etat;
    const int r = ::fstat(STDOUT_FILENO, &etat);
    return DeEtat(r, etat);
#endif
}

bool NomSystemeFidele(const QByteArray& nom)
{
    // The bytes are decoded with the system encoding and encoded again. Any byte that the trip
    // changes makes the result false.
    return QFile::encodeName(QFile::decodeName(nom)) == nom;
}
