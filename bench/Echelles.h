#pragma once
// The goals measured on a realistic establishment at a scale: import and export
// against xmllint, peak memory, the window against the command line, a
// comparison with the year before, the account-tool profiles.
#include "bench/Banc.h"
#include <vector>

struct TResultatEchelle {
    int Echelle = 0;
    qint64 Entree = 0; // staff file + students entry unzipped
    TMeilleur Nous, Xmllint;
    bool Ok = true;
};

TResultatEchelle MesurerEchelle(const TOptionsBanc& o, int echelle, TObjectifs& objectifs);

// The table of every scale measured, when there are several.
void ImprimerResume(const std::vector<TResultatEchelle>& resultats, bool xmllint);
