// Beyond not crashing: a refused students document leaves the tree as it was,
// with a reason; an accepted one, imported again, gives the same tree and
// summary (the "Eleves" group is replaced, not added to).
#include "Banc.h"
#include "directory/ImportEleves.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    TSourceEleves source;
    source.Fichier = QStringLiteral("ElevesSansAdresses.xml");
    source.Contenu = Octets(donnees, taille);
    TBancImport banc;
    TCompteursEleves compteurs;
    banc.VerifierRemplacement([&] { return ImporterEleves(banc.ctx, source, compteurs); });
    return 0;
}
