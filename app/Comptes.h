#pragma once
// Logins of everyone loaded, worked out against the login registry, and the
// account-tool exports that write them. The registry is written only by an
// export that holds logins, never by showing them.
#include "directory/Controles.h"
#include "directory/Logins.h"
#include "export/ExportComptes.h"
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class TSession;

struct TComptesSession {
    TDonneesComptes Donnees;        // persons with a login, in tree order
    TLoginsAttribues Logins;        // with the registry as it would be written
    QList<TPointAVerifier> Points;  // persons left without a login
};

// Reads the registry and gives everyone loaded its login; false with a message
// when the registry cannot be read (nothing is given then: a login reused would
// merge two people).
bool PreparerComptes(const TSession& session, const QDate& aujourdhui, TComptesSession* comptes, QString* erreur);

// Copies each person's login into its record (empty for those without), for the
// detail box and the search.
void NoterLogins(const TComptesSession& comptes, TNoeud* racine);

// The two above, for showing the logins after an import: the same logins, in
// the records, without what an export needs. False, with the message, when the
// registry cannot be read; the records are then left as they were.
bool NoterLoginsDuRegistre(const TSession& session, QString* erreur);

struct TCibleComptes {
    TProfilComptes Profil;
    QString Dossier;
};

struct TBilanComptes {
    QStringList Fichiers;  // written, with their folder
    QString Resume;        // "Eleves.csv : 812 personnes" lines
    int Nouveaux = 0;      // logins given by this export
};

// One target's files, made once, then asked about and written.
struct TFichiersCible {
    TCibleComptes Cible;
    QList<TFichierComptes> Fichiers;
};

// Every target's files; false with the message when a profile cannot be
// written (a domain missing, nobody to write).
bool ComposerComptes(const TComptesSession& comptes, const QList<TCibleComptes>& cibles,
                     QList<TFichiersCible>* composes, QString* erreur);

// Paths of the files that exist already, for one question.
QStringList FichiersComptesExistants(const QList<TFichiersCible>& composes);

// Writes the files, after the registry with the logins given this time; nothing
// is written when a target is a file the imports read or the registry cannot be saved.
bool ExporterComptes(const TSession& session, const TComptesSession& comptes, const QList<TFichiersCible>& composes,
                     TBilanComptes* bilan, QString* erreur);
// The same, the files made on the way: for a caller that asks no question.
bool ExporterComptes(const TSession& session, const TComptesSession& comptes, const QList<TCibleComptes>& cibles,
                     TBilanComptes* bilan, QString* erreur);
