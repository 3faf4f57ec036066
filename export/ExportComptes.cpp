/*
 * Builds the files that create accounts on other platforms from the loaded accounts: per-profile
 * CSV tables, an LDIF directory file and a list of group memberships. FichiersProfil splits the
 * accounts into pupils and staff, and the staff into teachers and others. It checks ManqueProfil,
 * then calls the profile's builder. Every CSV row goes through a TTable, which encodes each line
 * straight into UTF-8. A person's data comes from the account's record and from its place in the
 * tree: its node's parent is its sub-group, and its grandparent is its category. TGroupesComptes
 * turns the accounts into memberships, which the group list and the LDIF file both read.
 */
#include "export/ExportComptes.h"
#include "directory/Arbre.h"
#include "directory/Nomenclatures.h"
#include "export/ExportCSV.h"
#include "export/Ldif.h"
#include "text/Normalisation.h"
#include "text/TexteASCII.h"
#include <QDate>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <span>

namespace {

const QString TexteEleves = QStringLiteral("Eleves");
const QString TexteProfesseurs = QStringLiteral("Professeurs");

// Microsoft 365 takes at most this many users per file.
constexpr int UtilisateursParFichierMicrosoft = 250;

struct TFormat {
    QChar Separateur;
    bool Marque; // UTF-8 byte-order mark
};
// Semicolon files open with the UTF-8 mark; comma files, for Google and Microsoft, do not.
const TFormat FormatPointVirgule{u';', true};
const TFormat FormatVirgule{u',', false};

// Lines of one file: fields joined, RFC 4180 quoting, CR LF.
class TTable {
public:
    explicit TTable(TFormat format) : m_format(format)
    {
        // The mark is written once, ahead of any line.
        if (m_format.Marque)
            m_octets = QByteArray("\xEF\xBB\xBF");
    }
    // Each line goes straight into UTF-8: the whole text is never held twice.
    void Ligne(const QStringList& champs)
    {
        m_ligne.resize(0); // keeps its room for the next line
        // Separators go only between fields, so there is none at the end of a line. Each field is
        // quoted against this table's own separator.
        for (qsizetype i = 0; i < champs.size(); ++i) {
            if (i > 0)
                m_ligne += m_format.Separateur;
            AjouterChampCSV(m_ligne, champs[i], m_format.Separateur);
        }
        m_ligne += QLatin1String("\r\n");
        AjouterUtf8(m_octets, m_ligne);
    }
    const QByteArray& Octets() const { return m_octets; }

private:
    TFormat m_format;
    QString m_ligne;
    QByteArray m_octets;
};

const TNoeud* Categorie(const TCompte& c) { return c.Noeud->Parent()->Parent(); }
const TNoeud* SousGroupe(const TCompte& c) { return c.Noeud->Parent(); }
// A pupil never counts as a teacher, even when filed under a category named Professeurs.
bool Professeur(const TCompte& c) { return !c.Eleve && MemeTexte(Categorie(c)->Texte(), TexteProfesseurs); }

// A teacher's discipline as the tree names it; none for "?", the teachers without one.
QString Discipline(const TCompte& c)
{
    const QString d = Professeur(c) ? SousGroupe(c)->Texte() : QString();
    // Example: a teacher under sub-group "?" gets an empty discipline, while one under "Maths"
    // gets "Maths". Staff outside Professeurs always get an empty one.
    return d == QLatin1String("?") ? QString() : d;
}

// The classes and groups a person serves: the nodes under it, in tree order.
QStringList ClassesServies(const TCompte& c)
{
    QStringList r;
    for (int i = 0; i < c.Noeud->NombreEnfants(); ++i)
        r << c.Noeud->Enfant(i)->Texte();
    return r;
}

QString DateJJMMAAAA(const QString& date)
{
    // A date that fails the strict check is passed on exactly as written.
    if (!DateStricte(date).isValid())
        return date;
    // A strict date is day first already, or year first with its four digits.
    if (date[2] == u'/')
        return date;
    // Year first, as in 2008-03-14: positions 8–9, then 5–6, then 0–3 give 14/03/2008. The
    // characters at positions 4 and 7 are dropped.
    return date.mid(8, 2) + u'/' + date.mid(5, 2) + u'/' + date.left(4);
}

// Only the title "M." gives "M"; every other title, the empty one included, gives "F".
QString Sexe(const TUtilisateur& u) { return MemeTexte(u.Titre, QStringLiteral("M.")) ? QStringLiteral("M") : QStringLiteral("F"); }

// "?" is no name for a folder of accounts.
QString NomDeGroupe(const QString& texte) { return texte == QLatin1String("?") ? QStringLiteral("Autres") : texte; }

QStringList Repete(const QString& entete, qsizetype fois) { return QStringList(fois, entete); }

QStringList Complete(QStringList valeurs, qsizetype taille)
{
    // Pads with empty strings up to taille. The callers pass the largest size found, so no list is
    // longer.
    while (valeurs.size() < taille)
        valeurs << QString();
    return valeurs;
}

// --- ENT ---------------------------------------------------------------------

TFichierComptes EntEleves(const std::vector<const TCompte*>& eleves, const TNomenclatures* n)
{
    // The column count is the most groups any pupil has. Pupils with 0, 2 and 3 groups give three
    // "Regroupement" columns, filled with three, one and zero empty fields. Login therefore always
    // lands in the last column.
    qsizetype groupes = 0;
    for (const TCompte* c : eleves)
        groupes = std::max(groupes, c->Fiche->GroupesEleve.size());
    TTable t(FormatPointVirgule);
    t.Ligne(QStringList{QStringLiteral("Id"), QStringLiteral("Nom"), QStringLiteral("Prénom"),
                        QStringLiteral("Date de naissance"), QStringLiteral("Sexe"), QStringLiteral("INE"),
                        QStringLiteral("Classe"), QStringLiteral("MEF"), QStringLiteral("Libellé MEF")}
            + Repete(QStringLiteral("Regroupement"), groupes) + QStringList{QStringLiteral("Login")});
    for (const TCompte* c : eleves) {
        const TUtilisateur& u = *c->Fiche;
        // The account key fills Id. With no nomenclatures, the MEF label is empty.
        t.Ligne(QStringList{c->Cle, u.Nom, u.Prenom, DateJJMMAAAA(u.DateNaissance), Sexe(u), u.ID,
                            SousGroupe(*c)->Texte(), u.CodeMEF, n ? n->LibelleMEF(u.CodeMEF) : QString()}
                + Complete(u.GroupesEleve, groupes) + QStringList{c->Login});
    }
    return {QStringLiteral("Eleves.csv"), t.Octets(), int(eleves.size()), false};
}

TFichierComptes EntPersonnels(const QString& nom, const std::vector<const TCompte*>& personnes)
{
    // One "Classe" column per child node of the person who has the most of them. The head-teacher
    // columns are counted the same way.
    qsizetype classes = 0, principal = 0;
    for (const TCompte* c : personnes) {
        classes = std::max(classes, qsizetype(c->Noeud->NombreEnfants()));
        principal = std::max(principal, c->Fiche->ProfPrincipalDe.size());
    }
    TTable t(FormatPointVirgule);
    t.Ligne(QStringList{QStringLiteral("Id"), QStringLiteral("Nom"), QStringLiteral("Prénom"),
                        QStringLiteral("Date de naissance"), QStringLiteral("Fonction"), QStringLiteral("Discipline")}
            + Repete(QStringLiteral("Classe"), classes) + Repete(QStringLiteral("Professeur principal"), principal)
            + QStringList{QStringLiteral("Login")});
    for (const TCompte* c : personnes) {
        const TUtilisateur& u = *c->Fiche;
        t.Ligne(QStringList{c->Cle, u.Nom, u.Prenom, DateJJMMAAAA(u.DateNaissance), u.Fonction,
                            Discipline(*c)}
                + Complete(ClassesServies(*c), classes) + Complete(u.ProfPrincipalDe, principal)
                + QStringList{c->Login});
    }
    return {nom, t.Octets(), int(personnes.size()), false};
}

// --- Google Workspace and Microsoft 365 ---------------------------------------

QString Adresse(const TCompte& c, const QString& domaine) { return c.Login + u'@' + domaine; }

QString UniteOrganisation(const TCompte& c)
{
    return c.Eleve ? QStringLiteral("/Eleves/") + SousGroupe(c)->Texte()
                   : QStringLiteral("/Personnels/") + NomDeGroupe(Categorie(c)->Texte());
}

TFichierComptes Google(const QString& nom, const std::vector<const TCompte*>& comptes, const TDonneesComptes& d)
{
    TTable t(FormatVirgule);
    t.Ligne({QStringLiteral("First Name [Required]"), QStringLiteral("Last Name [Required]"),
             QStringLiteral("Email Address [Required]"), QStringLiteral("Password [Required]"),
             QStringLiteral("Org Unit Path [Required]"), QStringLiteral("Employee ID")});
    for (const TCompte* c : comptes) {
        // An account that exists already keeps its password: the column is left empty for it.
        const QString motDePasse = c->Nouveau ? (d.MotDePasse ? d.MotDePasse() : MotDePasseInitial()) : QString();
        t.Ligne({c->Fiche->Prenom, c->Fiche->Nom, Adresse(*c, d.Domaine), motDePasse, UniteOrganisation(*c), c->Cle});
    }
    return {nom, t.Octets(), int(comptes.size()), true};
}

QList<TFichierComptes> Microsoft(const QString& base, const std::vector<const TCompte*>& comptes,
                                 const TDonneesComptes& d)
{
    QList<TFichierComptes> fichiers;
    // Ceiling division, at least one part. 251 accounts give (251+249)/250 = 2 files, of 250 and 1
    // lines; 0 accounts would still give one file holding just the header.
    const size_t parts = std::max<size_t>(1, (comptes.size() + UtilisateursParFichierMicrosoft - 1)
                                                 / UtilisateursParFichierMicrosoft);
    for (size_t p = 0; p < parts; ++p) {
        TTable t(FormatVirgule);
        t.Ligne({QStringLiteral("User Name"), QStringLiteral("First Name"), QStringLiteral("Last Name"),
                 QStringLiteral("Display Name"), QStringLiteral("Job Title"), QStringLiteral("Department")});
        const size_t debut = p * UtilisateursParFichierMicrosoft;
        const size_t fin = std::min(comptes.size(), debut + UtilisateursParFichierMicrosoft);
        for (size_t i = debut; i < fin; ++i) {
            const TCompte& c = *comptes[i];
            const TUtilisateur& u = *c.Fiche;
            // Trimmed, so that a missing first name leaves no leading space.
            const QString affiche = (u.Prenom + u' ' + u.Nom).trimmed();
            const QString poste = c.Eleve ? QStringLiteral("Élève") : u.Fonction;
            const QString service = c.Eleve ? SousGroupe(c)->Texte() : NomDeGroupe(Categorie(c)->Texte());
            t.Ligne({Adresse(c, d.Domaine), u.Prenom, u.Nom, affiche, poste, service});
        }
        // A single part is "Eleves.csv"; several parts are "Eleves-1.csv", "Eleves-2.csv", and so
        // on.
        const QString nom = parts == 1 ? base + QStringLiteral(".csv") : QStringLiteral("%1-%2.csv").arg(base).arg(p + 1);
        fichiers << TFichierComptes{nom, t.Octets(), int(fin - debut), false};
    }
    return fichiers;
}

// --- Group memberships ----------------------------------------------------------

// Every group the profiles write, in a stable order: classes, then pupils'
// groups, teaching teams, head teachers, subjects; members in tree order.
struct TAppartenance {
    QString Type;  // Classe, Groupe, Equipe, ProfPrincipal, Matiere
    QString Code;  // the class, group or discipline; empty for ProfPrincipal
    // The span is valid only while its TGroupesComptes lives; that is why its copy is deleted
    // below.
    std::span<const TCompte* const> Membres; // held by the TGroupesComptes
};

class TGroupesComptes {
public:
    explicit TGroupesComptes(const std::vector<TCompte>& comptes)
    {
        // A pupil joins its class, which is its sub-group, and each of its groups. Staff join a
        // team per class served, one shared head-teacher group when they head any class, and a
        // subject group for a teacher's discipline.
        for (const TCompte& c : comptes) {
            if (c.Eleve) {
                Ajouter(Classe, SousGroupe(c)->Texte(), c);
                for (const QString& g : c.Fiche->GroupesEleve)
                    Ajouter(Groupe, g, c);
                continue;
            }
            for (const QString& classe : ClassesServies(c))
                Ajouter(Equipe, classe, c);
            if (!c.Fiche->ProfPrincipalDe.isEmpty())
                Ajouter(ProfPrincipal, QString(), c);
            if (!Discipline(c).isEmpty())
                Ajouter(Matiere, Discipline(c), c);
        }
        // Must come after every Ajouter: it lays out the members and fills Liste.
        Ranger();
    }
    // A copy would carry spans into the original's m_membres, not its own.
    TGroupesComptes(const TGroupesComptes&) = delete;
    TGroupesComptes& operator=(const TGroupesComptes&) = delete;

