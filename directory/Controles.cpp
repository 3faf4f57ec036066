/*
 * Turns what the imports read into points to check, and formats those points as text lines. For
 * pupils, TControleEleves needs every kept pupil passed to Compter before any is passed to
 * Controler: the counts of each ID_NATIONAL are then complete, and each pupil is checked without
 * being kept. ControlerPersonnels counts the staff identifiers in a first pass, then walks the
 * persons. Identifiers are compared after MajusculesASCII, so "ab12" and "AB12" count as one.
 * Every value shown goes through Abrege or ListeAbregee, which bounds the size of a point.
 */
#include "directory/Controles.h"
#include "directory/Nomenclatures.h"
#include "text/Normalisation.h"
#include "text/TexteASCII.h"
#include <QDate>
#include <QHash>
#include <QStringList>

namespace {

// How many persons carry each identifier, same-text rule; empty ones are not counted.
template <typename T, typename F>
QHash<QString, int> Occurrences(const std::vector<T>& liste, F identifiant)
{
    QHash<QString, int> n;
    n.reserve(qsizetype(liste.size()));
    // Each key is upper-cased in ASCII, and an empty identifier is skipped: for "x1", "X1" and ""
    // the result is {X1: 2}.
    for (const T& e : liste)
        if (!identifiant(e).isEmpty())
            ++n[MajusculesASCII(identifiant(e))];
    return n;
}

// The value is cut first, then put between French quotes, as the messages show it.
QString Entre(const QString& texte) { return QStringLiteral("« %1 »").arg(Abrege(texte)); }

} // namespace

QString Abrege(const QString& valeur)
{
    // A value of exactly 80 characters comes back whole. With 81 or more, 80 are kept and "…" is
    // added. If the 80th is the high half of a surrogate pair, only 79 are kept. The result is
    // never longer than 81 UTF-16 units.
    if (valeur.size() <= LongueurMaxValeurPoint)
        return valeur;
    // Never half a surrogate pair.
    const qsizetype garde = valeur.at(LongueurMaxValeurPoint - 1).isHighSurrogate() ? LongueurMaxValeurPoint - 1
                                                                                       : LongueurMaxValeurPoint;
    return valeur.left(garde) + u'…';
}

QString ListeAbregee(const QStringList& valeurs)
{
    QStringList montrees;
    // Thirteen values show ten, then " … et 3 autres". Eleven values show ten, then " … et 1
    // autre". Ten or fewer show them all.
    for (qsizetype i = 0; i < valeurs.size() && i < ValeursMaxParPoint; ++i)
        montrees << Abrege(valeurs[i]);
    QString r = montrees.join(QStringLiteral(", "));
    if (const qsizetype reste = valeurs.size() - montrees.size(); reste > 0)
        r += reste == 1 ? QStringLiteral(" … et 1 autre") : QStringLiteral(" … et %1 autres").arg(reste);
    return r;
}

