#include "directory/Comparaison.h"
#include "directory/ImportEleves.h"
#include "directory/ImportPersonnels.h"
#include "text/TexteASCII.h"
#include <QHash>
#include <algorithm>
#include <memory>

namespace {

const QString ChampClasse = QStringLiteral("Classe");

// One person of a tree, by reference: both trees outlive the comparison, and a
// copy of every record would cost as much memory as a third tree.
struct TRef {
    const TUtilisateur* Fiche;
    const TNoeud* Groupe;     // category node
    const TNoeud* SousGroupe; // class, discipline or function node
    const TNoeud* Noeud;      // the person's node
};

// The persons of one kind, in tree order: the groups of the root in their
// order, then their sub-groups, then the persons that carry a record.
std::vector<TRef> Personnes(TGenreComparaison genre, const TNoeud* racine)
{
    std::vector<TRef> r;
    if (!racine)
        return r;
    const QStringList groupes = genre == TGenreComparaison::Eleves
                                    ? QStringList{QStringLiteral("Eleves")}
                                    : QStringList{QStringLiteral("Professeurs"), QStringLiteral("Administration"),
                                                  QStringLiteral("?")};
    const auto parcourir = [&](const auto& f) {
        for (int i = 0; i < racine->NombreEnfants(); ++i) {
            const TNoeud* groupe = racine->Enfant(i);
            if (std::none_of(groupes.cbegin(), groupes.cend(),
                             [groupe](const QString& g) { return MemeTexte(groupe->Texte(), g); }))
                continue;
            for (int j = 0; j < groupe->NombreEnfants(); ++j)
                f(groupe, groupe->Enfant(j));
        }
    };
    // Counted first: a list that grows may hold twice the room it needs.
    size_t nombre = 0;
    parcourir([&](const TNoeud*, const TNoeud* sousGroupe) { nombre += size_t(sousGroupe->NombreEnfants()); });
    r.reserve(nombre);
    parcourir([&](const TNoeud* groupe, const TNoeud* sousGroupe) {
        for (int k = 0; k < sousGroupe->NombreEnfants(); ++k) {
            const TNoeud* personne = sousGroupe->Enfant(k);
            if (const TUtilisateur* u = personne->Utilisateur())
                r.push_back({u, groupe, sousGroupe, personne});
        }
    });
    return r;
}

// A key is its kind, "I", "E" or "N", and its text: kinds never meet. An
// identifier's text is the identifier itself, held without a copy of its own.
struct TCle {
    char16_t Genre = u'N';
    QString Texte;
    bool operator==(const TCle&) const = default;
};

size_t qHash(const TCle& cle, size_t graine = 0)
{
    return qHash(cle.Texte, graine) ^ cle.Genre;
}

TCle CleNom(TGenreComparaison genre, const TUtilisateur& u)
{
    const QString& prenoms = genre == TGenreComparaison::Eleves ? u.Prenom123 : u.Prenom;
    return {u'N', MajusculesASCII(u.Nom) + u'\x1f' + MajusculesASCII(prenoms) + u'\x1f' + u.DateNaissance};
}

// A pupil by ID_NATIONAL, else by ELEVE_ID; a staff person by its INDIVIDU ID;
// by name when there is none.
TCle ClePrincipale(TGenreComparaison genre, const TUtilisateur& u)
{
    if (!u.ID.isEmpty())
        return {u'I', MajusculesASCII(u.ID)};
    if (genre == TGenreComparaison::Eleves && !u.EleveID.isEmpty())
        return {u'E', MajusculesASCII(u.EleveID)};
    return CleNom(genre, u);
}

bool EstCleNom(const TCle& cle)
{
    return cle.Genre == u'N';
}

// The key as shown, made only for the persons listed.
QString CleAffichee(TGenreComparaison genre, const TUtilisateur& u, const TCle& cle)
{
    if (cle.Genre == u'I')
        return (genre == TGenreComparaison::Eleves ? QStringLiteral("ID_NATIONAL ") : QStringLiteral("ID ")) + u.ID;
    if (cle.Genre == u'E')
        return QStringLiteral("ELEVE_ID ") + u.EleveID;
    const QString& prenoms = genre == TGenreComparaison::Eleves ? u.Prenom123 : u.Prenom;
    return QStringList{u.Nom, prenoms, u.DateNaissance}.join(u' ');
}

TPersonneComparee Comparee(TGenreComparaison genre, const TRef& p, const TCle& cle,
                           std::shared_ptr<const TUtilisateur> fiche)
{
    return {std::move(fiche), p.Groupe->Texte(), p.SousGroupe->Texte(), p.Noeud->Texte(),
            CleAffichee(genre, *p.Fiche, cle)};
}

std::shared_ptr<const TUtilisateur> Copie(const TRef& p) { return std::make_shared<const TUtilisateur>(*p.Fiche); }

// The holders of each key, in tree order: the first, then each the next,
// without a list of its own for each key.
class TPorteurs {
public:
    explicit TPorteurs(const std::vector<TCle>& cles) : m_suivant(cles.size(), -1)
    {
        m_parCle.reserve(qsizetype(cles.size()));
        for (int i = 0; i < int(cles.size()); ++i) {
            TChaine& c = m_parCle[cles[size_t(i)]];
            if (c.Nombre++ == 0)
                c.Premier = c.Prochain = i;
            else
                m_suivant[size_t(c.Dernier)] = i;
            c.Dernier = i;
        }
    }

