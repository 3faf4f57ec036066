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

class QDate;
// A day written exactly JJ/MM/AAAA or AAAA-MM-JJ in ASCII digits that exists in
// the calendar; an invalid QDate for anything else (no trimming, no short year).
QDate DateStricte(const QString& s);
// The same, AAAA-MM-JJ only.
QDate DateISOStricte(const QString& s);
