#pragma once
// What the import targets share: the program-wide state an import needs, and
// a scratch folder for the inputs that are read from a path.
#include "directory/ContexteImport.h"
#include "tests/OutilsArbre.h"
#include "text/Accents.h"
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

// Stops the run: libFuzzer keeps the input that led here.
#define FUZZ_EXIGER(condition)                                                         \
    do {                                                                               \
        if (!(condition)) {                                                            \
            fprintf(stderr, "property broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            abort();                                                                   \
        }                                                                              \
    } while (0)

inline QByteArray Octets(const uint8_t* donnees, size_t taille)
{
    return QByteArray(reinterpret_cast<const char*>(donnees), qsizetype(taille));
}

// One folder for the whole run; each input overwrites the file it is given.
inline QString FichierDeTravail(const QString& nom, const QByteArray& contenu)
{
    static QTemporaryDir dossier;
    const QString chemin = dossier.filePath(nom);
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenu) != contenu.size())
        abort();
    return chemin;
}

inline QByteArray LireTout(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fresh tree with the default options, as the main window holds them.
struct TBancImport {
    TNoeud racine{QStringLiteral("Etablissement"), Images::Etablissement};
    TOptions options;
    TListeDiscco discco;
    TContexteImport ctx;

    TBancImport()
    {
        static const QStringList prenoms = PrenomsIntegres();
        ctx.NoeudEtablissement = &racine;
        ctx.Options = &options;
        ctx.ListeDiscco = &discco;
        ctx.ListePrenoms = [] { return prenoms; };
    }

    // An import that refuses leaves the tree as it was and says why; one that
    // succeeds replaces its groups, so doing it again gives the same tree.
    // Gives the first import's result.
    template <typename Importer>
    TResultatImport VerifierRemplacement(Importer importer)
    {
        const QString avant = Vidage(&racine);
        const TResultatImport r = importer();
        FUZZ_EXIGER(r.Etat != TResultatImport::Annule);
        if (r.Etat == TResultatImport::Refuse) {
            FUZZ_EXIGER(!r.Message.isEmpty());
            FUZZ_EXIGER(Vidage(&racine) == avant);
            return r;
        }
        const QString apres = Vidage(&racine);
        const TResultatImport encore = importer();
        FUZZ_EXIGER(encore.Etat == TResultatImport::Reussi);
        FUZZ_EXIGER(encore.Message == r.Message);
        FUZZ_EXIGER(Vidage(&racine) == apres);
        return r;
    }
};
