// The account-tool exports from the samples: each profile's files, the ENT's
// headers against its importer's names, the registry across two runs, and the
// LDIF loaded into a real directory server.
#include "ServeurLDAP.h"
#include "app/Comptes.h"
#include "app/Session.h"
#include "directory/Arbre.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both paths are built from the PLEXA_SAMPLES macro: a staff export and a pupil archive.
const QString Personnels = QStringLiteral(PLEXA_SAMPLES "/sts_emp_0990001X_2026.xml");
const QString Archive = QStringLiteral(PLEXA_SAMPLES "/ExportXML_ElevesSansAdresses.zip");

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// content.
QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The byte order mark is dropped so that the first header has no U+FEFF in front of it. Splitting
// on CR LF with SkipEmptyParts turns "A;B\r\nx;y\r\n" into ["A;B", "x;y"].
QStringList Lignes(const QString& chemin)
{
    QString texte = QString::fromUtf8(Lire(chemin));
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    return texte.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The ENT importer's folding of a header: trimmed, lower case, accents, blanks, "*" and "'" gone.
QString PlieEnteteENT(QString h)
{
    // NFD splits an accented letter into its base letter plus a combining mark in U+0300-U+036F,
    // and the regex then deletes those marks. For example, "Libellé MEF" folds to "libellemef" and
    // "Date de naissance" to "datedenaissance".
    h = h.trimmed().toLower().normalized(QString::NormalizationForm_D);
    h.remove(QRegularExpression(QStringLiteral("[\\x{0300}-\\x{036f}\\s*']")));
    return h;
}

// The names its importer knows, per profile.
const QStringList EntetesCommunes{
    "id", "externalid", "nom", "nomdefamille", "lastname", "nomusage", "nomdusage", "prenom", "firstname", "classe",
    "class", "libelleclasse", "classeouregroupement", "datedenaissance", "datenaissance", "birthdate", "neele",
    "fonction", "function", "statut", "civilite", "telephone", "telephonetravail", "telephoneportable", "adresse", "cp",
    "codepostal", "ville", "commune", "pays", "email", "courriel", "sexe", "alias", "login", "multietab", "ignore"};
// These folded headers are accepted only in the pupils' file.
const QStringList EntetesEleves{"nomeleve", "nomdusageeleve", "prenomeleve", "niveau", "regime", "filiere", "cycle",
                                "boursier", "transport", "regroupement", "regroupement(s)", "groupes", "ine", "mef",
                                "libellemef", "codematiere", "matiere"};
// The teachers' file and the staff file share this list.
const QStringList EntetesPersonnels{"presencedevanteleves", "mef", "libellemef", "professeurprincipal", "discipline",
                                    "matiereenseignee", "materia", "directeur"};

} // namespace

class TestComptes : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dossier;
    // The session is recreated by Charger, and through it by init before every test.
    std::unique_ptr<TSession> m_session;

    QString Chemin(const QString& nom) const { return m_dossier->filePath(nom); }

    // The data folder is always donnees/ under the same temporary folder. A second call within one
    // test therefore builds a new session that still finds the login registry written before.
    void Charger()
    {
        m_session = std::make_unique<TSession>();
        TDossiersDonnees dossiers;
        dossiers.Donnees = Chemin(QStringLiteral("donnees/"));
        QDir().mkpath(dossiers.Donnees);
        m_session->Demarrer(dossiers);
        m_session->Options.Comptes.DomaineMessagerie = QStringLiteral("college.example.fr");
        // The import context is given an empty first-name list.
        const TContexteImport ctx = m_session->Contexte([] { return QStringList(); });
        // Staff are imported first, then pupils, both of which must succeed.
        QCOMPARE(m_session->ImporterFichierPersonnels(ctx, Personnels).Etat, TResultatImport::Reussi);
        QCOMPARE(m_session->ImporterFichierEleves(ctx, Archive).Etat, TResultatImport::Reussi);
    }

    // Every profile into its own folder under sortie.
    TComptesSession Exporter(const QString& sortie, TBilanComptes* bilan = nullptr)
    {
        TComptesSession comptes;
        QString erreur;
        // QVERIFY2 returns from the function it is in, which must return void. Wrapping it in a
        // lambda keeps that return legal inside Exporter, which returns a value.
        [&] { QVERIFY2(PreparerComptes(*m_session, QDate(2026, 9, 1), &comptes, &erreur), qPrintable(erreur)); }();
        QList<TCibleComptes> cibles;
        // Each profile gets its own folder, sortie/<NomProfil>.
        for (TProfilComptes p : TousLesProfils())
            cibles << TCibleComptes{p, QDir(sortie).filePath(NomProfil(p))};
        TBilanComptes b;
        [&] { QVERIFY2(ExporterComptes(*m_session, comptes, cibles, &b, &erreur), qPrintable(erreur)); }();
        // NoterLogins writes the given logins back onto the users in the tree, and later checks
        // read them there.
        NoterLogins(comptes, m_session->NoeudEtablissement);
        if (bilan)
            *bilan = b;
        return comptes;
    }

    // Walks group, class, then pupil: the first pupil of the first class under Eleves. It assumes
    // the samples have at least one of each.
    TNoeud* PremierEleve() const
    {
        TNoeud* classe = m_session->GroupeRacine(QStringLiteral("Eleves"))->Enfant(0);
        return classe->Enfant(0);
    }

