#include "platform/ArchiveZip.h"
#include "platform/EcritureFichier.h"
#include "platform/LectureFichier.h"
#include <QFile>
#include <QSet>
#include <zip.h>

namespace {
QByteArray NomPourLibzip(const QString& chemin)
{
#ifdef Q_OS_WIN
    // libzip takes UTF-8 names on Windows and widens them itself.
    return chemin.toUtf8();
#else
    return QFile::encodeName(chemin);
#endif
}

QString TexteCode(int code)
{
    switch (code) {
    case ZIP_ER_OK: return QStringLiteral("Pas d'erreur");
    case ZIP_ER_MULTIDISK: return QStringLiteral("Les archives en plusieurs volumes ne sont pas prises en charge");
    case ZIP_ER_RENAME: return QStringLiteral("Le fichier temporaire n'a pas pu être renommé");
    case ZIP_ER_CLOSE: return QStringLiteral("L'archive n'a pas pu être fermée");
    case ZIP_ER_SEEK: return QStringLiteral("Erreur de positionnement dans le fichier");
    case ZIP_ER_READ: return QStringLiteral("Erreur de lecture");
    case ZIP_ER_WRITE: return QStringLiteral("Erreur d'écriture");
    case ZIP_ER_CRC: return QStringLiteral("Les données sont endommagées (somme de contrôle CRC fausse)");
    case ZIP_ER_ZIPCLOSED: return QStringLiteral("L'archive a été fermée");
    case ZIP_ER_NOENT: return QStringLiteral("Le fichier n'existe pas");
    case ZIP_ER_EXISTS: return QStringLiteral("Le fichier existe déjà");
    case ZIP_ER_OPEN: return QStringLiteral("Impossible d'ouvrir le fichier");
    case ZIP_ER_TMPOPEN: return QStringLiteral("Impossible de créer un fichier temporaire");
    case ZIP_ER_ZLIB: return QStringLiteral("Les données compressées sont endommagées");
    case ZIP_ER_MEMORY: return QStringLiteral("Mémoire insuffisante");
    case ZIP_ER_CHANGED: return QStringLiteral("L'entrée a été modifiée");
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("Méthode de compression non prise en charge");
    case ZIP_ER_EOF: return QStringLiteral("Fin de fichier prématurée : l'archive est tronquée");
    case ZIP_ER_INVAL: return QStringLiteral("Argument non valide");
    case ZIP_ER_NOZIP: return QStringLiteral("Ce n'est pas une archive ZIP");
    case ZIP_ER_INTERNAL: return QStringLiteral("Erreur interne de la bibliothèque ZIP");
    case ZIP_ER_INCONS: return QStringLiteral("L'archive est incohérente (endommagée)");
    case ZIP_ER_REMOVE: return QStringLiteral("Impossible de supprimer le fichier");
    case ZIP_ER_DELETED: return QStringLiteral("L'entrée a été supprimée");
    case ZIP_ER_ENCRNOTSUPP: return QStringLiteral("Méthode de chiffrement non prise en charge");
    case ZIP_ER_RDONLY: return QStringLiteral("Archive en lecture seule");
    case ZIP_ER_NOPASSWD: return QStringLiteral("Le fichier est chiffré : un mot de passe est nécessaire");
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("Mot de passe incorrect");
    case ZIP_ER_OPNOTSUPP: return QStringLiteral("Opération non prise en charge");
    case ZIP_ER_INUSE: return QStringLiteral("Ressource encore utilisée");
    case ZIP_ER_TELL: return QStringLiteral("Erreur de lecture de la position dans le fichier");
    case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("Les données compressées sont endommagées");
    case ZIP_ER_CANCELLED: return QStringLiteral("Opération annulée");
#ifdef ZIP_ER_DATA_LENGTH
    case ZIP_ER_DATA_LENGTH: return QStringLiteral("La taille des données ne correspond pas à celle annoncée");
#endif
#ifdef ZIP_ER_NOT_ALLOWED
    case ZIP_ER_NOT_ALLOWED: return QStringLiteral("Opération non autorisée");
#endif
    default: return QStringLiteral("Erreur inconnue de la bibliothèque ZIP (%1)").arg(code);
    }
}

// libzip's error in French; a system error adds the system's own words.
QString TexteErreur(zip_error_t* erreur)
{
    QString texte = TexteCode(zip_error_code_zip(erreur));
    if (zip_error_system_type(erreur) == ZIP_ET_SYS) {
        const QString systeme = MessageErreurSysteme(zip_error_code_system(erreur));
        if (!systeme.isEmpty())
            texte += QStringLiteral(" (%1)").arg(systeme);
    }
    return texte + QLatin1Char('.');
}

QString TexteErreurCode(int code)
{
    zip_error_t erreur;
    zip_error_init_with_code(&erreur, code);
    QString texte = TexteErreur(&erreur);
    zip_error_fini(&erreur);
    return texte;
}

QString TexteTrop(qint64 limite)
{
    return QStringLiteral("Le fichier de l'archive est trop volumineux (plus de %1 Mo une fois décompressé).")
        .arg(limite >> 20 ? limite >> 20 : 1);
}

// A local header, or the end of an empty archive.
bool DebutZip(const QByteArray& debut)
{
    return debut == QByteArrayLiteral("PK\x03\x04") || debut == QByteArrayLiteral("PK\x05\x06");
}
}

