#include "directory/ImportPersonnels.h"
#include "directory/RacineExport.h"
#include "platform/ArchiveZip.h"
#include "directory/RemplacementGroupes.h"
#include "platform/LecteurXML.h"
#include "text/Accents.h"
#include "text/Normalisation.h"
#include "text/TexteASCII.h"
#include <QDate>
#include <QHash>
#include <QSet>
#include <QList>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

QString TEtablissement::TexteRacine() const
{
    return QStringLiteral("%1 %2 (%3) / %4 %5").arg(EtabDenomPrinc, EtabDenomCompl, EtabUAJ, EtabCodePostal, EtabCommune);
}

QString TCompteursPersonnels::Resume() const
{
    return QStringLiteral("%1 Secteurs administratifs\n%2 Administratifs\n%3 Disciplines de professeurs\n%4 Professeurs")
        .arg(NbSecteursAdministratifs)
        .arg(NbAdministratifs)
        .arg(NbDisciplinesProfesseurs)
        .arg(NbProfesseurs)
           // Those placed under "?" are named too, so that the lines add up to the caption.
           + (NbNonClasses ? QStringLiteral("\n%1 Personnels non classés (?)").arg(NbNonClasses) : QString());
}

void RetirerGroupesPersonnels(TNoeud* racine)
{
    if (!racine)
        return;
    for (const QString& groupe : {QStringLiteral("Professeurs"), QStringLiteral("Administration"), QStringLiteral("?")})
        if (TNoeud* n = ChercheFils(racine, groupe))
            racine->SupprimerEnfant(n);
}

namespace {

const QString Professeurs = QStringLiteral("Professeurs");

// A person's class list, each new code in front with a comma, and a comma left
// at the end taken off, as it has always been written; kept reversed so that
// each code costs its own length, however many the person serves.
class TGroupesInverses {
public:
    explicit TGroupesInverses(const QString& groupes) { AjouterALEnvers(groupes); }

    void Ajouter(const QString& code)
    {
        m_inverse += u',';
        AjouterALEnvers(code);
        // The text ends where m_inverse begins.
        if (m_debut < m_inverse.size() && m_inverse[m_debut] == u',')
            ++m_debut;
    }

    QString Texte() const
    {
        QString r;
        r.reserve(qsizetype(m_inverse.size() - m_debut));
        for (auto it = m_inverse.crbegin(); it != m_inverse.crend() - std::ptrdiff_t(m_debut); ++it)
            r += QChar(*it);
        return r;
    }

private:
    void AjouterALEnvers(const QString& texte)
    {
        for (auto it = texte.crbegin(); it != texte.crend(); ++it)
            m_inverse += it->unicode();
    }

    std::u16string m_inverse;
    size_t m_debut = 0;
};
const QString Administration = QStringLiteral("Administration");

// The texts of a person read outside its disciplines; names are cleaned, the rest trimmed.
struct TChampIndividu {
    const char* nom;
    QString TUtilisateur::*champ;
    bool nettoyer;
};
const TChampIndividu ChampsIndividu[] = {
    {"CIVILITE", &TUtilisateur::Titre, false},        {"NOM_USAGE", &TUtilisateur::Nom, true},
    {"PRENOM", &TUtilisateur::Prenom, true},          {"PRENOM2", &TUtilisateur::Prenom2, true},
    {"PRENOM3", &TUtilisateur::Prenom3, true},        {"DATE_NAISSANCE", &TUtilisateur::DateNaissance, false},
    {"FONCTION", &TUtilisateur::Fonction, false},     {"GRADE", &TUtilisateur::Grade, false},
};

// One reading of a staff file. Scopes do not count depth: each one ends at the
// first end tag of its closing name, or with the document, whatever is still
// open inside it.
class TLecturePersonnels {
public:
    TLecturePersonnels(const TContexteImport& ctx, TNoeud* branche, TEtablissement& etab,
                       TCompteursPersonnels& compteurs)
        : m_ctx(ctx), m_branche(branche), m_etab(etab), m_compteurs(compteurs),
          m_racine(ctx.NoeudEtablissement ? ctx.NoeudEtablissement : branche), m_niveauEtablissement(m_racine)
    {
    }

