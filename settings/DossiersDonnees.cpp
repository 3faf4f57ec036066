#include "settings/DossiersDonnees.h"
#include "platform/Dossiers.h"
#include "platform/EcritureFichier.h"
#include "settings/Version.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef PLEXA_DONNEES_INSTALLEES
#define PLEXA_DONNEES_INSTALLEES "../share/plexa-export"
#endif

namespace {
const QString NomDISCCO = QStringLiteral("DISCCO.XML");
}

QString DossierAvecSeparateur(const QString& dossier)
{
    QString d = QDir::cleanPath(QDir(dossier).absolutePath());
    if (!d.endsWith(u'/'))
        d += u'/';
    return d;
}

QString TDossiersDonnees::Lecture(const QString& nom) const
{
    const QString ici = Donnees + nom;
    if (Portable() || QFileInfo::exists(ici))
        return ici;
    // Named in the missing-file box when absent from both: the copy the installation should hold.
    return Installes + nom;
}

void NommerApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    QCoreApplication::setApplicationName(QStringLiteral("plexa-export"));
    QCoreApplication::setApplicationVersion(VersionTexte);
}

QString DossierUtilisateur()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString DossierInstalle(const QString& dossierExecutable)
{
    return DossierAvecSeparateur(QDir(dossierExecutable).filePath(QStringLiteral(PLEXA_DONNEES_INSTALLEES)));
}

TDossiersDonnees ChoisirDossiersDonnees(const QString& dossierExecutable, const QString& dossierUtilisateur)
{
    // An installed copy is never written, even by a user allowed to (root under /usr).
    const QString installe = DossierInstalle(dossierExecutable);
    const bool installation = QFileInfo(installe).isDir();
    if (!installation && DossierInscriptible(dossierExecutable))
        return {DossierAvecSeparateur(dossierExecutable), QString()};
    return {DossierAvecSeparateur(dossierUtilisateur),
            installation ? installe : DossierAvecSeparateur(dossierExecutable)};
}

QString PreparerDossiersDonnees(const TDossiersDonnees& dossiers)
{
    if (dossiers.Portable())
        return QString();
    // A folder that cannot be made shows in the writer's report, with the system's reason.
    QDir().mkpath(dossiers.Donnees);
    const QString copie = dossiers.Donnees + NomDISCCO;
    const QString modele = dossiers.Installes + NomDISCCO;
    if (QFileInfo::exists(copie) || !QFileInfo::exists(modele))
        return QString();
    QFile source(modele);
    if (!source.open(QIODevice::ReadOnly))
        return QString(); // left to the start-up, which reports the table it cannot read
    const TResultatEcriture r = EcrireFichierAtomique(copie, source.readAll());
    return r.Reussi ? QString() : RapportEchecEcriture(copie, r);
}
