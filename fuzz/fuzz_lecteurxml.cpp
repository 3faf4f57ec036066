// Beyond not crashing: reading the bytes whole or in slices of any size gives
// the same parts and the same fault; every text part is normalised (not empty,
// no white space at either end, no run of white space, no tab or line break).
#include "Banc.h"
#include "platform/LecteurXML.h"

namespace {

struct TLecture {
    QStringList parties;
    bool erreur = false;
    qint64 ligne = 0, colonne = 0;
    QString raison;
    bool operator==(const TLecture&) const = default;
};

TLecture Lire(TLecteurXML& xml)
{
    TLecture l;
    while (xml.Suivant()) {
        QString p = QString::number(xml.Partie()) + u'|' + xml.Nom();
        if (xml.Partie() == TLecteurXML::ContenuTexte) {
            const QString& t = xml.Texte();
            FUZZ_EXIGER(!t.isEmpty());
            FUZZ_EXIGER(!t.startsWith(u' ') && !t.endsWith(u' '));
            FUZZ_EXIGER(!t.contains(QLatin1String("  ")));
            for (const QChar c : t)
                FUZZ_EXIGER(c != u'\t' && c != u'\r' && c != u'\n');
            p += u'|' + t;
        } else if (xml.Partie() == TLecteurXML::BaliseDebut) {
            p += u'|' + xml.Attribut(QStringLiteral("ID")) + u'|' + xml.Attribut(QStringLiteral("CODE"));
        }
        l.parties << p;
    }
    l.erreur = xml.EnErreur();
    if (l.erreur) {
        l.ligne = xml.LigneErreur();
        l.colonne = xml.ColonneErreur();
        l.raison = xml.RaisonErreur();
        FUZZ_EXIGER(!l.raison.isEmpty());
    }
    return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets = Octets(donnees, taille);

    TLecteurXML entier;
    entier.ChargerOctets(octets);
    const TLecture attendu = Lire(entier);

    // Slices from 1 to 61 bytes, chosen by the input so that both ends get tried.
    const qint64 tranche = 1 + qint64(taille % 61);
    qint64 lus = 0;
    TLecteurXML parTranches;
    parTranches.ChargerFlux([&](char* tampon, qint64 place) -> qint64 {
        const qint64 n = qMin(qMin(place, tranche), qint64(octets.size()) - lus);
        memcpy(tampon, octets.constData() + lus, size_t(n));
        lus += n;
        return n;
    });
    FUZZ_EXIGER(Lire(parTranches) == attendu);
    return 0;
}