    // Where changes to nodes from before the import are noted, to be taken back.
    void DefinirRemplacement(TRemplacementGroupes* remplacement) { m_remplacement = remplacement; }
    // The groups read are made under this node, which stands for the
    // establishment, apart from the tree: a window showing the tree then hears
    // of each group once it joins, not of every person and class made.
    void ConstruireAPart(TNoeud* apart) { m_branche = m_niveauEtablissement = apart; }

    bool Charger(const QString& fichier, QString* raison)
    {
        // A UTF-8 export keeps every character of the names.
        m_xml.GarderTousLesCaracteres(Options().ExportCSVUTF8);
        return m_xml.ChargerFichier(fichier, raison);
    }
    // Reads the document loaded; the tree changes as it goes.
    void Lire();
    bool Interrompue() const { return !m_tropDeNoeuds && !m_tropDeTexte && (m_arret || m_xml.Interrompu()); }
    bool TropDeNoeuds() const { return m_tropDeNoeuds; }
    bool TropDeTexte() const { return m_tropDeTexte; }
    // Reads what is left; true when the whole document is well-formed.
    bool Terminer() { return m_xml.Terminer(); }
    const TLecteurXML& Lecteur() const { return m_xml; }
    // Name of the document's root element, once read.
    const QString& Racine() const { return m_nomRacine; }
    // Asks for a stop between persons; Interrompue() then tells it.
    QList<TPointAVerifier> Points()
    {
        QList<TPointAVerifier> points =
            ControlerPersonnels(m_controles, m_servicesInconnus, [this] { return m_arret = m_ctx.Pomper(m_personnesLues); });
        return m_arret ? QList<TPointAVerifier>() : points + ControlerProfesseursPrincipaux(m_controles, m_etab.Nomenclatures);
    }

private:
    // Runs one scope: calls action for each part until the end tag named
    // fermeture (none for an empty name) or the end of the document.
    // True when the closing tag was met.
    bool Portee(const QString& fermeture, const std::function<void()>& action);
    bool DebutDe(const char* nom) const
    {
        return m_xml.Partie() == TLecteurXML::BaliseDebut && m_xml.NomEst(QLatin1String(nom));
    }

    void LitDonnees();
    void LitParametres();
    void LitNomenclatures();
    void LitProfsPrincipaux(TUtilisateur& U);
    bool EnCours(const QString& debut, const QString& fin) const;
    // Counts one more thing kept from the file against the budget.
    void Compter();
    void LitStructure();
    void LitServices();
    void LitPersonne();
    bool LitIndividu(TUtilisateur& U);
    void LitLibellesDiscipline(TUtilisateur& U);
    void TermineIndividu(TUtilisateur& U);
    void AjouteUser(std::unique_ptr<TUtilisateur> U, TNoeud* Branche);
    void AjouteClasseEnseignant(const QString& IDEnseignant, const QString& CodeClasse);
    void NoterServiceInconnu(const QString& id, const QString& classe);

    // New children are appended, then put in front once the reading ends.
    TNoeud* AjouterEnTete(TNoeud* parent, const QString& texte, int image);
    void Finir();
    void IndexerPersonnes();
    void IndexerPersonne(TNoeud* noeud);

    const TOptions& Options() const { return m_ctx.Options ? *m_ctx.Options : m_optionsParDefaut; }

