// The tree view's model over the core tree: Qt's model checker watches it
// through imports, removals and sorts, and what it shows is the tree itself.
#include "app/Session.h"
#include "gui/FiltreArbre.h"
#include "gui/ModeleArbre.h"
#include "OutilsArbre.h"
#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Personnels = QStringLiteral(PLEXA_SAMPLES "/sts_emp_0990001X_2026.xml");
const QString Archive = QStringLiteral(PLEXA_SAMPLES "/ExportXML_ElevesSansAdresses.zip");

// The model's rows as Vidage writes the tree (records excepted: the model does not show them).
QString VidageBrut(const TModeleArbre& m)
{
    return TextesModele(m, [&m](const QModelIndex& i) { return QStringLiteral(" #%1").arg(m.Noeud(i)->Image()); });
}

// The head teacher's mark is the view's alone: the node keeps the class code.
QString VidageModele(const TModeleArbre& m) { return VidageBrut(m).replace(QStringLiteral(" (PP) #"), QStringLiteral(" #")); }

QString VidageSansRecords(const TNoeud* n) { return Vidage(n).remove(u'*'); }

} // namespace

class TestModele : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    TSession m_session;
    std::unique_ptr<TModeleArbre> m_modele;
    std::unique_ptr<QAbstractItemModelTester> m_testeur;

    TContexteImport Contexte(std::function<bool()> interrompu = {})
    {
        return m_session.Contexte([] { return QStringList(); }, [](int) {}, std::move(interrompu));
    }

