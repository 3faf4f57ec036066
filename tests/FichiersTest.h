#pragma once
// Small input files shared by several suites.

// One philosophy teacher, discipline code L0100 with its short label PHILO.
inline const char* const PersonnelsUnProfesseur = R"(<?xml version="1.0" encoding="UTF-8"?>
<STS_EDT><DONNEES><INDIVIDUS>
<INDIVIDU ID="7"><CIVILITE>1</CIVILITE><NOM_USAGE>LEGRAND</NOM_USAGE><PRENOM>FRANCOIS</PRENOM><FONCTION>ENS</FONCTION>
<DISCIPLINES><DISCIPLINE CODE="L0100"><LIBELLE_COURT>PHILO</LIBELLE_COURT></DISCIPLINE></DISCIPLINES></INDIVIDU>
</INDIVIDUS></DONNEES></STS_EDT>
)";
