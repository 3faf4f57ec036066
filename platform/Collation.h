#pragma once
#include <QString>

// Locale-aware order of two texts as a French user expects it:
// negative when a comes first, 0 when they compare equal.
int ComparerTextesFrancais(const QString& a, const QString& b);