    int Nombre(const TCle& cle) const { return m_parCle.value(cle).Nombre; }

    // The next holder of the key not taken yet; -1 when none is left.
    int Prendre(const TCle& cle)
    {
        const auto it = m_parCle.find(cle);
        if (it == m_parCle.end() || it->Prochain < 0)
            return -1;
        const int i = it->Prochain;
        it->Prochain = m_suivant[size_t(i)];
        return i;
    }

private:
    struct TChaine {
        int Premier = -1, Dernier = -1, Prochain = -1, Nombre = 0;
    };
    QHash<TCle, TChaine> m_parCle;
    std::vector<int> m_suivant;
};

// One point per holder of an identifier held by several persons of one side, in tree order.
void SignalerDoublons(const QString& cote, TGenreComparaison genre, const std::vector<TRef>& personnes,
                      const std::vector<TCle>& cles, const TPorteurs& porteurs, QList<TPointAVerifier>& points)
{
    const bool eleves = genre == TGenreComparaison::Eleves;
    for (size_t i = 0; i < cles.size(); ++i) {
        const int n = EstCleNom(cles[i]) ? 0 : porteurs.Nombre(cles[i]);
        if (n < 2)
            continue;
        const TRef& p = personnes[i];
        points.append({TPointAVerifier::IdentifiantPartage, Abrege(p.Noeud->Texte()),
                       Abrege(eleves ? p.SousGroupe->Texte()
                                     : p.Groupe->Texte() + QStringLiteral(" / ") + p.SousGroupe->Texte()),
                       Abrege(CleAffichee(genre, *p.Fiche, cles[i])),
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

QList<TEcart> EcartsClasse(TGenreComparaison genre, const TRef& avant, const TRef& apres)
{
    QList<TEcart> r;
    const QString& sousGroupeAvant = avant.SousGroupe->Texte();
    const QString& sousGroupeApres = apres.SousGroupe->Texte();
    if (genre == TGenreComparaison::Eleves) {
        if (!MemeTexte(sousGroupeAvant, sousGroupeApres))
            r.append({ChampClasse, sousGroupeAvant, sousGroupeApres});
        return r;
    }
    if (!MemeTexte(avant.Groupe->Texte(), apres.Groupe->Texte()))
        r.append({QStringLiteral("Catégorie"), avant.Groupe->Texte(), apres.Groupe->Texte()});
    if (!MemeTexte(sousGroupeAvant, sousGroupeApres))
        r.append({QStringLiteral("Sous-groupe"), sousGroupeAvant, sousGroupeApres});
    if (EnsembleClasses(avant.Fiche->Groupes) != EnsembleClasses(apres.Fiche->Groupes))
        r.append({QStringLiteral("Classes"), avant.Fiche->Groupes, apres.Fiche->Groupes});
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

namespace {

// With arbreAPrendre, the earlier tree is the comparison's own: the departures
// take their records from it, and it is let go once they are listed, so that
// its room serves the other lists. Otherwise the departures get copies.
TComparaison Comparer(TGenreComparaison genre, const TNoeud* racineChargee, const TNoeud* racinePrecedente,
                      std::unique_ptr<TNoeud>* arbreAPrendre)
{
    TComparaison r;
    r.Genre = genre;
    const std::vector<TRef> chargees = Personnes(genre, racineChargee);
    std::vector<TRef> precedentes = Personnes(genre, racinePrecedente);

    std::vector<TCle> clesChargees, clesPrecedentes;
    clesChargees.reserve(chargees.size());
    clesPrecedentes.reserve(precedentes.size());
    for (const TRef& p : chargees)
        clesChargees.push_back(ClePrincipale(genre, *p.Fiche));
    for (const TRef& p : precedentes)
        clesPrecedentes.push_back(ClePrincipale(genre, *p.Fiche));

    // An identifier held by several persons on either side says nothing of who
    // is who: every holder, on both sides, is compared by name instead.
    {
        const TPorteurs porteursCharges(clesChargees);
        const TPorteurs porteursPrecedents(clesPrecedentes);
        SignalerDoublons(QStringLiteral("export chargé"), genre, chargees, clesChargees, porteursCharges, r.Points);
        SignalerDoublons(QStringLiteral("export précédent"), genre, precedentes, clesPrecedentes, porteursPrecedents,
                         r.Points);
        const auto partagee = [&](const TCle& cle) {
            return !EstCleNom(cle) && (porteursCharges.Nombre(cle) > 1 || porteursPrecedents.Nombre(cle) > 1);
        };
        for (size_t i = 0; i < chargees.size(); ++i)
            if (partagee(clesChargees[i]))
                clesChargees[i] = CleNom(genre, *chargees[i].Fiche);
        for (size_t i = 0; i < precedentes.size(); ++i)
            if (partagee(clesPrecedentes[i]))
                clesPrecedentes[i] = CleNom(genre, *precedentes[i].Fiche);
    }

    // Persons of one key are paired in tree order; what is left over arrived or left.
    // The pairs and their differences come first, so that each list is made at
    // its size: a list that grows holds twice its records while it moves.
    std::vector<int> avantDe(chargees.size(), -1);
    std::vector<bool> apparie(precedentes.size(), false);
    // Only the pairs that differ, in the loaded tree's order.
    struct TEcartsPaire {
        size_t Chargee;
        QList<TEcart> Classe, Identite;
    };
    std::vector<TEcartsPaire> ecarts;
    std::array<qsizetype, NbListesComparaison> tailles{};
    // Gone before the lists are made: it is not needed for them.
    auto attente = std::make_unique<TPorteurs>(clesPrecedentes);
    for (size_t i = 0; i < chargees.size(); ++i) {
        const int j = attente->Prendre(clesChargees[i]);
        avantDe[i] = j;
        if (j < 0) {
            ++tailles[Arrivees];
            continue;
        }
        apparie[size_t(j)] = true;
        const TRef& avant = precedentes[size_t(j)];
        TEcartsPaire e{i, EcartsClasse(genre, avant, chargees[i]), EcartsIdentite(genre, *avant.Fiche, *chargees[i].Fiche)};
        if (e.Classe.isEmpty() && e.Identite.isEmpty())
            continue;
        tailles[ChangementsClasse] += !e.Classe.isEmpty();
        tailles[ChangementsIdentite] += !e.Identite.isEmpty();
        ecarts.push_back(std::move(e));
    }
    attente.reset();

    // The departures first: the earlier tree's persons and keys are then let go
    // before the other lists take their room.
    tailles[Departs] = std::count(apparie.cbegin(), apparie.cend(), false);
    r.Listes[Departs].reserve(tailles[Departs]);
    for (size_t j = 0; j < precedentes.size(); ++j)
        if (!apparie[j])
            r.Listes[Departs].append(
                {Comparee(genre, precedentes[j], clesPrecedentes[j],
                          arbreAPrendre ? std::shared_ptr<const TUtilisateur>(
                                              const_cast<TNoeud*>(precedentes[j].Noeud)->DetacherUtilisateur())
                                        : Copie(precedentes[j])),
                 {}});
    precedentes = {};
    clesPrecedentes = {};
    apparie = {};
    if (arbreAPrendre)
        arbreAPrendre->reset();

    for (TListeComparaison l : {Arrivees, ChangementsClasse, ChangementsIdentite})
        r.Listes[l].reserve(tailles[l]);
    auto ecart = ecarts.begin();
    for (size_t i = 0; i < chargees.size(); ++i) {
        if (avantDe[i] < 0) {
            r.Listes[Arrivees].append({Comparee(genre, chargees[i], clesChargees[i], Copie(chargees[i])), {}});
            continue;
        }
        if (ecart == ecarts.end() || ecart->Chargee != i)
            continue;
        const std::shared_ptr<const TUtilisateur> fiche = Copie(chargees[i]);
        if (!ecart->Classe.isEmpty())
            r.Listes[ChangementsClasse].append(
                {Comparee(genre, chargees[i], clesChargees[i], fiche), std::move(ecart->Classe)});
        if (!ecart->Identite.isEmpty())
            r.Listes[ChangementsIdentite].append(
                {Comparee(genre, chargees[i], clesChargees[i], fiche), std::move(ecart->Identite)});
        ++ecart;
    }
    return r;
}

} // namespace

TComparaison ComparerArbres(TGenreComparaison genre, const TNoeud* racineChargee, const TNoeud* racinePrecedente)
{
    return Comparer(genre, racineChargee, racinePrecedente, nullptr);
}

TResultatComparaison ComparerAvecFichier(const TContexteImport& ctx, TGenreComparaison genre, const QString& fichier)
{
    TResultatComparaison r;
    auto racine = std::make_unique<TNoeud>(QStringLiteral("Etablissement"), Images::Etablissement);
    TContexteImport contexte = ctx;
    contexte.NoeudEtablissement = racine.get();
    contexte.PourComparaison = true;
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
        r.Comparaison = Comparer(genre, ctx.NoeudEtablissement, racine.get(), &racine);
    return r;
}