    std::vector<TAppartenance> Liste;

private:
    // In the order the groups are listed.
    enum TType { Classe, Groupe, Equipe, ProfPrincipal, Matiere, NombreTypes };
    static const QString& Nom(TType type)
    {
        static const QString noms[NombreTypes] = {QStringLiteral("Classe"), QStringLiteral("Groupe"),
                                                  QStringLiteral("Equipe"), QStringLiteral("ProfPrincipal"),
                                                  QStringLiteral("Matiere")};
        return noms[type];
    }

    struct TGroupe {
        QString Code;
        size_t Membres = 0;
        const TCompte* Dernier = nullptr;
    };
    struct TMembre {
        TType Type;
        size_t Groupe;
        const TCompte* Compte;
    };

    void Ajouter(TType type, const QString& code, const TCompte& c)
    {
        std::vector<TGroupe>& groupes = m_groupes[type];
        // Persons come in tree order: the group used last, the pupils' class, is
        // mostly the one again.
        size_t& dernier = m_dernier[type];
        // The group used on the last call is tried first. m_dernier starts at size_t(-1), so the
        // first call always falls through to the hash lookup.
        size_t index = dernier;
        if (index >= groupes.size() || !MemeTexte(groupes[index].Code, code)) {
            // The hash key is the upper-cased code, while the group keeps the spelling first met.
            const QString cle = MajusculesASCII(code);
            auto it = m_index[type].constFind(cle);
            if (it == m_index[type].cend()) {
                it = m_index[type].insert(cle, groupes.size());
                groupes.push_back({code});
            }
            index = *it;
        }
        dernier = index;
        TGroupe& g = groupes[index];
        // A teacher listed twice for one class is one member.
        if (g.Dernier == &c)
            return;
        g.Dernier = &c;
        ++g.Membres;
        // Memberships are kept in arrival order; Ranger later places them by group.
        m_appartenances.push_back({type, index, &c});
    }

