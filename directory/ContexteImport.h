#pragma once
#include "directory/Arbre.h"
#include "discco/Discco.h"
#include "settings/Options.h"
#include <QStringList>
#include <functional>

// What an import needs of the program-wide state.
struct TContexteImport {
    TNoeud* NoeudEtablissement = nullptr;
    const TOptions* Options = nullptr;
    const TListeDiscco* ListeDiscco = nullptr;
    // The first-name reference list in force at the moment of the call.
    std::function<QStringList()> ListePrenoms;
    // Lets the event loop run while nodes are added; may be empty. The GUI throttles it.
    std::function<void()> Pompe;

    void Pomper() const { if (Pompe) Pompe(); }
};
