#include "platform/EcritureFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#ifdef Q_OS_WIN
#include <cerrno>
#include <io.h>
#include <iterator>
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool g_disquePlein = false;

// As many links as the system itself follows before it gives up on a loop.
constexpr int kSautsMax = 40;
// A FIFO's reader gets two seconds to open it.
[[maybe_unused]] constexpr int kEssaisTube = 100;
[[maybe_unused]] constexpr int kAttenteTube = 20000; // µs

// Our temporaries: hidden, beside their target, recognised by their name.
const QLatin1String kPrefixeTemporaire(".plexa-");
const QLatin1String kSuffixeTemporaire(".tmp");

TResultatEcriture Echec(int code, const QString& raison = QString())
{
    return TResultatEcriture{false, code, raison};
}

TResultatEcriture DossierFerme(const QString& cible, int code)
{
    return Echec(code, QStringLiteral("le dossier %1 n'accepte pas de nouveau fichier (%2)")
                           .arg(QDir::toNativeSeparators(QFileInfo(cible).absolutePath()), MessageErreurSysteme(code)));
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

// Hidden name, unique enough with a retry on collision. Short whatever the
// target's name, which may already be as long as the system allows.
QString NomTemporaireSeul()
{
    return kPrefixeTemporaire + QString::number(QRandomGenerator::global()->generate64(), 36) + kSuffixeTemporaire;
}

[[maybe_unused]] QString NomTemporaire(const QString& cible)
{
    return QFileInfo(cible).absolutePath() + QLatin1Char('/') + NomTemporaireSeul();
}

// A name a folder export may write: one entry of the folder, nothing else.
bool NomDansDossier(const QString& nom)
{
    return !nom.isEmpty() && nom != QLatin1String(".") && nom != QLatin1String("..") && !nom.contains(u'/')
           && !nom.contains(u'\\') && !nom.contains(QChar(0));
}

TResultatEcriture PasUnFichier(int code, const QString& nature)
{
    return Echec(code, QStringLiteral("c'est %1, pas un fichier ordinaire : rien n'y est écrit").arg(nature));
}

// The folders already swept while a TBalayageUnique lives; null otherwise.
thread_local QSet<QString>* g_dossiersBalayes = nullptr;

// False when the folder was swept already under the current TBalayageUnique.
bool PremierBalayage(const QString& dossier)
{
    if (!g_dossiersBalayes)
        return true;
    if (g_dossiersBalayes->contains(dossier))
        return false;
    g_dossiersBalayes->insert(dossier);
    return true;
}

QStringList TemporairesDuDossier(const QString& dossier)
{
    QStringList chemins;
    if (!PremierBalayage(dossier))
        return chemins;
    const QDir d(dossier);
    for (const QString& nom : d.entryList({kPrefixeTemporaire + QLatin1Char('*') + kSuffixeTemporaire},
                                          QDir::Files | QDir::Hidden | QDir::System))
        chemins << d.filePath(nom);
    return chemins;
}

#ifdef Q_OS_WIN

// A temporary being written is open without sharing: deleting it fails then.
void RetirerTemporairesAbandonnes(const QString& dossier)
{
    for (const QString& chemin : TemporairesDuDossier(dossier))
        DeleteFileW(QDir::toNativeSeparators(chemin).toStdWString().c_str());
}

TResultatEcriture Remplacer(const QString& cible, const QByteArray& contenu, int)
{
    RetirerTemporairesAbandonnes(QFileInfo(cible).absolutePath());
    const std::wstring destination = QDir::toNativeSeparators(cible).toStdWString();
    std::wstring temporaire;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int essai = 0; essai < 100 && h == INVALID_HANDLE_VALUE; ++essai) {
        temporaire = QDir::toNativeSeparators(NomTemporaire(cible)).toStdWString();
        h = CreateFileW(temporaire.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        return code == ERROR_ACCESS_DENIED ? DossierFerme(cible, int(code)) : Echec(int(code));
    }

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

// Devices and pipes have no place in a Windows folder: nothing special to do.
bool CibleSpeciale(const QString&)
{
    return false;
}

TResultatEcriture EcrireDirectement(const QString&, const QByteArray&)
{
    return Echec(ERROR_INVALID_FUNCTION);
}

constexpr int kAccesRefuse = ERROR_ACCESS_DENIED;
constexpr int kTropDeLiens = ERROR_CANT_RESOLVE_FILENAME;
constexpr int kNomRefuse = ERROR_INVALID_NAME;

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

// A write in progress holds a lock on its temporary for as long as it lives:
// one nobody holds was left by a write that was killed. Only our own files go.
void RetirerTemporairesAbandonnes(const QString& dossier)
{
    for (const QString& chemin : TemporairesDuDossier(dossier)) {
        const QByteArray nom = QFile::encodeName(chemin);
        const int fd = ::open(nom.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat etat;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode)
            && etat.st_uid == ::geteuid() && etat.st_nlink > 0)
            ::unlink(nom.constData());
        ::close(fd);
    }
}

// A new temporary in the folder, locked; -1 with errno set when the folder refuses it.
int CreerTemporaire(int dossier, mode_t mode, QByteArray* temporaire)
{
    for (int essai = 0; essai < 100; ++essai) {
        *temporaire = QFile::encodeName(NomTemporaireSeul());
        const int fd = ::openat(dossier, temporaire->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Taken between its creation and the lock for a leftover: made again.
        struct stat etat;
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &etat) == 0 && etat.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Replaces the entry nom of the open folder by a new file; mode: its exact
// permissions, -1 for the system's default.
TResultatEcriture RemplacerDans(int dossier, const QString& cible, const QByteArray& nom, const QByteArray& contenu,
                                int mode)
{
    RetirerTemporairesAbandonnes(QFileInfo(cible).absolutePath());
    QByteArray temporaire;
    // Created no wider than asked, whatever happens before the change of mode.
    const int fd = CreerTemporaire(dossier, mode < 0 ? 0666 : mode_t(mode & 0777), &temporaire);
    // Rewriting the file where it stands could leave it cut by a kill: refused.
    if (fd < 0)
        return errno == EACCES || errno == EPERM || errno == EROFS ? DossierFerme(cible, errno) : Echec(errno);
    if (mode >= 0)
        ::fchmod(fd, mode_t(mode));

    int code = 0;
    if (!EcrireTout(fd, contenu) || ::fsync(fd) != 0)
        code = errno;
    if (code == 0 && ::renameat(dossier, temporaire.constData(), dossier, nom.constData()) != 0)
        code = errno;
    if (code != 0)
        ::unlinkat(dossier, temporaire.constData(), 0);
    // Closed last: the lock lasts until the temporary is gone one way or the other.
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0)
        return Echec(code);
    // The rename itself reaches the disk with its folder.
    ::fsync(dossier);
    return TResultatEcriture();
}

int OuvrirDossier(const QString& dossier)
{
    return ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

TResultatEcriture Remplacer(const QString& cible, const QByteArray& contenu, int modeNouveau)
{
    const QFileInfo info(cible);
    const int dossier = OuvrirDossier(info.absolutePath());
    if (dossier < 0)
        return Echec(errno);
    // The new file keeps the permissions of the one it replaces.
    const int ancien = ModeFichier(cible);
    const int mode = ancien >= 0 ? ancien : modeNouveau;
    const TResultatEcriture r = RemplacerDans(dossier, cible, QFile::encodeName(info.fileName()), contenu, mode);
    ::close(dossier);
    return r;
}

// An existing device, FIFO or socket, the path followed as the system follows
// it (/dev/stdout included).
bool CibleSpeciale(const QString& fichier)
{
    struct stat etat;
    return ::stat(QFile::encodeName(fichier).constData(), &etat) == 0 && !S_ISREG(etat.st_mode)
           && !S_ISDIR(etat.st_mode);
}

// A pipe nobody reads would hold the write forever: refused, once a reader
// that is just starting had a moment to open it.
int OuvrirTube(const QByteArray& nom)
{
    for (int essai = 0;; ++essai) {
        const int fd = ::open(nom.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0 || errno != ENXIO || essai == kEssaisTube)
            return fd;
        ::usleep(kAttenteTube);
    }
}

// Written to as cp would: no temporary, no rename, no change of permissions.
TResultatEcriture EcrireDirectement(const QString& fichier, const QByteArray& contenu)
{
    const QByteArray nom = QFile::encodeName(fichier);
    struct stat etat;
    const bool tube = ::stat(nom.constData(), &etat) == 0 && S_ISFIFO(etat.st_mode);
    const int fd = tube ? OuvrirTube(nom) : ::open(nom.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENXIO && tube ? Echec(ENXIO, QStringLiteral("aucun programme ne lit ce tube")) : Echec(errno);
    if (tube)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int code = EcrireTout(fd, contenu) ? 0 : errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    return code == 0 ? TResultatEcriture() : Echec(code);
}

constexpr int kAccesRefuse = EACCES;
constexpr int kTropDeLiens = ELOOP;
constexpr int kNomRefuse = EINVAL;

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

TResultatEcriture EcrireFichierAtomique(const QString& fichier, const QByteArray& contenu, int modeNouveau)
{
    if (CibleSpeciale(fichier))
        return EcrireDirectement(fichier, contenu);
    const QString cible = CheminReel(fichier);
    // Tests run as root, which may write anywhere: the permission bit decides.
    const QFileInfo info(cible);
    // A loop of links: replacing its last link would break the loop silently.
    if (info.isSymLink())
        return Echec(kTropDeLiens);
    if (info.exists() && !info.isDir() && !(info.permissions() & QFileDevice::WriteOwner))
        return Echec(kAccesRefuse);
    return Remplacer(cible, contenu, modeNouveau);
}

int ModeFichier(const QString& fichier)
{
#ifdef Q_OS_WIN
    Q_UNUSED(fichier);
    return -1;
#else
    struct stat etat;
    return ::stat(QFile::encodeName(fichier).constData(), &etat) == 0 ? int(etat.st_mode & 07777) : -1;
#endif
}

TResultatEcriture EcrireDansDossier(const QString& dossier, const QString& nom, const QByteArray& contenu,
                                    const TOptionsEcritureDossier& options)
{
    const QString chemin = QDir(dossier).filePath(nom);
    if (!NomDansDossier(nom))
        return Echec(kNomRefuse, QStringLiteral("« %1 » n'est pas un nom de fichier de ce dossier").arg(nom));
#ifdef Q_OS_WIN
    const QFileInfo info(chemin);
    if (info.isSymLink() || info.isJunction() || info.isShortcut())
        return PasUnFichier(ERROR_ACCESS_DENIED, QStringLiteral("un lien"));
    if (info.isDir())
        return PasUnFichier(ERROR_ACCESS_DENIED, QStringLiteral("un dossier"));
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return Echec(kAccesRefuse);
    return Remplacer(info.absoluteFilePath(), contenu, -1);
#else
    const int d = OuvrirDossier(dossier);
    if (d < 0)
        return Echec(errno);
    const QByteArray octets = QFile::encodeName(nom);
    struct stat etat;
    int mode = -1;
    TResultatEcriture r;
    if (::fstatat(d, octets.constData(), &etat, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(etat.st_mode))
            r = PasUnFichier(ELOOP, QStringLiteral("un lien symbolique"));
        else if (S_ISFIFO(etat.st_mode))
            r = PasUnFichier(EINVAL, QStringLiteral("un tube (FIFO)"));
        else if (S_ISDIR(etat.st_mode))
            r = PasUnFichier(EISDIR, QStringLiteral("un dossier"));
        else if (S_ISSOCK(etat.st_mode))
            r = PasUnFichier(EINVAL, QStringLiteral("une socket"));
        else if (!S_ISREG(etat.st_mode))
            r = PasUnFichier(EINVAL, QStringLiteral("un périphérique"));
        // Tests run as root, which may write anywhere: the permission bit decides.
        else if (!(etat.st_mode & S_IWUSR))
            r = Echec(kAccesRefuse);
        mode = int(etat.st_mode & 07777);
    }
    if (options.Prive)
        mode = 0600;
    if (r.Reussi)
        r = RemplacerDans(d, chemin, octets, contenu, mode);
    ::close(d);
    return r;
#endif
}

TBalayageUnique::TBalayageUnique() : m_exterieur(!g_dossiersBalayes)
{
    if (m_exterieur)
        g_dossiersBalayes = new QSet<QString>;
}

TBalayageUnique::~TBalayageUnique()
{
    if (m_exterieur) {
        delete g_dossiersBalayes;
        g_dossiersBalayes = nullptr;
    }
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

int EcrireDescripteur(int descripteur, const QByteArray& contenu)
{
#ifdef Q_OS_WIN
    for (qsizetype fait = 0; fait < contenu.size();) {
        const int n = ::_write(descripteur, contenu.constData() + fait, unsigned(qMin<qsizetype>(contenu.size() - fait, 1 << 20)));
        if (n < 0)
            return errno;
        fait += n;
    }
    return 0;
#else
    return EcrireOctets(descripteur, contenu.constData(), contenu.size()) ? 0 : errno;
#endif
}

QString RaisonEchecSortie(int code)
{
#ifndef Q_OS_WIN
    if (code == EPIPE)
        return QStringLiteral("le programme qui la lisait s'est arrêté (tube fermé)");
#endif
    if (code == EBADF)
        return QStringLiteral("elle est fermée");
    return MessageErreurSysteme(code);
}

QString RaisonEchecEcriture(const TResultatEcriture& r)
{
    return r.Raison.isEmpty() ? MessageErreurSysteme(r.Code) : r.Raison;
}

QString RapportEchecEcriture(const QString& fichier, const TResultatEcriture& r)
{
    return QStringLiteral("Impossible d'écrire le fichier : \n%1\n%2 (Code : 0x%3)")
        .arg(QDir::toNativeSeparators(fichier), RaisonEchecEcriture(r),
             QStringLiteral("%1").arg(quint32(r.Code), 8, 16, QLatin1Char('0')).toUpper());
}

QString RapportEchecEcriture(const QString& fichier, int code)
{
    return RapportEchecEcriture(fichier, TResultatEcriture{false, code, QString()});
}

void SimulerDisquePlein(bool actif)
{
    g_disquePlein = actif;
}
