#include "bench/Echelles.h"
#include "bench/Mesure.h"
#include "platform/ArchiveZip.h"
#include <QDir>
#include <map>

namespace {

// The goals, as the summary names them.
const QString ObjectifCpu = QStringLiteral("1. imports, logins, exports : CPU / xmllint");
const QString ObjectifMemoire = QStringLiteral("2. mémoire de pointe / budget");

constexpr double LimiteCpu = 1.5;

QString Cas(int echelle)
{
    return QStringLiteral("×%1").arg(echelle);
}

// The memory goal: the input plus 30 MB up to ×10; 0.8 times the input above,
// where the fixed 30 MB no longer count.
qint64 Budget(qint64 entree, int echelle)
{
    return echelle <= 10 ? entree + (qint64(30) << 20) : entree * 8 / 10;
}

QString TexteBudget(qint64 entree, int echelle)
{
    return echelle <= 10 ? QStringLiteral("%1 Mo + 30 Mo = %2 Mo").arg(Mo(entree), Mo(Budget(entree, echelle)))
                         : QStringLiteral("0.8 × %1 Mo = %2 Mo").arg(Mo(entree), Mo(Budget(entree, echelle)));
}

int Repetitions(const TOptionsBanc& o, int echelle)
{
    return o.Repetitions > 0 ? o.Repetitions : (echelle <= 10 ? 3 : 1);
}

// A ratio of two times; -1 when either is unknown.
double Rapport(double a, double b)
{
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

// Each step's best over the runs.
using TEtapesMeilleures = std::map<QString, TMeilleur>;

void Ajouter(TEtapesMeilleures& etapes, const TMesure& m)
{
    for (const auto& [nom, e] : m.Etapes)
        etapes[nom].Ajouter(e.MurMs, e.CpuMs, -1);
}

// --- 1 and 2: imports, logins and exports against xmllint; peak memory ----------

bool MesurerImportExport(const TOptionsBanc& o, const TFichiersEtablissement& f, const QString& eleves,
                         int repetitions, TResultatEchelle& r, TObjectifs& objectifs)
{
    TEtapesMeilleures etapes;
    TMesure derniere;
    for (int i = 0; i < repetitions; ++i) {
        derniere = Mesurer(o.Travail, {.Personnels = f.Personnels, .Eleves = eleves});
        if (!Reussie(derniere, QStringLiteral("imports et exports")))
            return false;
        Ajouter(etapes, derniere);
        r.Nous.Ajouter(derniere.TotalMurMs(), derniere.TotalCpuMs(), derniere.Processus.PicKo);
        if (!o.Xmllint.isEmpty()) {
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
    const double rapportMemoire = r.Nous.PicKo < 0 ? -1 : double(r.Nous.PicKo * 1024) / double(budget);
    Ligne(G(QStringLiteral("mémoire de pointe"), 36) + D(Mo(r.Nous.PicKo * 1024) + QStringLiteral(" Mo"), 12) +
          QStringLiteral("   budget %1, rapport %2, ").arg(TexteBudget(r.Entree, r.Echelle), Nombre(rapportMemoire, 2)) +
          TexteObjectif(rapportMemoire, 1));
    objectifs.Noter(ObjectifMemoire, Cas(r.Echelle), rapportMemoire, 1);
    return true;
}

} // namespace

TResultatEchelle MesurerEchelle(const TOptionsBanc& o, int echelle, TObjectifs& objectifs)
{
    TResultatEchelle r;
    r.Echelle = echelle;
    const QString dossier = QDir(o.Travail).filePath(QStringLiteral("echelle-%1").arg(echelle));
    QDir().mkpath(dossier);
    Ligne(QStringLiteral("== Échelle ×%1 : %2 personnels, %3 élèves ==").arg(echelle).arg(250 * echelle).arg(3000 * echelle));
    TFichiersEtablissement f;
    if (!GenererEtablissement(dossier, echelle, f)) {
        r.Ok = false;
        return r;
    }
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

    r.Ok = MesurerImportExport(o, f, eleves, repetitions, r, objectifs);
    if (!r.Ok) {
        Ligne(QStringLiteral("mesure invalide"));
        objectifs.Noter(ObjectifCpu, Cas(echelle), -1, LimiteCpu);
        objectifs.Noter(ObjectifMemoire, Cas(echelle), -1, 1);
    }
    Ligne();
    Effacer(o, dossier);
    return r;
}

void ImprimerResume(const std::vector<TResultatEchelle>& resultats, bool xmllint)
{
    if (resultats.size() < 2)
        return;
    Ligne(QStringLiteral("== Résumé des échelles =="));
    Ligne(G(QStringLiteral("échelle"), 9) + D(QStringLiteral("entrée (Mo)"), 12) + D(QStringLiteral("nous (ms)"), 11) +
          D(QStringLiteral("xmllint (ms)"), 14) + D(QStringLiteral("rapport"), 9) + D(QStringLiteral("rapport CPU"), 13) +
          D(QStringLiteral("mémoire (Mo)"), 14) + D(QStringLiteral("budget (Mo)"), 13));
    for (const TResultatEchelle& r : resultats) {
        if (!r.Ok)
            continue;
        Ligne(G(QStringLiteral("×%1").arg(r.Echelle), 9) + D(Mo(r.Entree), 12) + D(Nombre(r.Nous.Mur), 11) +
              D(xmllint ? Nombre(r.Xmllint.Mur) : QStringLiteral("-"), 14) +
              D(xmllint ? Nombre(Rapport(r.Nous.Mur, r.Xmllint.Mur), 2) : QStringLiteral("-"), 9) +
              D(xmllint ? Nombre(Rapport(r.Nous.Cpu, r.Xmllint.Cpu), 2) : QStringLiteral("-"), 13) +
              D(Mo(r.Nous.PicKo * 1024), 14) + D(Mo(Budget(r.Entree, r.Echelle)), 13));
    }
    Ligne();
}
