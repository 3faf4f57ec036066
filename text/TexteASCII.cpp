/*
 * Provides ASCII-only case mapping, case-blind comparison, control-character masking and trimming.
 * The three mappers share Remplacer, which copies the text only once a character actually changes.
 */
#include "text/TexteASCII.h"

namespace {
inline char16_t MajASCII(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c; }
}

// The text is shared, not copied, when no character changes: most keys are
// upper case already.
template <typename F>
QString Remplacer(const QString& s, F remplacement)
{
    const QChar* debut = s.constData();
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Finds the first character the mapping would change; if there is none, s itself is returned
    // with no copy.
    while (i < n && remplacement(debut[i].unicode()) == debut[i].unicode())
        ++i;
    if (i == n)
        return s;
    // The copy keeps the unchanged prefix, so mapping resumes at i.
    QString r = s;
    QChar* c = r.data();
    for (; i < n; ++i)
        c[i] = QChar(remplacement(c[i].unicode()));
    return r;
}

QString MajusculesASCII(const QString& s)
{
    return Remplacer(s, MajASCII);
}

QString MinusculesASCII(const QString& s)
{
    return Remplacer(s, [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; });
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
    return Remplacer(s, [lignes](char16_t u) {
        // Example: with lignes, "\n" stays but "\t" (U+0009) becomes U+FFFD.
        return ((u < 0x20 && !(lignes && u == u'\n')) || (u >= 0x7F && u <= 0x9F)) ? char16_t(0xFFFD) : u;
    });
}

QString Rogne(const QString& s)
{
    qsizetype debut = 0, fin = s.size();
    // Example: " \tab\n" gives "ab"; text of only such characters gives an empty string.
    while (debut < fin && s[debut].unicode() <= 0x20)
        ++debut;
    while (fin > debut && s[fin - 1].unicode() <= 0x20)
        --fin;
    return s.mid(debut, fin - debut);
}
