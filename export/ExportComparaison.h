#pragma once
// CSV files of the lists of a comparison with an earlier export.
#include "directory/Comparaison.h"
#include "export/ExportCSV.h"
#include <QByteArray>
#include <QString>

// The file of one list: the header and lines of the group's export, then for
// changes the column "Ancienne valeur". Staff of every category take the
// teachers' layout, so that the columns of one file line up.
QByteArray ContenuCSVListe(const TComparaison& comparaison, TListeComparaison liste, const TFormatCSV& format);

// Writes the file atomically and gives the box to show; an empty list is
// refused with "Il n'y a pas d'utilisateurs à exporter !".
TResultatExport ExporterListeCSV(const TComparaison& comparaison, TListeComparaison liste, const TFormatCSV& format,
                                 const QString& fichier);

// Writes the four files of the comparison into the folder, created when
// absent; empty lists give a file too. False with the message on failure.
bool EcrireListesCSV(const TComparaison& comparaison, const TFormatCSV& format, const QString& dossier,
                     QString* erreur);
