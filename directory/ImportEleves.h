#pragma once
// Student import from the students export (a ZIP holding one XML file, or the XML itself).
#include "directory/ContexteImport.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

struct TCompteursEleves {
    int NbClasses = 0;
    int NbElevesClasses = 0;
    int NbElevesBase = 0;
    // Departed pupils left out, when the option was on for this load.
    bool SortisIgnores = false;
    int NbElevesSortis = 0;
    // The establishment code the file names (PARAMETRES/UAJ); empty when none.
    QString UAJ;
    // Every pupils' group code kept, once (same-text rule), in file order.
    QStringList Groupes;
    // "Nombre de classes : %d\nNombre d'élèves dans la base : %d\nNombre d'élèves dans les classes : %d",
    // then "Élèves sortis de l'établissement, non repris : %d" when departed pupils were left out.
    QString Resume() const;
};

// Where the passes read from, once the chosen file was looked at.
// Every state but Pret refuses the import with Message, and nothing changes.
struct TSourceEleves {
    enum TEtat {
        Pret,             // the document is open in Entree, read while parsed (or, for tests, in Contenu)
        FichierIllisible, // "Impossible d'ouvrir le fichier : %s\n%s"
        ArchiveIllisible, // not an archive, truncated, missing
        XMLAbsent,        // "L'archive ne contient pas le fichier XML !\n" and the entry looked for
        ErreurLecture     // "Erreur lors de l'ouverture de : %s\n<raison>": entry encrypted, damaged or too large
    };
    struct TEntree;
    TEtat Etat = Pret;
    QString Message;
    QString Fichier; // the document's name in messages
    QByteArray Contenu;
    // The archive's XML entry or the file chosen, open; read once, by the import.
    std::shared_ptr<TEntree> Entree;
    bool DepuisArchive = false;
};

QString DossierTemporaire();
QString NomSansExtension(const QString& chemin);

// Removes the "Eleves" group of the root.
void RetirerGroupeEleves(TNoeud* racine);

// Looks at the chosen path: a ".ZIP" (any case) is opened and its XML entry
// opened, any other file opened; either is then streamed into the import.
TSourceEleves OuvrirSourceEleves(const QString& chemin);

// Replaces the "Eleves" group by the classes and pupils of the source: one
// reading feeds the class pass and the pupil pass; the records are placed once
// the document is read, then the tree is sorted; the summary in the result. A
// source that is not ready or not well-formed, or a stop asked for, changes
// nothing at all.
TResultatImport ImporterEleves(const TContexteImport& ctx, const TSourceEleves& source, TCompteursEleves& compteurs);
// The menu command once a file is chosen.
TResultatImport ImporterFichierEleves(const TContexteImport& ctx, const QString& chemin, TCompteursEleves& compteurs);
