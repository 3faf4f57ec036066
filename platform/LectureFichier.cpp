/*
 * Opens files for reading and reads them whole, turning each failure into false plus an optional
 * French reason. OuvrirFichierEnLecture checks that the path exists and is not a folder before
 * opening it; LireFichierEntier builds on it and then reads every byte.
 */
#include "platform/LectureFichier.h"
#include <QFile>
#include <QFileInfo>

namespace {
bool Echec(QString* raison, const QString& texte)
{
    if (raison)
        *raison = texte;
    return false;
}
}

bool OuvrirFichierEnLecture(const QString& chemin, QFile* fichier, QString* raison)
{
    const QFileInfo info(chemin);
    if (chemin.isEmpty() || !info.exists())
        return Echec(raison, QStringLiteral("Le fichier n'existe pas."));
    if (info.isDir())
        return Echec(raison, QStringLiteral("C'est un dossier, pas un fichier."));
    fichier->setFileName(chemin);
    // When opening fails, a permission error or a file not marked readable gives the access
    // message; any other failure passes on Qt's own error text.
    if (!fichier->open(QIODevice::ReadOnly))
        return Echec(raison, fichier->error() == QFileDevice::PermissionsError || !info.isReadable()
                                 ? QStringLiteral("Accès refusé : vous n'avez pas le droit de lire ce fichier.")
                                 : fichier->errorString());
    return true;
}

bool LireFichierEntier(const QString& chemin, QByteArray* octets, QString* raison)
{
    // Cleared first, so a failed call leaves an empty array rather than earlier content.
    octets->clear();
    QFile f;
    if (!OuvrirFichierEnLecture(chemin, &f, raison))
        return false;
    QByteArray lu = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Echec(raison, QStringLiteral("Erreur de lecture : %1").arg(f.errorString()));
    *octets = std::move(lu);
    return true;
}
