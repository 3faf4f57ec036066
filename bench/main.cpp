// plexa-bench: generated exports at several scales, growth shapes and hostile
// files; times the imports and exports against xmllint on the same bytes, the
// window against the command line, a comparison and the account-tool profiles
// against an import, prints the peak memory of each run, and tells each goal met
// or not. Run by hand, never as a timed test.
#include "bench/Banc.h"
#include "bench/Echelles.h"
#include "bench/Generation.h"
#include "bench/Mesure.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Four times the data in at most this many times the time.
constexpr double LimiteCroissance = 4.4;

// A growth shape: the files of size n in a folder, and what to import.
struct TForme {
    const char* Nom;
    // The smaller size; every shape is also run at 4 × N.
    int N;
    // Writes the files for size n into the folder and points the demand at them; false when
    // generation fails, which ends that shape.
    std::function<bool(const QString& dossier, int n, TDemandeMesure& demande)> Preparer;
    // Set for a shape whose output grows faster than four times: its goal is then scaled by the
    // output's growth.
    bool SortieCroitPlusVite = false;
};

// The staff path is set before writing, so the demand names personnels.xml even when the write
// fails; the result is EcrireFichier's.
bool Personnels(const QString& dossier, const TParamPersonnels& p, TDemandeMesure& d)
{
    d.Personnels = QDir(dossier).filePath(QStringLiteral("personnels.xml"));
    return EcrireFichier(d.Personnels, [&](const TEcriture& w) { return GenererPersonnels(p, w); });
}

bool Eleves(const QString& dossier, const TParamEleves& p, TDemandeMesure& d)
{
    d.Eleves = QDir(dossier).filePath(QStringLiteral("eleves.xml"));
    return EcrireFichier(d.Eleves, [&](const TEcriture& w) { return GenererEleves(p, w); });
}

// Each entry varies one quantity of the generated input with n; its position in the list names its
// folders, so reordering the list renames them.
std::vector<TForme> Formes()
{
    return {
        {"personnes dans un groupe", 25000,
         [](const QString& dossier, int n, TDemandeMesure& d) {
             // n people with a single discipline and no division or group.
             TParamPersonnels p{.Personnes = n, .Divisions = 0, .Groupes = 0, .UneDiscipline = true};
             return Personnels(dossier, p, d);
         }},
        {"libellés d'une discipline", 100000,
         [](const QString& dossier, int n, TDemandeMesure& d) {
             TParamPersonnels p{.Personnes = 1, .Divisions = 0, .Groupes = 0, .LibellesUneDiscipline = n};
             return Personnels(dossier, p, d);
         }},
        {"classes par professeur", 25000,
         [](const QString& dossier, int n, TDemandeMesure& d) {
             // A single teacher given all n divisions.
             TParamPersonnels p{.Personnes = 1, .Divisions = n, .Groupes = 0, .UneDiscipline = true,
                                .ToutesDivisionsAuPremier = true};
             // The ENT's staff file has a column a class served.
             d.Comptes = true;
             return Personnels(dossier, p, d);
         }},
        {"élèves par classe", 25000,
         [](const QString& dossier, int n, TDemandeMesure& d) {
             return Eleves(dossier, {.Eleves = n, .Classes = 1, .ChampsNonLus = false}, d);
         }},
        {"textes longs (caractères)", 1000000,
         [](const QString& dossier, int n, TDemandeMesure& d) {
             return Eleves(dossier, {.Eleves = 4, .Classes = 1, .ChampsNonLus = false, .LongueurTextes = n}, d);
         }},
        {"liste de prénoms (entrées)", 250000,
         [](const QString& dossier, int n, TDemandeMesure& d) {
             TFichiersEtablissement f;
             d.PrenomsEnPlus = n;
             // The files stay at scale 1 whatever n is; only the number of extra first-name
             // entries, PrenomsEnPlus, grows.
             if (!GenererEtablissement(dossier, 1, f))
                 return false;
             d.Personnels = f.Personnels;
             d.Eleves = f.Archive;
             return true;
         }},
        {"homonymes (élèves)", 500,
         [](const QString& dossier, int n, TDemandeMesure& d) {
             // Each new login is numbered past those of the same names.
             d.Comptes = true;
             return Eleves(dossier, {.Eleves = n, .Classes = 10, .ChampsNonLus = false, .Homonymes = true}, d);
         }},
        {"groupes et options par élève", 1000,
         [](const QString& dossier, int n, TDemandeMesure& d) {
             // A class of 20 in the same n groups, each with n options; the groups are
             // checked against a staff file, and written by the account tools.
             d.Comptes = true;
             return Personnels(dossier, TParamPersonnels(), d) &&
                    Eleves(dossier, {.Eleves = 20, .Classes = 1, .ChampsNonLus = false, .GroupesParEleve = n,
                                     .OptionsParEleve = n}, d);
         }},
        {"profs principaux d'une classe", 5000,
         [](const QString& dossier, int n, TDemandeMesure& d) {
             // n staff who are all principal teachers of the single division.
             TParamPersonnels p{.Personnes = n, .Divisions = 1, .Groupes = 0, .UneDiscipline = true,
                                .TousProfsPrincipauxPremiereDivision = true};
             d.Comptes = true;
             return Personnels(dossier, p, d);
         }},
        {"personnes d'un même identifiant", 240,
         [](const QString& dossier, int n, TDemandeMesure& d) {
             // Each of the n persons gets each of the n classes: (4n)² stays under the import's node budget.
             TParamPersonnels p{.Personnes = n, .Divisions = n, .Groupes = 0, .UneDiscipline = true,
                                .ToutesDivisionsAuPremier = true, .PartagentIdentifiant = n};
             return Personnels(dossier, p, d);
         },
         true},
    };
}

