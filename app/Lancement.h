#pragma once
// Files handed to the window when it starts (the desktop's "Open with").
#include <QString>

enum class TGenreImport { Personnels, Eleves };

// An XML file whose root element is STS_EDT is the staff export; anything else
// (the students' archive or XML, an unreadable file) goes to the students'
// import, which reports what is wrong with it.
TGenreImport GenreImport(const QString& fichier);
