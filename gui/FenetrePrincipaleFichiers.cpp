// The main window's commands on files: the imports (menu, drop, start-up) and the CSV exports.
#include "app/Comptes.h"
#include "directory/Comparaison.h"
#include "export/ExportCSV.h"
#include "gui/Dialogues.h"
#include "gui/FenetreAttente.h"
#include "gui/FenetreComparaison.h"
#include "gui/FenetrePrincipale.h"
#include "gui/OngletControles.h"
#include "gui/OngletDisciplines.h"
#include "gui/OngletPrenoms.h"
#include "gui/OngletUtilisateurs.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenuBar>
#include <memory>

// ---- Imports ---------------------------------------------------------------

TContexteImport TFenetrePrincipale::Contexte()
{
    // The progress callback stays inside the returned context after this function returns, so the
    // timer is held by a shared pointer that lives as long as any copy of the callback.
    auto minuteur = std::make_shared<QElapsedTimer>();
    minuteur->start();
    // Let the window live about every 20 ms, not at every node.
    return m_session.Contexte([this] { return m_ongletPrenoms->Prenoms(); },
                              [this, minuteur](int personnesLues) {
                                  // However often the import reports, the counter and the event
                                  // loop are served at most about once per 20 ms. For example,
                                  // 10,000 persons read in one second give roughly 50 updates.
                                  if (minuteur->elapsed() >= 20) {
                                      m_fenetreAttente->AfficherNombre(personnesLues);
                                      // Events handled here can run any other handler of this
                                      // window in the middle of the import. That is why
                                      // DebutImport disables the menu bar and why each command
                                      // starts by testing m_importEnCours.
                                      QApplication::processEvents();
                                      minuteur->restart();
                                  }
                              },
                              [this] { return m_fenetreAttente->Interrompu(); });
}

// DebutImport must be paired with FinImport on every path. Between the two, each command of this
// file returns at once, and the users and disciplines tabs and the menu bar stay unavailable to
// the user.
void TFenetrePrincipale::DebutImport()
{
    m_importEnCours = true;
    m_ongletUtilisateurs->DefinirOccupe(true);
    m_ongletDisciplines->DefinirOccupe(true);
    menuBar()->setEnabled(false);
}

void TFenetrePrincipale::FinImport()
{
    m_importEnCours = false;
    m_ongletUtilisateurs->DefinirOccupe(false);
    m_ongletDisciplines->DefinirOccupe(false);
    menuBar()->setEnabled(true);
}

// Runs one import with the wait window and returns true only when it ends Reussi. A refused or
// stopped import, or a close requested during it, returns false. When silencieux is set, no dialog
// is shown, but the control points are still replaced.
bool TFenetrePrincipale::Importer(TGenreImport genre, const std::function<TResultatImport(const TContexteImport&)>& import,
                                  bool silencieux)
{
    m_ongletUtilisateurs->NoterEtat();
    DebutImport();
    m_fenetreAttente->Montrer();
    // The import runs synchronously: the window only reacts through the progress and stop
    // callbacks built by Contexte.
    const TResultatImport r = import(Contexte());
    if (r.Etat == TResultatImport::Reussi)
        NoterLogins();
    // Whatever NoterEtat recorded is put back whatever the outcome, so a refused or stopped import
    // also returns the tab to its earlier state.
    m_ongletUtilisateurs->RetablirEtat();
    m_fenetreAttente->Fermer();
    FinImport();
    // The title is refreshed even when the import failed.
    AfficherTitre();
    // Closing was asked for during the import: nothing more to tell.
    if (m_fermerApresImport) {
        // Returning false here makes RechargerFichiers skip the pupils' file once the window is
        // closing.
        close();
        return false;
    }
    // A refused file changed nothing: its box says why; a stop asked for needs no box.
    if (r.Etat == TResultatImport::Reussi) {
        // Only the points of this import's kind are replaced. A refused or stopped import leaves
        // the earlier list on the controls tab.
        m_ongletControles->DefinirPoints(genre, r.Points);
        // A reload tells its figures in the status bar only.
        if (!silencieux && r.Points.isEmpty())
            m_dialogues->Information(this, r.Message);
        else if (!silencieux) {
            // Two files of different establishments is said in the box itself, not only in its details.
            QString texte = r.Message + QStringLiteral("\n\n");
            // Only the EtablissementDifferent points are copied into the message. Every point,
            // these included, still appears in the details through TextePoints.
            for (const TPointAVerifier& p : r.Points)
                if (p.Genre == TPointAVerifier::EtablissementDifferent)
                    texte += QStringLiteral("Attention : ") + p.Message + QStringLiteral(".\n\n");
            m_dialogues->InformationDetaillee(this, texte + NombrePointsAVerifier(r.Points.size()), TextePoints(r.Points));
        }
    } else if (r.Etat == TResultatImport::Refuse)
        m_dialogues->Erreur(this, r.Message);
    // Interrupted or other non-success states fall through here with no dialog and return false.
    return r.Etat == TResultatImport::Reussi;
}

