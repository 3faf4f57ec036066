#pragma once
// Test helpers on the directory tree.
#include "directory/Arbre.h"
#include <QAbstractItemModel>
#include <functional>

// The whole tree, texts, icons and records, one node a line: two dumps are
// equal exactly when nothing a user can see or export has changed.
inline QString Vidage(const TNoeud* n, int niveau = 0)
{
    QString r = QString(niveau, u' ') + n->Texte()
                + QStringLiteral(" #%1%2\n").arg(n->Image()).arg(n->Utilisateur() ? "*" : "");
    for (int i = 0; i < n->NombreEnfants(); ++i)
        r += Vidage(n->Enfant(i), niveau + 1);
    return r;
}

// The texts an item model shows, one a line, indented by level; suite, when
// given, adds its own to each line.
inline QString TextesModele(const QAbstractItemModel& m,
                            const std::function<QString(const QModelIndex&)>& suite = {},
                            const QModelIndex& i = QModelIndex(), int niveau = -1)
{
    QString r;
    if (i.isValid())
        r = QString(niveau, u' ') + i.data().toString() + (suite ? suite(i) : QString()) + u'\n';
    for (int l = 0; l < m.rowCount(i); ++l)
        r += TextesModele(m, suite, m.index(l, 0, i), niveau + 1);
    return r;
}
