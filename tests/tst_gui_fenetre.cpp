// The main window driven as a user would, with every box and dialog answered by a fake.
#include "OutilsArbre.h"
#include "app/Traductions.h"
#include "app/UnitDialogues.h"
#include "app/UnitFicheAbout.h"
#include "app/UnitFichePatientez.h"
#include "app/UnitFichePrincipale.h"
#include "app/UnitModeleArbre.h"
#include "discco/Discco.h"
#include "discco/UnitFicheEditionDiscipline.h"
#include "export/ExportCSV.h"
#include "platform/CodePage.h"
#include "settings/Configuration.h"
#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <functional>

namespace {

class TDialoguesTest : public IDialogues {
public:
    QStringList Erreurs, Informations, Filtres, NomsProposes, DossiersProposes, Questions;
    QString DossierChoisi; // answer of the folder dialog; empty = cancelled
    bool Reponse = false;  // answer of the question boxes
    std::function<void()> AvantInformation; // looks at the window as an information box opens
    std::deque<QString> Fichiers; // answers of the file dialogs; empty = cancelled
    std::deque<std::function<bool(TDiscco&)>> Editions;
    QList<QWidget*> Modaux;

    void Erreur(QWidget*, const QString& t) override { Erreurs << t; }
    void Information(QWidget*, const QString& t) override
    {
        if (AvantInformation)
            AvantInformation();
        Informations << t;
    }
    QString FichierAOuvrir(QWidget*, const QString&, const QString& f, const QString& nom, const QString& dossier) override
    {
        Filtres << f;
        NomsProposes << nom;
        DossiersProposes << dossier;
        return Suivant();
    }
    QString FichierAEnregistrer(QWidget*, const QString&, const QString& f, const QString& nom, const QString&,
                                const QString& dossier) override
    {
        Filtres << f;
        NomsProposes << nom;
        DossiersProposes << dossier;
        return Suivant();
    }
    QString Dossier(QWidget*, const QString&, const QString& dossier) override
    {
        DossiersProposes << dossier;
        return DossierChoisi;
    }
    bool Question(QWidget*, const QString& t) override
    {
        Questions << t;
        return Reponse;
    }
    bool EditerDiscipline(TFicheEditionDiscipline*, TDiscco& d) override
    {
        auto e = Editions.front();
        Editions.pop_front();
        return e(d);
    }
    void Modal(QWidget* w) override { Modaux << w; }

private:
    QString Suivant()
    {
        if (Fichiers.empty())
            return QString();
        QString f = Fichiers.front();
        Fichiers.pop_front();
        return f;
    }
};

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

QString EcrireFichier(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture");
    f.write(contenu);
    return chemin;
}

QStringList TextesLignes(QTreeWidget* lv, int colonne)
{
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        r << lv->topLevelItem(i)->text(colonne);
    return r;
}

void Selectionner(TFichePrincipale& f, const TNoeud* n) { f.Selectionner(n); }

// Text of the view's row at this path of row numbers from the top.
QString TexteVu(const TFichePrincipale& f, std::initializer_list<int> rangs)
{
    QModelIndex i;
    for (int r : rangs)
        i = f.Modele->index(r, 0, i);
    return i.data().toString();
}

const QString EchantillonPersonnels = QStringLiteral(PLEXA_SAMPLES "/sts_emp_0990001X_2026.xml");
const QString EchantillonArchive = QStringLiteral(PLEXA_SAMPLES "/ExportXML_ElevesSansAdresses.zip");
const QString EchantillonElevesXML = QStringLiteral(PLEXA_SAMPLES "/eleves/ElevesSansAdresses.xml");

// Drops files on the window as a file manager would; true when the window took them.
bool Deposer(TFichePrincipale& f, const QStringList& fichiers)
{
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

class TestFenetre : public QObject {
    Q_OBJECT
    QTemporaryDir m_reglages;

private slots:
    void initTestCase()
    {
        // The window's remembered folders and place go to a folder of the test's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_reglages.path());
    }
    void init()
    {
        // Each test starts as a first run.
        QFile::remove(m_reglages.filePath("Orvik/plexa-export.ini"));
    }

    void demarrageSansFichiers()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFichePrincipale f(&d, dossier.path());
        QCOMPARE(d.Erreurs.size(), 1);
        QVERIFY(d.Erreurs[0].startsWith(QStringLiteral("Le fichier \"")));
        QVERIFY(d.Erreurs[0].contains(QDir::toNativeSeparators(dossier.path() + "/DISCCO.XML")));
        QVERIFY(d.Erreurs[0].endsWith(QStringLiteral("\"discipline\" ne pourront pas être traduits !")));
        QCOMPARE(f.windowTitle(), QStringLiteral(":: Orvik PLEXA (ex TRAMEL) Export V1.7.0.0 :: 0 utilisateur(s)"));
        QCOMPARE(f.Onglets->currentIndex(), 0);
        QCOMPARE(f.Onglets->count(), 3);
        QCOMPARE(f.Onglets->tabText(0), QStringLiteral("Utilisateurs"));
        QCOMPARE(f.Onglets->tabText(1), QStringLiteral("Prénoms accentués"));
        QCOMPARE(f.Onglets->tabText(2), QStringLiteral("Codes disciplines"));
        QCOMPARE(f.Modele->rowCount(), 1);
        QCOMPARE(TexteVu(f, {0}), QStringLiteral("Etablissement"));
        QCOMPARE(f.Modele->rowCount(f.Modele->index(0, 0)), 0);
        const QList<bool> coches = {f.MIEssayerdaccentuerlesprenoms->isChecked(),
                                    f.MIUtiliserlescodesdedisciplines->isChecked(),
                                    f.MITraiterlacasedesnomsetprenoms->isChecked(),
                                    f.MITraiterlesdatesdenaissance->isChecked(),
                                    f.MIAjouteruneligneentteaufichierCSV->isChecked()};
        QCOMPARE(coches, (QList<bool>{true, true, true, false, true}));
        QCOMPARE(f.ListePrenoms().size(), 221);
        QCOMPARE(f.ListePrenoms().first(), QStringLiteral("Abélard"));
    }

    void optionsLuesBasculeesEtEcritesALaFermeture()
    {
        QTemporaryDir dossier;
        TOptions faux;
        faux.AccentuerPrenoms = faux.UtiliserDISCCOXML = faux.TraiterCaseNomPrenom = false;
        faux.TraiterFormatDateDeNaissance = faux.AjouterEnteteCSV = false;
        const QString config = dossier.filePath("PLEXAExport.xml");
        QVERIFY(EcrireConfiguration(config, faux).isEmpty());
        TDialoguesTest d;
        {
            TFichePrincipale f(&d, dossier.path());
            for (QAction* a : f.Options1->actions())
                QVERIFY(!a->isChecked());
            f.MITraiterlesdatesdenaissance->trigger();
            QVERIFY(f.MITraiterlesdatesdenaissance->isChecked());
            QVERIFY(f.Session.Options.TraiterFormatDateDeNaissance);
            f.Quitter1Click();
        }
        TOptions relu;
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
        QFile::setPermissions(config, QFile::ReadOwner | QFile::ReadGroup);
        TDialoguesTest d;
        TFichePrincipale f(&d, dossier.path());
        f.show();
        d.Erreurs.clear();
        f.close(); // the close box
        QVERIFY(!f.isVisible());
        QCOMPARE(d.Erreurs.size(), 1);
        QVERIFY(d.Erreurs[0].startsWith(QStringLiteral("Impossible d'écrire le fichier : \n")));
    }

    void importPersonnelsPopupExportEtDetail()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFichePrincipale f(&d, dossier.path());
        d.Fichiers.push_back(EcrireFichier(dossier.filePath("sts.xml"), Personnels));
        f.Ouvrir1Click();
        QCOMPARE(d.Filtres.last(), QStringLiteral("Fichier XML|*.XML|Tous les fichiers|*.*"));
        QCOMPARE(d.Informations.last(),
                 QStringLiteral("1 Secteurs administratifs\n1 Administratifs\n1 Disciplines de professeurs\n1 Professeurs"));
        QVERIFY(!f.FichePatientez->isVisible());
        QCOMPARE(f.windowTitle(), QStringLiteral(":: Orvik PLEXA (ex TRAMEL) Export V1.7.0.0 :: 2 utilisateur(s)"));
        QCOMPARE(TexteVu(f, {0}), QStringLiteral("LYCEE DES TILLEULS (0990001X) / 99000 VILLENEUVE"));
        QCOMPARE(TexteVu(f, {0, 0}), QStringLiteral("Administration"));
        QCOMPARE(TexteVu(f, {0, 1}), QStringLiteral("Professeurs"));

        TNoeud* profs = f.Session.GroupeRacine("Professeurs");
        TNoeud* prof = profs->Enfant(0)->Enfant(0);
        QCOMPARE(prof->Texte(), QStringLiteral("Mme MARTIN Chloé"));

        // The export item follows the selection: only a top-level group shows it.
        struct { const TNoeud* n; bool visible; } cas[] = {
            {nullptr, false}, {f.Session.NoeudEtablissement, false}, {profs, true}, {profs->Enfant(0), false}, {prof, false}};
        for (const auto& c : cas) {
            Selectionner(f, c.n);
            f.PopupMenu1Popup();
            QCOMPARE(f.ExportCSV1->isVisible(), c.visible);
        }

        // A right click on another node leaves the selection where it was.
        f.show();
        Selectionner(f, profs);
        const QModelIndex autre = f.IndexDe(f.Session.GroupeRacine("Administration"));
        QTest::mouseClick(f.Arbre1->viewport(), Qt::RightButton, {}, f.Arbre1->visualRect(autre).center());
        QCOMPARE(f.NoeudSelectionne(), profs);
        f.PopupMenu1Popup();
        QVERIFY(f.ExportCSV1->isVisible());

        // Export of the selected group.
        const QString csv = dossier.filePath("Professeurs.CSV");
        d.Fichiers.push_back(csv);
        f.ExportCSV1->trigger();
        QCOMPARE(d.NomsProposes.last(), QStringLiteral("Professeurs"));
        QCOMPARE(d.Filtres.last(), QStringLiteral("Fichier CSV|*.CSV|Fichier texte|*.TXT|Tous les fichiers|*.*"));
        QCOMPARE(d.Informations.last(), QStringLiteral("Exportation CSV terminée !\n1 utilisateurs"));
        QFile lu(csv);
        QVERIFY(lu.open(QIODevice::ReadOnly));
        QCOMPARE(lu.readAll(), CodePage::VersWindows1252(QStringLiteral(
                                   "Groupe primaire;Groupe secondaire;Titre;Prénom;Nom;Date de naissance;Numéro;Fonction;Grade;Classes\r\n"
                                   "Professeurs;L1300;Mme;Chloé;MARTIN;;1;ENS;;2A\r\n")));

        // Nothing selected: nothing to export.
        Selectionner(f, nullptr);
        const int erreurs = d.Erreurs.size();
        f.ExporterenCSV1Click();
        QCOMPARE(d.Erreurs.size(), erreurs + 1);
        QCOMPARE(d.Erreurs.last(), QStringLiteral("Il n'y a pas d'utilisateurs à exporter !"));

        // Detail box: only for a person.
        const int infos = d.Informations.size();
        Selectionner(f, profs);
        f.Arbre1DblClick();
        QCOMPARE(d.Informations.size(), infos);
        Selectionner(f, prof);
        f.Arbre1DblClick();
        QCOMPARE(d.Informations.size(), infos + 1);
        QVERIFY(d.Informations.last().endsWith(QStringLiteral("\nClasses en responsabilité : 2A")));

        // Cancelling a second load, or a file that is not well-formed, keeps everything as it was.
        const QString titre = f.windowTitle();
        const int infosAvant = d.Informations.size(), erreursAvant = d.Erreurs.size();
        f.Ouvrir1Click();
        QCOMPARE(f.Session.GroupeRacine("Professeurs"), profs);
        QCOMPARE(d.Erreurs.size(), erreursAvant);
        d.Fichiers.push_back(EcrireFichier(dossier.filePath("coupe.xml"), "<STS_EDT><DONNEES><INDIVIDUS>"));
        f.Ouvrir1Click();
        QCOMPARE(f.Session.GroupeRacine("Professeurs"), profs);
        QCOMPARE(f.windowTitle(), titre);
        QCOMPARE(d.Informations.size(), infosAvant);
        QCOMPARE(d.Erreurs.size(), erreursAvant + 1);
        QVERIFY2(d.Erreurs.last().contains(QStringLiteral("n'est pas un fichier XML valide")), qPrintable(d.Erreurs.last()));
        QCOMPARE(TexteVu(f, {0, 1}), QStringLiteral("Professeurs"));

        // An edit of the first-name list counts at the next import.
        f.Memo1->setPlainText(QStringLiteral("Chloë\nPaul"));
        d.Fichiers.push_back(dossier.filePath("sts.xml"));
        f.Ouvrir1Click();
        QCOMPARE(f.Session.GroupeRacine("Professeurs")->Enfant(0)->Enfant(0)->Texte(), QStringLiteral("Mme MARTIN Chloë"));
    }

