#include "text/TexteASCII.h"

namespace {
inline char16_t MajASCII(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c; }
}

QString MajusculesASCII(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = QChar(MajASCII(c.unicode()));
    return r;
}

QString MinusculesASCII(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

bool MemeTexte(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (MajASCII(a[i].unicode()) != MajASCII(b[i].unicode()))
            return false;
    return true;
}

QString ControlesVisibles(const QString& s, bool lignes)
{
    QString r = s;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && !(lignes && u == u'\n')) || (u >= 0x7F && u <= 0x9F))
            c = QChar(0xFFFD);
    }
    return r;
}

QString Rogne(const QString& s)
{
    qsizetype debut = 0, fin = s.size();
    while (debut < fin && s[debut].unicode() <= 0x20)
        ++debut;
    while (fin > debut && s[fin - 1].unicode() <= 0x20)
        --fin;
    return s.mid(debut, fin - debut);
}