void TFenetrePrincipale::SignalerReglagesChanges()
{
    // The reload bar is only offered once at least one file has been loaded.
    if (!m_dernierPersonnels.isEmpty() || !m_dernierEleves.isEmpty())
        m_ongletUtilisateurs->MontrerBarreRechargement(true);
}

void TFenetrePrincipale::RechargerFichiers()
{
    if (m_importEnCours)
        return;
    // Staff first: the pupils' groups are checked against it.
    bool recharges = true;
    // These local copies are captured by reference in the lambdas. That is sound because Importer
    // calls each lambda before it returns.
    const QString personnels = m_dernierPersonnels, eleves = m_dernierEleves;
    if (!personnels.isEmpty())
        recharges = Importer(TGenreImport::Personnels, [this, &personnels](const TContexteImport& ctx) {
            return m_session.ImporterFichierPersonnels(ctx, personnels);
        }, true);
    // The pupils are skipped when the staff reload failed or when closing was requested during it.
    if (recharges && !eleves.isEmpty() && !m_fermerApresImport)
        recharges = Importer(TGenreImport::Eleves, [this, &eleves](const TContexteImport& ctx) {
            return m_session.ImporterFichierEleves(ctx, eleves);
        }, true);
    // If either reload failed, the bar stays visible so the reload can be tried again.
    if (recharges)
        m_ongletUtilisateurs->MontrerBarreRechargement(false);
}

// Returns a reference, so RetenirDossier writes straight into the preference of that kind.
QString& TFenetrePrincipale::DossierDe(TGenreImport genre)
{
    return genre == TGenreImport::Personnels ? m_preferences.DossierPersonnels : m_preferences.DossierEleves;
}

void TFenetrePrincipale::RetenirDossier(QString& dossier, const QString& fichier)
{
    // Only the file's absolute folder is kept, not its name.
    dossier = QFileInfo(fichier).absolutePath();
}

void TFenetrePrincipale::ImporterFichier(TGenreImport genre, const QString& fichier)
{
    if (m_importEnCours || genre == TGenreImport::Inconnu)
        return;
    // The folder is remembered before the import, so it is kept even when the file is refused.
    RetenirDossier(DossierDe(genre), fichier);
    // The groups in place stay until a good file has replaced them.
    const bool charge =
        genre == TGenreImport::Personnels
            ? Importer(genre, [this, &fichier](const TContexteImport& ctx) {
                  return m_session.ImporterFichierPersonnels(ctx, fichier);
              })
            : Importer(genre, [this, &fichier](const TContexteImport& ctx) {
                  return m_session.ImporterFichierEleves(ctx, fichier);
              });
    // Only a successful load records the path for reloading and enables the reload action.
    if (charge) {
        const QString chemin = QFileInfo(fichier).absoluteFilePath();
        (genre == TGenreImport::Personnels ? m_dernierPersonnels : m_dernierEleves) = chemin;
        m_actionRecharger->setEnabled(true);
        QStringList& recents =
            genre == TGenreImport::Personnels ? m_preferences.RecentsPersonnels : m_preferences.RecentsEleves;
        // The path is moved to the front and the list is capped at five. For example, [a,b,c,d,e]
        // with c opened becomes [c,a,b,d,e]; opening f after that gives [f,c,a,b,d], and e is
        // dropped.
        recents.removeAll(chemin);
        recents.prepend(chemin);
        while (recents.size() > 5)
            recents.removeLast();
    }
}

