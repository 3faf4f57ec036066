#pragma once
// Where DISCCO.XML, PLEXAExport.xml and PrenomsAccentues.TXT are read and written.
#include <QString>

struct TDossiersDonnees {
    // Read and written; with its trailing separator.
    QString Donnees;
    // Read-only copies, read when a file is absent from Donnees (the installed
    // defaults); empty when everything lives in Donnees.
    QString Installes;

    bool Portable() const { return Installes.isEmpty(); }
    // The file in Donnees when there, else the installed copy when there, else the one in Donnees.
    QString Lecture(const QString& nom) const;
};

// The folder of a path, with its trailing separator.
QString DossierAvecSeparateur(const QString& dossier);

// Organisation and application names, so that both executables find the same user folder.
void NommerApplication();

// The user's configuration folder of this program (needs NommerApplication).
QString DossierUtilisateur();

// The installed defaults seen from the executable's folder (<prefix>/share/plexa-export/).
QString DossierInstalle(const QString& dossierExecutable);

// Beside the executable when its folder is writable and is not an installation
// (portable copy); else the user's folder, over the installed defaults or, when
// there are none, the files beside the executable.
TDossiersDonnees ChoisirDossiersDonnees(const QString& dossierExecutable, const QString& dossierUtilisateur);

// First start in the user's folder: creates it and seeds DISCCO.XML from the
// installed copy when absent there, never overwriting it. Returns the
// write-failure report text, empty on success or when there is nothing to do.
QString PreparerDossiersDonnees(const TDossiersDonnees& dossiers);
