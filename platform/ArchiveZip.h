#pragma once
// Read-only access to a ZIP archive. Entries are read into memory or streamed
// only: nothing is ever extracted to disk, so no name stored in an archive can
// write anywhere.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

struct zip;
struct zip_file;

class TArchiveZip;

// One entry read in order. Its size is checked against the limit while it is
// inflated (the header's word may lie) and its CRC once the end is reached.
class TEntreeZip {
public:
    ~TEntreeZip();
    TEntreeZip(const TEntreeZip&) = delete;
    TEntreeZip& operator=(const TEntreeZip&) = delete;

    // Bytes put into tampon, 0 at the end, -1 on failure with Erreur() set.
    qint64 Lire(char* tampon, qint64 taille);
    // The reason of the failure, in French.
    const QString& Erreur() const { return m_erreur; }

private:
    friend class TArchiveZip;
    TEntreeZip(zip_file* f, qint64 limite) : m_f(f), m_limite(limite) {}
    qint64 Trop();

    zip_file* m_f;
    qint64 m_limite;
    qint64 m_lus = 0;
    QString m_erreur;
};

class TArchiveZip {
public:
    // Largest uncompressed entry we agree to read; real exports stay below 20 MB.
    static constexpr qint64 TailleMaxEntree = qint64(256) << 20;

    TArchiveZip() = default;
    ~TArchiveZip();
    TArchiveZip(const TArchiveZip&) = delete;
    TArchiveZip& operator=(const TArchiveZip&) = delete;

    // Opens the archive read-only, with a consistency check; false with Erreur() set.
    bool Ouvrir(const QString& chemin);
    // Whether the file begins as a ZIP archive does, whatever its name.
    static bool EstArchive(const QString& chemin);
    void Fermer();
    bool EstOuverte() const { return m_zip != nullptr; }

    // Entry names in the archive's order (stored names, converted to text).
    QStringList Entrees() const;

    // Opens one entry for reading in slices; null with Erreur() set when it
    // cannot be read at all (encrypted, unknown method, stated size too large).
    // The entry must be closed before the archive.
    std::unique_ptr<TEntreeZip> OuvrirEntree(int index, qint64 limite = TailleMaxEntree);
    // Reads one entry whole, checking its CRC; false with Erreur() set when the
    // data are damaged or larger than the limit.
    bool LireEntree(int index, QByteArray* contenu, qint64 limite = TailleMaxEntree);

    // The reason of the last failure, in French.
    const QString& Erreur() const { return m_erreur; }

private:
    zip* m_zip = nullptr;
    QString m_erreur;
};
