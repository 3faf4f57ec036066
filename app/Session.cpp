/*
 * Implements the session's start-up, the lock on the data folder and the import entry points.
 * Demarrer sets the paths, then loads the configuration, the discipline table and the first-name
 * list. It gathers every problem into one returned text and ends by making a fresh root node.
 * VerrouillerDonnees builds the lock path from Dossiers, so it needs Demarrer first. When it
 * fails, it fills Detenteur for MessageDonneesOccupees and VerrouReprenable, and ReprendreDonnees
 * may then retry. Each import records its file in FichiersLus before reading, and adds the
 * cross-file checks when it succeeds.
 */
#include "app/Session.h"
#include "export/ExportCSV.h"
#include "platform/EcritureXML.h"
#include "settings/Configuration.h"
#include "settings/Version.h"
#include "text/Accents.h"
#include "text/TexteASCII.h"
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <utility>

QString TSession::Demarrer(const QString& dossierExecutable)
{
    const TDossiersDonnees dossiers = ChoisirDossiersDonnees(dossierExecutable, DossierUtilisateur());
    const QString echec = PreparerDossiersDonnees(dossiers);
    const QString message = Demarrer(dossiers);
    // The two texts are joined by a blank line only when both are non-empty. For example, echec
    // "A" with an empty message returns just "A".
    if (echec.isEmpty() || message.isEmpty())
        return echec + message;
    return echec + QStringLiteral("\n\n") + message;
}

QString TSession::Demarrer(const TDossiersDonnees& dossiers)
{
    Dossiers = dossiers;
    ListeDiscco.Vider();

    // Written back where the user's copies live; read from the installed copy until then.
    FichierDISCCO = Dossiers.Donnees + QStringLiteral("DISCCO.XML");
    const QString disccoLu = Dossiers.Lecture(QStringLiteral("DISCCO.XML"));
    QString message;
    if (!QFileInfo::exists(disccoLu))
        message = QStringLiteral("Le fichier \"%1\" est introuvable !\nLes codes \"discipline\" ne pourront pas être traduits !")
                      .arg(QDir::toNativeSeparators(disccoLu));

    FichierConfiguration = Dossiers.Donnees + QStringLiteral("PLEXAExport.xml");
    FichierLogins = Dossiers.Donnees + QStringLiteral("Logins.csv");
    // This records only that the file exists, not that it was read without defect.
    ConfigurationLue = QFileInfo::exists(FichierConfiguration);
    // A damaged data file is told, never passed over: it is about to be replaced.
    QStringList defauts;
    QString defaut;
    if (ConfigurationLue)
        LireConfiguration(FichierConfiguration, Options, &defaut);
    if (!defaut.isEmpty())
        defauts << std::exchange(defaut, QString());

    ChargerDISCCO(ListeDiscco, disccoLu, &defaut);
    if (!defaut.isEmpty())
        defauts << defaut;
    // A run that writes no data file announces no copy of one.
    if (!EcritureDonnees)
        for (QString& d : defauts)
            for (const QString& f : {FichierConfiguration, disccoLu})
                d.remove(PhraseCopieFichierEndommage(f));

    // The built-in list and the default encoding are set first, so only a file that is accepted
    // below replaces them.
    Prenoms = PrenomsIntegres();
    PrenomsDuFichier = false;
    EncodagePrenoms = TEncodagePrenoms();
    const QString fichierPrenoms = Dossiers.Lecture(QStringLiteral("PrenomsAccentues.TXT"));
    // QFileInfo gives 0 for a missing file, so a missing file passes this test and is then skipped
    // by the existence check.
    const qint64 taillePrenoms = QFileInfo(fichierPrenoms).size();
    if (taillePrenoms > TailleMaxFichierPrenoms) {
        // Read whole and indexed at each import, a list of that size would cost more than the imports.
        const QString refus = MessagePrenomsTropGrands(fichierPrenoms, taillePrenoms);
        // The refusal joins the message directly rather than the defects list, after any
        // missing-discipline text.
        message = message.isEmpty() ? refus : message + QStringLiteral("\n\n") + refus;
    } else if (QFileInfo::exists(fichierPrenoms)) {
        QStringList lignes;
        // A file that cannot be read leaves the built-in list, and says so.
        if (ChargerFichierPrenoms(fichierPrenoms, &lignes, &EncodagePrenoms)) {
            Prenoms = lignes;
            PrenomsDuFichier = true;
        } else {
            defauts << QStringLiteral("La liste des prénoms %1 n'a pas pu être lue : la liste intégrée au programme "
                                      "est utilisée à sa place.")
                           .arg(QDir::toNativeSeparators(fichierPrenoms));
        }
    }
    if (!defauts.isEmpty())
        message = ((message.isEmpty() ? QStringList() : QStringList{message}) + defauts).join(QStringLiteral("\n\n"));

    // Any previous tree is replaced. NoeudEtablissement points at the new root, which Arbre owns.
    Arbre = std::make_unique<TNoeud>(QStringLiteral("Etablissement"), Images::Etablissement);
    NoeudEtablissement = Arbre.get();
    return message;
}

