#include "platform/EcritureFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <iterator>
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool g_disquePlein = false;

// As many links as the system itself follows before it gives up on a loop.
constexpr int kSautsMax = 40;

TResultatEcriture Echec(int code)
{
    return TResultatEcriture{false, code};
}

// Where the content really goes: a chain of links is followed to its end, so
// that the real file is replaced and every link stays a link.
QString CheminReel(const QString& fichier)
{
    QFileInfo info(fichier);
    for (int saut = 0; saut < kSautsMax && info.isSymLink(); ++saut) {
        const QString cible = info.symLinkTarget();
        if (cible.isEmpty())
            break;
        info.setFile(cible);
    }
    return info.absoluteFilePath();
}

// Hidden name beside the target, unique enough with a retry on collision. Short
// whatever the target's name, which may already be as long as the system allows.
QString NomTemporaire(const QString& cible)
{
    return QFileInfo(cible).absolutePath() + QLatin1String("/.plexa-")
           + QString::number(QRandomGenerator::global()->generate64(), 36) + QLatin1String(".tmp");
}

#ifdef Q_OS_WIN

TResultatEcriture Remplacer(const QString& cible, const QByteArray& contenu)
{
    const std::wstring destination = QDir::toNativeSeparators(cible).toStdWString();
    std::wstring temporaire;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int essai = 0; essai < 100 && h == INVALID_HANDLE_VALUE; ++essai) {
        temporaire = QDir::toNativeSeparators(NomTemporaire(cible)).toStdWString();
        h = CreateFileW(temporaire.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (h == INVALID_HANDLE_VALUE)
        return Echec(int(GetLastError()));

    DWORD code = ERROR_SUCCESS;
    if (g_disquePlein)
        code = ERROR_DISK_FULL;
    for (qsizetype fait = 0; code == ERROR_SUCCESS && fait < contenu.size();) {
        const DWORD morceau = DWORD(qMin<qsizetype>(contenu.size() - fait, 1 << 20));
        DWORD ecrits = 0;
        if (!WriteFile(h, contenu.constData() + fait, morceau, &ecrits, nullptr))
            code = GetLastError();
        fait += ecrits;
    }
    if (code == ERROR_SUCCESS && !FlushFileBuffers(h))
        code = GetLastError();
    if (!CloseHandle(h) && code == ERROR_SUCCESS)
        code = GetLastError();
    if (code == ERROR_SUCCESS
        && !MoveFileExW(temporaire.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        code = GetLastError();
    if (code != ERROR_SUCCESS) {
        DeleteFileW(temporaire.c_str());
        return Echec(int(code));
    }
    return TResultatEcriture();
}

constexpr int kAccesRefuse = ERROR_ACCESS_DENIED;
constexpr int kTropDeLiens = ERROR_CANT_RESOLVE_FILENAME;

#else

bool EcrireOctets(int fd, const char* p, qsizetype reste)
{
    while (reste > 0) {
        const ssize_t n = ::write(fd, p, size_t(reste));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        reste -= n;
    }
    return true;
}

bool EcrireTout(int fd, const QByteArray& contenu)
{
    if (g_disquePlein) {
        errno = ENOSPC;
        return false;
    }
    return EcrireOctets(fd, contenu.constData(), contenu.size());
}

// A folder that takes no new file around a file we may write: the file is
// rewritten where it stands, as the system allows. The room is reserved first,
// so that a full disk leaves it untouched, and the former content goes back if
// writing fails all the same. codeDossier is the folder's refusal, given when
// there is no such file.
TResultatEcriture MettreAJourEnPlace(const QByteArray& destination, const QByteArray& contenu, int codeDossier)
{
    const int fd = ::open(destination.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Echec(codeDossier);
    struct stat etat;
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(fd);
        return Echec(codeDossier);
    }
    QByteArray ancien(qsizetype(etat.st_size), Qt::Uninitialized);
    qsizetype lus = 0;
    while (lus < ancien.size()) {
        const ssize_t n = ::pread(fd, ancien.data() + lus, size_t(ancien.size() - lus), off_t(lus));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        lus += n;
    }
    int code = lus == ancien.size() ? 0 : EIO;
    if (code == 0 && contenu.size() > ancien.size()) {
        const int reserve = ::posix_fallocate(fd, 0, off_t(contenu.size()));
        if (reserve == ENOSPC || reserve == EDQUOT || reserve == EFBIG)
            code = reserve;
    }
    if (code == 0 && (::lseek(fd, 0, SEEK_SET) != 0 || !EcrireTout(fd, contenu)
                      || ::ftruncate(fd, off_t(contenu.size())) != 0 || ::fsync(fd) != 0)) {
        code = errno;
        if (::lseek(fd, 0, SEEK_SET) == 0 && EcrireOctets(fd, ancien.constData(), ancien.size()))
            (void)!::ftruncate(fd, off_t(ancien.size()));
        ::fsync(fd);
    }
    if (::close(fd) != 0 && code == 0)
        code = errno;
    return code == 0 ? TResultatEcriture() : Echec(code);
}

TResultatEcriture Remplacer(const QString& cible, const QByteArray& contenu)
{
    const QByteArray destination = QFile::encodeName(cible);
    QByteArray temporaire;
    int fd = -1;
    for (int essai = 0; essai < 100 && fd < 0; ++essai) {
        temporaire = QFile::encodeName(NomTemporaire(cible));
        fd = ::open(temporaire.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? MettreAJourEnPlace(destination, contenu, errno) : Echec(errno);

    // The new file keeps the permissions of the one it replaces.
    struct stat ancien;
    if (::stat(destination.constData(), &ancien) == 0)
        ::fchmod(fd, ancien.st_mode & 07777);

    int code = 0;
    if (!EcrireTout(fd, contenu) || ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(temporaire.constData(), destination.constData()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temporaire.constData());
        return Echec(code);
    }

    // The rename itself reaches the disk with its folder.
    const int dossier = ::open(QFile::encodeName(QFileInfo(cible).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (dossier >= 0) {
        ::fsync(dossier);
        ::close(dossier);
    }
    return TResultatEcriture();
}

constexpr int kAccesRefuse = EACCES;
constexpr int kTropDeLiens = ELOOP;

// strerror_r comes in two forms: XSI returns a status, GNU returns the text.
[[maybe_unused]] const char* TexteStrerror(int resultat, const char* tampon)
{
    return resultat == 0 ? tampon : nullptr;
}
[[maybe_unused]] const char* TexteStrerror(const char* resultat, const char*)
{
    return resultat;
}

#endif

}  // namespace

TResultatEcriture EcrireFichierAtomique(const QString& fichier, const QByteArray& contenu)
{
    const QString cible = CheminReel(fichier);
    // Tests run as root, which may write anywhere: the permission bit decides.
    const QFileInfo info(cible);
    // A loop of links: replacing its last link would break the loop silently.
    if (info.isSymLink())
        return Echec(kTropDeLiens);
    if (info.exists() && !info.isDir() && !(info.permissions() & QFileDevice::WriteOwner))
        return Echec(kAccesRefuse);
    return Remplacer(cible, contenu);
}

QString MessageErreurSysteme(int code)
{
    QString texte;
#ifdef Q_OS_WIN
    wchar_t tampon[512];
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, DWORD(code), 0,
                                   tampon, DWORD(std::size(tampon)), nullptr);
    texte = QString::fromWCharArray(tampon, int(n));
#else
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    // glibc answers "Unknown error N" for any code: only a known one has a text.
    if (!strerrorname_np(code))
        return QString();
#endif
    char tampon[512] = {};
    const char* p = TexteStrerror(strerror_r(code, tampon, sizeof tampon), tampon);
    if (p)
        texte = QString::fromLocal8Bit(p);
#endif
    for (qsizetype i = 0; i < texte.size(); ++i)
        if (texte[i] == u'\r' || texte[i] == u'\n') {
            texte.truncate(i);
            break;
        }
    return texte.left(255);
}

QString RapportEchecEcriture(const QString& fichier, int code)
{
    return QStringLiteral("Impossible d'écrire le fichier : \n%1\n%2 (Code : 0x%3)")
        .arg(QDir::toNativeSeparators(fichier), MessageErreurSysteme(code),
             QStringLiteral("%1").arg(quint32(code), 8, 16, QLatin1Char('0')).toUpper());
}

void SimulerDisquePlein(bool actif)
{
    g_disquePlein = actif;
}
