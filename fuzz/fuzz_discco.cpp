// Beyond not crashing: whatever table a DISCCO.XML gives, saving it and loading
// the saved file gives back the same records, byte for byte, and saving that
// again writes the same file.
#include "Banc.h"
#include "discco/Discco.h"

namespace {

bool MemeTable(const TListeDiscco& a, const TListeDiscco& b)
{
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i)
        if (a.At(i)->Code != b.At(i)->Code || a.At(i)->Discipline != b.At(i)->Discipline
            || a.At(i)->Abreviation != b.At(i)->Abreviation)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QString source = FichierDeTravail(QStringLiteral("DISCCO.XML"), Octets(donnees, taille));
    const QString copie = FichierDeTravail(QStringLiteral("copie.xml"), QByteArray());
    TListeDiscco lue;
    ChargerDISCCO(lue, source);
    FUZZ_EXIGER(SauverDISCCO(lue, copie).isEmpty());
    const QByteArray ecrit = LireTout(copie);

    TListeDiscco relue;
    ChargerDISCCO(relue, copie);
    FUZZ_EXIGER(MemeTable(lue, relue));
    FUZZ_EXIGER(SauverDISCCO(relue, copie).isEmpty());
    FUZZ_EXIGER(LireTout(copie) == ecrit);
    return 0;
}
