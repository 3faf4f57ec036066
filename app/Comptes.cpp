#include "app/Comptes.h"
#include "app/Session.h"
#include "directory/Arbre.h"
#include "export/ExportCSV.h"
#include "platform/EcritureFichier.h"
#include "text/TexteASCII.h"
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

const QString TexteEleves = QStringLiteral("Eleves");

// Every person node of the tree, in tree order, with its key.
std::vector<TCompte> Personnes(const TSession& s)
{
    std::vector<TCompte> r;
    const TNoeud* racine = s.NoeudEtablissement;
    if (!racine)
        return r;
    r.reserve(size_t(NombreUsers(racine)));
    for (int g = 0; g < racine->NombreEnfants(); ++g) {
        const TNoeud* groupe = racine->Enfant(g);
        const bool eleves = MemeTexte(groupe->Texte(), TexteEleves);
        for (int sg = 0; sg < groupe->NombreEnfants(); ++sg) {
            const TNoeud* sousGroupe = groupe->Enfant(sg);
            for (int p = 0; p < sousGroupe->NombreEnfants(); ++p) {
                const TNoeud* n = sousGroupe->Enfant(p);
                const TUtilisateur* u = n->Utilisateur();
                if (!u)
                    continue;
                TCompte c;
                c.Noeud = n;
                c.Fiche = u;
                c.Eleve = eleves;
                c.Cle = eleves ? CleEleve(*u, s.CompteursEleves.UAJ) : ClePersonnel(*u, s.Etablissement.EtabUAJ);
                r.push_back(c);
            }
        }
    }
    return r;
}

QString TextePersonne(const TCompte& c) { return c.Noeud->Texte(); }

// Calls f with each person's record, in tree order: the order Personnes lists them in.
template <typename F>
void PourChaqueFiche(const TNoeud* racine, F f)
{
    for (int g = 0; g < racine->NombreEnfants(); ++g)
        for (int sg = 0; sg < racine->Enfant(g)->NombreEnfants(); ++sg) {
            const TNoeud* sousGroupe = racine->Enfant(g)->Enfant(sg);
            for (int p = 0; p < sousGroupe->NombreEnfants(); ++p)
                if (TUtilisateur* u = sousGroupe->Enfant(p)->Utilisateur())
                    f(u);
        }
}

// What a login is worked out from, for every person loaded.
struct TDemandeLogins {
    std::vector<TCompte> Personnes;
    QList<TPersonneLogin> Demandes;
    TRegistreLogins Registre;
    TReglagesLogins Reglages;
};

// The group names the exports write all hold a "_", which no login is made
// of: a login can never take one, and they need no reserving.

bool Demander(const TSession& s, TDemandeLogins* d, QString* erreur)
{
    if (!LireRegistreLogins(s.FichierLogins, &d->Registre, erreur))
        return false;
    d->Personnes = Personnes(s);
    d->Reglages.Modele = s.Options.Comptes.ModeleLogin;
    d->Reglages.Longueur = s.Options.Comptes.LongueurLogin;
    d->Demandes.reserve(qsizetype(d->Personnes.size()));
    for (const TCompte& c : d->Personnes)
        d->Demandes << TPersonneLogin{c.Cle, c.Fiche->Prenom, c.Fiche->Nom};
    return true;
}

} // namespace

bool PreparerComptes(const TSession& s, const QDate& aujourdhui, TComptesSession* comptes, QString* erreur)
{
    TComptesSession r;
    std::vector<TCompte> personnes;
    {
        TDemandeLogins d;
        if (!Demander(s, &d, erreur))
            return false;
        r.Logins = AttribuerLogins(d.Demandes, d.Registre, d.Reglages, {}, aujourdhui);
        personnes = std::move(d.Personnes);
    }
    // Keys are counted only to tell why someone has no login: a shared key gets none.
    QHash<QString, int> parCle;
    const auto compter = [&parCle, &personnes] {
        if (parCle.isEmpty())
            for (const TCompte& c : personnes)
                ++parCle[c.Cle];
    };
    // Those with a login are packed at the front, in order, and kept: a second
    // list of everyone would cost as much again.
    size_t gardes = 0;
    // The new keys come in the persons' order.
    qsizetype nouveau = 0;
    for (size_t i = 0; i < personnes.size(); ++i) {
        TCompte& c = personnes[i];
        const QString& login = r.Logins.ParPersonne[qsizetype(i)];
        if (c.Cle.isEmpty() || login.isEmpty()) {
            compter();
            // The person and its key are in the point already: the reason alone.
            const QString raison = c.Cle.isEmpty()           ? QStringLiteral("sans identifiant, pas de login")
                                   : parCle.value(c.Cle) > 1 ? QStringLiteral("identifiant de plusieurs personnes, pas de login")
                                                             : QStringLiteral("ni le nom ni le prénom ne donnent de login");
            r.Points << TPointAVerifier{TPointAVerifier::SansLogin, Abrege(TextePersonne(c)),
                                        Abrege(c.Noeud->Parent()->Parent()->Texte()) + QStringLiteral(" / ")
                                            + Abrege(c.Noeud->Parent()->Texte()),
                                        Abrege(c.Cle), raison};
            continue;
        }
        c.Login = login;
        c.Nouveau = nouveau < r.Logins.Nouveaux.size() && r.Logins.Nouveaux[nouveau] == c.Cle;
        if (c.Nouveau)
            ++nouveau;
        // Nothing is packed before the first refusal, which counts the keys.
        if (gardes != i)
            personnes[gardes] = c;
        ++gardes;
    }
    personnes.resize(gardes);
    r.Donnees.Comptes = std::move(personnes);
    r.Donnees.Nomenclatures = &s.Etablissement.Nomenclatures;
    r.Donnees.Domaine = s.Options.Comptes.DomaineMessagerie;
    r.Donnees.BaseLDAP = s.Options.Comptes.BaseLDAP;
    *comptes = std::move(r);
    return true;
}

