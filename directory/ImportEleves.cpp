#include "directory/ImportEleves.h"
#include "platform/ArchiveZip.h"
#include "platform/LecteurXML.h"
#include "text/Accents.h"
#include "text/Normalisation.h"
#include "text/TexteASCII.h"
#include <QDir>
#include <QHash>
#include <QList>
#include <algorithm>

namespace {
const QString TexteEleves = QStringLiteral("Eleves");

QString NomDeFichier(const QString& chemin)
{
    const QString c = QDir::fromNativeSeparators(chemin);
    return c.mid(c.lastIndexOf(QLatin1Char('/')) + 1);
}

// From the last dot of the file name on, the dot included; empty without a dot.
QString Extension(const QString& chemin)
{
    const QString nom = NomDeFichier(chemin);
    const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
    return point < 0 ? QString() : nom.mid(point);
}

QString RetirePremier(const QString& texte, const QString& motif)
{
    const qsizetype p = MajusculesASCII(texte).indexOf(MajusculesASCII(motif));
    if (p < 0)
        return texte;
    QString r = texte;
    return r.remove(p, motif.size());
}

// Where each student lands: the children of the classes, by upper-cased text, in
// tree order. The tree keeps its shape during the student pass, so a node's
// (class ordinal, child ordinal) never changes; only texts do.
class TIndexPlaces {
public:
    explicit TIndexPlaces(TNoeud* eleves) : m_eleves(eleves)
    {
        if (!m_eleves)
            return;
        for (int c = 0; c < m_eleves->NombreEnfants(); ++c) {
            TNoeud* classe = m_eleves->Enfant(c);
            for (int e = 0; e < classe->NombreEnfants(); ++e)
                m_places[MajusculesASCII(classe->Enfant(e)->Texte())].append({c, e, classe->Enfant(e)});
        }
    }

    TNoeud* Eleves() const { return m_eleves; }

    // First node in tree order whose text is the same text as the identifier.
    TNoeud* Premier(const QString& id) const
    {
        auto it = m_places.constFind(MajusculesASCII(id));
        return (it == m_places.cend() || it->isEmpty()) ? nullptr : it->first().Noeud;
    }

