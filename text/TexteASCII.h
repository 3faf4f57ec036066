#pragma once
// Letter case here is ASCII only: accented letters never change case and
// compare exactly. Every lookup on group names, node texts, codes and element
// names goes through these.
#include <QString>

// a-z to A-Z, every other character unchanged.
QString MajusculesASCII(const QString& s);
// A-Z to a-z, every other character unchanged.
QString MinusculesASCII(const QString& s);

// The "same text" rule: equal length, each pair of characters identical or
// differing only by the case of an ASCII letter.
bool MemeTexte(const QString& a, const QString& b);

// Removes at both ends every character whose code is U+0020 or lower.
QString Rogne(const QString& s);

// The text as it may reach a terminal or a list of checks: every control
// character (U+0000–U+001F, U+007F–U+009F) shown as "\uFFFD", so that none can
// move the cursor, forge a line or talk to the terminal. With lignes, line
// feeds stay (a message of several lines).
QString ControlesVisibles(const QString& s, bool lignes = false);