    // Members laid out one group after the other, in the order the groups are
    // listed, each group's in the order they came: no list of its own per group.
    void Ranger()
    {
        // Counting layout. Example: Classe groups A with 2 members and B with 1, and one Groupe
        // with 3, give starts {0, 2} and {3}, and m_membres holds 6 slots.
        std::vector<size_t> debut[NombreTypes];
        size_t position = 0, nombre = 0;
        for (int t = 0; t < NombreTypes; ++t) {
            nombre += m_groupes[t].size();
            debut[t].reserve(m_groupes[t].size());
            for (const TGroupe& g : m_groupes[t]) {
                debut[t].push_back(position);
                position += g.Membres;
            }
        }
        m_membres.resize(position);
        std::vector<size_t> suivant[NombreTypes];
        for (int t = 0; t < NombreTypes; ++t)
            suivant[t] = debut[t];
        for (const TMembre& m : m_appartenances)
            m_membres[suivant[m.Type][m.Groupe]++] = m.Compte;
        // The memberships are freed once they have been placed.
        m_appartenances = {};
        Liste.reserve(nombre);
        for (int t = 0; t < NombreTypes; ++t)
            for (size_t i = 0; i < m_groupes[t].size(); ++i)
                Liste.push_back({Nom(TType(t)), std::move(m_groupes[t][i].Code),
                                 std::span<const TCompte* const>(m_membres.data() + debut[t][i], m_groupes[t][i].Membres)});
    }