    void ChangerTexte(TNoeud* noeud, const QString& texte)
    {
        auto it = m_places.find(MajusculesASCII(noeud->Texte()));
        if (it == m_places.end())
            return;
        auto pos = std::find_if(it->begin(), it->end(), [noeud](const TPlace& p) { return p.Noeud == noeud; });
        if (pos == it->end())
            return;
        const TPlace place = *pos;
        it->erase(pos);
        if (it->isEmpty())
            m_places.erase(it);
        noeud->DefinirTexte(texte);
        QList<TPlace>& liste = m_places[MajusculesASCII(texte)];
        liste.insert(std::upper_bound(liste.begin(), liste.end(), place), place);
    }

private:
    struct TPlace {
        int Classe;
        int Rang;
        TNoeud* Noeud;
        bool operator<(const TPlace& b) const { return Classe != b.Classe ? Classe < b.Classe : Rang < b.Rang; }
    };
    TNoeud* m_eleves;
    QHash<QString, QList<TPlace>> m_places;
};

void ChargerDocument(TLecteurXML& xml, const TSourceEleves& source)
{
    if (source.DepuisArchive)
        xml.ChargerOctets(source.Contenu);
    else if (!source.Fichier.isEmpty())
        xml.ChargerFichier(source.Fichier);
}

void AjouteDivisionEtEleveID(TNoeud* racine, const QString& Division, const QString& Eleve_ID,
                             TCompteursEleves& compteurs)
{
    TNoeud* eleves = racine->ChercheFils(TexteEleves);
    if (!eleves)
        eleves = racine->AjouterPremier(TexteEleves, Images::Eleves);
    TNoeud* classe = eleves->ChercheFils(Division);
    if (!classe) {
        classe = eleves->AjouterDernier(Division, Images::Classe);
        ++compteurs.NbClasses;
    }
    if (!classe->ChercheFils(Eleve_ID)) {
        classe->AjouterDernier(Eleve_ID, Images::Groupe);
        ++compteurs.NbElevesClasses;
    }
}

// The two outer levels of both passes: a start tag DONNEES enters the data level,
// where a start tag `section` enters the section; their end tags go back up.
// Levels count no nesting. Parts inside the section go to `dansSection`, which
// returns true while it is below its own first level: the end tag of the section
// then does not count.
template <typename F>
void ParcourirSection(const TSourceEleves& source, const QString& section, F dansSection)
{
    enum { Sommet, Donnees, Section } niveau = Sommet;
    TLecteurXML xml;
    ChargerDocument(xml, source);
    while (xml.Suivant()) {
        const bool debut = xml.Partie() == TLecteurXML::BaliseDebut;
        const bool fin = xml.Partie() == TLecteurXML::BaliseFin;
        switch (niveau) {
        case Sommet:
            if (debut && xml.NomEst(QStringLiteral("DONNEES")))
                niveau = Donnees;
            break;
        case Donnees:
            if (debut && xml.NomEst(section))
                niveau = Section;
            else if (fin && xml.NomEst(QStringLiteral("DONNEES")))
                niveau = Sommet;
            break;
        case Section:
            if (!dansSection(xml) && fin && xml.NomEst(section))
                niveau = Donnees;
            break;
        }
    }
}

void ChargerClasses(const TSourceEleves& source, TNoeud* Branche, TCompteursEleves& compteurs)
{
    enum { Structures, Eleve, Structure } niveau = Structures;
    QString eleveId, code, type;
    ParcourirSection(source, QStringLiteral("STRUCTURES"), [&](const TLecteurXML& xml) {
        const bool debut = xml.Partie() == TLecteurXML::BaliseDebut;
        const bool fin = xml.Partie() == TLecteurXML::BaliseFin;
        const bool texte = xml.Partie() == TLecteurXML::ContenuTexte;
        switch (niveau) {
        case Structures:
            if (!debut || !xml.NomEst(QStringLiteral("STRUCTURES_ELEVE")))
                return false;
            eleveId = Rogne(xml.Attribut(QStringLiteral("ELEVE_ID")));
            niveau = Eleve;
            break;
        case Eleve:
            if (debut && xml.NomEst(QStringLiteral("STRUCTURE"))) {
                code.clear();
                niveau = Structure;
            } else if (fin && xml.NomEst(QStringLiteral("STRUCTURES_ELEVE")))
                niveau = Structures;
            break;
        case Structure:
            // The type carries over from one STRUCTURE to the next: only the code is reset.
            if (texte && xml.NomEst(QStringLiteral("CODE_STRUCTURE")))
                code = Rogne(xml.Texte());
            else if (texte && xml.NomEst(QStringLiteral("TYPE_STRUCTURE")))
                type = Rogne(xml.Texte());
            else if (fin && xml.NomEst(QStringLiteral("STRUCTURE"))) {
                if (MemeTexte(type, QStringLiteral("D")))
                    AjouteDivisionEtEleveID(Branche, code, eleveId, compteurs);
                niveau = Eleve;
            }
            break;
        }
        return true;
    });
}

QStringList ListePrenoms(const TContexteImport& ctx)
{
    return ctx.ListePrenoms ? ctx.ListePrenoms() : QStringList();
}

QString Accentue(const TContexteImport& ctx, const QString& prenom)
{
    QString r = AccentuePrenom(ListePrenoms(ctx), prenom);
    if (r.contains(QLatin1Char('-')))
        r = AccentuePrenom(ListePrenoms(ctx), r);
    return r;
}

// Current exports carry NOM_DE_FAMILLE and NOM_USAGE; older ones NOM.
struct TNomsLus {
    QString Nom, NomUsage, NomDeFamille;
    QString Choisi() const
    {
        if (!Nom.isEmpty())
            return Nom;
        return NomUsage.isEmpty() ? NomDeFamille : NomUsage;
    }
};

// The finishing steps of a record read to its end tag, under the options of the moment.
void TermineEleve(const TContexteImport& ctx, TUtilisateur& U)
{
    const TOptions options = ctx.Options ? *ctx.Options : TOptions();
    if (options.TraiterCaseNomPrenom)
        U.Nom = MajusculesASCII(U.Nom);
    U.Titre = CiviliteEleve(U.Titre);
    U.Prenom = PremierMot(U.Prenom);
    if (options.TraiterCaseNomPrenom)
        U.Prenom = NomPropre(U.Prenom);
    if (options.AccentuerPrenoms) {
        U.Prenom = Accentue(ctx, U.Prenom);
        if (!U.Prenom2.isEmpty())
            U.Prenom2 = Accentue(ctx, U.Prenom2);
        if (!U.Prenom3.isEmpty())
            U.Prenom3 = Accentue(ctx, U.Prenom3);
    }
    U.Prenom123 = U.Prenom;
    for (const QString* p : {&U.Prenom2, &U.Prenom3})
        if (!p->isEmpty())
            U.Prenom123 += QLatin1Char(' ') + *p;
    if (options.TraiterFormatDateDeNaissance)
        U.DateNaissance = DateFrancaise(U.DateNaissance);
}

// Reads up to the end tag ELEVE; false when the document ends first, the record
// then holding what was read, unfinished.
bool LitEleve(const TContexteImport& ctx, TLecteurXML& XMLParser, TUtilisateur& U, TCompteursEleves& compteurs)
{
    TNomsLus noms;
    const struct {
        QString balise;
        QString* champ;
        bool nom; // cleaned as a name, otherwise trimmed
    } champs[] = {
        {QStringLiteral("NOM"), &noms.Nom, true},
        {QStringLiteral("NOM_USAGE"), &noms.NomUsage, true},
        {QStringLiteral("NOM_DE_FAMILLE"), &noms.NomDeFamille, true},
        {QStringLiteral("PRENOM"), &U.Prenom, true},
        {QStringLiteral("PRENOM2"), &U.Prenom2, true},
        {QStringLiteral("PRENOM3"), &U.Prenom3, true},
        {QStringLiteral("DATE_NAISS"), &U.DateNaissance, false},
        {QStringLiteral("ID_NATIONAL"), &U.ID, false},
        {QStringLiteral("CODE_SEXE"), &U.Titre, false},
    };
    while (XMLParser.Suivant()) {
        if (XMLParser.Partie() == TLecteurXML::ContenuTexte) {
            for (const auto& c : champs)
                if (XMLParser.NomEst(c.balise)) {
                    *c.champ = c.nom ? NettoieNom(XMLParser.Texte()) : Rogne(XMLParser.Texte());
                    break;
                }
        } else if (XMLParser.Partie() == TLecteurXML::BaliseFin && XMLParser.NomEst(QStringLiteral("ELEVE"))) {
            U.Nom = noms.Choisi();
            TermineEleve(ctx, U);
            ++compteurs.NbElevesBase;
            return true;
        }
    }
    U.Nom = noms.Choisi();
    return false;
}

// Places the record on the first node that carries its identifier; a record
// that finds none is dropped.
void AjouteEleve(TIndexPlaces& places, std::unique_ptr<TUtilisateur> U)
{
    if (!places.Eleves())
        return;
    TNoeud* noeud = places.Premier(U->Groupes);
    if (!noeud)
        return;
    places.ChangerTexte(noeud, QStringLiteral("%1 %2 %3").arg(U->Titre, U->Nom, U->Prenom123));
    noeud->DefinirImage(MemeTexte(U->Titre, QStringLiteral("M.")) ? Images::Garcon : Images::Fille);
    U->Groupes.clear();
    U->GroupePrimaire = places.Eleves()->Texte();
    U->GroupeSecondaire = noeud->Parent()->Texte();
    noeud->AttacherUtilisateur(std::move(U));
}

void ChargerEleves(const TContexteImport& ctx, const TSourceEleves& source, TNoeud* Branche,
                   TCompteursEleves& compteurs)
{
    TIndexPlaces places(Branche->ChercheFils(TexteEleves));
    ParcourirSection(source, QStringLiteral("ELEVES"), [&](TLecteurXML& xml) {
        if (xml.Partie() != TLecteurXML::BaliseDebut || !xml.NomEst(QStringLiteral("ELEVE")))
            return false;
        const QString id = Rogne(xml.Attribut(QStringLiteral("ELEVE_ID")));
        auto U = NouvelUtilisateur();
        LitEleve(ctx, xml, *U, compteurs);
        U->Groupes = id;
        AjouteEleve(places, std::move(U));
        ctx.Pomper();
        return true;
    });
}
}

