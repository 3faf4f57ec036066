#pragma once
// Two students exports and two staff exports, an earlier one and a later one,
// with known differences; shared by the comparison's suites.
#include <QByteArray>
#include <QStringList>

// One pupil a line: "ELEVE_ID|ID_NATIONAL|NOM|PRENOM|DATE_NAISS|CODE_SEXE|classe", then
// "|DATE_SORTIE" for a pupil who left.
inline QByteArray ExportEleves(const QStringList& eleves)
{
    QByteArray liste, structures;
    for (const QString& ligne : eleves) {
        const QStringList c = ligne.split(u'|');
        liste += "<ELEVE ELEVE_ID=\"" + c[0].toUtf8() + "\"><ID_NATIONAL>" + c[1].toUtf8()
                 + "</ID_NATIONAL><NOM_DE_FAMILLE>" + c[2].toUtf8() + "</NOM_DE_FAMILLE><PRENOM>" + c[3].toUtf8()
                 + "</PRENOM><DATE_NAISS>" + c[4].toUtf8() + "</DATE_NAISS><CODE_SEXE>" + c[5].toUtf8()
                 + "</CODE_SEXE>"
                 + (c.size() > 7 ? "<DATE_SORTIE>" + c[7].toUtf8() + "</DATE_SORTIE>" : QByteArray()) + "</ELEVE>\n";
        structures += "<STRUCTURES_ELEVE ELEVE_ID=\"" + c[0].toUtf8() + "\"><STRUCTURE><CODE_STRUCTURE>"
                      + c[6].toUtf8() + "</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE>"
                      "</STRUCTURES_ELEVE>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BEE_ELEVES VERSION=\"3.1\">\n<DONNEES>\n<ELEVES>\n" + liste
           + "</ELEVES>\n<STRUCTURES>\n" + structures + "</STRUCTURES>\n</DONNEES>\n</BEE_ELEVES>\n";
}

// Pupils 1, 2 and 6 stay as they were; 3 (no ID_NATIONAL, known by its
// ELEVE_ID) and 4 change class; 5 changes name; 7 and 8 leave, and 9 too,
// still in the later file but with a DATE_SORTIE before 01/09/2026; 10 to 14 arrive.
inline QByteArray ElevesAvant()
{
    return ExportEleves({
        "1|INE01|MARTIN|Paul|01/02/2012|1|6A",
        "2|INE02|BERNARD|Julie|03/04/2012|2|6A",
        "3||PETIT|Hugo|05/06/2011|1|5A",
        "4|INE04|DURAND|Léa|07/08/2011|2|5A",
        "5|INE05|LEROY|Emma|09/10/2010|2|4A",
        "6|INE06|ROUX|Noah|11/12/2010|1|4A",
        "7|INE07|FOURNIER|Lucas|13/01/2009|1|3A",
        "8|INE08|GIRARD|Chloé|14/02/2009|2|3B",
        "9|INE09|BONNET|Louis|15/03/2012|1|6A",
    });
}

inline QByteArray ElevesApres()
{
    return ExportEleves({
        "1|INE01|MARTIN|Paul|01/02/2012|1|6A",
        "2|INE02|BERNARD|Julie|03/04/2012|2|6A",
        "3||PETIT|Hugo|05/06/2011|1|5B",
        "4|INE04|DURAND|Léa|07/08/2011|2|4A",
        "5|INE05|LEROY-MOREAU|Emma|09/10/2010|2|4A",
        "6|INE06|ROUX|Noah|11/12/2010|1|4A",
        "9|INE09|BONNET|Louis|15/03/2012|1|6A|30/06/2026",
        "10|INE10|ARNAUD|Jade|16/04/2009|2|3A",
        "11|INE11|BLANC|Tom|17/05/2012|1|6A",
        "12|INE12|CLEMENT|Rose|18/06/2011|2|5B",
        "13|INE13|DAVID|Adam|19/07/2010|1|4A",
        "14|INE14|ANDRE|Noé|20/08/2012|1|6A",
    });
}

// One person a line: "ID|CIVILITE|NOM_USAGE|PRENOM|DATE_NAISSANCE|FONCTION|LIBELLE_COURT|classes served (,)".
inline QByteArray ExportPersonnels(const QStringList& personnes)
{
    QByteArray individus, services;
    for (const QString& ligne : personnes) {
        const QStringList c = ligne.split(u'|');
        individus += "<INDIVIDU ID=\"" + c[0].toUtf8() + "\"><CIVILITE>" + c[1].toUtf8() + "</CIVILITE><NOM_USAGE>"
                     + c[2].toUtf8() + "</NOM_USAGE><PRENOM>" + c[3].toUtf8() + "</PRENOM><DATE_NAISSANCE>"
                     + c[4].toUtf8() + "</DATE_NAISSANCE><FONCTION>" + c[5].toUtf8() + "</FONCTION>";
        if (!c[6].isEmpty())
            individus += "<DISCIPLINES><DISCIPLINE CODE=\"X\"><LIBELLE_COURT>" + c[6].toUtf8()
                         + "</LIBELLE_COURT></DISCIPLINE></DISCIPLINES>";
        individus += "</INDIVIDU>\n";
        for (const QString& classe : c[7].split(u',', Qt::SkipEmptyParts))
            services += "<DIVISION CODE=\"" + classe.toUtf8() + "\"><SERVICES><SERVICE><ENSEIGNANTS><ENSEIGNANT ID=\""
                        + c[0].toUtf8() + "\"></ENSEIGNANT></ENSEIGNANTS></SERVICE></SERVICES></DIVISION>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<STS_EDT>\n<DONNEES>\n<INDIVIDUS>\n" + individus
           + "</INDIVIDUS>\n<STRUCTURE><DIVISIONS>\n" + services + "</DIVISIONS></STRUCTURE>\n</DONNEES>\n</STS_EDT>\n";
}

// 1 serves one class more; 2 corrects its birth date and lists its classes in
// another order; 3 goes from the administration to teaching; 4 has no
// identifier and is known by name; 5 leaves; 6 arrives.
inline QByteArray PersonnelsAvant()
{
    return ExportPersonnels({
        "1|1|LEGRAND|François|1970-01-01|ENS|PHILO|3A",
        "2|2|MOREAU|Anne|1975-05-05|ENS|LETTRES|3A,4B",
        "3|1|DUBOIS|Marc|1968-02-02|DIR||",
        "|2|SIMON|Claire|1980-01-01|ENS|ANGLAIS|",
        "5|1|FAURE|Luc|1982-03-03|ENS|MATHS|",
    });
}

inline QByteArray PersonnelsApres()
{
    return ExportPersonnels({
        "1|1|LEGRAND|François|1970-01-01|ENS|PHILO|3A,4B",
        "2|2|MOREAU|Anne|1975-05-06|ENS|LETTRES|4B,3A",
        "3|1|DUBOIS|Marc|1968-02-02|ENS|MATHS|",
        "|2|SIMON|Claire|1980-01-01|ENS|ANGLAIS|",
        "6|2|NOEL|Eva|1990-04-04|EDU||",
    });
}