    std::vector<TGroupe> m_groupes[NombreTypes];
    QHash<QString, size_t> m_index[NombreTypes]; // by upper-cased code, into m_groupes
    size_t m_dernier[NombreTypes] = {size_t(-1), size_t(-1), size_t(-1), size_t(-1), size_t(-1)};
    std::vector<TMembre> m_appartenances;
    std::vector<const TCompte*> m_membres;
};

TFichierComptes ListeGroupes(const std::vector<TCompte>& comptes)
{
    TTable t(FormatPointVirgule);
    t.Ligne({QStringLiteral("Groupe"), QStringLiteral("Type"), QStringLiteral("Clé"), QStringLiteral("Login"),
             QStringLiteral("Nom"), QStringLiteral("Prénom")});
    int lignes = 0;
    const TGroupesComptes groupes(comptes);
    for (const TAppartenance& g : groupes.Liste)
        for (const TCompte* c : g.Membres) {
            // The head-teachers' group has an empty code and is named "Professeurs_Principaux"
            // here.
            t.Ligne({g.Code.isEmpty() ? QStringLiteral("Professeurs_Principaux") : g.Code, g.Type, c->Cle, c->Login,
                     c->Fiche->Nom, c->Fiche->Prenom});
            // Counts membership lines, not persons: a pupil in one class and two groups gives
            // three lines.
            ++lignes;
        }
    return {QStringLiteral("Groupes.csv"), t.Octets(), lignes, false};
}

// --- LDAP directory ----------------------------------------------------------------

QString NomGroupeAnnuaire(const QString& type, const QString& code)
{
    if (type == QLatin1String("ProfPrincipal"))
        return QStringLiteral("Professeurs_Principaux");
    // Example: type "Classe" and code "6A" give "Classe_6A".
    return type + u'_' + code;
}

// The people under ou=Eleves and ou=Personnels, named by their login; then
// every group that has a member under ou=Groupes (a groupOfNames needs one).
// The base entry itself is the directory's own and is not written.
TFichierComptes FichierLdif(const TDonneesComptes& d)
{
    const QString base = d.BaseLDAP;
    const QString ouEleves = ComposerDN(QStringLiteral("ou"), TexteEleves, base);
    const QString ouPersonnels = ComposerDN(QStringLiteral("ou"), QStringLiteral("Personnels"), base);
    const QString ouGroupes = ComposerDN(QStringLiteral("ou"), QStringLiteral("Groupes"), base);
    TRedactionLDIF r;
    // Room is made ahead, so that the text is not copied as it grows: for the
    // persons by an entry's usual size, then for the groups by their member lines.
    constexpr qsizetype ParPersonne = 384, ParGroupe = 512;
    // The first reserve covers the three unit entries and the persons; the groups get a second one
    // once their sizes are known.
    r.Reserver(4096 + qsizetype(d.Comptes.size()) * ParPersonne);
    // The three units come first, so they exist before the entries placed under them.
    for (const auto& [dn, ou] : {std::pair{ouEleves, TexteEleves}, std::pair{ouPersonnels, QStringLiteral("Personnels")},
                                 std::pair{ouGroupes, QStringLiteral("Groupes")}}) {
        r.Entree(dn);
        r.Attribut(QStringLiteral("objectClass"), QStringLiteral("organizationalUnit"));
        r.Attribut(QStringLiteral("ou"), ou);
    }

    // Each person's member line, made once for all its groups, all of them in
    // one text: the k-th from debutMembre[k] to debutMembre[k + 1].
    QByteArray membres;
    membres.reserve(qsizetype(d.Comptes.size()) * 64);
    // One slot more than there are accounts, so that the last account's end can be stored at 1148.
    std::vector<qsizetype> debutMembre(d.Comptes.size() + 1, 0);
    const auto membre = [&](const TCompte* m) {
        // m points into d.Comptes itself, because the groups are built from d.Comptes at 1149; so
        // its offset from data() is its index.
        const size_t k = size_t(m - d.Comptes.data());
        return QByteArrayView(membres.constData() + debutMembre[k], debutMembre[k + 1] - debutMembre[k]);
    };
    const QString domaine = d.Domaine.trimmed();
    const QString titreEleve = QStringLiteral("Élève");
    QHash<QString, QByteArray> lignesTitre;
    for (size_t i = 0; i < d.Comptes.size(); ++i) {
        const TCompte& c = d.Comptes[i];
        const TUtilisateur& u = *c.Fiche;
        const QString dn = ComposerDN(QStringLiteral("uid"), c.Login, c.Eleve ? ouEleves : ouPersonnels);
        // Account i's start is recorded before its member line is appended.
        debutMembre[i] = membres.size();
        AjouterLigneLDIF(membres, QStringLiteral("member"), dn);
        const QString nomComplet = (u.Prenom + u' ' + u.Nom).trimmed();
        r.Entree(dn);
        r.Attribut(QStringLiteral("objectClass"), QStringLiteral("inetOrgPerson"));
        // With both names empty, cn falls back to the login.
        r.Attribut(QStringLiteral("cn"), nomComplet.isEmpty() ? c.Login : nomComplet);
        // The schema wants a surname: the login stands in for a missing one.
        r.Attribut(QStringLiteral("sn"), u.Nom.isEmpty() ? c.Login : u.Nom);
        if (!u.Prenom.isEmpty())
            r.Attribut(QStringLiteral("givenName"), u.Prenom);
        r.Attribut(QStringLiteral("uid"), c.Login);
        r.Attribut(QStringLiteral("employeeNumber"), c.Cle);
        const QString& titre = c.Eleve ? titreEleve : u.Fonction;
        if (!titre.isEmpty()) {
            // Few titles among many persons, "Élève" in base64 for every pupil: each line is made once.
            auto ligne = lignesTitre.constFind(titre);
            if (ligne == lignesTitre.cend())
                ligne = lignesTitre.insert(titre, LigneLDIF(QStringLiteral("title"), titre));
            r.Ligne(*ligne);
        }
        if (c.Eleve)
            r.Attribut(QStringLiteral("departmentNumber"), SousGroupe(c)->Texte());
        // The mail attribute is written only when the domain is not empty after trimming.
        if (!domaine.isEmpty())
            r.Attribut(QStringLiteral("mail"), Adresse(c, domaine));
    }
    debutMembre[d.Comptes.size()] = membres.size();
    const TGroupesComptes groupes(d.Comptes);
    // The text so far, plus 512 bytes per group, plus the exact bytes of every member line.
    qsizetype taille = r.Taille();
    for (const TAppartenance& g : groupes.Liste) {
        taille += ParGroupe;
        for (const TCompte* m : g.Membres)
            taille += membre(m).size();
    }
    r.Reserver(taille);
    for (const TAppartenance& g : groupes.Liste) {
        const QString cn = NomGroupeAnnuaire(g.Type, g.Code);
        r.Entree(ComposerDN(QStringLiteral("cn"), cn, ouGroupes));
        r.Attribut(QStringLiteral("objectClass"), QStringLiteral("groupOfNames"));
        r.Attribut(QStringLiteral("cn"), cn);
        // Only pupils' groups get a description, looked up by upper-cased code, and only when that
        // label is not empty.
        const QString libelle = g.Type == QLatin1String("Groupe") && d.Nomenclatures
                                    ? d.Nomenclatures->Groupes.value(MajusculesASCII(g.Code))
                                    : QString();
        if (!libelle.isEmpty())
            r.Attribut(QStringLiteral("description"), libelle);
        for (const TCompte* m : g.Membres)
            r.Ligne(membre(m));
    }
    // The count is of persons, not of entries.
    return {QStringLiteral("comptes.ldif"), r.Texte(), int(d.Comptes.size()), false};
}

} // namespace