QString TCompteursEleves::Resume() const
{
    return QStringLiteral("Nombre de classes : %1\nNombre d'élèves dans la base : %2\n"
                          "Nombdre d'élèves dans les classes : %3")
        .arg(NbClasses)
        .arg(NbElevesBase)
        .arg(NbElevesClasses);
}

QString DossierTemporaire()
{
    QString dossier = QDir::toNativeSeparators(QDir::tempPath());
    if (!dossier.endsWith(QDir::separator()))
        dossier += QDir::separator();
    return dossier;
}

QString NomSansExtension(const QString& chemin)
{
    const QString nom = NomDeFichier(chemin);
    const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
    return point < 0 ? nom : nom.left(point);
}

void RetirerGroupeEleves(TNoeud* racine)
{
    if (!racine)
        return;
    if (TNoeud* eleves = racine->ChercheFils(TexteEleves))
        racine->SupprimerEnfant(eleves);
}

TSourceEleves OuvrirSourceEleves(const QString& chemin)
{
    TSourceEleves source;
    if (!MemeTexte(Extension(chemin), QStringLiteral(".ZIP"))) {
        source.Fichier = chemin;
        return source;
    }
    source.DepuisArchive = true;

    TArchiveZip archive;
    if (!archive.Ouvrir(chemin)) {
        source.Etat = TSourceEleves::ArchiveIllisible;
        source.Message = QStringLiteral("Impossible d'ouvrir l'archive : %1\n%2").arg(chemin, archive.Erreur());
        return source;
    }

    // The name is formed as a path in the temporary folder, as it would be once
    // extracted; only its file name is looked for, among the top-level entries.
    const QString attendu = RetirePremier(DossierTemporaire() + NomSansExtension(chemin) + QStringLiteral(".XML"),
                                          QStringLiteral("ExportXML_"));
    const QString nomEntree = NomDeFichier(attendu);
    const QStringList entrees = archive.Entrees();
    const auto it = std::find_if(entrees.cbegin(), entrees.cend(), [&](const QString& e) {
        return !e.contains(QLatin1Char('/')) && MemeTexte(e, nomEntree);
    });
    if (it == entrees.cend()) {
        source.Etat = TSourceEleves::XMLAbsent;
        source.Message = QStringLiteral("L'archive ne contient pas le fichier XML !\n(%1)").arg(attendu);
        return source;
    }
    if (!archive.LireEntree(int(it - entrees.cbegin()), &source.Contenu)) {
        source.Etat = TSourceEleves::ErreurLecture;
        source.Message = QStringLiteral("Erreur lors de l'ouverture de : %1").arg(chemin);
        source.Contenu.clear();
    }
    return source;
}

void ImporterEleves(const TContexteImport& ctx, const TSourceEleves& source, TCompteursEleves& compteurs)
{
    compteurs.NbClasses = 0;
    compteurs.NbElevesClasses = 0;
    if (ctx.NoeudEtablissement)
        ChargerClasses(source, ctx.NoeudEtablissement, compteurs);
    compteurs.NbElevesBase = 0;
    if (ctx.NoeudEtablissement)
        ChargerEleves(ctx, source, ctx.NoeudEtablissement, compteurs);
}
