#pragma once
#include <QByteArray>
#include <QString>

class QFile;

// Opens a file for reading. False when it cannot be read, with the reason in
// French (missing, a folder, access refused) when asked for.
bool OuvrirFichierEnLecture(const QString& chemin, QFile* fichier, QString* raison = nullptr);

// Reads a whole file; false as above, or on a read error.
bool LireFichierEntier(const QString& chemin, QByteArray* octets, QString* raison = nullptr);