    const TContexteImport& m_ctx;
    TNoeud* m_branche;
    TEtablissement& m_etab;
    TCompteursPersonnels& m_compteurs;
    TNoeud* m_racine;
    TNoeud* m_niveauEtablissement; // the persons read sit three levels below it
    TRemplacementGroupes* m_remplacement = nullptr;
    TOptions m_optionsParDefaut;
    TIndexPrenoms m_prenoms;
    int m_personnesLues = 0;
    bool m_arret = false;
    int m_noeudsCrees = 0;
    bool m_tropDeNoeuds = false;
    qint64 m_octetsTextes = 0;
    bool m_tropDeTexte = false;
    TLecteurXML m_xml;
    QString m_nomRacine;
    // For the checks: each person placed, and the service IDs that found nobody.
    std::vector<TPersonnelControle> m_controles;
    bool m_disciplineLue = false;
    std::vector<TServiceInconnu> m_servicesInconnus;
    QHash<QString, size_t> m_indexServicesInconnus;
    QSet<std::pair<size_t, QString>> m_classesServicesInconnus;
    // One value for the whole reading: a group's teachers get whatever code was set last.
    QString m_codeClasse;
    // Level-3 nodes with a record, by upper-cased identifier, so that a service
    // entry does not walk every person of the tree.
    QHash<QString, QList<TNoeud*>> m_personnesParID;
    // Parents given children, with how many they had before.
    std::unordered_map<TNoeud*, int> m_enfantsAvant;
    std::unordered_map<TNoeud*, TGroupesInverses> m_groupes;
};

bool TLecturePersonnels::Portee(const QString& fermeture, const std::function<void()>& action)
{
    while (!m_arret && m_xml.Suivant() && !m_xml.Interrompu()) {
        if (m_nomRacine.isEmpty() && m_xml.Partie() == TLecteurXML::BaliseDebut)
            m_nomRacine = m_xml.Nom();
        if (!fermeture.isEmpty() && m_xml.Partie() == TLecteurXML::BaliseFin && m_xml.NomEst(fermeture))
            return true;
        action();
    }
    return false;
}

void TLecturePersonnels::Lire()
{
    // The list in force when the import starts serves the whole import.
    if (Options().AccentuerPrenoms && m_ctx.ListePrenoms)
        m_prenoms = TIndexPrenoms(m_ctx.ListePrenoms());
    IndexerPersonnes();
    PomperPendantLecture(m_ctx, m_xml, m_personnesLues);
    // Outside DONNEES only; DONNEES itself has no end, so what follows it is still data.
    Portee(QStringLiteral("DONNEES"), [this] {
        if (DebutDe("DONNEES"))
            LitDonnees();
        else if (DebutDe("PARAMETRES"))
            LitParametres();
        else if (DebutDe("NOMENCLATURES"))
            LitNomenclatures();
    });
    Finir();
}

void TLecturePersonnels::LitDonnees()
{
    Portee(QString(), [this] {
        if (DebutDe("INDIVIDUS"))
            Portee(QStringLiteral("INDIVIDUS"), [this] {
                if (DebutDe("INDIVIDU"))
                    LitPersonne();
            });
        else if (DebutDe("STRUCTURE"))
            LitStructure();
        else if (DebutDe("NOMENCLATURES"))
            LitNomenclatures();
    });
}

void TLecturePersonnels::LitNomenclatures()
{
    TNomenclatures& n = m_etab.Nomenclatures;
    Portee(QStringLiteral("NOMENCLATURES"), [this, &n] {
        if (DebutDe("MATIERES")) {
            Portee(QStringLiteral("MATIERES"), [this, &n] {
                if (!DebutDe("MATIERE"))
                    return;
                const QString code = Rogne(m_xml.Attribut(QStringLiteral("CODE")));
                TMatiere m;
                Portee(QStringLiteral("MATIERE"), [this, &m] {
                    if (m_xml.Partie() != TLecteurXML::ContenuTexte)
                        return;
                    if (m_xml.NomEst(QLatin1StringView("CODE_GESTION")))
                        m.CodeGestion = Rogne(m_xml.Texte());
                    else if (m_xml.NomEst(QLatin1StringView("LIBELLE_COURT")))
                        m.LibelleCourt = Rogne(m_xml.Texte());
                    else if (m_xml.NomEst(QLatin1StringView("LIBELLE_LONG")))
                        m.LibelleLong = Rogne(m_xml.Texte());
                });
                if (!code.isEmpty()) {
                    Compter();
                    n.Matieres.insert(code, m);
                }
            });
        } else if (DebutDe("MEFS")) {
            Portee(QStringLiteral("MEFS"), [this, &n] {
                if (!DebutDe("MEF"))
                    return;
                const QString code = Rogne(m_xml.Attribut(QStringLiteral("CODE")));
                QString court, long_;
                Portee(QStringLiteral("MEF"), [this, &court, &long_] {
                    if (m_xml.Partie() != TLecteurXML::ContenuTexte)
                        return;
                    if (m_xml.NomEst(QLatin1StringView("LIBELLE_LONG")))
                        long_ = Rogne(m_xml.Texte());
                    else if (m_xml.NomEst(QLatin1StringView("LIBELLE_COURT")))
                        court = Rogne(m_xml.Texte());
                });
                if (!code.isEmpty()) {
                    Compter();
                    n.MEFs.insert(code, long_.isEmpty() ? court : long_);
                }
            });
        }
    });
}

void TLecturePersonnels::Compter()
{
    if (++m_noeudsCrees > m_ctx.NoeudsMax) {
        m_tropDeNoeuds = true;
        m_arret = true;
    }
}

void TLecturePersonnels::LitParametres()
{
    Portee(QStringLiteral("PARAMETRES"), [this] {
        if (DebutDe("UAJ")) {
            m_etab.EtabUAJ = Rogne(m_xml.Attribut(QStringLiteral("CODE")));
            return;
        }
        if (m_xml.Partie() != TLecteurXML::ContenuTexte)
            return;
        const QString texte = Rogne(m_xml.Texte());
        if (m_xml.NomEst(QStringLiteral("DENOM_PRINC")))
            m_etab.EtabDenomPrinc = texte;
        else if (m_xml.NomEst(QStringLiteral("DENOM_COMPL")))
            m_etab.EtabDenomCompl = texte;
        else if (m_xml.NomEst(QStringLiteral("CODE_POSTAL")))
            m_etab.EtabCodePostal = texte;
        else if (m_xml.NomEst(QStringLiteral("COMMUNE")))
            m_etab.EtabCommune = texte;
    });
}

void TLecturePersonnels::LitStructure()
{
    Portee(QStringLiteral("STRUCTURE"), [this] {
        if (DebutDe("GROUPES")) {
            Portee(QStringLiteral("GROUPES"), [this] {
                if (!DebutDe("GROUPE"))
                    return;
                m_codeClasse = Rogne(m_xml.Attribut(QStringLiteral("CODE")));
                const QString groupe = MajusculesASCII(m_codeClasse);
                QString libelle;
                Portee(QStringLiteral("GROUPE"), [this, &libelle] {
                    if (m_xml.Partie() == TLecteurXML::ContenuTexte && m_xml.NomEst(QLatin1StringView("LIBELLE_LONG")))
                        libelle = Rogne(m_xml.Texte());
                    else if (DebutDe("DIVISIONS_APPARTENANCE"))
                        Portee(QStringLiteral("DIVISIONS_APPARTENANCE"), [this] {
                            if (DebutDe("DIVISION_APPARTENANCE"))
                                m_codeClasse = Rogne(m_xml.Attribut(QStringLiteral("CODE")));
                        });
                    else if (DebutDe("SERVICES"))
                        LitServices();
                });
                if (!groupe.isEmpty()) {
                    Compter();
                    QString& connu = m_etab.Nomenclatures.Groupes[groupe];
                    if (connu.isEmpty())
                        connu = libelle;
                }
            });
        } else if (DebutDe("DIVISIONS")) {
            Portee(QStringLiteral("DIVISIONS"), [this] {
                if (!DebutDe("DIVISION"))
                    return;
                // A division's code is taken as written, blanks included.
                m_codeClasse = m_xml.Attribut(QStringLiteral("CODE"));
                if (const QString division = MajusculesASCII(Rogne(m_codeClasse)); !division.isEmpty()) {
                    Compter();
                    m_etab.Nomenclatures.Divisions.insert(division);
                }
                Portee(QStringLiteral("DIVISION"), [this] {
                    if (DebutDe("SERVICES"))
                        LitServices();
                });
            });
        }
    });
}

void TLecturePersonnels::LitServices()
{
    Portee(QStringLiteral("SERVICES"), [this] {
        if (!DebutDe("SERVICE"))
            return;
        Portee(QStringLiteral("SERVICE"), [this] {
            if (!DebutDe("ENSEIGNANTS"))
                return;
            Portee(QStringLiteral("ENSEIGNANTS"), [this] {
                if (DebutDe("ENSEIGNANT"))
                    AjouteClasseEnseignant(m_xml.Attribut(QStringLiteral("ID")), m_codeClasse);
            });
        });
    });
}

void TLecturePersonnels::LitPersonne()
{
    auto U = NouvelUtilisateur();
    ++m_personnesLues;
    U->ID = Rogne(m_xml.Attribut(QStringLiteral("ID")));
    m_disciplineLue = false;
    // A person cut off by the end of the file is still placed, unfinished.
    LitIndividu(*U);
    if (U->GroupePrimaire.isEmpty())
        U->GroupePrimaire = QStringLiteral("?");
    if (U->GroupeSecondaire.isEmpty())
        U->GroupeSecondaire = QStringLiteral("?");
    if (U->Nom.isEmpty())
        return;
    TPersonnelControle c;
    c.Id = U->ID;
    c.Fonction = U->Fonction;
    c.Professeur = MemeTexte(U->Fonction, QStringLiteral("ENS")) || MemeTexte(U->Fonction, QStringLiteral("FIJ"));
    c.AvecDiscipline = m_disciplineLue;
    c.Texte = QStringLiteral("%1 %2 %3").arg(U->Titre, U->Nom, U->Prenom);
    c.Groupe = U->GroupePrimaire + QStringLiteral(" / ") + U->GroupeSecondaire;
    c.ProfPrincipalDe = U->ProfPrincipalDe;
    m_controles.push_back(std::move(c));
    AjouteUser(std::move(U), m_branche);
}

bool TLecturePersonnels::LitIndividu(TUtilisateur& U)
{
    const bool complet = Portee(QStringLiteral("INDIVIDU"), [this, &U] {
        if (DebutDe("DISCIPLINES")) {
            Portee(QStringLiteral("DISCIPLINES"), [this, &U] {
                if (!DebutDe("DISCIPLINE"))
                    return;
                m_disciplineLue = true;
                if (U.GroupeSecondaire.isEmpty())
                    U.GroupeSecondaire = m_xml.Attribut(QStringLiteral("CODE"));
                LitLibellesDiscipline(U);
            });
            return;
        }
        if (DebutDe("PROFS_PRINC")) {
            LitProfsPrincipaux(U);
            return;
        }
        if (m_xml.Partie() != TLecteurXML::ContenuTexte)
            return;
        // A later element of the same name overwrites an earlier one.
        for (const TChampIndividu& c : ChampsIndividu)
            if (m_xml.NomEst(QLatin1String(c.nom)))
                U.*c.champ = c.nettoyer ? NettoieNom(m_xml.Texte()) : Rogne(m_xml.Texte());
    });
    if (complet)
        TermineIndividu(U);
    return complet;
}

void TLecturePersonnels::LitProfsPrincipaux(TUtilisateur& U)
{
    QSet<QString> vues;
    for (const QString& c : U.ProfPrincipalDe)
        vues.insert(MajusculesASCII(c));
    Portee(QStringLiteral("PROFS_PRINC"), [this, &U, &vues] {
        if (!DebutDe("PROF_PRINC"))
            return;
        QString code, debut, fin;
        Portee(QStringLiteral("PROF_PRINC"), [this, &code, &debut, &fin] {
            if (m_xml.Partie() != TLecteurXML::ContenuTexte)
                return;
            if (m_xml.NomEst(QLatin1StringView("CODE_STRUCTURE")))
                code = Rogne(m_xml.Texte());
            else if (m_xml.NomEst(QLatin1StringView("DATE_DEBUT")))
                debut = Rogne(m_xml.Texte());
            else if (m_xml.NomEst(QLatin1StringView("DATE_FIN")))
                fin = Rogne(m_xml.Texte());
        });
        if (code.isEmpty() || !EnCours(debut, fin) || vues.contains(MajusculesASCII(code)))
            return;
        Compter();
        vues.insert(MajusculesASCII(code));
        U.ProfPrincipalDe.append(code);
    });
}

// The reference day lies between the two bounds, both included; a bound that
// is missing or not a date leaves that side open.
bool TLecturePersonnels::EnCours(const QString& debut, const QString& fin) const
{
    const QDate jour = m_ctx.DateReference.isValid() ? m_ctx.DateReference : QDate::currentDate();
    const QDate d = DateStricte(debut), f = DateStricte(fin);
    return (!d.isValid() || d <= jour) && (!f.isValid() || jour <= f);
}

void TLecturePersonnels::LitLibellesDiscipline(TUtilisateur& U)
{
    Portee(QStringLiteral("DISCIPLINE"), [this, &U] {
        if (m_xml.Partie() == TLecteurXML::ContenuTexte && m_xml.NomEst(QStringLiteral("LIBELLE_COURT")))
            (U.GroupeSecondaire += QLatin1Char(';')) += m_xml.Texte();
    });
}

void TLecturePersonnels::TermineIndividu(TUtilisateur& U)
{
    const TOptions& options = Options();
    const auto abreviation = [this](const QString& code) {
        return m_ctx.ListeDiscco ? AbreviationDiscipline(*m_ctx.ListeDiscco, code) : code;
    };

    if (options.TraiterFormatDateDeNaissance)
        U.DateNaissance = DateFrancaise(U.DateNaissance);
    if (MemeTexte(U.Fonction, QStringLiteral("ENS")) || MemeTexte(U.Fonction, QStringLiteral("FIJ"))) {
        U.GroupePrimaire = Professeurs;
        U.GroupeSecondaire = options.UtiliserDISCCOXML ? abreviation(ChampPointVirgule(U.GroupeSecondaire, 1))
                                                       : ChampPointVirgule(U.GroupeSecondaire, 2);
    }
    if (MemeTexte(U.Fonction, QStringLiteral("DIR")) || MemeTexte(U.Fonction, QStringLiteral("EDU"))) {
        U.GroupePrimaire = Administration;
        U.GroupeSecondaire = options.UtiliserDISCCOXML ? abreviation(U.Fonction) : U.Fonction;
    }
    U.Titre = CiviliteIndividu(U.Titre);
    if (options.TraiterCaseNomPrenom)
        U.Nom = Majuscules(U.Nom);
    TerminerPrenoms(U, options, m_prenoms);
}

void TLecturePersonnels::AjouteUser(std::unique_ptr<TUtilisateur> U, TNoeud* Branche)
{
    if (m_ctx.Pomper(m_personnesLues))
        m_arret = true;
    const bool professeur = MemeTexte(U->GroupePrimaire, Professeurs);
    const bool administratif = MemeTexte(U->GroupePrimaire, Administration);

    TNoeud* categorie = ChercheFils(Branche, U->GroupePrimaire);
    if (!categorie)
        categorie = AjouterEnTete(Branche, U->GroupePrimaire,
                                            professeur      ? Images::Professeurs
                                            : administratif ? Images::Administration
                                                            : Images::Groupe);
    TNoeud* sousGroupe = ChercheFils(categorie, U->GroupeSecondaire);
    if (!sousGroupe) {
        sousGroupe = AjouterEnTete(categorie, U->GroupeSecondaire, Images::Groupe);
        if (professeur)
            ++m_compteurs.NbDisciplinesProfesseurs;
        if (administratif)
            ++m_compteurs.NbSecteursAdministratifs;
    }
    if (professeur)
        ++m_compteurs.NbProfesseurs;
    if (administratif)
        ++m_compteurs.NbAdministratifs;
    if (!professeur && !administratif)
        ++m_compteurs.NbNonClasses;

    TNoeud* personne = AjouterEnTete(sousGroupe, QStringLiteral("%1 %2 %3").arg(U->Titre, U->Nom, U->Prenom),
                                     MemeTexte(U->Titre, QStringLiteral("M.")) ? Images::Homme : Images::Femme);
    m_octetsTextes += OctetsTextes(*U) + personne->Texte().size() * qint64(sizeof(QChar));
    if (m_octetsTextes > m_ctx.OctetsTextesMax) {
        m_tropDeTexte = true;
        m_arret = true;
    }
    personne->AttacherUtilisateur(std::move(U));
    // Classes reach only the people three levels below the establishment.
    if (Branche == m_niveauEtablissement)
        IndexerPersonne(personne);
}

void TLecturePersonnels::AjouteClasseEnseignant(const QString& IDEnseignant, const QString& CodeClasse)
{
    const auto it = m_personnesParID.constFind(MajusculesASCII(IDEnseignant));
    if (it == m_personnesParID.cend()) {
        NoterServiceInconnu(IDEnseignant, CodeClasse);
        return;
    }
    for (TNoeud* noeud : *it) {
        if (ChercheFils(noeud, CodeClasse))
            continue;
        TNoeud* classe = AjouterEnTete(noeud, CodeClasse, Images::ClasseEnseignee);
        // A person from before the import (a pupil sharing the identifier) gets it back if the import fails.
        if (m_remplacement && m_remplacement->Ancien(noeud))
            m_remplacement->NoterAjout(noeud, classe);
        auto groupes = m_groupes.find(noeud);
        if (groupes == m_groupes.end())
            groupes = m_groupes.emplace(noeud, TGroupesInverses(noeud->Utilisateur()->Groupes)).first;
        groupes->second.Ajouter(CodeClasse);
    }
}

void TLecturePersonnels::NoterServiceInconnu(const QString& id, const QString& classe)
{
    const QString cle = MajusculesASCII(Rogne(id));
    if (cle.isEmpty())
        return;
    auto it = m_indexServicesInconnus.constFind(cle);
    if (it == m_indexServicesInconnus.cend()) {
        it = m_indexServicesInconnus.insert(cle, m_servicesInconnus.size());
        m_servicesInconnus.push_back({Rogne(id), {}});
    }
    // A hash of the pairs seen: one ID named by many divisions stays linear.
    if (!m_classesServicesInconnus.contains({*it, classe})) {
        m_classesServicesInconnus.insert({*it, classe});
        m_servicesInconnus[*it].Classes.append(classe);
    }
}

TNoeud* TLecturePersonnels::AjouterEnTete(TNoeud* parent, const QString& texte, int image)
{
    // Persons sharing an identifier times the classes naming it can ask for
    // more nodes than memory holds: the reading stops past the budget.
    if (++m_noeudsCrees > m_ctx.NoeudsMax) {
        m_tropDeNoeuds = true;
        m_arret = true;
    }
    m_enfantsAvant.try_emplace(parent, parent->NombreEnfants());
    return parent->AjouterDernier(texte, image);
}

void TLecturePersonnels::Finir()
{
    for (const auto& [parent, nbAnciens] : m_enfantsAvant)
        parent->RamenerEnTete(nbAnciens);
    m_enfantsAvant.clear();
    for (auto& [noeud, groupes] : m_groupes)
        noeud->Utilisateur()->Groupes = groupes.Texte();
    m_groupes.clear();
}

void TLecturePersonnels::IndexerPersonnes()
{
    if (!m_racine)
        return;
    for (int i = 0; i < m_racine->NombreEnfants(); ++i) {
        const TNoeud* categorie = m_racine->Enfant(i);
        for (int j = 0; j < categorie->NombreEnfants(); ++j) {
            const TNoeud* sousGroupe = categorie->Enfant(j);
            for (int k = 0; k < sousGroupe->NombreEnfants(); ++k)
                IndexerPersonne(sousGroupe->Enfant(k));
        }
    }
}

void TLecturePersonnels::IndexerPersonne(TNoeud* noeud)
{
    if (noeud->Utilisateur())
        m_personnesParID[MajusculesASCII(noeud->Utilisateur()->ID)].append(noeud);
}

} // namespace

