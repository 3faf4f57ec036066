#pragma once
// The persons loaded against those of an earlier export of the same kind: who
// arrived, who left, who changed class, whose identity changed. The earlier
// file goes into a tree of its own; the loaded tree is only read.
#include "directory/ContexteImport.h"
#include "directory/Controles.h"
#include "directory/Utilisateur.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

enum class TGenreComparaison { Eleves, Personnels };

// The four lists, in the order they are shown and written.
enum TListeComparaison { Arrivees, Departs, ChangementsClasse, ChangementsIdentite, NbListesComparaison };

// One person as a tree shows it: its record and the texts of its nodes.
struct TPersonneComparee {
    // A copy of the record, the trees' own living on apart; one for a person
    // listed twice.
    std::shared_ptr<const TUtilisateur> Fiche;
    QString Groupe;     // category node
    QString SousGroupe; // class, discipline or function node
    QString Texte;      // the person's node
    QString Cle;        // the key it was matched by, as shown: "ID_NATIONAL 0123456789A"
};

// One field that differs between the two exports.
struct TEcart {
    QString Champ;
    QString Ancienne;
    QString Nouvelle;
};

struct TLigneComparaison {
    // The loaded person; for a departure, the earlier one.
    TPersonneComparee Personne;
    // Changes only: the fields that differ, in the order of the CSV columns.
    QList<TEcart> Ecarts;

    // The old values, each after its field's name, joined by ", "; a pupil's
    // class alone is given bare, so that account tools read it as a class code.
    QString AncienneValeur() const;
    QString NouvelleValeur() const;
};

struct TComparaison {
    TGenreComparaison Genre = TGenreComparaison::Eleves;
    std::array<QList<TLigneComparaison>, NbListesComparaison> Listes;
    // Each holder of a key held by several persons on one side; those persons
    // were compared by name.
    QList<TPointAVerifier> Points;

    // "Arrivées : %d\nDéparts : %d\nChangements de classe : %d\nChangements d'identité : %d"
    QString Resume() const;
};

// Title of a list in the window: "Arrivées", "Départs", ...
QString TitreListe(TListeComparaison liste);
// Name of a list's file: "Eleves-Arrivees.CSV", "Personnels-Departs.CSV", ...
QString NomFichierListe(TGenreComparaison genre, TListeComparaison liste);

// Compares the persons of one kind in two trees, each sorted as the imports
// leave it; each list comes in the order of its tree. Keys are hashed: the
// cost grows with the number of persons, not with its square.
TComparaison ComparerArbres(TGenreComparaison genre, const TNoeud* racineChargee, const TNoeud* racinePrecedente);

struct TResultatComparaison {
    // How the reading of the earlier file ended: refused or stopped, no comparison.
    TResultatImport Import;
    TComparaison Comparaison;
};

// Reads the earlier file with the import of its kind, under the context's
// options and checks, into a tree of its own, then compares the context's tree
// with it. The context's tree is never changed.
TResultatComparaison ComparerAvecFichier(const TContexteImport& ctx, TGenreComparaison genre, const QString& fichier);
