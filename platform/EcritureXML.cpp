#include "platform/EcritureXML.h"

QString BaliseXML(const QString& nom, const QString& texte)
{
    return QStringLiteral("<%1>%2</%1>").arg(nom, texte);
}

QString EnteteFichierXML(const QString& baliseRacine, const QString& version, const QString& copyright)
{
    const QString lignes[] = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
        baliseRacine,
        QStringLiteral("<Info>"),
        BaliseXML(QStringLiteral("Version"), version),
        BaliseXML(QStringLiteral("Copyright"), copyright),
        QStringLiteral("</Info>"),
        QString(),
        QString(),
    };
    QString texte;
    for (const QString& ligne : lignes)
        texte += ligne + QStringLiteral("\r\n");
    return texte;
}
