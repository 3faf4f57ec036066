#include "text/Normalisation.h"

#include "text/TexteASCII.h"
#include <QDate>
#include <algorithm>

QString NettoieNom(const QString& s)
{
    QString r = Rogne(s);
    // Most names need none of the passes below; read through a constant
    // reference, so that the text shared with the reader is not copied.
    const QString& lu = r;
    bool propre = true;
    for (qsizetype i = 0; i < lu.size() && propre; ++i) {
        const QChar c = lu[i];
        const QChar suivant = i + 1 < lu.size() ? lu[i + 1] : QChar();
        propre = c != u'.' && c != u',' && c != u';'
                 && !((c == u' ' || c == u'-') && (suivant == u' ' || suivant == u'-'));
    }
    if (propre)
        return r;
    // Each pass is single: runs of three blanks or hyphens keep two, as the
    // exports have always come out.
    static const QString kRemplacements[][2] = {
        {QStringLiteral("."), QStringLiteral(" ")},  {QStringLiteral(","), QStringLiteral(" ")},
        {QStringLiteral(";"), QStringLiteral(" ")},  {QStringLiteral("  "), QStringLiteral(" ")},
        {QStringLiteral("--"), QStringLiteral("-")}, {QStringLiteral("- "), QStringLiteral("-")},
        {QStringLiteral(" -"), QStringLiteral("-")},
    };
    for (const auto& paire : kRemplacements)
        r.replace(paire[0], paire[1], Qt::CaseSensitive);
    return r;
}

QChar MajusculeASCII(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 0x20)) : c;
}

QString NomPropre(const QString& s)
{
    if (s.isEmpty())
        return QString();
    // One-character mappings: accented letters too, and lengths never change.
    QString r = s;
    for (QChar& c : r)
        c = c.toLower();
    r[0] = r[0].toUpper();
    // A separator in first place starts no word; one in last place has nothing after it.
    for (qsizetype i = 1; i + 1 < r.size(); ++i)
        if (r[i] == u'-' || r[i] == u' ')
            r[i + 1] = r[i + 1].toUpper();
    return r;
}

QString Majuscules(const QString& s)
{
    // Names mostly come upper-cased already: then the text is shared, not copied.
    const qsizetype premier =
        std::find_if(s.cbegin(), s.cend(), [](QChar c) { return c.toUpper() != c; }) - s.cbegin();
    if (premier == s.size())
        return s;
    QString r = s;
    for (qsizetype i = premier; i < r.size(); ++i)
        r[i] = r[i].toUpper();
    return r;
}

QString PremierMot(const QString& s)
{
    const qsizetype blanc = s.indexOf(u' ');
    return blanc < 0 ? s : s.left(blanc);
}

QString CiviliteIndividu(const QString& code)
{
    if (code == u"2" || code == u"M")
        return QStringLiteral("Mme");
    if (code == u"3" || code == u"L")
        return QStringLiteral("Mlle");
    return QStringLiteral("M.");
}

QString CiviliteEleve(const QString& code)
{
    return code == u"2" ? QStringLiteral("Mme") : QStringLiteral("M.");
}

QString DateFrancaise(const QString& s)
{
    // Year first is recognised by the position of the first hyphen alone.
    if (s.indexOf(u'-') != 4)
        return s;
    return s.mid(8, 2) + u'/' + s.mid(5, 2) + u'/' + s.left(4);
}

QString ChampSepare(const QString& s, QChar sep, int n)
{
    if (!s.contains(sep))
        return s;
    if (n <= 0)
        return QString();
    qsizetype debut = 0;
    for (int k = 1; k < n; ++k) {
        const qsizetype p = s.indexOf(sep, debut);
        if (p < 0)
            return QString();
        debut = p + 1;
    }
    const qsizetype fin = s.indexOf(sep, debut);
    return fin < 0 ? s.mid(debut) : s.mid(debut, fin - debut);
}

QString ChampPointVirgule(const QString& s, int n)
{
    return ChampSepare(s, u';', n);
}

namespace {
// The number written by the n ASCII digits at position p; -1 when any is not one.
int Chiffres(const QString& s, qsizetype p, int n)
{
    int v = 0;
    for (qsizetype i = p; i < p + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}
} // namespace

QDate DateISOStricte(const QString& s)
{
    if (s.size() != 10 || s[4] != u'-' || s[7] != u'-')
        return QDate();
    const int a = Chiffres(s, 0, 4), m = Chiffres(s, 5, 2), j = Chiffres(s, 8, 2);
    // Year 0 does not exist: QDate takes it as invalid too.
    return a < 0 || m < 0 || j < 0 ? QDate() : QDate(a, m, j);
}

QDate DateStricte(const QString& s)
{
    if (s.size() != 10)
        return QDate();
    if (s[2] != u'/' || s[5] != u'/')
        return DateISOStricte(s);
    const int j = Chiffres(s, 0, 2), m = Chiffres(s, 3, 2), a = Chiffres(s, 6, 4);
    return a < 0 || m < 0 || j < 0 ? QDate() : QDate(a, m, j);
}
