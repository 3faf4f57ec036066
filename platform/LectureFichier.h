#pragma once
#include <QByteArray>
#include <QString>

// Reads a whole file. False when it cannot be read, with the reason in French
// (missing, a folder, access refused, read error) when asked for.
bool LireFichierEntier(const QString& chemin, QByteArray* octets, QString* raison = nullptr);
