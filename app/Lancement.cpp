/*
 * Sorts a file handed to the window into the staff export, the students' export or neither. A
 * first look at its four leading bytes recognises the archive; otherwise the XML reader used by
 * the imports finds the first start tag. Also builds the error text shown for a file of neither
 * kind.
 */
#include "app/Lancement.h"
#include "directory/RacineExport.h"
#include "platform/LecteurXML.h"
#include <QDir>
#include <QFile>

TGenreImport GenreFichier(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return TGenreImport::Inconnu;
    // Local file header, or the end record of an empty archive.
    const QByteArray debut = f.peek(4);
    if (debut == QByteArrayLiteral("PK\x03\x04") || debut == QByteArrayLiteral("PK\x05\x06"))
        return TGenreImport::Eleves;
    // The file is closed before the XML reader opens it again by name.
    f.close();
    // Read as the imports read it, so that whatever they accept is recognised.
    TLecteurXML xml;
    if (!xml.ChargerFichier(fichier))
        return TGenreImport::Inconnu;
    while (xml.Suivant()) {
        if (xml.Partie() != TLecteurXML::BaliseDebut)
            continue;
        // Only the first start tag decides. Any other root name returns Inconnu at once, without
        // reading further.
        switch (GenreRacine(xml.Nom())) {
        case TGenreExport::Personnels:
            return TGenreImport::Personnels;
        case TGenreExport::Eleves:
            return TGenreImport::Eleves;
        default:
            return TGenreImport::Inconnu;
        }
    }
    return TGenreImport::Inconnu;
}

QString MessageFichierNonReconnu(const QString& fichier)
{
    return QStringLiteral("Le fichier \"%1\" n'est ni un export STS Web des personnels (STS_EDT), ni un export "
                          "des élèves (BEE_ELEVES, ou son archive ZIP).\nRien n'a été chargé.")
        .arg(QDir::toNativeSeparators(fichier));
}
