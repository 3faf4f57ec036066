// Beyond not crashing: whatever table a DISCCO.XML gives, the bytes saving it
// writes, read again, give back the same records, and saving those writes the
// same bytes. All in memory: writing the file is the tests' concern.
#include "Banc.h"
#include "discco/Discco.h"
#include "platform/LecteurXML.h"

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

void Lire(TListeDiscco& liste, const QByteArray& octets)
{
    TLecteurXML xml;
    xml.ChargerOctets(octets);
    LireDISCCO(liste, xml);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    TListeDiscco lue;
    Lire(lue, Octets(donnees, taille));
    const QByteArray ecrit = OctetsDISCCO(lue);

    TListeDiscco relue;
    Lire(relue, ecrit);
    FUZZ_EXIGER(MemeTable(lue, relue));
    FUZZ_EXIGER(OctetsDISCCO(relue) == ecrit);
    return 0;
}
