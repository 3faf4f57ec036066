#pragma once
#include <QString>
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
};
using PUtilisateur = TUtilisateur*;

// The caller owns the new record until a tree node takes it.
inline std::unique_ptr<TUtilisateur> NouvelUtilisateur() { return std::make_unique<TUtilisateur>(); }
