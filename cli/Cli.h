#pragma once
#include <QStringList>
#include <QTextStream>

// Runs the command-line tool; returns the exit status.
int ExecuterLigneDeCommande(const QStringList& arguments, const QString& dossierExecutable, QTextStream& sortie,
                            QTextStream& erreurs);
