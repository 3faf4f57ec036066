#pragma once
// Student import from the students export (a ZIP holding one XML file, or the XML itself).
#include "directory/ContexteImport.h"
#include <QByteArray>
#include <QString>

struct TCompteursEleves {
    int NbClasses = 0;
    int NbElevesClasses = 0;
    int NbElevesBase = 0;
    // "Nombre de classes : %d\nNombre d'élèves dans la base : %d\nNombdre d'élèves dans les classes : %d"
    QString Resume() const;
};

// Where the passes read from, once the chosen file was looked at.
struct TSourceEleves {
    enum TEtat {
        Pret,             // read Contenu (archive entry) or Fichier (XML chosen directly)
        ArchiveIllisible, // not an archive, truncated, missing: Message, then nothing else
        XMLAbsent,        // "L'archive ne contient pas le fichier XML !\n(%s)": Message, then end
        ErreurLecture     // "Erreur lors de l'ouverture de : %s": Message, then an import of nothing
    };
    TEtat Etat = Pret;
    QString Message;
    QString Fichier;
    QByteArray Contenu;
    bool DepuisArchive = false;
};

QString DossierTemporaire();
QString NomSansExtension(const QString& chemin);

// Removes the "Eleves" group of the root, first thing of the command.
void RetirerGroupeEleves(TNoeud* racine);

// Looks at the chosen path: a ".ZIP" (any case) is opened and its XML entry read into memory.
TSourceEleves OuvrirSourceEleves(const QString& chemin);

// Resets the counters and runs the class pass then the student pass on the source.
void ImporterEleves(const TContexteImport& ctx, const TSourceEleves& source, TCompteursEleves& compteurs);
