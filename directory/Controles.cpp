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
    for (const T& e : liste)
        if (!identifiant(e).isEmpty())
            ++n[MajusculesASCII(identifiant(e))];
    return n;
}

QString Entre(const QString& texte) { return QStringLiteral("« %1 »").arg(texte); }

} // namespace

QString LignePoint(const TPointAVerifier& p)
{
    QString r = p.Personne;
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

QList<TPointAVerifier> ControlerEleves(const std::vector<TEleveControle>& eleves)
{
    const QHash<QString, int> parIne = Occurrences(eleves, [](const TEleveControle& e) { return e.IdNational; });
    QList<TPointAVerifier> points;
    for (const TEleveControle& e : eleves) {
        const QString eleveId = QStringLiteral("ELEVE_ID %1").arg(e.EleveId);
        const QString ident = e.IdNational.isEmpty() ? eleveId : QStringLiteral("ID_NATIONAL %1").arg(e.IdNational);
        auto point = [&](TPointAVerifier::TGenre genre, const QString& identifiant, const QString& message) {
            points.append({genre, e.Texte, e.Classe, identifiant, message});
        };
        if (e.IdNational.isEmpty())
            point(TPointAVerifier::SansIdentifiant, eleveId, QStringLiteral("pas d'ID_NATIONAL"));
        else if (const int n = parIne.value(MajusculesASCII(e.IdNational)); n > 1)
            point(TPointAVerifier::IdentifiantPartage, ident,
                  QStringLiteral("ID_NATIONAL partagé par %1 élèves").arg(n));
        if (e.DateNaissance.isEmpty())
            point(TPointAVerifier::DateNaissance, ident, QStringLiteral("pas de date de naissance"));
        else if (!DateStricte(e.DateNaissance).isValid())
            point(TPointAVerifier::DateNaissance, ident,
                  QStringLiteral("date de naissance invalide : %1").arg(Entre(e.DateNaissance)));
        if (e.CodeSexe != QLatin1String("1") && e.CodeSexe != QLatin1String("2"))
            point(TPointAVerifier::CodeSexe, ident,
                  e.CodeSexe.isEmpty() ? QStringLiteral("pas de code sexe : titre « M. » mis par défaut")
                                       : QStringLiteral("code sexe %1 ni 1 ni 2 : titre « M. » mis par défaut")
                                             .arg(Entre(e.CodeSexe)));
        if (e.Nom.isEmpty() || e.Prenom.isEmpty())
            point(TPointAVerifier::NomIncomplet, ident,
                  e.Nom.isEmpty() && e.Prenom.isEmpty() ? QStringLiteral("ni nom ni prénom")
                  : e.Nom.isEmpty()                     ? QStringLiteral("pas de nom")
                                                        : QStringLiteral("pas de prénom"));
        if (e.Classe.isEmpty())
            point(TPointAVerifier::SansClasse, eleveId,
                  e.Groupes.isEmpty() ? QStringLiteral("placé dans aucune classe, donc pas exporté")
                                      : QStringLiteral("placé dans aucune classe (groupes : %1), donc pas exporté")
                                            .arg(e.Groupes.join(QStringLiteral(", "))));
        else if (e.Classes.size() > 1)
            point(TPointAVerifier::PlusieursClasses, eleveId,
                  QStringLiteral("inscrit dans plusieurs classes : %1").arg(e.Classes.join(QStringLiteral(", "))));
        if (!e.DateSortie.isEmpty() && !DateStricte(e.DateSortie).isValid())
            point(TPointAVerifier::DateSortie, ident,
                  QStringLiteral("DATE_SORTIE invalide : %1, élève gardé").arg(Entre(e.DateSortie)));
    }
    return points;
}

QList<TPointAVerifier> ControlerPersonnels(const std::vector<TPersonnelControle>& personnes,
                                           const std::vector<TServiceInconnu>& services)
{
    const QHash<QString, int> parId = Occurrences(personnes, [](const TPersonnelControle& p) { return p.Id; });
    QList<TPointAVerifier> points;
    for (const TPersonnelControle& p : personnes) {
        const QString ident = QStringLiteral("ID %1").arg(p.Id);
        auto point = [&](TPointAVerifier::TGenre genre, const QString& message) {
            points.append({genre, p.Texte, p.Groupe, ident, message});
        };
        if (const int n = p.Id.isEmpty() ? 0 : parId.value(MajusculesASCII(p.Id)); n > 1)
            point(TPointAVerifier::IdentifiantPartage, QStringLiteral("identifiant partagé par %1 personnes").arg(n));
        if (p.Fonction.isEmpty())
            point(TPointAVerifier::SansFonction, QStringLiteral("pas de FONCTION : placé sous « ? »"));
        else if (p.Professeur && !p.AvecDiscipline)
            point(TPointAVerifier::SansDiscipline, QStringLiteral("professeur sans discipline : placé sous « ? »"));
    }
    for (const TServiceInconnu& s : services)
        points.append({TPointAVerifier::EnseignantInconnu, QString(), s.Classes.join(QStringLiteral(", ")),
                       QStringLiteral("ENSEIGNANT ID %1").arg(s.Id),
                       QStringLiteral("aucune personne lue n'a cet identifiant : service rattaché à personne")});
    return points;
}

QList<TPointAVerifier> ControlerProfesseursPrincipaux(const std::vector<TPersonnelControle>& personnes,
                                                      const TNomenclatures& nomenclatures)
{
    QList<TPointAVerifier> points;
    for (const TPersonnelControle& p : personnes)
        for (const QString& classe : p.ProfPrincipalDe)
            if (!nomenclatures.DivisionConnue(classe))
                points.append({TPointAVerifier::ProfPrincipalSansDivision, p.Texte, p.Groupe,
                               QStringLiteral("ID %1").arg(p.Id),
                               QStringLiteral("professeur principal de la classe %1, qu'aucune division du fichier ne nomme")
                                   .arg(Entre(classe))});
    return points;
}

QList<TPointAVerifier> ControlerGroupesEleves(const QStringList& groupes, const TNomenclatures& nomenclatures)
{
    QList<TPointAVerifier> points;
    for (const QString& g : groupes)
        if (!nomenclatures.GroupeConnu(g))
            points.append({TPointAVerifier::GroupeInconnu, QString(), QString(), QStringLiteral("CODE_STRUCTURE %1").arg(g),
                           QStringLiteral("groupe d'élèves que l'export des personnels ne liste pas")});
    return points;
}

QList<TPointAVerifier> ControlerEtablissement(const QString& uajEleves, const QString& uajPersonnels)
{
    if (uajEleves.isEmpty() || uajPersonnels.isEmpty() || MemeTexte(uajEleves, uajPersonnels))
        return {};
    return {{TPointAVerifier::EtablissementDifferent, QString(), QString(), QStringLiteral("UAJ"),
             QStringLiteral("l'export des élèves est celui de l'établissement %1, l'export des personnels celui de %2")
                 .arg(uajEleves, uajPersonnels)}};
}
