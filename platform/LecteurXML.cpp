#include "platform/LecteurXML.h"

#include "platform/CodePage.h"
#include "platform/LectureFichier.h"
#include "text/TexteASCII.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <deque>

namespace {

// Internal entities of a DTD may not grow beyond this many characters each:
// our files use none, and a nested-entity bomb stops at once.
constexpr int kLimiteExpansionEntites = 4096;

enum class TCodage { Utf8, Utf16LE, Utf16BE, Iso885915, Windows1252 };

bool EstBlanc(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Blank, tab, CR and LF trimmed at both ends, every inner run reduced to one blank.
QString Normaliser(const QString& s)
{
    QString r;
    r.reserve(s.size());
    bool blanc = false;
    for (const QChar c : s) {
        if (EstBlanc(c)) {
            blanc = true;
            continue;
        }
        if (blanc && !r.isEmpty())
            r += u' ';
        blanc = false;
        r += c;
    }
    return r;
}

// The program keeps 8-bit text: a character that Windows-1252 cannot hold
// (a surrogate pair being one character) becomes an inverted question mark.
QString Vers8Bits(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            ++i;
            r += u'\u00BF';
        } else if (c.isSurrogate() || !CodePage::DansWindows1252(c.unicode())) {
            r += u'\u00BF';
        } else {
            r += c;
        }
    }
    return r;
}

// The encoding named by the declaration at the head of the bytes; empty when none is named.
QString EncodageDeclare(const QByteArray& octets)
{
    if (!octets.startsWith("<?xml"))
        return QString();
    const qsizetype fin = octets.indexOf("?>");
    if (fin < 0)
        return QString();
    static const QRegularExpression motif(QStringLiteral("^<\\?xml\\s[^>]*?\\bencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
    const QRegularExpressionMatch m = motif.match(QString::fromLatin1(octets.left(fin)));
    return m.hasMatch() ? m.captured(2).trimmed() : QString();
}

TCodage Codage(const QByteArray& octets)
{
    if (octets.startsWith("\xFF\xFE"))
        return TCodage::Utf16LE;
    if (octets.startsWith("\xFE\xFF"))
        return TCodage::Utf16BE;
    // Without a mark, UTF-16 shows in its first character, which XML makes a "<".
    if (octets.startsWith(QByteArrayView("<\0", 2)))
        return TCodage::Utf16LE;
    if (octets.startsWith(QByteArrayView("\0<", 2)))
        return TCodage::Utf16BE;
    if (octets.startsWith("\xEF\xBB\xBF"))
        return TCodage::Utf8;
    const QString encodage = EncodageDeclare(octets);
    if (encodage.isEmpty() || MemeTexte(encodage, QStringLiteral("UTF-8")))
        return TCodage::Utf8;
    if (MemeTexte(encodage, QStringLiteral("ISO-8859-15")))
        return TCodage::Iso885915;
    return TCodage::Windows1252;
}

QString Decoder(const QByteArray& octets)
{
    switch (Codage(octets)) {
    case TCodage::Utf8:
        return QStringDecoder(QStringDecoder::Utf8).decode(octets);
    case TCodage::Utf16LE:
        return QStringDecoder(QStringDecoder::Utf16LE).decode(octets);
    case TCodage::Utf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE).decode(octets);
    case TCodage::Iso885915:
        return CodePage::DepuisIso885915(octets);
    case TCodage::Windows1252:
        break;
    }
    return CodePage::DepuisWindows1252(octets);
}

struct TElement {
    TLecteurXML::TPartie Partie = TLecteurXML::Aucune;
    QString Nom;
    QString Texte;
    QList<QPair<QString, QString>> Attributs;
};

}  // namespace

struct TLecteurXML::TPrive {
    QXmlStreamReader Xml;
    bool Fini = true;
    std::deque<TElement> Prets;
    TElement Courant;
    // Name of the last start or end tag, given to the text that follows it.
    QString DernierNom;
    // Character data gathered since the last tag, comment, instruction or CDATA section.
    QString Tampon;
    // The first fault, when the document stopped on one.
    bool Erreur = false;
    qint64 Ligne = 0, Colonne = 0;
    QString Raison;

    void NoterErreur(qint64 ligne, qint64 colonne, const QString& raison)
    {
        Erreur = true;
        Ligne = ligne;
        Colonne = colonne;
        Raison = raison;
        Fini = true;
    }

