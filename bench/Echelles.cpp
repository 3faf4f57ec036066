/*
 * Measures the program at one scale. It generates an establishment, runs the command-line imports
 * and export several times against xmllint, and then, as chosen, the window's import, a comparison
 * with a following year and the account profiles. Each section prints its table and notes its
 * goals. MesurerEchelle drives the order: MesurerImportExport comes first because it fills the
 * command-line figures the window goal compares with. Sections keep the best of their runs in
 * TMeilleur and note -1 for any goal they could not measure. ImprimerResume then lists the scales
 * that succeeded side by side.
 */
#include "bench/Echelles.h"
#include "bench/Generation.h"
#include "bench/Mesure.h"
#include "export/ExportComptes.h"
#include "platform/ArchiveZip.h"
#include <QDir>
#include <map>

namespace {

// The goals, as the summary names them.
const QString ObjectifCpu = QStringLiteral("1. imports, logins, exports : CPU / xmllint");
const QString ObjectifMemoire = QStringLiteral("2. mémoire de pointe / budget");
const QString ObjectifFenetre = QStringLiteral("3. import de la fenêtre / ligne de commande");
const QString ObjectifComparaisonTemps = QStringLiteral("4. comparaison / import des élèves (temps)");
const QString ObjectifComparaisonMemoire = QStringLiteral("4. comparaison / import des élèves (mémoire)");
QString ObjectifComptes(const QString& profil)
{
    return QStringLiteral("5. profil %1 / les deux imports").arg(profil);
}

// Each limit is the highest ratio the goal allows: our CPU may be at most 1.5 times xmllint's, and
// each account profile may take at most 0.3 times the wall time of the two imports.
constexpr double LimiteCpu = 1.5;
constexpr double LimiteFenetre = 1.15;
constexpr double LimiteComparaisonTemps = 1.8;
constexpr double LimiteComparaisonMemoire = 1.6;
constexpr double LimiteComptes = 0.3;

QString Cas(int echelle)
{
    return QStringLiteral("×%1").arg(echelle);
}

// The memory goal: the input plus 30 MB up to ×10; 0.8 times the input above,
// where the fixed 30 MB no longer count.
qint64 Budget(qint64 entree, int echelle)
{
    // At ×1 with a 20 MB input the budget is 50 MB; at ×20 with 400 MB it is 320 MB. The
    // multiplication comes before the division so the integer result keeps its precision.
    return echelle <= 10 ? entree + (qint64(30) << 20) : entree * 8 / 10;
}

QString TexteBudget(qint64 entree, int echelle)
{
    return echelle <= 10 ? QStringLiteral("%1 Mo + 30 Mo = %2 Mo").arg(Mo(entree), Mo(Budget(entree, echelle)))
                         : QStringLiteral("0.8 × %1 Mo = %2 Mo").arg(Mo(entree), Mo(Budget(entree, echelle)));
}

int Repetitions(const TOptionsBanc& o, int echelle)
{
    // An explicit repetition count applies at every scale; otherwise small scales take the best of
    // 3 runs and large ones a single run.
    return o.Repetitions > 0 ? o.Repetitions : (echelle <= 10 ? 3 : 1);
}

// A ratio of two times; -1 when either is unknown.
double Rapport(double a, double b)
{
    // b must be above zero so there is never a division by zero; 300 over 200 gives 1.5.
    return a >= 0 && b > 0 ? a / b : -1;
}

// A row of the time tables: name, wall, CPU and what follows.
void LigneTemps(const QString& nom, double mur, double cpu, const QString& suite = QString())
{
    Ligne(G(nom, 36) + D(Nombre(mur), 12) + D(Nombre(cpu), 12) + suite);
}

// A row of ratios, wall then CPU.
void LigneRapports(const QString& nom, double mur, double cpu, const QString& suite)
{
    Ligne(G(nom, 36) + D(Nombre(mur, 2), 12) + D(Nombre(cpu, 2), 12) + suite);
}

void EnteteTemps(const QString& titre = QString())
{
    Ligne(G(titre, 36) + D(QStringLiteral("mur (ms)"), 12) + D(QStringLiteral("CPU (ms)"), 12));
}

// False, each refusal told, when the child failed or one of its steps did.
bool Reussie(const TMesure& m, const QString& quoi)
{
    // A child that failed is reported once by its cause; otherwise every refused step is listed
    // before the result is returned.
    if (!m.Processus.Reussi()) {
        Ligne(QStringLiteral("%1 : mesure en échec : %2").arg(quoi, FinAnormale(m.Processus)));
        return false;
    }
    bool ok = true;
    for (const auto& [nom, e] : m.Etapes)
        if (e.Etat != 0) {
            Ligne(QStringLiteral("%1 : %2 refusé : %3").arg(quoi, nom, e.Message));
            ok = false;
        }
    return ok;
}

// The steps of the command line's import of one file, like the window's: the
// reading, the checks between files and the logins.
QStringList EtapesImport(const QString& import)
{
    // The sum of these three steps is the command line's counterpart to the window's import of the
    // same file.
    return {import, NomsEtapes::Verifications(import), NomsEtapes::Logins(import)};
}

// Each step's best over the runs.
using TEtapesMeilleures = std::map<QString, TMeilleur>;

void Ajouter(TEtapesMeilleures& etapes, const TMesure& m)
{
    for (const auto& [nom, e] : m.Etapes)
        etapes[nom].Ajouter(e.MurMs, e.CpuMs, -1);
}

// What the window's goal compares with: the command line's import of each file, best of its runs.
struct TImportLigneDeCommande {
    TMeilleur Personnels, Eleves, Total;
    qint64 PicKo = -1;
};

// --- 1 and 2: imports, logins and exports against xmllint; peak memory ----------

bool MesurerImportExport(const TOptionsBanc& o, const TFichiersEtablissement& f, const QString& eleves,
                         int repetitions, TResultatEchelle& r, TImportLigneDeCommande& cli, TObjectifs& objectifs)
{
    TEtapesMeilleures etapes;
    TMesure derniere;
    for (int i = 0; i < repetitions; ++i) {
        // Each repetition is a fresh child process that imports both files and exports.
        derniere = Mesurer(o.Travail, {.Personnels = f.Personnels, .Eleves = eleves});
        if (!Reussie(derniere, QStringLiteral("imports et exports")))
            return false;
        Ajouter(etapes, derniere);
        // The total covers every step, the export included, and the peak is that of the whole
        // process.
        r.Nous.Ajouter(derniere.TotalMurMs(), derniere.TotalCpuMs(), derniere.Processus.PicKo);
        const QStringList personnels = EtapesImport(NomsEtapes::Personnels), deEleves = EtapesImport(NomsEtapes::Eleves);
        // The per-file and total sums come from the same run, so the best total is one run's time
        // rather than the sum of separate bests.
        cli.Personnels.Ajouter(derniere.MurMs(personnels), derniere.CpuMs(personnels), -1);
        cli.Eleves.Ajouter(derniere.MurMs(deEleves), derniere.CpuMs(deEleves), -1);
        cli.Total.Ajouter(derniere.MurMs(personnels + deEleves), derniere.CpuMs(personnels + deEleves), -1);
        cli.PicKo = std::max(cli.PicKo, derniere.Processus.PicKo);
        if (!o.Xmllint.isEmpty()) {
            // xmllint reads the plain students XML even when our import reads the archive.
            const TResultatProcessus a = Executer(o.Xmllint, {QStringLiteral("--stream"), QStringLiteral("--noout"), f.Personnels});
            const TResultatProcessus b = Executer(o.Xmllint, {QStringLiteral("--stream"), QStringLiteral("--noout"), f.ElevesXML});
            const TMeilleur& demarrage = o.DemarrageXmllint;
            if (a.Reussi() && b.Reussi())
                r.Xmllint.Ajouter(a.MurMs + b.MurMs - 2 * demarrage.Mur, a.CpuMs + b.CpuMs - 2 * demarrage.Cpu, -1);
            else
                Ligne(QStringLiteral("xmllint en échec : %1 %2").arg(FinAnormale(a), FinAnormale(b)));
        }
    }

    EnteteTemps();
    // The table's row order. Steps the measure did not report are skipped by the lookup below.
    const std::pair<QString, QString> lignes[] = {
        {NomsEtapes::Personnels, QStringLiteral("import des personnels")},
        {NomsEtapes::Verifications(NomsEtapes::Personnels), QStringLiteral("  vérifications entre fichiers")},
        {NomsEtapes::Logins(NomsEtapes::Personnels), QStringLiteral("  logins (comme la fenêtre)")},
        {NomsEtapes::Eleves, QStringLiteral("import des élèves")},
        {NomsEtapes::Verifications(NomsEtapes::Eleves), QStringLiteral("  vérifications entre fichiers")},
        {NomsEtapes::Logins(NomsEtapes::Eleves), QStringLiteral("  logins (comme la fenêtre)")},
        {NomsEtapes::Export, QStringLiteral("export CSV")},
    };
    for (const auto& [cle, nom] : lignes)
        if (const auto it = etapes.find(cle); it != etapes.end())
            LigneTemps(cle == NomsEtapes::Export ? nom + QStringLiteral(" (%1)").arg(derniere.Etape(cle)->Message) : nom,
                       it->second.Mur, it->second.Cpu);
    LigneTemps(QStringLiteral("total"), r.Nous.Mur, r.Nous.Cpu);
    if (o.Xmllint.isEmpty()) {
        Ligne(QStringLiteral("xmllint absent : pas de comparaison"));
        // Without xmllint the CPU goal is still noted, as not measured, so the summary lists it.
        objectifs.Noter(ObjectifCpu, Cas(r.Echelle), -1, LimiteCpu);
    } else {
        LigneTemps(QStringLiteral("xmllint --stream --noout"), r.Xmllint.Mur, r.Xmllint.Cpu,
                   QStringLiteral("   sans son démarrage (%1 ms, CPU %2 ms)")
                       .arg(Nombre(o.DemarrageXmllint.Mur), Nombre(o.DemarrageXmllint.Cpu)));
        const double rapportCpu = Rapport(r.Nous.Cpu, r.Xmllint.Cpu);
        LigneRapports(QStringLiteral("rapport nous / xmllint"), Rapport(r.Nous.Mur, r.Xmllint.Mur), rapportCpu,
                   QStringLiteral("   CPU : ") + TexteObjectif(rapportCpu, LimiteCpu));
        objectifs.Noter(ObjectifCpu, Cas(r.Echelle), rapportCpu, LimiteCpu);
    }
    const qint64 budget = Budget(r.Entree, r.Echelle);
    // The peak is in kilobytes and is converted to bytes to match the budget: a peak of 40,960 KB
    // against a 50 MB budget gives 0.80.
    const double rapportMemoire = r.Nous.PicKo < 0 ? -1 : double(r.Nous.PicKo * 1024) / double(budget);
    Ligne(G(QStringLiteral("mémoire de pointe"), 36) + D(Mo(r.Nous.PicKo * 1024) + QStringLiteral(" Mo"), 12) +
          QStringLiteral("   budget %1, rapport %2, ").arg(TexteBudget(r.Entree, r.Echelle), Nombre(rapportMemoire, 2)) +
          TexteObjectif(rapportMemoire, 1));
    // A limit of 1 means the peak may not exceed the budget.
    objectifs.Noter(ObjectifMemoire, Cas(r.Echelle), rapportMemoire, 1);
    return true;
}

// --- 3: the window's import against the command line's ---------------------------

void MesurerFenetreContreLigne(const TOptionsBanc& o, const TFichiersEtablissement& f, const QString& eleves,
                               int repetitions, const TImportLigneDeCommande& cli, int echelle, TObjectifs& objectifs)
{
    Ligne();
    Ligne(QStringLiteral("-- Fenêtre (plateforme offscreen) contre ligne de commande, mêmes fichiers --"));
    Ligne(QStringLiteral("fenêtre : commande du menu Général, lecture, vérifications, logins, modèle et vue de l'arbre,"));
    Ligne(QStringLiteral("          fenêtre d'attente, onglet Contrôles, boîte de fin (factice), jusqu'au repos de la fenêtre"));
    Ligne(QStringLiteral("ligne de commande : lecture, vérifications entre fichiers et logins (étapes de la mesure ci-dessus)"));
    TMeilleur personnels, deEleves, total;
    qint64 picKo = -1;
    for (int i = 0; i < repetitions; ++i) {
        const TMesure m = MesurerFenetre(o.Travail, f.Personnels, eleves);
        // If a window run fails, the section stops before printing its table or noting its goal.
        if (!Reussie(m, QStringLiteral("fenêtre")))
            return;
        const QString p = NomsEtapes::Fenetre(NomsEtapes::Personnels), e = NomsEtapes::Fenetre(NomsEtapes::Eleves);
        personnels.Ajouter(m.MurMs({p}), m.CpuMs({p}), -1);
        deEleves.Ajouter(m.MurMs({e}), m.CpuMs({e}), -1);
        // Both files' steps are summed within one run, as for the command line, so the two totals
        // compare like with like.
        total.Ajouter(m.MurMs({p, e}), m.CpuMs({p, e}), -1);
        picKo = std::max(picKo, m.Processus.PicKo);
    }
    EnteteTemps();
    LigneTemps(QStringLiteral("fenêtre : personnels"), personnels.Mur, personnels.Cpu);
    LigneTemps(QStringLiteral("fenêtre : élèves"), deEleves.Mur, deEleves.Cpu);
    LigneTemps(QStringLiteral("fenêtre : total"), total.Mur, total.Cpu);
    LigneTemps(QStringLiteral("ligne de commande : personnels"), cli.Personnels.Mur, cli.Personnels.Cpu);
    LigneTemps(QStringLiteral("ligne de commande : élèves"), cli.Eleves.Mur, cli.Eleves.Cpu);
    LigneTemps(QStringLiteral("ligne de commande : total"), cli.Total.Mur, cli.Total.Cpu);
    // Judged on the time the user waits for.
    const double rapport = Rapport(total.Mur, cli.Total.Mur);
    LigneRapports(QStringLiteral("rapport fenêtre / ligne de commande"), rapport, Rapport(total.Cpu, cli.Total.Cpu),
               QStringLiteral("   mur : ") + TexteObjectif(rapport, LimiteFenetre));
    Ligne(G(QStringLiteral("mémoire de pointe de la fenêtre"), 36) + D(Mo(picKo * 1024) + QStringLiteral(" Mo"), 12) +
          QStringLiteral("   (mesure de la ligne de commande, exports compris : %1 Mo)").arg(Mo(cli.PicKo * 1024)));
    objectifs.Noter(ObjectifFenetre, Cas(echelle), rapport, LimiteFenetre);
}

// --- 4: a comparison with the year before --------------------------------------

void MesurerComparaison(const TOptionsBanc& o, const QString& dossier, const TFichiersEtablissement& f,
                        bool depuisArchive, int repetitions, int echelle, TObjectifs& objectifs)
{
    Ligne();
    Ligne(QStringLiteral("-- Comparaison des élèves avec l'export de l'année précédente --"));
    // The file loaded is the next year's; the earlier one is the establishment's own.
    const QString xml = QDir(dossier).filePath(QStringLiteral("ElevesBanc-2027.xml"));
    const QString archive = QDir(dossier).filePath(QStringLiteral("ExportXML_ElevesBanc-2027.zip"));
    TParamEleves p;
    p.Eleves *= echelle;
    p.Classes *= echelle;
    // The generator writes the following year's version of the establishment's pupils, with the
    // leavers, newcomers and changes described in the line printed below.
    p.AnneeSuivante = true;
    // The archive is only built when the establishment's own students file is read from its
    // archive, so both years are read the same way.
    if (!EcrireFichier(xml, [&](const TEcriture& w) { return GenererEleves(p, w); }) ||
        (depuisArchive && !EcrireArchive(archive, QStringLiteral("ElevesBanc.xml"), xml))) {
        Ligne(QStringLiteral("génération en échec"));
        objectifs.Noter(ObjectifComparaisonTemps, Cas(echelle), -1, LimiteComparaisonTemps);
        objectifs.Noter(ObjectifComparaisonMemoire, Cas(echelle), -1, LimiteComparaisonMemoire);
        return;
    }
    const QString chargee = depuisArchive ? archive : xml;
    const QString precedente = depuisArchive ? f.Archive : f.ElevesXML;
    Ligne(QStringLiteral("année suivante %1 Mo (un dixième parti, un dixième arrivé, un septième changé de classe, "
                         "un treizième de nom) ; fichiers lus %2")
              .arg(Mo(Taille(xml)), depuisArchive ? QStringLiteral("dans leur archive") : QStringLiteral("tels quels")));
    const QStringList import = {NomsEtapes::Eleves, NomsEtapes::Verifications(NomsEtapes::Eleves)};
    TMeilleur seul, comparaison;
    qint64 picAvec = -1;
    QString resume;
    for (int i = 0; i < repetitions; ++i) {
        // The baseline imports only the pupils, with no logins and no group export, so the second
        // run differs from it by the comparison alone.
        const TDemandeMesure base{.Eleves = chargee, .Logins = false, .ExporterGroupes = false};
        const TMesure a = Mesurer(o.Travail, base);
        TDemandeMesure avec = base;
        avec.ComparerEleves = precedente;
        const TMesure b = Mesurer(o.Travail, avec);
        if (!Reussie(a, QStringLiteral("import seul")) || !Reussie(b, QStringLiteral("import et comparaison"))) {
            objectifs.Noter(ObjectifComparaisonTemps, Cas(echelle), -1, LimiteComparaisonTemps);
            objectifs.Noter(ObjectifComparaisonMemoire, Cas(echelle), -1, LimiteComparaisonMemoire);
            return;
        }
        // The baseline time is the reading plus the checks; the comparison time is its own step
        // only, so the time ratio sets the comparison against the import it follows.
        seul.Ajouter(a.MurMs(import), a.CpuMs(import), a.Processus.PicKo);
        comparaison.Ajouter(b.MurMs({NomsEtapes::Comparaison}), b.CpuMs({NomsEtapes::Comparaison}), -1);
        picAvec = std::max(picAvec, b.Processus.PicKo);
        // The summary shown is the last run's comparison message.
        resume = b.Etape(NomsEtapes::Comparaison)->Message;
    }
    Ligne(QStringLiteral("comparaison : %1").arg(resume));
    Ligne(G(QString(), 36) + D(QStringLiteral("mur (ms)"), 12) + D(QStringLiteral("CPU (ms)"), 12) +
          D(QStringLiteral("pic (Mo)"), 12));
    Ligne(G(QStringLiteral("import des élèves seul"), 36) + D(Nombre(seul.Mur), 12) + D(Nombre(seul.Cpu), 12) +
          D(Mo(seul.PicKo * 1024), 12));
    Ligne(G(QStringLiteral("import puis comparaison"), 36) + D(Nombre(comparaison.Mur), 12) +
          D(Nombre(comparaison.Cpu), 12) + D(Mo(picAvec * 1024), 12) + QStringLiteral("   (temps : la comparaison seule)"));
    const double rapportTemps = Rapport(comparaison.Mur, seul.Mur);
    // Whole-process peaks, with the comparison against the import alone: 96 MB over 60 MB gives
    // 1.6, which just meets the goal.
    const double rapportMemoire = seul.PicKo > 0 && picAvec >= 0 ? double(picAvec) / double(seul.PicKo) : -1;
    LigneRapports(QStringLiteral("rapport comparaison / import"), rapportTemps, Rapport(comparaison.Cpu, seul.Cpu),
               QStringLiteral("   mur : ") + TexteObjectif(rapportTemps, LimiteComparaisonTemps));
    Ligne(G(QStringLiteral("rapport des pics de mémoire"), 36) + D(Nombre(rapportMemoire, 2), 12) + G(QString(), 12) +
          QStringLiteral("   ") + TexteObjectif(rapportMemoire, LimiteComparaisonMemoire));
    objectifs.Noter(ObjectifComparaisonTemps, Cas(echelle), rapportTemps, LimiteComparaisonTemps);
    objectifs.Noter(ObjectifComparaisonMemoire, Cas(echelle), rapportMemoire, LimiteComparaisonMemoire);
}

// --- 5: every account-tool profile ---------------------------------------------------

void MesurerComptes(const TOptionsBanc& o, const TFichiersEtablissement& f, const QString& eleves, int repetitions,
                    int echelle, TObjectifs& objectifs)
{
    Ligne();
    Ligne(QStringLiteral("-- Outils de comptes : chaque profil écrit comme au premier export --"));
    Ligne(QStringLiteral("profil : logins préparés contre un registre neuf, fichiers et registre écrits, logins notés ;"));
    Ligne(QStringLiteral("import : lecture et vérifications des deux fichiers (sans les logins faits après chaque import)"));
    const QStringList import = {NomsEtapes::Personnels, NomsEtapes::Verifications(NomsEtapes::Personnels),
                                NomsEtapes::Eleves, NomsEtapes::Verifications(NomsEtapes::Eleves)};
    TMeilleur deuxImports;
    TEtapesMeilleures etapes;
    std::map<QString, QString> messages;
    for (int i = 0; i < repetitions; ++i) {
        // Accounts mode adds one step per profile after the imports, and the group export is left
        // out.
        const TMesure m = Mesurer(o.Travail, {.Personnels = f.Personnels, .Eleves = eleves, .ExporterGroupes = false,
                                              .Comptes = true});
        if (!Reussie(m, QStringLiteral("comptes"))) {
            // When a run fails, every profile's goal is noted as not measured.
            for (TProfilComptes p : TousLesProfils())
                objectifs.Noter(ObjectifComptes(NomProfil(p)), Cas(echelle), -1, LimiteComptes);
            return;
        }
        deuxImports.Ajouter(m.MurMs(import), m.CpuMs(import), -1);
        Ajouter(etapes, m);
        for (const auto& [nom, e] : m.Etapes)
            messages[nom] = e.Message;
    }
    Ligne(G(QString(), 36) + D(QStringLiteral("mur (ms)"), 12) + D(QStringLiteral("CPU (ms)"), 12) +
          D(QStringLiteral("rapport"), 10));
    LigneTemps(QStringLiteral("les deux imports"), deuxImports.Mur, deuxImports.Cpu);
    for (TProfilComptes p : TousLesProfils()) {
        const QString nom = NomsEtapes::Comptes(NomProfil(p));
        // A profile that reported no step gets an empty TMeilleur here, whose -1 times give a
        // ratio of -1, so it is noted as not measured.
        const TMeilleur& t = etapes[nom];
        // For example, 90 ms for a profile against 400 ms for both imports gives 0.225, within the
        // 0.3 limit.
        const double rapport = Rapport(t.Mur, deuxImports.Mur);
        LigneTemps(QStringLiteral("profil ") + NomProfil(p), t.Mur, t.Cpu,
                   D(Nombre(rapport, 2), 10) + QStringLiteral("   ") + TexteObjectif(rapport, LimiteComptes) +
                       QStringLiteral(" (%1)").arg(messages[nom]));
        objectifs.Noter(ObjectifComptes(NomProfil(p)), Cas(echelle), rapport, LimiteComptes);
    }
}

} // namespace