void TFenetrePrincipale::ImporterPersonnels()
{
    if (m_importEnCours)
        return;
    const QString fichier =
        m_dialogues->FichierAOuvrir(this, QStringLiteral("Choisir l'export des personnels (STS Web)"),
                                    QStringLiteral("Fichier XML|*.XML|Tous les fichiers|*.*"),
                                    QString(), DossierDe(TGenreImport::Personnels));
    if (!fichier.isEmpty())
        ImporterFichier(TGenreImport::Personnels, fichier);
}

void TFenetrePrincipale::ImporterEleves()
{
    if (m_importEnCours)
        return;
    // The pupils' dialog suggests the export's usual zip name. The staff dialog suggests none.
    const QString fichier = m_dialogues->FichierAOuvrir(
        this, QStringLiteral("Choisir l'export des élèves"),
        QStringLiteral("Fichier XML Zippé|*.ZIP|Fichier XML|*.XML|Tous les fichiers|*.*"),
        QStringLiteral("ExportXML_ElevesSansAdresses.zip"), DossierDe(TGenreImport::Eleves));
    if (!fichier.isEmpty())
        ImporterFichier(TGenreImport::Eleves, fichier);
}

void TFenetrePrincipale::ComparerAvecExportPrecedent()
{
    if (m_importEnCours)
        return;
    // One dialog accepts either kind of export and opens in the pupils' folder, since the kind is
    // unknown until the file is read.
    const QString fichier = m_dialogues->FichierAOuvrir(
        this, QStringLiteral("Choisir l'export précédent à comparer"),
        QStringLiteral("Export des élèves ou des personnels|*.ZIP;*.XML|Tous les fichiers|*.*"), QString(),
        DossierDe(TGenreImport::Eleves));
    if (fichier.isEmpty())
        return;
    // Its kind told by its content, as for a dropped file.
    const TGenreImport genre = GenreFichier(fichier);
    if (genre == TGenreImport::Inconnu) {
        m_dialogues->Erreur(this, MessageFichierNonReconnu(fichier));
        return;
    }
    // The folder is remembered under the kind detected, not the pupils' folder the dialog started
    // in.
    RetenirDossier(DossierDe(genre), fichier);
    // The same bracket as Importer, without its users-tab state and login steps.
    DebutImport();
    m_fenetreAttente->Montrer();
    const TResultatComparaison r = ComparerAvecFichier(
        Contexte(), genre == TGenreImport::Personnels ? TGenreComparaison::Personnels : TGenreComparaison::Eleves,
        fichier);
    m_fenetreAttente->Fermer();
    FinImport();
    if (m_fermerApresImport) {
        close();
        return;
    }
    // Only a refusal is reported. A stop requested by the user ends silently.
    if (r.Import.Etat == TResultatImport::Refuse)
        m_dialogues->Erreur(this, r.Import.Message);
    if (r.Import.Etat != TResultatImport::Reussi)
        return;
    // Only one comparison window is kept open: opening a new one closes the previous one first.
    if (m_fenetreComparaison)
        m_fenetreComparaison->close();
    // The options and the CSV folder are passed by pointer, so the comparison window works on the
    // main window's own values. Its parent is this window.
    m_fenetreComparaison = new TFenetreComparaison(r.Comparaison, fichier, m_dialogues, &m_session.Options,
                                                   &m_preferences.DossierCSV, this);
    // The window frees itself when closed.
    m_fenetreComparaison->setAttribute(Qt::WA_DeleteOnClose);
    m_fenetreComparaison->show();
}

// ---- Exports ---------------------------------------------------------------

