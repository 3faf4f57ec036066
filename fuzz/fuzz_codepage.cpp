// Beyond not crashing: any bytes read as Windows-1252 and written back are the
// same bytes, one character each; ISO-8859-15 gives one character a byte; any
// text written as Windows-1252 keeps each character the code page holds and
// gives "?" for the others, one byte a character (a surrogate pair is one).
#include "Banc.h"
#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets = Octets(donnees, taille);
    const QString texte = CodePage::DepuisWindows1252(octets);
    FUZZ_EXIGER(texte.size() == octets.size());
    FUZZ_EXIGER(CodePage::VersWindows1252(texte) == octets);
    for (const QChar c : texte)
        FUZZ_EXIGER(CodePage::DansWindows1252(c.unicode()));
    FUZZ_EXIGER(CodePage::DepuisIso885915(octets).size() == octets.size());

    // The same bytes as UTF-16 text, lone surrogates included.
    QString unicode(qsizetype(taille / 2), Qt::Uninitialized);
    memcpy(unicode.data(), donnees, size_t(unicode.size()) * 2);
    const QByteArray ecrit = CodePage::VersWindows1252(unicode);
    const QString relu = CodePage::DepuisWindows1252(ecrit);
    qsizetype o = 0;
    for (qsizetype i = 0; i < unicode.size(); ++i, ++o) {
        FUZZ_EXIGER(o < ecrit.size());
        const bool paire = unicode[i].isHighSurrogate() && i + 1 < unicode.size() && unicode[i + 1].isLowSurrogate();
        if (paire)
            ++i;
        if (!paire && CodePage::DansWindows1252(unicode[i].unicode()))
            FUZZ_EXIGER(relu[o] == unicode[i]);
        else
            FUZZ_EXIGER(ecrit[o] == '?');
    }
    FUZZ_EXIGER(o == ecrit.size());
    return 0;
}
