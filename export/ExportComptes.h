#pragma once
// Files that account tools import as they are: the ENT's CSV import, Google
// Workspace's and Microsoft 365's bulk uploads, an LDAP directory's LDIF and a
// plain list of group memberships. Each profile has its fixed format; the
// generic CSV export's options do not apply.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TNoeud;
struct TUtilisateur;
struct TNomenclatures;

enum class TProfilComptes { Ent, Google, Microsoft, Ldif, Groupes };
// "ent", "google", "microsoft", "ldif", "groupes": the names the command line takes.
QString NomProfil(TProfilComptes profil);
std::optional<TProfilComptes> ProfilParNom(const QString& nom);
QList<TProfilComptes> TousLesProfils();
// "Open ENT NG", "Google Workspace"... for the window.
QString LibelleProfil(TProfilComptes profil);

// One person with a login, as the tree holds it.
struct TCompte {
    const TNoeud* Noeud = nullptr; // level 3
    const TUtilisateur* Fiche = nullptr;
    bool Eleve = false;
    QString Cle;   // the registry key
    QString Login;
    bool Nouveau = false; // login given by this run: gets an initial password where one is needed
};

struct TDonneesComptes {
    std::vector<TCompte> Comptes; // tree order
    const TNomenclatures* Nomenclatures = nullptr;
    QString Domaine;   // of e-mail addresses
    QString BaseLDAP;
    // Initial passwords; the system's secure generator unless a test gives its own.
    std::function<QString()> MotDePasse;
};

struct TFichierComptes {
    QString Nom;
    QByteArray Contenu;
    int Nombre = 0;      // persons in it
    bool Prive = false;  // holds passwords: readable by its owner only
};

// Why a profile cannot be written (nobody to write, a domain missing); empty when it can.
QString ManqueProfil(TProfilComptes profil, const TDonneesComptes& donnees);

// The files of one profile; an empty list and a message when the profile cannot be written
// (a domain missing, nobody to write).
QList<TFichierComptes> FichiersProfil(TProfilComptes profil, const TDonneesComptes& donnees, QString* erreur);

// 12 characters from the system's secure generator, none that reads like another.
QString MotDePasseInitial();


