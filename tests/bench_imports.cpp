// Benchmark of the two imports on a large establishment: 250 staff with 8,000
// service entries, then 3,000 pupils. Prints times and peak memory; run by hand
// (plexa-bench), never as a timed test.
#include "app/Session.h"
#include "directory/ImportEleves.h"
#include "directory/ImportPersonnels.h"
#include "export/ExportCSV.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

// Shared by both generated files and picked with i % 8, so the eight names repeat; the list
// includes a hyphenated name and a name with a space.
const char* const Prenoms[] = {"HELENE", "JEAN-FRANCOIS", "CHLOE", "LOIC", "THERESE", "PAUL", "MARIE NOELLE", "KEVIN"};
// Also picked with i % 8; each code gets a short label "LIB <code>" in the record.
const char* const Disciplines[] = {"L0100", "L0202", "L0422", "L1000", "L1300", "L1500", "L1600", "L1900"};

// Builds the staff XML in memory: nbPersonnes INDIVIDU records, then nbDivisions divisions holding
// nbServices / nbDivisions one-teacher services each. With 250, 8000 and 40 that is 200 services
// per division.
QByteArray Personnels(int nbPersonnes, int nbServices, int nbDivisions)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<STS_EDT><PARAMETRES><UAJ CODE=\"0990001X\"/>"
                   "<DENOM_PRINC>LYCEE</DENOM_PRINC><COMMUNE>VILLE</COMMUNE></PARAMETRES><DONNEES><INDIVIDUS>\n";
    for (int i = 0; i < nbPersonnes; ++i) {
        // One person in ten (i = 0, 10, 20 …) is not a teacher. Of those, i % 20 == 0 gives DIR
        // and the rest EDU, so 250 people give 225 ENS, 13 DIR and 12 EDU.
        const bool prof = i % 10 != 0;
        // Civility cycles 1..3 and the birth day 10 + i % 18 stays within 10..27, so every date
        // has two digits and is valid.
        x += QStringLiteral("<INDIVIDU ID=\"%1\" TYPE=\"epp\"><CIVILITE>%2</CIVILITE><NOM_USAGE>NOM%1</NOM_USAGE>"
                            "<PRENOM>%3</PRENOM><DATE_NAISSANCE>1980-01-%4</DATE_NAISSANCE><FONCTION>%5</FONCTION>"
                            "<DISCIPLINES><DISCIPLINE CODE=\"%6\"><LIBELLE_COURT>LIB %6</LIBELLE_COURT></DISCIPLINE>"
                            "</DISCIPLINES></INDIVIDU>\n")
                 .arg(i)
                 .arg(1 + i % 3)
                 .arg(QLatin1String(Prenoms[i % 8]))
                 .arg(10 + i % 18)
                 .arg(prof ? "ENS" : (i % 20 ? "EDU" : "DIR"))
                 .arg(QLatin1String(Disciplines[i % 8]))
                 .toLatin1();
    }
    x += "</INDIVIDUS><STRUCTURE><DIVISIONS>\n";
    // Integer division drops any remainder services. nbDivisions must not be zero.
    const int parDivision = nbServices / nbDivisions;
    for (int d = 0; d < nbDivisions; ++d) {
        x += QStringLiteral("<DIVISION CODE=\"D%1\"><SERVICES>").arg(d).toLatin1();
        for (int s = 0; s < parDivision; ++s)
            x += QStringLiteral("<SERVICE><ENSEIGNANTS><ENSEIGNANT ID=\"%1\" TYPE=\"epp\"/></ENSEIGNANTS></SERVICE>")
                     .arg((d * 7 + s * 13) % nbPersonnes)
                     .toLatin1();
        x += "</SERVICES></DIVISION>\n";
    }
    x += "</DIVISIONS></STRUCTURE></DONNEES></STS_EDT>\n";
    return x;
}

