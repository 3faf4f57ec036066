#include "platform/ArchiveZip.h"
#include <QFile>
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

QString TexteErreur(zip_error_t* erreur)
{
    return QString::fromUtf8(zip_error_strerror(erreur));
}

QString TexteErreurCode(int code)
{
    zip_error_t erreur;
    zip_error_init_with_code(&erreur, code);
    QString texte = TexteErreur(&erreur);
    zip_error_fini(&erreur);
    return texte;
}

struct TFermeEntree {
    zip_file_t* f;
    ~TFermeEntree() { zip_fclose(f); }
};
}

TArchiveZip::~TArchiveZip()
{
    Fermer();
}

bool TArchiveZip::Ouvrir(const QString& chemin)
{
    Fermer();
    m_erreur.clear();
    int code = 0;
    m_zip = zip_open(NomPourLibzip(chemin).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_zip) {
        m_erreur = TexteErreurCode(code);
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

bool TArchiveZip::LireEntree(int index, QByteArray* contenu, qint64 limite)
{
    contenu->clear();
    m_erreur.clear();
    if (!m_zip) {
        m_erreur = QStringLiteral("Archive non ouverte");
        return false;
    }
    const auto trop = [&] {
        m_erreur = QStringLiteral("Fichier trop volumineux dans l'archive (plus de %1 octets)").arg(limite);
        return false;
    };

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0) {
        m_erreur = TexteErreur(zip_get_error(m_zip));
        return false;
    }
    // The stored size may lie: it only decides early refusals and the reservation.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(limite))
        return trop();

    zip_file_t* f = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!f) {
        m_erreur = TexteErreur(zip_get_error(m_zip));
        return false;
    }
    TFermeEntree fermeture{f};

    QByteArray lu;
    if (st.valid & ZIP_STAT_SIZE)
        lu.reserve(qsizetype(st.size));
    char tampon[64 * 1024];
    // Reading goes on until libzip reports the end: only then does it check the CRC.
    for (;;) {
        const zip_int64_t n = zip_fread(f, tampon, sizeof tampon);
        if (n < 0) {
            m_erreur = TexteErreur(zip_file_get_error(f));
            return false;
        }
        if (n == 0)
            break;
        if (qint64(lu.size()) + n > limite)
            return trop();
        lu.append(tampon, qsizetype(n));
    }
    *contenu = std::move(lu);
    return true;
}
