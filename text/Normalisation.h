#pragma once
// Pure functions on names, titles, dates and separated fields. Positions count
// from 1. Names change case letter by letter, accented ones included, each
// letter to its one-character form.
#include <QChar>
#include <QString>

QString NettoieNom(const QString& s);
QChar MajusculeASCII(QChar c);
QString NomPropre(const QString& s);
// Every letter upper-cased ("ß" stays "ß"): surnames.
QString Majuscules(const QString& s);
QString PremierMot(const QString& s);
QString CiviliteIndividu(const QString& code);
QString CiviliteEleve(const QString& code);
QString DateFrancaise(const QString& s);
QString ChampSepare(const QString& s, QChar sep, int n);
QString ChampPointVirgule(const QString& s, int n);