void ChargerBaseXML(const TContexteImport& ctx, const QString& Fichier, TNoeud* Branche, TEtablissement& etab,
                    TCompteursPersonnels& compteurs)
{
    if (!Branche)
        return;
    TLecturePersonnels lecture(ctx, Branche, etab, compteurs);
    lecture.Charger(Fichier, nullptr);
    lecture.Lire();
}

TResultatImport ImporterPersonnels(const TContexteImport& ctx, const QString& fichier, TEtablissement& etab,
                                   TCompteursPersonnels& compteurs)
{
    TResultatImport r;
    TNoeud* racine = ctx.NoeudEtablissement;
    if (!racine)
        return r;
    // Counters and establishment change only with a good file.
    TCompteursPersonnels nouveauxCompteurs;
    TEtablissement nouvelEtab;
    QString raison;
    if (TArchiveZip::EstArchive(fichier)) {
        r.Etat = TResultatImport::Refuse;
        r.Message = MessageArchiveRefusee(fichier);
        return r;
    }
    TLecturePersonnels lecture(ctx, racine, nouvelEtab, nouveauxCompteurs);
    if (!lecture.Charger(fichier, &raison)) {
        r.Etat = TResultatImport::Refuse;
        r.Message = MessageFichierIllisible(fichier, raison);
        return r;
    }
    TRemplacementGroupes remplacement(racine, {Professeurs, Administration, QStringLiteral("?")});
    lecture.DefinirRemplacement(&remplacement);
    TNoeud nouveauxGroupes;
    lecture.ConstruireAPart(&nouveauxGroupes);
    lecture.Lire();
    if (lecture.TropDeNoeuds()) {
        r.Etat = TResultatImport::Refuse;
        r.Message = MessageTropDeNoeuds(fichier, ctx.NoeudsMax);
        return r;
    }
    if (lecture.TropDeTexte()) {
        r.Etat = TResultatImport::Refuse;
        r.Message = MessageTropDeTexte(fichier, ctx.OctetsTextesMax);
        return r;
    }
    if (lecture.Interrompue()) {
        r.Etat = TResultatImport::Annule;
        return r;
    }
    if (!lecture.Terminer()) {
        r.Etat = TResultatImport::Refuse;
        r.Message = MessageXMLInvalide(fichier, lecture.Lecteur());
        return r;
    }
    if (GenreRacine(lecture.Racine()) != TGenreExport::Personnels) {
        r.Etat = TResultatImport::Refuse;
        r.Message = MessageRacineRefusee(TGenreExport::Personnels, lecture.Racine());
        return r;
    }
    // The checks run while the tree can still be put back: a stop asked for during them is heard.
    r.Points = lecture.Points();
    if (lecture.Interrompue()) {
        r.Points.clear();
        r.Etat = TResultatImport::Annule;
        return r;
    }
    remplacement.Valider();
    // In front, in the order read, where they stood before the sort.
    for (int i = 0; nouveauxGroupes.NombreEnfants() > 0; ++i)
        racine->InsererEnfant(i, nouveauxGroupes.DetacherEnfant(nouveauxGroupes.Enfant(0)));
    compteurs = nouveauxCompteurs;
    nouvelEtab.PersonnelsCharges = true;
    etab = nouvelEtab;
    if (!etab.EtabUAJ.isEmpty())
        racine->DefinirTexte(etab.TexteRacine());
    racine->TrierRecursif();
    r.Message = compteurs.Resume();
    return r;
}