    void filtresDesDialogues()
    {
        // Extensions in either case; "all files" shows names without a dot too.
        QCOMPARE(FiltresQt(QStringLiteral("Fichier XML|*.XML|Tous les fichiers|*.*")),
                 (QStringList{"Fichier XML (*.XML *.xml)", "Tous les fichiers (*)"}));
    }

    void listeDePrenomsDuDossier()
    {
        QTemporaryDir dossier;
        EcrireFichier(dossier.filePath("PrenomsAccentues.TXT"), "Chlo\xeb\r\nJos\xe9\tX\r\n");
        TDialoguesTest d;
        TFichePrincipale f(&d, dossier.path());
        QCOMPARE(f.ListePrenoms(), (QStringList{QStringLiteral("Chloë"), QStringLiteral("José    X")}));
        // Used exactly as typed: a no-break space stays one, as in the command-line tool.
        f.Memo1->setPlainText(QStringLiteral("Jean\u00A0Noël\nLéa"));
        QCOMPARE(f.ListePrenoms(), (QStringList{QStringLiteral("Jean\u00A0Noël"), QStringLiteral("Léa")}));
    }

    void importElevesDepuisArchive()
    {
        const QString archive = QStringLiteral(PLEXA_SAMPLES "/ExportXML_ElevesSansAdresses.zip");
        if (!QFile::exists(archive))
            QSKIP("sample archive not built");
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFichePrincipale f(&d, dossier.path());
        d.Fichiers.push_back(archive);
        f.ChargerlefichierdesElvessansadresse1Click();
        QCOMPARE(d.Filtres.last(), QStringLiteral("Fichier XML Zippé|*.ZIP|Fichier XML|*.XML|Tous les fichiers|*.*"));
        QCOMPARE(d.NomsProposes.last(), QStringLiteral("ExportXML_ElevesSansAdresses.zip"));
        QVERIFY(d.Informations.last().startsWith(QStringLiteral("Nombre de classes : ")));
        const TNoeud* eleves = f.Session.GroupeRacine("Eleves");
        QVERIFY(eleves && eleves->NombreEnfants() > 0);
        QVERIFY(f.windowTitle().endsWith(QStringLiteral(":: %1 utilisateur(s)").arg(NombreUsers(f.Session.NoeudEtablissement))));
        QVERIFY(NombreUsers(f.Session.NoeudEtablissement) > 0);

        // Cancelling the next load keeps the pupils and the caption.
        const QString titre = f.windowTitle();
        f.ChargerlefichierdesElvessansadresse1Click();
        QCOMPARE(f.Session.GroupeRacine("Eleves"), eleves);
        QCOMPARE(f.windowTitle(), titre);

        // An archive that cannot be opened: an error box and nothing else.
        const QString faux = EcrireFichier(dossier.filePath("faux.zip"), "pas une archive");
        d.Fichiers.push_back(faux);
        const int infos = d.Informations.size();
        f.ChargerlefichierdesElvessansadresse1Click();
        QCOMPARE(d.Informations.size(), infos);
        QVERIFY(d.Erreurs.last().contains(faux));
        QCOMPARE(f.Session.GroupeRacine("Eleves"), eleves);
        QCOMPARE(f.windowTitle(), titre);
    }

