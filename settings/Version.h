#pragma once
#include <QString>

inline const QString VersionTexte = QStringLiteral("1.7.0.0");
inline const QString NomProduit = QStringLiteral("Orvik PLEXA Export");
// One-line notice: the About box and the Copyright line of both XML files.
inline const QString NoticeProduit = QStringLiteral("Outil libre pour les établissements scolaires");
