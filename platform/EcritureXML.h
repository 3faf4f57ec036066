#pragma once
// Lines of the small XML files the program writes itself (DISCCO.XML, PLEXAExport.xml).
#include <QByteArray>
#include <QString>

class QDate;
class TLecteurXML;

// "<nom>texte</nom>", the text as given.
QString BaliseXML(const QString& nom, const QString& texte);

// The eight head lines of those files, root start tag given (e.g. "<Orvik_DISCCO>"),
// with the version and the notice in <Info>; each line, the two empty ones too, ends with CR LF.
QString EnteteFichierXML(const QString& baliseRacine, const QString& version, const QString& copyright);

// Those files written atomically; a file in place that cannot be read to its end
// is first kept beside it under NomCopieFichierEndommage. Returns the
// write-failure report text, empty on success.
QString EcrireFichierDonnees(const QString& fichier, const QByteArray& contenu);
// "<fichier>.<yyyy-MM-dd>.bak", numbered when that name is taken.
QString NomCopieFichierEndommage(const QString& fichier, const QDate& date);
// " Avant d'être remplacé, le fichier sera gardé sous le nom …": the end of the
// message below, which a run that writes no data file leaves out.
QString PhraseCopieFichierEndommage(const QString& fichier);
// The start-up message for such a file read only up to a fault, or not at all.
QString MessageFichierDonneesEndommage(const QString& fichier, const TLecteurXML& xml);
QString MessageFichierDonneesIllisible(const QString& fichier, const QString& raison);
