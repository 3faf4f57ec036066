// Beyond not crashing: an archive refused for any reason (not an archive,
// damaged, encrypted, too large, no XML entry, XML not well-formed) leaves the
// tree as it was, with a reason; an accepted one, imported again, gives the
// same tree and summary. Goes through the menu command's path-taking function.
#include "Banc.h"
#include "directory/ImportEleves.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    // The entry looked for is named after the archive: ElevesSansAdresses.xml here.
    const QString archive = FichierDeTravail(QStringLiteral("ExportXML_ElevesSansAdresses.zip"), Octets(donnees, taille));
    TBancImport banc;
    TCompteursEleves compteurs;
    banc.VerifierRemplacement([&] { return ImporterFichierEleves(banc.ctx, archive, compteurs); });
    return 0;
}
