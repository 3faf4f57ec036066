#pragma once
// What an XML export is, by the name of its root element: the one recognition
// that the imports and the files handed to the window share.
#include <QString>

enum class TGenreExport {
    Personnels,    // STS_EDT: the STS Web staff export (sts_emp)
    Eleves,        // BEE_ELEVES: the students export
    EmploiDuTemps, // EDT_STS: the timetable file sent to STS Web (emp_sts)
    Responsables,  // BEE_RESPONSABLES: the parents export
    Nomenclatures, // BEE_NOMENCLATURES: the nomenclatures export
    Inconnu
};

// Names compared as the readers compare them (ASCII letters without case).
TGenreExport GenreRacine(const QString& racine);

// The refusal of a document whose root is not the one the import reads
// (Personnels or Eleves): what it is not, its root, and what it is when known.
QString MessageRacineRefusee(TGenreExport attendu, const QString& racine);
// The refusal of a ZIP archive where the staff export, an XML file, is expected.
QString MessageArchiveRefusee(const QString& fichier);
