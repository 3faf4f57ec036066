#pragma once
#include "settings/Options.h"
#include <QString>

// Sets the options from the file; stops silently at the first bad value. A file
// that cannot be read to its end gives defaut, when asked for, the message that says so.
void LireConfiguration(const QString& fichier, TOptions& options, QString* defaut = nullptr);
class TLecteurXML;
// What LireConfiguration does once the document is open.
void LireConfiguration(TLecteurXML& xml, TOptions& options);
// Writes the fourteen lines; returns the write-failure report text, empty on success.
QString EcrireConfiguration(const QString& fichier, const TOptions& options);
// The bytes EcrireConfiguration writes.
QByteArray OctetsConfiguration(const TOptions& options);
QString BaliseXMLEntier(const QString& nom, int valeur);
