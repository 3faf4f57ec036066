#pragma once
// The login registry (Logins.csv of the data folder): one line per person ever
// given a login, never removed, so that a login stays with its person year after
// year and is never handed to anyone else.
#include "directory/Utilisateur.h"
#include "settings/Options.h"
#include "text/Login.h"
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TLigneLogin {
    QString Cle, Login, Nom, Prenom;
    QDate AttribueLe;
    bool operator==(const TLigneLogin&) const = default;
};

struct TRegistreLogins {
    QList<TLigneLogin> Lignes;
    // The line of a key (the first one); nullptr when none. Lines appended to
    // Lignes are found too; lines are never edited in place, as in the file.
    const TLigneLogin* ParCle(const QString& cle) const;

private:
    // Key -> index in Lignes, for the first Indexees lines.
    mutable QHash<QString, qsizetype> m_index;
    mutable qsizetype m_indexees = 0;
};

// A missing file is an empty registry. A file that cannot be read, or one
// line of it that is not a registry line, makes it false with a French
// message naming the file (and the line): an export must not go on without it.
bool LireRegistreLogins(const QString& chemin, TRegistreLogins* registre, QString* erreur);
// UTF-8 with byte-order mark, ";" separated, CR LF, its header first.
QByteArray TexteRegistreLogins(const TRegistreLogins& registre);
// Replaces the file atomically; false with the French report when it failed.
bool EcrireRegistreLogins(const QString& chemin, const TRegistreLogins& registre, QString* erreur);

// "INE:<national id>" for a pupil who has one, else "ELEVE:<UAJ>:<ELEVE_ID>";
// empty when the pupil has neither.
QString CleEleve(const TUtilisateur& u, const QString& uajEleves);
// "INDIVIDU:<UAJ>:<ID>"; empty without ID.
QString ClePersonnel(const TUtilisateur& u, const QString& uajPersonnels);

// Logins no person is given, whatever the names.
QStringList LoginsReserves();

struct TReglagesLogins {
    TModeleLogin Modele = TModeleLogin::PrenomNom;
    int Longueur = 20;
};
// Those of the options (PLEXAExport.xml, --set, the settings dialog).
TReglagesLogins ReglagesLogins(const TReglagesComptes& reglages);

// The exported first name (first word) and name.
struct TPersonneLogin {
    QString Cle;
    QString Prenom;
    QString Nom;
};

struct TLoginsAttribues {
    QStringList ParPersonne;              // each person's login, in the persons' order; empty for one without
    QStringList Nouveaux;                 // keys given a login by this run (new registry lines), in the persons' order
    TRegistreLogins Registre;             // the registry with the new lines appended
    QList<QPair<QString, QString>> Refus; // key (or the person's names) and the French reason
};

// A key of the registry keeps its login; a new key gets the first free login
// of its names against every registry login, every login given so far, the
// reserved ones and autresReserves, ASCII case ignored. An empty or shared key
// gets none.
TLoginsAttribues AttribuerLogins(const QList<TPersonneLogin>& personnes, const TRegistreLogins& registre,
                                 const TReglagesLogins& reglages, const QStringList& autresReserves,
                                 const QDate& aujourdhui);
// The same logins, in the persons' order (empty for one without), for showing
// them: nothing that only writing the registry needs is made.
QStringList LoginsAMontrer(const QList<TPersonneLogin>& personnes, const TRegistreLogins& registre,
                           const TReglagesLogins& reglages, const QStringList& autresReserves);
