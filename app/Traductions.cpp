/*
 * Tries three folders in turn, and in each the catalog qtbase_fr before qt_fr, installing the
 * first that loads. The translator is owned by the application, and deleted when none loads.
 */
#include "app/Traductions.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool ChargerTraductionsQt()
{
    auto* traducteur = new QTranslator(QCoreApplication::instance());
    const QString executable = QCoreApplication::applicationDirPath();
    for (const QString& dossier : {QLibraryInfo::path(QLibraryInfo::TranslationsPath), executable,
                                   executable + QStringLiteral("/translations")}) {
        // windeployqt merges the modules' catalogs into qt_fr.qm.
        for (const char* nom : {"qtbase_fr", "qt_fr"})
            if (traducteur->load(QLatin1String(nom), dossier))
                return QCoreApplication::installTranslator(traducteur);
    }
    delete traducteur;
    return false;
}
