#include "platform/LecteurXML.h"

#include "platform/CodePage.h"
#include "platform/LectureFichier.h"
#include "text/TexteASCII.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
// The amplification limits of the parser are declared only for a build with
// DTD support, which every usual build of expat has.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Text that internal entities of a DTD may add to one document, all entities
// together. Real exports have no DTD; far above any honest use, it keeps a
// small file from taking the machine.
constexpr qint64 kBudgetEntites = qint64(1) << 20;
// The longest text one element may hold: real fields hold a few words, and a
// file that holds more is refused rather than held whole in memory twice.
constexpr qint64 kTexteMax = qint64(16) << 20;
// The parser is fed this much at a time: memory stays bounded whatever the size.
constexpr int kTranche = 64 * 1024;
// A token (comment, tag, instruction) that runs on is given in ever larger
// slices, so that the parser does not read it again from its start at every
// slice: time stays linear in its size. Up to this length: a real export has
// no such token, and memory stays bounded.
constexpr qint64 kJetonMax = qint64(16) << 20;

enum class TCodage { Utf8, Utf16LE, Utf16BE, Iso885915, Windows1252 };


bool EstBlanc(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The program keeps 8-bit text: a character that Windows-1252 cannot hold
// (a surrogate pair being one character) becomes an inverted question mark.
QString Vers8Bits(QString s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Read through const: a text that holds only Windows-1252 is not copied.
        const QChar c = std::as_const(s)[i];
        if (c.unicode() < 0x80)
            continue;
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            s.replace(i, 2, QChar(u'\u00BF'));
        else if (c.isSurrogate() || !CodePage::DansWindows1252(c.unicode()))
            s[i] = QChar(u'\u00BF');
    }
    return s;
}

// Bytes that the parser hands over (UTF-8) as 8-bit text, or as they are with
// tous; ASCII costs no decoding.
QString Texte8Bits(const char* s, qsizetype n, bool tous = false)
{
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) {
            // A text may begin with U+FEFF: a character like any other here, not a byte-order mark.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
            QString texte = utf8.decode(QByteArrayView(s, n));
            return tous ? texte : Vers8Bits(std::move(texte));
        }
    return QString::fromLatin1(s, n);
}

