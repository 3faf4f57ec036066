#pragma once
// Lines of the small XML files the program writes itself (DISCCO.XML, PLEXAExport.xml).
#include <QString>

// "<nom>texte</nom>", the text as given.
QString BaliseXML(const QString& nom, const QString& texte);

// The eight head lines of those files, root start tag given (e.g. "<Orvik_DISCCO>"),
// with the version and the notice in <Info>; each line, the two empty ones too, ends with CR LF.
QString EnteteFichierXML(const QString& baliseRacine, const QString& version, const QString& copyright);
