#pragma once
#include <QColor>
#include <QWidget>

// The pale blue shared by the tree, the pages and the secondary windows.
inline const QColor CouleurFond(233, 241, 250);

inline void AppliquerFond(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, CouleurFond);
    p.setColor(QPalette::Base, CouleurFond);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
