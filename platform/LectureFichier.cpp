#include "platform/LectureFichier.h"
#include <QFile>
#include <QFileInfo>

bool LireFichierEntier(const QString& chemin, QByteArray* octets, QString* raison)
{
    octets->clear();
    const auto echec = [raison](const QString& texte) {
        if (raison)
            *raison = texte;
        return false;
    };
    const QFileInfo info(chemin);
    if (chemin.isEmpty() || !info.exists())
        return echec(QStringLiteral("Le fichier n'existe pas."));
    if (info.isDir())
        return echec(QStringLiteral("C'est un dossier, pas un fichier."));
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return echec(f.error() == QFileDevice::PermissionsError || !info.isReadable()
                         ? QStringLiteral("Accès refusé : vous n'avez pas le droit de lire ce fichier.")
                         : f.errorString());
    QByteArray lu = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return echec(QStringLiteral("Erreur de lecture : %1").arg(f.errorString()));
    *octets = std::move(lu);
    return true;
}
