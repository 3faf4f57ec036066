/*
 * Finishes a person's first names and builds the texts shown when a file is refused or cannot be
 * read. TerminerPrenoms keeps the first word of Prenom, applies the case and accent options, then
 * joins the non-empty first names into Prenom123. PomperPendantLecture makes the XML reader call
 * the context's Pomper while it waits, passing the count of persons read so far.
 */
#include "directory/ContexteImport.h"
#include "directory/Utilisateur.h"
#include "platform/LecteurXML.h"
#include "text/Accents.h"
#include "text/Normalisation.h"
#include <QDir>

void TerminerPrenoms(TUtilisateur& U, const TOptions& options, const TIndexPrenoms& prenoms)
{
    const auto accentue = [&prenoms](const QString& prenom) {
        QString r = prenoms.Accentuer(prenom);
        // A compound name gets a second look, as it always had.
        if (r.contains(QLatin1Char('-')))
            r = prenoms.Accentuer(r);
        return r;
    };
    // Cut to its first word before the case and accents are applied, so these only ever see one
    // word.
    U.Prenom = PremierMot(U.Prenom);
    if (options.TraiterCaseNomPrenom)
        U.Prenom = NomPropre(U.Prenom);
    if (options.AccentuerPrenoms) {
        U.Prenom = accentue(U.Prenom);
        if (!U.Prenom2.isEmpty())
            U.Prenom2 = accentue(U.Prenom2);
        if (!U.Prenom3.isEmpty())
            U.Prenom3 = accentue(U.Prenom3);
    }
    // Made at its length at once: one text per pupil, not one per name added.
    qsizetype longueur = U.Prenom.size();
    for (const QString* p : {&U.Prenom2, &U.Prenom3})
        if (!p->isEmpty())
            longueur += 1 + p->size();
    // Equal only when Prenom2 and Prenom3 are both empty; for example "Jean", "Luc", "" gives 4 +
    // 1 + 3 = 8 and "Jean Luc".
    if (longueur == U.Prenom.size()) {
        U.Prenom123 = U.Prenom;
        return;
    }
    QString tous;
    tous.reserve(longueur);
    tous += U.Prenom;
    for (const QString* p : {&U.Prenom2, &U.Prenom3})
        if (!p->isEmpty()) {
            tous += QLatin1Char(' ');
            tous += *p;
        }
    U.Prenom123 = std::move(tous);
}

QString MessageFichierIllisible(const QString& fichier, const QString& raison)
{
    return QStringLiteral("Impossible d'ouvrir le fichier : %1\n%2").arg(QDir::toNativeSeparators(fichier), raison);
}

QString MessageTropDeNoeuds(const QString& fichier, int noeudsMax)
{
    return QStringLiteral("Le fichier %1 donnerait à l'arbre plus de %2 éléments : il est refusé (fichier suspect ?).\n"
                          "Rien n'a été importé.")
        .arg(QDir::toNativeSeparators(fichier))
        .arg(noeudsMax);
}

QString MessageTropDeTexte(const QString& fichier, qint64 octetsMax)
{
    return QStringLiteral("Le fichier %1 donnerait à l'arbre plus de %2 Mo de noms et de textes : il est refusé "
                          "(fichier suspect ?).\nRien n'a été importé.")
        .arg(QDir::toNativeSeparators(fichier))
        .arg(octetsMax >> 20);
}

void PomperPendantLecture(const TContexteImport& ctx, TLecteurXML& xml, const int& personnesLues)
{
    // Both ctx and personnesLues are captured by reference, so they must outlive the reader's use
    // of this wait, and each call sees the current count.
    xml.DefinirAttente([&ctx, &personnesLues] { return ctx.Pomper(personnesLues); });
}

QString MessageXMLInvalide(const QString& fichier, const TLecteurXML& xml)
{
    return QStringLiteral("Le fichier %1 n'est pas un fichier XML valide : erreur à la ligne %2, colonne %3.\n%4\n"
                          "Rien n'a été importé.")
        .arg(QDir::toNativeSeparators(fichier))
        .arg(xml.LigneErreur())
        .arg(xml.ColonneErreur())
        .arg(xml.RaisonErreur());
}
