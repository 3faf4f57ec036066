#pragma once
// CSV export of one top-level group, and the text of a person's detail box.
#include "directory/Arbre.h"
#include <QByteArray>
#include <QString>

// The file's bytes: optional header, one line per person with a record,
// ";" separated, CR LF, Windows-1252 without byte-order mark.
QByteArray ContenuCSV(const TNoeud* groupe, bool entete, int* nombre);

// The pieces of that file, for other lists of persons. The layout is the
// category named by modele ("Eleves", "Professeurs", "?", "Administration");
// lines come without their end.
QString EnteteCSV(const QString& modele);
QString LigneCSV(const QString& modele, const QString& groupe, const QString& sousGroupe, const TUtilisateur& u);
// A value holding the separator, a double quote or a line end is quoted, its
// quotes doubled, so that it stays one field; every other value goes in as it stands.
QString ChampCSV(const QString& valeur);
// The file's bytes for its text.
QByteArray EncoderCSV(const QString& texte);

struct TResultatExport {
    enum TEtat { Vide, Echec, Reussi };
    TEtat Etat = Vide;
    int Nombre = 0;
    QString Message; // text of the box to show (error or information)
};

// Precondition check only: "Il n'y a pas d'utilisateurs à exporter !" when the group has no person node.
bool GroupeExportable(const TNoeud* groupe);
extern const QString MessageRienAExporter;

// Name of a group's file when all groups are exported at once: its text and
// ".CSV"; "?" is "Autres.CSV", and characters no file name may hold become "_".
QString NomFichierGroupe(const QString& texte);

// Writes the file atomically and gives the box to show.
TResultatExport ExporterGroupeCSV(const TNoeud* groupe, bool entete, const QString& fichier);
// Writes a file of nombre persons atomically and gives the box to show.
TResultatExport EcrireCSV(const QString& fichier, const QByteArray& contenu, int nombre);

// Text of the detail box for a level-3 node with a record; empty when nothing is to be shown.
QString TexteDetail(const TNoeud* noeud);
