#pragma once
// What the window remembers between runs in the user's configuration (QSettings),
// apart from the options, which stay in PLEXAExport.xml.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TPreferences {
    // Last folders used, one per kind of file.
    QString DossierPersonnels;
    QString DossierEleves;
    QString DossierCSV;
    // The files last loaded, the latest first, five at most of each kind.
    QStringList RecentsPersonnels;
    QStringList RecentsEleves;
    // The window's size, place and maximised state (QWidget::saveGeometry).
    QByteArray Geometrie;
};

// Read from and written to the user's settings of this program; an absent
// value stays empty.
TPreferences LirePreferences();
void EcrirePreferences(const TPreferences& p);
