#pragma once
#include "settings/Options.h"
#include <QString>

// Sets the options from the file; stops silently at the first bad value. A file
// that cannot be read to its end gives defaut, when asked for, the message that says so.
void LireConfiguration(const QString& fichier, TOptions& options, QString* defaut = nullptr);
// Writes the head, the flags, then the account settings; returns the write-failure
// report text, empty on success.
QString EcrireConfiguration(const QString& fichier, const TOptions& options);

// Sets one account setting (a key of TReglagesComptes::Cles, exact name) from its
// text, for the file, --set and the window alike. False, options unchanged, with
// a French message naming the key and what it accepts when the key or value is not one.
bool DefinirReglageComptes(TOptions& options, const QString& cle, const QString& valeur, QString* erreur);
// The text of an account setting as DefinirReglageComptes takes it; empty for another key.
QString TexteReglageComptes(const TOptions& options, const QString& cle);
// Whether a text is a distinguished name: attribute=value pairs joined by "+" and ",", escapes as RFC 4514 says.
bool DNValide(const QString& dn);
// Whether a text looks like an e-mail domain: two labels or more of letters, digits and inner hyphens.
bool DomaineValide(const QString& domaine);
class TLecteurXML;
// What LireConfiguration does once the document is open.
void LireConfiguration(TLecteurXML& xml, TOptions& options);
// The bytes EcrireConfiguration writes.
QByteArray OctetsConfiguration(const TOptions& options);
QString BaliseXMLEntier(const QString& nom, int valeur);
