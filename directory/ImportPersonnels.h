#pragma once
// Staff import from the STS Web file.
#include "directory/ContexteImport.h"
#include "directory/Nomenclatures.h"
#include <QString>

struct TEtablissement {
    QString EtabUAJ, EtabDenomPrinc, EtabDenomCompl, EtabCodePostal, EtabCommune;
    // Labels, groups and divisions of the last staff file read.
    TNomenclatures Nomenclatures;
    bool PersonnelsCharges = false;
    void Vider() { *this = TEtablissement(); }
    // "%s %s (%s) / %s %s"
    QString TexteRacine() const;
};

struct TCompteursPersonnels {
    int NbSecteursAdministratifs = 0;
    int NbAdministratifs = 0;
    int NbDisciplinesProfesseurs = 0;
    int NbProfesseurs = 0;
    int NbNonClasses = 0; // persons under "?"
    // "%d Secteurs administratifs\n%d Administratifs\n%d Disciplines de professeurs\n%d Professeurs"
    // then "\n%d Personnels non classés (?)" when there are any
    QString Resume() const;
};

// Removes "Professeurs", "Administration" and "?" from the root.
void RetirerGroupesPersonnels(TNoeud* racine);

// Reads the file into the tree below Branche; no message of its own. A missing
// or unreadable file reads as an empty document, a fault ends the reading.
void ChargerBaseXML(const TContexteImport& ctx, const QString& Fichier, TNoeud* Branche,
                    TEtablissement& etab, TCompteursPersonnels& compteurs);

// The menu command once a file is chosen: the staff groups replaced by the
// file's, counters and establishment set afresh, root text, sort of the whole
// tree; the summary in the result. A file that cannot be read or is not
// well-formed, or a stop asked for, changes nothing at all.
TResultatImport ImporterPersonnels(const TContexteImport& ctx, const QString& fichier, TEtablissement& etab,
                                   TCompteursPersonnels& compteurs);
