/*
 * Builds the head and tags of the program's small XML data files and the start-up messages for a
 * damaged or unreadable one, and writes those files. EcrireFichierDonnees first reads the file in
 * place to its end with TLecteurXML. If that reading stops on a fault, the file's bytes are copied
 * under a dated .bak name before the new content replaces it. The warning phrase and the copy both
 * take their name from NomCopieFichierEndommage with today's date, so the phrase names the copy a
 * write would make at that moment.
 */
#include "platform/EcritureXML.h"
#include "platform/EcritureFichier.h"
#include "platform/LecteurXML.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

QString BaliseXML(const QString& nom, const QString& texte)
{
    // Both %1 take nom in one pass, so a "%" inside texte is not substituted again: ("Version",
    // "2") gives "<Version>2</Version>".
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

QString NomCopieFichierEndommage(const QString& fichier, const QDate& date)
{
    const QString base = fichier + QLatin1Char('.') + date.toString(QStringLiteral("yyyy-MM-dd"));
    QString nom = base + QStringLiteral(".bak");
    // An older copy of the same day is never overwritten.
    for (int n = 2; QFileInfo::exists(nom) || QFileInfo(nom).isSymLink(); ++n)
        nom = base + QStringLiteral("-%1.bak").arg(n);
    return nom;
}

QString MessageFichierDonneesEndommage(const QString& fichier, const TLecteurXML& xml)
{
    return QStringLiteral("Le fichier %1 est endommagé : sa lecture s'arrête à la ligne %2, colonne %3.\n%4\n"
                          "Seul ce qui précède a été lu.")
               .arg(QDir::toNativeSeparators(fichier))
               .arg(xml.LigneErreur())
               .arg(xml.ColonneErreur())
               .arg(xml.RaisonErreur())
           + PhraseCopieFichierEndommage(fichier);
}

QString PhraseCopieFichierEndommage(const QString& fichier)
{
    return QStringLiteral(" Avant d'être remplacé, le fichier sera gardé sous le nom %1.")
        .arg(QDir::toNativeSeparators(NomCopieFichierEndommage(fichier, QDate::currentDate())));
}

QString MessageFichierDonneesIllisible(const QString& fichier, const QString& raison)
{
    return QStringLiteral("Le fichier %1 n'a pas pu être lu.\n%2").arg(QDir::toNativeSeparators(fichier), raison);
}

QString EcrireFichierDonnees(const QString& fichier, const QByteArray& contenu)
{
    // A file that cannot be read to its end is kept aside before it is replaced:
    // what the reading missed is still there for the user.
    if (QFileInfo(fichier).isFile()) {
        TLecteurXML xml;
        // A file that cannot be opened for reading gets no copy, and the write below still runs.
        // Terminer() reads on to the end and is false only when reading stopped on a fault.
        if (xml.ChargerFichier(fichier) && !xml.Terminer()) {
            QFile original(fichier);
            // This fails only when the file was readable a moment ago. It is reported with EACCES
            // against the original path.
            if (!original.open(QIODevice::ReadOnly))
                return RapportEchecEcriture(fichier, EACCES);
            const QString copie = NomCopieFichierEndommage(fichier, QDate::currentDate());
            // Never readable by more people than the file it keeps.
            const TResultatEcriture r = EcrireFichierAtomique(copie, original.readAll(), ModeFichier(fichier));
            // A failed copy stops everything here, so a damaged file is never replaced without its
            // copy.
            if (!r.Reussi)
                return RapportEchecEcriture(copie, r);
        }
    }
    // Only the data file gets the system's default mode here (-1). The copy above took the
    // original's mode.
    const TResultatEcriture r = EcrireFichierAtomique(fichier, contenu);
    return r.Reussi ? QString() : RapportEchecEcriture(fichier, r);
}