void MesurerFormes(const TOptionsBanc& o, TObjectifs& objectifs)
{
    // Small runs on a shared machine: more of them for a steadier best.
    const int repetitions = o.Repetitions > 0 ? o.Repetitions : 5;
    Ligne(QStringLiteral("== Croissance : quatre fois les données (meilleur de %1 passage(s), n et 4n en alternance) ==").arg(repetitions));
    Ligne(QStringLiteral("chaque passage : imports, vérifications, logins après chaque import, export CSV, et où la forme "
                         "le demande (*) chaque profil d'outil de comptes ; objectif sur le temps mur"));
    Ligne(G(QStringLiteral("forme"), 34) + D(QStringLiteral("n"), 9) + D(QStringLiteral("t(n) ms"), 10) +
          D(QStringLiteral("t(4n) ms"), 10) + D(QStringLiteral("rapport"), 9) + D(QStringLiteral("r. CPU"), 8) +
          D(QStringLiteral("sortie ×"), 10) +
          D(QStringLiteral("objectif"), 10) + D(QStringLiteral("mém. 4n (Mo)"), 14) + QStringLiteral("  bilan"));
    const std::vector<TForme> formes = Formes();
    for (const TForme& forme : formes) {
        TMeilleur t[2];
        qint64 sortie[2] = {0, 0};
        QString probleme;
        bool comptes = false;
        QString dossiers[2];
        TDemandeMesure demandes[2];
        // Both sizes are prepared before any run; a failed generation leaves probleme set, which
        // skips the timed runs below.
        for (int k = 0; k < 2 && probleme.isEmpty(); ++k) {
            const int n = k ? 4 * forme.N : forme.N;
            // Folder from the shape's index and size: the fourth shape at 4 × 25 000 uses
            // forme-3-100000.
            dossiers[k] = QDir(o.Travail).filePath(QStringLiteral("forme-%1-%2").arg(&forme - formes.data()).arg(n));
            QDir().mkpath(dossiers[k]);
            if (!forme.Preparer(dossiers[k], n, demandes[k]))
                probleme = QStringLiteral("génération en échec");
            // The (*) mark follows the last demand prepared.
            comptes = demandes[k].Comptes;
        }
        // n and 4n take turns, so that a busy spell of a shared machine weighs on both sides alike.
        for (int i = 0; i < repetitions && probleme.isEmpty(); ++i) {
            for (int k = 0; k < 2 && probleme.isEmpty(); ++k) {
                const TMesure m = Mesurer(o.Travail, demandes[k]);
                if (!m.Processus.Reussi()) {
                    probleme = FinAnormale(m.Processus);
                    break;
                }
                // Every step is checked; with several refused, the message kept is the last in the
                // map's name order. That run is still added to the times before the loops stop.
                for (const auto& [nom, e] : m.Etapes)
                    if (e.Etat != 0)
                        probleme = QStringLiteral("%1 refusé : %2").arg(nom, e.Message);
                t[k].Ajouter(m.TotalMurMs(), m.TotalCpuMs(), m.Processus.PicKo);
                // Output bytes of the latest run of that size; only their ratio is used.
                sortie[k] = m.OctetsSortie();
            }
        }
        // Only folders that were named are erased; an empty entry means generation never reached
        // that size.
        for (const QString& dossier : dossiers)
            if (!dossier.isEmpty())
                Effacer(o, dossier);
        const QString nom = QString::fromUtf8(forme.Nom);
        const QString cas = QStringLiteral("n = %1 puis 4n").arg(forme.N);
        const QString objectifForme = QStringLiteral("6. croissance : ") + nom;
        // The label is padded to 34 columns, marked (*) when the account-tool profiles ran.
        QString ligne = G(nom + (comptes ? QStringLiteral(" (*)") : QString()), 34) + D(QString::number(forme.N), 9);
        if (!probleme.isEmpty()) {
            Ligne(ligne + QStringLiteral("  ") + probleme);
            // The goal is noted with -1 as its ratio, since no time was measured.
            objectifs.Noter(objectifForme, cas, -1, LimiteCroissance);
            continue;
        }
        const double croissanceSortie = sortie[0] > 0 ? double(sortie[1]) / double(sortie[0]) : -1;
        // Where the output grows faster than the input, the time may follow the output.
        const double objectif = forme.SortieCroitPlusVite ? LimiteCroissance * croissanceSortie / 4 : LimiteCroissance;
        // Example: 250 ms at n and 900 ms at 4n give 3.6, within 4.4.
        const double rapport = t[0].Mur > 0 ? t[1].Mur / t[0].Mur : -1;
        objectifs.Noter(objectifForme, cas, rapport, objectif);
        Ligne(ligne + D(Nombre(t[0].Mur), 10) + D(Nombre(t[1].Mur), 10) + D(Nombre(rapport, 2), 9) +
              D(Nombre(t[0].Cpu > 0 ? t[1].Cpu / t[0].Cpu : -1, 2), 8) +
              D(Nombre(croissanceSortie, 2), 10) + D(QStringLiteral("≤ ") + Nombre(objectif, 2), 10) +
              D(Mo(t[1].PicKo * 1024), 14) + QStringLiteral("  ") + Verdict(rapport, objectif));
    }
    Ligne();
}