TResultatEchelle MesurerEchelle(const TOptionsBanc& o, int echelle, TObjectifs& objectifs)
{
    TResultatEchelle r;
    r.Echelle = echelle;
    // Each scale works in its own subfolder of Travail, which Effacer removes at the end unless
    // Garder is set.
    const QString dossier = QDir(o.Travail).filePath(QStringLiteral("echelle-%1").arg(echelle));
    QDir().mkpath(dossier);
    Ligne(QStringLiteral("== Échelle ×%1 : %2 personnels, %3 élèves ==").arg(echelle).arg(250 * echelle).arg(3000 * echelle));
    TFichiersEtablissement f;
    // If generation fails, the scale is marked failed and no section runs.
    if (!GenererEtablissement(dossier, echelle, f)) {
        r.Ok = false;
        return r;
    }
    // The input size counts the two XML files but not the archive, and it is the base of the
    // memory budget.
    r.Entree = Taille(f.Personnels) + Taille(f.ElevesXML);
    // Past the archive's cap, the students XML is imported as a plain file.
    const bool depuisArchive = Taille(f.ElevesXML) <= TArchiveZip::TailleMaxEntree;
    const QString eleves = depuisArchive ? f.Archive : f.ElevesXML;
    const int repetitions = Repetitions(o, echelle);
    Ligne(QStringLiteral("fichier des personnels %1 Mo, XML des élèves %2 Mo (archive %3 Mo) ; meilleur de %4 passage(s)")
              .arg(Mo(Taille(f.Personnels)), Mo(Taille(f.ElevesXML)), Mo(Taille(f.Archive)))
              .arg(repetitions));
    if (!depuisArchive)
        Ligne(QStringLiteral("XML des élèves au-delà du plafond de l'archive (%1 Mo) : importé tel quel, sans l'archive")
                  .arg(Mo(TArchiveZip::TailleMaxEntree)));

    TImportLigneDeCommande cli;
    // The window goal needs the command-line figures this call fills, so it runs only when this
    // succeeds; the comparison and account sections run either way.
    r.Ok = MesurerImportExport(o, f, eleves, repetitions, r, cli, objectifs);
    if (!r.Ok) {
        Ligne(QStringLiteral("mesure invalide"));
        // MesurerImportExport returns before noting its goals when a run fails, so both goals are
        // noted here as not measured.
        objectifs.Noter(ObjectifCpu, Cas(echelle), -1, LimiteCpu);
        objectifs.Noter(ObjectifMemoire, Cas(echelle), -1, 1);
    } else if (o.Objectifs.Fenetre) {
        MesurerFenetreContreLigne(o, f, eleves, repetitions, cli, echelle, objectifs);
    }
    if (o.Objectifs.Comparaison)
        MesurerComparaison(o, dossier, f, depuisArchive, repetitions, echelle, objectifs);
    if (o.Objectifs.Comptes)
        MesurerComptes(o, f, eleves, repetitions, echelle, objectifs);
    Ligne();
    Effacer(o, dossier);
    return r;
}

