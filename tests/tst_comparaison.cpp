// Comparison of the loaded persons with an earlier export, and the CSV of its lists.
#include "ExportsCompares.h"
#include "OutilsArbre.h"
#include "directory/Comparaison.h"
#include "directory/ImportEleves.h"
#include "directory/ImportPersonnels.h"
#include "export/ExportComparaison.h"
#include "text/Accents.h"
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An establishment loaded from one file, under the program's defaults (short
// discipline labels, since no discipline table is loaded here).
struct TBanc {
    // Ctx points at this banc's own Racine and Options, so each test's imports and comparisons
    // land in its own tree and never touch another banc's.
    TNoeud Racine{QStringLiteral("Etablissement"), Images::Etablissement};
    TOptions Options;
    TContexteImport Ctx;
    // Every file written by Fichier lives in this temporary folder, which is removed along with
    // the banc.
    QTemporaryDir Dossier;

    TBanc()
    {
        Options.UtiliserDISCCOXML = false;
        Ctx.NoeudEtablissement = &Racine;
        Ctx.Options = &Options;
        Ctx.ListePrenoms = [] { return PrenomsIntegres(); };
        // A fixed reference date makes any date-dependent result the same on every run.
        Ctx.DateReference = QDate(2026, 9, 1);
    }
    // The file is truncated and rewritten on each call, so repeated loads reuse charge.xml and
    // repeated comparisons reuse precedent.xml. The path is returned even when opening failed,
    // which leaves the failure to whatever reads the file.
    QString Fichier(const QString& nom, const QByteArray& contenu) const
    {
        QFile f(Dossier.filePath(nom));
        if (f.open(QIODevice::WriteOnly))
            f.write(contenu);
        return f.fileName();
    }
    // Pupils go through ImporterFichierEleves. Any other kind is imported as staff, with a
    // throwaway TEtablissement and counters. Either way the people end up under Racine through
    // Ctx.
    TResultatImport Charger(TGenreComparaison genre, const QByteArray& contenu)
    {
        if (genre == TGenreComparaison::Eleves) {
            TCompteursEleves c;
            return ImporterFichierEleves(Ctx, Fichier(QStringLiteral("charge.xml"), contenu), c);
        }
        TEtablissement e;
        TCompteursPersonnels c;
        return ImporterPersonnels(Ctx, Fichier(QStringLiteral("charge.xml"), contenu), e, c);
    }
    // Compares what is already loaded under Racine with the earlier export, which is written out
    // as precedent.xml.
    TResultatComparaison Comparer(TGenreComparaison genre, const QByteArray& precedent)
    {
        return ComparerAvecFichier(Ctx, genre, Fichier(QStringLiteral("precedent.xml"), precedent));
    }
};

// A list as "node text|key" rows, and for changes "|old|new".
QStringList Lignes(const QList<TLigneComparaison>& liste)
{
    // Arrivals and departures carry no differences and give "text|key". Change rows add old and
    // new values, giving "text|key|old|new".
    QStringList r;
    for (const TLigneComparaison& l : liste) {
        QString ligne = l.Personne.Texte + u'|' + l.Personne.Cle;
        if (!l.Ecarts.isEmpty())
            ligne += u'|' + l.AncienneValeur() + u'|' + l.NouvelleValeur();
        r << ligne;
    }
    return r;
}

// Avant picks the earlier sample export of the kind and Apres the later one.
QByteArray Avant(TGenreComparaison genre)
{
    return genre == TGenreComparaison::Eleves ? ElevesAvant() : PersonnelsAvant();
}
QByteArray Apres(TGenreComparaison genre)
{
    return genre == TGenreComparaison::Eleves ? ElevesApres() : PersonnelsApres();
}

} // namespace

// Registering the enum as a metatype lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TGenreComparaison)