// A hostile file, small on disk; must be refused or read quickly, with bounded memory.
struct THostile {
    const char* Nom;
    // Writes the hostile input and sets the demand's staff or students path, and for the
    // first-name cases the list and the accents option too.
    std::function<bool(const QString& dossier, TDemandeMesure& demande)> Preparer;
};

// The students file's header and closing tags, shared by most archive cases; each case's repeated
// pattern goes between them.
const QByteArray EnteteEleves = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<BEE_ELEVES VERSION=\"2.1\">\n"
                                "<DONNEES>\n<ELEVES>\n";
const QByteArray FinEleves = "</ELEVES>\n</DONNEES>\n</BEE_ELEVES>\n";

// The raw bytes as a staff file named sts_emp_hostile.xml, its path set before writing.
bool FichierPersonnels(const QString& dossier, const QByteArray& contenu, TDemandeMesure& d)
{
    d.Personnels = QDir(dossier).filePath(QStringLiteral("sts_emp_hostile.xml"));
    return EcrireFichier(d.Personnels, [&](const TEcriture& w) { return w(contenu); });
}

// Points the students import at ExportXML_Hostile.zip and has EcrireArchiveRepetee build it with
// one entry, Hostile.xml, from the start, the pattern with its repeat count, and the end.
bool ArchiveEleves(const QString& dossier, const QByteArray& debut, const QByteArray& motif, qint64 repetitions,
                   const QByteArray& fin, TDemandeMesure& d)
{
    d.Eleves = QDir(dossier).filePath(QStringLiteral("ExportXML_Hostile.zip"));
    return EcrireArchiveRepetee(d.Eleves, QStringLiteral("Hostile.xml"), debut, motif, repetitions, fin);
}

QByteArray Repete(const QByteArray& motif, qint64 taille)
{
    // Whole copies only, truncated: a 10-byte pattern asked for 25 bytes gives 2 copies, 20 bytes.
    return motif.repeated(qsizetype(taille / motif.size()));
}

// The staff file's STRUCTURE: n divisions C0, C1… whose service names one teacher.
QByteArray Divisions(int n, const QByteArray& enseignant)
{
    // Example: n = 2 and teacher 1 give divisions C0 and C1, each with one service naming
    // ENSEIGNANT ID 1.
    QByteArray x = "<STRUCTURE><DIVISIONS>";
    for (int k = 0; k < n; ++k)
        x += "<DIVISION CODE=\"C" + QByteArray::number(k) + "\"><SERVICES><SERVICE><ENSEIGNANTS><ENSEIGNANT ID=\"" +
             enseignant + "\"/></ENSEIGNANTS></SERVICE></SERVICES></DIVISION>";
    return x + "</DIVISIONS></STRUCTURE>";
}

const QByteArray EleveCourt = "<ELEVE ELEVE_ID=\"1\"><NOM_DE_FAMILLE>NOM</NOM_DE_FAMILLE><PRENOM>ELOISE</PRENOM>"
                              "<CODE_SEXE>2</CODE_SEXE></ELEVE>\n";