// Builds the pupil XML: an ELEVES block, then a STRUCTURES block linked to it by ELEVE_ID, with
// ids counting up from 100000.
QByteArray Eleves(int nbEleves, int nbClasses)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<BEE_ELEVES VERSION=\"2.1\"><DONNEES><ELEVES>\n";
    // Real records carry many more fields than those read: about 2 KB a pupil.
    QByteArray autres;
    // The 24 filler elements are built once and pasted into every record, which inflates the file
    // without adding fields that are read.
    for (int k = 0; k < 24; ++k)
        autres += QStringLiteral("<DONNEE_%1>valeur non lue %1 pour la taille</DONNEE_%1>").arg(k).toLatin1();
    // Each record also has an empty NOM_USAGE and a PRENOM3 made of one blank; CODE_SEXE
    // alternates 1 and 2.
    for (int i = 0; i < nbEleves; ++i)
        x += QStringLiteral("<ELEVE ELEVE_ID=\"%1\"><ID_NATIONAL>%1AB</ID_NATIONAL><NOM_DE_FAMILLE>FAMILLE%1</NOM_DE_FAMILLE>"
                            "<NOM_USAGE></NOM_USAGE><PRENOM>%2</PRENOM><PRENOM2>LEA</PRENOM2><PRENOM3> </PRENOM3>"
                            "<CODE_SEXE>%3</CODE_SEXE><DATE_NAISS>01/02/2011</DATE_NAISS><CODE_MEF>10110001110</CODE_MEF>"
                            "<ADRESSE_ID>%1</ADRESSE_ID><CODE_REGIME>2</CODE_REGIME><DATE_ENTREE>01/09/2024</DATE_ENTREE>%4"
                            "</ELEVE>\n")
                 .arg(100000 + i)
                 .arg(QLatin1String(Prenoms[i % 8]))
                 .arg(1 + i % 2)
                 .arg(QLatin1String(autres))
                 .toLatin1();
    x += "</ELEVES><STRUCTURES>\n";
    // Each pupil gets a group G0..G6 (type G) and a division (type D) named "<level>e <number>".
    for (int i = 0; i < nbEleves; ++i)
        x += QStringLiteral("<STRUCTURES_ELEVE ELEVE_ID=\"%1\"><STRUCTURE><CODE_STRUCTURE>G%2</CODE_STRUCTURE>"
                            "<TYPE_STRUCTURE>G</TYPE_STRUCTURE></STRUCTURE><STRUCTURE><CODE_STRUCTURE>%3e %4</CODE_STRUCTURE>"
                            "<TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE></STRUCTURES_ELEVE>\n")
                 .arg(100000 + i)
                 .arg(i % 7)
                 .arg(3 + (i % nbClasses) % 4)
                 .arg((i % nbClasses) / 4)
                 .toLatin1();
    x += "</STRUCTURES></DONNEES></BEE_ELEVES>\n";
    return x;
}

// Peak resident size in KiB: getrusage reports it in bytes on macOS and in KiB on Linux. Other
// systems return -1, which prints as 0 MiB.
long PicMemoireKo()
{
#ifdef Q_OS_UNIX
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
#ifdef Q_OS_MACOS
    return u.ru_maxrss / 1024;
#else
    return u.ru_maxrss;
#endif
#else
    return -1;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // The generated files and the session's own folder both live here and are removed when main
    // returns.
    QTemporaryDir dossier;
    const QString staff = dossier.filePath("sts.xml"), eleves = dossier.filePath("eleves.xml");
    const QByteArray xs = Personnels(250, 8000, 40), xe = Eleves(3000, 100);
    // A write that fails or is short ends the run with code 1, before any timing.
    for (auto [nom, contenu] : {std::pair{staff, xs}, std::pair{eleves, xe}}) {
        QFile f(nom);
        if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size())
            return 1;
    }
    out << "staff file " << xs.size() / 1024 << " KiB, students file " << xe.size() / 1024 << " KiB\n";

    TSession session;
    session.Demarrer(dossier.path());
    // The first callback hands the import the session's current first-name list; the second
    // ignores the int it is given.
    const TContexteImport ctx = session.Contexte([&session] { return session.Prenoms; }, [](int) {});

    QElapsedTimer t;
    t.start();
    // Each step is timed alone: restart() resets the clock before the next import.
    session.ImporterFichierPersonnels(ctx, staff);
    out << "staff import:    " << t.elapsed() << " ms  (" << session.CompteursPersonnels.NbProfesseurs
        << " teachers)\n";

    t.restart();
    session.ImporterFichierEleves(ctx, eleves);
    out << "students import: " << t.elapsed() << " ms  (" << session.CompteursEleves.NbElevesClasses
        << " pupils in " << session.CompteursEleves.NbClasses << " classes)\n";

    t.restart();
    int n = 0;
    // Only the time is wanted, so the CSV text is discarded; n receives the line count that is
    // printed.
    ContenuCSV(session.GroupeRacine("Eleves"), true, &n);
    out << "students CSV:    " << t.elapsed() << " ms  (" << n << " lines)\n";
    // ru_maxrss has been brought to KiB above, so dividing by 1024 gives MiB.
    out << "peak memory:     " << PicMemoireKo() / 1024 << " MiB\n";
    return 0;
}