    void listeDisciplines()
    {
        QTemporaryDir dossier;
        TListeDiscco liste;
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
        TFichePrincipale f(&d, dossier.path());
        QVERIFY(d.Erreurs.isEmpty());
        QCOMPARE(f.Onglets->tabText(2), QStringLiteral("Codes disciplines (3)"));
        QCOMPARE(TextesLignes(f.LVDiscco, 0), (QStringList{"L0100", "L0422", "L1300"}));

        // Added while sorted by abbreviation: at its place, selected, saved.
        f.LVDisccoColumnClick(2);
        f.LVDisccoColumnClick(2);
        QCOMPARE(TextesLignes(f.LVDiscco, 2), (QStringList{"Anglais", "Maths", "Philo"}));
        d.Editions.push_back([](TDiscco& r) {
            r.DefinirCode("L1900");
            r.DefinirDiscipline("EDUCATION PHYSIQUE ET SPORTIVE");
            r.DefinirAbreviation("EPS");
            return true;
        });
        f.Ajouter1Click();
        QCOMPARE(TextesLignes(f.LVDiscco, 2), (QStringList{"Anglais", "EPS", "Maths", "Philo"}));
        QCOMPARE(f.LVDiscco->selectedItems().value(0)->text(0), QStringLiteral("L1900"));
        TListeDiscco relue;
        QCOMPARE(ChargerDISCCO(relue, fichier), 4);
        QCOMPARE(relue.At(3)->CodeTexte(), QStringLiteral("L1900"));
        QCOMPARE(f.Onglets->tabText(2), QStringLiteral("Codes disciplines (3)"));

        // A cancelled edit changes nothing.
        d.Editions.push_back([](TDiscco& r) {
            r.DefinirCode("XXXXX");
            return false;
        });
        f.Modifier1Click();
        QCOMPARE(f.LVDiscco->selectedItems().value(0)->text(0), QStringLiteral("L1900"));
        QCOMPARE(f.Session.ListeDiscco.At(3)->CodeTexte(), QStringLiteral("L1900"));

        // Sorted by code, a new code moves the row; the record of the table is the one changed.
        f.LVDisccoColumnClick(0);
        f.LVDiscco->clearSelection();
        f.LVDiscco->topLevelItem(0)->setSelected(true); // L0100
        d.Editions.push_back([](TDiscco& r) {
            r.DefinirCode("Z0100");
            r.DefinirAbreviation("Philosophie");
            return true;
        });
        f.Modifier1Click();
        QCOMPARE(TextesLignes(f.LVDiscco, 0), (QStringList{"L0422", "L1300", "L1900", "Z0100"}));
        QCOMPARE(f.LVDiscco->topLevelItem(3)->text(2), QStringLiteral("Philosophie"));
        QCOMPARE(f.Session.ListeDiscco.At(1)->CodeTexte(), QStringLiteral("Z0100"));
        QCOMPARE(AbreviationDiscipline(f.Session.ListeDiscco, "z0100"), QStringLiteral("Philosophie"));

        // Deleted at once, without a question, and saved.
        f.Supprimer1Click();
        QCOMPARE(TextesLignes(f.LVDiscco, 0), (QStringList{"L0422", "L1300", "L1900"}));
        TListeDiscco apres;
        QCOMPARE(ChargerDISCCO(apres, fichier), 3);
        QCOMPARE(f.Session.ListeDiscco.Count(), 3);

        // Nothing selected: nothing happens.
        f.LVDiscco->clearSelection();
        f.Supprimer1Click();
        f.Modifier1Click();
        QCOMPARE(f.Session.ListeDiscco.Count(), 3);
    }