bool TArchiveZip::EstArchive(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) && DebutZip(f.read(4));
}

TEntreeZip::~TEntreeZip()
{
    zip_fclose(m_f);
}

qint64 TEntreeZip::Trop()
{
    m_erreur = TexteTrop(m_limite);
    return -1;
}

qint64 TEntreeZip::Lire(char* tampon, qint64 taille)
{
    if (!m_erreur.isEmpty())
        return -1;
    // One byte past the limit is asked for, so that an entry of exactly the limit passes.
    const qint64 reste = m_limite - m_lus + 1;
    const zip_int64_t n = zip_fread(m_f, tampon, zip_uint64_t(qMin(taille, reste)));
    if (n < 0) {
        m_erreur = TexteErreur(zip_file_get_error(m_f));
        return -1;
    }
    m_lus += n;
    if (m_lus > m_limite)
        return Trop();
    return n;
}

TArchiveZip::~TArchiveZip()
{
    Fermer();
}

bool TArchiveZip::Ouvrir(const QString& chemin)
{
    Fermer();
    m_erreur.clear();
    // The usual reasons (missing, a folder, refused) in the same words as for any file.
    bool debutZip = false;
    {
        QFile essai;
        if (!OuvrirFichierEnLecture(chemin, &essai, &m_erreur))
            return false;
        debutZip = DebutZip(essai.read(4));
    }
    int code = 0;
    // Without the strict check of the local headers against the central
    // directory: an archive written with data descriptors (Info-ZIP's -fd, any
    // streaming writer) states its sizes and CRC after the data, and is read
    // as other tools read it. Each entry's size and CRC are still checked as it is read.
    m_zip = zip_open(NomPourLibzip(chemin).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        // Its end, where the list of its files stands, is missing or unreadable.
        m_erreur = code == ZIP_ER_NOZIP && debutZip
                       ? QStringLiteral("L'archive est endommagée ou coupée avant sa fin (copie ou "
                                        "téléchargement incomplet) : la liste de ses fichiers est illisible.")
                       : TexteErreurCode(code);
        return false;
    }
    // Two entries of one name: which one is meant cannot be told.
    QSet<QByteArray> noms;
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nom = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (nom && !noms.contains(QByteArray(nom))) {
            noms.insert(QByteArray(nom));
            continue;
        }
        const char* texte = nom ? zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS) : nullptr;
        m_erreur = QStringLiteral("L'archive contient deux fois le fichier « %1 » : impossible de savoir lequel lire.")
                       .arg(texte ? QString::fromUtf8(texte) : QString());
        Fermer();
        return false;
    }
    return true;
}

void TArchiveZip::Fermer()
{
    // Opened read-only: there is nothing to write back.
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
}

QStringList TArchiveZip::Entrees() const
{
    QStringList noms;
    if (!m_zip)
        return noms;
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // Names without the UTF-8 flag come converted from the DOS code page.
        const char* nom = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        noms.append(nom ? QString::fromUtf8(nom) : QString());
    }
    return noms;
}

std::unique_ptr<TEntreeZip> TArchiveZip::OuvrirEntree(int index, qint64 limite)
{
    m_erreur.clear();
    if (!m_zip) {
        m_erreur = QStringLiteral("Archive non ouverte.");
        return nullptr;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0) {
        m_erreur = TexteErreur(zip_get_error(m_zip));
        return nullptr;
    }
    // The stated size only allows an early refusal: the real one is counted while reading.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(limite)) {
        m_erreur = TexteTrop(limite);
        return nullptr;
    }
    zip_file_t* f = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!f) {
        m_erreur = TexteErreur(zip_get_error(m_zip));
        return nullptr;
    }
    return std::unique_ptr<TEntreeZip>(new TEntreeZip(f, limite));
}

bool TArchiveZip::LireEntree(int index, QByteArray* contenu, qint64 limite)
{
    contenu->clear();
    const auto entree = OuvrirEntree(index, limite);
    if (!entree)
        return false;
    QByteArray lu;
    char tampon[64 * 1024];
    // Reading goes on until libzip reports the end: only then does it check the CRC.
    for (;;) {
        const qint64 n = entree->Lire(tampon, sizeof tampon);
        if (n < 0) {
            m_erreur = entree->Erreur();
            return false;
        }
        if (n == 0)
            break;
        lu.append(tampon, qsizetype(n));
    }
    *contenu = std::move(lu);
    return true;
}
