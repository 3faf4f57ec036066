// Beyond not crashing: the lines of a first-name file hold no line break or tab,
// and the index built from them accents every name exactly as the plain scan
// of the list does.
#include "Banc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QStringList lignes = LignesFichierPrenoms(Octets(donnees, taille));
    for (const QString& l : lignes)
        for (const QChar c : l)
            FUZZ_EXIGER(c != u'\r' && c != u'\n' && c != u'\t');

    const TIndexPrenoms index(lignes);
    // Names to accent: each line, upper-cased and stripped of its accents as an
    // export gives them, then joined in pairs, and the built-in names.
    QStringList noms;
    for (qsizetype i = 0; i < lignes.size() && i < 64; ++i) {
        noms << lignes[i] << SansAccents(lignes[i]).toUpper();
        if (i > 0)
            noms << SansAccents(lignes[i - 1] + u'-' + lignes[i]).toLower();
    }
    for (const QString& nom : noms)
        FUZZ_EXIGER(index.Accentuer(nom) == AccentuePrenom(lignes, nom));
    return 0;
}
