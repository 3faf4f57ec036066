#include "directory/Comparaison.h"
#include "directory/ImportEleves.h"
#include "directory/ImportPersonnels.h"
#include "text/TexteASCII.h"
#include <QHash>
#include <algorithm>

namespace {

const QString ChampClasse = QStringLiteral("Classe");

// The persons of one kind, in tree order: the groups of the root in their
// order, then their sub-groups, then the persons that carry a record.
QList<TPersonneComparee> Personnes(TGenreComparaison genre, const TNoeud* racine)
{
    QList<TPersonneComparee> r;
    if (!racine)
        return r;
    const QStringList groupes = genre == TGenreComparaison::Eleves
                                    ? QStringList{QStringLiteral("Eleves")}
                                    : QStringList{QStringLiteral("Professeurs"), QStringLiteral("Administration"),
                                                  QStringLiteral("?")};
    for (int i = 0; i < racine->NombreEnfants(); ++i) {
        const TNoeud* groupe = racine->Enfant(i);
        if (std::none_of(groupes.cbegin(), groupes.cend(),
                         [groupe](const QString& g) { return MemeTexte(groupe->Texte(), g); }))
            continue;
        for (int j = 0; j < groupe->NombreEnfants(); ++j) {
            const TNoeud* sousGroupe = groupe->Enfant(j);
            for (int k = 0; k < sousGroupe->NombreEnfants(); ++k) {
                const TNoeud* personne = sousGroupe->Enfant(k);
                if (const TUtilisateur* u = personne->Utilisateur())
                    r.append({*u, groupe->Texte(), sousGroupe->Texte(), personne->Texte(), QString()});
            }
        }
    }
    return r;
}

// A key: what is hashed (its kind first, so that kinds never meet) and what is shown.
struct TCle {
    QString Hachee;
    QString Affichee;
};

TCle CleNom(TGenreComparaison genre, const TUtilisateur& u)
{
    const QString& prenoms = genre == TGenreComparaison::Eleves ? u.Prenom123 : u.Prenom;
    const QString affichee = QStringList{u.Nom, prenoms, u.DateNaissance}.join(u' ');
    return {QStringLiteral("N\x1f") + MajusculesASCII(u.Nom) + u'\x1f' + MajusculesASCII(prenoms) + u'\x1f'
                + u.DateNaissance,
            affichee};
}

// A pupil by ID_NATIONAL, else by ELEVE_ID; a staff person by its INDIVIDU ID;
// by name when there is none.
TCle ClePrincipale(TGenreComparaison genre, const TUtilisateur& u)
{
    if (genre == TGenreComparaison::Eleves) {
        if (!u.ID.isEmpty())
            return {QStringLiteral("I\x1f") + MajusculesASCII(u.ID), QStringLiteral("ID_NATIONAL ") + u.ID};
        if (!u.EleveID.isEmpty())
            return {QStringLiteral("E\x1f") + MajusculesASCII(u.EleveID), QStringLiteral("ELEVE_ID ") + u.EleveID};
    } else if (!u.ID.isEmpty()) {
        return {QStringLiteral("I\x1f") + MajusculesASCII(u.ID), QStringLiteral("ID ") + u.ID};
    }
    return CleNom(genre, u);
}

bool EstCleNom(const TCle& cle)
{
    return cle.Hachee.startsWith(u'N');
}

// Persons holding each identifier, in tree order.
QHash<QString, QList<int>> ParCle(const QList<TCle>& cles)
{
    QHash<QString, QList<int>> r;
    r.reserve(cles.size());
    for (int i = 0; i < cles.size(); ++i)
        r[cles[i].Hachee].append(i);
    return r;
}

// One point per holder of an identifier held by several persons of one side, in tree order.
void SignalerDoublons(const QString& cote, TGenreComparaison genre, const QList<TPersonneComparee>& personnes,
                      const QList<TCle>& cles, const QHash<QString, QList<int>>& parCle,
                      QList<TPointAVerifier>& points)
{
    const bool eleves = genre == TGenreComparaison::Eleves;
    for (int i = 0; i < cles.size(); ++i) {
        const qsizetype n = EstCleNom(cles[i]) ? 0 : parCle[cles[i].Hachee].size();
        if (n < 2)
            continue;
        const TPersonneComparee& p = personnes[i];
        points.append({TPointAVerifier::IdentifiantPartage, Abrege(p.Texte),
                       Abrege(eleves ? p.SousGroupe : p.Groupe + QStringLiteral(" / ") + p.SousGroupe),
                       Abrege(cles[i].Affichee),
                       QStringLiteral("partagé par %1 %2 de l'%3, comparé par son nom")
                           .arg(n)
                           .arg(eleves ? QStringLiteral("élèves") : QStringLiteral("personnes"), cote)});
    }
}

// The classes a teacher serves, whatever their order and letter case.
QStringList EnsembleClasses(const QString& groupes)
{
    QStringList r;
    for (const QString& c : groupes.split(u',', Qt::SkipEmptyParts))
        r << MajusculesASCII(c);
    r.sort();
    r.removeDuplicates();
    return r;
}

void ComparerChamp(QList<TEcart>& ecarts, const QString& champ, const QString& ancienne, const QString& nouvelle)
{
    if (ancienne != nouvelle)
        ecarts.append({champ, ancienne, nouvelle});
}

QList<TEcart> EcartsClasse(TGenreComparaison genre, const TPersonneComparee& avant, const TPersonneComparee& apres)
{
    QList<TEcart> r;
    if (genre == TGenreComparaison::Eleves) {
        if (!MemeTexte(avant.SousGroupe, apres.SousGroupe))
            r.append({ChampClasse, avant.SousGroupe, apres.SousGroupe});
        return r;
    }
    if (!MemeTexte(avant.Groupe, apres.Groupe))
        r.append({QStringLiteral("Catégorie"), avant.Groupe, apres.Groupe});
    if (!MemeTexte(avant.SousGroupe, apres.SousGroupe))
        r.append({QStringLiteral("Sous-groupe"), avant.SousGroupe, apres.SousGroupe});
    if (EnsembleClasses(avant.Fiche.Groupes) != EnsembleClasses(apres.Fiche.Groupes))
        r.append({QStringLiteral("Classes"), avant.Fiche.Groupes, apres.Fiche.Groupes});
    return r;
}

// The identity fields as the CSV writes them, in its column order.
QList<TEcart> EcartsIdentite(TGenreComparaison genre, const TUtilisateur& avant, const TUtilisateur& apres)
{
    QList<TEcart> r;
    ComparerChamp(r, QStringLiteral("Titre"), avant.Titre, apres.Titre);
    ComparerChamp(r, QStringLiteral("Prénom"), avant.Prenom, apres.Prenom);
    ComparerChamp(r, QStringLiteral("Nom"), avant.Nom, apres.Nom);
    ComparerChamp(r, QStringLiteral("Date de naissance"), avant.DateNaissance, apres.DateNaissance);
    if (genre == TGenreComparaison::Eleves) {
        ComparerChamp(r, QStringLiteral("Prénom 2"), avant.Prenom2, apres.Prenom2);
        ComparerChamp(r, QStringLiteral("Prénom 3"), avant.Prenom3, apres.Prenom3);
    }
    return r;
}

QString Valeurs(const QList<TEcart>& ecarts, bool anciennes)
{
    if (ecarts.size() == 1 && ecarts.first().Champ == ChampClasse)
        return anciennes ? ecarts.first().Ancienne : ecarts.first().Nouvelle;
    QStringList r;
    for (const TEcart& e : ecarts)
        r << e.Champ + QStringLiteral(" : ") + (anciennes ? e.Ancienne : e.Nouvelle);
    return r.join(QStringLiteral(", "));
}

} // namespace

