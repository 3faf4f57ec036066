/*
 * Restores the accents of first names from a reference list, and reads and writes the text file
 * that holds such a list. Names are matched word by word: ParMots walks the word starts of a name
 * and splices in whatever a matcher returns. AccentuePrenom refolds every list entry for each
 * word, while TIndexPrenoms folds the list once and chains the entries that share a first word in
 * a vector linked through Suivante. A separate search fold, PlieRecherche and ContientPlie, maps
 * one character to one so that positions keep their meaning. The file side detects the encoding
 * and byte-order mark on reading, so that OctetsFichierPrenoms can write the lines back the same
 * way.
 */
#include "text/Accents.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>

#include "platform/CodePage.h"
#include "text/Normalisation.h"
#include "text/TexteASCII.h"

QString SansAccents(const QString& s)
{
    // Small Latin-1 letters, and the accented letters of a DOS (850) list
    // read as Windows-1252, fold to their plain small letter.
    QString r = s;
    for (QChar& c : r) {
        switch (c.unicode()) {
        case 0x00E0: case 0x00E2: case 0x00E4:
        case 0x0192: case 0x201E: case 0x2026: case 0x2020: case 0x017D:
        case 0x008F: case 0x00A0: case 0x00A6:
            c = u'a';
            break;
        case 0x00E7: case 0x20AC: case 0x2021:
            c = u'c';
            break;
        case 0x00E8: case 0x00E9: case 0x00EA: case 0x00EB:
        case 0x201A: case 0x02C6: case 0x2030: case 0x0160: case 0x0090:
            c = u'e';
            break;
        case 0x00EE: case 0x00EF: case 0x2039: case 0x0152: case 0x008D:
            c = u'i';
            break;
        case 0x00F4: case 0x00F6:
        case 0x201C: case 0x201D: case 0x2022: case 0x2122: case 0x00A2:
            c = u'o';
            break;
        case 0x00F9: case 0x00FB: case 0x00FC:
        case 0x0081: case 0x2013: case 0x2014: case 0x0161: case 0x00A3:
            c = u'u';
            break;
        default:
            break;
        }
    }
    return r;
}

// Returns a 1-based position, with 0 both for an empty motif and for a motif not found. Example:
// motif "b" in "abc" gives indexOf 1, so the result is 2.
int PosSansCasse(const QString& motif, const QString& texte)
{
    if (motif.isEmpty())
        return 0;
    return int(MajusculesASCII(texte).indexOf(MajusculesASCII(motif))) + 1;
}

namespace {

// ASCII takes a fast path with no table. Below FinTable the result comes from a table built once,
// on first call. Above it, only the case is folded.
char16_t PlierCaractere(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    // The Latin letters, folded once; beyond, only the case is folded.
    constexpr char16_t FinTable = 0x0250;
    static const auto table = [] {
        std::array<char16_t, FinTable> t{};
        for (char16_t i = 0; i < FinTable; ++i) {
            QChar q(i);
            // A capital's small form may have its own decomposition ("É" -> "é" -> "e").
            for (int passe = 0; passe < 2; ++passe) {
                while (q.decompositionTag() == QChar::Canonical || q.decompositionTag() == QChar::NoBreak)
                    q = q.decomposition().at(0);
                q = q.toCaseFolded();
            }
            t[i] = q.unicode();
        }
        return t;
    }();
    return c < FinTable ? table[c] : QChar(c).toCaseFolded().unicode();
}

} // namespace

QString PlieRecherche(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = QChar(PlierCaractere(c.unicode()));
    return r;
}

