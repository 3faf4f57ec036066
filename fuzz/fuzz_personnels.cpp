// Beyond not crashing: a refused staff file leaves the tree and the
// establishment as they were, with a reason; an accepted one, imported again,
// gives the same tree, summary and establishment (its groups are replaced, not added).
#include "Banc.h"
#include "directory/ImportPersonnels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QString fichier = FichierDeTravail(QStringLiteral("sts_emp.xml"), Octets(donnees, taille));
    TBancImport banc;
    TEtablissement etab;
    TCompteursPersonnels compteurs;
    QString etabAvant = etab.TexteRacine();
    banc.VerifierRemplacement([&] {
        const TResultatImport r = ImporterPersonnels(banc.ctx, fichier, etab, compteurs);
        if (r.Etat == TResultatImport::Refuse)
            FUZZ_EXIGER(etab.TexteRacine() == etabAvant);
        else if (etabAvant == TEtablissement().TexteRacine())
            etabAvant = etab.TexteRacine();
        else
            FUZZ_EXIGER(etab.TexteRacine() == etabAvant);
        return r;
    });
    return 0;
}
