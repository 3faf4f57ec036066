#pragma once
#include <QCollatorSortKey>
#include <QString>

// Locale-aware order of two texts as a French user expects it:
// negative when a comes first, 0 when they compare equal.
int ComparerTextesFrancais(const QString& a, const QString& b);

// A text's key in that order, made once for a text compared many times (a long
// list to sort): two keys compare as ComparerTextesFrancais compares their texts.
QCollatorSortKey CleFrancaise(const QString& texte);
