// Beyond not crashing: whatever a PLEXAExport.xml sets, a key the file does not
// set keeps its value, and the options written then read back over their
// opposites come back the same.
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
    const QString fichier = FichierDeTravail(QStringLiteral("PLEXAExport.xml"), Octets(donnees, taille));
    TOptions lues;
    LireConfiguration(fichier, lues);
    // Read over the opposite values, a key whose element holds no text must keep its value.
    TOptions depuisContraire = Contraire(TOptions());
    LireConfiguration(fichier, depuisContraire);
    QSet<QString> avecTexte;
    TLecteurXML xml;
    xml.ChargerFichier(fichier);
    while (xml.Suivant())
        if (xml.Partie() == TLecteurXML::ContenuTexte)
            avecTexte << xml.Nom().toUpper();
    for (const char* cle : TOptions::Cles)
        if (!avecTexte.contains(QString::fromLatin1(cle).toUpper()))
            FUZZ_EXIGER(Valeur(depuisContraire, cle) != Valeur(lues, cle));

    const QString copie = FichierDeTravail(QStringLiteral("copie.xml"), QByteArray());
    FUZZ_EXIGER(EcrireConfiguration(copie, lues).isEmpty());
    TOptions relues = Contraire(lues);
    LireConfiguration(copie, relues);
    FUZZ_EXIGER(MemesOptions(relues, lues));
    return 0;
}