// The encoding named by the declaration at the head of the bytes; empty when none is named.
QString EncodageDeclare(QByteArrayView octets)
{
    if (!octets.startsWith("<?xml"))
        return QString();
    const qsizetype fin = octets.indexOf("?>");
    if (fin < 0)
        return QString();
    static const QRegularExpression motif(QStringLiteral("^<\\?xml\\s[^>]*?\\bencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
    const QRegularExpressionMatch m = motif.match(QString::fromLatin1(octets.first(fin)));
    return m.hasMatch() ? m.captured(2).trimmed() : QString();
}

TCodage Codage(QByteArrayView octets)
{
    if (octets.startsWith("\xFF\xFE"))
        return TCodage::Utf16LE;
    if (octets.startsWith("\xFE\xFF"))
        return TCodage::Utf16BE;
    if (octets.startsWith("\xEF\xBB\xBF"))
        return TCodage::Utf8;
    // Without a mark, UTF-16 shows in its first character, which XML makes a "<".
    if (octets.startsWith(QByteArrayView("<\0", 2)))
        return TCodage::Utf16LE;
    if (octets.startsWith(QByteArrayView("\0<", 2)))
        return TCodage::Utf16BE;
    // The declaration decides, whatever the parser would make of it.
    const QString encodage = EncodageDeclare(octets);
    if (encodage.isEmpty() || MemeTexte(encodage, QStringLiteral("UTF-8")))
        return TCodage::Utf8;
    if (MemeTexte(encodage, QStringLiteral("ISO-8859-15")))
        return TCodage::Iso885915;
    return TCodage::Windows1252;
}

const char* NomPourLeParseur(TCodage c)
{
    return c == TCodage::Utf16LE ? "UTF-16LE" : c == TCodage::Utf16BE ? "UTF-16BE" : "UTF-8";
}

// The characters of the 256 bytes of one of our 8-bit code pages.
QString TableCodePage(TCodage c)
{
    QByteArray octets(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        octets[b] = char(b);
    return c == TCodage::Iso885915 ? CodePage::DepuisIso885915(octets) : CodePage::DepuisWindows1252(octets);
}

// The parser's faults in French; the rare others keep the parser's words.
QString RaisonFrancaise(XML_Error code)
{
    switch (code) {
    case XML_ERROR_NO_MEMORY: return QStringLiteral("mémoire insuffisante.");
    case XML_ERROR_SYNTAX: return QStringLiteral("erreur de syntaxe.");
    case XML_ERROR_NO_ELEMENTS: return QStringLiteral("le document s'arrête avant sa fin (fichier tronqué ?).");
    case XML_ERROR_INVALID_TOKEN: return QStringLiteral("caractère ou balise invalide.");
    case XML_ERROR_UNCLOSED_TOKEN: return QStringLiteral("balise non terminée (fichier tronqué ?).");
    case XML_ERROR_PARTIAL_CHAR: return QStringLiteral("caractère incomplet (fichier tronqué ou mal encodé ?).");
    case XML_ERROR_TAG_MISMATCH: return QStringLiteral("la balise de fin ne correspond pas à la balise ouverte.");
    case XML_ERROR_DUPLICATE_ATTRIBUTE: return QStringLiteral("attribut répété dans une balise.");
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT: return QStringLiteral("contenu après la fin du document.");
    case XML_ERROR_PARAM_ENTITY_REF: return QStringLiteral("référence à une entité paramètre interdite ici.");
    case XML_ERROR_UNDEFINED_ENTITY: return QStringLiteral("entité non déclarée.");
    case XML_ERROR_RECURSIVE_ENTITY_REF: return QStringLiteral("entité définie par elle-même.");
    case XML_ERROR_ASYNC_ENTITY: return QStringLiteral("entité mal imbriquée.");
    case XML_ERROR_BAD_CHAR_REF: return QStringLiteral("référence à un caractère interdit.");
    case XML_ERROR_BINARY_ENTITY_REF: return QStringLiteral("référence à une entité binaire.");
    case XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF: return QStringLiteral("entité externe dans un attribut.");
    case XML_ERROR_MISPLACED_XML_PI: return QStringLiteral("déclaration XML mal placée.");
    case XML_ERROR_UNKNOWN_ENCODING: return QStringLiteral("encodage inconnu.");
    case XML_ERROR_INCORRECT_ENCODING: return QStringLiteral("encodage déclaré incorrect.");
    case XML_ERROR_UNCLOSED_CDATA_SECTION: return QStringLiteral("section CDATA non terminée (fichier tronqué ?).");
    case XML_ERROR_EXTERNAL_ENTITY_HANDLING: return QStringLiteral("entité externe.");
    case XML_ERROR_NOT_STANDALONE: return QStringLiteral("document non autonome.");
    case XML_ERROR_ENTITY_DECLARED_IN_PE: return QStringLiteral("entité déclarée dans une entité paramètre.");
    case XML_ERROR_UNBOUND_PREFIX: return QStringLiteral("préfixe d'espace de noms non déclaré.");
    case XML_ERROR_XML_DECL: return QStringLiteral("déclaration XML mal formée.");
    case XML_ERROR_TEXT_DECL: return QStringLiteral("déclaration de texte mal formée.");
    case XML_ERROR_PUBLICID: return QStringLiteral("identifiant public invalide.");
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
        return QStringLiteral("les entités du document se développent beaucoup trop (fichier suspect).");
    default: break;
    }
    return QString::fromUtf8(XML_ErrorString(code));
}

// Tag names come again and again: each is made once, then shared.
struct THachageTexte {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A document taken as UTF-8 may hold bytes that are not: each invalid sequence
// becomes U+FFFD (then "¿"), as a lenient decoder would, instead of a refusal.
// Works on slices: an incomplete sequence at the end waits for the next one.
class TReparationUtf8 {
public:
    // Appends the repaired bytes of the slice to sortie; fin: no slice follows.
    void Traiter(QByteArrayView tranche, bool fin, QByteArray& sortie)
    {
        QByteArray entree = m_reste + tranche.toByteArray();
        m_reste.clear();
        const auto* o = reinterpret_cast<const unsigned char*>(entree.constData());
        const qsizetype n = entree.size();
        sortie.reserve(sortie.size() + n);
        qsizetype i = 0;
        while (i < n) {
            const unsigned char c = o[i];
            if (c < 0x80) {
                const qsizetype debut = i;
                while (i < n && o[i] < 0x80)
                    ++i;
                sortie.append(entree.constData() + debut, i - debut);
                continue;
            }
            int longueur = 0;
            unsigned char min2 = 0x80, max2 = 0xBF;
            if (c >= 0xC2 && c <= 0xDF)
                longueur = 2;
            else if (c >= 0xE0 && c <= 0xEF) {
                longueur = 3;
                min2 = c == 0xE0 ? 0xA0 : 0x80;
                max2 = c == 0xED ? 0x9F : 0xBF;
            } else if (c >= 0xF0 && c <= 0xF4) {
                longueur = 4;
                min2 = c == 0xF0 ? 0x90 : 0x80;
                max2 = c == 0xF4 ? 0x8F : 0xBF;
            }
            int valides = 1;
            while (longueur && valides < longueur && i + valides < n) {
                const unsigned char s = o[i + valides];
                if (s < (valides == 1 ? min2 : 0x80) || s > (valides == 1 ? max2 : 0xBF))
                    break;
                ++valides;
            }
            if (longueur && valides == longueur) {
                sortie.append(entree.constData() + i, longueur);
                i += longueur;
            } else if (longueur && i + valides == n && !fin) {
                m_reste = entree.mid(i);
                break;
            } else {
                sortie.append("\xEF\xBF\xBD");
                i += valides;
            }
        }
    }

private:
    QByteArray m_reste;
};

const QString kVide;

// A tag name as the document writes it, made once, and whether its parts are handed out.
struct TNomLu {
    QString Texte;
    bool Garde = true;
    const char* Octets = ""; // as the parser gives it
    // The names that came last after its start tag and after its end tag: an
    // export repeats the same sequence of tags, so the next name is mostly one
    // comparison away.
    TNomLu* ApresDebut = nullptr;
    TNomLu* ApresFin = nullptr;
};

// A run of bytes (UTF-8) in the reader's arena.
struct TMorceau {
    qsizetype Debut = 0;
    qsizetype Longueur = 0;
};

struct TAttribut {
    TMorceau Nom, Valeur;
};

// One part. Its bytes stay in the arena of the slice that made it, and are
// made into text only when asked for: most texts of an export are never read.
// An 8-bit document made UTF-8 before the parser sees it: the parser's own
// UTF-8 path is the fastest, and the characters are exactly those of the code page.
class TTranscodage {
public:
    explicit TTranscodage(const QString& table)
    {
        for (int b = 0; b < 256; ++b)
            m_utf8[b] = QString(table[b]).toUtf8();
    }

    void Traiter(QByteArrayView tranche, QByteArray& sortie) const
    {
        sortie.reserve(sortie.size() + tranche.size() + tranche.size() / 8);
        const char* o = tranche.data();
        const qsizetype n = tranche.size();
        qsizetype i = 0;
        while (i < n) {
            const qsizetype debut = i;
            while (i < n && static_cast<unsigned char>(o[i]) < 0x80)
                ++i;
            sortie.append(o + debut, i - debut);
            if (i < n)
                sortie.append(m_utf8[static_cast<unsigned char>(o[i++])]);
        }
    }

private:
    QByteArray m_utf8[256];
};

struct TElement {
    TLecteurXML::TPartie Partie = TLecteurXML::Aucune;
    const QString* Nom = &kVide; // shared by every tag of that name
    TMorceau Texte;
    qsizetype PremierAttribut = 0, NombreAttributs = 0;
};

}  // namespace

struct TLecteurXML::TPrive {
    XML_Parser Parseur = nullptr;
    // Where the bytes come from: a whole buffer, or a source read in slices.
    QByteArray Octets;
    qsizetype Position = 0;
    std::function<qint64(char*, qint64)> Source;
    QFile Fichier;
    QByteArray Lecture;
    std::unique_ptr<TReparationUtf8> Reparation;
    std::unique_ptr<TTranscodage> Transcodage;
    QByteArray Repare;

    bool Fini = true;
    // Parts made by the parser and not yet handed out, from index Servis on.
    std::vector<TElement> Prets;
    size_t Servis = 0;
    TElement Courant;
    // The bytes of the parts waiting and of the current one; emptied with the queue.
    std::string Arene;
    std::vector<TAttribut> Attributs;
    mutable QString TexteCourant;
    mutable bool TexteFait = false;
    bool TousLesCaracteres = false;
    // Name of the last start or end tag, given to the text that follows it.
    TNomLu SansNom;
    TNomLu* DernierNom = &SansNom;
    bool DernierEstDebut = false;
    // The names whose parts are handed out (same-text rule); empty: all.
    QStringList Gardes;
    bool RacineVue = false;
    // Length of the text being skipped, held to the same limit as a text kept.
    qint64 TexteIgnore = 0;
    // Character data (UTF-8) gathered since the last tag, comment, instruction or CDATA section.
    std::string Tampon;
    bool DansCDATA = false;
    qint64 Developpe = 0;
    // Calls of the parser's handlers, to see a slice that gave nothing.
    quint64 Evenements = 0;
    // The next slice's size, and the bytes given since the last event.
    qint64 Tranche = kTranche;
    qint64 SansEvenement = 0;
    // Called before each slice; true stops the reading (Interrompu).
    std::function<bool()> Attente;
    bool Interrompu = false;
    std::unordered_map<std::string, TNomLu, THachageTexte, std::equal_to<>> Noms;
    // Nodes stay where they are: names are kept by address.
    // The few names of a document come back all the time: a small direct-mapped
    // cache in front of the table spares most hashings. Keys live in the table's nodes.
    struct TCaseNom {
        std::string_view Cle;
        TNomLu* Nom = nullptr;
    };
    std::array<TCaseNom, 64> CacheNoms;

    // The first fault, when the document stopped on one.
    bool Erreur = false;
    qint64 Ligne = 0, Colonne = 0;
    QString Raison;

    ~TPrive() { Liberer(); }

    void Liberer()
    {
        if (Parseur)
            XML_ParserFree(Parseur);
        Parseur = nullptr;
        Fichier.close();
        Source = nullptr;
        Reparation.reset();
        Transcodage.reset();
        Octets.clear();
        Position = 0;
    }

    void Vider()
    {
        Liberer();
        Fini = true;
        Prets.clear();
        Servis = 0;
        Courant = TElement();
        Arene.clear();
        Attributs.clear();
        TexteFait = false;
        DernierNom = &SansNom;
        DernierEstDebut = false;
        RacineVue = false;
        TexteIgnore = 0;
        Tampon.clear();
        DansCDATA = false;
        Developpe = 0;
        Evenements = 0;
        Tranche = kTranche;
        SansEvenement = 0;
        Interrompu = false;
        Erreur = false;
        Ligne = Colonne = 0;
        Raison.clear();
    }

    void NoterErreur(qint64 ligne, qint64 colonne, const QString& raison)
    {
        if (!Erreur) {
            Erreur = true;
            Ligne = ligne;
            Colonne = colonne;
            Raison = raison;
        }
        Fini = true;
    }

    // Stops the parser from one of its handlers, with our own reason.
    void Arreter(const QString& raison)
    {
        NoterErreur(XML_GetCurrentLineNumber(Parseur), XML_GetCurrentColumnNumber(Parseur) + 1, raison);
        XML_StopParser(Parseur, XML_FALSE);
    }

    // Counts what internal entities add; false once past the budget.
    bool DansLeBudget(qint64 taille)
    {
        // Parts that come from an entity's replacement text have no bytes of their own in the file.
        if (XML_GetCurrentByteCount(Parseur) != 0)
            return true;
        return Compter(taille);
    }

    bool Compter(qint64 taille)
    {
        Developpe += taille;
        if (Developpe <= kBudgetEntites)
            return true;
        Arreter(QStringLiteral("les entités du document se développent au-delà de %1 caractères (fichier suspect).")
                    .arg(kBudgetEntites));
        return false;
    }

    bool Garde(const QString& nom) const
    {
        return Gardes.isEmpty() ||
               std::any_of(Gardes.cbegin(), Gardes.cend(), [&nom](const QString& g) { return MemeTexte(nom, g); });
    }

    TNomLu& Nom(const char* nom)
    {
        TNomLu*& prevu = DernierEstDebut ? DernierNom->ApresDebut : DernierNom->ApresFin;
        if (prevu && std::strcmp(prevu->Octets, nom) == 0)
            return *prevu;
        prevu = &NomCherche(nom);
        return *prevu;
    }

    TNomLu& NomCherche(const char* nom)
    {
        const std::string_view v(nom);
        const size_t n = v.size();
        const size_t h = n ? (n * 31 + uchar(v[0]) * 7 + uchar(v[n / 2]) * 3 + uchar(v[n - 1])) % 64 : 0;
        TCaseNom& c = CacheNoms[h];
        if (c.Nom && c.Cle == v)
            return *c.Nom;
        auto it = Noms.find(v);
        if (it == Noms.end()) {
            TNomLu lu{Texte8Bits(nom, qsizetype(n)), true};
            lu.Garde = Garde(lu.Texte);
            it = Noms.emplace(std::string(v), std::move(lu)).first;
            it->second.Octets = it->first.c_str();
        }
        c = {it->first, &it->second};
        return it->second;
    }

    void TerminerTexte()
    {
        // Trimmed, inner runs of blank, tab, CR and LF reduced to one blank; white space alone gives nothing.
        size_t debut = 0, fin = Tampon.size();
        while (debut < fin && EstBlanc(Tampon[debut]))
            ++debut;
        while (fin > debut && EstBlanc(Tampon[fin - 1]))
            --fin;
        TexteIgnore = 0;
        if (debut == fin) {
            Tampon.clear();
            return;
        }
        TElement& e = Nouvelle(ContenuTexte, &DernierNom->Texte);
        e.Texte.Debut = qsizetype(Arene.size());
        // Copied whole; only a text with white space other than single blanks is then reduced in place.
        Arene.append(Tampon, debut, fin - debut);
        char* t = Arene.data() + e.Texte.Debut;
        const size_t n = fin - debut;
        size_t i = 0;
        while (i < n && !(EstBlanc(t[i]) && (t[i] != ' ' || EstBlanc(t[i + 1]))))
            ++i;
        if (i < n) {
            size_t j = i;
            for (; i < n; ++i) {
                if (!EstBlanc(t[i]))
                    t[j++] = t[i];
                else if (t[j - 1] != ' ')
                    t[j++] = ' ';
            }
            Arene.resize(size_t(e.Texte.Debut) + j);
        }
        e.Texte.Longueur = qsizetype(Arene.size()) - e.Texte.Debut;
        Tampon.clear();
    }

    TMorceau Garder(const char* octets)
    {
        const size_t n = qstrlen(octets);
        TMorceau m{qsizetype(Arene.size()), qsizetype(n)};
        Arene.append(octets, n);
        return m;
    }

    QByteArrayView Octets8(TMorceau m) const { return QByteArrayView(Arene.data() + m.Debut, m.Longueur); }

    // A new part at the end of the queue, reusing the room of parts already served.
    TElement& Nouvelle(TPartie partie, const QString* nom)
    {
        if (Servis == Prets.size())
            ViderFile();
        TElement& e = Prets.emplace_back();
        e.Partie = partie;
        e.Nom = nom;
        return e;
    }

    // Every part made has been handed out: their room serves again. Only the
    // parser fills the queue, from Suivant, which then replaces the current part.
    void ViderFile()
    {
        Prets.clear();
        Servis = 0;
        Arene.clear();
        Attributs.clear();
    }

    static TPrive* De(void* donnees) { return static_cast<TPrive*>(donnees); }

    static void XMLCALL Debut(void* donnees, const XML_Char* nom, const XML_Char** attributs)
    {
        TPrive* d = De(donnees);
        ++d->Evenements;
        // A tag longer than its bytes in the file grew by entities, in its attribute
        // values or, when it has no bytes at all, as a whole.
        qint64 taille = qint64(qstrlen(nom)) + 2;
        for (const XML_Char** a = attributs; a && *a; a += 2)
            taille += qint64(qstrlen(a[0]) + qstrlen(a[1])) + 4;
        const qint64 octets = XML_GetCurrentByteCount(d->Parseur);
        if (taille > octets && !d->Compter(octets == 0 ? taille : taille - octets))
            return;
        d->TerminerTexte();
        TNomLu& n = d->Nom(nom);
        d->DernierNom = &n;
        d->DernierEstDebut = true;
        // The document's own element always shows, so that a caller can tell what it reads.
        if (!n.Garde && d->RacineVue)
            return;
        d->RacineVue = true;
        TElement& e = d->Nouvelle(BaliseDebut, &n.Texte);
        e.PremierAttribut = qsizetype(d->Attributs.size());
        for (const XML_Char** a = attributs; a && *a; a += 2)
            d->Attributs.push_back({d->Garder(a[0]), d->Garder(a[1])});
        e.NombreAttributs = qsizetype(d->Attributs.size()) - e.PremierAttribut;
    }

    static void XMLCALL Fin(void* donnees, const XML_Char* nom)
    {
        TPrive* d = De(donnees);
        ++d->Evenements;
        d->TerminerTexte();
        d->DernierNom = &d->Nom(nom);
        d->DernierEstDebut = false;
        if (d->DernierNom->Garde)
            d->Nouvelle(BaliseFin, &d->DernierNom->Texte);
    }

    static void XMLCALL Caracteres(void* donnees, const XML_Char* s, int n)
    {
        TPrive* d = De(donnees);
        ++d->Evenements;
        if (d->DansCDATA || !d->DansLeBudget(n))
            return;
        const bool garde = d->DernierNom->Garde;
        if ((garde ? qint64(d->Tampon.size()) : d->TexteIgnore) + n > kTexteMax) {
            d->Arreter(QStringLiteral("un élément contient plus de %1 Mo de texte (fichier suspect).").arg(kTexteMax >> 20));
            return;
        }
        if (garde)
            d->Tampon.append(s, size_t(n));
        else
            d->TexteIgnore += n;
    }

    // Comments, instructions, the document type declaration and CDATA sections end the text.
    static void XMLCALL Coupure(void* donnees)
    {
        ++De(donnees)->Evenements;
        De(donnees)->TerminerTexte();
    }
    static void XMLCALL Commentaire(void* donnees, const XML_Char*) { Coupure(donnees); }
    static void XMLCALL Instruction(void* donnees, const XML_Char*, const XML_Char*) { Coupure(donnees); }
    static void XMLCALL DebutDTD(void* donnees, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        Coupure(donnees);
    }
    static void XMLCALL DebutCDATA(void* donnees)
    {
        Coupure(donnees);
        De(donnees)->DansCDATA = true;
    }
    static void XMLCALL FinCDATA(void* donnees)
    {
        ++De(donnees)->Evenements;
        De(donnees)->DansCDATA = false;
    }
    // An entity never loaded from outside adds nothing.
    static void XMLCALL EntiteSautee(void*, const XML_Char*, int) {}

    void Demarrer(QByteArrayView debut)
    {
        const TCodage codage = Codage(debut);
        if (codage == TCodage::Utf8)
            Reparation = std::make_unique<TReparationUtf8>();
        if (codage == TCodage::Iso885915 || codage == TCodage::Windows1252)
            Transcodage = std::make_unique<TTranscodage>(TableCodePage(codage));
        Parseur = XML_ParserCreate(Transcodage ? "UTF-8" : NomPourLeParseur(codage));
        XML_SetUserData(Parseur, this);
        XML_SetElementHandler(Parseur, Debut, Fin);
        XML_SetCharacterDataHandler(Parseur, Caracteres);
        XML_SetCommentHandler(Parseur, Commentaire);
        XML_SetProcessingInstructionHandler(Parseur, Instruction);
        XML_SetStartDoctypeDeclHandler(Parseur, DebutDTD);
        XML_SetCdataSectionHandler(Parseur, DebutCDATA, FinCDATA);
        XML_SetSkippedEntityHandler(Parseur, EntiteSautee);
        // Nothing is ever loaded from outside the document.
        XML_SetParamEntityParsing(Parseur, XML_PARAM_ENTITY_PARSING_NEVER);
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 4)
        // The parser's own watch over entities, from our budget on.
        XML_SetBillionLaughsAttackProtectionActivationThreshold(Parseur, (unsigned long long)kBudgetEntites);
#endif
        Fini = false;
    }

    // Gives the parser one slice (the last when fin); false on a fault.
    bool Donner(const char* donnees, qint64 n, bool fin)
    {
        if (Reparation || Transcodage) {
            Repare.resize(0); // its room serves every slice
            if (Reparation)
                Reparation->Traiter(QByteArrayView(donnees, n), fin, Repare);
            else
                Transcodage->Traiter(QByteArrayView(donnees, n), Repare);
            donnees = Repare.constData();
            n = Repare.size();
        }
        if (XML_Parse(Parseur, donnees, int(n), fin) != XML_STATUS_OK) {
            Echec();
            return false;
        }
        return true;
    }

    // Reads the next slice; the parts the parser makes wait in Prets.
    void Avancer()
    {
        if (Attente && Attente()) {
            Interrompu = true;
            Fini = true;
            return;
        }
        const char* donnees = nullptr;
        qint64 n = 0;
        if (Source) {
            Lecture.resize(qsizetype(Tranche));
            while (n < Tranche) {
                const qint64 lu = Source(Lecture.data() + n, Tranche - n);
                if (lu < 0) {
                    NoterErreur(XML_GetCurrentLineNumber(Parseur), 0,
                                QStringLiteral("erreur de lecture du fichier : %1").arg(Fichier.errorString()));
                    return;
                }
                if (lu == 0)
                    break;
                n += lu;
            }
            donnees = Lecture.constData();
        } else {
            n = qMin<qint64>(Tranche, Octets.size() - Position);
            donnees = Octets.constData() + Position;
            Position += n;
        }
        const quint64 avant = Evenements;
        if (!Donner(donnees, n, n == 0))
            return;
        if (n == 0) {
            TerminerTexte();
            Fini = true;
            return;
        }
        if (Evenements != avant) {
            SansEvenement = 0;
            Tranche = kTranche;
            return;
        }
        SansEvenement += n;
        if (SansEvenement > kJetonMax) {
            NoterErreur(XML_GetCurrentLineNumber(Parseur), XML_GetCurrentColumnNumber(Parseur) + 1,
                        QStringLiteral("un commentaire, une balise ou une instruction dépasse %1 Mo (fichier suspect).")
                            .arg(kJetonMax >> 20));
            return;
        }
        // Doubled, but no further than just past the limit, so that a token
        // over it is told as soon as it is.
        Tranche = qMax<qint64>(kTranche, qMin(Tranche * 2, kJetonMax + 1 - SansEvenement));
    }

    void Echec()
    {
        // Everything read before a fault is delivered, nothing after it, text
        // cut by the fault included; the fault itself is kept for the caller.
        Tampon.clear();
        const XML_Error code = XML_GetErrorCode(Parseur);
        if (code != XML_ERROR_ABORTED)
            NoterErreur(XML_GetCurrentLineNumber(Parseur), XML_GetCurrentColumnNumber(Parseur) + 1,
                        RaisonFrancaise(code));
        Fini = true;
    }
};

TLecteurXML::TLecteurXML() : d(std::make_unique<TPrive>()) {}

TLecteurXML::~TLecteurXML() = default;

bool TLecteurXML::ChargerFichier(const QString& fichier, QString* raison)
{
    d->Vider();
    // Opened here so that a missing, refused or folder path says so before anything is read.
    if (!OuvrirFichierEnLecture(fichier, &d->Fichier, raison))
        return false;
    QFile* f = &d->Fichier;
    Commencer([f](char* tampon, qint64 taille) { return f->read(tampon, taille); });
    return true;
}

void TLecteurXML::ChargerOctets(const QByteArray& octets)
{
    d->Vider();
    if (octets.isEmpty()) {
        d->NoterErreur(1, 1, QStringLiteral("le fichier est vide."));
        return;
    }
    d->Octets = octets;
    d->Demarrer(octets);
}

void TLecteurXML::ChargerFlux(std::function<qint64(char*, qint64)> source)
{
    d->Vider();
    Commencer(std::move(source));
}

void TLecteurXML::Commencer(std::function<qint64(char*, qint64)> source)
{
    // The first slice chooses the decoding; it is then the parser's first input.
    QByteArray debut(kTranche, Qt::Uninitialized);
    qint64 lu = 0;
    while (lu < kTranche) {
        const qint64 n = source(debut.data() + lu, kTranche - lu);
        if (n < 0) {
            d->NoterErreur(1, 1, QStringLiteral("erreur de lecture du fichier."));
            return;
        }
        if (n == 0)
            break;
        lu += n;
    }
    debut.truncate(lu);
    if (debut.isEmpty()) {
        d->NoterErreur(1, 1, QStringLiteral("le fichier est vide."));
        return;
    }
    d->Demarrer(debut);
    if (d->Donner(debut.constData(), debut.size(), false))
        d->Source = std::move(source);
}

bool TLecteurXML::Suivant()
{
    d->TexteFait = false;
    while (d->Servis == d->Prets.size() && !d->Fini)
        d->Avancer();
    if (d->Servis == d->Prets.size()) {
        d->Courant = TElement();
        return false;
    }
    d->Courant = d->Prets[d->Servis++];
    return true;
}

bool TLecteurXML::Terminer()
{
    d->Courant = TElement();
    while (!d->Fini) {
        d->Avancer();
        d->ViderFile();
    }
    d->ViderFile();
    return !d->Erreur;
}

TLecteurXML::TPartie TLecteurXML::Partie() const
{
    return d->Courant.Partie;
}

const QString& TLecteurXML::Nom() const
{
    return *d->Courant.Nom;
}

bool TLecteurXML::NomEst(const QString& nom) const
{
    return MemeTexte(*d->Courant.Nom, nom);
}

bool TLecteurXML::NomEst(QLatin1StringView nom) const
{
    const QString& n = *d->Courant.Nom;
    if (n.size() != nom.size())
        return false;
    for (qsizetype i = 0; i < n.size(); ++i) {
        const char16_t a = n[i].unicode(), b = char16_t(uchar(nom[i].toLatin1()));
        if (a != b && !(a < 0x80 && (a | 0x20) == (b | 0x20) && (a | 0x20) >= u'a' && (a | 0x20) <= u'z'))
            return false;
    }
    return true;
}

void TLecteurXML::LimiterAuxBalises(const QStringList& noms)
{
    d->Gardes = noms;
    for (auto& [octets, nom] : d->Noms)
        nom.Garde = d->Garde(nom.Texte);
}

void TLecteurXML::GarderTousLesCaracteres(bool tous)
{
    d->TousLesCaracteres = tous;
}

const QString& TLecteurXML::Texte() const
{
    if (d->Courant.Partie != ContenuTexte)
        return kVide;
    if (!d->TexteFait) {
        const QByteArrayView octets = d->Octets8(d->Courant.Texte);
        d->TexteCourant = Texte8Bits(octets.data(), octets.size(), d->TousLesCaracteres);
        d->TexteFait = true;
    }
    return d->TexteCourant;
}

void TLecteurXML::DefinirAttente(std::function<bool()> attente)
{
    d->Attente = std::move(attente);
}

bool TLecteurXML::Interrompu() const
{
    return d->Interrompu;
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
    // Names compare exactly, byte for byte in UTF-8; an ASCII name, the usual
    // one, needs no conversion: no byte of another character can equal it.
    const bool ascii = std::all_of(nom.cbegin(), nom.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const QByteArray cle = ascii ? QByteArray() : nom.toUtf8();
    const auto egal = [&](QByteArrayView octets) {
        return ascii ? nom == QLatin1StringView(octets) : octets == cle;
    };
    for (qsizetype i = 0; i < d->Courant.NombreAttributs; ++i) {
        const TAttribut& a = d->Attributs[size_t(d->Courant.PremierAttribut + i)];
        if (egal(d->Octets8(a.Nom))) {
            const QByteArrayView v = d->Octets8(a.Valeur);
            return Texte8Bits(v.data(), v.size(), d->TousLesCaracteres);
        }
    }
    return QString();
}