    void Demarrer(const QString& texte)
    {
        Xml.clear();
        // Names are taken whole ("xsi:type"): no namespace processing, so an
        // undeclared prefix is no fault.
        Xml.setNamespaceProcessing(false);
        Xml.setEntityExpansionLimit(kLimiteExpansionEntites);
        // Text input: the reader keeps our decoding whatever the declaration says.
        Xml.addData(texte);
        Fini = false;
        Prets.clear();
        Courant = TElement();
        DernierNom.clear();
        Tampon.clear();
        Erreur = false;
        Ligne = Colonne = 0;
        Raison.clear();
    }

    void TerminerTexte()
    {
        const QString texte = Normaliser(Tampon);
        Tampon.clear();
        if (texte.isEmpty())
            return;
        TElement e;
        e.Partie = ContenuTexte;
        e.Nom = DernierNom;
        e.Texte = Vers8Bits(texte);
        Prets.push_back(std::move(e));
    }

    void AjouterBalise(TPartie partie)
    {
        TerminerTexte();
        TElement e;
        e.Partie = partie;
        e.Nom = Vers8Bits(Xml.qualifiedName().toString());
        if (partie == BaliseDebut)
            for (const QXmlStreamAttribute& a : Xml.attributes())
                e.Attributs.append({a.qualifiedName().toString(), Vers8Bits(a.value().toString())});
        DernierNom = e.Nom;
        Prets.push_back(std::move(e));
    }

    // Reads one token of the tokenizer; may make zero, one or two parts ready.
    void Avancer()
    {
        switch (Xml.readNext()) {
        case QXmlStreamReader::Characters:
            if (Xml.isCDATA())
                TerminerTexte();
            else
                Tampon += Xml.text();
            break;
        case QXmlStreamReader::StartElement:
            AjouterBalise(BaliseDebut);
            break;
        case QXmlStreamReader::EndElement:
            AjouterBalise(BaliseFin);
            break;
        case QXmlStreamReader::EntityReference:
            // An entity left unresolved (never loaded from outside) adds nothing.
            break;
        case QXmlStreamReader::EndDocument:
            TerminerTexte();
            Fini = true;
            break;
        case QXmlStreamReader::Invalid:
            // Everything read before a fault is delivered, nothing after it; the
            // fault itself is kept for the caller.
            TerminerTexte();
            NoterErreur(Xml.lineNumber(), Xml.columnNumber(),
                        Xml.error() == QXmlStreamReader::PrematureEndOfDocumentError
                            ? QStringLiteral("le document s'arrête avant sa fin (fichier tronqué ?).")
                            : Xml.errorString());
            break;
        default:
            // Comments, processing instructions, the document type declaration.
            TerminerTexte();
            break;
        }
    }
};

TLecteurXML::TLecteurXML() : d(std::make_unique<TPrive>()) {}

TLecteurXML::~TLecteurXML() = default;

bool TLecteurXML::ChargerFichier(const QString& fichier, QString* raison)
{
    QByteArray octets;
    if (!LireFichierEntier(fichier, &octets, raison)) {
        d->Demarrer(QString());
        d->Fini = true;
        return false;
    }
    ChargerOctets(octets);
    return true;
}

void TLecteurXML::ChargerOctets(const QByteArray& octets)
{
    d->Demarrer(Decoder(octets));
    if (octets.isEmpty())
        d->NoterErreur(1, 0, QStringLiteral("le fichier est vide."));
}

bool TLecteurXML::Suivant()
{
    while (d->Prets.empty() && !d->Fini)
        d->Avancer();
    if (d->Prets.empty()) {
        d->Courant = TElement();
        return false;
    }
    d->Courant = std::move(d->Prets.front());
    d->Prets.pop_front();
    return true;
}

TLecteurXML::TPartie TLecteurXML::Partie() const
{
    return d->Courant.Partie;
}

const QString& TLecteurXML::Nom() const
{
    return d->Courant.Nom;
}

bool TLecteurXML::NomEst(const QString& nom) const
{
    return MemeTexte(d->Courant.Nom, nom);
}

const QString& TLecteurXML::Texte() const
{
    return d->Courant.Texte;
}

bool TLecteurXML::Terminer()
{
    while (!d->Fini)
        d->Avancer();
    d->Prets.clear();
    d->Courant = TElement();
    return !d->Erreur;
}

bool TLecteurXML::EnErreur() const
{
    return d->Erreur;
}

qint64 TLecteurXML::LigneErreur() const
{
    return d->Ligne;
}

qint64 TLecteurXML::ColonneErreur() const
{
    return d->Colonne;
}

QString TLecteurXML::RaisonErreur() const
{
    return d->Raison;
}

QString TLecteurXML::Attribut(const QString& nom) const
{
    for (const auto& a : d->Courant.Attributs)
        if (a.first == nom)
            return a.second;
    return QString();
}