// A first-name list of 119 MB, as a PrenomsAccentues.TXT of the run.
bool ListePrenomsEnorme(const QString& dossier, TDemandeMesure& d)
{
    d.FichierPrenoms = QDir(dossier).filePath(QStringLiteral("PrenomsAccentues.TXT"));
    return EcrireFichier(d.FichierPrenoms, [](const TEcriture& w) {
        // About one mebibyte of the two names, written again and again until at least 119 000 000
        // bytes; the last block may go past that.
        const QByteArray bloc = Repete("Eloïse\r\nAnaïs\r\n", 1 << 20);
        for (qint64 fait = 0; fait < 119000000; fait += bloc.size())
            if (!w(bloc))
                return false;
        return true;
    });
}

// The lambdas capture the prologue and the individual's opening by value, since each is called
// after Hostiles has returned and its locals are gone.
std::vector<THostile> Hostiles()
{
    const QByteArray enteteSts = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    const QByteArray individu = "<STS_EDT><DONNEES><INDIVIDUS><INDIVIDU ID=\"1\" TYPE=\"epp\"";
    return {
        {"entités internes (10^10 octets)",
         [=](const QString& dossier, TDemandeMesure& d) {
             // Ten levels of ten references each.
             QByteArray x = enteteSts + "<!DOCTYPE STS_EDT [\n<!ENTITY e0 \"MARIE-LOU \">\n";
             // e1 to e9 each hold ten references to the one below, so e9 stands for 10^9 copies of
             // the 10-byte e0: 10^10 bytes expanded from a file of a few hundred.
             for (int k = 1; k <= 9; ++k)
                 x += "<!ENTITY e" + QByteArray::number(k) + " \"" +
                      QByteArray("&e" + QByteArray::number(k - 1) + ";").repeated(10) + "\">\n";
             x += "]>\n" + individu + "><NOM_USAGE>&e9;</NOM_USAGE><FONCTION>ENS</FONCTION></INDIVIDU>"
                  "</INDIVIDUS></DONNEES></STS_EDT>\n";
             return FichierPersonnels(dossier, x, d);
         }},
        {"archive de 1 Gio décompressée",
         [=](const QString& dossier, TDemandeMesure& d) {
             const QByteArray eleve = "<ELEVE ELEVE_ID=\"4001\">\n<NOM_DE_FAMILLE>PRADUNEUF</NOM_DE_FAMILLE>\n"
                                      "<PRENOM>LUCAS</PRENOM>\n<CODE_SEXE>1</CODE_SEXE>\n" +
                                      Repete("<DONNEE_NON_LUE>VALEUR</DONNEE_NON_LUE>\n", 900) + "</ELEVE>\n";
             // Enough copies of the pupil for about 2^30 bytes uncompressed.
             return ArchiveEleves(dossier, EnteteEleves, eleve, (qint64(1) << 30) / eleve.size(), FinEleves, d);
         }},
        {"1 Gio sous un en-tête de 1 Mo",
         [=](const QString& dossier, TDemandeMesure& d) {
             // The 40-byte line is repeated into 1000 bytes, then 2^30 / 1000 times, about 1 GiB;
             // AnnoncerTaille then receives the archive and 1 MiB.
             return ArchiveEleves(dossier, EnteteEleves, Repete("<DONNEE_NON_LUE>VALEUR</DONNEE_NON_LUE>\n", 1000),
                                  (qint64(1) << 30) / 1000, FinEleves, d) &&
                    AnnoncerTaille(d.Eleves, 1 << 20);
         }},
        {"900 Mo de texte dans un élément",
         [=](const QString& dossier, TDemandeMesure& d) {
             // 100 copies of the 10-byte name make 1000 bytes, repeated 900 000 times: 900 MB
             // inside one NOM_DE_FAMILLE.
             return ArchiveEleves(dossier, EnteteEleves + "<ELEVE ELEVE_ID=\"1\"><NOM_DE_FAMILLE>",
                                  Repete("MARIE-LOU ", 1000), 900000,
                                  "</NOM_DE_FAMILLE></ELEVE>\n" + FinEleves, d);
         }},
        {"200 Mo de texte dans un élément",
         [=](const QString& dossier, TDemandeMesure& d) {
             // The same at 200 000 repeats: 200 MB.
             return ArchiveEleves(dossier, EnteteEleves + "<ELEVE ELEVE_ID=\"1\"><NOM_DE_FAMILLE>",
                                  Repete("MARIE-LOU ", 1000), 200000,
                                  "</NOM_DE_FAMILLE></ELEVE>\n" + FinEleves, d);
         }},
        {"200 000 attributs sur un élément",
         [=](const QString& dossier, TDemandeMesure& d) {
             QByteArray x = enteteSts + individu;
             // Attributes A0 to A199999, each with the value x, on the single INDIVIDU.
             for (int k = 0; k < 200000; ++k)
                 x += " A" + QByteArray::number(k) + "=\"x\"";
             x += "><NOM_USAGE>NOM</NOM_USAGE><FONCTION>ENS</FONCTION></INDIVIDU></INDIVIDUS></DONNEES></STS_EDT>\n";
             return FichierPersonnels(dossier, x, d);
         }},
        // A long token read in slices: 4 times the length should take about 4 times the time.
        {"commentaire de 2 Mo",
         [=](const QString& dossier, TDemandeMesure& d) {
             // 2 << 20 is 2 MiB of x; the next case has four times as much, for the growth of the
             // time to be read.
             return FichierPersonnels(dossier, enteteSts + "<STS_EDT><!--" + QByteArray(2 << 20, 'x') + "--></STS_EDT>\n", d);
         }},
        {"commentaire de 8 Mo",
         [=](const QString& dossier, TDemandeMesure& d) {
             return FichierPersonnels(dossier, enteteSts + "<STS_EDT><!--" + QByteArray(8 << 20, 'x') + "--></STS_EDT>\n", d);
         }},
        {"valeur d'attribut de 8 Mo",
         [=](const QString& dossier, TDemandeMesure& d) {
             // One attribute X of 8 MiB on the INDIVIDU.
             return FichierPersonnels(dossier, enteteSts + individu + " X=\"" + QByteArray(8 << 20, 'x') +
                                                   "\"><NOM_USAGE>NOM</NOM_USAGE></INDIVIDU></INDIVIDUS></DONNEES></STS_EDT>\n", d);
         }},
        {"commentaire de 255 Mo (archive)",
         [=](const QString& dossier, TDemandeMesure& d) {
             // 104 857 copies of the 10-byte name, 1 048 570 bytes, repeated 255 times inside one
             // comment.
             return ArchiveEleves(dossier, EnteteEleves + "<!--", Repete("MARIE-LOU ", 1 << 20), 255, "-->\n" + FinEleves, d);
         }},
        {"entités dans les attributs (archive)",
         [=](const QString& dossier, TDemandeMesure& d) {
             // e5: 400 000 characters, in the identifier of each pupil.
             QByteArray debut = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<!DOCTYPE BEE_ELEVES [\n"
                                "<!ENTITY e0 \"MARIE-LOU \">\n";
             // Five levels of ten references each, the last used as the ELEVE_ID of each of 100
             // 000 empty pupils.
             for (int k = 1; k <= 5; ++k)
                 debut += "<!ENTITY e" + QByteArray::number(k) + " \"" +
                          QByteArray("&e" + QByteArray::number(k - 1) + ";").repeated(10) + "\">\n";
             debut += "]>\n<BEE_ELEVES VERSION=\"2.1\">\n<DONNEES>\n<ELEVES>\n";
             return ArchiveEleves(dossier, debut, "<ELEVE ELEVE_ID=\"&e5;\"/>\n", 100000, FinEleves, d);
         }},
        {"12 000 000 élèves vides (archive)",
         [=](const QString& dossier, TDemandeMesure& d) {
             // Twelve million self-closing pupils, all with ELEVE_ID 1 and no other field.
             return ArchiveEleves(dossier, EnteteEleves, "<ELEVE ELEVE_ID=\"1\"/>", 12000000, FinEleves, d);
         }},
        {"identifiant partagé : 1 000 × 2 000",
         [=](const QString& dossier, TDemandeMesure& d) {
             // A thousand INDIVIDU entries with ID 1, then 2000 divisions each naming teacher 1: 2
             // 000 000 person-division pairs if every copy takes every division.
             QByteArray x = enteteSts + "<STS_EDT><DONNEES><INDIVIDUS>";
             x += QByteArray("<INDIVIDU ID=\"1\"><NOM_USAGE>NOM</NOM_USAGE><FONCTION>ENS</FONCTION></INDIVIDU>")
                      .repeated(1000);
             x += "</INDIVIDUS>" + Divisions(2000, "1") + "</DONNEES></STS_EDT>\n";
             return FichierPersonnels(dossier, x, d);
         }},
        {"un ELEVE_ID dans 10 000 classes",
         [=](const QString& dossier, TDemandeMesure& d) {
             // 10,000 pupils of one ELEVE_ID, each class listing it: every point could name every class.
             QByteArray structures = "</ELEVES>\n<STRUCTURES>\n";
             // One STRUCTURES_ELEVE block per class C0 to C9999, all for ELEVE_ID 1, after 10 000
             // pupils of that same ID.
             for (int k = 0; k < 10000; ++k)
                 structures += "<STRUCTURES_ELEVE ELEVE_ID=\"1\"><STRUCTURE><CODE_STRUCTURE>C" + QByteArray::number(k) +
                               "</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE></STRUCTURES_ELEVE>\n";
             return ArchiveEleves(dossier, EnteteEleves,
                                  "<ELEVE ELEVE_ID=\"1\"><NOM_DE_FAMILLE>N</NOM_DE_FAMILLE><PRENOM>P</PRENOM>"
                                  "<CODE_SEXE>1</CODE_SEXE></ELEVE>\n",
                                  10000, structures + "</STRUCTURES>\n</DONNEES>\n</BEE_ELEVES>\n", d);
         }},
        {"ELEVE_ID de 15 Mo dans 5 points",
         [=](const QString& dossier, TDemandeMesure& d) {
             // 15 × 2^20 copies of the digit 7, used as the ELEVE_ID of the pupil and of its
             // STRUCTURES_ELEVE, which names classes A and B.
             const QByteArray id = Repete("7", 15 << 20);
             return ArchiveEleves(dossier, EnteteEleves + "<ELEVE ELEVE_ID=\"", id, 1,
                                  "\"><NOM_DE_FAMILLE>N</NOM_DE_FAMILLE><CODE_SEXE>9</CODE_SEXE>"
                                       "<DATE_NAISS>x</DATE_NAISS><DATE_SORTIE>y</DATE_SORTIE></ELEVE>\n</ELEVES>\n"
                                       "<STRUCTURES><STRUCTURES_ELEVE ELEVE_ID=\"" + id + "\"><STRUCTURE><CODE_STRUCTURE>A"
                                       "</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE><STRUCTURE>"
                                       "<CODE_STRUCTURE>B</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE>"
                                       "</STRUCTURES_ELEVE></STRUCTURES>\n</DONNEES>\n</BEE_ELEVES>\n", d);
         }},
        {"enseignant inconnu de 100 000 divisions",
         [=](const QString& dossier, TDemandeMesure& d) {
             // 100 000 divisions name teacher 99, while the only INDIVIDU has ID 1.
             return FichierPersonnels(dossier,
                                      enteteSts + individu +
                                          "><NOM_USAGE>NOM</NOM_USAGE><FONCTION>ENS</FONCTION></INDIVIDU></INDIVIDUS>" +
                                          Divisions(100000, "99") + "</DONNEES></STS_EDT>\n",
                                      d);
         }},
        {"noms de 900 lettres (245 Mo)",
         [=](const QString& dossier, TDemandeMesure& d) {
             // 180 copies of MARIE make 900 letters, put in each of the five name fields; the
             // pupil is repeated to reach about 245 000 000 bytes.
             const QByteArray nom = Repete("MARIE", 900);
             QByteArray eleve = "<ELEVE ELEVE_ID=\"1\">";
             for (const char* balise : {"NOM_DE_FAMILLE", "NOM_USAGE", "PRENOM", "PRENOM2", "PRENOM3"})
                 eleve += QByteArray("<") + balise + ">" + nom + "</" + balise + ">";
             eleve += "<CODE_SEXE>2</CODE_SEXE></ELEVE>\n";
             return ArchiveEleves(dossier, EnteteEleves, eleve, 245000000 / eleve.size(), FinEleves, d);
         }},
        {"liste de prénoms de 119 Mo",
         [=](const QString& dossier, TDemandeMesure& d) {
             // The 119 MB list goes in the run's data folder, then a small archive of 3000
             // identical short pupils; the next case is the same with the accents option off.
             return ListePrenomsEnorme(dossier, d) && ArchiveEleves(dossier, EnteteEleves, EleveCourt, 3000, FinEleves, d);
         }},
        {"liste de 119 Mo, accents non",
         [=](const QString& dossier, TDemandeMesure& d) {
             d.SansAccents = true;
             return ListePrenomsEnorme(dossier, d) && ArchiveEleves(dossier, EnteteEleves, EleveCourt, 3000, FinEleves, d);
         }},
        {"1 000 000 éléments imbriqués",
         [=](const QString& dossier, TDemandeMesure& d) {
             // A million nested A elements inside the INDIVIDU, all opened before any is closed.
             const int profondeur = 1000000;
             const QByteArray x = enteteSts + individu + "><NOM_USAGE>NOM</NOM_USAGE><FONCTION>ENS</FONCTION>" +
                                  QByteArray("<A>").repeated(profondeur) + QByteArray("</A>").repeated(profondeur) +
                                  "</INDIVIDU></INDIVIDUS></DONNEES></STS_EDT>\n";
             return FichierPersonnels(dossier, x, d);
         }},
    };
}

// Each hostile file is run once in a child under both caps; its row gives the file's size, the
// wall time, the peak memory and how the import ended.
void MesurerHostiles(const TOptionsBanc& o)
{
    constexpr int DelaiSecondes = 60;
    constexpr qint64 MemoireMaxMo = 4096;
    Ligne(QStringLiteral("== Fichiers hostiles (chacun arrêté au-delà de %1 s ou de %2 Mo d'espace d'adressage) ==")
              .arg(DelaiSecondes)
              .arg(MemoireMaxMo));
    Ligne(G(QStringLiteral("fichier"), 34) + D(QStringLiteral("octets"), 12) + D(QStringLiteral("mur (ms)"), 10) +
          D(QStringLiteral("mémoire (Mo)"), 14) + QStringLiteral("  résultat"));
    for (const THostile& h : Hostiles()) {
        // The same folder serves every case and is erased after each.
        const QString dossier = QDir(o.Travail).filePath(QStringLiteral("hostile"));
        QDir().mkpath(dossier);
        TDemandeMesure demande;
        demande.DelaiSecondes = DelaiSecondes;
        demande.MemoireMaxMo = MemoireMaxMo;
        if (!h.Preparer(dossier, demande)) {
            Ligne(G(QString::fromUtf8(h.Nom), 34) + QStringLiteral("  génération en échec"));
            continue;
        }
        // The size shown is the staff file's when there is one, else the archive's; for the
        // first-name cases it is the archive, not the list.
        const QString fichier = demande.Personnels.isEmpty() ? demande.Eleves : demande.Personnels;
        const TMesure m = Mesurer(o.Travail, demande);
        // FinAnormale's text stands unless an import step was told.
        QString resultat = FinAnormale(m.Processus), message;
        const char* etats[] = {"lu", "refusé", "annulé"};
        // Students after staff: with both told, the students' state and message win.
        for (const QString& nom : {NomsEtapes::Personnels, NomsEtapes::Eleves})
            if (const TEtapeMesuree* e = m.Etape(nom)) {
                // Etat is clamped to the three labels: 0 is lu, 1 refusé, 2 and above annulé, and
                // a negative value lu.
                resultat = QString::fromUtf8(etats[std::clamp(e->Etat, 0, 2)]);
                message = e->Message;
            }
        // What the start-up said comes first.
        if (const auto it = m.Etapes.find(NomsEtapes::Demarrage); it != m.Etapes.end() && !it->second.Message.isEmpty())
            message = it->second.Message + QStringLiteral(" / ") + message;
        // Without a step, the run stopped before the import ended.
        const double mur = m.Etapes.empty() ? m.Processus.MurMs : m.TotalMurMs();
        Ligne(G(QString::fromUtf8(h.Nom), 34) + D(QString::number(Taille(fichier)), 12) + D(Nombre(mur), 10) +
              D(Mo(m.Processus.PicKo * 1024), 14) + QStringLiteral("  ") + resultat);
        if (!message.isEmpty())
            Ligne(QStringLiteral("    « %1 »").arg(message));
        // Erased before the next case writes into the same folder.
        Effacer(o, dossier);
    }
    Ligne();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program's own name is dropped before the first word is checked.
    const QStringList arguments = app.arguments().mid(1);
    // A child run of this same program starts with --mesurer and skips the option parsing; the
    // remaining arguments go to ExecuterMesure.
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--mesurer"))
        return ExecuterMesure(arguments.mid(1));

    QCommandLineParser analyseur;
    analyseur.setApplicationDescription(QStringLiteral(
        "Mesure les imports et les exports sur des exports générés, et dit chaque objectif atteint ou non.\n"
        "Sans option : échelles 1 et 10 avec tous les objectifs, puis les formes. À chaque échelle : imports et "
        "exports contre xmllint, mémoire de pointe, puis la fenêtre contre la ligne de commande, la comparaison "
        "avec l'année précédente et les profils d'outils de comptes (--fenetre, --comparaison, --comptes : "
        "seulement ceux-là)."));
    analyseur.addHelpOption();
    const QCommandLineOption echelles(QStringLiteral("echelles"),
                                      QStringLiteral("échelles à mesurer, multiples de 3 000 élèves et 250 personnels"),
                                      QStringLiteral("1,10,100"));
    const QCommandLineOption formes(QStringLiteral("formes"), QStringLiteral("croissance de chaque forme de n à 4n"));
    const QCommandLineOption hostiles(QStringLiteral("hostiles"), QStringLiteral("petits fichiers hostiles"));
    const QCommandLineOption repetitions(QStringLiteral("repetitions"),
                                         QStringLiteral("passages par mesure (par défaut 3, 1 au-delà de ×10, 5 pour les formes)"),
                                         QStringLiteral("N"));
    const QCommandLineOption dossier(QStringLiteral("dossier"),
                                     QStringLiteral("génère dans ce dossier et y laisse les fichiers (sinon un dossier temporaire)"),
                                     QStringLiteral("DOSSIER"));
    const QCommandLineOption fenetre(QStringLiteral("fenetre"),
                                     QStringLiteral("à chaque échelle, l'import de la fenêtre contre celui de la ligne de commande"));
    const QCommandLineOption comparaison(QStringLiteral("comparaison"),
                                         QStringLiteral("à chaque échelle, la comparaison avec l'année précédente contre un import"));
    const QCommandLineOption comptes(QStringLiteral("comptes"),
                                     QStringLiteral("à chaque échelle, chaque profil d'outil de comptes contre les imports"));
    analyseur.addOptions({echelles, formes, hostiles, repetitions, dossier, fenetre, comparaison, comptes});
    analyseur.process(app);

    TOptionsBanc o;
    // An unset or non-numeric value gives 0, which each measure reads as its default (5 for the
    // shapes, below).
    o.Repetitions = analyseur.value(repetitions).toInt();
    // Any of the three goal options limits the scale runs to the goals chosen.
    const bool objectifsChoisis = analyseur.isSet(fenetre) || analyseur.isSet(comparaison) || analyseur.isSet(comptes);
    if (objectifsChoisis)
        o.Objectifs = {analyseur.isSet(fenetre), analyseur.isSet(comparaison), analyseur.isSet(comptes)};
    std::vector<int> liste;
    bool mesurerFormes = analyseur.isSet(formes);
    // Example: --echelles "1, 10" gives 1 and 10 after trimming; 0, a negative or a non-number
    // ends with status 1 before anything is generated.
    if (analyseur.isSet(echelles)) {
        for (const QString& e : analyseur.value(echelles).split(u',', Qt::SkipEmptyParts)) {
            const int x = e.trimmed().toInt();
            if (x <= 0) {
                fprintf(stderr, "plexa-bench : échelle incorrecte : %s\n", qPrintable(e));
                return 1;
            }
            liste.push_back(x);
        }
    } else if (objectifsChoisis || (!mesurerFormes && !analyseur.isSet(hostiles))) {
        liste = {1, 10};
        mesurerFormes = mesurerFormes || !objectifsChoisis;
    }

    QTemporaryDir temporaire;
    o.Garder = analyseur.isSet(dossier);
    // With --dossier the files stay; otherwise QTemporaryDir removes its folder when main returns.
    o.Travail = o.Garder ? QDir(analyseur.value(dossier)).absolutePath() : temporaire.path();
    // The default discipline table is put in the working folder before any child runs; any failure
    // here ends with status 1.
    if ((!o.Garder && !temporaire.isValid()) || !QDir().mkpath(o.Travail) || !PreparerDossierMesure(o.Travail)) {
        fprintf(stderr, "plexa-bench : impossible de préparer %s\n", qPrintable(o.Travail));
        return 1;
    }
    // xmllint's start-up is timed five times on a one-element file, failed runs left out, and kept
    // in DemarrageXmllint beside the scales' measures.
    o.Xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!o.Xmllint.isEmpty()) {
        const QString vide = QDir(o.Travail).filePath(QStringLiteral("vide.xml"));
        EcrireFichier(vide, [](const TEcriture& w) { return w("<a/>\n"); });
        for (int i = 0; i < 5; ++i) {
            const TResultatProcessus p = Executer(o.Xmllint, {QStringLiteral("--stream"), QStringLiteral("--noout"), vide});
            if (p.Reussi())
                o.DemarrageXmllint.Ajouter(p.MurMs, p.CpuMs, -1);
        }
    }
    Ligne(QStringLiteral("plexa-bench : fichiers générés dans %1 ; xmllint : %2")
              .arg(o.Travail, o.Xmllint.isEmpty() ? QStringLiteral("absent") : o.Xmllint));
    Ligne();

    TObjectifs objectifs;
    std::vector<TResultatEchelle> resultats;
    // The goals met or missed by the scales and the shapes all gather in objectifs, printed once
    // at the end.
    for (int e : liste)
        resultats.push_back(MesurerEchelle(o, e, objectifs));
    // The scales' summary comes before the shapes and hostile files run; the second argument tells
    // whether xmllint was found.
    ImprimerResume(resultats, !o.Xmllint.isEmpty());
    if (mesurerFormes)
        MesurerFormes(o, objectifs);
    if (analyseur.isSet(hostiles))
        MesurerHostiles(o);
    objectifs.Imprimer();
    return 0;
}
