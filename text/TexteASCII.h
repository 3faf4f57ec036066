#pragma once
// Letter case here is ASCII only: accented letters never change case and
// compare exactly. Every lookup on group names, node texts, codes and element
// names goes through these.
#include <QString>

// a-z to A-Z, every other character unchanged.
QString MajusculesASCII(const QString& s);

// The "same text" rule: equal length, each pair of characters identical or
// differing only by the case of an ASCII letter.
bool MemeTexte(const QString& a, const QString& b);

// Removes at both ends every character whose code is U+0020 or lower.
QString Rogne(const QString& s);
