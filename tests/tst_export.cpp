#include "export/ExportCSV.h"
#include "platform/EcritureFichier.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

TNoeud* Personne(TNoeud* sousGroupe, const QString& texte, const TUtilisateur& u)
{
    TNoeud* n = sousGroupe->AjouterDernier(texte, Images::Groupe);
    auto r = NouvelUtilisateur();
    *r = u;
    n->AttacherUtilisateur(std::move(r));
    return n;
}

TUtilisateur Fiche(const QString& primaire, const QString& secondaire, const QString& titre,
                   const QString& nom, const QString& prenom, const QString& date, const QString& id)
{
    TUtilisateur u;
    u.GroupePrimaire = primaire;
    u.GroupeSecondaire = secondaire;
    u.Titre = titre;
    u.Nom = nom;
    u.Prenom = prenom;
    u.Prenom123 = prenom;
    u.DateNaissance = date;
    u.ID = id;
    return u;
}

// One establishment with the four categories, children in the order given here.
std::unique_ptr<TNoeud> Etablissement()
{
    auto racine = std::make_unique<TNoeud>(QStringLiteral("Etablissement"), Images::Etablissement);

    TNoeud* eleves = racine->AjouterDernier(QStringLiteral("Eleves"), Images::Eleves);
    TNoeud* c5a = eleves->AjouterDernier(QStringLiteral("5A"), Images::Classe);
    // The record's class differs in case from its node: column 2 shows the node.
    Personne(c5a, QStringLiteral("Mme DURAND Léa"),
             Fiche("Eleves", "5a", "Mme", "DURAND", QStringLiteral("Léa"), "02/03/2011", "070123456AB"));
    c5a->AjouterDernier(QStringLiteral("070999999ZZ"), Images::Groupe); // still waiting for its record
    TUtilisateur jean = Fiche("Eleves", "5A", "M.", QStringLiteral("WAŁĘSA"), "Jean", "14/07/2010",
                              "070123457CD");
    jean.Prenom2 = QStringLiteral("Marie");
    jean.Prenom3 = QStringLiteral("Œdipe");
    jean.Prenom123 = QStringLiteral("Jean Marie Œdipe");
    Personne(c5a, QStringLiteral("M. WAŁĘSA Jean Marie Œdipe"), jean);
    TNoeud* c6b = eleves->AjouterDernier(QStringLiteral("6B"), Images::Classe);
    c6b->AjouterDernier(QStringLiteral("070888888YY"), Images::Groupe);

    TNoeud* profs = racine->AjouterDernier(QStringLiteral("Professeurs"), Images::Professeurs);
    TUtilisateur paul = Fiche("Professeurs", "MATHEMATIQUES", "M.", "MARTIN", "Paul", "12/05/1970", "1234");
    paul.Fonction = "ENS";
    paul.Grade = "CERTIFIE";
    paul.Groupes = "5B,6A";
    TNoeud* martin = Personne(profs->AjouterDernier("MATHEMATIQUES", Images::Groupe), "M. MARTIN Paul", paul);
    // Classes served sit one level deeper and are never exported.
    martin->AjouterPremier("6A", Images::ClasseEnseignee);
    martin->AjouterPremier("5B", Images::ClasseEnseignee);
    TUtilisateur elise = Fiche("Professeurs", "ANGLAIS", "Mme", "DUPONT", QStringLiteral("Élise"),
                               "01/01/1980", "5678");
    elise.Fonction = "ENS";
    elise.Grade = "AGREGE";
    Personne(profs->AjouterDernier("ANGLAIS", Images::Groupe), QStringLiteral("Mme DUPONT Élise"), elise);

    TNoeud* autres = racine->AjouterDernier("?", Images::Groupe);
    TUtilisateur remi = Fiche("?", "L0100;PHILO", "M.", "NOEL", QStringLiteral("Rémi"), "", "999");
    remi.Fonction = "DOC";
    remi.Grade = QStringLiteral("CERTIFIE \"HC\"");
    Personne(autres->AjouterDernier("L0100;PHILO", Images::Groupe), QStringLiteral("M. NOEL Rémi"), remi);

    TNoeud* admin = racine->AjouterDernier("Administration", Images::Administration);
    TUtilisateur anne = Fiche("Administration", "DIR", "Mme", "BERNARD", "Anne", "03/04/1965", "4321");
    anne.Fonction = "DIR";
    anne.Grade = "PERDIR";
    Personne(admin->AjouterDernier("DIR", Images::Groupe), "Mme BERNARD Anne", anne);

    // Upper-case students group holding only nodes without a record.
    TNoeud* vides = racine->AjouterDernier("ELEVES", Images::Eleves);
    TNoeud* c6c = vides->AjouterDernier("6C", Images::Classe);
    c6c->AjouterDernier("070777777AA", Images::Groupe);
    c6c->AjouterDernier("070777778BB", Images::Groupe);

    // A name the imports never make.
    TNoeud* divers = racine->AjouterDernier("Divers", Images::Groupe);
    TUtilisateur x = Fiche("Divers", "X", "M.", "ZED", "Yves", "", "1");
    x.Grade = "G";
    x.Groupes = "3A";
    Personne(divers->AjouterDernier("X", Images::Groupe), "M. ZED Yves", x);

    // A group with a sub-group but nobody in it.
    racine->AjouterDernier("Sans personne", Images::Groupe)->AjouterDernier("Y", Images::Groupe);
    return racine;
}