QString NomProfil(TProfilComptes profil)
{
    switch (profil) {
    case TProfilComptes::Ent:
        return QStringLiteral("ent");
    case TProfilComptes::Google:
        return QStringLiteral("google");
    case TProfilComptes::Microsoft:
        return QStringLiteral("microsoft");
    case TProfilComptes::Ldif:
        return QStringLiteral("ldif");
    case TProfilComptes::Groupes:
        return QStringLiteral("groupes");
    }
    // Reached only for a value outside the five handled above.
    return QString();
}

QString LibelleProfil(TProfilComptes profil)
{
    switch (profil) {
    case TProfilComptes::Ent:
        return QStringLiteral("ENT (import CSV d'Open ENT NG)");
    case TProfilComptes::Google:
        return QStringLiteral("Google Workspace (ajout groupé d'utilisateurs)");
    case TProfilComptes::Microsoft:
        return QStringLiteral("Microsoft 365 (ajout de plusieurs utilisateurs)");
    case TProfilComptes::Ldif:
        return QStringLiteral("Annuaire LDAP (fichier LDIF)");
    case TProfilComptes::Groupes:
        return QStringLiteral("Liste des groupes (Groupes.csv)");
    }
    return QString();
}

QList<TProfilComptes> TousLesProfils()
{
    return {TProfilComptes::Ent, TProfilComptes::Google, TProfilComptes::Microsoft, TProfilComptes::Ldif,
            TProfilComptes::Groupes};
}