// A plain scan that compares at each start, folding texte on the fly, so no folded copy of texte
// is ever made. An empty motifPlie matches at i = 0 and returns true, even when texte is empty.
bool ContientPlie(QStringView texte, QStringView motifPlie)
{
    const qsizetype m = motifPlie.size();
    for (qsizetype i = 0; i + m <= texte.size(); ++i) {
        qsizetype k = 0;
        while (k < m && PlierCaractere(texte[i + k].unicode()) == motifPlie[k].unicode())
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

namespace {

// Only a blank or a hyphen ends a word of a first name.
bool Separateur(QChar c)
{
    return c == u'-' || c == u' ';
}

bool FinDeMot(const QString& nom, qsizetype i)
{
    return i == nom.size() || Separateur(nom[i]);
}

// Whether the characters from a, upper-cased, are those of majuscules.
bool MajusculesDe(const QChar* a, const QString& majuscules)
{
    for (qsizetype i = 0; i < majuscules.size(); ++i)
        if (a[i].toUpper() != majuscules[i])
            return false;
    return true;
}

bool EgalEnMajuscules(const QChar* a, const QChar* b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (a[i].toUpper() != b[i].toUpper())
            return false;
    return true;
}

// Scans the words of the name; at each word start, match(i, remplacement)
// gives the length of the name's letters replaced, pointing remplacement at what
// replaces them, or returns 0. A name with no word replaced is shared, not copied.
template <typename F>
QString ParMots(const QString& nom, F match)
{
    QString r;
    qsizetype copie = 0; // nom's characters up to here are in r
    bool debutMot = true;
    qsizetype i = 0;
    while (i < nom.size()) {
        if (debutMot) {
            debutMot = false;
            const QString* remplacement = nullptr;
            // debutMot was cleared before the call, so after a replacement the character at i (a
            // separator or the end) is read normally and reopens a word start.
            if (const qsizetype n = match(i, remplacement)) {
                if (r.isNull())
                    r.reserve(nom.size() + 8);
                r += QStringView(nom).sliced(copie, i - copie);
                r += *remplacement;
                i += n;
                copie = i;
                continue;
            }
        }
        debutMot = Separateur(nom[i]);
        ++i;
    }
    // A null r means that no word was replaced.
    if (r.isNull())
        return nom;
    r += QStringView(nom).sliced(copie);
    return r;
}

}  // namespace

QString AccentuePrenom(const QStringList& liste, const QString& nom)
{
    // Every entry is folded again at each word start, so the cost grows with the length of the
    // list. Empty entries are skipped through n > 0. The first entry in list order that matches
    // whole words wins.
    return ParMots(nom, [&](qsizetype i, const QString*& remplacement) -> qsizetype {
        for (const QString& entree : liste) {
            const QString plie = SansAccents(entree);
            const qsizetype n = plie.size();
            // FinDeMot requires the match to end at the end of the name or at a separator, so
            // "LEON" does not match the start of "LEONARD".
            if (n > 0 && i + n <= nom.size() && FinDeMot(nom, i + n)
                && EgalEnMajuscules(nom.constData() + i, plie.constData(), n)) {
                remplacement = &entree;
                return n;
            }
        }
        return 0;
    });
}

// Empty entries are dropped. Each entry is keyed by the upper-cased, SansAccents-folded text of
// its first word. Example: "Jean-Loïc" folds to "JEAN-LOIC" and is filed under "JEAN".
TIndexPrenoms::TIndexPrenoms(const QStringList& liste)
{
    m_entrees.reserve(size_t(liste.size()));
    for (const QString& entree : liste) {
        if (entree.isEmpty())
            continue;
        const QString plie = Majuscules(SansAccents(entree));
        qsizetype fin = 0;
        while (fin < plie.size() && !Separateur(plie[fin]))
            ++fin;
        // k is taken before push_back, so it is the index the new entry is about to get. The
        // previous tail it is linked from has already been stored.
        const int k = int(m_entrees.size());
        const QString mot = plie.left(fin);
        const auto chaine = m_parPremierMot.find(mot);
        if (chaine == m_parPremierMot.end()) {
            m_parPremierMot.insert(mot, TChaine{k, k});
        } else {
            m_entrees[size_t(chaine->Derniere)].Suivante = k;
            chaine->Derniere = k;
        }
        m_entrees.push_back({plie, entree});
    }
}

QString TIndexPrenoms::Accentuer(const QString& nom) const
{
    if (m_entrees.empty() || nom.isEmpty())
        return nom;
    // Upper-casing maps one character to one: the name's places are those of its upper-cased form.
    return ParMots(nom, [&](qsizetype i, const QString*& remplacement) -> qsizetype {
        qsizetype fin = i;
        while (fin < nom.size() && !Separateur(nom[fin]))
            ++fin;
        QString mot(fin - i, Qt::Uninitialized);
        for (qsizetype k = i; k < fin; ++k)
            mot[k - i] = nom[k].toUpper();
        const auto it = m_parPremierMot.constFind(mot);
        if (it == m_parPremierMot.cend())
            return 0;
        // Candidates share the first word; the first in list order that fits whole wins.
        for (int k = it->Premiere; k >= 0; k = m_entrees[size_t(k)].Suivante) {
            const TEntree& e = m_entrees[size_t(k)];
            const qsizetype n = e.Plie.size();
            if (i + n <= nom.size() && FinDeMot(nom, i + n) && MajusculesDe(nom.constData() + i, e.Plie)) {
                remplacement = &e.Entree;
                return n;
            }
        }
        return 0;
    });
}

QStringList PrenomsIntegres()
{
    // The literals are UTF-16, and each call builds a new list from them.
    static const char16_t* const kPrenoms[] = {
    u"Abélard", u"Abélia", u"Adélaïde", u"Adèle", u"Adhémar", u"Aglaé", u"Agnès", u"Aimé",
    u"Aimée", u"Albéric", u"Aloïs", u"Amaël", u"Amédée", u"Amélia", u"Amélie", u"Anaïs",
    u"André", u"Andrée", u"Angèle", u"Angéline", u"Angélique", u"Arsène", u"Aurélia",
    u"Aurélie", u"Aurélien", u"Barnabé", u"Barthélémy", u"Bartolomé", u"Béatrice",
    u"Bénédicte", u"Benoît", u"Benoîte", u"Bérenger", u"Bérengère", u"Bérénice", u"Béryl",
    u"Cécile", u"Cédric", u"Céleste", u"Célestin", u"Célia", u"Céline", u"Césaire",
    u"César", u"Césarine", u"Chloé", u"Clélia", u"Clémence", u"Clément", u"Clémentine",
    u"Crépin", u"Danièle", u"Daphné", u"Déborah", u"Désiré", u"Désirée", u"Diègo",
    u"Dieudonné", u"Dolorès", u"Dorothée", u"Edmée", u"Eléonore", u"Ellénita", u"Eugène",
    u"Eugénie", u"Eusèbe", u"Félicie", u"Félicien", u"Félicienne", u"Félicité", u"Félix",
    u"Fidèle", u"François", u"Françoise", u"Frédéric", u"Frédérique", u"Gaël", u"Gaëlle",
    u"Gaétan", u"Gaétane", u"Geneviève", u"Gérald", u"Géraldine", u"Gérard", u"Géraud",
    u"Géronima", u"Géry", u"Gisèle", u"Grâce", u"Grégoire", u"Grégori", u"Grégory",
    u"Guénolé", u"Gwénaël", u"Gwenaëlle", u"Gwénola", u"Hélène", u"Hélièna", u"Héloïse",
    u"Hélyette", u"Hermès", u"Hervé", u"Honoré", u"Inès", u"Irène", u"Irènée", u"Jérémie",
    u"Jérémy", u"Jérôme", u"Jézabel", u"Joël", u"Joëlle", u"Joévin", u"José", u"Joséphine",
    u"Judicaël", u"Juvénal", u"Kévin", u"Laétitia", u"Laurène", u"Léa", u"Léane", u"Léger",
    u"Léïla", u"Léna", u"Léo", u"Léocadie", u"Léon", u"Léonard", u"Léonce", u"Léone",
    u"Léonie", u"Léonilde", u"Léontine", u"Léopold", u"Léopoldine", u"Loïc", u"Loïck",
    u"Loïs", u"Lucrèce", u"Maël", u"Maëlle", u"Maëwenn", u"Maïté", u"Manoël", u"Marlène",
    u"Marylène", u"Médard", u"Médéric", u"Mélanie", u"Mélissa", u"Mélodie", u"Mercédès",
    u"Mériadec", u"Michèle", u"Mickaël", u"Milène", u"Moïse", u"Nadège", u"Nathanaël",
    u"Nathanaëlle", u"Noé", u"Noël", u"Noëlle", u"Noëllie", u"Noémie", u"Océane",
    u"Onésime", u"Pacôme", u"Paméla", u"Pâquerette", u"Pélagie", u"Péroline",
    u"Pétronille", u"Philémon", u"Philomène", u"Prismaël", u"Raïssa", u"Raphaël",
    u"Raphaëlle", u"Réginald", u"Régine", u"Régis", u"Régnault", u"Réjane", u"Rémi",
    u"Rénald", u"René", u"Renée", u"Roméo", u"Sébastien", u"Sébastienne", u"Ségolène",
    u"Séraphin", u"Séverin", u"Séverine", u"Sigolène", u"Silvère", u"Siméon", u"Stéphane",
    u"Stéphanie", u"Téofil", u"Térésa", u"Thècle", u"Théodore", u"Théophane", u"Théophile",
    u"Thérèse", u"Théroigne", u"Thiébaud", u"Timothée", u"Valère", u"Valérie", u"Valéry",
    u"Véra", u"Vérane", u"Véronique", u"Xavière", u"Zéphirin", u"Zéphyrin", u"Zoé",
    };
    QStringList liste;
    liste.reserve(std::size(kPrenoms));
    for (const char16_t* prenom : kPrenoms)
        liste << QString::fromUtf16(prenom);
    return liste;
}

namespace {

// Without erreur, any decoding error is ignored and the decoded text is returned as it stands.
QString Decode(QStringConverter::Encoding codage, QByteArrayView octets, bool* erreur = nullptr)
{
    // The mark has been removed already: a second one would be text. Stateless,
    // so that a sequence cut at the end of the file counts as an error.
    QStringDecoder decodeur(codage, QStringConverter::Flag::Stateless
                                        | QStringConverter::Flag::ConvertInitialBom);
    const QString texte = decodeur.decode(octets);
    if (erreur)
        *erreur = decodeur.hasError();
    return texte;
}

QString TexteFichier(const QByteArray& octets)
{
    // A byte-order mark selects the encoding and is sliced off before decoding. UTF-8 is checked
    // first, then UTF-16 little-endian and big-endian.
    if (octets.startsWith("\xEF\xBB\xBF"))
        return Decode(QStringConverter::Utf8, QByteArrayView(octets).sliced(3));
    if (octets.startsWith("\xFF\xFE"))
        return Decode(QStringConverter::Utf16LE, QByteArrayView(octets).sliced(2));
    if (octets.startsWith("\xFE\xFF"))
        return Decode(QStringConverter::Utf16BE, QByteArrayView(octets).sliced(2));
    // Without a mark, a list saved on Windows in its ANSI code page is not
    // valid UTF-8, while one saved here is.
    bool erreur = false;
    const QString texte = Decode(QStringConverter::Utf8, octets, &erreur);
    // Any UTF-8 error sends the whole file to Windows-1252, so a single stray byte is enough to
    // switch the encoding.
    return erreur ? CodePage::DepuisWindows1252(octets) : texte;
}

}  // namespace

// CR LF, a lone CR and a lone LF each end a line, and empty lines in between are kept. Example:
// "a\r\n\r\nb" gives "a", "" and "b".
QStringList LignesFichierPrenoms(const QByteArray& octets)
{
    const QString texte = TexteFichier(octets);
    QStringList lignes;
    QString ligne;
    // A line end closes a line: a final one adds no empty line after it.
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (c == u'\r' || c == u'\n') {
            lignes << ligne;
            ligne.clear();
            if (c == u'\r' && i + 1 < texte.size() && texte[i + 1] == u'\n')
                ++i;
        } else if (c == u'\t') {
            ligne += QStringLiteral("    ");
        } else {
            ligne += c;
        }
    }
    if (!ligne.isEmpty())
        lignes << ligne;
    return lignes;
}

// Marque is true only when a mark was found. Without one, the same UTF-8 check as in TexteFichier
// decides between UTF-8 and Windows-1252, and the decoded text is thrown away.
TEncodagePrenoms EncodageFichierPrenoms(const QByteArray& octets)
{
    if (octets.startsWith("\xEF\xBB\xBF"))
        return {TEncodagePrenoms::Utf8, true};
    if (octets.startsWith("\xFF\xFE"))
        return {TEncodagePrenoms::Utf16LE, true};
    if (octets.startsWith("\xFE\xFF"))
        return {TEncodagePrenoms::Utf16BE, true};
    bool erreur = false;
    Decode(QStringConverter::Utf8, octets, &erreur);
    return {erreur ? TEncodagePrenoms::Windows1252 : TEncodagePrenoms::Utf8, false};
}

QByteArray OctetsFichierPrenoms(const QStringList& lignes, const TEncodagePrenoms& encodage)
{
    QString texte;
    // CR LF follows every line, the last one included, whatever line ends the file was read with.
    for (const QString& ligne : lignes)
        texte += ligne + QStringLiteral("\r\n");
    if (encodage.Codage == TEncodagePrenoms::Windows1252) {
        if (std::all_of(texte.cbegin(), texte.cend(), [](QChar c) { return CodePage::DansWindows1252(c.unicode()); }))
            return CodePage::VersWindows1252(texte);
        // The recursion ends at once, because the encoding it passes is UTF-8.
        return OctetsFichierPrenoms(lignes, {TEncodagePrenoms::Utf8, true});
    }
    const QStringConverter::Encoding codage = encodage.Codage == TEncodagePrenoms::Utf16LE ? QStringConverter::Utf16LE
                                              : encodage.Codage == TEncodagePrenoms::Utf16BE ? QStringConverter::Utf16BE
                                                                                             : QStringConverter::Utf8;
    // The mark is written only when Marque is set, so a file read without a mark is written back
    // without one.
    QStringEncoder encodeur(codage, encodage.Marque ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encodeur.encode(texte);
}

QString MessagePrenomsTropGrands(const QString& fichier, qint64 taille)
{
    // Converts bytes to mebibytes with one decimal and a French decimal comma. Example: 5242880
    // bytes gives "5,0", and TailleMaxFichierPrenoms gives "4,0".
    const auto mo = [](qint64 octets) {
        return QString::number(double(octets) / (1 << 20), 'f', 1).replace(u'.', u',');
    };
    return QStringLiteral("La liste de prénoms %1 fait %2 Mo, plus que les %3 Mo qu'une liste peut faire : "
                          "elle n'est pas lue, la liste intégrée sert à sa place.\n"
                          "« Enregistrer la liste des prénoms » la remplacerait par la liste affichée.")
        .arg(QDir::toNativeSeparators(fichier), mo(taille), mo(TailleMaxFichierPrenoms));
}

// lignes must not be null, since it is written on success. On failure, false is returned and
// *lignes and *encodage are left as they were.
bool ChargerFichierPrenoms(const QString& fichier, QStringList* lignes, TEncodagePrenoms* encodage)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray octets = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    *lignes = LignesFichierPrenoms(octets);
    if (encodage)
        *encodage = EncodageFichierPrenoms(octets);
    return true;
}
