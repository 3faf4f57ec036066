/*
 * Keeps the window's remembered folders, recent files and geometry in an INI-format QSettings
 * store, opened afresh by each read and each write. LirePreferences and EcrirePreferences use the
 * same six keys under the groups Dossiers, Recents and Fenetre, so whatever one writes the other
 * reads back. A key absent from the store yields an empty string, list or byte array.
 */
#include "settings/Preferences.h"
#include <QSettings>
#include <memory>

namespace {
// An INI file in the user's configuration on every system, so that tests can
// point it elsewhere (QSettings::setPath) whatever the platform.
std::unique_ptr<QSettings> Reglages()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvik"),
                                       QStringLiteral("plexa-export"));
}
}

TPreferences LirePreferences()
{
    const auto s = Reglages();
    TPreferences p;
    p.DossierPersonnels = s->value(QStringLiteral("Dossiers/Personnels")).toString();
    p.DossierEleves = s->value(QStringLiteral("Dossiers/Eleves")).toString();
    p.DossierCSV = s->value(QStringLiteral("Dossiers/CSV")).toString();
    p.RecentsPersonnels = s->value(QStringLiteral("Recents/Personnels")).toStringList();
    p.RecentsEleves = s->value(QStringLiteral("Recents/Eleves")).toStringList();
    p.Geometrie = s->value(QStringLiteral("Fenetre/Geometrie")).toByteArray();
    return p;
}

void EcrirePreferences(const TPreferences& p)
{
    // Nothing calls sync: the values reach the file when this QSettings object is destroyed at the
    // end of the function.
    const auto s = Reglages();
    s->setValue(QStringLiteral("Dossiers/Personnels"), p.DossierPersonnels);
    s->setValue(QStringLiteral("Dossiers/Eleves"), p.DossierEleves);
    s->setValue(QStringLiteral("Dossiers/CSV"), p.DossierCSV);
    s->setValue(QStringLiteral("Recents/Personnels"), p.RecentsPersonnels);
    s->setValue(QStringLiteral("Recents/Eleves"), p.RecentsEleves);
    s->setValue(QStringLiteral("Fenetre/Geometrie"), p.Geometrie);
}
