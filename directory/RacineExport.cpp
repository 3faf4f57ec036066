/*
 * Maps an XML root element name to the kind of export it opens, and builds the French refusal
 * messages shown when a file is not the expected one. GenreRacine scans a fixed table of root
 * names with the ASCII case-blind comparison. MessageRacineRefusee uses it to add, after the
 * refusal itself, a hint saying what the document actually is and which menu command loads it.
 */
#include "directory/RacineExport.h"
#include "text/TexteASCII.h"
#include <QDir>

namespace {
// These are the menu labels quoted between « » in the hints.
const QString CommandePersonnels = QStringLiteral("Charger le fichier XML STS Web (sts_emp_NumEtab_Année.XML)");
const QString CommandeEleves =
    QStringLiteral("Charger le fichier XML zippé des élèves (ExportXML_ElevesSansAdresses.ZIP)");
} // namespace

TGenreExport GenreRacine(const QString& racine)
{
    static const struct {
        const char* Nom;
        TGenreExport Genre;
    } Racines[] = {
        {"STS_EDT", TGenreExport::Personnels},
        {"BEE_ELEVES", TGenreExport::Eleves},
        {"EDT_STS", TGenreExport::EmploiDuTemps},
        {"BEE_RESPONSABLES", TGenreExport::Responsables},
        {"BEE_NOMENCLATURES", TGenreExport::Nomenclatures},
    };
    // The first match wins. For example, "bee_eleves" gives Eleves, while a name absent from the
    // table, or an empty one, gives Inconnu.
    for (const auto& r : Racines)
        if (MemeTexte(racine, QLatin1String(r.Nom)))
            return r.Genre;
    return TGenreExport::Inconnu;
}

QString MessageArchiveRefusee(const QString& fichier)
{
    // %1 is the file path with native separators, and %2 is the label of the students' menu
    // command.
    return QStringLiteral("Le fichier %1 est une archive ZIP, pas l'export des personnels de STS Web (sts_emp, "
                          "un fichier XML).\nC'est probablement l'export des élèves : chargez-le par le menu « %2 » (--students avec "
                          "plexa-export-cli).")
        .arg(QDir::toNativeSeparators(fichier), CommandeEleves);
}

QString MessageRacineRefusee(TGenreExport attendu, const QString& racine)
{
    // Only Personnels has its own wording; any other expected kind gets the students' wording.
    QString message = attendu == TGenreExport::Personnels
                          ? QStringLiteral("Ce fichier n'est pas l'export des personnels de STS Web (sts_emp) : "
                                           "son élément racine est <%1>.")
                          : QStringLiteral("Ce fichier n'est pas l'export des élèves : son élément racine est <%1>.");
    message = message.arg(racine);
    // The hint depends on the root actually found, not on the expected kind; an Inconnu root
    // leaves only the refusal line.
    switch (GenreRacine(racine)) {
    case TGenreExport::Personnels:
        message += QStringLiteral("\nC'est l'export des personnels de STS Web : chargez-le par le menu « %1 ».")
                       .arg(CommandePersonnels);
        break;
    case TGenreExport::Eleves:
        message += QStringLiteral("\nC'est l'export des élèves : chargez-le par le menu « %1 ».").arg(CommandeEleves);
        break;
    case TGenreExport::EmploiDuTemps:
        message += QStringLiteral("\nC'est le fichier des emplois du temps envoyé à STS Web (emp_sts), "
                                  "pas l'export des personnels (sts_emp).");
        break;
    case TGenreExport::Responsables:
        message += QStringLiteral("\nC'est l'export des responsables des élèves (parents).");
        break;
    case TGenreExport::Nomenclatures:
        message += QStringLiteral("\nC'est l'export des nomenclatures.");
        break;
    case TGenreExport::Inconnu:
        break;
    }
    return message;
}
