#pragma once
// What the staff file says of the school beyond its people: the labels of the
// subject and MEF codes, the groups with their labels and the divisions. The
// detail box, the search and the account-tool exports look codes up here.
#include <QHash>
#include <QSet>
#include <QString>

struct TMatiere {
    QString CodeGestion, LibelleCourt, LibelleLong;
};

struct TNomenclatures {
    QHash<QString, TMatiere> Matieres; // by CODE, trimmed
    QHash<QString, QString> MEFs;      // by CODE: LIBELLE_LONG, else LIBELLE_COURT
    // By upper-cased code (same-text rule): the group's LIBELLE_LONG, maybe empty.
    QHash<QString, QString> Groupes;
    QSet<QString> Divisions; // upper-cased codes

    bool Vide() const { return Matieres.isEmpty() && MEFs.isEmpty() && Groupes.isEmpty() && Divisions.isEmpty(); }
    // The subject's LIBELLE_COURT, else its CODE_GESTION; empty when the code is unknown.
    QString LibelleMatiere(const QString& code) const;
    // The MEF's label; empty when the code is unknown.
    QString LibelleMEF(const QString& code) const;
    bool GroupeConnu(const QString& code) const;
    bool DivisionConnue(const QString& code) const;
};
