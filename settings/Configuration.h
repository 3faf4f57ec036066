#pragma once
#include "settings/Options.h"
#include <QString>

// Sets the options from the file; stops silently at the first bad value.
void LireConfiguration(const QString& fichier, TOptions& options);
// Writes the fourteen lines; returns the write-failure report text, empty on success.
QString EcrireConfiguration(const QString& fichier, const TOptions& options);
QString BaliseXMLEntier(const QString& nom, int valeur);