void NoterLogins(const TComptesSession& comptes, TNoeud* racine)
{
    if (!racine)
        return;
    // The persons with a login come in tree order, as the tree is walked here;
    // a tree changed since they were listed is looked up record by record.
    const std::vector<TCompte>& avecLogin = comptes.Donnees.Comptes;
    QHash<const TUtilisateur*, QString> parFiche;
    const auto chercher = [&](const TUtilisateur* u) {
        if (parFiche.isEmpty())
            for (const TCompte& c : avecLogin)
                parFiche.insert(c.Fiche, c.Login);
        return parFiche.value(u);
    };
    size_t k = 0;
    PourChaqueFiche(racine, [&](TUtilisateur* u) {
        u->Login = k < avecLogin.size() && avecLogin[k].Fiche == u ? avecLogin[k++].Login : chercher(u);
    });
}

bool NoterLoginsDuRegistre(const TSession& s, QString* erreur)
{
    TDemandeLogins d;
    if (!Demander(s, &d, erreur))
        return false;
    const TNoeud* racine = s.NoeudEtablissement;
    if (!racine)
        return true;
    const QStringList logins = LoginsAMontrer(d.Demandes, d.Registre, d.Reglages, {});
    // Every person was listed, in tree order: the same walk meets them again.
    qsizetype k = 0;
    PourChaqueFiche(racine, [&](TUtilisateur* u) { u->Login = logins[k++]; });
    return true;
}

namespace {
QString Chemin(const QString& dossier, const QString& nom) { return QDir(dossier).filePath(nom); }
} // namespace

bool ComposerComptes(const TComptesSession& comptes, const QList<TCibleComptes>& cibles,
                     QList<TFichiersCible>* composes, QString* erreur)
{
    for (const TCibleComptes& c : cibles) {
        QString echec;
        const QList<TFichierComptes> f = FichiersProfil(c.Profil, comptes.Donnees, &echec);
        if (f.isEmpty()) {
            if (erreur)
                *erreur = echec;
            return false;
        }
        *composes << TFichiersCible{c, f};
    }
    return true;
}

QStringList FichiersComptesExistants(const QList<TFichiersCible>& composes)
{
    QStringList existants;
    for (const TFichiersCible& c : composes)
        for (const TFichierComptes& f : c.Fichiers)
            if (QFileInfo::exists(Chemin(c.Cible.Dossier, f.Nom)))
                existants << Chemin(c.Cible.Dossier, f.Nom);
    return existants;
}

bool ExporterComptes(const TSession& s, const TComptesSession& comptes, const QList<TFichiersCible>& composes,
                     TBilanComptes* bilan, QString* erreur)
{
    QStringList chemins;
    for (const TFichiersCible& c : composes)
        for (const TFichierComptes& f : c.Fichiers)
            chemins << Chemin(c.Cible.Dossier, f.Nom);
    if (const QString refus = RefusFichierLu(chemins, s.FichiersLus); !refus.isEmpty()) {
        if (erreur)
            *erreur = refus;
        return false;
    }
    // The registry first: files written without it would hand out logins that
    // the next run could give to someone else.
    if (!comptes.Logins.Nouveaux.isEmpty() && !EcrireRegistreLogins(s.FichierLogins, comptes.Logins.Registre, erreur))
        return false;
    TBilanComptes b;
    b.Nouveaux = int(comptes.Logins.Nouveaux.size());
    const TBalayageUnique balayage;
    for (const TFichiersCible& c : composes) {
        if (!QDir().mkpath(c.Cible.Dossier)) {
            if (erreur)
                *erreur = QStringLiteral("Impossible de créer le dossier %1.").arg(QDir::toNativeSeparators(c.Cible.Dossier));
            *bilan = b;
            return false;
        }
        for (const TFichierComptes& f : c.Fichiers) {
            const TResultatEcriture r = EcrireDansDossier(c.Cible.Dossier, f.Nom, f.Contenu, {f.Prive});
            if (!r.Reussi) {
                if (erreur)
                    *erreur = RapportEchecEcriture(Chemin(c.Cible.Dossier, f.Nom), r);
                *bilan = b;
                return false;
            }
            const QString chemin = QDir::toNativeSeparators(Chemin(c.Cible.Dossier, f.Nom));
            b.Fichiers << chemin;
            const bool appartenances = c.Cible.Profil == TProfilComptes::Groupes;
            b.Resume += QStringLiteral("%1 : %2 %3%4\n")
                            .arg(chemin)
                            .arg(f.Nombre)
                            .arg(appartenances ? QStringLiteral("appartenance") : QStringLiteral("personne"),
                                 f.Nombre > 1 ? QStringLiteral("s") : QString());
        }
    }
    *bilan = b;
    return true;
}

bool ExporterComptes(const TSession& s, const TComptesSession& comptes, const QList<TCibleComptes>& cibles,
                     TBilanComptes* bilan, QString* erreur)
{
    QList<TFichiersCible> composes;
    return ComposerComptes(comptes, cibles, &composes, erreur) && ExporterComptes(s, comptes, composes, bilan, erreur);
}
