// Beyond not crashing: a refused students document leaves the tree as it was,
// with a reason; an accepted one, imported again, gives the same tree and
// summary (the "Eleves" group is replaced, not added to); and the document
// given in memory or chosen as a file ends the same way, same tree, same message
// (unless it begins as a ZIP archive: a file is then read as one, whatever its name).
#include "Banc.h"
#include "directory/ImportEleves.h"
#include "platform/ArchiveZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets = Octets(donnees, taille);
    const QString fichier = FichierDeTravail(QStringLiteral("ElevesSansAdresses.xml"), octets);
    TSourceEleves source;
    source.Fichier = fichier;
    source.Contenu = octets;
    TBancImport memoire;
    TCompteursEleves compteurs;
    const TResultatImport r = memoire.VerifierRemplacement([&] { return ImporterEleves(memoire.ctx, source, compteurs); });

    TBancImport choisi;
    TCompteursEleves compteursChoisi;
    const TResultatImport rChoisi = ImporterFichierEleves(choisi.ctx, fichier, compteursChoisi);
    if (TArchiveZip::EstArchive(fichier))
        return 0;
    FUZZ_EXIGER(rChoisi.Etat == r.Etat);
    FUZZ_EXIGER(rChoisi.Message == r.Message);
    FUZZ_EXIGER(Vidage(&choisi.racine) == Vidage(&memoire.racine));
    return 0;
}