bool TSession::VerrouillerDonnees()
{
    Verrou = std::make_unique<QLockFile>(FichierVerrou());
    // Held as long as the window lives, however long: only a dead holder frees it.
    Verrou->setStaleLockTime(0);
    // A timeout of 0 tries once and returns at once instead of waiting for the holder.
    if (Verrou->tryLock(0))
        return true;
    // A folder where no lock can be made refuses the data files too; their
    // writes say so. Only a live holder makes this session read-only.
    const bool occupe = Verrou->error() == QLockFile::LockFailedError;
    // Cleared first so that nothing from an earlier attempt remains. It is filled only when a live
    // holder has the lock.
    Detenteur = TDetenteur();
    if (occupe) {
        Detenteur.Connu = Verrou->getLockInfo(&Detenteur.Processus, &Detenteur.Ordinateur, &Detenteur.Programme);
        Detenteur.Depuis = QFileInfo(FichierVerrou()).lastModified();
    }
    // Verrou is left empty whenever this session holds no lock.
    Verrou.reset();
    return !occupe;
}

QString TSession::FichierVerrou() const
{
    return Dossiers.Donnees + QStringLiteral(".plexa-export.lock");
}

QString TSession::MessageDonneesOccupees() const
{
    QString qui;
    // With both the holder and the time known, the time clause continues the same sentence. With
    // only the time, it opens its own "Elle l'utilise" sentence. With only the holder, a period
    // closes it.
    if (Detenteur.Connu)
        qui = QStringLiteral("\nElle est ouverte sur l'ordinateur « %1 » (programme %2, processus %3)")
                  .arg(Detenteur.Ordinateur, Detenteur.Programme)
                  .arg(Detenteur.Processus);
    if (Detenteur.Depuis.isValid())
        qui += (qui.isEmpty() ? QStringLiteral("\nElle l'utilise") : QString())
               + QStringLiteral(" depuis le %1.").arg(Detenteur.Depuis.toString(QStringLiteral("dd/MM/yyyy à HH:mm")));
    else if (!qui.isEmpty())
        qui += u'.';
    return QStringLiteral("Une autre fenêtre de PLEXA Export utilise déjà le dossier %1.%2\n"
                          "Ici, la table des disciplines, la liste des prénoms et les options sont en lecture seule : "
                          "rien n'y sera enregistré.")
        .arg(QDir::toNativeSeparators(Dossiers.Donnees), qui);
}

bool TSession::VerrouReprenable() const
{
    // On this computer a dead holder frees the lock by itself; elsewhere nothing can tell.
    if (Detenteur.Connu && !Detenteur.Ordinateur.isEmpty())
        return Detenteur.Ordinateur != QSysInfo::machineHostName();
    return Detenteur.Depuis.isValid() && Detenteur.Depuis.secsTo(QDateTime::currentDateTime()) > 24 * 3600;
}

bool TSession::ReprendreDonnees()
{
    Verrou = std::make_unique<QLockFile>(FichierVerrou());
    Verrou->setStaleLockTime(0);
    // The holder's file goes only when no process of this computer holds it.
    if (Verrou->removeStaleLockFile() && Verrou->tryLock(0)) {
        Detenteur = TDetenteur();
        return true;
    }
    Verrou.reset();
    return false;
}

QString TSession::Caption() const
{
    return QStringLiteral(":: Orvik PLEXA (ex TRAMEL) Export V%1 :: ").arg(VersionTexte)
           + NombreUtilisateurs(NombreUsers(NoeudEtablissement));
}

TContexteImport TSession::Contexte(std::function<QStringList()> prenoms, std::function<void(int)> pompe,
                                   std::function<bool()> interrompu) const
{
    // The context keeps pointers to this session's Options and ListeDiscco, so it must not outlive
    // the session.
    TContexteImport c;
    c.NoeudEtablissement = NoeudEtablissement;
    c.Options = &Options;
    c.ListeDiscco = &ListeDiscco;
    c.ListePrenoms = std::move(prenoms);
    c.Pompe = std::move(pompe);
    c.Interrompu = std::move(interrompu);
    c.DateReference = DateReference;
    return c;
}

TResultatImport TSession::ImporterFichierPersonnels(const TContexteImport& ctx, const QString& fichier)
{
    // The file is recorded before the import, even one that fails, so exports still refuse to
    // overwrite it.
    FichiersLus << fichier;
    TResultatImport r = ImporterPersonnels(ctx, fichier, Etablissement, CompteursPersonnels);
    if (r.Etat == TResultatImport::Reussi)
        r.Points += PointsEntreFichiers();
    return r;
}

TResultatImport TSession::ImporterFichierEleves(const TContexteImport& ctx, const QString& fichier)
{
    FichiersLus << fichier;
    TResultatImport r = ::ImporterFichierEleves(ctx, fichier, CompteursEleves);
    if (r.Etat == TResultatImport::Reussi)
        r.Points += PointsEntreFichiers();
    return r;
}

QList<TPointAVerifier> TSession::PointsEntreFichiers() const
{
    QList<TPointAVerifier> points = ControlerEtablissement(CompteursEleves.UAJ, Etablissement.EtabUAJ);
    // The pupils' groups are compared against the staff nomenclatures only once
    // Etablissement.PersonnelsCharges is set.
    if (Etablissement.PersonnelsCharges)
        points += ControlerGroupesEleves(CompteursEleves.Groupes, Etablissement.Nomenclatures);
    return points;
}

TNoeud* TSession::GroupeRacine(const QString& texte) const
{
    // This is nullptr before Demarrer has made the root.
    return NoeudEtablissement ? NoeudEtablissement->ChercheFils(texte) : nullptr;
}
