/*
 * Converts between bytes and text for Windows-1252 and ISO-8859-15, one byte to one UTF-16 unit
 * each way. Decoding reads a compile-time table built from kHaut1252, and encoding reverses it
 * through Octet1252, which scans the same 32 entries. ISO-8859-15 is decoded only, by changing
 * eight bytes of the identity.
 */
#include "platform/CodePage.h"

namespace {

// 80..9F of Windows-1252; the undefined bytes map to the C1 control of the same value.
constexpr char16_t kHaut1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The whole code page: 00..7F and A0..FF are the identity.
struct Table1252 {
    char16_t versTexte[256];
    // Filled at compile time; a byte in 80..9F takes kHaut1252[i - 0x80], so byte 0x85 reads entry
    // 5.
    constexpr Table1252() : versTexte{} {
        for (int i = 0; i < 256; ++i)
            versTexte[i] = (i >= 0x80 && i < 0xA0) ? kHaut1252[i - 0x80] : char16_t(i);
    }
};
constexpr Table1252 kTable;

// Byte for a character, or -1 when Windows-1252 has none.
int Octet1252(char16_t c) {
    // These ranges are the identity, so the character is its own byte; only the rest needs the
    // scan.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHaut1252[i] == c)
            return 0x80 + i;
    return -1;
}

}  // namespace

namespace CodePage {

QString DepuisWindows1252(const QByteArray& octets) {
    QString texte(octets.size(), Qt::Uninitialized);
    QChar* d = texte.data();
    for (qsizetype i = 0; i < octets.size(); ++i)
        d[i] = QChar(kTable.versTexte[static_cast<unsigned char>(octets[i])]);
    return texte;
}

QByteArray VersWindows1252(const QString& texte) {
    QByteArray octets;
    AjouterWindows1252(octets, texte);
    return octets;
}

void AjouterWindows1252(QByteArray& octets, QStringView texte) {
    const qsizetype avant = octets.size();
    // Sized for one byte per UTF-16 unit; a surrogate pair writes one byte for two units, and the
    // final truncate drops the unused room.
    octets.resize(avant + texte.size());
    char* sortie = octets.data() + avant;
    qsizetype n = 0;
    const char16_t* s = texte.utf16();
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            sortie[n++] = char(c);
            continue;
        }
        // A character beyond the BMP is one character: one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < texte.size() && QChar::isLowSurrogate(s[i + 1]))
            ++i;
        // After a pair, s[i] is its low surrogate, which Octet1252 rejects, as it does a lone
        // surrogate: each gives one '?'.
        const int o = Octet1252(s[i]);
        sortie[n++] = char(o < 0 ? '?' : o);
    }
    octets.truncate(avant + n);
}

bool DansWindows1252(char16_t c) {
    return Octet1252(c) >= 0;
}

QString DepuisIso885915(const QByteArray& octets) {
    QString texte(octets.size(), Qt::Uninitialized);
    QChar* d = texte.data();
    for (qsizetype i = 0; i < octets.size(); ++i) {
        char16_t c = static_cast<unsigned char>(octets[i]);
        switch (c) {
        case 0xA4: c = 0x20AC; break;
        case 0xA6: c = 0x0160; break;
        case 0xA8: c = 0x0161; break;
        case 0xB4: c = 0x017D; break;
        case 0xB8: c = 0x017E; break;
        case 0xBC: c = 0x0152; break;
        case 0xBD: c = 0x0153; break;
        case 0xBE: c = 0x0178; break;
        default: break;
        }
        d[i] = QChar(c);
    }
    return texte;
}

}  // namespace CodePage
