#pragma once
#include <QByteArray>
#include <QString>

// Outcome of a file write; Code is the system error code when it failed.
struct TResultatEcriture {
    bool Reussi = true;
    int Code = 0;
};

// Replaces the file as a whole: the new content is written beside it and moved
// over it, so a failure leaves the previous file intact. An existing file
// marked read-only is refused.
TResultatEcriture EcrireFichierAtomique(const QString& fichier, const QByteArray& contenu);

// The system's message for an error code, in the user's language, cut before
// its first line break, at most 255 characters; empty when there is none.
QString MessageErreurSysteme(int code);

// "Impossible d'écrire le fichier : \n%s\n%s (Code : 0x%.8x)"
QString RapportEchecEcriture(const QString& fichier, int code);

// Tests only: makes the next writes fail after the file was opened, like a full disk.
void SimulerDisquePlein(bool actif);
