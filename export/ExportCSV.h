#pragma once
// CSV export of a top-level group or of one of its sub-groups, and the text of a person's detail box.
#include "directory/Arbre.h"
#include "settings/Options.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// ";" separated, CR LF; Windows-1252 without byte-order mark, or UTF-8 with one.
struct TFormatCSV {
    bool Entete = true;
    bool UTF8 = false;
};
TFormatCSV FormatCSV(const TOptions& options);

// The file of a top-level group (every sub-group) or of one sub-group (level 2): its
// group's header, then one line per person with a record, in tree order.
QString TexteCSV(const TNoeud* noeud, bool entete, int* nombre);
QByteArray ContenuCSV(const TNoeud* noeud, const TFormatCSV& format, int* nombre);

// The pieces of that file, for other lists of persons. The layout is the
// category named by modele ("Eleves", "Professeurs", "?", "Administration");
// lines come without their end.
QString EnteteCSV(const QString& modele);
QString LigneCSV(const QString& modele, const QString& groupe, const QString& sousGroupe, const TUtilisateur& u);
// A value holding the separator, a double quote or a line end is quoted, its
// quotes doubled, so that it stays one field; every other value goes in as it stands.
QString ChampCSV(const QString& valeur);
// The same with another separator.
QString ChampCSVAvec(const QString& valeur, QChar separateur);
// The field appended to texte, without a copy of its own.
void AjouterChampCSV(QString& texte, const QString& valeur, QChar separateur = u';');
// The text appended to octets in UTF-8, with no copy of its own; whole lines,
// so that no character is cut between two calls.
void AjouterUtf8(QByteArray& octets, QStringView texte);
// The file's bytes for its text: the only step where the two encodings differ.
QByteArray EncoderCSV(const QString& texte, bool utf8);

struct TResultatExport {
    enum TEtat { Vide, Echec, Reussi };
    TEtat Etat = Vide;
    int Nombre = 0;
    QString Message; // text of the box to show (error or information)
};

// Precondition check only: "Il n'y a pas d'utilisateurs à exporter !" when a group has
// no person node, or a sub-group (level 2) no child.
bool GroupeExportable(const TNoeud* noeud);
extern const QString MessageRienAExporter;

// "1 utilisateur", "12 utilisateurs": French keeps 0 and 1 in the singular.
QString NombreUtilisateurs(int nombre);

// "Impossible d'écrire %s", then the system's reason on a second line when there is one.
QString MessageImpossibleEcrire(const QString& cible, const QString& raison);

// A node's text made a file name: "?" is "Autres", characters no file name may
// hold become "_", and a name Windows keeps for a device (CON, NUL, COM1…) gets
// "_" after it.
QString NomFichierValide(const QString& texte);
// Name of a node's file when several are written into one folder: NomFichierValide and ".CSV".
QString NomFichierGroupe(const QString& texte);

// An export never replaces a file the run reads: the refusal when one of the
// targets is one of those files as the system sees it (links, other names), empty otherwise.
QString RefusFichierLu(const QStringList& cibles, const QStringList& lus);

// Writes the file atomically and gives the box to show.
TResultatExport ExporterCSV(const TNoeud* noeud, const TFormatCSV& format, const QString& fichier);
// Writes a file of nombre persons atomically and gives the box to show.
TResultatExport EcrireCSV(const QString& fichier, const QByteArray& contenu, int nombre);

// One file of an export into a folder.
struct TFichierDossier {
    const TNoeud* Noeud = nullptr;
    QString Nom;
};
// The files of nodes exported side by side, named by NomFichierGroupe; a name already
// taken (letter case ignored, full Unicode case folding) gets " (2)", " (3)"... before ".CSV".
QList<TFichierDossier> FichiersDossier(const QList<const TNoeud*>& noeuds);
// The sub-groups of a top-level group that hold at least one person record, in tree order.
QList<const TNoeud*> SousGroupesAvecFiches(const TNoeud* groupe);
// Paths of the files in the folder.
QStringList CheminsDansDossier(const QList<TFichierDossier>& fichiers, const QString& dossier);
// Names of the files that are already in the folder.
QStringList FichiersExistants(const QList<TFichierDossier>& fichiers, const QString& dossier);

// Writes each file into the folder (created when absent), replacing those there;
// the message sums up the files written, followed by the failures.
TResultatExport ExporterDansDossier(const QList<TFichierDossier>& fichiers, const TFormatCSV& format,
                                    const QString& dossier);

struct TNomenclatures;
// Text of the detail box for a level-3 node with a record; empty when nothing is to be shown.
// The school's structure follows, line by line, where the person has any; codes
// are labelled from the staff file's nomenclatures when given.
QString TexteDetail(const TNoeud* noeud, const TNomenclatures* nomenclatures = nullptr);
// The detail text of every person below racine, in tree order, each ended by a
// line feed, one blank line between two persons.
QString TextesDetail(const TNoeud* racine, const TNomenclatures* nomenclatures = nullptr);
