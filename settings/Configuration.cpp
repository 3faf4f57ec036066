#include "settings/Configuration.h"

#include "platform/CodePage.h"
#include "platform/EcritureFichier.h"
#include "platform/EcritureXML.h"
#include "platform/LecteurXML.h"
#include "settings/Version.h"
#include "text/TexteASCII.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <optional>

namespace {

const QString kRacine = QStringLiteral("OrvikPLEXAExport");

// A number in the user's own format (decimal comma on a French system) is true
// unless zero; otherwise True or False in any letter case; anything else is no value.
std::optional<bool> ValeurBooleenne(const QString& texte)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool nombre = false;
    const double valeur = locale.toDouble(texte, &nombre);
    if (nombre && std::isfinite(valeur))
        return valeur != 0.0;
    if (MemeTexte(texte, QStringLiteral("True")))
        return true;
    if (MemeTexte(texte, QStringLiteral("False")))
        return false;
    return std::nullopt;
}

}  // namespace

void LireConfiguration(const QString& fichier, TOptions& options, QString* defaut)
{
    TLecteurXML xml;
    QString raison;
    if (!xml.ChargerFichier(fichier, &raison) && defaut && QFileInfo::exists(fichier))
        *defaut = MessageFichierDonneesIllisible(fichier, raison);
    LireConfiguration(xml, options);
    if (xml.EnErreur() && defaut)
        *defaut = MessageFichierDonneesEndommage(fichier, xml);
}

void LireConfiguration(TLecteurXML& xml, TOptions& options)
{
    while (xml.Suivant()) {
        if (xml.Partie() != TLecteurXML::ContenuTexte)
            continue;
        for (const char* cle : TOptions::Cles) {
            if (!xml.NomEst(QLatin1String(cle)))
                continue;
            const std::optional<bool> valeur = ValeurBooleenne(xml.Texte());
            // A bad value ends the reading; what was set before it stays.
            if (!valeur)
                return;
            *options.ParCle(QLatin1String(cle)) = *valeur;
        }
    }
}

QString EcrireConfiguration(const QString& fichier, const TOptions& options)
{
    return EcrireFichierDonnees(fichier, OctetsConfiguration(options));
}

QByteArray OctetsConfiguration(const TOptions& options)
{
    TOptions copie = options;
    QString texte = EnteteFichierXML(QStringLiteral("<CONFIGURATION_%1>").arg(kRacine), VersionTexte, NoticeProduit);
    for (const char* cle : TOptions::Cles)
        texte += BaliseXMLEntier(QLatin1String(cle), *copie.ParCle(QLatin1String(cle)) ? 1 : 0) + QStringLiteral("\r\n");
    texte += QStringLiteral("</CONFIGURATION_%1>\r\n").arg(kRacine);
    return CodePage::VersWindows1252(texte);
}

QString BaliseXMLEntier(const QString& nom, int valeur)
{
    return BaliseXML(nom, QString::number(valeur));
}
