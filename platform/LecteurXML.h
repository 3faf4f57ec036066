#pragma once
// Pull reading of a whole XML document, one part at a time: start tags (name
// and attributes), end tags, and normalised text parts that carry the name of
// the last tag before them. A self-closing element gives a start tag then its
// end tag. Reading stops quietly at the first well-formedness fault.
#include <QByteArray>
#include <QString>
#include <memory>

class TLecteurXML {
public:
    enum TPartie { Aucune, BaliseDebut, BaliseFin, ContenuTexte };

    TLecteurXML();
    ~TLecteurXML();
    TLecteurXML(const TLecteurXML&) = delete;
    TLecteurXML& operator=(const TLecteurXML&) = delete;

    // A missing or unreadable file gives a document without any part.
    void ChargerFichier(const QString& fichier);
    // The raw bytes of a document; the declaration or a byte-order mark chooses the decoding.
    void ChargerOctets(const QByteArray& octets);

    // Moves to the next part; false at the end of the document (or after a fault).
    bool Suivant();
    TPartie Partie() const;
    // Tag name; for a text part, the name of the last tag before it.
    const QString& Nom() const;
    // Same-text comparison of Nom() (ASCII letters without case).
    bool NomEst(const QString& nom) const;
    // Normalised text of a text part.
    const QString& Texte() const;
    // Attribute of a start tag, name compared exactly; empty text when absent.
    QString Attribut(const QString& nom) const;

private:
    struct TPrive;
    std::unique_ptr<TPrive> d;
};