void ImprimerResume(const std::vector<TResultatEchelle>& resultats, bool xmllint)
{
    // With a single scale, the per-scale tables already say everything, so no summary is printed.
    if (resultats.size() < 2)
        return;
    Ligne(QStringLiteral("== Résumé des échelles =="));
    Ligne(G(QStringLiteral("échelle"), 9) + D(QStringLiteral("entrée (Mo)"), 12) + D(QStringLiteral("nous (ms)"), 11) +
          D(QStringLiteral("xmllint (ms)"), 14) + D(QStringLiteral("rapport"), 9) + D(QStringLiteral("rapport CPU"), 13) +
          D(QStringLiteral("mémoire (Mo)"), 14) + D(QStringLiteral("budget (Mo)"), 13));
    for (const TResultatEchelle& r : resultats) {
        // Scales whose imports and exports failed have no valid figures and are left out of the
        // summary.
        if (!r.Ok)
            continue;
        // Without xmllint, its three columns show "-" instead of "n/d".
        Ligne(G(QStringLiteral("×%1").arg(r.Echelle), 9) + D(Mo(r.Entree), 12) + D(Nombre(r.Nous.Mur), 11) +
              D(xmllint ? Nombre(r.Xmllint.Mur) : QStringLiteral("-"), 14) +
              D(xmllint ? Nombre(Rapport(r.Nous.Mur, r.Xmllint.Mur), 2) : QStringLiteral("-"), 9) +
              D(xmllint ? Nombre(Rapport(r.Nous.Cpu, r.Xmllint.Cpu), 2) : QStringLiteral("-"), 13) +
              D(Mo(r.Nous.PicKo * 1024), 14) + D(Mo(Budget(r.Entree, r.Echelle)), 13));
    }
    Ligne();
}
