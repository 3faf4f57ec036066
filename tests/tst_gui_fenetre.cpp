// The main window driven as a user would, with every box and dialog answered by a fake.
#include "ExportsCompares.h"
#include "FichiersTest.h"
#include "OutilsArbre.h"
#include "app/Traductions.h"
#include "discco/Discco.h"
#include "export/ExportCSV.h"
#include "export/ExportComparaison.h"
#include "gui/Apparence.h"
#include "gui/BoiteAPropos.h"
#include "gui/DialogueDiscipline.h"
#include "gui/DialogueReglagesComptes.h"
#include "gui/Dialogues.h"
#include "gui/FenetreAttente.h"
#include "gui/FenetreComparaison.h"
#include "gui/FenetrePrincipale.h"
#include "gui/FiltreArbre.h"
#include "gui/LigneDeCommande.h"
#include "gui/ModeleArbre.h"
#include "gui/OngletControles.h"
#include "gui/OngletDisciplines.h"
#include "gui/OngletPrenoms.h"
#include "gui/OngletUtilisateurs.h"
#include "gui/VueArbre.h"
#include "platform/CodePage.h"
#include "settings/Configuration.h"
#include "settings/Version.h"
#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextCursor>
#include <QComboBox>
#include <QSpinBox>
#include <QTextDocument>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <deque>
#include <functional>

namespace {

// Stands in for every box and dialog the window opens through IDialogues. Each call records its
// text or title in the matching public list and answers from the fields a test sets beforehand, so
// nothing waits for a user.
class TDialoguesTest : public IDialogues {
public:
    // Appended in call order. FichierAOuvrir and FichierAEnregistrer both add to Titres, Filtres,
    // NomsProposes and DossiersProposes, while Dossier adds to Titres and DossiersProposes only,
    // so tests read .last() right after the call they check.
    QStringList Erreurs, Informations, Details, Titres, Filtres, NomsProposes, DossiersProposes, Questions;
    QString DossierChoisi; // answer of the folder dialog; empty = cancelled
    bool Reponse = false;  // answer of the question boxes
    std::function<void()> AvantInformation; // looks at the window as an information box opens
    std::deque<QString> Fichiers; // answers of the file dialogs; empty = cancelled
    // Each discipline edit takes the front function, removes it and returns its result as the
    // dialog's answer; the function may change the record as a user would.
    std::deque<std::function<bool(TDiscco&)>> Editions;
    // Widgets the window asked to show modally, kept instead of running a modal loop.
    QList<QWidget*> Modaux;

    void Erreur(QWidget*, const QString& t) override { Erreurs << t; }
    // Goes through InformationDetaillee with empty details, so Informations and Details always
    // grow together and an index in one matches the other.
    void Information(QWidget*, const QString& t) override
    {
        InformationDetaillee(nullptr, t, QString());
    }
    void InformationDetaillee(QWidget*, const QString& t, const QString& details) override
    {
        // Called before the text is recorded, so it sees the window exactly as the box would
        // appear over it.
        if (AvantInformation)
            AvantInformation();
        Informations << t;
        Details << details;
    }
    // Records what the open dialog would show and answers with the next queued path.
    QString FichierAOuvrir(QWidget*, const QString& titre, const QString& f, const QString& nom,
                           const QString& dossier) override
    {
        Titres << titre;
        Filtres << f;
        NomsProposes << nom;
        DossiersProposes << dossier;
        return Suivant();
    }
    // Same recording as the open dialog, sharing the same lists and the same queue of answers.
    QString FichierAEnregistrer(QWidget*, const QString& titre, const QString& f, const QString& nom, const QString&,
                                const QString& dossier) override
    {
        Titres << titre;
        Filtres << f;
        NomsProposes << nom;
        DossiersProposes << dossier;
        return Suivant();
    }
    // The folder dialog does not use the queue: DossierChoisi answers every call until a test
    // changes it.
    QString Dossier(QWidget*, const QString& titre, const QString& dossier) override
    {
        Titres << titre;
        DossiersProposes << dossier;
        return DossierChoisi;
    }
    bool Question(QWidget*, const QString& t) override
    {
        Questions << t;
        return Reponse;
    }
    // Built with the same TexteRemplacer as the real dialogs and routed through Question, so
    // replace prompts land in Questions and are answered by Reponse.
    bool Remplacer(QWidget*, const QString& dossier, const QStringList& noms) override
    {
        return Question(nullptr, TexteRemplacer(dossier, noms));
    }
    // Answer to the save-on-close question; Annuler by default, which refuses a close while the
    // first-name list has unsaved changes.
    TChoixEnregistrement ChoixEnregistrement = Annuler;
    TChoixEnregistrement QuestionEnregistrer(QWidget*, const QString& t) override
    {
        Questions << t;
        return ChoixEnregistrement;
    }
    bool EditerDiscipline(TDialogueDiscipline*, TDiscco& d) override
    {
        auto e = Editions.front();
        Editions.pop_front();
        return e(d);
    }
    // Acts on the account settings dialog as a user would, shown without a modal loop; none: the dialog is left as it opens.
    std::function<void(TDialogueReglagesComptes*)> SaisieComptes;
    int EditionsComptes = 0;
    // Drives the real account-settings dialog without its modal loop: it loads r, shows the
    // dialog, lets SaisieComptes act, and copies the dialog's settings back only when it ended
    // Accepted. With no SaisieComptes the dialog keeps the result it opened with, so r is left
    // alone.
    bool EditerReglagesComptes(TDialogueReglagesComptes* dialogue, TReglagesComptes& r) override
    {
        ++EditionsComptes;
        dialogue->Charger(r);
        dialogue->show();
        if (SaisieComptes)
            SaisieComptes(dialogue);
        const bool ok = dialogue->result() == QDialog::Accepted;
        dialogue->hide();
        if (ok)
            r = dialogue->Reglages();
        return ok;
    }
    // Recorded only; the widget is never run modally, so a test can inspect it afterwards.
    void Modal(QWidget* w) override { Modaux << w; }
    QList<TProfilComptes> Profils; // answer of the account tools' choice; empty = cancelled
    // The account tools chosen; an empty list answers like a cancelled choice.
    QList<TProfilComptes> ProfilsComptes(QWidget*) override { return Profils; }

private:
    // Takes the next queued path; an empty queue gives an empty string, which the window reads as
    // a cancelled dialog.
    QString Suivant()
    {
        if (Fichiers.empty())
            return QString();
        QString f = Fichiers.front();
        Fichiers.pop_front();
        return f;
    }
};

// A minimal staff export: one establishment, one teacher in one discipline, one director, and one
// class whose service names the teacher. This is enough for one node in each of the four summary
// counts, and its text is plain ASCII despite the declared encoding.
const char* const Personnels = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<STS_EDT><PARAMETRES><UAJ CODE="0990001X"/><DENOM_PRINC>LYCEE</DENOM_PRINC><DENOM_COMPL>DES TILLEULS</DENOM_COMPL>
<CODE_POSTAL>99000</CODE_POSTAL><COMMUNE>VILLENEUVE</COMMUNE></PARAMETRES>
<DONNEES><INDIVIDUS>
<INDIVIDU ID="1" TYPE="epp"><CIVILITE>2</CIVILITE><NOM_USAGE>MARTIN</NOM_USAGE><PRENOM>CHLOE</PRENOM>
<FONCTION>ENS</FONCTION><DISCIPLINES><DISCIPLINE CODE="L1300"><LIBELLE_COURT>MATHS</LIBELLE_COURT></DISCIPLINE></DISCIPLINES></INDIVIDU>
<INDIVIDU ID="2" TYPE="epp"><CIVILITE>1</CIVILITE><NOM_USAGE>DURAND</NOM_USAGE><PRENOM>PAUL</PRENOM>
<FONCTION>DIR</FONCTION></INDIVIDU>
</INDIVIDUS><STRUCTURE><DIVISIONS><DIVISION CODE="2A"><SERVICES><SERVICE><ENSEIGNANTS><ENSEIGNANT ID="1"/></ENSEIGNANTS></SERVICE></SERVICES></DIVISION></DIVISIONS></STRUCTURE>
</DONNEES></STS_EDT>
)";

// The same establishment, a service naming a teacher the file does not list.
QByteArray PersonnelsEnseignantInconnu()
{
    // Adds a second ENSEIGNANT with ID 9 right after the one with ID 1; no INDIVIDU carries ID 9,
    // which the import reports as one point to check.
    return QByteArray(Personnels).replace(R"(<ENSEIGNANT ID="1"/>)", R"(<ENSEIGNANT ID="1"/><ENSEIGNANT ID="9"/>)");
}

// Writes the fixture and returns its path, so a call can sit inside an import call; a file that
// cannot be opened stops the whole run through qFatal.
QString EcrireFichier(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture");
    f.write(contenu);
    return chemin;
}

// Texts of one column for each top-level row in display order, so the list follows the current
// sort.
QStringList TextesLignes(QTreeWidget* lv, int colonne)
{
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        r << lv->topLevelItem(i)->text(colonne);
    return r;
}

// Selection goes through the users' tab, the same place the window's own commands read it from.
void Selectionner(TFenetrePrincipale& f, const TNoeud* n) { f.OngletUtilisateurs()->Selectionner(n); }

// Text of the view's row at this path of row numbers from the top.
QString TexteVu(const TFenetrePrincipale& f, std::initializer_list<int> rangs)
{
    // Starting from the invalid root index, each number picks a row under the previous index; a
    // row that does not exist yields an invalid index, whose data reads as an empty string.
    QModelIndex i;
    for (int r : rangs)
        i = f.OngletUtilisateurs()->Modele()->index(r, 0, i);
    return i.data().toString();
}

// Paths of the sample staff export, pupils archive and pupils XML in the build's sample folder;
// glisserDeposer checks that they exist.
const QString EchantillonPersonnels = QStringLiteral(PLEXA_SAMPLES "/sts_emp_0990001X_2026.xml");
const QString EchantillonArchive = QStringLiteral(PLEXA_SAMPLES "/ExportXML_ElevesSansAdresses.zip");
const QString EchantillonElevesXML = QStringLiteral(PLEXA_SAMPLES "/eleves/ElevesSansAdresses.xml");

// Drops files on the window as a file manager would; true when the window took them.
bool Deposer(TFenetrePrincipale& f, const QStringList& fichiers)
{
    // Builds the drag data as a file manager would, one local-file URL per path, and sends enter
    // then drop at the window's centre; the drop is sent only if the enter was accepted, as in a
    // real drag.
    QMimeData donnees;
    QList<QUrl> urls;
    for (const QString& fichier : fichiers)
        urls << QUrl::fromLocalFile(fichier);
    donnees.setUrls(urls);
    const QPoint p = f.rect().center();
    QDragEnterEvent entree(p, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &entree);
    if (!entree.isAccepted())
        return false;
    QDropEvent depot(QPointF(p), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &depot);
    return depot.isAccepted();
}

QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Every test makes its own window on a fresh temporary data folder with a TDialoguesTest for every
// box; m_reglages lives for the whole run and holds the QSettings file the windows write.
class TestFenetre : public QObject {
    Q_OBJECT
    QTemporaryDir m_reglages;

private slots:
    // Runs once before the first test and ahead of any window, so every QSettings in the process
    // uses the temporary path instead of the user's.
    void initTestCase()
    {
        // The window's remembered folders and place go to a folder of the test's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_reglages.path());
    }
    // Runs before each test; the file removed is where windows remember their place, folders and
    // recent files, so nothing from an earlier test is found.
    void init()
    {
        // Each test starts as a first run.
        QFile::remove(m_reglages.filePath("Orvik/plexa-export.ini"));
    }