QString LignePoint(const TPointAVerifier& p)
{
    QString r = p.Personne;
    // A separator goes in only after something already written. An empty Personne with group "6A"
    // and identifier "ID 5" gives "(6A), ID 5 : message".
    if (!p.Groupe.isEmpty())
        r += (r.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("(%1)").arg(p.Groupe);
    if (!p.Identifiant.isEmpty())
        r += (r.isEmpty() ? QString() : QStringLiteral(", ")) + p.Identifiant;
    // Names and identifiers come from the files as they are.
    return ControlesVisibles(r + QStringLiteral(" : ") + p.Message);
}

QString TextePoints(const QList<TPointAVerifier>& points)
{
    QString r;
    for (const TPointAVerifier& p : points)
        r += LignePoint(p) + u'\n';
    return r;
}

QString NombrePointsAVerifier(qsizetype nombre)
{
    return nombre == 1 ? QStringLiteral("1 point à vérifier") : QStringLiteral("%1 points à vérifier").arg(nombre);
}

void TControleEleves::Compter(const QString& idNational)
{
    // The keys must match the upper-cased lookup in Controler. An empty ID_NATIONAL is never
    // counted: it gets its own point instead.
    if (!idNational.isEmpty())
        ++m_parIne[MajusculesASCII(idNational)];
}

void TControleEleves::Controler(const TEleveControle& e, QList<TPointAVerifier>& points) const
{
    // Made only for a point: most pupils have none.
    enum TCle { ParEleveId, ParIdentifiant };
    // A point that asks for ID_NATIONAL falls back to ELEVE_ID when the pupil has none. The reader
    // always gets an identifier to search for.
    auto point = [&](TPointAVerifier::TGenre genre, TCle cle, const QString& message) {
        const QString identifiant = cle == ParIdentifiant && !e.IdNational.isEmpty()
                                        ? QStringLiteral("ID_NATIONAL %1").arg(Abrege(e.IdNational))
                                        : QStringLiteral("ELEVE_ID %1").arg(Abrege(e.EleveId));
        points.append({genre, Abrege(e.Texte), Abrege(e.Classe), identifiant, message});
    };
    // The checks below are independent, so one pupil may get several points. The count n comes
    // from the Compter calls, and two pupils sharing an ID_NATIONAL each get the same "partagé par
    // 2" point.
    if (e.IdNational.isEmpty())
        point(TPointAVerifier::SansIdentifiant, ParEleveId, QStringLiteral("pas d'ID_NATIONAL"));
    else if (const int n = m_parIne.value(MajusculesASCII(e.IdNational)); n > 1)
        point(TPointAVerifier::IdentifiantPartage, ParIdentifiant,
              QStringLiteral("ID_NATIONAL partagé par %1 élèves").arg(n));
    // A present date gets a point only when DateStricte does not accept it.
    if (e.DateNaissance.isEmpty())
        point(TPointAVerifier::DateNaissance, ParIdentifiant, QStringLiteral("pas de date de naissance"));
    else if (!DateStricte(e.DateNaissance).isValid())
        point(TPointAVerifier::DateNaissance, ParIdentifiant,
              QStringLiteral("date de naissance %1 invalide").arg(Entre(e.DateNaissance)));
    // Only the exact texts "1" and "2" pass. An empty code gets its own wording.
    if (e.CodeSexe != QLatin1String("1") && e.CodeSexe != QLatin1String("2"))
        point(TPointAVerifier::CodeSexe, ParIdentifiant,
              e.CodeSexe.isEmpty() ? QStringLiteral("pas de code sexe, titre « M. » mis par défaut")
                                   : QStringLiteral("code sexe %1 ni 1 ni 2, titre « M. » mis par défaut")
                                         .arg(Entre(e.CodeSexe)));
    // One point covers both names, and the message tells which are missing.
    if (e.Nom.isEmpty() || e.Prenom.isEmpty())
        point(TPointAVerifier::NomIncomplet, ParIdentifiant,
              e.Nom.isEmpty() && e.Prenom.isEmpty() ? QStringLiteral("ni nom ni prénom")
              : e.Nom.isEmpty()                     ? QStringLiteral("pas de nom")
                                                    : QStringLiteral("pas de prénom"));
    // A pupil with no class gets only that point, whatever Classes holds. Classes is filled only
    // when there are several, so a pupil in exactly one class gets neither point.
    if (e.Classe.isEmpty())
        point(TPointAVerifier::SansClasse, ParEleveId,
              e.Groupes.isEmpty() ? QStringLiteral("placé dans aucune classe, donc pas exporté")
                                  : QStringLiteral("placé dans aucune classe, donc pas exporté (groupes %1)")
                                        .arg(ListeAbregee(e.Groupes)));
    else if (e.Classes.size() > 1)
        point(TPointAVerifier::PlusieursClasses, ParEleveId,
              QStringLiteral("inscrit dans plusieurs classes (%1)").arg(ListeAbregee(e.Classes)));
    // An absent DATE_SORTIE is normal and gives nothing. Only a written one that is not a date
    // gives a point.
    if (!e.DateSortie.isEmpty() && !DateStricte(e.DateSortie).isValid())
        point(TPointAVerifier::DateSortie, ParIdentifiant,
              QStringLiteral("DATE_SORTIE %1 invalide, élève gardé").arg(Entre(e.DateSortie)));
}

QList<TPointAVerifier> ControlerPersonnels(const std::vector<TPersonnelControle>& personnes,
                                           const std::vector<TServiceInconnu>& services, const TArretControles& arreter)
{
    // All identifiers are counted before any person is checked, so the first of two sharers
    // already sees a count of 2.
    const QHash<QString, int> parId = Occurrences(personnes, [](const TPersonnelControle& p) { return p.Id; });
    QList<TPointAVerifier> points;
    for (const TPersonnelControle& p : personnes) {
        // When asked to stop, the function returns the persons' points found so far. The unknown
        // services below are then never reported.
        if (arreter && arreter())
            return points;
        const QString ident = QStringLiteral("ID %1").arg(Abrege(p.Id));
        auto point = [&](TPointAVerifier::TGenre genre, const QString& message) {
            points.append({genre, Abrege(p.Texte), Abrege(p.Groupe), ident, message});
        };
        // An empty Id gives n = 0, so persons without an identifier are never reported as sharing
        // one.
        if (const int n = p.Id.isEmpty() ? 0 : parId.value(MajusculesASCII(p.Id)); n > 1)
            point(TPointAVerifier::IdentifiantPartage, QStringLiteral("identifiant partagé par %1 personnes").arg(n));
        // A person without FONCTION gets only that point, even if also a teacher without a
        // discipline.
        if (p.Fonction.isEmpty())
            point(TPointAVerifier::SansFonction, QStringLiteral("pas de FONCTION, placé sous « ? »"));
        else if (p.Professeur && !p.AvecDiscipline)
            point(TPointAVerifier::SansDiscipline, QStringLiteral("professeur sans discipline, placé sous « ? »"));
    }
    // There is one point per unknown teacher ID, with no person or group. The wording is singular
    // for one class and plural otherwise.
    for (const TServiceInconnu& s : services)
        points.append({TPointAVerifier::EnseignantInconnu, QString(), QString(),
                       QStringLiteral("ENSEIGNANT ID %1").arg(Abrege(s.Id)),
                       (s.Classes.size() == 1 ? QStringLiteral("le service de la classe %1 nomme")
                                              : QStringLiteral("les services des classes %1 nomment"))
                               .arg(ListeAbregee(s.Classes)) +
                           QStringLiteral(" cet identifiant d'enseignant, qu'aucune personne du fichier ne porte")});
    return points;
}

QList<TPointAVerifier> ControlerProfesseursPrincipaux(const std::vector<TPersonnelControle>& personnes,
                                                      const TNomenclatures& nomenclatures)
{
    QList<TPointAVerifier> points;
    // Each headed class is checked on its own, so a person heading two unknown classes gets two
    // points.
    for (const TPersonnelControle& p : personnes)
        for (const QString& classe : p.ProfPrincipalDe)
            if (!nomenclatures.DivisionConnue(classe))
                points.append({TPointAVerifier::ProfPrincipalSansDivision, Abrege(p.Texte), Abrege(p.Groupe),
                               QStringLiteral("ID %1").arg(Abrege(p.Id)),
                               QStringLiteral("professeur principal de la classe %1, qu'aucune division du fichier ne nomme")
                                   .arg(Entre(classe))});
    return points;
}

QList<TPointAVerifier> ControlerGroupesEleves(const QStringList& groupes, const TNomenclatures& nomenclatures)
{
    QList<TPointAVerifier> points;
    for (const QString& g : groupes)
        if (!nomenclatures.GroupeConnu(g))
            points.append({TPointAVerifier::GroupeInconnu, QString(), QString(), QStringLiteral("CODE_STRUCTURE %1").arg(Abrege(g)),
                           QStringLiteral("groupe d'élèves que l'export des personnels ne liste pas")});
    return points;
}

QList<TPointAVerifier> ControlerEtablissement(const QString& uajEleves, const QString& uajPersonnels)
{
    // When either code is empty there is nothing to compare, so no point is made.
    if (uajEleves.isEmpty() || uajPersonnels.isEmpty() || MemeTexte(uajEleves, uajPersonnels))
        return {};
    return {{TPointAVerifier::EtablissementDifferent, QString(), QString(), QStringLiteral("UAJ"),
             QStringLiteral("l'export des élèves est celui de l'établissement %1, l'export des personnels celui de %2")
                 .arg(Abrege(uajEleves), Abrege(uajPersonnels))}};
}
