// Beyond not crashing: whatever a PLEXAExport.xml sets, a key the file does not
// set keeps its value, and the options written then read back over their
// opposites come back the same. All in memory: writing the file is the tests' concern.
#include "Banc.h"
#include "platform/LecteurXML.h"
#include "settings/Configuration.h"
#include <QSet>

namespace {

bool Valeur(TOptions o, const char* cle)
{
    return *o.ParCle(QLatin1String(cle));
}

TOptions Contraire(TOptions o)
{
    for (const char* cle : TOptions::Cles)
        *o.ParCle(QLatin1String(cle)) = !*o.ParCle(QLatin1String(cle));
    return o;
}

bool MemesOptions(const TOptions& a, const TOptions& b)
{
    for (const char* cle : TOptions::Cles)
        if (Valeur(a, cle) != Valeur(b, cle))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets = Octets(donnees, taille);
    const auto lire = [](const QByteArray& o, TOptions& options) {
        TLecteurXML xml;
        xml.ChargerOctets(o);
        LireConfiguration(xml, options);
    };
    TOptions lues;
    lire(octets, lues);
    // Read over the opposite values, a key whose element holds no text must keep its value.
    TOptions depuisContraire = Contraire(TOptions());
    lire(octets, depuisContraire);
    QSet<QString> avecTexte;
    TLecteurXML xml;
    xml.ChargerOctets(octets);
    while (xml.Suivant())
        if (xml.Partie() == TLecteurXML::ContenuTexte)
            avecTexte << xml.Nom().toUpper();
    for (const char* cle : TOptions::Cles)
        if (!avecTexte.contains(QString::fromLatin1(cle).toUpper()))
            FUZZ_EXIGER(Valeur(depuisContraire, cle) != Valeur(lues, cle));

    TOptions relues = Contraire(lues);
    lire(OctetsConfiguration(lues), relues);
    FUZZ_EXIGER(MemesOptions(relues, lues));
    return 0;
}