    void dialogueDiscipline()
    {
        TFicheEditionDiscipline fiche;
        TDiscco r;
        fiche.Charger(r);
        fiche.ECode->setText("AB<C>DEFG");
        fiche.EDiscipline->setText("Arts & <b>lettres</b>");
        fiche.show();
        QTest::keyClick(fiche.EDiscipline, Qt::Key_Return); // Enter acts as OK
        QVERIFY(fiche.ResultatEdition);
        QVERIFY(!fiche.isVisible());
        fiche.Restituer(r);
        QCOMPARE(r.CodeTexte(), QStringLiteral("ABCDE"));
        QCOMPARE(r.DisciplineTexte(), QStringLiteral("Arts & blettres/b"));

        // Enter on a focused Annuler cancels.
        fiche.Charger(r);
        fiche.show();
        fiche.btnAnnuler->setFocus();
        QTest::keyClick(fiche.btnAnnuler, Qt::Key_Return);
        QVERIFY(!fiche.ResultatEdition);
        QVERIFY(!fiche.isVisible());

        // The close box after an earlier OK still cancels.
        fiche.Charger(r);
        fiche.show();
        fiche.close();
        QVERIFY(!fiche.ResultatEdition);
    }

    void vueGardeeAuFilDesImports()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFichePrincipale f(&d, dossier.path());
        f.show();
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        TNoeud* profs = f.Session.GroupeRacine("Professeurs");
        QVERIFY(profs && profs->NombreEnfants() > 0);
        TNoeud* discipline = profs->Enfant(0);
        const QString texteDiscipline = discipline->Texte(), textePersonne = discipline->Enfant(0)->Texte();
        f.Arbre1->expand(f.IndexDe(profs));
        f.Arbre1->expand(f.IndexDe(discipline));
        f.Selectionner(discipline->Enfant(0));

