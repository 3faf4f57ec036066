#pragma once
// Restoring the accents of first names from a reference list of accented names.
#include <QByteArray>
#include <QString>
#include <QStringList>

QString SansAccents(const QString& s);
int PosSansCasse(const QString& motif, const QString& texte);
QString AccentuePrenom(const QStringList& liste, const QString& nom);

// The built-in reference list (221 entries, in their order).
QStringList PrenomsIntegres();

// Lines of a "PrenomsAccentues.TXT" file: a UTF-8 or UTF-16 byte-order mark
// selects that encoding; otherwise valid UTF-8 is read as UTF-8 and anything
// else as Windows-1252. Lines end with CR LF, LF or CR; a tab becomes four blanks.
QStringList LignesFichierPrenoms(const QByteArray& octets);
// false when the file cannot be read (the caller then keeps its list).
bool ChargerFichierPrenoms(const QString& fichier, QStringList* lignes);
