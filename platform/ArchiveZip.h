#pragma once
// Read-only access to a ZIP archive. Entries are read into memory only: nothing
// is ever extracted to disk, so no name stored in an archive can write anywhere.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct zip;

class TArchiveZip {
public:
    // Largest uncompressed entry we agree to hold in memory.
    static constexpr qint64 TailleMaxEntree = qint64(1) << 30;

    TArchiveZip() = default;
    ~TArchiveZip();
    TArchiveZip(const TArchiveZip&) = delete;
    TArchiveZip& operator=(const TArchiveZip&) = delete;

    // Opens the archive read-only, with a consistency check; false with Erreur() set.
    bool Ouvrir(const QString& chemin);
    void Fermer();
    bool EstOuverte() const { return m_zip != nullptr; }

    // Entry names in the archive's order (stored names, converted to text).
    QStringList Entrees() const;

    // Reads one entry whole, checking its CRC; false with Erreur() set when the
    // data are corrupt or larger than the limit.
    bool LireEntree(int index, QByteArray* contenu, qint64 limite = TailleMaxEntree);

    // The reason of the last failure, in libzip's words.
    const QString& Erreur() const { return m_erreur; }

private:
    zip* m_zip = nullptr;
    QString m_erreur;
};
