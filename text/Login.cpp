#include "text/Login.h"
#include "text/TexteASCII.h"
#include <algorithm>
#include <array>

namespace {

struct TNomModele {
    TModeleLogin Modele;
    const char* Nom;
};
constexpr TNomModele NomsModeles[] = {
    {TModeleLogin::PrenomNom, "prenom.nom"},
    {TModeleLogin::PNom, "p.nom"},
    {TModeleLogin::NomPrenom, "nom.prenom"},
};

// Letters that Unicode does not decompose into a base letter and a mark.
QString Transcription(QChar c)
{
    switch (c.unicode()) {
    case u'œ': case u'Œ': return QStringLiteral("oe");
    case u'æ': case u'Æ': return QStringLiteral("ae");
    case u'ß': case u'ẞ': return QStringLiteral("ss");
    case u'ø': case u'Ø': return QStringLiteral("o");
    case u'ł': case u'Ł': return QStringLiteral("l");
    case u'đ': case u'Đ': return QStringLiteral("d");
    default: return QString();
    }
}

// No "." or "-" left at the end of a cut login.
QString SansSeparateurFinal(QString s)
{
    while (!s.isEmpty() && (s.endsWith(u'.') || s.endsWith(u'-')))
        s.chop(1);
    return s;
}

} // namespace

QString NomModeleLogin(TModeleLogin modele)
{
    for (const TNomModele& m : NomsModeles)
        if (m.Modele == modele)
            return QLatin1String(m.Nom);
    return QString();
}

std::optional<TModeleLogin> ModeleLoginParNom(const QString& nom)
{
    for (const TNomModele& m : NomsModeles)
        if (nom == QLatin1String(m.Nom))
            return m.Modele;
    return std::nullopt;
}

namespace {

// What a character gives once transcribed and decomposed, marks and the rest
// left out; a hyphen is the caller's.
QString PlieCaractere(QChar c)
{
    const QString t = Transcription(c);
    QString r;
    for (QChar d : (t.isEmpty() ? QString(c) : t).normalized(QString::NormalizationForm_KD)) {
        const char16_t u = d.unicode();
        if (u >= u'A' && u <= u'Z')
            r += QChar(u + 32);
        else if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
            r += d;
    }
    return r;
}

// The Latin letters of European names, worked out once: decomposing a whole
// name only drops marks, which come out the same character by character.
constexpr char16_t FinLatin = 0x250;
const std::array<QString, FinLatin>& TableLatine()
{
    static const std::array<QString, FinLatin> table = [] {
        std::array<QString, FinLatin> t;
        for (char16_t u = 0; u < FinLatin; ++u)
            if (u != u'-')
                t[u] = PlieCaractere(QChar(u));
        return t;
    }();
    return table;
}

} // namespace

namespace {

// The folded part appended to r; its hyphens are handled within the part alone.
void PlierDans(QString& r, const QString& partie)
{
    const bool latin = std::all_of(partie.cbegin(), partie.cend(), [](QChar c) { return c.unicode() < FinLatin; });
    // Other scripts: the whole text transcribed, then decomposed (compatibility:
    // "ﬁ" gives "fi", "²" gives "2", accents become marks).
    QString decompose;
    if (!latin) {
        QString etendu;
        for (QChar c : partie) {
            const QString t = Transcription(c);
            if (t.isEmpty())
                etendu += c;
            else
                etendu += t;
        }
        decompose = etendu.normalized(QString::NormalizationForm_KD);
    }
    const std::array<QString, FinLatin>& table = TableLatine();
    // Written in place: a character at a time would grow the text at each.
    const QString& source = latin ? partie : decompose;
    const qsizetype debut = r.size();
    r.resize(debut + source.size() * 3);
    QChar* o = r.data() + debut;
    qsizetype n = 0;
    for (QChar c : source) {
        const char16_t u = c.unicode();
        if (u == u'-') {
            if (n > 0 && o[n - 1] != u'-')
                o[n++] = c;
        } else if (u < 0x80 || !latin) {
            if (u >= u'A' && u <= u'Z')
                o[n++] = QChar(u + 32);
            else if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
                o[n++] = c;
        } else {
            for (QChar d : table[u])
                o[n++] = d;
        }
    }
    if (n > 0 && o[n - 1] == u'-')
        --n;
    r.truncate(debut + n);
}

} // namespace

QString PlieLogin(const QString& partie)
{
    QString r;
    PlierDans(r, partie);
    return r;
}

QString LoginDeBase(const QString& prenom, const QString& nom, TModeleLogin modele, int longueur)
{
    // Both parts folded into one text, made once for each person.
    const bool nomDAbord = modele == TModeleLogin::NomPrenom;
    QString login;
    login.reserve(3 * (prenom.size() + nom.size()) + 1);
    PlierDans(login, nomDAbord ? nom : prenom);
    if (modele == TModeleLogin::PNom)
        login.truncate(1);
    const qsizetype premier = login.size();
    login += u'.';
    PlierDans(login, nomDAbord ? prenom : nom);
    // The dot only between two parts.
    if (premier == 0 || login.size() == premier + 1)
        login.remove(premier, 1);
    return SansSeparateurFinal(login.left(longueur));
}

QString LoginNumerote(const QString& base, int n, int longueur)
{
    const QString suffixe = QString::number(n);
    return SansSeparateurFinal(base.left(qMax(0, longueur - int(suffixe.size())))) + suffixe;
}

QString LoginLibre(const QString& base, int longueur, const QSet<QString>& pris, int* suivant)
{
    if (!pris.contains(MinusculesASCII(base)))
        return base;
    for (int n = suivant ? qMax(2, *suivant) : 2;; ++n) {
        const QString essai = LoginNumerote(base, n, longueur);
        if (!pris.contains(MinusculesASCII(essai))) {
            if (suivant)
                *suivant = n + 1;
            return essai;
        }
    }
}