class TestComparaison : public QObject {
    Q_OBJECT

private slots:
    // Each row lists the four expected results in Lignes form. Pupils are keyed by ID_NATIONAL, or
    // by ELEVE_ID where the expected row shows it; staff are keyed by ID.
    void listes_data()
    {
        QTest::addColumn<TGenreComparaison>("genre");
        QTest::addColumn<QStringList>("arrivees");
        QTest::addColumn<QStringList>("departs");
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QStringList>("identites");
        QTest::newRow("eleves") << TGenreComparaison::Eleves
                                << QStringList{"Mme ARNAUD Jade|ID_NATIONAL INE10", "M. DAVID Adam|ID_NATIONAL INE13",
                                               "Mme CLEMENT Rose|ID_NATIONAL INE12", "M. ANDRE Noé|ID_NATIONAL INE14",
                                               "M. BLANC Tom|ID_NATIONAL INE11"}
                                << QStringList{"M. FOURNIER Lucas|ID_NATIONAL INE07",
                                               "Mme GIRARD Chloé|ID_NATIONAL INE08",
                                               "M. BONNET Louis|ID_NATIONAL INE09"}
                                << QStringList{"Mme DURAND Léa|ID_NATIONAL INE04|5A|4A", "M. PETIT Hugo|ELEVE_ID 3|5A|5B"}
                                << QStringList{"Mme LEROY-MOREAU Emma|ID_NATIONAL INE05|Nom : LEROY|Nom : LEROY-MOREAU"};
        // For staff, a change of category and sub-group counts as a class change, as does a change
        // in the list of classes taught. A birth date change counts as an identity change.
        QTest::newRow("personnels")
            << TGenreComparaison::Personnels << QStringList{"Mme NOEL Eva|ID 6"} << QStringList{"M. FAURE Luc|ID 5"}
            << QStringList{"M. DUBOIS Marc|ID 3|Catégorie : Administration, Sous-groupe : DIR|"
                           "Catégorie : Professeurs, Sous-groupe : MATHS",
                           "M. LEGRAND François|ID 1|Classes : 3A|Classes : 4B,3A"}
            << QStringList{"Mme MOREAU Anne|ID 2|Date de naissance : 1975-05-05|Date de naissance : 1975-05-06"};
    }
    void listes()
    {
        // Each list exactly, in the order of its tree; then the files swapped:
        // arrivals and departures trade places, the changes turn round.
        QFETCH(TGenreComparaison, genre);
        QFETCH(QStringList, arrivees);
        QFETCH(QStringList, departs);
        QFETCH(QStringList, classes);
        QFETCH(QStringList, identites);
        TBanc banc;
        // The later export is loaded and the earlier one read as the file. An arrival is therefore
        // someone in the tree who is missing from the file.
        QCOMPARE(banc.Charger(genre, Apres(genre)).Etat, TResultatImport::Reussi);
        const TResultatComparaison r = banc.Comparer(genre, Avant(genre));
        QCOMPARE(r.Import.Etat, TResultatImport::Reussi);
        QCOMPARE(Lignes(r.Comparaison.Listes[Arrivees]), arrivees);
        QCOMPARE(Lignes(r.Comparaison.Listes[Departs]), departs);
        QCOMPARE(Lignes(r.Comparaison.Listes[ChangementsClasse]), classes);
        QCOMPARE(Lignes(r.Comparaison.Listes[ChangementsIdentite]), identites);
        QVERIFY(r.Comparaison.Points.isEmpty());

        // The mirror setup loads the earlier export and compares it with the later one as the
        // file.
        TBanc inverse;
        QCOMPARE(inverse.Charger(genre, Avant(genre)).Etat, TResultatImport::Reussi);
        const TComparaison c = inverse.Comparer(genre, Apres(genre)).Comparaison;
        QCOMPARE(Lignes(c.Listes[Arrivees]), Lignes(r.Comparaison.Listes[Departs]));
        QCOMPARE(Lignes(c.Listes[Departs]), Lignes(r.Comparaison.Listes[Arrivees]));
        // Change rows may come out in a different order in each direction, so both sides are
        // sorted. The forward side has old and new swapped first. Node text is left out, so only
        // the key and the two values must match.
        for (const TListeComparaison liste : {ChangementsClasse, ChangementsIdentite}) {
            QStringList tournees;
            for (const TLigneComparaison& l : r.Comparaison.Listes[liste])
                tournees << l.Personne.Cle + u'|' + l.NouvelleValeur() + u'|' + l.AncienneValeur();
            QStringList obtenues;
            for (const TLigneComparaison& l : c.Listes[liste])
                obtenues << l.Personne.Cle + u'|' + l.AncienneValeur() + u'|' + l.NouvelleValeur();
            tournees.sort();
            obtenues.sort();
            QCOMPARE(obtenues, tournees);
        }

        // Two trees compared as they stand, the earlier one left whole: the
        // same lists, records included, as when the earlier file is read for it.
        const int avant = NombreUtilisateurs(&inverse.Racine);
        const TComparaison arbres = ComparerArbres(genre, &banc.Racine, &inverse.Racine);
        QCOMPARE(NombreUtilisateurs(&inverse.Racine), avant);
        // Comparing the CSV with headers, rather than Lignes, also checks that each row carries
        // the same person record in both routes.
        for (int liste = 0; liste < NbListesComparaison; ++liste)
            QCOMPARE(ContenuCSVListe(arbres, TListeComparaison(liste), TFormatCSV{true}),
                     ContenuCSVListe(r.Comparaison, TListeComparaison(liste), TFormatCSV{true}));
    }

