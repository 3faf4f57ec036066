#pragma once
// Whether two names lead to the same file, as the system sees it.
#include <QString>
#include <QtGlobal>

struct TIdentiteFichier {
    bool Valide = false; // false: no such file, or the system does not tell
    quint64 Volume = 0;
    quint64 Numero = 0;
    bool operator==(const TIdentiteFichier& b) const
    {
        return Valide && b.Valide && Volume == b.Volume && Numero == b.Numero;
    }
};

// The file the path leads to, links followed.
TIdentiteFichier IdentiteFichier(const QString& chemin);
// The file, pipe or terminal the standard output is.
TIdentiteFichier IdentiteSortieStandard();

// Whether the system's encoding gives these bytes back from the text made of
// them: a name that does not survive the trip would name another file.
bool NomSystemeFidele(const QByteArray& nom);