        // The pupils come beside: the staff's nodes stay as they were shown.
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        QVERIFY(f.Session.GroupeRacine("Eleves"));
        QCOMPARE(f.Session.GroupeRacine("Professeurs"), profs);
        QVERIFY(f.Arbre1->isExpanded(f.IndexDe(discipline)));
        QCOMPARE(f.NoeudSelectionne(), discipline->Enfant(0));

        // The staff again: new nodes in place of the former ones, opened and selected as they were.
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        TNoeud* nouveau = f.Session.GroupeRacine("Professeurs");
        QVERIFY(nouveau != profs);
        TNoeud* nouvelleDiscipline = nouveau->ChercheFils(texteDiscipline);
        QVERIFY(f.Arbre1->isExpanded(f.IndexDe(nouveau)));
        QVERIFY(f.Arbre1->isExpanded(f.IndexDe(nouvelleDiscipline)));
        QVERIFY(!f.Arbre1->isExpanded(f.IndexDe(f.Session.GroupeRacine("Eleves"))));
        QVERIFY(f.NoeudSelectionne());
        QCOMPARE(f.NoeudSelectionne()->Texte(), textePersonne);
        QCOMPARE(f.NoeudSelectionne()->Parent(), nouvelleDiscipline);

        // A selected group that an import replaces: the new group is selected, not a neighbour.
        f.Selectionner(f.Session.GroupeRacine("Eleves"));
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        QCOMPARE(f.NoeudSelectionne(), f.Session.GroupeRacine("Eleves"));
    }

    void bilanApresLeGroupeAffiche()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFichePrincipale f(&d, dossier.path());
        f.show();
        QStringList vus;
        d.AvantInformation = [&] {
            const TNoeud* eleves = f.Session.GroupeRacine("Eleves");
            const QModelIndex i = f.IndexDe(eleves);
            if (eleves && i.isValid() && f.Arbre1->visualRect(i).isValid() && !f.FichePatientez->isVisible())
                vus << i.data().toString();
        };
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        QCOMPARE(d.Informations.size(), 1);
        QCOMPARE(vus, QStringList{"Eleves"});
    }

    void annulerDepuisLaFenetreAttente()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFichePrincipale f(&d, dossier.path());
        f.show();
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);

        // The close box only hides the wait window: the import goes on.
        bool cachee = false;
        auto fermeture = connect(f.Modele, &QAbstractItemModel::rowsInserted, &f, [&] {
            f.FichePatientez->close();
            cachee = !f.FichePatientez->isVisible();
        });
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        disconnect(fermeture);
        QVERIFY(cachee);
        QCOMPARE(d.Informations.size(), 3);

        const QString avant = Vidage(f.Session.NoeudEtablissement), titre = f.windowTitle();
        const int infos = d.Informations.size();

        // Annuler once the new pupils show in the tree.
        int lignes = 0;
        auto c = connect(f.Modele, &QAbstractItemModel::rowsInserted, &f, [&] {
            if (++lignes == 30) {
                QVERIFY(!f.menuBar()->isEnabled());
                QTest::mouseClick(f.FichePatientez->BtnAnnuler, Qt::LeftButton);
            }
        });
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        disconnect(c);
        QVERIFY(lignes >= 30);
        QCOMPARE(Vidage(f.Session.NoeudEtablissement), avant);
        QCOMPARE(f.windowTitle(), titre);
        QCOMPARE(d.Informations.size(), infos);
        QVERIFY(!f.FichePatientez->isVisible());
        QVERIFY(f.menuBar()->isEnabled());
    }

    void fermetureDemandeePendantImport()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFichePrincipale f(&d, dossier.path());
        f.show();
        bool annonce = false, encoreOuverte = false;
        auto c = connect(f.Modele, &QAbstractItemModel::rowsInserted, &f, [&] {
            if (f.FermetureDemandee())
                return;
            // Even after the wait window was closed by its close box, it comes back to say so.
            f.FichePatientez->close();
            f.close();
            encoreOuverte = f.isVisible();
            annonce = f.FichePatientez->isVisible() && !f.FichePatientez->Fermeture->isHidden();
        });
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        disconnect(c);
        QVERIFY(encoreOuverte);
        QVERIFY(annonce);
        QVERIFY(f.Session.GroupeRacine("Eleves"));
        QVERIFY(!f.isVisible());
        QVERIFY(d.Informations.isEmpty());
        QVERIFY(QFile::exists(dossier.filePath("PLEXAExport.xml")));
    }

    void boutonsStandardEnFrancais()
    {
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
        QTest::newRow("staff XML") << EchantillonPersonnels << "Professeurs";
        QTest::newRow("students XML") << EchantillonElevesXML << "Eleves";
        QTest::newRow("students archive") << EchantillonArchive << "Eleves";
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
        TFichePrincipale f(&d, dossier.path());
        d.Erreurs.clear();
        f.show();
        const QString avant = Vidage(f.Session.NoeudEtablissement);
        QVERIFY(Deposer(f, {fichier}));
        if (groupe.isEmpty()) {
            QTRY_COMPARE(d.Erreurs.size(), 1);
            QCOMPARE(d.Erreurs[0], MessageFichierNonReconnu(fichier));
            QVERIFY(d.Erreurs[0].contains(QStringLiteral("Rien n'a été chargé")));
            QCOMPARE(Vidage(f.Session.NoeudEtablissement), avant);
            QVERIFY(d.Informations.isEmpty());
        } else {
            QTRY_COMPARE(d.Informations.size(), 1);
            QVERIFY(f.Session.GroupeRacine(groupe));
            QVERIFY(d.Erreurs.isEmpty());
        }
        // Nothing is taken while an import runs.
        bool pris = true;
        auto c = connect(f.Modele, &QAbstractItemModel::rowsInserted, &f, [&] { pris = Deposer(f, {fichier}); });
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        disconnect(c);
        QVERIFY(!pris);
    }

    void reglagesRetenus()
    {
        QTemporaryDir dossier, autre;
        const QString sts = autre.filePath("sts.xml");
        QVERIFY(QFile::copy(EchantillonPersonnels, sts));
        QRect geometrie;
        {
            TDialoguesTest d;
            TFichePrincipale f(&d, dossier.path());
            f.show();
            f.setGeometry(40, 50, 700, 500);
            d.Fichiers.push_back(sts);
            f.Ouvrir1Click();
            QCOMPARE(d.DossiersProposes.last(), QString());
            d.Fichiers.push_back(dossier.filePath("profs.csv"));
            f.Selectionner(f.Session.GroupeRacine("Professeurs"));
            f.ExporterenCSV1Click();
            geometrie = f.geometry();
            f.close();
        }
        TDialoguesTest d;
        TFichePrincipale f(&d, dossier.path());
        QCOMPARE(f.geometry(), geometrie);
        f.Ouvrir1Click();
        QCOMPARE(d.DossiersProposes.last(), QFileInfo(sts).absolutePath());
        f.ChargerlefichierdesElvessansadresse1Click();
        QCOMPARE(d.DossiersProposes.last(), QString());
        f.ImporterFichier(TGenreImport::Personnels, sts);
        f.Selectionner(f.Session.GroupeRacine("Professeurs"));
        f.ExporterenCSV1Click();
        QCOMPARE(d.DossiersProposes.last(), QFileInfo(dossier.filePath("profs.csv")).absolutePath());

        // Maximised is kept too, with the size to come back to.
        f.showMaximized();
        QTRY_VERIFY(f.isMaximized());
        f.close();
        TDialoguesTest d2;
        TFichePrincipale g(&d2, dossier.path());
        QVERIFY(g.windowState() & Qt::WindowMaximized);

        // The options file keeps its own lines: nothing of this goes there.
        QCOMPARE(Lire(dossier.filePath("PLEXAExport.xml")).count('\n'), 15);
    }

    void exporterTousLesGroupes()
    {
        QTemporaryDir dossier, sortie;
        TDialoguesTest d;
        TFichePrincipale f(&d, dossier.path());
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        f.ImporterFichier(TGenreImport::Eleves, EchantillonArchive);
        const TNoeud* racine = f.Session.NoeudEtablissement;

        // The files to expect: each group's own export.
        QMap<QString, QByteArray> attendus;
        QStringList lignes;
        for (int i = 0; i < racine->NombreEnfants(); ++i) {
            int nombre = 0;
            const QByteArray contenu = ContenuCSV(racine->Enfant(i), true, &nombre);
            if (nombre == 0)
                continue;
            const QString nom = racine->Enfant(i)->Texte() == "?" ? "Autres.CSV" : racine->Enfant(i)->Texte() + ".CSV";
            attendus[nom] = contenu;
            lignes << QStringLiteral("%1 : %2 utilisateurs").arg(nom).arg(nombre);
        }
        QVERIFY(attendus.contains("Eleves.CSV") && attendus.contains("Professeurs.CSV"));

        // Cancelled folder dialog: nothing written.
        f.ExporterTousLesGroupesClick();
        QVERIFY(QDir(sortie.path()).isEmpty());

        d.DossierChoisi = sortie.path();
        f.ExporterTousLesGroupesClick();
        QVERIFY(d.Questions.isEmpty());
        QCOMPARE(QDir(sortie.path()).entryList(QDir::Files), QStringList(attendus.keys()));
        for (auto it = attendus.cbegin(); it != attendus.cend(); ++it)
            QCOMPARE(Lire(sortie.filePath(it.key())), it.value());
        QCOMPARE(d.Informations.size(), 3);
        QCOMPARE(d.Informations.last(), QStringLiteral("Exportation CSV terminée dans le dossier \"%1\" !\n%2")
                                            .arg(QDir::toNativeSeparators(sortie.path()), lignes.join(u'\n')));

        // Files already there: one question for the set; Non leaves every file as it was.
        QFile modifie(sortie.filePath("Professeurs.CSV"));
        QVERIFY(modifie.open(QIODevice::WriteOnly));
        modifie.write("ancien");
        modifie.close();
        d.Reponse = false;
        f.ExporterTousLesGroupesClick();
        QCOMPARE(d.Questions.size(), 1);
        QCOMPARE(d.Questions[0].count(".CSV"), attendus.size());
        QCOMPARE(Lire(sortie.filePath("Professeurs.CSV")), QByteArray("ancien"));
        QCOMPARE(d.Informations.size(), 3);
        d.Reponse = true;
        f.ExporterTousLesGroupesClick();
        QCOMPARE(d.Questions.size(), 2);
        QCOMPARE(Lire(sortie.filePath("Professeurs.CSV")), attendus["Professeurs.CSV"]);
        QCOMPARE(d.Informations.size(), 4);

        QCOMPARE(NomFichierGroupe("?"), QStringLiteral("Autres.CSV"));
        QCOMPARE(NomFichierGroupe("2nde A/B"), QStringLiteral("2nde A_B.CSV"));
    }

    void clavierDansLArbre()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFichePrincipale f(&d, dossier.path());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.ImporterFichier(TGenreImport::Personnels, EchantillonPersonnels);
        const int infos = d.Informations.size();
        TNoeud* profs = f.Session.GroupeRacine("Professeurs");
        f.Arbre1->expand(f.IndexDe(profs));
        f.Arbre1->expand(f.IndexDe(profs->Enfant(0)));

        // Enter on a person: the detail box; on a group: nothing.
        f.Selectionner(profs->Enfant(0)->Enfant(0));
        QTest::keyClick(f.Arbre1, Qt::Key_Return);
        QCOMPARE(d.Informations.size(), infos + 1);
        QVERIFY(d.Informations.last().contains(QStringLiteral("Classes")));
        QTest::keyClick(f.Arbre1, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(d.Informations.size(), infos + 2);
        f.Selectionner(profs);
        QTest::keyClick(f.Arbre1, Qt::Key_Return);
        QCOMPARE(d.Informations.size(), infos + 2);

        // The Menu key and Shift+F10: the popup below the selected group.
        const QRect ligne = f.Arbre1->visualRect(f.IndexDe(profs));
        for (auto [touche, modificateurs] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
            QWidget* ouvert = nullptr;
            QPoint ou;
            QTimer::singleShot(0, &f, [&] {
                ouvert = QApplication::activePopupWidget();
                if (ouvert) {
                    ou = ouvert->pos();
                    ouvert->close();
                }
            });
            QTest::keyClick(f.Arbre1, touche, modificateurs);
            QCOMPARE(ouvert, static_cast<QWidget*>(f.PopupMenu1));
            QCOMPARE(ou, f.Arbre1->viewport()->mapToGlobal(ligne.bottomLeft() + QPoint(ligne.height(), 0)));
        }

        // Shortcuts shown in the menu.
        QVERIFY(!f.Ouvrir1->shortcut().isEmpty());
        QVERIFY(!f.ChargerlefichierdesElvessansadresse1->shortcut().isEmpty());
        QVERIFY(!f.Quitter1->shortcut().isEmpty());
    }

    void fenetreAttenteEtAPropos()
    {
        QTemporaryDir dossier;
        TDialoguesTest d;
        TFichePrincipale f(&d, dossier.path());
        TFichePatientez* p = f.FichePatientez;
        p->EtapeSablier = 5;
        p->Montrer();
        QCOMPARE(p->DerniereImage, 1);
        QVERIFY(!p->Image1->pixmap().isNull());
        QList<int> vues;
        for (int i = 0; i < 10; ++i) {
            p->Timer1Timer();
            vues << p->DerniereImage;
        }
        QCOMPARE(vues, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2}));
        p->Fermer();
        QVERIFY(!p->Timer1->isActive());
        QVERIFY(!p->isVisible());

        f.Aproposde1Click();
        QCOMPARE(d.Modaux.value(0), static_cast<QWidget*>(f.FicheAbout));
        QCOMPARE(f.FicheAbout->lversion->text(), QStringLiteral("V1.7.0.0"));
        QCOMPARE(f.FicheAbout->ProductName->text(), QStringLiteral("Orvik PLEXA Export"));
        QCOMPARE(f.FicheAbout->windowTitle(), QStringLiteral("A propos de ..."));
    }
};

QTEST_MAIN(TestFenetre)
#include "tst_gui_fenetre.moc"