    void identiquesSansEcart()
    {
        // A file compared with itself: four empty lists.
        TBanc banc;
        QCOMPARE(banc.Charger(TGenreComparaison::Eleves, ElevesAvant()).Etat, TResultatImport::Reussi);
        const TComparaison c = banc.Comparer(TGenreComparaison::Eleves, ElevesAvant()).Comparaison;
        // Resume always gives the four counts in this fixed order, one per line, with no trailing
        // newline.
        QCOMPARE(c.Resume(), QStringLiteral("Arrivées : 0\nDéparts : 0\nChangements de classe : 0\n"
                                            "Changements d'identité : 0"));
    }

    void identifiantPartage()
    {
        // Two pupils holding one ID_NATIONAL: reported, and compared by name,
        // so that neither is taken for the other.
        TBanc banc;
        // The loaded file holds two pupils sharing INE01 and a third with INE03. The earlier file
        // has only one INE01 pupil, whose class differs.
        QCOMPARE(banc.Charger(TGenreComparaison::Eleves,
                              ExportEleves({"1|INE01|MARTIN|Paul|01/02/2012|1|6A", "2|INE01|MARTIN|Zoé|02/03/2012|2|6B",
                                            "3|INE03|ROUX|Noah|11/12/2010|1|4A"}))
                     .Etat,
                 TResultatImport::Reussi);
        const TComparaison c =
            banc.Comparer(TGenreComparaison::Eleves, ExportEleves({"1|INE01|MARTIN|Paul|01/02/2012|1|5A",
                                                                    "3|INE03|ROUX|Noah|11/12/2010|1|4A"}))
                .Comparaison;
        // Each holder of the shared ID gets its own point. They are then matched by surname, first
        // name and birth date, which also becomes their key, as the expected rows below show.
        QCOMPARE(TextePoints(c.Points),
                 QStringLiteral("M. MARTIN Paul (6A), ID_NATIONAL INE01 : partagé par 2 élèves de l'export chargé, "
                                "comparé par son nom\n"
                                "Mme MARTIN Zoé (6B), ID_NATIONAL INE01 : partagé par 2 élèves de l'export chargé, "
                                "comparé par son nom\n"));
        // The INE01 pupil absent from the earlier file is an arrival. The one found there by name
        // is a class change rather than a departure plus an arrival.
        QCOMPARE(Lignes(c.Listes[Arrivees]), QStringList{"Mme MARTIN Zoé|MARTIN Zoé 02/03/2012"});
        QCOMPARE(Lignes(c.Listes[Departs]), QStringList());
        QCOMPARE(Lignes(c.Listes[ChangementsClasse]), QStringList{"M. MARTIN Paul|MARTIN Paul 01/02/2012|5A|6A"});
    }

    void refus_data()
    {
        QTest::addColumn<TGenreComparaison>("genre");
        QTest::addColumn<QByteArray>("precedent");
        // The rows are: malformed XML of each kind, bytes that merely start like a zip archive,
        // and each kind's export offered for the other kind.
        QTest::newRow("eleves mal formé") << TGenreComparaison::Eleves << QByteArray("<BEE_ELEVES><DONNEES>");
        QTest::newRow("personnels mal formé") << TGenreComparaison::Personnels << QByteArray("<STS_EDT><DONNEES></STS_EDT>");
        QTest::newRow("archive illisible") << TGenreComparaison::Eleves << QByteArray("PK pas une archive");
        QTest::newRow("personnels pour élèves") << TGenreComparaison::Eleves << PersonnelsAvant();
        QTest::newRow("élèves pour personnels") << TGenreComparaison::Personnels << ElevesAvant();
    }
    void refus()
    {
        // Refused with the import's own message; the loaded tree is untouched.
        QFETCH(TGenreComparaison, genre);
        QFETCH(QByteArray, precedent);
        TBanc banc;
        QCOMPARE(banc.Charger(TGenreComparaison::Eleves, ElevesApres()).Etat, TResultatImport::Reussi);
        QCOMPARE(banc.Charger(TGenreComparaison::Personnels, PersonnelsApres()).Etat, TResultatImport::Reussi);
        const QString avant = Vidage(&banc.Racine);
        // Only the archive row gets a .zip name, so its bytes are read as an archive; the others
        // are read as XML.
        const QString nom = QString::fromLatin1(QTest::currentDataTag()).contains(QLatin1String("archive"))
                                ? QStringLiteral("precedent.zip")
                                : QStringLiteral("precedent.xml");
        const QString fichier = banc.Fichier(nom, precedent);
        const TResultatComparaison r = ComparerAvecFichier(banc.Ctx, genre, fichier);

        // A fresh banc imports the same file directly, to get the exact message the refused
        // comparison must repeat.
        TBanc seul;
        const TResultatImport import =
            genre == TGenreComparaison::Eleves
                ? [&] { TCompteursEleves c; return ImporterFichierEleves(seul.Ctx, fichier, c); }()
                : [&] { TEtablissement e; TCompteursPersonnels c; return ImporterPersonnels(seul.Ctx, fichier, e, c); }();
        QCOMPARE(r.Import.Etat, TResultatImport::Refuse);
        QCOMPARE(r.Import.Message, import.Message);
        // Vidage dumps the whole tree. An equal dump shows that the refusal changed nothing that
        // was loaded.
        QCOMPARE(Vidage(&banc.Racine), avant);
        for (const auto& liste : r.Comparaison.Listes)
            QVERIFY(liste.isEmpty());
    }