const TNoeud* Chemin(const TNoeud* racine, const QStringList& textes)
{
    const TNoeud* n = racine;
    for (const QString& t : textes) {
        // Exact text: "Eleves" and "ELEVES" are both top-level here.
        const TNoeud* suivant = nullptr;
        for (int i = 0; n && i < n->NombreEnfants() && !suivant; ++i)
            if (n->Enfant(i)->Texte() == t)
                suivant = n->Enfant(i);
        n = suivant;
    }
    return n;
}

QByteArray Lire(const QString& fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Ecrire(const QString& fichier, const QByteArray& contenu)
{
    QFile f(fichier);
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

const QByteArray EnteteEleves = "Groupe primaire;Groupe secondaire;Titre;Pr\xE9nom;Nom;Date de naissance;"
                                "Num\xE9ro;Pr\xE9nom 2;Prenom 3;Pr\xE9noms;\r\n";
const QByteArray EnteteProfs = "Groupe primaire;Groupe secondaire;Titre;Pr\xE9nom;Nom;Date de naissance;"
                               "Num\xE9ro;Fonction;Grade;Classes\r\n";
const QByteArray EnteteAdmin = "Groupe primaire;Groupe secondaire;Titre;Pr\xE9nom;Nom;Date de naissance;"
                               "Num\xE9ro;Fonction;Grade\r\n";
// "Ł" and "Ę" have no Windows-1252 byte; "Œ" has one (8C).
const QByteArray LignesEleves = "Eleves;5A;Mme;L\xE9" "a;DURAND;02/03/2011;070123456AB;;;L\xE9" "a\r\n"
                                "Eleves;5A;M.;Jean;WA??SA;14/07/2010;070123457CD;Marie;\x8C" "dipe;"
                                "Jean Marie \x8C" "dipe\r\n";
const QByteArray LignesAdmin = "Administration;DIR;Mme;Anne;BERNARD;03/04/1965;4321;DIR;PERDIR\r\n";

} // namespace

class TestExport : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { SimulerDisquePlein(false); }

    void contenu_data()
    {
        QTest::addColumn<QString>("groupe");
        QTest::addColumn<bool>("entete");
        QTest::addColumn<QByteArray>("attendu");
        QTest::addColumn<int>("nombre");

        QTest::newRow("eleves avec entete") << "Eleves" << true << EnteteEleves + LignesEleves << 2;
        QTest::newRow("eleves sans entete") << "Eleves" << false << LignesEleves << 2;
        QTest::newRow("professeurs avec classes")
            << "Professeurs" << true
            << EnteteProfs + "Professeurs;MATHEMATIQUES;M.;Paul;MARTIN;12/05/1970;1234;ENS;CERTIFIE;5B,6A\r\n"
                             "Professeurs;ANGLAIS;Mme;\xC9lise;DUPONT;01/01/1980;5678;ENS;AGREGE;\r\n"
            << 2;
        // A value holding ";" or a double quote stays one field.
        QTest::newRow("non classe") << "?" << true
                                    << EnteteProfs + "?;\"L0100;PHILO\";M.;R\xE9mi;NOEL;;999;DOC;\"CERTIFIE \"\"HC\"\"\";\r\n"
                                    << 1;
        QTest::newRow("administration avec entete") << "Administration" << true << EnteteAdmin + LignesAdmin << 1;
        QTest::newRow("administration sans entete") << "Administration" << false << LignesAdmin << 1;
        QTest::newRow("eleves sans fiche") << "ELEVES" << true << EnteteEleves << 0;
        QTest::newRow("categorie inconnue") << "Divers" << true << QByteArray("Divers;X;M.;Yves;ZED;;1;;G;3A\r\n") << 1;
    }

    void contenu()
    {
        QFETCH(QString, groupe);
        QFETCH(bool, entete);
        QFETCH(QByteArray, attendu);
        QFETCH(int, nombre);
        const auto racine = Etablissement();
        const TNoeud* g = Chemin(racine.get(), {groupe});
        QVERIFY(g);
        int compte = -1;
        QCOMPARE(ContenuCSV(g, entete, &compte), attendu);
        QCOMPARE(compte, nombre);
    }

    // Nodes are counted, records are not: a class of record-less students may be exported.
    void exportable_data()
    {
        QTest::addColumn<QString>("groupe");
        QTest::addColumn<bool>("exportable");
        QTest::newRow("eleves") << "Eleves" << true;
        QTest::newRow("sans fiche") << "ELEVES" << true;
        QTest::newRow("sous-groupe vide") << "Sans personne" << false;
        QTest::newRow("aucun noeud") << "absent" << false;
    }

    void exportable()
    {
        QFETCH(QString, groupe);
        QFETCH(bool, exportable);
        const auto racine = Etablissement();
        QCOMPARE(GroupeExportable(Chemin(racine.get(), {groupe})), exportable);
    }

    void rienAExporter()
    {
        const auto racine = Etablissement();
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString fichier = dossier.filePath("vide.csv");
        const TResultatExport r = ExporterGroupeCSV(Chemin(racine.get(), {"Sans personne"}), true, fichier);
        QCOMPARE(r.Etat, TResultatExport::Vide);
        QCOMPARE(r.Message, QStringLiteral("Il n'y a pas d'utilisateurs à exporter !"));
        QVERIFY(!QFile::exists(fichier));
        QCOMPARE(ExporterGroupeCSV(nullptr, true, fichier).Etat, TResultatExport::Vide);
    }

    // A second export to the same name replaces the file, even with a shorter content.
    void exportTermine()
    {
        const auto racine = Etablissement();
        const TNoeud* eleves = Chemin(racine.get(), {"Eleves"});
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString fichier = dossier.filePath("Eleves.CSV");

        TResultatExport r = ExporterGroupeCSV(eleves, true, fichier);
        QCOMPARE(r.Etat, TResultatExport::Reussi);
        QCOMPARE(r.Nombre, 2);
        QCOMPARE(r.Message, QStringLiteral("Exportation CSV terminée !\n2 utilisateurs"));
        QCOMPARE(Lire(fichier), EnteteEleves + LignesEleves);

        r = ExporterGroupeCSV(eleves, false, fichier);
        QCOMPARE(r.Etat, TResultatExport::Reussi);
        QCOMPARE(Lire(fichier), LignesEleves);

        r = ExporterGroupeCSV(Chemin(racine.get(), {"ELEVES"}), true, fichier);
        QCOMPARE(r.Etat, TResultatExport::Reussi);
        QCOMPARE(r.Message, QStringLiteral("Exportation CSV terminée !\n0 utilisateurs"));
        QCOMPARE(Lire(fichier), EnteteEleves);
    }

    void echecEcriture_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("lecture seule") << "lecture seule";
        QTest::newRow("dossier absent") << "dossier absent";
        QTest::newRow("disque plein") << "disque plein";
    }

    // The old file stays whole, the box names the file, no completion is reported.
    void echecEcriture()
    {
        QFETCH(QString, cas);
        const auto racine = Etablissement();
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        QString fichier = dossier.filePath("Professeurs.CSV");
        const QByteArray ancien = "ancien contenu\r\nqui doit rester\r\n";
        QVERIFY(Ecrire(fichier, ancien));
        if (cas == "lecture seule")
            QVERIFY(QFile::setPermissions(fichier, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        else if (cas == "dossier absent")
            fichier = dossier.filePath("absent/Professeurs.CSV");
        else
            SimulerDisquePlein(true);

        const TResultatExport r = ExporterGroupeCSV(Chemin(racine.get(), {"Professeurs"}), true, fichier);
        SimulerDisquePlein(false);
        QCOMPARE(r.Etat, TResultatExport::Echec);
        // The system's reason on a second line.
        const QStringList lignes = r.Message.split(u'\n');
        QCOMPARE(lignes.size(), 2);
        QCOMPARE(lignes[0], QStringLiteral("Impossible d'écrire ") + QDir::toNativeSeparators(fichier));
        QVERIFY(!lignes[1].isEmpty());
        QCOMPARE(Lire(dossier.filePath("Professeurs.CSV")), ancien);
        QVERIFY(!QFile::exists(dossier.filePath("absent")));
        QCOMPARE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Professeurs.CSV"});
        QFile::setPermissions(dossier.filePath("Professeurs.CSV"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Through a chain of links (relative, then absolute), the real file at its end
    // is replaced and each link keeps pointing where it did; a dangling end is
    // created; a loop of links is refused and left as it was.
    void liensSymboliques()
    {
#ifndef Q_OS_UNIX
        QSKIP("symbolic links as Unix makes them");
#else
        const auto racine = Etablissement();
        const TNoeud* profs = Chemin(racine.get(), {"Professeurs"});
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        QVERIFY(QDir(dossier.path()).mkpath("reel"));
        const QString reference = dossier.filePath("reference.CSV");
        QCOMPARE(ExporterGroupeCSV(profs, true, reference).Etat, TResultatExport::Reussi);

        const QString reel = dossier.filePath("reel/Professeurs.CSV");
        QVERIFY(Ecrire(reel, "ancien\r\n"));
        QVERIFY(QFile::setPermissions(reel, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        const QString milieu = dossier.filePath("reel/milieu.CSV"), debut = dossier.filePath("debut.CSV");
        QVERIFY(QFile::link("Professeurs.CSV", milieu));
        QVERIFY(QFile::link(milieu, debut));
        const QByteArray cibleMilieu = QFile::encodeName(QFile(milieu).symLinkTarget());

        QCOMPARE(ExporterGroupeCSV(profs, true, debut).Etat, TResultatExport::Reussi);
        QCOMPARE(Lire(reel), Lire(reference));
        QVERIFY(QFileInfo(debut).isSymLink());
        QVERIFY(QFileInfo(milieu).isSymLink());
        QCOMPARE(QFileInfo(debut).symLinkTarget(), milieu);
        QCOMPARE(QFile::encodeName(QFile(milieu).symLinkTarget()), cibleMilieu);
        QCOMPARE(int(QFile::permissions(reel)) & ~0x0700, int(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               | QFileDevice::ReadGroup));
        QCOMPARE(QDir(dossier.filePath("reel")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"milieu.CSV", "Professeurs.CSV"}));

        const QString pendant = dossier.filePath("pendant.CSV");
        QVERIFY(QFile::link(dossier.filePath("reel/nouveau.CSV"), pendant));
        QCOMPARE(ExporterGroupeCSV(profs, true, pendant).Etat, TResultatExport::Reussi);
        QVERIFY(QFileInfo(pendant).isSymLink());
        QCOMPARE(Lire(dossier.filePath("reel/nouveau.CSV")), Lire(reference));

        const QString boucle1 = dossier.filePath("boucle1.CSV"), boucle2 = dossier.filePath("boucle2.CSV");
        QVERIFY(QFile::link(boucle2, boucle1));
        QVERIFY(QFile::link(boucle1, boucle2));
        QCOMPARE(ExporterGroupeCSV(profs, true, boucle1).Etat, TResultatExport::Echec);
        QCOMPARE(QFileInfo(boucle1).symLinkTarget(), boucle2);
        QCOMPARE(QFileInfo(boucle2).symLinkTarget(), boucle1);
#endif
    }

    // Names up to the system's limit of 255 bytes: the temporary file beside the
    // target must not be longer than the target's own name.
    void nomsLongs_data()
    {
        QTest::addColumn<int>("longueur");
        QTest::newRow("245") << 245;
        QTest::newRow("251") << 251;
        QTest::newRow("255") << 255;
    }

    void nomsLongs()
    {
        QFETCH(int, longueur);
        const auto racine = Etablissement();
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString nom = QString(longueur - 4, u'P') + ".CSV";
        const QString fichier = dossier.filePath(nom);
        QVERIFY(Ecrire(fichier, "ancien\r\n"));   // the system takes the name
        QCOMPARE(ExporterGroupeCSV(Chemin(racine.get(), {"Professeurs"}), true, fichier).Etat, TResultatExport::Reussi);
        QVERIFY(Lire(fichier).startsWith(EnteteProfs));
        QCOMPARE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{nom});
    }

    void detail_data()
    {
        QTest::addColumn<QStringList>("chemin");
        QTest::addColumn<QString>("attendu");

        QTest::newRow("eleve") << QStringList{"Eleves", "5A", QStringLiteral("Mme DURAND Léa")}
                               << QStringLiteral("Titre : Mme\nNom : DURAND\nPrénom : Léa\nPrénom 2 : \nPrénom 3 : \n"
                                                 "Prénoms : Léa\nDate de naissance : 02/03/2011\n"
                                                 "Catégorie/Classe : Eleves/5a\nIdentifiant National : 070123456AB");
        QTest::newRow("professeur deux classes")
            << QStringList{"Professeurs", "MATHEMATIQUES", "M. MARTIN Paul"}
            << QStringLiteral("Titre : M.\nNom : MARTIN\nPrénom : Paul\nDate de naissance : 12/05/1970\n"
                              "Fonction :  ENS\nGrade : CERTIFIE\nIdentifiant : 1234\n"
                              "Catégorie/Discipline : Professeurs/MATHEMATIQUES\nClasses en responsabilité : 5B,6A");
        QTest::newRow("non classe")
            << QStringList{"?", "L0100;PHILO", QStringLiteral("M. NOEL Rémi")}
            << QStringLiteral("Titre : M.\nNom : NOEL\nPrénom : Rémi\nDate de naissance : \n"
                              "Fonction :  DOC\nGrade : CERTIFIE \"HC\"\nIdentifiant : 999\n"
                              "Catégorie/Discipline : ?/L0100;PHILO\nClasses en responsabilité : ");
        QTest::newRow("administration")
            << QStringList{"Administration", "DIR", "Mme BERNARD Anne"}
            << QStringLiteral("Titre : Mme\nNom : BERNARD\nPrénom : Anne\nDate de naissance : 03/04/1965\n"
                              "Fonction :  DIR\nGrade : PERDIR\nIdentifiant : 4321\n"
                              "Catégorie/Fonction : Administration/DIR");
        QTest::newRow("racine") << QStringList{} << QString();
        QTest::newRow("groupe") << QStringList{"Professeurs"} << QString();
        QTest::newRow("sous-groupe") << QStringList{"Eleves", "5A"} << QString();
        QTest::newRow("classe enseignee") << QStringList{"Professeurs", "MATHEMATIQUES", "M. MARTIN Paul", "5B"}
                                          << QString();
        QTest::newRow("eleve sans fiche") << QStringList{"Eleves", "5A", "070999999ZZ"} << QString();
    }

    void detail()
    {
        QFETCH(QStringList, chemin);
        QFETCH(QString, attendu);
        const auto racine = Etablissement();
        const TNoeud* n = Chemin(racine.get(), chemin);
        QVERIFY(n);
        QCOMPARE(TexteDetail(n), attendu);
    }
};

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