    // An empty data folder: the only error is the missing DISCCO.XML, named with native
    // separators. The title counts 0 users in the singular, the tree holds the root alone, and the
    // first-name list is the built-in one of 221 names.
    void demarrageSansFichiers()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        QCOMPARE(d.Erreurs.size(), 1);
        QVERIFY(d.Erreurs[0].startsWith(QStringLiteral("Le fichier \"")));
        QVERIFY(d.Erreurs[0].contains(QDir::toNativeSeparators(dossier.path() + "/DISCCO.XML")));
        QVERIFY(d.Erreurs[0].endsWith(QStringLiteral("\"discipline\" ne pourront pas être traduits !")));
        QCOMPARE(f.windowTitle(), QStringLiteral(":: Orvik PLEXA (ex TRAMEL) Export V") + VersionTexte + QStringLiteral(" :: 0 utilisateur"));
        QCOMPARE(f.Onglets()->currentIndex(), 0);
        QCOMPARE(f.Onglets()->count(), 4);
        QCOMPARE(f.Onglets()->tabText(0), QStringLiteral("Utilisateurs"));
        QCOMPARE(f.Onglets()->tabText(1), QStringLiteral("Prénoms accentués"));
        QCOMPARE(f.Onglets()->tabText(2), QStringLiteral("Codes disciplines"));
        QCOMPARE(f.Onglets()->tabText(3), QStringLiteral("Contrôles"));
        QCOMPARE(f.OngletUtilisateurs()->Modele()->rowCount(), 1);
        QCOMPARE(TexteVu(f, {0}), QStringLiteral("Etablissement"));
        QCOMPARE(f.OngletUtilisateurs()->Modele()->rowCount(f.OngletUtilisateurs()->Modele()->index(0, 0)), 0);
        const QList<bool> coches = {f.ActionOption("AccentuerPrenoms")->isChecked(),
                                    f.ActionOption("UtiliserDISCCOXML")->isChecked(),
                                    f.ActionOption("TraiterCaseNomPrenom")->isChecked(),
                                    f.ActionOption("TraiterFormatDateDeNaissance")->isChecked(),
                                    f.ActionOption("IgnorerElevesSortis")->isChecked(),
                                    f.ActionOption("AjouterEnteteCSV")->isChecked(),
                                    f.ActionOption("ExportCSVUTF8")->isChecked()};
        // In the order of coches: accents, DISCCO.XML, name case on; date format off; leavers
        // ignored and CSV header on; UTF-8 off.
        QCOMPARE(coches, (QList<bool>{true, true, true, false, true, true, false}));
        QCOMPARE(f.ActionOption("IgnorerElevesSortis")->text(),
                 QStringLiteral("&Ignorer les élèves sortis de l'établissement (DATE_SORTIE)"));
        QCOMPARE(f.OngletPrenoms()->Prenoms().size(), 221);
        QCOMPARE(f.OngletPrenoms()->Prenoms().first(), QStringLiteral("Abélard"));
    }

    void optionsLuesBasculeesEtEcritesALaFermeture()
    {
        QTemporaryDir dossier;
        TOptions faux;
        // Every option listed here is turned off; ExportCSVUTF8 keeps its default.
        faux.AccentuerPrenoms = faux.UtiliserDISCCOXML = faux.TraiterCaseNomPrenom = false;
        faux.TraiterFormatDateDeNaissance = faux.AjouterEnteteCSV = faux.IgnorerElevesSortis = false;
        const QString config = dossier.filePath("PLEXAExport.xml");
        // EcrireConfiguration returns an error text, empty on success.
        QVERIFY(EcrireConfiguration(config, faux).isEmpty());
        TDialoguesTest d;
        {
            // Scoped so the window is destroyed before the file is read back.
            TFenetrePrincipale f(&d, dossier.path());
            for (QAction* a : f.MenuOptions()->actions())
                QVERIFY(!a->isChecked());
            // Triggering the action both ticks it and updates the session's options at once.
            f.ActionOption("TraiterFormatDateDeNaissance")->trigger();
            QVERIFY(f.ActionOption("TraiterFormatDateDeNaissance")->isChecked());
            QVERIFY(f.Session().Options.TraiterFormatDateDeNaissance);
            // The options are written when the window closes, not when the action is triggered.
            f.close();
        }
        TOptions relu;
        // Only the toggled option changed; the others read back as they were written.
        LireConfiguration(config, relu);
        QVERIFY(relu.TraiterFormatDateDeNaissance);
        QVERIFY(!relu.AccentuerPrenoms);
        QVERIFY(!relu.AjouterEnteteCSV);
    }

    void fermetureAvecConfigurationEnLectureSeule()
    {
        QTemporaryDir dossier;
        const QString config = dossier.filePath("PLEXAExport.xml");
        QVERIFY(EcrireConfiguration(config, TOptions()).isEmpty());
        // Read-only for owner and group, so the write at close fails.
        QFile::setPermissions(config, QFile::ReadOwner | QFile::ReadGroup);
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.show();
        // Start-up errors, such as the missing DISCCO.XML, are cleared so only the error from the
        // close is counted.
        d.Erreurs.clear();
        f.close(); // the close box
        // A failed save does not keep the window open; the error is shown once, with its reason
        // after the first line.
        QVERIFY(!f.isVisible());
        QCOMPARE(d.Erreurs.size(), 1);
        QVERIFY(d.Erreurs[0].startsWith(QStringLiteral("Impossible d'écrire le fichier : \n")));
    }

    void importPersonnelsPopupExportEtDetail()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        // The fixture's path is queued as the file dialog's answer, then the menu command reads
        // it.
        d.Fichiers.push_back(EcrireFichier(dossier.filePath("sts.xml"), Personnels));
        f.ImporterPersonnels();
        QCOMPARE(d.Titres.last(), QStringLiteral("Choisir l'export des personnels (STS Web)"));
        QCOMPARE(d.Filtres.last(), QStringLiteral("Fichier XML|*.XML|Tous les fichiers|*.*"));
        // One line per kind of node the import made, matching the four counts the fixture gives.
        QCOMPARE(d.Informations.last(),
                 QStringLiteral("1 Secteurs administratifs\n1 Administratifs\n1 Disciplines de professeurs\n1 Professeurs"));
        // The wait window is gone once the summary is shown.
        QVERIFY(!f.FenetreAttente()->isVisible());
        QCOMPARE(f.windowTitle(), QStringLiteral(":: Orvik PLEXA (ex TRAMEL) Export V") + VersionTexte + QStringLiteral(" :: 2 utilisateurs"));
        // The establishment row combines name, code, postcode and town from the PARAMETRES block.
        QCOMPARE(TexteVu(f, {0}), QStringLiteral("LYCEE DES TILLEULS (0990001X) / 99000 VILLENEUVE"));
        QCOMPARE(TexteVu(f, {0, 0}), QStringLiteral("Administration"));
        QCOMPARE(TexteVu(f, {0, 1}), QStringLiteral("Professeurs"));

        // Disciplines sit under Professeurs and persons under their discipline; the first name,
        // read in capitals, is shown in mixed case with its accent from the first-name list.
        TNoeud* profs = f.Session().GroupeRacine("Professeurs");
        TNoeud* prof = profs->Enfant(0)->Enfant(0);
        QCOMPARE(prof->Texte(), QStringLiteral("Mme MARTIN Chloé"));

        // The popup's items follow the selection: a top-level group shows both exports, a
        // discipline the export of its own persons, a person its detail and its group's export.
        struct { const TNoeud* n; bool detail, exporter, chaque; } cas[] = {
            {nullptr, false, false, false}, {f.Session().NoeudEtablissement, false, false, false},
            {profs, false, true, true}, {profs->Enfant(0), false, true, false}, {prof, true, true, false}};
        // Rows: nothing selected, the root, the top-level group, its discipline and the person;
        // the flags say which popup items PreparerMenu must leave visible.
        for (const auto& c : cas) {
            Selectionner(f, c.n);
            f.OngletUtilisateurs()->PreparerMenu();
            QCOMPARE(f.OngletUtilisateurs()->ActionDetail()->isVisible(), c.detail);
            QCOMPARE(f.OngletUtilisateurs()->ActionExporterGroupe()->isVisible(), c.exporter);
            QCOMPARE(f.OngletUtilisateurs()->ActionExporterChaque()->isVisible(), c.chaque);
        }
        // From a person's popup: its detail, and its group to CSV.
        Selectionner(f, prof);
        f.OngletUtilisateurs()->PreparerMenu();
        // From a person, the group item names the discipline node, which carries the code L1300;
        // that code is also the proposed file name and the CSV's secondary group.
        QCOMPARE(f.OngletUtilisateurs()->ActionExporterGroupe()->text(),
                 QStringLiteral("&Exporter son groupe «\u00A0L1300\u00A0» au format CSV"));
        f.OngletUtilisateurs()->ActionDetail()->trigger();
        QVERIFY(d.Informations.last().contains(QStringLiteral("MARTIN")));
        d.Fichiers.push_back(dossier.filePath("L1300.CSV"));
        f.OngletUtilisateurs()->ActionExporterGroupe()->trigger();
        QCOMPARE(d.NomsProposes.last(), QStringLiteral("L1300"));
        QVERIFY(Lire(dossier.filePath("L1300.CSV")).contains("Professeurs;L1300;Mme;"));

        // A right click selects the node under the pointer; on empty space it changes nothing.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        TVueArbre* vue = f.OngletUtilisateurs()->Vue();
        const TNoeud* administration = f.Session().GroupeRacine("Administration");
        Selectionner(f, profs);
        // A right click on the Administration row moves the selection there before any popup.
        QTest::mouseClick(vue->viewport(), Qt::RightButton, {},
                          vue->visualRect(f.OngletUtilisateurs()->IndexDe(administration)).center());
        QCOMPARE(f.OngletUtilisateurs()->NoeudSelectionne(), administration);
        // Two pixels above the viewport's bottom, below the last row of a tree this short, so
        // there is no index there and the right click leaves the selection as it was.
        const QPoint vide(vue->viewport()->width() / 2, vue->viewport()->height() - 2);
        QVERIFY(!vue->indexAt(vide).isValid());
        QTest::mouseClick(vue->viewport(), Qt::RightButton, {}, vide);
        QCOMPARE(f.OngletUtilisateurs()->NoeudSelectionne(), administration);
        QTest::mouseClick(vue->viewport(), Qt::RightButton, {},
                          vue->visualRect(f.OngletUtilisateurs()->IndexDe(profs)).center());
        QCOMPARE(f.OngletUtilisateurs()->NoeudSelectionne(), profs);

        // Export of the selected group.
        const QString csv = dossier.filePath("Professeurs.CSV");
        // Export of a top-level group: the proposed name is the group text, the filter lists CSV,
        // text and all files, and the summary counts one teacher.
        d.Fichiers.push_back(csv);
        f.OngletUtilisateurs()->ActionExporterGroupe()->trigger();
        QCOMPARE(d.Titres.last(), QStringLiteral("Choisir le fichier CSV du groupe «\u00A0Professeurs\u00A0»"));
        QCOMPARE(d.NomsProposes.last(), QStringLiteral("Professeurs"));
        QCOMPARE(d.Filtres.last(), QStringLiteral("Fichier CSV|*.CSV|Fichier texte|*.TXT|Tous les fichiers|*.*"));
        QCOMPARE(d.Informations.last(), QStringLiteral("Exportation CSV terminée !\n1 utilisateur"));
        QFile lu(csv);
        QVERIFY(lu.open(QIODevice::ReadOnly));
        // Expected bytes made with VersWindows1252, the encoding used while the UTF-8 option is
        // off; date and grade are empty in the fixture, and the Classes column gets 2A from the
        // class service.
        QCOMPARE(lu.readAll(), CodePage::VersWindows1252(QStringLiteral(
                                   "Groupe primaire;Groupe secondaire;Titre;Prénom;Nom;Date de naissance;Numéro;Fonction;Grade;Classes\r\n"
                                   "Professeurs;L1300;Mme;Chloé;MARTIN;;1;ENS;;2A\r\n")));

        // Nothing selected: nothing to export.
        Selectionner(f, nullptr);
        const int erreurs = d.Erreurs.size();
        // With nothing selected the export reports the empty-export message as an error box and
        // opens no dialog.
        f.ExporterGroupe();
        QCOMPARE(d.Erreurs.size(), erreurs + 1);
        QCOMPARE(d.Erreurs.last(), QStringLiteral("Il n'y a pas d'utilisateurs à exporter !"));

        // Detail box: only for a person.
        const int infos = d.Informations.size();
        Selectionner(f, profs);
        // A group selected: no box at all; a person selected: one box.
        f.AfficherDetail();
        QCOMPARE(d.Informations.size(), infos);
        Selectionner(f, prof);
        f.AfficherDetail();
        QCOMPARE(d.Informations.size(), infos + 1);
        // The login the registry would give, shown without writing the registry.
        QVERIFY(QRegularExpression(QStringLiteral("\nClasses en responsabilité : 2A\nLogin : [a-z.-]+$"))
                    .match(d.Informations.last())
                    .hasMatch());
        // Showing a detail does not create the login registry file.
        QVERIFY(!QFile::exists(f.Session().FichierLogins));

        // Cancelling a second load, or a file that is not well-formed, keeps everything as it was.
        const QString titre = f.windowTitle();
        // Counts taken before a cancelled load (empty queue) and a truncated file; neither may add
        // a box or change the tree, the title or the group node.
        const int infosAvant = d.Informations.size(), erreursAvant = d.Erreurs.size();
        f.ImporterPersonnels();
        QCOMPARE(f.Session().GroupeRacine("Professeurs"), profs);
        QCOMPARE(d.Erreurs.size(), erreursAvant);
        // Unclosed elements make the file ill-formed; the error says so and nothing else changes.
        d.Fichiers.push_back(EcrireFichier(dossier.filePath("coupe.xml"), "<STS_EDT><DONNEES><INDIVIDUS>"));
        f.ImporterPersonnels();
        QCOMPARE(f.Session().GroupeRacine("Professeurs"), profs);
        QCOMPARE(f.windowTitle(), titre);
        QCOMPARE(d.Informations.size(), infosAvant);
        QCOMPARE(d.Erreurs.size(), erreursAvant + 1);
        QVERIFY2(d.Erreurs.last().contains(QStringLiteral("n'est pas un fichier XML valide")), qPrintable(d.Erreurs.last()));
        QCOMPARE(TexteVu(f, {0, 1}), QStringLiteral("Professeurs"));

        // An edit of the first-name list counts at the next import.
        f.OngletPrenoms()->Editeur()->setPlainText(QStringLiteral("Chloë\nPaul"));
        // Same fixture again: its capital first name now comes out with the diaeresis from the
        // edited list instead of the built-in accent.
        d.Fichiers.push_back(dossier.filePath("sts.xml"));
        f.ImporterPersonnels();
        QCOMPARE(f.Session().GroupeRacine("Professeurs")->Enfant(0)->Enfant(0)->Texte(), QStringLiteral("Mme MARTIN Chloë"));
    }

    // A file already there: the same question for every file written, in one
    // place of the dialogs; refused, the save dialog comes back where it was.
    void remplacementDUnFichier()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        // ImporterFichier loads a path directly, without a file dialog.
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        Selectionner(f, f.Session().GroupeRacine("Professeurs"));
        const QString csv = EcrireFichier(dossier.filePath("Professeurs.CSV"), "ancien");
        // The prompt the window must use for one file: its name, and the folder with native
        // separators.
        const QString question = TexteRemplacer(dossier.path(), {"Professeurs.CSV"});
        QCOMPARE(question, QStringLiteral("Le fichier \"Professeurs.CSV\" existe déjà dans le dossier \"%1\".\n\n"
                                          "Voulez-vous le remplacer ?")
                               .arg(QDir::toNativeSeparators(dossier.path())));
        d.Reponse = false;
        // Two answers queued: the first is refused and the save dialog comes back, the second is
        // refused too, then the empty queue cancels; each refusal asks the question once.
        d.Fichiers = {csv, csv};
        f.ExporterGroupe();
        QCOMPARE(d.Questions, (QStringList{question, question}));
        // After a refusal the dialog comes back proposing the refused name, extension included, in
        // its folder.
        QCOMPARE(d.NomsProposes.mid(d.NomsProposes.size() - 2), (QStringList{"Professeurs.CSV", "Professeurs.CSV"}));
        QCOMPARE(d.DossiersProposes.last(), dossier.path());
        // Both refusals left the old content.
        QCOMPARE(Lire(csv), QByteArray("ancien"));
        d.Reponse = true;
        d.Fichiers = {csv};
        f.ExporterGroupe();
        // Accepted: a third question, then the file holds the export.
        QCOMPARE(d.Questions.size(), 3);
        QVERIFY(Lire(csv).startsWith("Groupe primaire;"));

        // The points to check saved over a file: the same question.
        d.Reponse = false;
        d.Fichiers = {csv};
        // The points-to-check list saved over the same file: the same question, refused, so the
        // export stays and the empty queue then cancels.
        f.OngletControles()->Enregistrer();
        QCOMPARE(d.Titres.last(), QStringLiteral("Choisir le fichier des points à vérifier"));
        QCOMPARE(d.Questions.size(), 4);
        QCOMPARE(d.Questions.last(), question);
        QVERIFY(Lire(csv).startsWith("Groupe primaire;"));
    }

    // The real boxes: the replace question defaults to Annuler.
    void questionDeRemplacement()
    {
        // The real boxes, answered by keys sent from a timer while Remplacer runs its own modal
        // loop.
        TDialoguesStandard dialogues;
        // Escape and Return both answer no, since Return presses the default button, Annuler; R
        // clicks the Remplacer button found by its text.
        for (const auto& [touche, reponse] : {std::pair{Qt::Key_Escape, false}, std::pair{Qt::Key_Return, false},
                                              std::pair{Qt::Key_R, true}}) {
            QString texte, defaut;
            QStringList boutons;
            // Polls every 10 ms, because the box exists only once Remplacer has opened it and is
            // blocking.
            QTimer attente;
            attente.setInterval(10);
            // touche is copied by an init-capture because a structured binding cannot be captured
            // directly before C++20.
            connect(&attente, &QTimer::timeout, &attente, [&, touche = touche] {
                auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!boite || !boite->isVisible())
                    return;
                // Stopped as soon as the box is seen, so the key is sent once.
                attente.stop();
                texte = boite->text();
                defaut = boite->defaultButton()->text();
                for (QAbstractButton* b : boite->buttons()) {
                    boutons << b->text();
                    // The click is posted with singleShot 0 so it runs after this slot returns,
                    // inside the box's loop.
                    if (touche == Qt::Key_R && b->text() == QStringLiteral("&Remplacer"))
                        QTimer::singleShot(0, b, &QAbstractButton::click);
                }
                if (touche != Qt::Key_R)
                    QTest::keyClick(boite, touche);
            });
            attente.start();
            QCOMPARE(dialogues.Remplacer(nullptr, QStringLiteral("/tmp"), {"a.CSV", "b.CSV"}), reponse);
            // The several-files text: a no-break space before ':' and before '?', the names one
            // per line.
            QCOMPARE(texte, QStringLiteral("Ces fichiers existent déjà dans le dossier \"%1\"\u00A0:\na.CSV\nb.CSV\n\n"
                                           "Voulez-vous les remplacer\u00A0?")
                                .arg(QDir::toNativeSeparators(QStringLiteral("/tmp"))));
            // The default button is the one that keeps the files.
            QCOMPARE(defaut, QStringLiteral("Annuler"));
            boutons.sort();
            QCOMPARE(boutons, (QStringList{"&Remplacer", "Annuler"}));
        }
    }

    // What the window shows: a no-break space before : ; ! ? » and after « where a blank was.
    void texteAffiche_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("affiche");
        // A plain blank before ':' becomes a no-break space.
        QTest::newRow("deux points") << "Fonction : ENS" << QStringLiteral("Fonction\u00A0: ENS");
        QTest::newRow("chaque signe") << "a ; b ! c ? d :" << QStringLiteral("a\u00A0; b\u00A0! c\u00A0? d\u00A0:");
        // Signs with no blank before them (a time, a drive, brackets, a word end) are left alone.
        QTest::newRow("sans blanc avant") << "10:30 C:\\x (?) ok!" << "10:30 C:\\x (?) ok!";
        // Two blanks: only the one right before the sign changes.
        QTest::newRow("deux blancs") << "a  :" << QStringLiteral("a \u00A0:");
        QTest::newRow("deja insecable") << QStringLiteral("a\u00A0: b") << QStringLiteral("a\u00A0: b");
        // A sign at the very start has no blank before it, so nothing changes.
        QTest::newRow("en tete") << ": a" << ": a";
        QTest::newRow("vide") << "" << "";
        // Guillemets get a no-break space inside them, after « and before », as well as before
        // ';'.
        QTest::newRow("guillemets") << "menu « Charger » ; « a »" << QStringLiteral("menu «\u00A0Charger\u00A0»\u00A0; «\u00A0a\u00A0»");
        QTest::newRow("guillemets en tete") << "« a »" << QStringLiteral("«\u00A0a\u00A0»");
    }
    void texteAffiche()
    {
        QFETCH(QString, texte);
        QFETCH(QString, affiche);
        QCOMPARE(TexteAffiche(texte), affiche);
    }

    // A remembered place that the screens no longer show whole is moved back onto one.
    void placeDansLesEcrans_data()
    {
        QTest::addColumn<QRect>("fenetre");
        QTest::addColumn<QRect>("attendue");
        // Screens: 1920×1040 at the origin, 1280×1000 at its right.
        QTest::addRow("dans l'écran") << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
        // Its left part is on the first screen and its right part on the second; together they
        // show it whole, so it stays.
        QTest::addRow("à cheval sur deux écrans") << QRect(1500, 100, 800, 600) << QRect(1500, 100, 800, 600);
        // x 3500 lies beyond both screens, which end at 3200; it is moved onto the first screen
        // with its right edge at 1920: 1920 − 800 = 1120, y unchanged.
        QTest::addRow("écran disparu") << QRect(3500, 200, 800, 600) << QRect(1120, 200, 800, 600);
        // Its bottom at 1300 passes the second screen's 1000; it is moved up to 1000 − 600 = 400.
        QTest::addRow("déborde en bas du second") << QRect(2000, 700, 800, 600) << QRect(2000, 400, 800, 600);
        // Larger than the first screen: it takes that screen's whole rectangle.
        QTest::addRow("plus grand qu'un écran") << QRect(-50, -50, 2500, 1400) << QRect(0, 0, 1920, 1040);
        // Its top at 1100 is below the first screen's 1040, and x 100–900 lies left of the second;
        // it is moved up on the first screen to 1040 − 600 = 440.
        QTest::addRow("sous le premier, hors du second") << QRect(100, 1100, 800, 600) << QRect(100, 440, 800, 600);
    }
    void placeDansLesEcrans()
    {
        QFETCH(QRect, fenetre);
        QFETCH(QRect, attendue);
        QCOMPARE(PlaceDansLesEcrans(fenetre, {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1000)}), attendue);
    }

    // FiltresQt turns the window's label|pattern list into Qt's "label (patterns)" form, one entry
    // per pair.
    void filtresDesDialogues()
    {
        // Extensions in either case; "all files" shows names without a dot too.
        QCOMPARE(FiltresQt(QStringLiteral("Fichier XML|*.XML|Tous les fichiers|*.*")),
                 (QStringList{"Fichier XML (*.XML *.xml)", "Tous les fichiers (*)"}));
    }

    void listeDePrenomsDuDossier()
    {
        QTemporaryDir dossier;
        // A single-byte file without a mark; its second line has a tab between two words.
        EcrireFichier(dossier.filePath("PrenomsAccentues.TXT"), "Chlo\xeb\r\nJos\xe9\tX\r\n");
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        // The tab comes back as a run of blanks.
        QCOMPARE(f.OngletPrenoms()->Prenoms(), (QStringList{QStringLiteral("Chloë"), QStringLiteral("José    X")}));
        // Used exactly as typed: a no-break space stays one, as in the command-line tool.
        f.OngletPrenoms()->Editeur()->setPlainText(QStringLiteral("Jean\u00A0Noël\nLéa"));
        // The no-break space stays a single U+00A0 and is not turned into a blank.
        QCOMPARE(f.OngletPrenoms()->Prenoms(), (QStringList{QStringLiteral("Jean\u00A0Noël"), QStringLiteral("Léa")}));
    }

    void enregistrementDesPrenoms_data()
    {
        // The file as found before the window starts; an empty value means no file at all.
        QTest::addColumn<QByteArray>("lu");
        QTest::addColumn<QByteArray>("ecrit"); // once "Zoé" is added
        // A single-byte file is saved in that encoding, with CRLF.
        QTest::newRow("Windows-1252") << QByteArray("Chlo\xeb\r\n") << QByteArray("Chlo\xeb\r\nZo\xe9\r\n");
        // A UTF-8 file without a mark stays without one, and its LF lines are written with CRLF.
        QTest::newRow("UTF-8") << QByteArray("Chlo\xc3\xab\n") << QByteArray("Chlo\xc3\xab\r\nZo\xc3\xa9\r\n");
        // 2 bytes of mark plus 4 characters of 2 bytes make 10; after the edit, 9 characters make
        // 2 + 18 = 20.
        QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe" "C\0\xeb\0\r\0\n\0", 10)
                                   << QByteArray("\xff\xfe" "C\0\xeb\0\r\0\n\0Z\0o\0\xe9\0\r\0\n\0", 20);
        // No file: the built-in list plus the added name, in UTF-8 with its mark.
        QTest::newRow("none: UTF-8 with its mark") << QByteArray() << QByteArray();
    }
    void enregistrementDesPrenoms()
    {
        QFETCH(QByteArray, lu);
        QFETCH(QByteArray, ecrit);
        QTemporaryDir dossier;
        const QString fichier = dossier.filePath("PrenomsAccentues.TXT");
        // An empty row value means no file is written.
        if (!lu.isEmpty())
            EcrireFichier(fichier, lu);
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        QPlainTextEdit* editeur = f.OngletPrenoms()->Editeur();
        // Saved from its own tab only.
        QVERIFY(!f.ActionEnregistrerPrenoms()->isEnabled());
        // The save action is enabled only while the first-name tab is current.
        f.Onglets()->setCurrentWidget(f.OngletPrenoms());
        QVERIFY(f.ActionEnregistrerPrenoms()->isEnabled());
        QCOMPARE(f.ActionEnregistrerPrenoms()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        editeur->moveCursor(QTextCursor::End);
        // Typed at the end after a line break, so it becomes a new last name.
        editeur->insertPlainText(QStringLiteral("\nZoé"));
        if (ecrit.isEmpty()) // the built-in list, written in UTF-8 with its mark
            ecrit = "\xEF\xBB\xBF" + (f.OngletPrenoms()->Prenoms().join("\r\n") + "\r\n").toUtf8();
        f.ActionEnregistrerPrenoms()->trigger();
        QCOMPARE(Lire(fichier), ecrit);
        // Saving clears the modified state.
        QVERIFY(!f.OngletPrenoms()->Modifiee());
        // Read back as it was saved.
        TDialoguesTest d2;
        // A second window on the same folder reads the file and gets the same list, so what was
        // saved reads back as it was.
        TFenetrePrincipale g(&d2, dossier.path());
        QCOMPARE(g.OngletPrenoms()->Prenoms(), f.OngletPrenoms()->Prenoms());
    }

    void questionALaFermetureSiPrenomsModifies_data()
    {
        // Answer to the close question, whether the window must end hidden, and whether the file
        // must hold the change.
        QTest::addColumn<int>("choix");
        QTest::addColumn<bool>("fermee");
        QTest::addColumn<bool>("enregistree");
        QTest::newRow("Annuler") << int(IDialogues::Annuler) << false << false;
        QTest::newRow("Ne pas enregistrer") << int(IDialogues::NePasEnregistrer) << true << false;
        QTest::newRow("Enregistrer") << int(IDialogues::Enregistrer) << true << true;
    }
    void questionALaFermetureSiPrenomsModifies()
    {
        QFETCH(int, choix);
        QFETCH(bool, fermee);
        QFETCH(bool, enregistree);
        QTemporaryDir dossier;
        const QString fichier = EcrireFichier(dossier.filePath("PrenomsAccentues.TXT"), "Chlo\xeb\r\n");
        TDialoguesTest d;
        d.ChoixEnregistrement = IDialogues::TChoixEnregistrement(choix);
        TFenetrePrincipale f(&d, dossier.path());
        f.show();
        // Unchanged: no question.
        f.close();
        // An unchanged list asks nothing on close.
        QVERIFY(d.Questions.isEmpty());
        // Shown again after that close, to type into the list.
        f.show();
        QPlainTextEdit* editeur = f.OngletPrenoms()->Editeur();
        f.Onglets()->setCurrentWidget(f.OngletPrenoms());
        editeur->setFocus();
        // Typed where the cursor is, before the single name, so "Zo" joins it on the same line.
        QTest::keyClicks(editeur, "Zo");
        // Tab moves the focus on and types nothing.
        QTest::keyClick(editeur, Qt::Key_Tab);
        // Still one name: the typing joined the first line.
        QCOMPARE(f.OngletPrenoms()->Prenoms(), QStringList{"ZoChloë"});
        f.close();
        QCOMPARE(d.Questions, QStringList{"La liste des prénoms a été modifiée.\nEnregistrer les modifications ?"});
        // Annuler keeps the window up; the two other answers close it.
        QCOMPARE(!f.isVisible(), fermee);
        // Saved in the file's own single-byte encoding with CRLF, or left as it was.
        QCOMPARE(Lire(fichier), enregistree ? QByteArray("ZoChlo\xeb\r\n") : QByteArray("Chlo\xeb\r\n"));
        if (!fermee) {
            // After Annuler the list is still marked modified; closing again with Ne pas
            // enregistrer ends the test with the window closed.
            QVERIFY(f.OngletPrenoms()->Modifiee());
            d.ChoixEnregistrement = IDialogues::NePasEnregistrer;
            f.close();
            QVERIFY(!f.isVisible());
        }
    }

    void pointsAVerifierDansLeBilanEtLOnglet()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        QPlainTextEdit* liste = f.OngletControles()->Liste();
        const int onglet = f.Onglets()->indexOf(f.OngletControles());
        // The list is read-only, and the save button stays disabled while there is nothing in it.
        QVERIFY(liste->isReadOnly());
        QVERIFY(!f.OngletControles()->BoutonEnregistrer()->isEnabled());

        // The staff file's one point: a service naming an identifier that no person has.
        const QString ligneInconnu = QStringLiteral(
            "ENSEIGNANT ID 9 : le service de la classe 2A nomme cet identifiant d'enseignant, qu'aucune personne du "
            "fichier ne porte\n");
        // The pupils file's three points: a missing date for one pupil, and for another both a
        // missing national identifier and a missing date.
        const QString lignesEleves =
            QStringLiteral("Mme COEUR Chlœe (3A/B), ID_NATIONAL 111 : pas de date de naissance\n"
                           "M. MARTIN Paul (3a_b), ELEVE_ID 2 : pas d'ID_NATIONAL\n"
                           "M. MARTIN Paul (3a_b), ELEVE_ID 2 : pas de date de naissance\n");
        // The count closes the summary; the lines are its details.
        f.ImporterFichier(TGenreImport::Personnels,
                          EcrireFichier(dossier.filePath("sts.xml"), PersonnelsEnseignantInconnu()));
        // The count closes the text after a blank line; the lines themselves go to Details.
        QVERIFY(d.Informations.last().endsWith(QStringLiteral("\n1 Professeurs\n\n1 point à vérifier")));
        QCOMPARE(d.Details.last(), ligneInconnu);
        // ElevesTroisClasses is the pupils fixture whose three points are listed above.
        const QString eleves = EcrireFichier(dossier.filePath("eleves.xml"), ElevesTroisClasses);
        f.ImporterFichier(TGenreImport::Eleves, eleves);
        QVERIFY(d.Informations.last().endsWith(QStringLiteral("non repris : 0\n\n3 points à vérifier")));
        QCOMPARE(d.Details.last(), lignesEleves);

        // The tab keeps both imports' points; a refused file leaves it alone.
        QCOMPARE(liste->toPlainText(), lignesEleves + ligneInconnu);
        // The view holds the text as TexteAffiche makes it, with no-break spaces and paragraph
        // separators, while toPlainText gives back the plain lines.
        QCOMPARE(liste->document()->toRawText(), TexteAffiche(lignesEleves + ligneInconnu).replace(u'\n', QChar::ParagraphSeparator));
        QVERIFY(liste->document()->toRawText().contains(QStringLiteral("111\u00A0: pas de date")));
        // The tab title counts the points of both imports.
        QCOMPARE(f.Onglets()->tabText(onglet), QStringLiteral("Contrôles (4)"));
        // A pupils file loaded as a staff export is refused with an error, and the points stay as
        // they were.
        f.ImporterFichier(TGenreImport::Personnels, eleves);
        QVERIFY(!d.Erreurs.isEmpty());
        QCOMPARE(liste->toPlainText(), lignesEleves + ligneInconnu);

        f.OngletControles()->BoutonCopier()->click();
        // Copy gives the plain lines, without the display's no-break spaces.
        QCOMPARE(QGuiApplication::clipboard()->text(), lignesEleves + ligneInconnu);
        const QString texte = dossier.filePath("points.txt");
        d.Fichiers.push_back(texte);
        f.OngletControles()->BoutonEnregistrer()->click();
        QCOMPARE(d.Filtres.last(), QStringLiteral("Fichier texte|*.TXT|Tous les fichiers|*.*"));
        // Saved as UTF-8.
        QCOMPARE(Lire(texte), (lignesEleves + ligneInconnu).toUtf8());

        // A clean staff file replaces the staff's points only, and its box has no details.
        f.ImporterFichier(TGenreImport::Personnels, EcrireFichier(dossier.filePath("sts2.xml"), Personnels));
        // A staff file with no point gives empty Details; the staff's earlier point leaves the
        // list while the pupils' points stay.
        QVERIFY(d.Informations.last().endsWith(QStringLiteral("\n1 Professeurs")));
        QCOMPARE(d.Details.last(), QString());
        QCOMPARE(liste->toPlainText(), lignesEleves);

        // Files of two establishments: the box itself says so, before the count.
        f.ImporterFichier(TGenreImport::Eleves,
                          EcrireFichier(dossier.filePath("autres.xml"),
                                        QByteArray(ElevesTroisClasses)
                                            .replace("<DONNEES>", "<PARAMETRES><UAJ>0999999Z</UAJ></PARAMETRES><DONNEES>")));
        // The warning about two establishments comes between the import figures and the count.
        QVERIFY2(d.Informations.last().endsWith(
                     QStringLiteral("non repris : 0\n\nAttention : l'export des élèves est celui de l'établissement "
                                    "0999999Z, l'export des personnels celui de 0990001X.\n\n4 points à vérifier")),
                 qPrintable(d.Informations.last()));
    }

    void importElevesDepuisArchive()
    {
        const QString archive = QStringLiteral(PLEXA_SAMPLES "/ExportXML_ElevesSansAdresses.zip");
        // The archive is made by the build; without it the test is skipped.
        if (!QFile::exists(archive))
            QSKIP("sample archive not built");
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        d.Fichiers.push_back(archive);
        f.ImporterEleves();
        // Pupils dialog: its title, a filter listing the zipped export first, and a proposed name.
        QCOMPARE(d.Titres.last(), QStringLiteral("Choisir l'export des élèves"));
        QCOMPARE(d.Filtres.last(), QStringLiteral("Fichier XML Zippé|*.ZIP|Fichier XML|*.XML|Tous les fichiers|*.*"));
        QCOMPARE(d.NomsProposes.last(), QStringLiteral("ExportXML_ElevesSansAdresses.zip"));
        QVERIFY(d.Informations.last().startsWith(QStringLiteral("Nombre de classes : ")));
        const TNoeud* eleves = f.Session().GroupeRacine("Eleves");
        QVERIFY(eleves && eleves->NombreEnfants() > 0);
        // The title counts every person under the establishment node.
        QVERIFY(f.windowTitle().endsWith(QStringLiteral(":: %1 utilisateurs").arg(NombreUsers(f.Session().NoeudEtablissement))));
        QVERIFY(NombreUsers(f.Session().NoeudEtablissement) > 0);

        // Cancelling the next load keeps the pupils and the caption.
        const QString titre = f.windowTitle();
        // The queue is empty, so the dialog is cancelled and nothing changes.
        f.ImporterEleves();
        QCOMPARE(f.Session().GroupeRacine("Eleves"), eleves);
        QCOMPARE(f.windowTitle(), titre);

        // An archive that cannot be opened: an error box and nothing else.
        const QString faux = EcrireFichier(dossier.filePath("faux.zip"), "pas une archive");
        d.Fichiers.push_back(faux);
        // A file named .zip that is not an archive: one error naming its path, no summary, tree
        // and title unchanged.
        const int infos = d.Informations.size();
        f.ImporterEleves();
        QCOMPARE(d.Informations.size(), infos);
        QVERIFY(d.Erreurs.last().contains(faux));
        QCOMPARE(f.Session().GroupeRacine("Eleves"), eleves);
        QCOMPARE(f.windowTitle(), titre);
    }

    // The disciplines' list from the keyboard and the mouse: each does what its popup item does.
    void clavierDesDisciplines_data()
    {
        QTest::addColumn<int>("touche"); // 0: a double click on the row
        QTest::addColumn<int>("modificateur");
        QTest::addColumn<QString>("titre"); // of the discipline dialog; empty: the deletion question
        // Enter, keypad Enter, F2 and a double click open the edit dialog; Insert opens the add
        // dialog; Delete asks the deletion question instead.
        QTest::newRow("Entrée") << int(Qt::Key_Return) << int(Qt::NoModifier) << "Modifier la discipline";
        // Keypad Enter carries KeypadModifier, as Qt reports keys from the keypad.
        QTest::newRow("Entrée du pavé") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Modifier la discipline";
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << "Modifier la discipline";
        QTest::newRow("double clic") << 0 << int(Qt::NoModifier) << "Modifier la discipline";
        QTest::newRow("Inser") << int(Qt::Key_Insert) << int(Qt::NoModifier) << "Ajouter une discipline";
        QTest::newRow("Suppr") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "";
    }
    void clavierDesDisciplines()
    {
        QFETCH(int, touche);
        QFETCH(int, modificateur);
        QFETCH(QString, titre);
        QTemporaryDir dossier;
        TListeDiscco liste;
        // One discipline record with code L1300, saved so that the new window loads it.
        auto record = std::make_unique<TDiscco>();
        record->DefinirCode("L1300");
        liste.Ajouter(std::move(record));
        QVERIFY(SauverDISCCO(liste, dossier.filePath("DISCCO.XML")).isEmpty());
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Made active and focused so key events reach the list.
        QApplication::setActiveWindow(&f);
        f.Onglets()->setCurrentWidget(f.OngletDisciplines());
        QTreeWidget* lv = f.OngletDisciplines()->Liste();
        lv->topLevelItem(0)->setSelected(true);
        lv->setFocus();
        // Focus arrives through the event loop, hence the retrying check.
        QTRY_VERIFY(lv->hasFocus());
        QString ouvert;
        // The queued edit records the dialog's title and refuses, so nothing is saved.
        d.Editions.push_back([&](TDiscco&) {
            ouvert = f.OngletDisciplines()->Dialogue()->windowTitle();
            return false;
        });
        if (touche == 0)
        {
            // A real double click: a click, then the second press.
            const QPoint p = lv->visualItemRect(lv->topLevelItem(0)).center();
            QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, p);
        }
        else
            QTest::keyClick(lv, Qt::Key(touche), Qt::KeyboardModifiers(modificateur));
        // Delete opens no dialog, so ouvert stays empty and the question appears instead; Reponse
        // is false, so the record stays.
        QCOMPARE(ouvert, titre);
        QCOMPARE(d.Questions, titre.isEmpty() ? QStringList{"Supprimer la discipline L1300 ?"} : QStringList{});
        // Nothing confirmed: the table as it was.
        QCOMPARE(f.Session().ListeDiscco.Count(), 1);
    }

    void listeDisciplines()
    {
        QTemporaryDir dossier;
        TListeDiscco liste;
        // Adds a record with code, label and abbreviation to the table saved below.
        auto ajouter = [&liste](const char* code, const char* libelle, const char* abreviation) {
            auto d = std::make_unique<TDiscco>();
            d->DefinirCode(code);
            d->DefinirDiscipline(libelle);
            d->DefinirAbreviation(abreviation);
            liste.Ajouter(std::move(d));
        };
        ajouter("L1300", "MATHEMATIQUES", "Maths");
        ajouter("L0100", "PHILOSOPHIE", "Philo");
        ajouter("L0422", "ANGLAIS", "Anglais");
        const QString fichier = dossier.filePath("DISCCO.XML");
        QVERIFY(SauverDISCCO(liste, fichier).isEmpty());

        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        QVERIFY(d.Erreurs.isEmpty());
        // The tab title counts the records.
        QCOMPARE(f.Onglets()->tabText(2), QStringLiteral("Codes disciplines (3)"));
        // The view first lists records sorted by code, whatever order they were added in.
        QCOMPARE(TextesLignes(f.OngletDisciplines()->Liste(), 0), (QStringList{"L0100", "L0422", "L1300"}));

        // Added while sorted by abbreviation: at its place, selected, saved.
        f.OngletDisciplines()->TrierPar(2);
        f.OngletDisciplines()->TrierPar(2);
        QCOMPARE(TextesLignes(f.OngletDisciplines()->Liste(), 2), (QStringList{"Anglais", "Maths", "Philo"}));
        d.Editions.push_back([](TDiscco& r) {
            r.DefinirCode("L1900");
            r.DefinirDiscipline("EDUCATION PHYSIQUE ET SPORTIVE");
            r.DefinirAbreviation("EPS");
            return true;
        });
        // Added while sorted by abbreviation: the new row takes its sorted place and is selected.
        f.OngletDisciplines()->Ajouter();
        QCOMPARE(TextesLignes(f.OngletDisciplines()->Liste(), 2), (QStringList{"Anglais", "EPS", "Maths", "Philo"}));
        QCOMPARE(f.OngletDisciplines()->Liste()->selectedItems().value(0)->text(0), QStringLiteral("L1900"));
        TListeDiscco relue;
        // The file is saved at once and keeps insertion order: the new record is the fourth,
        // whatever the view's sort.
        QCOMPARE(ChargerDISCCO(relue, fichier), 4);
        QCOMPARE(relue.At(3)->CodeTexte(), QStringLiteral("L1900"));
        QCOMPARE(f.Onglets()->tabText(2), QStringLiteral("Codes disciplines (4)"));
        QCOMPARE(f.OngletDisciplines()->Dialogue()->windowTitle(), QStringLiteral("Ajouter une discipline"));

        // A cancelled edit changes nothing.
        d.Editions.push_back([](TDiscco& r) {
            // The queued edit changes the code, then refuses; the table's record keeps L1900, so a
            // refused edit does not reach it.
            r.DefinirCode("XXXXX");
            return false;
        });
        f.OngletDisciplines()->Modifier();
        QCOMPARE(f.OngletDisciplines()->Dialogue()->windowTitle(), QStringLiteral("Modifier la discipline"));
        QCOMPARE(f.OngletDisciplines()->Liste()->selectedItems().value(0)->text(0), QStringLiteral("L1900"));
        QCOMPARE(f.Session().ListeDiscco.At(3)->CodeTexte(), QStringLiteral("L1900"));

        // Sorted by code, a new code moves the row; the record of the table is the one changed.
        f.OngletDisciplines()->TrierPar(0);
        // Sorted by code, the first row is L0100.
        f.OngletDisciplines()->Liste()->clearSelection();
        f.OngletDisciplines()->Liste()->topLevelItem(0)->setSelected(true); // L0100
        d.Editions.push_back([](TDiscco& r) {
            r.DefinirCode("Z0100");
            r.DefinirAbreviation("Philosophie");
            return true;
        });
        f.OngletDisciplines()->Modifier();
        // Z0100 now sorts last, so the row moves; the new abbreviation shows in column 2.
        QCOMPARE(TextesLignes(f.OngletDisciplines()->Liste(), 0), (QStringList{"L0422", "L1300", "L1900", "Z0100"}));
        QCOMPARE(f.OngletDisciplines()->Liste()->topLevelItem(3)->text(2), QStringLiteral("Philosophie"));
        // Table record 1 was added second as L0100, so the edit changed that very record.
        QCOMPARE(f.Session().ListeDiscco.At(1)->CodeTexte(), QStringLiteral("Z0100"));
        // The lookup by code also matches the lower-case z0100.
        QCOMPARE(AbreviationDiscipline(f.Session().ListeDiscco, "z0100"), QStringLiteral("Philosophie"));

        // Deleted once the question is answered Oui, and saved; Non keeps it.
        d.Reponse = false;
        // Refused: the question names the code and nothing is deleted.
        f.OngletDisciplines()->Supprimer();
        QCOMPARE(d.Questions.last(), QStringLiteral("Supprimer la discipline Z0100 ?"));
        QCOMPARE(f.Session().ListeDiscco.Count(), 4);
        d.Reponse = true;
        // Accepted: the row leaves the view and the saved file holds three records.
        f.OngletDisciplines()->Supprimer();
        QCOMPARE(TextesLignes(f.OngletDisciplines()->Liste(), 0), (QStringList{"L0422", "L1300", "L1900"}));
        TListeDiscco apres;
        QCOMPARE(ChargerDISCCO(apres, fichier), 3);
        QCOMPARE(f.Session().ListeDiscco.Count(), 3);
        QCOMPARE(f.Onglets()->tabText(2), QStringLiteral("Codes disciplines (3)"));

        // Nothing selected: nothing happens.
        f.OngletDisciplines()->Liste()->clearSelection();
        // With no selection, Supprimer and Modifier change nothing.
        f.OngletDisciplines()->Supprimer();
        f.OngletDisciplines()->Modifier();
        QCOMPARE(f.Session().ListeDiscco.Count(), 3);
    }

    void dialogueDiscipline()
    {
        TDialoguesTest d;
        // The dialog on its own, with the fake boxes for its errors.
        TDialogueDiscipline fiche(&d);
        QPushButton* ok = fiche.Boutons()->button(QDialogButtonBox::Ok);
        TDiscco r;
        fiche.Charger(r);
        fiche.show();
        // OK needs a code other than blanks; each box takes what the table stores.
        QVERIFY(!ok->isEnabled());
        // Two blanks: OK stays off and Return does not close the dialog.
        QTest::keyClicks(fiche.ChampCode(), "  ");
        QVERIFY(!ok->isEnabled());
        QTest::keyClick(fiche.ChampCode(), Qt::Key_Return);
        QVERIFY(fiche.isVisible());
        fiche.ChampCode()->clear();
        // The code field takes 5 characters, so "AB<C>" is kept; Restituer then drops '<' and '>'
        // and stores ABC.
        QTest::keyClicks(fiche.ChampCode(), "AB<C>DEFG");
        QVERIFY(ok->isEnabled());
        QTest::keyClicks(fiche.ChampDiscipline(), QString(100, u'x'));
        // 100 typed characters are cut to what the table can store.
        QCOMPARE(fiche.ChampDiscipline()->text().size(), TDiscco::CapaciteDiscipline);
        fiche.ChampDiscipline()->setText("Arts & <b>lettres</b>");
        QTest::keyClick(fiche.ChampDiscipline(), Qt::Key_Return); // Enter acts as OK
        QCOMPARE(fiche.result(), QDialog::Accepted);
        QVERIFY(!fiche.isVisible());
        fiche.Restituer(r);
        QCOMPARE(r.CodeTexte(), QStringLiteral("ABC"));
        // Angle brackets are dropped from the label as well: "Arts & <b>lettres</b>" becomes "Arts
        // & blettres/b".
        QCOMPARE(r.DisciplineTexte(), QStringLiteral("Arts & blettres/b"));

        // A code another row has is refused with a message; the dialog stays open.
        fiche.DefinirCodePris([](const QString& code) { return code == QLatin1String("L13"); });
        // DefinirCodePris lets the dialog refuse a code another row holds.
        fiche.Charger(r);
        fiche.show();
        // The leading blank is trimmed before the check, so " L13" is taken as L13.
        fiche.ChampCode()->setText(" L13");
        QTest::keyClick(fiche.ChampCode(), Qt::Key_Return);
        QVERIFY(fiche.isVisible());
        QCOMPARE(d.Erreurs.value(0), QStringLiteral("Le code \"L13\" est déjà dans la table des disciplines."));
        // A free code is accepted and the dialog closes.
        fiche.ChampCode()->setText("L1400");
        QTest::keyClick(fiche.ChampCode(), Qt::Key_Return);
        QVERIFY(!fiche.isVisible());

        // Escape, Enter on a focused Annuler, the close box after an earlier OK: each cancels.
        const std::function<void()> annulations[] = {
            [&] { QTest::keyClick(fiche.ChampDiscipline(), Qt::Key_Escape); },
            [&] {
                // Focus on Annuler, so Return presses it rather than OK.
                QPushButton* annuler = fiche.Boutons()->button(QDialogButtonBox::Cancel);
                annuler->setFocus();
                QTest::keyClick(annuler, Qt::Key_Return);
            },
            [&] { fiche.close(); },
        };
        for (const auto& annuler : annulations) {
            // Loaded and shown before each way, so result() reflects only the way just used.
            fiche.Charger(r);
            fiche.show();
            annuler();
            QCOMPARE(fiche.result(), QDialog::Rejected);
            QVERIFY(!fiche.isVisible());
        }
    }

    void dialogueReglagesComptes()
    {
        TDialoguesTest d;
        TDialogueReglagesComptes dialogue(&d);
        TReglagesComptes r;
        r.DomaineMessagerie = QStringLiteral("avant.fr");
        dialogue.Charger(r);
        dialogue.show();
        // Defaults: the prenom.nom model, a length between 8 and 64 starting at 20, and a default
        // LDAP base; the domain comes from r.
        QCOMPARE(dialogue.ChampModele()->currentData().toString(), QStringLiteral("prenom.nom"));
        QCOMPARE(dialogue.ChampLongueur()->minimum(), 8);
        QCOMPARE(dialogue.ChampLongueur()->maximum(), 64);
        QCOMPARE(dialogue.ChampLongueur()->value(), 20);
        QCOMPARE(dialogue.ChampDomaine()->text(), QStringLiteral("avant.fr"));
        QCOMPARE(dialogue.ChampBaseLDAP()->text(), QStringLiteral("dc=etablissement,dc=local"));

        // Each refused value keeps the dialog open with the message of the command line and the file.
        dialogue.ChampModele()->setCurrentIndex(dialogue.ChampModele()->findData(QStringLiteral("nom.prenom")));
        // Four fields changed at once; the domain is checked first, its error is shown, and focus
        // moves to its field.
        dialogue.ChampLongueur()->setValue(12);
        dialogue.ChampDomaine()->setText(QStringLiteral("exemple"));
        dialogue.ChampBaseLDAP()->setText(QStringLiteral("dc=a, dc=b"));
        QTest::keyClick(dialogue.ChampBaseLDAP(), Qt::Key_Return);
        QVERIFY(dialogue.isVisible());
        QCOMPARE(d.Erreurs.size(), 1);
        QVERIFY2(d.Erreurs[0].startsWith(QStringLiteral("DomaineMessagerie : « exemple » n'est pas un domaine")),
                 qPrintable(d.Erreurs[0]));
        QCOMPARE(dialogue.focusWidget(), dialogue.ChampDomaine());
        // Blanks around the domain are accepted and trimmed.
        dialogue.ChampDomaine()->setText(QStringLiteral(" lycee-exemple.fr "));
        QTest::keyClick(dialogue.ChampDomaine(), Qt::Key_Return);
        QVERIFY(dialogue.isVisible());
        // Then the base DN with a blank after the comma is refused.
        QVERIFY2(d.Erreurs.value(1).startsWith(QStringLiteral("BaseLDAP : « dc=a, dc=b » n'est pas un DN valide")),
                 qPrintable(d.Erreurs.value(1)));
        // While a value is refused, Reglages still returns the settings loaded.
        QCOMPARE(dialogue.Reglages(), r);
        // Every value valid: accepted, with no further error.
        dialogue.ChampBaseLDAP()->setText(QStringLiteral("ou=Lycée,dc=exemple,dc=fr"));
        QTest::keyClick(dialogue.ChampBaseLDAP(), Qt::Key_Return);
        QCOMPARE(dialogue.result(), QDialog::Accepted);
        QVERIFY(!dialogue.isVisible());
        QCOMPARE(d.Erreurs.size(), 2);
        TReglagesComptes attendu;
        attendu.ModeleLogin = TModeleLogin::NomPrenom;
        attendu.LongueurLogin = 12;
        attendu.DomaineMessagerie = QStringLiteral("lycee-exemple.fr");
        attendu.BaseLDAP = QStringLiteral("ou=Lycée,dc=exemple,dc=fr");
        QCOMPARE(dialogue.Reglages(), attendu);

        // Escape cancels.
        dialogue.Charger(attendu);
        // Escape on a field rejects the dialog.
        dialogue.show();
        QTest::keyClick(dialogue.ChampDomaine(), Qt::Key_Escape);
        QCOMPARE(dialogue.result(), QDialog::Rejected);
    }

    void reglagesComptesDeLaFenetre()
    {
        QTemporaryDir dossier;
        const QString config = dossier.filePath("PLEXAExport.xml");
        TDialoguesTest d;
        {
            TFenetrePrincipale f(&d, dossier.path());
            // The settings item is in the Options menu.
            QVERIFY(f.MenuOptions()->actions().contains(f.ActionReglagesComptes()));
            // Cancelled: nothing changes.
            f.ActionReglagesComptes()->trigger();
            // No SaisieComptes yet, so the dialog is left as it opened and the settings stay the
            // defaults.
            QCOMPARE(d.EditionsComptes, 1);
            QVERIFY(f.Session().Options.Comptes == TReglagesComptes());
            // Changes model, length and domain, then Return on a field accepts.
            d.SaisieComptes = [](TDialogueReglagesComptes* dialogue) {
                dialogue->ChampModele()->setCurrentIndex(dialogue->ChampModele()->findData(QStringLiteral("p.nom")));
                dialogue->ChampLongueur()->setValue(16);
                dialogue->ChampDomaine()->setText(QStringLiteral("college.fr"));
                QTest::keyClick(dialogue->ChampDomaine(), Qt::Key_Return);
            };
            f.ActionReglagesComptes()->trigger();
            // Accepted settings reach the session at once.
            QCOMPARE(f.Session().Options.Comptes.LongueurLogin, 16);
            {
                // Another window on the folder only reads it: no settings dialog there.
                TDialoguesTest d2;
                TFenetrePrincipale seconde(&d2, dossier.path());
                // The second window is read-only: its item is disabled, and the method called
                // directly opens no dialog.
                QVERIFY(!seconde.ActionReglagesComptes()->isEnabled());
                seconde.ModifierReglagesComptes();
                QCOMPARE(d2.EditionsComptes, 0);
            }
            // Closing the first window writes the options file; the base DN nobody changed reads
            // back as the default.
            f.close();
        }
        TOptions relues;
        LireConfiguration(config, relues);
        QCOMPARE(relues.Comptes.ModeleLogin, TModeleLogin::PNom);
        QCOMPARE(relues.Comptes.LongueurLogin, 16);
        QCOMPARE(relues.Comptes.DomaineMessagerie, QStringLiteral("college.fr"));
        QCOMPARE(relues.Comptes.BaseLDAP, QStringLiteral("dc=etablissement,dc=local"));
    }

    void vueGardeeAuFilDesImports()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.show();
        // The sample staff export, loaded directly.
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        TNoeud* profs = f.Session().GroupeRacine("Professeurs");
        QVERIFY(profs && profs->NombreEnfants() > 0);
        TNoeud* discipline = profs->Enfant(0);
        const QString texteDiscipline = discipline->Texte(), textePersonne = discipline->Enfant(0)->Texte();
        f.OngletUtilisateurs()->Vue()->expand(f.OngletUtilisateurs()->IndexDe(profs));
        f.OngletUtilisateurs()->Vue()->expand(f.OngletUtilisateurs()->IndexDe(discipline));
        // Two levels opened and a person selected before the next imports.
        f.OngletUtilisateurs()->Selectionner(discipline->Enfant(0));

        // The pupils come beside: the staff's nodes stay as they were shown.
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        // Loading pupils adds a group and leaves the staff's node itself in place, so its view
        // state needs no restoring.
        QVERIFY(f.Session().GroupeRacine("Eleves"));
        QCOMPARE(f.Session().GroupeRacine("Professeurs"), profs);
        QVERIFY(f.OngletUtilisateurs()->Vue()->isExpanded(f.OngletUtilisateurs()->IndexDe(discipline)));
        QCOMPARE(f.OngletUtilisateurs()->NoeudSelectionne(), discipline->Enfant(0));

        // The staff again: new nodes in place of the former ones, opened and selected as they were.
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        // Reloading the staff makes new nodes; opened rows and the selection are found again by
        // their texts.
        TNoeud* nouveau = f.Session().GroupeRacine("Professeurs");
        QVERIFY(nouveau != profs);
        TNoeud* nouvelleDiscipline = nouveau->ChercheFils(texteDiscipline);
        QVERIFY(f.OngletUtilisateurs()->Vue()->isExpanded(f.OngletUtilisateurs()->IndexDe(nouveau)));
        QVERIFY(f.OngletUtilisateurs()->Vue()->isExpanded(f.OngletUtilisateurs()->IndexDe(nouvelleDiscipline)));
        // The pupils' group was never opened and stays closed.
        QVERIFY(!f.OngletUtilisateurs()->Vue()->isExpanded(f.OngletUtilisateurs()->IndexDe(f.Session().GroupeRacine("Eleves"))));
        QVERIFY(f.OngletUtilisateurs()->NoeudSelectionne());
        QCOMPARE(f.OngletUtilisateurs()->NoeudSelectionne()->Texte(), textePersonne);
        QCOMPARE(f.OngletUtilisateurs()->NoeudSelectionne()->Parent(), nouvelleDiscipline);

        // A selected group that an import replaces: the new group is selected, not a neighbour.
        f.OngletUtilisateurs()->Selectionner(f.Session().GroupeRacine("Eleves"));
        // The group selected before it was replaced: the new group is selected after.
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        QCOMPARE(f.OngletUtilisateurs()->NoeudSelectionne(), f.Session().GroupeRacine("Eleves"));
    }

    void bilanApresLeGroupeAffiche()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.show();
        QStringList vus;
        // Runs as the summary box opens and records the pupils' row only if it is in the view with
        // a visible rectangle and the wait window is already gone.
        d.AvantInformation = [&] {
            const TNoeud* eleves = f.Session().GroupeRacine("Eleves");
            const QModelIndex i = f.OngletUtilisateurs()->IndexDe(eleves);
            if (eleves && i.isValid() && f.OngletUtilisateurs()->Vue()->visualRect(i).isValid() && !f.FenetreAttente()->isVisible())
                vus << i.data().toString();
        };
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        QCOMPARE(d.Informations.size(), 1);
        // Exactly one summary, shown after the new group was on screen.
        QCOMPARE(vus, QStringList{"Eleves"});
    }

    void annulerDepuisLaFenetreAttente()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.show();
        // Two imports first, so there is a tree to keep through the cancelled ones.
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);

        // The close box only hides the wait window: the import goes on.
        bool cachee = false;
        // This slot runs while the import inserts rows, so the close box is pressed mid-import.
        auto fermeture = connect(f.OngletUtilisateurs()->Modele(), &QAbstractItemModel::rowsInserted, &f, [&] {
            f.FenetreAttente()->close();
            cachee = !f.FenetreAttente()->isVisible();
        });
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        disconnect(fermeture);
        QVERIFY(cachee);
        // Three imports completed, each with its summary: hiding the wait window did not stop the
        // third.
        QCOMPARE(d.Informations.size(), 3);

        // Dump and title before the cancelled imports.
        const QString avant = Vidage(f.Session().NoeudEtablissement), titre = f.windowTitle();
        const int infos = d.Informations.size();

        // Annuler, or Escape in the wait window, as soon as the window lives
        // during the import of a file long enough to let it.
        QByteArray eleves = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><BEE_ELEVES><DONNEES><ELEVES>";
        QByteArray structures = "</ELEVES><STRUCTURES>";
        // 20,000 pupils in 40 classes, C0 to C39, enough that the import lets the event loop run
        // before it ends.
        for (int i = 0; i < 20000; ++i) {
            const QByteArray id = QByteArray::number(i);
            eleves += "<ELEVE ELEVE_ID=\"" + id + "\"><NOM_DE_FAMILLE>NOM" + id +
                      "</NOM_DE_FAMILLE><PRENOM>LOU</PRENOM><CODE_SEXE>2</CODE_SEXE></ELEVE>";
            structures += "<STRUCTURES_ELEVE ELEVE_ID=\"" + id + "\"><STRUCTURE><CODE_STRUCTURE>C" +
                          QByteArray::number(i % 40) + "</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE>"
                          "</STRUCTURE></STRUCTURES_ELEVE>";
        }
        const QString fichierLong = EcrireFichier(dossier.filePath("ElevesLong.xml"),
                                            eleves + structures + "</STRUCTURES></DONNEES></BEE_ELEVES>");
        TFenetreAttente* attente = f.FenetreAttente();
        const std::function<void()> arrets[] = {
            [&] { QTest::mouseClick(attente->BoutonAnnuler(), Qt::LeftButton); },
            [&] { QTest::keyClick(attente, Qt::Key_Escape); },
        };
        for (const auto& arreter : arrets) {
            bool arrete = false;
            // Runs at the first moment the import lets the window live.
            QTimer::singleShot(0, &f, [&] {
                // Runs at the import's first pass through the event loop: the menu bar is disabled
                // while it runs, then the stop is sent.
                QVERIFY(!f.menuBar()->isEnabled());
                arreter();
                arrete = true;
            });
            f.ImporterFichier(TGenreImport::Eleves, fichierLong);
            QVERIFY(arrete);
            // Cancelled: tree, title and box count unchanged, wait window hidden, menu bar enabled
            // again.
            QCOMPARE(Vidage(f.Session().NoeudEtablissement), avant);
            QCOMPARE(f.windowTitle(), titre);
            QCOMPARE(d.Informations.size(), infos);
            QVERIFY(!attente->isVisible());
            QVERIFY(f.menuBar()->isEnabled());
        }
    }

    // Two windows on one data folder: the second shows the tables and options
    // read-only and says why; nothing the first saves is lost.
    void deuxFenetresSurUnDossier()
    {
        QTemporaryDir dossier;
        const QString discco = dossier.filePath("DISCCO.XML"), config = dossier.filePath("PLEXAExport.xml");
        TListeDiscco vide;
        // An empty discipline table saved first, so both windows find one.
        QVERIFY(SauverDISCCO(vide, discco).isEmpty());
        TDialoguesTest d1, d2;
        TFenetrePrincipale premiere(&d1, dossier.path());
        // The first window holds the folder and says nothing.
        QVERIFY(d1.Informations.isEmpty());
        {
            TFenetrePrincipale seconde(&d2, dossier.path());
            // The second window tells the user once why it is read-only.
            QCOMPARE(d2.Informations.size(), 1);
            QVERIFY2(d2.Informations[0].startsWith(QStringLiteral("Une autre fenêtre de PLEXA Export utilise déjà le dossier")),
                     qPrintable(d2.Informations[0]));
            QVERIFY(!seconde.ActionOption("AjouterEnteteCSV")->isEnabled());
            QVERIFY(seconde.OngletPrenoms()->Editeur()->isReadOnly());
            QVERIFY(premiere.ActionOption("AjouterEnteteCSV")->isEnabled());
            QVERIFY2(seconde.windowTitle().endsWith(QStringLiteral(" (lecture seule)")), qPrintable(seconde.windowTitle()));
            QVERIFY(!premiere.windowTitle().contains(QStringLiteral("lecture seule")));
            // Ctrl+S on the first-name list saves nothing from the second window.
            seconde.Onglets()->setCurrentWidget(seconde.OngletPrenoms());
            premiere.Onglets()->setCurrentWidget(premiere.OngletPrenoms());
            QVERIFY(!seconde.ActionEnregistrerPrenoms()->isEnabled());
            QVERIFY(premiere.ActionEnregistrerPrenoms()->isEnabled());
            // EnregistrerPrenoms answers false and writes no file.
            QVERIFY(!seconde.EnregistrerPrenoms());
            QVERIFY(!QFile::exists(dossier.filePath("PrenomsAccentues.TXT")));

            d1.Editions.push_back([](TDiscco& r) {
                r.DefinirCode(QStringLiteral("L0100"));
                return true;
            });
            // The first window's addition is saved to the table file.
            premiere.OngletDisciplines()->Ajouter();
            d2.Editions.push_back([](TDiscco& r) {
                r.DefinirCode(QStringLiteral("L9999"));
                return true;
            });
            seconde.OngletDisciplines()->Ajouter();
            // The second window's Ajouter took no edit from its queue.
            QCOMPARE(d2.Editions.size(), size_t(1));
            seconde.close();
        }
        // No options file: the second window closed without writing, and the first is still open.
        QVERIFY(!QFile::exists(config));
        TListeDiscco lue;
        QCOMPARE(ChargerDISCCO(lue, discco), 1);
        // Only the first window's record is in the file.
        QCOMPARE(lue.At(0)->CodeTexte(), QStringLiteral("L0100"));
    }

    // A lock left by a window that cannot be checked from here (another
    // computer, or an old lock that does not say who): the window tells who
    // holds it and offers to take the folder over; a recent lock of unknown
    // holder is only told.
    void verrouQueLonNePeutVerifier_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("ageEnHeures");
        QTest::addColumn<bool>("reponse");
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("repris");
        // A lock naming a process, a program and a computer other than this one.
        const QByteArray autre = "4242\nplexa-export\nposte-cdi-07\n";
        // Rows: lock text, age in hours, answer to the take-over question, whether the question is
        // asked, and whether the folder is taken.
        QTest::newRow("autre ordinateur, repris") << autre << 1 << true << true << true;
        QTest::newRow("autre ordinateur, laissé") << autre << 1 << false << true << false;
        // An unreadable lock old enough asks the question; a recent unreadable one only informs.
        QTest::newRow("illisible et ancien, repris") << QByteArray("?") << 30 << true << true << true;
        QTest::newRow("illisible et récent") << QByteArray("?") << 1 << true << false << false;
    }

    void verrouQueLonNePeutVerifier()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(int, ageEnHeures);
        QFETCH(bool, reponse);
        QFETCH(bool, question);
        QFETCH(bool, repris);
        QTemporaryDir dossier;
        const QString verrou = dossier.filePath(".plexa-export.lock");
        {
            QFile f(verrou);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write(contenu) == contenu.size() && f.flush());
            // The age is set through the modification time.
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * ageEnHeures),
                                  QFileDevice::FileModificationTime));
        }
        TDialoguesTest d;
        d.Reponse = reponse;
        TFenetrePrincipale f(&d, dossier.path());
        QCOMPARE(d.Questions.size(), question ? 1 : 0);
        // For the readable lock the question quotes the computer, the program and the process
        // number from the file.
        if (question && contenu.startsWith("4242"))
            QVERIFY2(d.Questions[0].contains(QStringLiteral("ouverte sur l'ordinateur « poste-cdi-07 » (programme "
                                                            "plexa-export, processus 4242) depuis le")),
                     qPrintable(d.Questions[0]));
        // When no question is asked, one information box appears instead.
        QCOMPARE(d.Informations.size(), question ? 0 : 1);
        QCOMPARE(f.windowTitle().endsWith(QStringLiteral(" (lecture seule)")), !repris);
        QCOMPARE(f.ActionOption("AjouterEnteteCSV")->isEnabled(), repris);
        QFile lu(verrou);
        QVERIFY(lu.open(QIODevice::ReadOnly));
        // A taken lock is rewritten with this process's number on its first line; a lock left
        // alone does not start with it.
        QCOMPARE(lu.readAll().startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'), repris);
    }

    // Annuler is heard while the reader is inside comments, with no person read yet.
    void annulerPendantUnLongCommentaire()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.show();
        // Eight comments of 8 << 20 = 8,388,608 bytes each, 64 MiB in all, come before any data,
        // so the stop arrives while only comments have been read.
        const QString sts = EcrireFichier(dossier.filePath("sts.xml"),
                                          "<STS_EDT>" + ("<!--" + QByteArray(8 << 20, 'x') + "-->").repeated(8)
                                              + "<DONNEES><INDIVIDUS></INDIVIDUS></DONNEES></STS_EDT>");
        const QString avant = Vidage(f.Session().NoeudEtablissement);
        const int infos = d.Informations.size();
        bool clique = false;
        // Runs at the import's first pass through the event loop: notes whether the wait window is
        // up, then clicks its Annuler button.
        QTimer::singleShot(0, &f, [&] {
            clique = f.FenetreAttente()->isVisible();
            QTest::mouseClick(f.FenetreAttente()->BoutonAnnuler(), Qt::LeftButton);
        });
        f.ImporterFichier(TGenreImport::Personnels, sts);
        QVERIFY(clique);
        QCOMPARE(d.Informations.size(), infos);
        // Cancelled: no summary and the tree unchanged.
        QCOMPARE(Vidage(f.Session().NoeudEtablissement), avant);
        QVERIFY(f.menuBar()->isEnabled());
    }

    // A control character pasted or typed into the discipline dialog becomes a blank at once.
    // A paste longer than a field: what is inserted is cut to fit, and the field says how much it kept.
    void collerPlusLongQueLeChamp_data()
    {
        QTest::addColumn<int>("champ"); // 0 code, 1 discipline, 2 abbreviation
        QTest::addColumn<QString>("avant");
        QTest::addColumn<int>("curseur");
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("apres");
        QTest::addColumn<QString>("avis"); // empty: none shown
        const QString x322(322, u'x');
        // Empty discipline field: 322 pasted, 80 kept, and the notice says so.
        QTest::newRow("discipline vide") << 1 << "" << 0 << x322 << QString(80, u'x')
                                         << QStringLiteral("80 caractères gardés sur les 322 collés\u00A0: ce champ n'en contient pas plus de 80.");
        // Code "AB" with the cursor after A: 5 − 2 leaves room for 3, so "123" goes in and the
        // result is A123B.
        QTest::newRow("au milieu") << 0 << "AB" << 1 << "123456" << "A123B"
                                   << QStringLiteral("3 caractères gardés sur les 6 collés\u00A0: ce champ n'en contient pas plus de 5.");
        // A full abbreviation field keeps none of the paste.
        QTest::newRow("champ plein") << 2 << QString(20, u'a') << 20 << "bc" << QString(20, u'a')
                                     << QStringLiteral("0 caractères gardés sur les 2 collés\u00A0: ce champ n'en contient pas plus de 20.");
        // 3 + 17 = 20 fills the field exactly, so no notice.
        QTest::newRow("tient juste") << 2 << "abc" << 3 << QString(17, u'd') << "abc" + QString(17, u'd') << "";
        // Seven characters pasted: the control character becomes a blank, then the cut to 5 gives
        // "L 130".
        QTest::newRow("caracteres de controle") << 0 << "" << 0 << "L\u000B1300X" << "L 130"
                                                << QStringLiteral("5 caractères gardés sur les 7 collés\u00A0: ce champ n'en contient pas plus de 5.");
    }
    void collerPlusLongQueLeChamp()
    {
        QFETCH(int, champ);
        QFETCH(QString, avant);
        QFETCH(int, curseur);
        QFETCH(QString, colle);
        QFETCH(QString, apres);
        QFETCH(QString, avis);
        TDialoguesTest d;
        TDialogueDiscipline dialogue(&d);
        TDiscco r;
        dialogue.Charger(r);
        // The row's number picks the field.
        QLineEdit* c = QList<QLineEdit*>{dialogue.ChampCode(), dialogue.ChampDiscipline(), dialogue.ChampAbreviation()}[champ];
        c->setText(avant);
        c->setCursorPosition(curseur);
        QApplication::clipboard()->setText(colle);
        c->paste();
        QCOMPARE(c->text(), apres);
        // The notice is shown exactly when the row expects text in it.
        QCOMPARE(dialogue.AvisLongueur(c)->isHidden(), avis.isEmpty());
        if (!avis.isEmpty())
            QCOMPARE(dialogue.AvisLongueur(c)->text(), avis);
        // Typed past the end: the same cut; the next record starts without the notice.
        QTest::keyClicks(c, QString(100, u'z'));
        // Typing past the limit never grows the field beyond its size.
        QVERIFY(c->text().size() <= (champ == 0 ? 5 : champ == 1 ? 80 : 20));
        // Loading a record hides the notice.
        dialogue.Charger(r);
        QVERIFY(dialogue.AvisLongueur(c)->isHidden());
    }

    void caracteresDeControleDansLeDialogue()
    {
        TDialoguesTest d;
        TDialogueDiscipline dialogue(&d);
        QLineEdit* champ = dialogue.ChampDiscipline();
        QApplication::clipboard()->setText(QStringLiteral("MATH\u000BEMATIQUES\u0001"));
        // Each control character in a paste becomes one blank.
        champ->paste();
        QCOMPARE(champ->text(), QStringLiteral("MATH EMATIQUES "));
        // Inserted text is treated the same, and the cursor ends after it.
        champ->insert(QStringLiteral("\u001F!"));
        QCOMPARE(champ->text(), QStringLiteral("MATH EMATIQUES  !"));
        QCOMPARE(champ->cursorPosition(), champ->text().size());
    }

    void fermetureDemandeePendantImport()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.show();
        bool annonce = false, encoreOuverte = false;
        // This slot runs as the import inserts rows.
        auto c = connect(f.OngletUtilisateurs()->Modele(), &QAbstractItemModel::rowsInserted, &f, [&] {
            // Only the first insertion acts; later ones find the close already requested.
            if (f.FermetureDemandee())
                return;
            // Even after the wait window was closed by its close box, it comes back to say so.
            f.FenetreAttente()->close();
            f.close();
            // Asked mid-import, the close leaves the window open and brings back the wait window
            // to announce it.
            encoreOuverte = f.isVisible();
            annonce = f.FenetreAttente()->isVisible() && f.FenetreAttente()->FermetureAnnoncee();
        });
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        disconnect(c);
        QVERIFY(encoreOuverte);
        QVERIFY(annonce);
        // The import completes, then the window closes without showing the summary, and the
        // options file is written.
        QVERIFY(f.Session().GroupeRacine("Eleves"));
        QVERIFY(!f.isVisible());
        QVERIFY(d.Informations.isEmpty());
        QVERIFY(QFile::exists(dossier.filePath("PLEXAExport.xml")));
    }

    void boutonsStandardEnFrancais()
    {
        // Needs Qt's French translation file; without it the test is skipped.
        if (!ChargerTraductionsQt())
            QSKIP("qtbase_fr.qm not found (Debian: qt6-translations-l10n)");
        QDialogButtonBox boutons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
        QCOMPARE(boutons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
        QCOMPARE(boutons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Oui"));
    }

    void glisserDeposer_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("groupe"); // empty: refused with an error box
        // Staff and pupil files, XML or zipped, are recognised by their content and loaded into
        // their group.
        QTest::newRow("staff XML") << EchantillonPersonnels << "Professeurs";
        QTest::newRow("students XML") << EchantillonElevesXML << "Eleves";
        QTest::newRow("students archive") << EchantillonArchive << "Eleves";
        // An XML of another kind and a text file are refused with the not-recognised message.
        QTest::newRow("other XML") << QStringLiteral(PLEXA_SAMPLES "/../resources/DISCCO.XML") << "";
        QTest::newRow("text") << QStringLiteral(PLEXA_SAMPLES "/eleves/construire_archive.sh") << "";
    }
    void glisserDeposer()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, groupe);
        QVERIFY(QFile::exists(fichier));
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        // Start-up errors are cleared so only the drop's error is counted.
        d.Erreurs.clear();
        f.show();
        const QString avant = Vidage(f.Session().NoeudEtablissement);
        // The drop itself is taken even for a file that is then refused.
        QVERIFY(Deposer(f, {fichier}));
        if (groupe.isEmpty()) {
            // The load may follow the drop through the event loop, hence the retrying checks.
            QTRY_COMPARE(d.Erreurs.size(), 1);
            QCOMPARE(d.Erreurs[0], MessageFichierNonReconnu(fichier));
            QVERIFY(d.Erreurs[0].contains(QStringLiteral("Rien n'a été chargé")));
            QCOMPARE(Vidage(f.Session().NoeudEtablissement), avant);
            QVERIFY(d.Informations.isEmpty());
        } else {
            QTRY_COMPARE(d.Informations.size(), 1);
            QVERIFY(f.Session().GroupeRacine(groupe));
            QVERIFY(d.Erreurs.isEmpty());
        }
        // Nothing is taken while an import runs.
        bool pris = true;
        // A drop is tried from inside a row insertion during an import; pris starts true so the
        // check fails unless Deposer reports a refusal.
        auto c = connect(f.OngletUtilisateurs()->Modele(), &QAbstractItemModel::rowsInserted, &f, [&] { pris = Deposer(f, {fichier}); });
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        disconnect(c);
        QVERIFY(!pris);
    }

    void ligneDeCommande_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("sortie");  // its start
        QTest::addColumn<QString>("erreurs"); // its start
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Utilisation : plexa-export [FICHIER]...\n" << "";
        // Help wins over a file given with it.
        QTest::newRow("-h") << QStringList{"-h", "sts.xml"} << 0 << "Utilisation : plexa-export" << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "plexa-export " + VersionTexte + "\n" << "";
        // An unknown option exits with 1 and two lines on standard error.
        QTest::newRow("unknown option") << QStringList{"--aide"} << 1 << ""
                                        << "plexa-export : option inconnue : --aide\nEssayez « plexa-export --help ».\n";
    }
    void ligneDeCommande()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, statut);
        QFETCH(QString, sortie);
        QFETCH(QString, erreurs);
        // The program itself: none of these opens the window, nor needs a display (as over SSH).
        QTemporaryDir execution; // a private run-time folder keeps Qt from warning about it
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert("XDG_RUNTIME_DIR", execution.path());
        // xcb is forced while no display is set, so any attempt to start a window would fail; a
        // normal exit shows these options are handled before any window.
        environnement.insert("QT_QPA_PLATFORM", "xcb");
        environnement.remove("DISPLAY");
        environnement.remove("WAYLAND_DISPLAY");
        QProcess p;
        p.setProcessEnvironment(environnement);
        p.start(QStringLiteral(PLEXA_FENETRE), arguments);
        // A 30-second limit for the child process.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), statut);
        const QString out = QString::fromUtf8(p.readAllStandardOutput()), err = QString::fromUtf8(p.readAllStandardError());
        // An empty expectation means nothing at all on that stream.
        QVERIFY2(sortie.isEmpty() ? out.isEmpty() : out.startsWith(sortie), qPrintable(out));
        QVERIFY2(erreurs.isEmpty() ? err.isEmpty() : err.startsWith(erreurs), qPrintable(err));

        // Files, "--" included, are what the window loads.
        QCOMPARE(AnalyserLigneDeCommande({"plexa-export", "a.xml", "--", "-b.zip"}).Fichiers,
                 (QStringList{"a.xml", "-b.zip"}));
    }

    void reglagesRetenus()
    {
        QTemporaryDir dossier, autre;
        {
            // First start: about two thirds of the screen, in its middle.
            TDialoguesTest d;
            TFenetrePrincipale f(&d, dossier.path());
            const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
            // The centre lies within 2 pixels of the centre of the primary screen's available
            // area.
            QVERIFY((f.geometry().center() - ecran.center()).manhattanLength() <= 2);
            // The size is two thirds of that area.
            QCOMPARE(f.size(), ecran.size() * 2 / 3);
        }
        const QString sts = autre.filePath("sts.xml");
        // The staff sample is copied to another folder so its folder differs from the data folder.
        QVERIFY(QFile::copy(EchantillonPersonnels, sts));
        QRect geometrie;
        {
            TDialoguesTest d;
            TFenetrePrincipale f(&d, dossier.path());
            f.show();
            f.setGeometry(40, 50, 700, 500);
            d.Fichiers.push_back(sts);
            f.ImporterPersonnels();
            // The first staff dialog of a first run proposes no folder.
            QCOMPARE(d.DossiersProposes.last(), QString());
            d.Fichiers.push_back(dossier.filePath("profs.csv"));
            f.OngletUtilisateurs()->Selectionner(f.Session().GroupeRacine("Professeurs"));
            f.ExporterGroupe();
            // Geometry read just before the close that saves it.
            geometrie = f.geometry();
            f.close();
        }
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        // A new window on the same folder opens with that geometry.
        QCOMPARE(f.geometry(), geometrie);
        f.ImporterPersonnels();
        // The staff dialog proposes the last staff file's folder, while the pupils' dialog has
        // none yet: folders are kept per kind.
        QCOMPARE(d.DossiersProposes.last(), QFileInfo(sts).absolutePath());
        f.ImporterEleves();
        QCOMPARE(d.DossiersProposes.last(), QString());
        f.ImporterFichier(TGenreImport::Personnels, sts);
        f.OngletUtilisateurs()->Selectionner(f.Session().GroupeRacine("Professeurs"));
        f.ExporterGroupe();
        // The export dialog proposes the folder of the last CSV written.
        QCOMPARE(d.DossiersProposes.last(), QFileInfo(dossier.filePath("profs.csv")).absolutePath());

        // Maximised is kept too, with the size to come back to.
        f.showMaximized();
        // Maximising completes through the event loop, hence the retrying check.
        QTRY_VERIFY(f.isMaximized());
        f.close();
        TDialoguesTest d2;
        TFenetrePrincipale g(&d2, dossier.path());
        // The next window starts maximised.
        QVERIFY(g.windowState() & Qt::WindowMaximized);

        // The options file keeps its own lines: nothing of this goes there.
        QCOMPARE(Lire(dossier.filePath("PLEXAExport.xml")).count('\n'),
                 9 + qsizetype(std::size(TOptions::Cles) + std::size(TReglagesComptes::Cles)));
    }

    // One tool: its files in the folder chosen; several: a folder each. One
    // question before replacing, one summary; the registry written by the export alone.
    void exporterPourOutilsDeComptes()
    {
        QTemporaryDir dossier, sortie;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        const QString registre = f.Session().FichierLogins;
        // One profile, then a cancelled folder dialog (DossierChoisi empty): nothing written and
        // no registry.
        d.Profils = {TProfilComptes::Ent};
        f.ExporterPourOutilsDeComptes(); // folder dialog cancelled
        QVERIFY(QDir(sortie.path()).isEmpty());
        QVERIFY(!QFile::exists(registre));

        d.DossierChoisi = sortie.path();
        f.ExporterPourOutilsDeComptes();
        // One tool: its three files go straight into the folder chosen.
        QCOMPARE(QDir(sortie.path()).entryList(QDir::Files),
                 (QStringList{"Eleves.csv", "Enseignants.csv", "Personnels.csv"}));
        QVERIFY(d.Informations.last().startsWith(QStringLiteral("Exportation pour les outils de comptes terminée !\n\n")));
        QVERIFY(d.Informations.last().contains(QDir::toNativeSeparators(sortie.filePath("Eleves.csv")) + " : "));
        // The registry is written by the export.
        QVERIFY(QFile::exists(registre));

        // Two tools: their files go into the ent and ldif subfolders, which are still empty, so no
        // question.
        d.Profils = {TProfilComptes::Ent, TProfilComptes::Ldif};
        f.ExporterPourOutilsDeComptes();
        QVERIFY(d.Questions.isEmpty());
        QVERIFY(QFile::exists(sortie.filePath("ldif/comptes.ldif")));
        // Same people, same registry: the same logins.
        QCOMPARE(Lire(sortie.filePath("ent/Eleves.csv")), Lire(sortie.filePath("Eleves.csv")));

        QFile modifie(sortie.filePath("ent/Eleves.csv"));
        QVERIFY(modifie.open(QIODevice::WriteOnly));
        modifie.write("ancien");
        modifie.close();
        // A changed file in ent: one question naming it with native separators; refused, it stays.
        d.Reponse = false;
        f.ExporterPourOutilsDeComptes();
        QCOMPARE(d.Questions.size(), 1);
        QVERIFY(d.Questions.last().contains(QDir::toNativeSeparators(QStringLiteral("ent/Eleves.csv"))));
        QCOMPARE(Lire(sortie.filePath("ent/Eleves.csv")), QByteArray("ancien"));
        d.Reponse = true;
        f.ExporterPourOutilsDeComptes();
        QCOMPARE(Lire(sortie.filePath("ent/Eleves.csv")), Lire(sortie.filePath("Eleves.csv")));
        // The same people again: the summary says no new login was made.
        QVERIFY(d.Informations.last().endsWith(QStringLiteral("Aucun nouveau login")));
    }

    // A folder export never replaces a file the window loaded: refused, the
    // file and the folder as they were.
    void exportDansUnDossierQuiContientUnFichierLu()
    {
        QTemporaryDir dossier, sortie;
        const QString lu = sortie.filePath("Professeurs.CSV");
        // The staff sample, copied under the name the folder export would give the teachers' file,
        // and loaded from there.
        QVERIFY(QFile::copy(EchantillonPersonnels, lu));
        const QByteArray avant = Lire(lu);
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.ImporterFichier(TGenreImport::Personnels, lu);
        d.DossierChoisi = sortie.path();
        // Even with replace answered yes, the loaded file is not replaced.
        d.Reponse = true;
        const qsizetype erreurs = d.Erreurs.size();
        f.ExporterTousLesGroupes();
        QCOMPARE(d.Erreurs.size(), erreurs + 1);
        QCOMPARE(d.Erreurs.last(), QStringLiteral("Le fichier %1 est lu par cette commande : l'export ne le remplace pas.")
                                   .arg(QDir::toNativeSeparators(lu)));
        // The folder still holds only that file, unchanged.
        QCOMPARE(QDir(sortie.path()).entryList(QDir::Files), QStringList{"Professeurs.CSV"});
        QCOMPARE(Lire(lu), avant);
    }

    void exporterTousLesGroupes()
    {
        QTemporaryDir dossier, sortie;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        const TNoeud* racine = f.Session().NoeudEtablissement;

        // The files to expect: each group's own export.
        QMap<QString, QByteArray> attendus;
        QStringList lignes;
        // For each top-level group with at least one record: its export in the default format,
        // under its file name ("?" becomes Autres.CSV), and its summary line.
        for (int i = 0; i < racine->NombreEnfants(); ++i) {
            int nombre = 0;
            const QByteArray contenu = ContenuCSV(racine->Enfant(i), TFormatCSV{}, &nombre);
            if (nombre == 0)
                continue;
            const QString nom = racine->Enfant(i)->Texte() == "?" ? "Autres.CSV" : racine->Enfant(i)->Texte() + ".CSV";
            attendus[nom] = contenu;
            lignes << nom + QStringLiteral(" : ") + NombreUtilisateurs(nombre);
        }
        QVERIFY(attendus.contains("Eleves.CSV") && attendus.contains("Professeurs.CSV"));

        // Cancelled folder dialog: nothing written.
        f.ExporterTousLesGroupes();
        // DossierChoisi is still empty: cancelled, nothing written.
        QVERIFY(QDir(sortie.path()).isEmpty());

        d.DossierChoisi = sortie.path();
        f.ExporterTousLesGroupes();
        QVERIFY(d.Questions.isEmpty());
        // Exactly the expected files, one per group with records.
        QCOMPARE(QDir(sortie.path()).entryList(QDir::Files), QStringList(attendus.keys()));
        for (auto it = attendus.cbegin(); it != attendus.cend(); ++it)
            QCOMPARE(Lire(sortie.filePath(it.key())), it.value());
        // Two import summaries plus the export's.
        QCOMPARE(d.Informations.size(), 3);
        QCOMPARE(d.Informations.last(), QStringLiteral("Exportation CSV terminée dans le dossier \"%1\" !\n%2")
                                            .arg(QDir::toNativeSeparators(sortie.path()), lignes.join(u'\n')));

        // Files already there: one question for the set; Non leaves every file as it was.
        QFile modifie(sortie.filePath("Professeurs.CSV"));
        QVERIFY(modifie.open(QIODevice::WriteOnly));
        modifie.write("ancien");
        modifie.close();
        d.Reponse = false;
        // One question for the whole set, listing every file; refused, nothing is written and no
        // summary is shown.
        f.ExporterTousLesGroupes();
        QCOMPARE(d.Questions.size(), 1);
        QCOMPARE(d.Questions[0].count(".CSV"), attendus.size());
        QCOMPARE(Lire(sortie.filePath("Professeurs.CSV")), QByteArray("ancien"));
        QCOMPARE(d.Informations.size(), 3);
        d.Reponse = true;
        // Accepted: the changed file gets its export back.
        f.ExporterTousLesGroupes();
        QCOMPARE(d.Questions.size(), 2);
        QCOMPARE(Lire(sortie.filePath("Professeurs.CSV")), attendus["Professeurs.CSV"]);
        QCOMPARE(d.Informations.size(), 4);

        // The same naming rule on its own, for "?" and for '/'.
        QCOMPARE(NomFichierGroupe("?"), QStringLiteral("Autres.CSV"));
        QCOMPARE(NomFichierGroupe("2nde A/B"), QStringLiteral("2nde A_B.CSV"));
    }

    // A class on its own, then each class into a folder: two classes give one
    // file name but for letter case, a class of identifiers only gives no file.
    void exporterUneClasseEtChaqueClasse()
    {
        QTemporaryDir dossier, sortie;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        // The UTF-8 option item, unticked at first.
        QAction* utf8 = f.ActionOption("ExportCSVUTF8");
        QCOMPARE(utf8->text(), QStringLiteral("Exporter les fichiers CSV en &UTF-8 (pour les ENT et les tableurs récents)"));
        f.ImporterFichier(TGenreImport::Eleves, EcrireFichier(dossier.filePath("eleves.xml"), ElevesTroisClasses));
        const TNoeud* eleves = f.Session().GroupeRacine("Eleves");
        QVERIFY(eleves);
        // The pupils' header in the single-byte encoding, as in the export tests.
        const QByteArray entete = "Groupe primaire;Groupe secondaire;Titre;Pr\xE9nom;Nom;Date de naissance;"
                                  "Num\xE9ro;Pr\xE9nom 2;Prenom 3;Pr\xE9noms;\r\n";
        // A pupil of class 3A/B with an identifier; the secondary group keeps the '/'.
        const QByteArray chloe = "Eleves;3A/B;Mme;Chl\x9C" "e;COEUR;;111;;;Chl\x9C" "e\r\n";
        // A pupil of class 3a_b with neither identifier nor date.
        const QByteArray paul = "Eleves;3a_b;M.;Paul;MARTIN;;;;;Paul\r\n";

        // One class: the name proposed is its text made a file name.
        Selectionner(f, eleves->ChercheFils("3A/B"));
        f.OngletUtilisateurs()->PreparerMenu();
        // A class shows the export of itself only, not the per-class item.
        QVERIFY(f.OngletUtilisateurs()->ActionExporterGroupe()->isVisible());
        QVERIFY(!f.OngletUtilisateurs()->ActionExporterChaque()->isVisible());
        d.Fichiers.push_back(dossier.filePath("classe.csv"));
        f.OngletUtilisateurs()->ActionExporterGroupe()->trigger();
        // '/' is replaced by '_' in the proposed name.
        QCOMPARE(d.NomsProposes.last(), QStringLiteral("3A_B"));
        QCOMPARE(d.Informations.last(), QStringLiteral("Exportation CSV terminée !\n1 utilisateur"));
        QCOMPARE(Lire(dossier.filePath("classe.csv")), entete + chloe);

        // The same in UTF-8, once the option is ticked, over the first file.
        utf8->trigger();
        // Ticked: the next export writes UTF-8.
        QVERIFY(f.Session().Options.ExportCSVUTF8);
        d.Fichiers.push_back(dossier.filePath("classe.csv"));
        // Yes to the replace question for the same file.
        d.Reponse = true;
        f.OngletUtilisateurs()->ActionExporterGroupe()->trigger();
        d.Reponse = false;
        QCOMPARE(d.Questions, QStringList{TexteRemplacer(dossier.path(), {"classe.csv"})});
        d.Questions.clear();
        // The same content decoded from the single-byte bytes and encoded in UTF-8, after the
        // mark.
        QCOMPARE(Lire(dossier.filePath("classe.csv")),
                 "\xEF\xBB\xBF" + CodePage::DepuisWindows1252(entete + chloe).toUtf8());
        // Option back off for the folder export.
        utf8->trigger();

        // Each class: one file per class holding a record, the later name numbered.
        Selectionner(f, eleves);
        f.OngletUtilisateurs()->PreparerMenu();
        QVERIFY(f.OngletUtilisateurs()->ActionExporterChaque()->isVisible());
        d.DossierChoisi = sortie.path();
        f.OngletUtilisateurs()->ActionExporterChaque()->trigger();
        QVERIFY(d.Questions.isEmpty());
        // 3a_b comes first in tree order and keeps its plain name; 3A/B gives 3A_B, which meets it
        // ignoring case and is numbered.
        QCOMPARE(QDir(sortie.path()).entryList(QDir::Files, QDir::Name), (QStringList{"3A_B (2).CSV", "3a_b.CSV"}));
        QCOMPARE(Lire(sortie.filePath("3a_b.CSV")), entete + paul);
        QCOMPARE(Lire(sortie.filePath("3A_B (2).CSV")), entete + chloe);
        QCOMPARE(d.Informations.last(), QStringLiteral("Exportation CSV terminée dans le dossier \"%1\" !\n"
                                                       "3a_b.CSV : 1 utilisateur\n3A_B (2).CSV : 1 utilisateur")
                                            .arg(QDir::toNativeSeparators(sortie.path())));

        // Files already there: one question naming them all; Non writes nothing.
        QVERIFY(EcrireFichier(sortie.filePath("3a_b.CSV"), "ancien").size());
        // Both files now exist: one question names them, and after the refusal nothing is written
        // and no summary shown.
        const int infos = d.Informations.size();
        d.Reponse = false;
        f.ExporterChaqueSousGroupe();
        QCOMPARE(d.Questions, QStringList{QStringLiteral("Ces fichiers existent déjà dans le dossier \"%1\" :\n"
                                                         "3a_b.CSV\n3A_B (2).CSV\n\nVoulez-vous les remplacer ?")
                                              .arg(QDir::toNativeSeparators(sortie.path()))});
        QCOMPARE(Lire(sortie.filePath("3a_b.CSV")), QByteArray("ancien"));
        QCOMPARE(d.Informations.size(), infos);
    }

    void comparerAvecUnExportPrecedent()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.Session().DateReference = QDate(2026, 9, 1);
        f.ImporterFichier(TGenreImport::Eleves, EcrireFichier(dossier.filePath("eleves.xml"), ElevesApres()));
        const QString arbre = Vidage(f.Session().NoeudEtablissement);
        QCOMPARE(f.ActionComparer()->text(), QStringLiteral("&Comparer avec un export précédent…"));
        QVERIFY(f.menuBar()->actions().first()->menu()->actions().contains(f.ActionComparer()));

        // A file of neither kind, then one refused by its import: an error box each, no window.
        d.Erreurs.clear(); // DISCCO.XML missing at start-up
        // Two files queued for two calls: one of no known kind, one cut after 200 bytes.
        d.Fichiers = {EcrireFichier(dossier.filePath("autre.xml"), "<AUTRE/>"),
                      EcrireFichier(dossier.filePath("coupe.xml"), ElevesAvant().left(200))};
        f.ComparerAvecExportPrecedent();
        f.ComparerAvecExportPrecedent();
        QCOMPARE(d.Erreurs.size(), 2);
        QCOMPARE(d.Erreurs[0], MessageFichierNonReconnu(dossier.filePath("autre.xml")));
        QVERIFY2(d.Erreurs[1].contains(QStringLiteral("n'est pas un fichier XML valide")), qPrintable(d.Erreurs[1]));
        // No comparison window after either error.
        QVERIFY(!f.FenetreComparaison());

        // The students' file recognised by its root: four tabs with their counts.
        d.Fichiers = {EcrireFichier(dossier.filePath("eleves-2025.xml"), ElevesAvant())};
        f.ComparerAvecExportPrecedent();
        TFenetreComparaison* c = f.FenetreComparaison();
        QVERIFY(c && c->isVisible());
        QCOMPARE(d.Filtres.last(), QStringLiteral("Export des élèves ou des personnels|*.ZIP;*.XML|Tous les fichiers|*.*"));
        QStringList onglets;
        for (int i = 0; i < c->Onglets()->count(); ++i)
            onglets << c->Onglets()->tabText(i);
        // Four tabs, titled with their counts.
        QCOMPARE(onglets, QStringList({"Arrivées (5)", "Départs (3)", "Changements de classe (2)",
                                       "Changements d'identité (1)"}));
        QStringList etiquettes;
        for (const QLabel* l : c->findChildren<QLabel*>())
            etiquettes << l->text();
        // A label names what is compared and the earlier file, with native separators.
        QVERIFY2(etiquettes.contains(QStringLiteral("Élèves chargés comparés avec l'export précédent\u00A0:\n")
                                     + QDir::toNativeSeparators(dossier.filePath("eleves-2025.xml"))),
                 qPrintable(etiquettes.join(u'|')));
        QTreeWidget* classes = c->Liste(ChangementsClasse);
        QCOMPARE(classes->topLevelItemCount(), 2);
        // Second row of class changes: person, current class, identifier, old class, new class.
        QCOMPARE((QStringList{classes->topLevelItem(1)->text(0), classes->topLevelItem(1)->text(1),
                              classes->topLevelItem(1)->text(2), classes->topLevelItem(1)->text(3),
                              classes->topLevelItem(1)->text(4)}),
                 QStringList({"M. PETIT Hugo", "5B", "ELEVE_ID 3", "5A", "5B"}));
        // Comparing does not touch the loaded tree.
        QCOMPARE(Vidage(f.Session().NoeudEtablissement), arbre);

        // A list to CSV: the file the command line writes for it.
        const QString csv = dossier.filePath("departs.csv");
        d.Fichiers = {csv};
        c->BoutonExporter(Departs)->click();
        // The proposed name joins the category and the list's name.
        QCOMPARE(d.NomsProposes.last(), QStringLiteral("Eleves-Departs.CSV"));
        // The same bytes as ContenuCSVListe gives in the default format.
        QCOMPARE(Lire(csv), ContenuCSVListe(c->Comparaison(), Departs, TFormatCSV{}));
        QCOMPARE(d.Informations.last(), QStringLiteral("Exportation CSV terminée !\n3 utilisateurs"));

        // The staff's file, once staff are loaded: the students' window gives way.
        f.ImporterFichier(TGenreImport::Personnels, EcrireFichier(dossier.filePath("sts.xml"), PersonnelsApres()));
        d.Fichiers = {EcrireFichier(dossier.filePath("sts-2025.xml"), PersonnelsAvant())};
        f.ComparerAvecExportPrecedent();
        // The staff comparison replaces the pupils' window; retried, since the swap may finish in
        // the event loop.
        QTRY_VERIFY(f.FenetreComparaison() && f.FenetreComparaison() != c);
        QCOMPARE(f.FenetreComparaison()->Comparaison().Genre, TGenreComparaison::Personnels);
        QCOMPARE(f.FenetreComparaison()->Onglets()->tabText(1), QStringLiteral("Départs (1)"));
    }

    void clavierDansLArbre()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        const int infos = d.Informations.size();
        TNoeud* profs = f.Session().GroupeRacine("Professeurs");
        f.OngletUtilisateurs()->Vue()->expand(f.OngletUtilisateurs()->IndexDe(profs));
        f.OngletUtilisateurs()->Vue()->expand(f.OngletUtilisateurs()->IndexDe(profs->Enfant(0)));

        // Enter on a person: the detail box; on a group: nothing.
        f.OngletUtilisateurs()->Selectionner(profs->Enfant(0)->Enfant(0));
        // Return on a person opens its detail, keypad Enter does the same, and on a group nothing
        // happens.
        QTest::keyClick(f.OngletUtilisateurs()->Vue(), Qt::Key_Return);
        QCOMPARE(d.Informations.size(), infos + 1);
        QVERIFY(d.Informations.last().contains(QStringLiteral("Classes")));
        QTest::keyClick(f.OngletUtilisateurs()->Vue(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(d.Informations.size(), infos + 2);
        f.OngletUtilisateurs()->Selectionner(profs);
        QTest::keyClick(f.OngletUtilisateurs()->Vue(), Qt::Key_Return);
        QCOMPARE(d.Informations.size(), infos + 2);

        // The Menu key and Shift+F10: the popup below the selected group.
        const QRect ligne = f.OngletUtilisateurs()->Vue()->visualRect(f.OngletUtilisateurs()->IndexDe(profs));
        // The Menu key and Shift+F10 each open the tree's popup.
        for (auto [touche, modificateurs] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
            QWidget* ouvert = nullptr;
            QPoint ou;
            // Runs inside the popup's own loop: notes the popup and where it stands, then closes
            // it so keyClick returns.
            QTimer::singleShot(0, &f, [&] {
                ouvert = QApplication::activePopupWidget();
                if (ouvert) {
                    ou = ouvert->pos();
                    ouvert->close();
                }
            });
            QTest::keyClick(f.OngletUtilisateurs()->Vue(), touche, modificateurs);
            QCOMPARE(ouvert, static_cast<QWidget*>(f.OngletUtilisateurs()->MenuContextuel()));
            // The popup stands at the selected row's bottom-left, moved right by one row height,
            // in screen coordinates.
            QCOMPARE(ou, f.OngletUtilisateurs()->Vue()->viewport()->mapToGlobal(ligne.bottomLeft() + QPoint(ligne.height(), 0)));
        }

        // Shortcuts shown in the menu.
        QVERIFY(!f.ActionImporterPersonnels()->shortcut().isEmpty());
        QVERIFY(!f.ActionImporterEleves()->shortcut().isEmpty());
        QVERIFY(!f.ActionQuitter()->shortcut().isEmpty());
    }

    // The search field filters the tree; every command on the selected node
    // still reaches that node, wherever the search has put its row.
    void rechercheDansLArbre()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.show();
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        QApplication::setActiveWindow(&f);
        TOngletUtilisateurs* onglet = f.OngletUtilisateurs();
        TVueArbre* vue = onglet->Vue();
        const TNoeud* administration = f.Session().GroupeRacine("Administration");
        const TNoeud* profs = f.Session().GroupeRacine("Professeurs");
        // The first person under the L0100 discipline, used below as the search target.
        const TNoeud* bihan = profs->ChercheFils("L0100")->Enfant(0);
        QCOMPARE(bihan->Texte(), QStringLiteral("M. LE BIHAN Gérard"));
        vue->expand(onglet->IndexDe(administration));
        // Everything the filter shows before any search, to compare with after Escape.
        const QString toutMontre = TextesModele(*onglet->Filtre());

        // The tree has the focus at first; Ctrl+F from another tab goes to the field, where the
        // window's other shortcuts still work; the search is made once typing pauses.
        QVERIFY(vue->hasFocus());
        f.Onglets()->setCurrentIndex(2);
        // From another tab, Ctrl+F brings back the users' tab and focuses the search field.
        QTest::keyClick(&f, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(f.Onglets()->currentWidget(), static_cast<QWidget*>(onglet));
        QVERIFY(onglet->ChampRecherche()->hasFocus());
        // (The field's own Ctrl+E exists under X11 only: QT_QPA_PLATFORM=xcb shows it.)
        QTest::keyClick(onglet->ChampRecherche(), Qt::Key_E, Qt::ControlModifier);
        // The window's pupils shortcut still works from the field: the pupils dialog opened, then
        // was cancelled by the empty queue.
        QCOMPARE(d.Titres, QStringList{QStringLiteral("Choisir l'export des élèves")});
        // Typed without accent, the search still finds the accented first name.
        QTest::keyClicks(onglet->ChampRecherche(), QStringLiteral("gerard"));
        // The search runs after a pause in typing, hence the retrying check.
        QTRY_VERIFY(onglet->Filtre()->Actif());
        // Groups with no match are hidden; the found person's discipline is opened and the person
        // is in view.
        QVERIFY(!onglet->IndexDe(administration).isValid());
        QVERIFY(vue->isExpanded(onglet->IndexDe(bihan->Parent())));
        QVERIFY(vue->visualRect(onglet->IndexDe(bihan)).isValid());

        // The group now first under the establishment: a right click and the export are about it.
        QVERIFY(onglet->IndexDe(profs).row() < onglet->Modele()->Index(profs).row());
        // The filtered row number is smaller than the model's, yet the right click selects the
        // real group.
        QTest::mouseClick(vue->viewport(), Qt::RightButton, {}, vue->visualRect(onglet->IndexDe(profs)).center());
        QCOMPARE(onglet->NoeudSelectionne(), profs);
        const QString csv = dossier.filePath("Professeurs.CSV");
        d.Fichiers.push_back(csv);
        onglet->ActionExporterGroupe()->trigger();
        QCOMPARE(d.NomsProposes.last(), QStringLiteral("Professeurs"));
        // The whole group, not only what the search shows.
        QVERIFY(Lire(csv).contains("Professeurs;L0100;M.;G\xE9rard;LE BIHAN;"));
        // The file also holds a discipline the search hides: the whole group is written.
        QVERIFY(Lire(csv).contains(";L0017;"));

        // A click on a person found, Enter: its detail.
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(onglet->IndexDe(bihan)).center());
        // A click then Return on the found person opens its detail.
        QTest::keyClick(vue, Qt::Key_Return);
        QVERIFY2(d.Informations.last().contains(QStringLiteral("LE BIHAN")), qPrintable(d.Informations.last()));
        QCOMPARE(onglet->NoeudSelectionne(), bihan);

        // The staff again: the search is made again on the new nodes.
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        // Nodes are looked up again, since the import made new ones.
        administration = f.Session().GroupeRacine("Administration");
        profs = f.Session().GroupeRacine("Professeurs");
        bihan = profs->ChercheFils("L0100")->Enfant(0);
        // The search stays on and is applied to the new nodes; the selection follows by path.
        QVERIFY(onglet->Filtre()->Actif());
        QVERIFY(!onglet->IndexDe(administration).isValid());
        QVERIFY(vue->isExpanded(onglet->IndexDe(bihan->Parent())));
        QCOMPARE(onglet->NoeudSelectionne(), bihan);

        // Escape: the whole tree at once, opened as before the search, the person found still selected.
        QTest::keyClick(onglet->ChampRecherche(), Qt::Key_Escape);
        // Escape clears the field and switches the filter off.
        QVERIFY(onglet->ChampRecherche()->text().isEmpty());
        QVERIFY(!onglet->Filtre()->Actif());
        // The same rows as before the search.
        QCOMPARE(TextesModele(*onglet->Filtre()), toutMontre);
        QVERIFY(vue->isExpanded(onglet->IndexDe(administration)));
        // Opened rows come back as they were before the search; the "?" group was never opened.
        QVERIFY(!vue->isExpanded(onglet->IndexDe(f.Session().GroupeRacine("?"))));
        // The found person stays selected, with its parent open.
        QCOMPARE(onglet->NoeudSelectionne(), bihan);
        QVERIFY(vue->isExpanded(onglet->IndexDe(bihan->Parent())));
    }

    // A setting that shapes an import, changed while data is loaded: the bar says so; F5
    // (or its button) reads the files again, what is open, selected and searched kept.
    void rechargerLesFichiers()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.show();
        TOngletUtilisateurs* onglet = f.OngletUtilisateurs();
        QAction* casse = f.ActionOption("TraiterCaseNomPrenom");
        QVERIFY(casse->isChecked());
        // Nothing loaded: nothing to say, nothing to reload.
        casse->trigger();
        // Nothing loaded: toggling an import option shows no bar, and reload is disabled.
        casse->trigger();
        QVERIFY(onglet->BarreRechargement()->isHidden());
        QVERIFY(!f.ActionRecharger()->isEnabled());

        const QString sts = EcrireFichier(dossier.filePath("sts.xml"), Personnels);
        f.ImporterFichier(TGenreImport::Personnels, sts);
        QVERIFY(f.ActionRecharger()->isEnabled());
        // Reload is enabled once a file is loaded, with F5 as its shortcut.
        QCOMPARE(f.ActionRecharger()->shortcut(), QKeySequence(Qt::Key_F5));
        // Looked up anew at each call, since a reload replaces the nodes.
        auto prof = [&f] { return f.Session().GroupeRacine("Professeurs")->Enfant(0)->Enfant(0); };
        QCOMPARE(prof()->Texte(), QStringLiteral("Mme MARTIN Chloé"));
        onglet->ChampRecherche()->setText(QStringLiteral("chloe"));
        QTRY_VERIFY(onglet->Filtre()->Actif());
        Selectionner(f, prof()->Parent());
        const int infos = d.Informations.size();

        // An export option does not shape the tree; the case and accents options do.
        f.ActionOption("AjouterEnteteCSV")->trigger();
        // The CSV header option does not change the tree, so no bar.
        QVERIFY(onglet->BarreRechargement()->isHidden());
        casse->trigger();
        // Name case does: the bar appears.
        QVERIFY(!onglet->BarreRechargement()->isHidden());
        f.ActionOption("AccentuerPrenoms")->trigger();
        // Nothing changes before the reload.
        QCOMPARE(prof()->Texte(), QStringLiteral("Mme MARTIN Chloé"));
        f.ActionRecharger()->trigger();
        // After the reload, with both options off, the name is as the file spells it, in capitals.
        QCOMPARE(prof()->Texte(), QStringLiteral("Mme MARTIN CHLOE"));
        QVERIFY(onglet->BarreRechargement()->isHidden());
        // A reload shows no summary; the search, the selection and the opened rows are kept.
        QCOMPARE(d.Informations.size(), infos);
        QVERIFY(onglet->Filtre()->Actif());
        QCOMPARE(onglet->NoeudSelectionne(), prof()->Parent());
        QVERIFY(onglet->Vue()->isExpanded(onglet->IndexDe(prof()->Parent())));

        // A discipline edited: the bar again, and its button reloads.
        d.Editions.push_back([](TDiscco& r) {
            r.DefinirAbreviation("Maths");
            return true;
        });
        d.Editions.push_back([](TDiscco& r) {
            r.DefinirCode("L1300");
            return true;
        });
        // Adding a discipline also affects the tree, so the bar shows again.
        f.OngletDisciplines()->Ajouter();
        QVERIFY(!onglet->BarreRechargement()->isHidden());
        // The bar's own button reloads and hides it.
        onglet->BarreRechargement()->findChild<QPushButton*>()->click();
        QVERIFY(onglet->BarreRechargement()->isHidden());

        // A file gone since: its refusal, and the bar stays.
        casse->trigger();
        QVERIFY(QFile::remove(sts));
        // The loaded file removed: the reload's error names it, the bar stays, and the tree keeps
        // the earlier load.
        f.ActionRecharger()->trigger();
        QVERIFY2(d.Erreurs.last().contains(QStringLiteral("sts.xml")), qPrintable(d.Erreurs.last()));
        QVERIFY(!onglet->BarreRechargement()->isHidden());
        QCOMPARE(prof()->Texte(), QStringLiteral("Mme MARTIN CHLOE"));
    }

    // Général › Fichiers récents: five of each kind, the latest first, kept between runs, missing ones greyed.
    void fichiersRecents()
    {
        QTemporaryDir dossier;
        QStringList sts;
        // Seven staff files with the same content.
        for (int i = 0; i < 7; ++i)
            sts << EcrireFichier(dossier.filePath(QStringLiteral("sts%1.xml").arg(i)), Personnels);
        {
            TDialoguesTest d;
            TFenetrePrincipale f(&d, dossier.path());
            for (const QString& s : sts)
                f.ImporterFichier(TGenreImport::Personnels, s);
            // sts2 loaded again goes back to the top.
            f.ImporterFichier(TGenreImport::Personnels, sts[2]);
            f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
            // A refused file is not one to load again.
            f.ImporterFichier(TGenreImport::Personnels, EcrireFichier(dossier.filePath("coupe.xml"), "<STS_EDT>"));
            // close returns true: the window did close.
            QVERIFY(f.close());
        }
        // sts6 is removed between runs; its entry remains, disabled.
        QVERIFY(QFile::remove(sts[6]));
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.RemplirRecents();
        QStringList fichiers, textes;
        QList<QAction*> actions;
        for (QAction* a : f.MenuRecents()->actions())
            if (!a->isSeparator()) {
                fichiers << a->data().toString() + (a->isEnabled() ? "" : " (grisé)");
                textes << a->text();
                actions << a;
            }
        // Five staff entries, newest first: sts2, then sts6 down to sts3, with sts0 and sts1
        // dropped; then the archive, and no entry for the refused file.
        QCOMPARE(fichiers, (QStringList{sts[2], sts[6] + " (grisé)", sts[5], sts[4], sts[3],
                                        QFileInfo(EchantillonArchive).absoluteFilePath()}));
        // Entries are numbered from 1 as access keys, followed by the file name.
        QCOMPARE(textes.first(), QStringLiteral("&1 sts2.xml"));
        // The third entry, sts5, loads as an import with its summary.
        actions[2]->trigger();
        QVERIFY(f.Session().GroupeRacine("Professeurs"));
        QCOMPARE(d.Informations.size(), 1);
    }

    // The points comparing both files are the latest import's: a file loaded again, or both, doubles none.
    void pointsEntreFichiersSansDoublon()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        // Points after both imports, including ones that compare the two files.
        const QString points = TextePoints(f.OngletControles()->Points());
        QVERIFY2(points.contains(QStringLiteral("CODE_STRUCTURE")), qPrintable(points));
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        // Reloading the staff, or both files, leaves the same points: none are doubled.
        QCOMPARE(TextePoints(f.OngletControles()->Points()), points);
        f.RechargerFichiers();
        QCOMPARE(TextePoints(f.OngletControles()->Points()), points);
    }

    // The status bar: persons per group, points to check, a search's results; Down goes to the first.
    void barreDEtatEtRecherche()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        f.show();
        QCOMPARE(f.Etat()->text(), QStringLiteral("Aucune personne chargée"));
        f.ImporterFichier(TGenreImport::Personnels, EcrireFichier(dossier.filePath("sts.xml"), PersonnelsEnseignantInconnu()));
        QApplication::setActiveWindow(&f);
        // Persons per top-level group and the points count, separated by middle dots.
        const QString charge = QStringLiteral("Administration\u00A0: 1  ·  Professeurs\u00A0: 1  ·  1 point à vérifier");
        QCOMPARE(f.Etat()->text(), charge);

        TOngletUtilisateurs* onglet = f.OngletUtilisateurs();
        const TNoeud* martin = f.Session().GroupeRacine("Professeurs")->Enfant(0)->Enfant(0);
        struct { const char* texte; const char* resultats; } cas[] = {
            {"martin", "1 résultat"}, {"zzz", "aucun résultat"}, {"a", "2 résultats"}};
        for (const auto& c : cas) {
            onglet->ChampRecherche()->setText(QString::fromUtf8(c.texte));
            // The bar adds the search's result count once the delayed search has run.
            QTRY_COMPARE(f.Etat()->text(), charge + QStringLiteral("  ·  Recherche\u00A0: ") + QString::fromUtf8(c.resultats));
        }
        // Down from the field: the first person found, not the groups above it.
        onglet->ChampRecherche()->setText(QStringLiteral("chloe"));
        // Rechercher runs the search at once instead of after the typing pause, so Down acts on
        // the filtered tree.
        onglet->Rechercher();
        QTest::keyClick(onglet->ChampRecherche(), Qt::Key_Down);
        QTRY_VERIFY(onglet->Vue()->hasFocus());
        QCOMPARE(onglet->NoeudSelectionne(), martin);
        onglet->ChampRecherche()->clear();
        // Clearing the search drops its part from the bar.
        QTRY_COMPARE(f.Etat()->text(), charge);
    }

    void touchesDAcces()
    {
        // Every menu and every item has its own access key within its menu.
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        // Checks one menu level: each non-separator action needs an access key unused by its
        // siblings, then the check recurses into submenus.
        std::function<void(const QList<QAction*>&, const QString&)> verifier = [&](const QList<QAction*>& actions,
                                                                                 const QString& ou) {
            QStringList touches;
            for (QAction* a : actions) {
                if (a->isSeparator())
                    continue;
                const QKeySequence touche = QKeySequence::mnemonic(a->text());
                QVERIFY2(!touche.isEmpty(), qPrintable(ou + " : " + a->text()));
                QVERIFY2(!touches.contains(touche.toString()), qPrintable(ou + " : " + a->text()));
                touches << touche.toString();
                if (a->menu())
                    verifier(a->menu()->actions(), a->text());
            }
        };
        // Menu bar, tree popup and disciplines popup are checked in turn.
        verifier(f.menuBar()->actions(), QStringLiteral("barre"));
        verifier(f.OngletUtilisateurs()->MenuContextuel()->actions(), QStringLiteral("arbre"));
        verifier(f.OngletDisciplines()->MenuContextuel()->actions(), QStringLiteral("disciplines"));
    }

    void fenetreAttenteEtAPropos()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFenetrePrincipale f(&d, dossier.path());
        TFenetreAttente* p = f.FenetreAttente();
        // Advances made before showing do not count: the first frame shown is 1.
        for (int i = 0; i < 4; ++i)
            p->AvancerSablier();
        p->Montrer();
        QCOMPARE(p->ImageSablier(), 1);
        QVERIFY(!p->Sablier().isNull());
        QList<int> vues;
        for (int i = 0; i < 10; ++i) {
            p->AvancerSablier();
            vues << p->ImageSablier();
        }
        // Eight frames, then back to 1.
        QCOMPARE(vues, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2}));
        p->Fermer();
        // Fermer stops the animation and hides the window.
        QVERIFY(!p->SablierTourne());
        QVERIFY(!p->isVisible());

        // The About box goes through Modal, so it is recorded and not run.
        f.AfficherAPropos();
        QCOMPARE(d.Modaux.value(0), static_cast<QWidget*>(f.BoiteAPropos()));
        QStringList textes;
        for (const QLabel* l : f.BoiteAPropos()->findChildren<QLabel*>())
            textes << l->text();
        // The labels carry the version, the name and the licence.
        QVERIFY2(textes.contains(QStringLiteral("V") + VersionTexte), qPrintable(textes.join(u'|')));
        QVERIFY2(textes.contains(QStringLiteral("Orvik PLEXA Export")), qPrintable(textes.join(u'|')));
        QVERIFY2(textes.join(u'|').contains(QStringLiteral("GPL-3.0-or-later")), qPrintable(textes.join(u'|')));
        QCOMPARE(f.BoiteAPropos()->windowTitle(), QStringLiteral("À propos de…"));
    }
};

QTEST_MAIN(TestFenetre)
#include "tst_gui_fenetre.moc"
