#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// One person read by an import. Thirteen texts, all empty when created.
struct TUtilisateur {
    QString GroupePrimaire;
    QString GroupeSecondaire;
    QString ID;
    QString Nom;
    QString Prenom;
    QString Prenom2;
    QString Prenom3;
    QString Prenom123;
    QString Titre;
    QString DateNaissance;
    QString Fonction;
    QString Grade;
    QString Groupes;
    // A pupil's ELEVE_ID, kept once Groupes is emptied: the key of a pupil
    // without national identifier when two exports are compared. Never exported.
    QString EleveID;

    // The school's structure around the person, shown in the detail box and
    // written by the account-tool exports; never in the generic CSV.
    struct TOption {
        QString CodeMatiere;
        QString Modalite; // CODE_MODALITE_ELECT; may be empty
    };
    QStringList GroupesEleve;    // a pupil's groups (structures of type G), file order
    QString CodeMEF;             // a pupil's own MEF, not last year's
    QList<TOption> OptionsEleve; // a pupil's options, file order
    QStringList ProfPrincipalDe; // the classes a staff person heads on the reference day
    QString Login;               // from the login registry, once worked out; shown, never in the generic CSV
};
using PUtilisateur = TUtilisateur*;

// Bytes the record's texts hold in memory, for the imports' budget.
inline qint64 OctetsTextes(const TUtilisateur& u)
{
    qint64 n = 0;
    for (const QString* t : {&u.GroupePrimaire, &u.GroupeSecondaire, &u.ID, &u.Nom, &u.Prenom, &u.Prenom2, &u.Prenom3,
                             &u.Prenom123, &u.Titre, &u.DateNaissance, &u.Fonction, &u.Grade, &u.Groupes, &u.EleveID,
                             &u.CodeMEF})
        n += t->size();
    return n * qint64(sizeof(QChar));
}

// The caller owns the new record until a tree node takes it.
inline std::unique_ptr<TUtilisateur> NouvelUtilisateur() { return std::make_unique<TUtilisateur>(); }
