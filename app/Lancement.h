#pragma once
// Files handed to the window from outside: given at start-up (the desktop's
// "Open with") or dropped on it; both are taken the same way.
#include <QString>

enum class TGenreImport { Personnels, Eleves, Inconnu };

// By its content: an XML file whose root element is STS_EDT is the staff
// export, BEE_ELEVES the students' XML, a ZIP archive the students' export;
// anything else, or a file that cannot be read, is Inconnu.
TGenreImport GenreFichier(const QString& fichier);

// The error box of a dropped file that is none of the three.
QString MessageFichierNonReconnu(const QString& fichier);
