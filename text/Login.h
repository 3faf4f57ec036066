#pragma once
// Logins made from a person's names: folded to a-z, 0-9 and "-", joined by a
// pattern, cut to a length, numbered on a clash.
#include <QSet>
#include <QString>
#include <optional>

enum class TModeleLogin { PrenomNom, PNom, NomPrenom };

// "prenom.nom", "p.nom", "nom.prenom": the names of PLEXAExport.xml and of --set.
QString NomModeleLogin(TModeleLogin modele);
std::optional<TModeleLogin> ModeleLoginParNom(const QString& nom);

// One part folded: marks dropped, ligatures and stroked letters spelt out, lower
// case; only a-z, 0-9 and single inner hyphens remain.
QString PlieLogin(const QString& partie);

// Login from the exported first name and name; empty when both parts fold to nothing.
QString LoginDeBase(const QString& prenom, const QString& nom, TModeleLogin modele, int longueur);

// base with suffix n (n >= 2) replacing its end so the length holds; trailing "." or "-" of the cut base dropped.
QString LoginNumerote(const QString& base, int n, int longueur);

// First of base, base2, base3, ... whose ASCII-lower form is not in pris (already lowered).
// With suivant, numbers start there and it moves past the one taken: for a
// caller that asks again for the same base with pris only grown, so that many
// persons of one name cost one try each.
QString LoginLibre(const QString& base, int longueur, const QSet<QString>& pris, int* suivant = nullptr);

