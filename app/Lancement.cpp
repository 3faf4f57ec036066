#include "app/Lancement.h"
#include <QFile>
#include <QXmlStreamReader>

TGenreImport GenreImport(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return TGenreImport::Eleves;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name() == QLatin1String("STS_EDT") ? TGenreImport::Personnels : TGenreImport::Eleves;
    }
    return TGenreImport::Eleves;
}
