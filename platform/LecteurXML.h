#pragma once
// Pull reading of an XML document, one part at a time: start tags (name
// and attributes), end tags, and normalised text parts that carry the name of
// the last tag before them. A self-closing element gives a start tag then its
// end tag. Reading stops at the first well-formedness fault, which the reader
// then tells (EnErreur), so that a caller can refuse the document as a whole.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TLecteurXML {
public:
    enum TPartie { Aucune, BaliseDebut, BaliseFin, ContenuTexte };

    TLecteurXML();
    ~TLecteurXML();
    TLecteurXML(const TLecteurXML&) = delete;
    TLecteurXML& operator=(const TLecteurXML&) = delete;

    // A missing or unreadable file gives a document without any part and false,
    // with the reason in French when asked for.
    bool ChargerFichier(const QString& fichier, QString* raison = nullptr);
    // The raw bytes of a document; the declaration or a byte-order mark chooses the decoding.
    void ChargerOctets(const QByteArray& octets);
    // A document read in slices from source(buffer, room): bytes given, 0 at
    // the end, negative on a read error. Memory stays bounded whatever its size.
    void ChargerFlux(std::function<qint64(char*, qint64)> source);

    // Hands out only the start and end tags of these names (ASCII case
    // ignored) and the texts that follow them, besides the document's own start
    // tag; the others are still read and checked, and still name the text after
    // them. Empty, the default: every part.
    void LimiterAuxBalises(const QStringList& noms);

    // Texts and attribute values keep every character, instead of the 8-bit
    // text (Windows-1252, "¿" for any other character) given by default.
    void GarderTousLesCaracteres(bool tous);

    // Moves to the next part; false at the end of the document (or after a fault).
    bool Suivant();
    TPartie Partie() const;
    // Tag name; for a text part, the name of the last tag before it. The same
    // object for every part of that name as long as the reader lives.
    const QString& Nom() const;
    // Same-text comparison of Nom() (ASCII letters without case).
    bool NomEst(const QString& nom) const;
    bool NomEst(QLatin1StringView nom) const;
    // Normalised text of a text part.
    const QString& Texte() const;
    // Attribute of a start tag, name compared exactly; empty text when absent.
    QString Attribut(const QString& nom) const;

    // Called before each slice of the document is read, so that a long reading
    // lets the program live; returning true stops the reading there.
    void DefinirAttente(std::function<bool()> attente);
    // Whether the reading stopped because the waiting function asked for it.
    bool Interrompu() const;

    // Reads whatever is left, so that a fault after the last part a caller
    // wanted still counts; true when the whole document is well-formed.
    bool Terminer();

    // Once Suivant() has returned false: whether the document stopped on a fault
    // (not well-formed, cut short, empty) rather than at its end.
    bool EnErreur() const;
    qint64 LigneErreur() const;
    qint64 ColonneErreur() const;
    // The fault in words, French where we give them.
    QString RaisonErreur() const;

private:
    void Commencer(std::function<qint64(char*, qint64)> source);
    struct TPrive;
    std::unique_ptr<TPrive> d;
};
