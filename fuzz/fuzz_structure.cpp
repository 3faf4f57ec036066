// Beyond not crashing: the school's structure read from both exports (the
// pupils' groups, options and MEF; the staff's head teachers, divisions,
// groups and nomenclatures) gives check points of bounded length however much
// the file repeats or however long its values; each import leaves the tree as
// it was or replaces its groups; the pupils' groups said unknown are those the
// staff file does not list. The input is the students document, then "\n--\n",
// then the staff document.
#include "Banc.h"
#include "directory/ImportEleves.h"
#include "directory/ImportPersonnels.h"
#include "directory/Nomenclatures.h"

namespace {

// Three cut texts, ten cut values and the words around them.
constexpr qsizetype LigneMax = 4 * (LongueurMaxValeurPoint + 1) + ValeursMaxParPoint * (LongueurMaxValeurPoint + 3) + 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets = Octets(donnees, taille);
    const qsizetype separation = octets.indexOf("\n--\n");
    TSourceEleves source;
    source.Fichier = QStringLiteral("ElevesSansAdresses.xml");
    source.Contenu = separation < 0 ? octets : octets.left(separation);
    const QString fichierPersonnels =
        FichierDeTravail(QStringLiteral("sts_emp.xml"), separation < 0 ? QByteArray() : octets.mid(separation + 4));

    TBancImport banc;
    TCompteursEleves compteursEleves;
    TEtablissement etab;
    TCompteursPersonnels compteursPersonnels;
    const TResultatImport eleves =
        banc.VerifierRemplacement([&] { return ImporterEleves(banc.ctx, source, compteursEleves); });
    const TResultatImport personnels = banc.VerifierRemplacement(
        [&] { return ImporterPersonnels(banc.ctx, fichierPersonnels, etab, compteursPersonnels); });

    QList<TPointAVerifier> points = eleves.Points + personnels.Points;
    if (eleves.Etat == TResultatImport::Reussi && personnels.Etat == TResultatImport::Reussi) {
        const QList<TPointAVerifier> groupes = ControlerGroupesEleves(compteursEleves.Groupes, etab.Nomenclatures);
        qsizetype inconnus = 0;
        for (const QString& g : compteursEleves.Groupes)
            inconnus += etab.Nomenclatures.GroupeConnu(g) ? 0 : 1;
        FUZZ_EXIGER(groupes.size() == inconnus);
        points += groupes;
    }
    for (const TPointAVerifier& p : points)
        FUZZ_EXIGER(LignePoint(p).size() <= LigneMax);
    return 0;
}
