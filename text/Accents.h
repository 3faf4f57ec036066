#pragma once
// Restoring the accents of first names from a reference list of accented names.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <vector>
#include <QString>
#include <QStringList>

QString SansAccents(const QString& s);
int PosSansCasse(const QString& motif, const QString& texte);

// Searching as a user types, without case or accents ("helene" finds "Hélène"):
// each character to its small letter without marks, through its Unicode
// decomposition, one character for one (positions keep their meaning).
QString PlieRecherche(const QString& s);
// Whether texte holds motif, motif already folded by PlieRecherche; texte is
// folded as it is read, with no copy, so that a long list can be searched at each key.
bool ContientPlie(QStringView texte, QStringView motifPlie);
// At each word start of the name (start, or after a blank or a hyphen), the
// first entry of the list whose folded form stands there as whole words takes
// the place of those letters. Letters compare through their upper-case forms.
QString AccentuePrenom(const QStringList& liste, const QString& nom);

// The same restoration over a list folded once, for imports of many names:
// each name costs a few lookups whatever the length of the list.
class TIndexPrenoms {
public:
    TIndexPrenoms() = default;
    explicit TIndexPrenoms(const QStringList& liste);
    // Exactly AccentuePrenom(liste, nom).
    QString Accentuer(const QString& nom) const;

private:
    struct TEntree {
        QString Plie; // folded and upper-cased
        QString Entree;
        int Suivante = -1; // next entry, in list order, with the same first word
    };
    std::vector<TEntree> m_entrees;
    // First and last entries (in list order) by the upper-cased folded form of
    // their first word; the others follow through Suivante. No list of its own
    // for each word: long lists stay small in memory.
    struct TChaine {
        int Premiere, Derniere;
    };
    QHash<QString, TChaine> m_parPremierMot;
};

// The built-in reference list (221 entries, in their order).
QStringList PrenomsIntegres();

// Lines of a "PrenomsAccentues.TXT" file: a UTF-8 or UTF-16 byte-order mark
// selects that encoding; otherwise valid UTF-8 is read as UTF-8 and anything
// else as Windows-1252. Lines end with CR LF, LF or CR; a tab becomes four blanks.
QStringList LignesFichierPrenoms(const QByteArray& octets);
// How a first-name file was written, so that it is written back the same way.
struct TEncodagePrenoms {
    enum TCodage { Utf8, Utf16LE, Utf16BE, Windows1252 };
    TCodage Codage = Utf8;
    bool Marque = true; // byte-order mark
};
// A first-name list larger than this is not read: a real one is a few hundred
// kilobytes at most.
constexpr qint64 TailleMaxFichierPrenoms = qint64(4) << 20;
// Why a list over that size is not read, and what takes its place.
QString MessagePrenomsTropGrands(const QString& fichier, qint64 taille);
// false when the file cannot be read (the caller then keeps its list); encodage: how it was written.
bool ChargerFichierPrenoms(const QString& fichier, QStringList* lignes, TEncodagePrenoms* encodage = nullptr);

TEncodagePrenoms EncodageFichierPrenoms(const QByteArray& octets);
// The lines as a file in that encoding, CR LF after each. Lines Windows-1252
// cannot hold go to UTF-8 with its mark instead, so that nothing is lost.
QByteArray OctetsFichierPrenoms(const QStringList& lignes, const TEncodagePrenoms& encodage);
