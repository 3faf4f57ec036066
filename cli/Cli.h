#pragma once
#include <QIODevice>
#include <QStringList>
#include <QTextStream>

// Runs the command-line tool; returns the exit status. The tree and a CSV
// exported to "-" go to sortie as bytes (UTF-8, Windows-1252), messages to erreurs.
int ExecuterLigneDeCommande(const QStringList& arguments, const QString& dossierExecutable, QIODevice& sortie,
                            QTextStream& erreurs);