QString TLigneComparaison::AncienneValeur() const
{
    return Valeurs(Ecarts, true);
}

QString TLigneComparaison::NouvelleValeur() const
{
    return Valeurs(Ecarts, false);
}

QString TComparaison::Resume() const
{
    return QStringLiteral("Arrivées : %1\nDéparts : %2\nChangements de classe : %3\nChangements d'identité : %4")
        .arg(Listes[Arrivees].size())
        .arg(Listes[Departs].size())
        .arg(Listes[ChangementsClasse].size())
        .arg(Listes[ChangementsIdentite].size());
}

QString TitreListe(TListeComparaison liste)
{
    switch (liste) {
    case Arrivees:
        return QStringLiteral("Arrivées");
    case Departs:
        return QStringLiteral("Départs");
    case ChangementsClasse:
        return QStringLiteral("Changements de classe");
    case ChangementsIdentite:
    case NbListesComparaison:
        break;
    }
    return QStringLiteral("Changements d'identité");
}

QString NomFichierListe(TGenreComparaison genre, TListeComparaison liste)
{
    static const char* const noms[NbListesComparaison] = {"Arrivees", "Departs", "ChangementsClasse",
                                                          "ChangementsIdentite"};
    return (genre == TGenreComparaison::Eleves ? QStringLiteral("Eleves-") : QStringLiteral("Personnels-"))
           + QLatin1String(noms[liste]) + QStringLiteral(".CSV");
}