private slots:
    // Runs before each test, so every test starts with a fresh temporary folder, no registry and
    // freshly loaded samples.
    void init()
    {
        m_dossier = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dossier->isValid());
        Charger();
    }

    void profilsDesEchantillons()
    {
        TBilanComptes bilan;
        const TComptesSession comptes = Exporter(Chemin(QStringLiteral("sortie")), &bilan);
        // With no registry yet, every person gets an account and every account is counted as new.
        const int personnes = NombreUsers(m_session->NoeudEtablissement);
        QCOMPARE(int(comptes.Donnees.Comptes.size()), personnes);
        QCOMPARE(bilan.Nouveaux, personnes);
        const QDir sortie(Chemin(QStringLiteral("sortie")));
        for (const QString& f : {"ent/Eleves.csv", "ent/Enseignants.csv", "ent/Personnels.csv", "google/Eleves.csv",
                                 "google/Personnels.csv", "microsoft/Eleves.csv", "microsoft/Personnels.csv",
                                 "ldif/comptes.ldif", "groupes/Groupes.csv"})
            QVERIFY2(QFile::exists(sortie.filePath(f)), qPrintable(f));

        // The ENT's files: its mark, ";" and CR LF, one line per person, the login last.
        const QByteArray ent = Lire(sortie.filePath(QStringLiteral("ent/Eleves.csv")));
        QVERIFY(ent.startsWith("\xEF\xBB\xBFId;Nom;Prénom;Date de naissance;Sexe;INE;Classe;MEF;Libellé MEF;Regroupement"));
        const QStringList eleves = Lignes(sortie.filePath(QStringLiteral("ent/Eleves.csv")));
        // One line per pupil plus the header line.
        QCOMPARE(eleves.size(), NombreUtilisateurs(m_session->GroupeRacine(QStringLiteral("Eleves"))) + 1);
        const TCompte& premier = *std::find_if(comptes.Donnees.Comptes.cbegin(), comptes.Donnees.Comptes.cend(),
                                               [](const TCompte& c) { return c.Eleve; });
        QVERIFY(eleves.at(1).startsWith(premier.Cle + u';'));
        QVERIFY(eleves.at(1).endsWith(u';' + premier.Login));
        // The key is "INE:" followed by capitals or digits. It is followed by a name, a possibly
        // empty first name, a dd/mm/yyyy date and sex M or F.
        QVERIFY(QRegularExpression(QStringLiteral("^INE:[0-9A-Z]+;[^;]+;[^;]*;\\d\\d/\\d\\d/\\d{4};[MF];"))
                    .match(eleves.at(1))
                    .hasMatch());

        // Google's: addresses in the domain, a password for each new person, the file its owner's alone.
        const QStringList google = Lignes(sortie.filePath(QStringLiteral("google/Eleves.csv")));
        QCOMPARE(google.first(), QStringLiteral("First Name [Required],Last Name [Required],Email Address [Required],"
                                                "Password [Required],Org Unit Path [Required],Employee ID"));
        const QStringList champs = google.at(1).split(u',');
        QCOMPARE(champs.at(2), premier.Login + QStringLiteral("@college.example.fr"));
        // The password is twelve characters from an alphabet without 0, 1, I, O, l or o.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-HJ-NP-Za-km-np-z2-9]{12}$")).match(champs.at(3)).hasMatch());
        QVERIFY(champs.at(4).startsWith(QStringLiteral("/Eleves/")));
        // The mask keeps only the group and other read and write bits, and all of them must be
        // clear.
        QCOMPARE(QFile::permissions(sortie.filePath(QStringLiteral("google/Eleves.csv")))
                     & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFileDevice::Permissions());
        // No other profile writes a password.
        QVERIFY(!Lire(sortie.filePath(QStringLiteral("ent/Eleves.csv"))).contains(champs.at(3).toUtf8()));

        // The registry holds everyone given a login.
        TRegistreLogins registre;
        QString erreur;
        // The registry holds one line per person, the same count as the accounts.
        QVERIFY(LireRegistreLogins(m_session->FichierLogins, &registre, &erreur));
        QCOMPARE(int(registre.Lignes.size()), personnes);
    }

    void entetesDeLENT()
    {
        Exporter(Chemin(QStringLiteral("sortie")));
        // Every header of each ENT file must fold into either a common name or one of its own
        // profile's names.
        for (const auto& [fichier, propres] : {std::pair{"Eleves.csv", EntetesEleves},
                                               std::pair{"Enseignants.csv", EntetesPersonnels},
                                               std::pair{"Personnels.csv", EntetesPersonnels}}) {
            const QStringList entetes =
                Lignes(QDir(Chemin(QStringLiteral("sortie/ent"))).filePath(QLatin1String(fichier))).first().split(u';');
            for (const QString& h : entetes)
                QVERIFY2(EntetesCommunes.contains(PlieEnteteENT(h)) || propres.contains(PlieEnteteENT(h)),
                         qPrintable(QStringLiteral("%1 : %2").arg(QLatin1String(fichier), h)));
        }
    }

    // A second year: a renamed pupil keeps its login, nobody new gets a password,
    // and a login once given is never given again.
    void registreDUneAnneeALAutre()
    {
        // Because the second export finds the renamed pupil under an unchanged key, its login
        // stays the same and nobody is new.
        const TComptesSession avant = Exporter(Chemin(QStringLiteral("an1")));
        TUtilisateur* renomme = PremierEleve()->Utilisateur();
        const QString login = renomme->Login;
        QVERIFY(!login.isEmpty());
        renomme->Nom = QStringLiteral("NOUVEAUNOM");

        TBilanComptes bilan;
        const TComptesSession apres = Exporter(Chemin(QStringLiteral("an2")), &bilan);
        QCOMPARE(bilan.Nouveaux, 0);
        QCOMPARE(renomme->Login, login);
        // Field 3 is the password column, which must be empty on every row of the second year.
        for (const QString& ligne : Lignes(Chemin(QStringLiteral("an2/google/Eleves.csv"))).mid(1))
            QCOMPARE(ligne.split(u',').at(3), QString());

        // The same names under a key never seen: the old login stays taken.
        Charger();
        TRegistreLogins registre;
        QString erreur;
        QVERIFY(LireRegistreLogins(m_session->FichierLogins, &registre, &erreur));
        const TLigneLogin* ligne = registre.ParCle(CleEleve(*PremierEleve()->Utilisateur(), m_session->CompteursEleves.UAJ));
        QVERIFY(ligne);
        // Giving the pupil an ID never seen makes it one new key. Its names still match the old
        // line, yet its login must differ from that line's.
        PremierEleve()->Utilisateur()->ID = QStringLiteral("999999999ZZ");
        TComptesSession troisieme;
        QVERIFY(PreparerComptes(*m_session, QDate(2027, 9, 1), &troisieme, &erreur));
        QCOMPARE(troisieme.Logins.Nouveaux.size(), 1);
        const TLigneLogin* nouvelle = troisieme.Logins.Registre.ParCle(troisieme.Logins.Nouveaux.first());
        QVERIFY(nouvelle);
        const QString nouveau = nouvelle->Login;
        QVERIFY(!nouveau.isEmpty());
        QVERIFY(nouveau != ligne->Login);
    }

    // The logins shown after an import are those an export gives: with no
    // registry, with last year's, with a shared key and a person without key.
    void loginsMontresCommeExportes()
    {
        // Collects logins in tree order: establishment, group, sub-group, then person. A person
        // without a login contributes an empty string, and nodes without a user are skipped.
        const auto logins = [this] {
            QStringList r;
            for (int g = 0; g < m_session->NoeudEtablissement->NombreEnfants(); ++g)
                for (int sg = 0; sg < m_session->NoeudEtablissement->Enfant(g)->NombreEnfants(); ++sg) {
                    const TNoeud* sousGroupe = m_session->NoeudEtablissement->Enfant(g)->Enfant(sg);
                    for (int p = 0; p < sousGroupe->NombreEnfants(); ++p)
                        if (const TUtilisateur* u = sousGroupe->Enfant(p)->Utilisateur())
                            r << u->Login;
                }
            return r;
        };
        // The logins shown by NoterLoginsDuRegistre must equal, node by node and in order, what
        // preparing an export and then NoterLogins would set.
        const auto comparer = [&] {
            QString erreur;
            QVERIFY2(NoterLoginsDuRegistre(*m_session, &erreur), qPrintable(erreur));
            const QStringList montres = logins();
            TComptesSession comptes;
            QVERIFY(PreparerComptes(*m_session, QDate(2026, 9, 1), &comptes, &erreur));
            NoterLogins(comptes, m_session->NoeudEtablissement);
            QCOMPARE(montres, logins());
        };
        comparer();
        // Even with no registry file, at least one login is shown.
        QVERIFY(logins().count(QString()) < logins().size());
        Exporter(Chemin(QStringLiteral("an1")));
        // This year: a new pupil under a name already given, a shared key, no key at all.
        TNoeud* classe = PremierEleve()->Parent();
        classe->Enfant(0)->Utilisateur()->ID = QStringLiteral("999999999ZZ");
        classe->Enfant(1)->Utilisateur()->ID = classe->Enfant(2)->Utilisateur()->ID;
        classe->Enfant(3)->Utilisateur()->ID.clear();
        classe->Enfant(3)->Utilisateur()->EleveID.clear();
        comparer();
        QVERIFY(!PremierEleve()->Utilisateur()->Login.isEmpty());
        QVERIFY(classe->Enfant(1)->Utilisateur()->Login.isEmpty());
        QVERIFY(classe->Enfant(3)->Utilisateur()->Login.isEmpty());

        // An unreadable registry: false with its message, the logins left as shown.
        const QStringList avant = logins();
        QFile f(m_session->FichierLogins);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("pas un registre\r\n");
        f.close();
        QString erreur;
        QVERIFY(!NoterLoginsDuRegistre(*m_session, &erreur));
        QVERIFY2(erreur.contains(QStringLiteral("ligne 1 ")), qPrintable(erreur));
        QCOMPARE(logins(), avant);
    }

    void refus()
    {
        // Google and Microsoft need the domain; nothing is written without it.
        m_session->Options.Comptes.DomaineMessagerie.clear();
        TComptesSession comptes;
        QString erreur;
        QVERIFY(PreparerComptes(*m_session, QDate(2026, 9, 1), &comptes, &erreur));
        TBilanComptes bilan;
        const QString sortie = Chemin(QStringLiteral("refus"));
        QVERIFY(!ExporterComptes(*m_session, comptes,
                                 {TCibleComptes{TProfilComptes::Ent, sortie + QStringLiteral("/ent")},
                                  TCibleComptes{TProfilComptes::Google, sortie + QStringLiteral("/google")}},
                                 &bilan, &erreur));
        QVERIFY(erreur.contains(QStringLiteral("DomaineMessagerie")));
        QVERIFY(!QFile::exists(sortie));
        QVERIFY(!QFile::exists(m_session->FichierLogins));

        // A link planted in the folder is not followed; the file it points to stays.
        m_session->Options.Comptes.DomaineMessagerie = QStringLiteral("college.example.fr");
        QVERIFY(PreparerComptes(*m_session, QDate(2026, 9, 1), &comptes, &erreur));
        QVERIFY(QDir().mkpath(sortie + QStringLiteral("/ent")));
        const QString victime = Chemin(QStringLiteral("victime.txt"));
        QFile v(victime);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("intact");
        v.close();
        // A symbolic link sits where the ENT's pupil file would be written. The export is refused
        // with a message naming it, and the file it points to keeps its content.
        QVERIFY(QFile::link(victime, sortie + QStringLiteral("/ent/Eleves.csv")));
        QVERIFY(!ExporterComptes(*m_session, comptes, {TCibleComptes{TProfilComptes::Ent, sortie + QStringLiteral("/ent")}},
                                 &bilan, &erreur));
        QVERIFY2(erreur.contains(QStringLiteral("lien symbolique")), qPrintable(erreur));
        QCOMPARE(Lire(victime), QByteArray("intact"));

        // A file the imports read is never a target, even named like one.
        const QString lu = Chemin(QStringLiteral("lu/comptes.ldif"));
        QVERIFY(QDir().mkpath(Chemin(QStringLiteral("lu"))));
        QVERIFY(QFile::copy(Personnels, lu));
        QCOMPARE(m_session->ImporterFichierPersonnels(m_session->Contexte([] { return QStringList(); }), lu).Etat,
                 TResultatImport::Reussi);
        QVERIFY(PreparerComptes(*m_session, QDate(2026, 9, 1), &comptes, &erreur));
        QVERIFY(!ExporterComptes(*m_session, comptes, {TCibleComptes{TProfilComptes::Ldif, Chemin(QStringLiteral("lu"))}},
                                 &bilan, &erreur));
        QVERIFY2(erreur.contains(QStringLiteral("lu par cette commande")), qPrintable(erreur));
        QCOMPARE(Lire(lu), Lire(Personnels));

        // A shared key gets no login and a point naming the person.
        PremierEleve()->Parent()->Enfant(1)->Utilisateur()->ID = PremierEleve()->Utilisateur()->ID;
        QVERIFY(PreparerComptes(*m_session, QDate(2026, 9, 1), &comptes, &erreur));
        QCOMPARE(comptes.Points.size(), 2);
        QCOMPARE(comptes.Points.first().Genre, TPointAVerifier::SansLogin);
        QCOMPARE(comptes.Points.first().Personne, PremierEleve()->Texte());
        QCOMPARE(comptes.Points.first().Message, QStringLiteral("identifiant de plusieurs personnes, pas de login"));

        // A damaged registry stops everything.
        QFile f(m_session->FichierLogins);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF" "Cl\xC3\xA9;Login;Nom;Pr\xC3\xA9nom;Attribu\xC3\xA9 le\r\npas une ligne\r\n");
        f.close();
        QVERIFY(!PreparerComptes(*m_session, QDate(2026, 9, 1), &comptes, &erreur));
        QVERIFY2(erreur.contains(QStringLiteral("ligne 2 ")), qPrintable(erreur));
    }

    void microsoftParFichiersDe250()
    {
        // 251 pupils in one class, made from the first.
        TNoeud* classe = PremierEleve()->Parent();
        // The class is padded with copies of the first pupil, each with its own ID and name built
        // from the child count after the node is added.
        while (classe->NombreEnfants() < 251) {
            TNoeud* n = classe->AjouterDernier(QStringLiteral("E%1").arg(classe->NombreEnfants()), Images::Garcon);
            auto u = NouvelUtilisateur();
            *u = *PremierEleve()->Utilisateur();
            u->ID = QStringLiteral("INE%1").arg(classe->NombreEnfants());
            u->Nom = QStringLiteral("NOM%1").arg(classe->NombreEnfants());
            n->AttacherUtilisateur(std::move(u));
        }
        TComptesSession comptes;
        QString erreur;
        QVERIFY(PreparerComptes(*m_session, QDate(2026, 9, 1), &comptes, &erreur));
        const QList<TFichierComptes> f = FichiersProfil(TProfilComptes::Microsoft, comptes.Donnees, &erreur);
        const int eleves = NombreUtilisateurs(m_session->GroupeRacine(QStringLiteral("Eleves")));
        // The Microsoft files hold at most 250 people each. With 251 to 500 pupils that gives two
        // pupil files plus the staff file.
        QVERIFY(eleves > 250 && eleves <= 500);
        QCOMPARE(f.size(), 3);
        QCOMPARE(f.at(0).Nom, QStringLiteral("Eleves-1.csv"));
        QCOMPARE(f.at(0).Nombre, 250);
        QCOMPARE(f.at(1).Nom, QStringLiteral("Eleves-2.csv"));
        QCOMPARE(f.at(1).Nombre, eleves - 250);
        // Each row and the header end with CR LF. With 260 pupils, for example, Eleves-2 holds 10
        // rows and 11 CR LF.
        QCOMPARE(QString::fromUtf8(f.at(1).Contenu).count(QStringLiteral("\r\n")), eleves - 250 + 1);
        QCOMPARE(f.at(2).Nom, QStringLiteral("Personnels.csv"));
    }

    void quotesCSV()
    {
        // The name holds an apostrophe, a comma, double quotes and a semicolon.
        PremierEleve()->Utilisateur()->Nom = QStringLiteral("D'ALMEIDA, \"DIT\" LE;GRAND");
        TComptesSession comptes;
        QString erreur;
        QVERIFY(PreparerComptes(*m_session, QDate(2026, 9, 1), &comptes, &erreur));
        const QString google = QString::fromUtf8(FichiersProfil(TProfilComptes::Google, comptes.Donnees, &erreur).first().Contenu);
        // Both profiles quote the whole field and double the inner quotes. Each does so even for
        // the other's separator: Google uses ',' and the ENT ';'.
        QVERIFY(google.contains(QStringLiteral(",\"D'ALMEIDA, \"\"DIT\"\" LE;GRAND\",")));
        const QString ent = QString::fromUtf8(FichiersProfil(TProfilComptes::Ent, comptes.Donnees, &erreur).first().Contenu);
        QVERIFY(ent.contains(QStringLiteral(";\"D'ALMEIDA, \"\"DIT\"\" LE;GRAND\";")));
    }

    void ldifDansSlapd()
    {
        // Manque returns a non-empty reason when no directory server can be run, and the test is
        // then skipped.
        if (const QString manque = TServeurLDAP::Manque(); !manque.isEmpty())
            QSKIP(qPrintable(manque));
        // Names the directory must escape or encode.
        PremierEleve()->Utilisateur()->Nom = QStringLiteral("ØSTERGÅRD+DE, LA");
        const TComptesSession comptes = Exporter(Chemin(QStringLiteral("an1")));
        TServeurLDAP serveur;
        QString erreur;
        QVERIFY2(serveur.Demarrer(true, &erreur), qPrintable(erreur));
        QVERIFY2(serveur.ldapadd(Chemin(QStringLiteral("an1/ldif/comptes.ldif")), &erreur), qPrintable(erreur));

        const QList<TEntreeLDIF> personnes = serveur.ldapsearch(QStringLiteral("(objectClass=inetOrgPerson)"),
                                                                {QStringLiteral("uid"), QStringLiteral("sn")}, &erreur);
        // Each account becomes one inetOrgPerson. Every group member, compared case-insensitively,
        // must be one of those DNs, and there are at least as many memberships as accounts.
        QCOMPARE(int(personnes.size()), int(comptes.Donnees.Comptes.size()));
        QSet<QString> dns;
        for (const TEntreeLDIF& e : personnes)
            dns.insert(e.DN.toLower());
        const QList<TEntreeLDIF> groupes =
            serveur.ldapsearch(QStringLiteral("(objectClass=groupOfNames)"), {QStringLiteral("member")}, &erreur);
        QVERIFY(!groupes.isEmpty());
        int membres = 0;
        for (const TEntreeLDIF& g : groupes)
            for (const auto& [a, v] : g.Attributs)
                if (a.compare(QLatin1String("member"), Qt::CaseInsensitive) == 0) {
                    QVERIFY2(dns.contains(v.toLower()), qPrintable(v));
                    ++membres;
                }
        QVERIFY(membres >= int(comptes.Donnees.Comptes.size()));
        const QString uid = PremierEleve()->Utilisateur()->Login;
        const QList<TEntreeLDIF> renomme =
            serveur.ldapsearch(QStringLiteral("(uid=%1)").arg(uid), {QStringLiteral("sn")}, &erreur);
        QCOMPARE(renomme.size(), 1);
        // Reading sn back by uid shows the name survived the LDIF encoding unchanged.
        QCOMPARE(renomme.first().Attributs.value(0).second, QStringLiteral("ØSTERGÅRD+DE, LA"));

        // Next year's file names the renamed pupil by the same uid.
        PremierEleve()->Utilisateur()->Nom = QStringLiteral("MARTIN");
        Exporter(Chemin(QStringLiteral("an2")));
        const QByteArray an2 = Lire(Chemin(QStringLiteral("an2/ldif/comptes.ldif")));
        // The second year's file names the renamed pupil by the same uid DN under ou=Eleves, with
        // the new surname. Its lines end in a bare LF.
        QVERIFY(an2.contains("dn: uid=" + uid.toUtf8() + ",ou=Eleves,dc=etablissement,dc=local\n"));
        QVERIFY(an2.contains("sn: MARTIN\n"));
    }
};

QTEST_GUILESS_MAIN(TestComptes)
#include "tst_comptes.moc"