std::optional<TProfilComptes> ProfilParNom(const QString& nom)
{
    // Each profile's short name is compared with nom through MemeTexte; no match gives nullopt.
    for (TProfilComptes p : TousLesProfils())
        if (MemeTexte(nom, NomProfil(p)))
            return p;
    return std::nullopt;
}

QString MotDePasseInitial()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghjkmnpqrstuvwxyz23456789");
    QString r;
    for (int i = 0; i < 12; ++i)
        r += alphabet[int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))];
    return r;
}

QString ManqueProfil(TProfilComptes profil, const TDonneesComptes& d)
{
    // No accounts is refused for every profile, whatever it is.
    if (d.Comptes.empty())
        return QStringLiteral("Aucune personne chargée n'a d'identifiant de connexion : rien à écrire.");
    // Only Google and Microsoft build addresses; LDIF without a domain simply leaves out mail.
    const bool adresses = profil == TProfilComptes::Google || profil == TProfilComptes::Microsoft;
    if (adresses && d.Domaine.trimmed().isEmpty())
        return QStringLiteral("Le profil %1 a besoin du domaine de messagerie des comptes (réglage DomaineMessagerie) : "
                              "donnez-le dans Options › Réglages des comptes…, ou par --set DomaineMessagerie=… "
                              "en ligne de commande.")
            .arg(NomProfil(profil));
    return QString();
}