    void arbreChargeIntact()
    {
        // A comparison that goes through reads the loaded tree only.
        TBanc banc;
        // Both kinds are loaded into one tree, so each comparison must leave the other kind's
        // people alone as well.
        QCOMPARE(banc.Charger(TGenreComparaison::Personnels, PersonnelsApres()).Etat, TResultatImport::Reussi);
        QCOMPARE(banc.Charger(TGenreComparaison::Eleves, ElevesApres()).Etat, TResultatImport::Reussi);
        const QString avant = Vidage(&banc.Racine);
        QCOMPARE(banc.Comparer(TGenreComparaison::Eleves, ElevesAvant()).Import.Etat, TResultatImport::Reussi);
        QCOMPARE(banc.Comparer(TGenreComparaison::Personnels, PersonnelsAvant()).Import.Etat, TResultatImport::Reussi);
        QCOMPARE(Vidage(&banc.Racine), avant);
    }

    // The expected bytes are single-byte, with e-acute as 0xE9, as the default TFormatCSV writes.
    // The first flag turns the header row on or off.
    void csv_data()
    {
        QTest::addColumn<TGenreComparaison>("genre");
        QTest::addColumn<int>("liste");
        QTest::addColumn<bool>("entete");
        QTest::addColumn<QByteArray>("attendu");
        // For class changes, the secondary group column holds the new class and the added last
        // column holds the old one.
        QTest::newRow("élèves, classe") << TGenreComparaison::Eleves << int(ChangementsClasse) << true
                                        << QByteArray("Groupe primaire;Groupe secondaire;Titre;Pr\xe9nom;Nom;"
                                                      "Date de naissance;Num\xe9ro;Pr\xe9nom 2;Prenom 3;Pr\xe9noms;"
                                                      "Ancienne valeur\r\n"
                                                      "Eleves;4A;Mme;L\xe9" "a;DURAND;07/08/2011;INE04;;;L\xe9" "a;5A\r\n"
                                                      "Eleves;5B;M.;Hugo;PETIT;05/06/2011;;;;Hugo;5A\r\n");
        QTest::newRow("élèves, départs, sans en-tête")
            << TGenreComparaison::Eleves << int(Departs) << false
            << QByteArray("Eleves;3A;M.;Lucas;FOURNIER;13/01/2009;INE07;;;Lucas\r\n"
                          "Eleves;3B;Mme;Chlo\xe9;GIRARD;14/02/2009;INE08;;;Chlo\xe9\r\n"
                          "Eleves;6A;M.;Louis;BONNET;15/03/2012;INE09;;;Louis\r\n");
        // Everyone in the teachers' layout; a value holding the separator is quoted.
        QTest::newRow("personnels, classe")
            << TGenreComparaison::Personnels << int(ChangementsClasse) << true
            << QByteArray("Groupe primaire;Groupe secondaire;Titre;Pr\xe9nom;Nom;Date de naissance;Num\xe9ro;"
                          "Fonction;Grade;Classes;Ancienne valeur\r\n"
                          "Professeurs;MATHS;M.;Marc;DUBOIS;1968-02-02;3;ENS;;;"
                          "Cat\xe9gorie : Administration, Sous-groupe : DIR\r\n"
                          "Professeurs;PHILO;M.;Fran\xe7ois;LEGRAND;1970-01-01;1;ENS;;4B,3A;Classes : 3A\r\n");
        // Arrival and departure files have no old-value column at all.
        QTest::newRow("personnels, arrivées")
            << TGenreComparaison::Personnels << int(Arrivees) << true
            << QByteArray("Groupe primaire;Groupe secondaire;Titre;Pr\xe9nom;Nom;Date de naissance;Num\xe9ro;"
                          "Fonction;Grade;Classes\r\n"
                          "Administration;EDU;Mme;Eva;NOEL;1990-04-04;6;EDU;;\r\n");
    }
    void csv()
    {
        QFETCH(TGenreComparaison, genre);
        QFETCH(int, liste);
        QFETCH(bool, entete);
        QFETCH(QByteArray, attendu);
        TBanc banc;
        QCOMPARE(banc.Charger(genre, Apres(genre)).Etat, TResultatImport::Reussi);
        const TComparaison c = banc.Comparer(genre, Avant(genre)).Comparaison;
        QCOMPARE(ContenuCSVListe(c, TListeComparaison(liste), TFormatCSV{entete}), attendu);
    }