void TFenetrePrincipale::ExporterGroupe()
{
    if (m_importEnCours)
        return;
    const TNoeud* noeud = m_ongletUtilisateurs->NoeudSelectionne();
    // From a person's popup: the group it is in.
    if (noeud && noeud->Niveau() == 3)
        noeud = noeud->Parent();
    // A person (level 3) has just been replaced by the group it is in, so an export started from a
    // person's row writes that person's whole group.
    if (!GroupeExportable(noeud)) {
        m_dialogues->Erreur(this, MessageRienAExporter);
        return;
    }
    // The suggested file name is made from the group's text through NomFichierValide, with CSV as
    // the default extension.
    const QString fichier = FichierAEnregistrerOuRemplacer(
        m_dialogues, this, QStringLiteral("Choisir le fichier CSV du groupe «\u00A0%1\u00A0»").arg(noeud->Texte()),
        QStringLiteral("Fichier CSV|*.CSV|Fichier texte|*.TXT|Tous les fichiers|*.*"), NomFichierValide(noeud->Texte()),
        QStringLiteral("CSV"), m_preferences.DossierCSV);
    if (fichier.isEmpty())
        return;
    // The folder is remembered once a name is chosen, even if the export is then refused.
    RetenirDossier(m_preferences.DossierCSV, fichier);
    // If the chosen path is one of the session's FichiersLus, a non-empty refusal text stops the
    // export before anything is written.
    if (const QString refus = RefusFichierLu({fichier}, m_session.FichiersLus); !refus.isEmpty()) {
        m_dialogues->Erreur(this, refus);
        return;
    }
    // The CSV format is built from the current options at each export.
    const TResultatExport r = ExporterCSV(noeud, FormatCSV(m_session.Options), fichier);
    if (r.Etat == TResultatExport::Reussi)
        m_dialogues->Information(this, r.Message);
    else
        m_dialogues->Erreur(this, r.Message);
}

void TFenetrePrincipale::ExporterChaqueSousGroupe()
{
    if (m_importEnCours)
        return;
    const TNoeud* groupe = m_ongletUtilisateurs->NoeudSelectionne();
    // Only a level-1 node can be split into its sub-groups. With nothing selected, or any other
    // level, the command returns without a message.
    if (!groupe || groupe->Niveau() != 1)
        return;
    ExporterDansUnDossier(SousGroupesAvecFiches(groupe),
                          QStringLiteral("Choisir le dossier des fichiers CSV de chaque classe / sous-groupe de «\u00A0%1\u00A0»")
                              .arg(groupe->Texte()));
}

void TFenetrePrincipale::ExporterTousLesGroupes()
{
    if (m_importEnCours)
        return;
    // Only the establishment's direct children are candidates, each filtered by GroupeExportable.
    const TNoeud* racine = m_session.NoeudEtablissement;
    QList<const TNoeud*> groupes;
    for (int i = 0; i < racine->NombreEnfants(); ++i)
        if (GroupeExportable(racine->Enfant(i)))
            groupes << racine->Enfant(i);
    ExporterDansUnDossier(groupes, QStringLiteral("Choisir le dossier des fichiers CSV de tous les groupes"));
}

void TFenetrePrincipale::ExporterDansUnDossier(const QList<const TNoeud*>& noeuds, const QString& titre)
{
    // An empty list gets the same message as ExporterGroupe, before any folder is asked for.
    if (noeuds.isEmpty()) {
        m_dialogues->Erreur(this, MessageRienAExporter);
        return;
    }
    const QString dossier = m_dialogues->Dossier(this, titre, m_preferences.DossierCSV);
    if (dossier.isEmpty())
        return;
    // The folder is remembered as an absolute path before the checks, so a refused export still
    // keeps it.
    m_preferences.DossierCSV = QDir(dossier).absolutePath();

    // The file list is computed once and reused for the read-file check, the existing-file check
    // and the writing, so all three name the same files.
    const QList<TFichierDossier> fichiers = FichiersDossier(noeuds);
    if (const QString refus = RefusFichierLu(CheminsDansDossier(fichiers, dossier), m_session.FichiersLus); !refus.isEmpty()) {
        m_dialogues->Erreur(this, refus);
        return;
    }
    const QStringList existants = FichiersExistants(fichiers, dossier);
    // One confirmation covers all existing files. Declining writes nothing at all.
    if (!existants.isEmpty() && !m_dialogues->Remplacer(this, dossier, existants))
        return;

    const TResultatExport r = ExporterDansDossier(fichiers, FormatCSV(m_session.Options), dossier);
    if (r.Etat == TResultatExport::Reussi)
        m_dialogues->Information(this, r.Message);
    else
        m_dialogues->Erreur(this, r.Message);
}

