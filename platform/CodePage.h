#pragma once
// Our own 8-bit code pages: Qt's named codecs need ICU, which some Qt builds lack.
#include <QByteArray>
#include <QString>

namespace CodePage {
// Windows-1252 to text. The five bytes that Windows-1252 leaves undefined
// (81, 8D, 8F, 90, 9D) become U+0081, U+008D, U+008F, U+0090, U+009D, as on Windows.
QString DepuisWindows1252(const QByteArray& octets);
// Text to Windows-1252. A character the code page cannot hold is written "?";
// U+0081, U+008D, U+008F, U+0090 and U+009D go back to their bytes.
QByteArray VersWindows1252(const QString& texte);
// The same, appended to octets with no copy of its own.
void AjouterWindows1252(QByteArray& octets, QStringView texte);
// True when VersWindows1252 keeps the character (U+0081... included).
bool DansWindows1252(char16_t c);
// ISO-8859-15 (Latin-9) to text.
QString DepuisIso885915(const QByteArray& octets);
}
