#pragma once
#include <QString>

// Whether the current user may create files in the folder, as the system will
// judge it when the file is written (ACLs, read-only mounts, root).
bool DossierInscriptible(const QString& dossier);
