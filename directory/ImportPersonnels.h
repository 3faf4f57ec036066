#pragma once
// Staff import from the STS Web file.
#include "directory/ContexteImport.h"
#include <QString>

struct TEtablissement {
    QString EtabUAJ, EtabDenomPrinc, EtabDenomCompl, EtabCodePostal, EtabCommune;
    void Vider() { *this = TEtablissement(); }
    // "%s %s (%s) / %s %s"
    QString TexteRacine() const;
};

struct TCompteursPersonnels {
    int NbSecteursAdministratifs = 0;
    int NbAdministratifs = 0;
    int NbDisciplinesProfesseurs = 0;
    int NbProfesseurs = 0;
    // "%d Secteurs administratifs\n%d Administratifs\n%d Disciplines de professeurs\n%d Professeurs"
    QString Resume() const;
};

// Before the file dialog: removes "Professeurs", "Administration" and "?" from the root.
void RetirerGroupesPersonnels(TNoeud* racine);

// Reads the file into the tree below Branche; no message of its own. A missing
// or unreadable file reads as an empty document.
void ChargerBaseXML(const TContexteImport& ctx, const QString& Fichier, TNoeud* Branche,
                    TEtablissement& etab, TCompteursPersonnels& compteurs);

// The menu command after its dialog and before its summary box: counters
// reset, establishment emptied, reading, root text, sort of the whole tree.
void ImporterPersonnels(const TContexteImport& ctx, const QString& fichier, TEtablissement& etab,
                        TCompteursPersonnels& compteurs);
