#pragma once
#include <QByteArray>
#include <QString>

// Outcome of a file write; Code is the system error code when it failed, and
// Raison says why in our own words where the system's message would not.
struct TResultatEcriture {
    bool Reussi = true;
    int Code = 0;
    QString Raison;
};

// Replaces the file as a whole: the new content is written beside it and moved
// over it, so that a failure or a kill at any moment leaves the previous file
// or the new one, never a mix. A folder that takes no new file is refused, as
// is an existing file marked read-only. A device, a FIFO or a socket is written
// to directly and stays what it is. Temporaries that an interrupted write left
// in the folder are removed on the way.
// A file that is new takes the permissions modeNouveau (a copy kept aside, those
// of its original); -1: the system's default.
TResultatEcriture EcrireFichierAtomique(const QString& fichier, const QByteArray& contenu, int modeNouveau = -1);
// The permissions of the file the path leads to, links followed; -1 when the
// system does not tell.
int ModeFichier(const QString& fichier);

// How a file of a folder export is written.
struct TOptionsEcritureDossier {
    bool Prive = false; // readable by its owner only (0600), whatever it was before
};

// Writes one file of an export into a folder that exists: only a regular file
// directly inside that folder is written. An entry of that name that is a link,
// a FIFO, a device, a socket or a folder is refused, and nothing is written for
// it; a name that is no single name of that folder is refused too. Atomic as
// EcrireFichierAtomique; a replaced file keeps its permissions unless Prive.
TResultatEcriture EcrireDansDossier(const QString& dossier, const QString& nom, const QByteArray& contenu,
                                    const TOptionsEcritureDossier& options = {});

// While one lives, the leftover temporaries of a folder are looked for by the
// first write into it only: writing many files side by side lists the folder
// once, not once per file. Nested ones share the outer one's memory.
class TBalayageUnique {
public:
    TBalayageUnique();
    ~TBalayageUnique();
    TBalayageUnique(const TBalayageUnique&) = delete;
    TBalayageUnique& operator=(const TBalayageUnique&) = delete;

private:
    bool m_exterieur;
};

// The system's message for an error code, in the user's language, cut before
// its first line break, at most 255 characters; empty when there is none.
QString MessageErreurSysteme(int code);

// Writes every byte to an open descriptor (the standard output); 0, or the
// system's error code.
int EcrireDescripteur(int descripteur, const QByteArray& contenu);
// Why the standard output took nothing, for its error code: a closed pipe and a
// closed output in our words, the system's message otherwise.
QString RaisonEchecSortie(int code);

// Why a write failed: our reason, else the system's message for its code.
QString RaisonEchecEcriture(const TResultatEcriture& r);

// "Impossible d'écrire le fichier : \n%s\n%s (Code : 0x%.8x)"
QString RapportEchecEcriture(const QString& fichier, const TResultatEcriture& r);
QString RapportEchecEcriture(const QString& fichier, int code);


// Tests only: makes the next writes fail after the file was opened, like a full disk.
void SimulerDisquePlein(bool actif);