QList<TFichierComptes> FichiersProfil(TProfilComptes profil, const TDonneesComptes& d, QString* erreur)
{
    std::vector<const TCompte*> eleves, professeurs, autres, personnels;
    for (const TCompte& c : d.Comptes) {
        (c.Eleve ? eleves : personnels).push_back(&c);
        if (!c.Eleve)
            (Professeur(c) ? professeurs : autres).push_back(&c);
    }
    // On refusal, the message goes into erreur when one is given, and the file list is empty.
    if (const QString manque = ManqueProfil(profil, d); !manque.isEmpty()) {
        if (erreur)
            *erreur = manque;
        return {};
    }
    QList<TFichierComptes> f;
    switch (profil) {
    case TProfilComptes::Ent:
        // Each builder runs only for a non-empty set, so no empty file is made. LDIF and Groupes
        // always give one file.
        if (!eleves.empty())
            f << EntEleves(eleves, d.Nomenclatures);
        if (!professeurs.empty())
            f << EntPersonnels(QStringLiteral("Enseignants.csv"), professeurs);
        if (!autres.empty())
            f << EntPersonnels(QStringLiteral("Personnels.csv"), autres);
        break;
    case TProfilComptes::Google:
        if (!eleves.empty())
            f << Google(QStringLiteral("Eleves.csv"), eleves, d);
        if (!personnels.empty())
            f << Google(QStringLiteral("Personnels.csv"), personnels, d);
        break;
    case TProfilComptes::Microsoft:
        if (!eleves.empty())
            f << Microsoft(QStringLiteral("Eleves"), eleves, d);
        if (!personnels.empty())
            f << Microsoft(QStringLiteral("Personnels"), personnels, d);
        break;
    case TProfilComptes::Ldif:
        f << FichierLdif(d);
        break;
    case TProfilComptes::Groupes:
        f << ListeGroupes(d.Comptes);
        break;
    }
    return f;
}
