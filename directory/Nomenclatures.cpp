/*
 * Answers code lookups from the tables. Group and division keys are stored upper-cased, so a code
 * is upper-cased before it is tested.
 */
#include "directory/Nomenclatures.h"
#include "text/TexteASCII.h"

QString TNomenclatures::LibelleMatiere(const QString& code) const
{
    const auto it = Matieres.constFind(code);
    if (it == Matieres.cend())
        return QString();
    // An empty short label falls back to CODE_GESTION.
    return it->LibelleCourt.isEmpty() ? it->CodeGestion : it->LibelleCourt;
}

QString TNomenclatures::LibelleMEF(const QString& code) const
{
    return MEFs.value(code);
}

bool TNomenclatures::GroupeConnu(const QString& code) const
{
    return Groupes.contains(MajusculesASCII(code));
}

bool TNomenclatures::DivisionConnue(const QString& code) const
{
    return Divisions.contains(MajusculesASCII(code));
}