TComparaison ComparerArbres(TGenreComparaison genre, const TNoeud* racineChargee, const TNoeud* racinePrecedente)
{
    TComparaison r;
    r.Genre = genre;
    QList<TPersonneComparee> chargees = Personnes(genre, racineChargee);
    QList<TPersonneComparee> precedentes = Personnes(genre, racinePrecedente);

    QList<TCle> clesChargees, clesPrecedentes;
    clesChargees.reserve(chargees.size());
    clesPrecedentes.reserve(precedentes.size());
    for (const TPersonneComparee& p : chargees)
        clesChargees.append(ClePrincipale(genre, p.Fiche));
    for (const TPersonneComparee& p : precedentes)
        clesPrecedentes.append(ClePrincipale(genre, p.Fiche));

    // An identifier held by several persons on either side says nothing of who
    // is who: every holder, on both sides, is compared by name instead.
    const QHash<QString, QList<int>> parCleChargee = ParCle(clesChargees);
    const QHash<QString, QList<int>> parClePrecedente = ParCle(clesPrecedentes);
    SignalerDoublons(QStringLiteral("export chargé"), genre, chargees, clesChargees, parCleChargee, r.Points);
    SignalerDoublons(QStringLiteral("export précédent"), genre, precedentes, clesPrecedentes, parClePrecedente,
                     r.Points);
    const auto partagee = [&](const TCle& cle) {
        return !EstCleNom(cle)
               && (parCleChargee.value(cle.Hachee).size() > 1 || parClePrecedente.value(cle.Hachee).size() > 1);
    };
    for (int i = 0; i < chargees.size(); ++i)
        if (partagee(clesChargees[i]))
            clesChargees[i] = CleNom(genre, chargees[i].Fiche);
    for (int i = 0; i < precedentes.size(); ++i)
        if (partagee(clesPrecedentes[i]))
            clesPrecedentes[i] = CleNom(genre, precedentes[i].Fiche);

    // Persons of one key are paired in tree order; what is left over arrived or left.
    QHash<QString, QList<int>> attente = ParCle(clesPrecedentes);
    QHash<QString, qsizetype> prochain;
    QList<bool> apparie(precedentes.size(), false);
    for (int i = 0; i < chargees.size(); ++i) {
        TPersonneComparee& apres = chargees[i];
        apres.Cle = clesChargees[i].Affichee;
        const auto it = attente.constFind(clesChargees[i].Hachee);
        qsizetype& n = prochain[clesChargees[i].Hachee];
        if (it == attente.cend() || n >= it->size()) {
            r.Listes[Arrivees].append({apres, {}});
            continue;
        }
        const int j = it->at(n++);
        apparie[j] = true;
        const TPersonneComparee& avant = precedentes[j];
        if (QList<TEcart> e = EcartsClasse(genre, avant, apres); !e.isEmpty())
            r.Listes[ChangementsClasse].append({apres, e});
        if (QList<TEcart> e = EcartsIdentite(genre, avant.Fiche, apres.Fiche); !e.isEmpty())
            r.Listes[ChangementsIdentite].append({apres, e});
    }
    for (int j = 0; j < precedentes.size(); ++j) {
        if (apparie[j])
            continue;
        precedentes[j].Cle = clesPrecedentes[j].Affichee;
        r.Listes[Departs].append({precedentes[j], {}});
    }
    return r;
}

TResultatComparaison ComparerAvecFichier(const TContexteImport& ctx, TGenreComparaison genre, const QString& fichier)
{
    TResultatComparaison r;
    TNoeud racine(QStringLiteral("Etablissement"), Images::Etablissement);
    TContexteImport contexte = ctx;
    contexte.NoeudEtablissement = &racine;
    if (genre == TGenreComparaison::Eleves) {
        TCompteursEleves compteurs;
        r.Import = ImporterFichierEleves(contexte, fichier, compteurs);
    } else {
        TEtablissement etablissement;
        TCompteursPersonnels compteurs;
        r.Import = ImporterPersonnels(contexte, fichier, etablissement, compteurs);
    }
    r.Comparaison.Genre = genre;
    if (r.Import.Etat == TResultatImport::Reussi)
        r.Comparaison = ComparerArbres(genre, ctx.NoeudEtablissement, &racine);
    return r;
}