// ---- Account tools -----------------------------------------------------------

void TFenetrePrincipale::NoterLogins()
{
    // An unreadable registry is told by the export, which needs it.
    NoterLoginsDuRegistre(m_session, nullptr);
}

void TFenetrePrincipale::ExporterPourOutilsDeComptes()
{
    // Unavailable while an import runs or in read-only mode.
    if (m_importEnCours || m_lectureSeule)
        return;
    const QList<TProfilComptes> profils = m_dialogues->ProfilsComptes(this);
    if (profils.isEmpty())
        return;
    TComptesSession comptes;
    QString echec;
    // Accounts are prepared against today's date. A failure reports echec and stops before any
    // folder is asked for.
    if (!PreparerComptes(m_session, QDate::currentDate(), &comptes, &echec)) {
        m_dialogues->Erreur(this, echec);
        return;
    }
    // Told before a folder is asked for.
    for (TProfilComptes p : profils)
        if (const QString manque = ManqueProfil(p, comptes.Donnees); !manque.isEmpty()) {
            // The first profile with missing data stops the whole export.
            m_dialogues->Erreur(this, manque);
            return;
        }
    const QString dossier = m_dialogues->Dossier(
        this, QStringLiteral("Choisir le dossier des fichiers pour les outils de comptes"), m_preferences.DossierCSV);
    if (dossier.isEmpty())
        return;
    m_preferences.DossierCSV = QDir(dossier).absolutePath();
    // Several tools each get a folder of their name: their files share names.
    QList<TCibleComptes> cibles;
    for (TProfilComptes p : profils)
        cibles << TCibleComptes{p, profils.size() == 1 ? dossier : QDir(dossier).filePath(NomProfil(p))};
    QList<TFichiersCible> composes;
    if (!ComposerComptes(comptes, cibles, &composes, &echec)) {
        m_dialogues->Erreur(this, echec);
        return;
    }
    QStringList existants;
    // Existing files are listed relative to the chosen folder with native separators, for example
    // a profile subfolder followed by the file name.
    for (const QString& f : FichiersComptesExistants(composes))
        existants << QDir::toNativeSeparators(QDir(dossier).relativeFilePath(f));
    if (!existants.isEmpty() && !m_dialogues->Remplacer(this, dossier, existants))
        return;
    TBilanComptes bilan;
    const bool reussi = ExporterComptes(m_session, comptes, composes, &bilan, &echec);
    ::NoterLogins(comptes, m_session.NoeudEtablissement);
    // ::NoterLogins above runs on success and failure alike, before the result is told.
    if (!reussi) {
        // When some files were already written, their summary follows the error message.
        m_dialogues->Erreur(this, bilan.Resume.isEmpty() ? echec
                                                          : echec + QStringLiteral("\n\nDéjà écrits :\n") + bilan.Resume);
        return;
    }
    // The message gives the summary, then the number of new logins, or a separate sentence when
    // there are none.
    const QString texte = QStringLiteral("Exportation pour les outils de comptes terminée !\n\n%1\n%2")
                              .arg(bilan.Resume,
                                   bilan.Nouveaux ? QStringLiteral("Nouveaux logins : %1").arg(bilan.Nouveaux)
                                                  : QStringLiteral("Aucun nouveau login"));
    // Any points raised while preparing the accounts are shown in the details of the box.
    if (comptes.Points.isEmpty())
        m_dialogues->Information(this, texte);
    else
        m_dialogues->InformationDetaillee(this, texte + QStringLiteral("\n\n") + NombrePointsAVerifier(comptes.Points.size()),
                                          TextePoints(comptes.Points));
}