private slots:
    void init()
    {
        TDossiersDonnees dossiers;
        dossiers.Donnees = m_dossier.path() + u'/';
        m_session.Demarrer(dossiers);
        m_modele = std::make_unique<TModeleArbre>();
        m_modele->DefinirRacine(m_session.NoeudEtablissement);
        m_testeur = std::make_unique<QAbstractItemModelTester>(m_modele.get(),
                                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup()
    {
        m_testeur.reset();
        m_modele->DefinirRacine(nullptr);
        m_modele.reset();
    }

    void importsRemplacementsEtAnnulation()
    {
        QCOMPARE(VidageModele(*m_modele), QStringLiteral("Etablissement #0\n"));
        QCOMPARE(m_session.ImporterFichierPersonnels(Contexte(), Personnels).Etat, TResultatImport::Reussi);
        QCOMPARE(VidageModele(*m_modele), VidageSansRecords(m_session.NoeudEtablissement));
        QVERIFY(VidageBrut(*m_modele).contains(QStringLiteral(" TSTMG (PP) #")));
        QCOMPARE(m_session.ImporterFichierEleves(Contexte(), Archive).Etat, TResultatImport::Reussi);
        QVERIFY(m_session.GroupeRacine("Eleves"));
        QCOMPARE(VidageModele(*m_modele), VidageSansRecords(m_session.NoeudEtablissement));

        // A second staff import replaces its groups; the pupils stay, with their indexes.
        const QPersistentModelIndex eleves = m_modele->Index(m_session.GroupeRacine("Eleves"));
        const QPersistentModelIndex professeurs = m_modele->Index(m_session.GroupeRacine("Professeurs"));
        QCOMPARE(m_session.ImporterFichierPersonnels(Contexte(), Personnels).Etat, TResultatImport::Reussi);
        QCOMPARE(VidageModele(*m_modele), VidageSansRecords(m_session.NoeudEtablissement));
        QCOMPARE(m_modele->Noeud(eleves), m_session.GroupeRacine("Eleves"));
        QVERIFY(!professeurs.isValid());

        // Stopped half-way: every row goes back as it was, the former group's own nodes.
        const QString avant = VidageModele(*m_modele);
        const TNoeud* groupeEleves = m_session.GroupeRacine("Eleves");
        int pompes = 0;
        QCOMPARE(m_session.ImporterFichierEleves(Contexte([&pompes] { return ++pompes > 5; }), Archive).Etat,
                 TResultatImport::Annule);
        QVERIFY(pompes > 5);
        QCOMPARE(VidageModele(*m_modele), avant);
        QCOMPARE(m_modele->Noeud(m_modele->index(m_session.NoeudEtablissement->IndexDe(groupeEleves), 0,
                                                 m_modele->index(0, 0))),
                 groupeEleves);
    }

    // The search keeps each person whose text, identifier or classes hold every
    // word typed, without case or accents, with the groups above it and what is
    // below it; the establishment always shows.
    void recherche_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("montre");
        const QString etablissement = QStringLiteral(
            "LYCEE GENERAL ET TECHNOLOGIQUE DES TROIS RIVIERES (0990001X) / 99120 SAINT-AUBIN-LÈS-ORVEAU\n");
        QTest::newRow("prenom sans accent") << "HELOISE"
                                            << etablissement + QStringLiteral(" Eleves\n  3e 1\n   Mme VERGANEUF Océane Héloïse\n"
                                                                              "  6e 1\n   Mme PRAMEREC Héloïse\n");
        QTest::newRow("identifiant en minuscules") << "403718307ax"
                                                   << etablissement + QStringLiteral(" Eleves\n  3e 1\n   M. LE QUERRIEN Théo\n");
        QTest::newRow("nom et classe d'un professeur")
            << QStringLiteral("tstmg  Bihan")
            << etablissement + QStringLiteral(" Professeurs\n  L0100\n   M. LE BIHAN Gerard\n    TG1\n    TG2\n    TSTMG\n");
        QTest::newRow("identifiant d'un personnel")
            << "l0017" << etablissement + QStringLiteral(" Professeurs\n  ?\n   Mme NGUYEN Linh\n    TG2\n");
        QTest::newRow("groupe et ce qu'il contient")
            << QStringLiteral("documentation")
            << etablissement + QStringLiteral(" ?\n  L8012;DOCUMENTATION\n   Mme PICARD Genevieve\n");
        QTest::newRow("un mot sans l'autre") << "bihan tg1 zz" << etablissement;
    }
    void recherche()
    {
        QFETCH(QString, saisie);
        QFETCH(QString, montre);
        QCOMPARE(m_session.ImporterFichierPersonnels(Contexte(), Personnels).Etat, TResultatImport::Reussi);
        QCOMPARE(m_session.ImporterFichierEleves(Contexte(), Archive).Etat, TResultatImport::Reussi);
        TFiltreArbre filtre(m_modele.get());
        QAbstractItemModelTester testeur(&filtre, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString tout = TextesModele(*m_modele);
        filtre.DefinirRecherche(saisie);
        QCOMPARE(TextesModele(filtre), montre);
        // An import while searching: its new groups show as soon as they hold a match.
        QCOMPARE(m_session.ImporterFichierPersonnels(Contexte(), Personnels).Etat, TResultatImport::Reussi);
        QCOMPARE(TextesModele(filtre), montre);
        // Blank again: the whole tree.
        filtre.DefinirRecherche(QStringLiteral(" "));
        QCOMPARE(TextesModele(filtre), tout);
    }

    void suppressionsTrisEtTextes()
    {
        TNoeud* racine = m_session.NoeudEtablissement;
        TNoeud* b = racine->AjouterDernier("b", Images::Groupe);
        TNoeud* a = racine->AjouterDernier("a", Images::Groupe);
        TNoeud* c = racine->AjouterPremier("c", Images::Groupe);
        TNoeud* b2 = b->AjouterDernier("z", Images::Homme);
        b->AjouterDernier("y", Images::Femme);
        const QPersistentModelIndex ib = m_modele->Index(b), ib2 = m_modele->Index(b2), ic = m_modele->Index(c);
        QCOMPARE(ib.row(), 1);

        // A sort moves each index with its node, at every level.
        racine->TrierRecursif();
        QCOMPARE(VidageModele(*m_modele), VidageSansRecords(racine));
        QCOMPARE(m_modele->Noeud(ib), b);
        QCOMPARE(ib.row(), 1);
        QCOMPARE(ib2.row(), 1);
        QCOMPARE(ic.row(), 2);

        // Put in front in one move, as the staff import does.
        racine->AjouterDernier("d", Images::Groupe);
        racine->AjouterDernier("e", Images::Groupe);
        racine->RamenerEnTete(3);
        QCOMPARE(VidageModele(*m_modele), VidageSansRecords(racine));
        QCOMPARE(ib.row(), 3);

        b2->DefinirTexte("x");
        QCOMPARE(ib2.data().toString(), QStringLiteral("x"));

        racine->SupprimerEnfant(a);
        QCOMPARE(ib.row(), 2);
        b->SupprimerEnfants();
        QVERIFY(!ib2.isValid());
        QCOMPARE(m_modele->rowCount(ib), 0);
        QCOMPARE(VidageModele(*m_modele), VidageSansRecords(racine));
    }
};

QTEST_MAIN(TestModele)
#include "tst_gui_modele.moc"
