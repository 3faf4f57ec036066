#include "app/Session.h"
#include "settings/Configuration.h"
#include "settings/Version.h"
#include "text/Accents.h"
#include "text/TexteASCII.h"
#include <QDir>
#include <QFileInfo>

QString DossierAvecSeparateur(const QString& dossier)
{
    QString d = QDir::cleanPath(QDir(dossier).absolutePath());
    if (!d.endsWith(u'/'))
        d += u'/';
    return d;
}

QString TSession::Demarrer(const QString& dossierApplication)
{
    CheminApplication = DossierAvecSeparateur(dossierApplication);
    ListeDiscco.Vider();

    QString message;
    FichierDISCCO = CheminApplication + QStringLiteral("DISCCO.XML");
    if (!QFileInfo::exists(FichierDISCCO))
        message = QStringLiteral("Le fichier \"%1\" est introuvable !\nLes codes \"discipline\" ne pourront pas être traduits !")
                      .arg(QDir::toNativeSeparators(FichierDISCCO));

    FichierConfiguration = CheminApplication + QStringLiteral("PLEXAExport.xml");
    ConfigurationLue = QFileInfo::exists(FichierConfiguration);
    if (ConfigurationLue)
        LireConfiguration(FichierConfiguration, Options);

    ChargerDISCCO(ListeDiscco, FichierDISCCO);

    Prenoms = PrenomsIntegres();
    PrenomsDuFichier = false;
    const QString fichierPrenoms = CheminApplication + QStringLiteral("PrenomsAccentues.TXT");
    if (QFileInfo::exists(fichierPrenoms)) {
        QStringList lignes;
        // A file that cannot be read leaves the built-in list.
        if (ChargerFichierPrenoms(fichierPrenoms, &lignes)) {
            Prenoms = lignes;
            PrenomsDuFichier = true;
        }
    }

    Arbre = std::make_unique<TNoeud>(QStringLiteral("Etablissement"), Images::Etablissement);
    NoeudEtablissement = Arbre.get();
    return message;
}

QString TSession::Caption() const
{
    return QStringLiteral(":: Orvik PLEXA (ex TRAMEL) Export V%1 :: %2 utilisateur(s)")
        .arg(VersionTexte)
        .arg(NombreUsers(NoeudEtablissement));
}

TContexteImport TSession::Contexte(std::function<QStringList()> prenoms, std::function<void(int)> pompe,
                                   std::function<bool()> interrompu) const
{
    TContexteImport c;
    c.NoeudEtablissement = NoeudEtablissement;
    c.Options = &Options;
    c.ListeDiscco = &ListeDiscco;
    c.ListePrenoms = std::move(prenoms);
    c.Pompe = std::move(pompe);
    c.Interrompu = std::move(interrompu);
    return c;
}

TResultatImport TSession::ImporterFichierPersonnels(const TContexteImport& ctx, const QString& fichier)
{
    return ImporterPersonnels(ctx, fichier, Etablissement, CompteursPersonnels);
}

TResultatImport TSession::ImporterFichierEleves(const TContexteImport& ctx, const QString& fichier)
{
    return ::ImporterFichierEleves(ctx, fichier, CompteursEleves);
}

TNoeud* TSession::GroupeRacine(const QString& texte) const
{
    return NoeudEtablissement ? NoeudEtablissement->ChercheFils(texte) : nullptr;
}