    void csvValeurQuotee()
    {
        // An old value holding the separator stays one field.
        TComparaison c;
        c.Genre = TGenreComparaison::Personnels;
        TLigneComparaison l;
        l.Personne.Groupe = QStringLiteral("?");
        l.Personne.SousGroupe = QStringLiteral("X");
        auto fiche = std::make_shared<TUtilisateur>();
        fiche->Nom = QStringLiteral("DOC");
        l.Personne.Fiche = fiche;
        l.Ecarts.append({QStringLiteral("Sous-groupe"), QStringLiteral("L8012;DOC"), QStringLiteral("X")});
        c.Listes[ChangementsClasse].append(l);
        QCOMPARE(ContenuCSVListe(c, ChangementsClasse, TFormatCSV{false}),
                 QByteArray("?;X;;;DOC;;;;;;\"Sous-groupe : L8012;DOC\"\r\n"));
        // The UTF-8 option holds for these lists too.
        QCOMPARE(ContenuCSVListe(c, ChangementsClasse, TFormatCSV{false, true}),
                 QByteArray("\xEF\xBB\xBF?;X;;;DOC;;;;;;\"Sous-groupe : L8012;DOC\"\r\n"));
    }

    void fichiers()
    {
        // The four files of a kind in a folder made for them; an empty list gives its header.
        TBanc banc;
        QCOMPARE(banc.Charger(TGenreComparaison::Personnels, PersonnelsApres()).Etat, TResultatImport::Reussi);
        // A file compared with itself leaves all four lists empty, yet EcrireListesCSV still
        // writes one file per list.
        const TComparaison c = banc.Comparer(TGenreComparaison::Personnels, PersonnelsApres()).Comparaison;
        // The target is two levels deep and does not exist yet, so EcrireListesCSV has to create
        // both folders.
        const QString dossier = banc.Dossier.filePath(QStringLiteral("a/b"));
        QString erreur;
        QVERIFY(EcrireListesCSV(c, TFormatCSV{}, dossier, &erreur));
        // Files are named "kind-list.CSV", and entryList returns them sorted by name.
        QCOMPARE(QDir(dossier).entryList(QDir::Files, QDir::Name),
                 QStringList({"Personnels-Arrivees.CSV", "Personnels-ChangementsClasse.CSV",
                              "Personnels-ChangementsIdentite.CSV", "Personnels-Departs.CSV"}));
        QFile f(QDir(dossier).filePath(QStringLiteral("Personnels-Departs.CSV")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An empty list gives exactly the header row, terminated by CR LF.
        QCOMPARE(f.readAll(), QByteArray("Groupe primaire;Groupe secondaire;Titre;Pr\xe9nom;Nom;Date de naissance;"
                                         "Num\xe9ro;Fonction;Grade;Classes\r\n"));

        // From the window, an empty list is not written.
        const QString seul = banc.Dossier.filePath(QStringLiteral("seul.csv"));
        // Unlike EcrireListesCSV, the single-list export refuses an empty list with Vide and
        // MessageRienAExporter and creates no file.
        const TResultatExport r = ExporterListeCSV(c, Departs, TFormatCSV{}, seul);
        QCOMPARE(r.Etat, TResultatExport::Vide);
        QCOMPARE(r.Message, MessageRienAExporter);
        QVERIFY(!QFile::exists(seul));
    }
};

QTEST_GUILESS_MAIN(TestComparaison)
#include "tst_comparaison.moc"
