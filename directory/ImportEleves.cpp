#include "directory/ImportEleves.h"
#include "directory/RacineExport.h"
#include "directory/RemplacementGroupes.h"
#include "platform/ArchiveZip.h"
#include "platform/LectureFichier.h"
#include "platform/LecteurXML.h"
#include "text/Accents.h"
#include "text/Normalisation.h"
#include "text/TexteASCII.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <deque>
#include <unordered_map>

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

// The pupils' group, made by the class pass out of the tree, so that views see
// it come once, whole, when the import succeeds: its classes, each with a place
// (a child named after the ELEVE_ID) for every pupil listed in it. The places
// are then taken in tree order by the records of those identifiers.
class TPlacesEleves {
public:
    // A structure of type "D": the class of that code (same-text rule) and, once
    // in each class, a place for the identifier.
    void Ajouter(const QString& division, const QString& eleveId, TCompteursEleves& compteurs)
    {
        if (!m_eleves)
            m_eleves = std::make_unique<TNoeud>(TexteEleves, Images::Eleves);
        const QString cleClasse = MajusculesASCII(division);
        auto c = m_classes.constFind(cleClasse);
        if (c == m_classes.cend()) {
            c = m_classes.insert(cleClasse, m_eleves->NombreEnfants());
            m_eleves->AjouterDernier(division, Images::Classe);
            ++compteurs.NbClasses;
        }
        TNoeud* classe = m_eleves->Enfant(*c);
        auto& places = m_parIdentifiant[MajusculesASCII(eleveId)].Places;
        const TPlace place{*c, classe->NombreEnfants(), nullptr};
        const auto apres = std::upper_bound(places.begin(), places.end(), place);
        // Sorted by class: the one place this class may already have is just before.
        if (apres != places.begin() && (apres - 1)->Classe == place.Classe)
            return;
        places.insert(apres, {place.Classe, place.Rang, classe->AjouterDernier(eleveId, Images::Groupe)});
        ++compteurs.NbElevesClasses;
    }

    TNoeud* Eleves() const { return m_eleves.get(); }
    std::unique_ptr<TNoeud> Prendre() { return std::move(m_eleves); }

    // The classes listing the identifier (upper-cased), in tree order.
    int NombreClasses(const QString& cle) const
    {
        const auto it = m_parIdentifiant.constFind(cle);
        return it == m_parIdentifiant.cend() ? 0 : int(it->Places.size());
    }
    const QString& PremiereClasse(const QString& cle) const
    {
        static const QString aucune;
        const auto it = m_parIdentifiant.constFind(cle);
        return it == m_parIdentifiant.cend() || it->Places.isEmpty() ? aucune : it->Places.first().Noeud->Parent()->Texte();
    }
    // Made once for each identifier: many pupils may share one.
    QStringList Classes(const QString& cle)
    {
        const auto it = m_parIdentifiant.find(cle);
        if (it == m_parIdentifiant.end())
            return QStringList();
        if (it->Classes.isEmpty())
            for (const TPlace& p : it->Places)
                it->Classes.append(p.Noeud->Parent()->Texte());
        return it->Classes;
    }

    // A place, once taken, bears the pupil's text, "M. …" or "Mme …", which a
    // later identifier could name: only then are taken places looked up again.
    void SuivreTextesDonnes(bool suivre) { m_suivreTextes = suivre; }

    // Gives the text to the first place, in tree order, whose text is the
    // identifier (upper-cased); nullptr when there is none.
    TNoeud* Occuper(const QString& cle, const QString& texte)
    {
        TPlace* libre = nullptr;
        const auto it = m_parIdentifiant.find(cle);
        if (it != m_parIdentifiant.end() && it->Prises < it->Places.size())
            libre = &it->Places[it->Prises];
        TPlace* donne = nullptr;
        auto d = m_textesDonnes.end();
        if (m_suivreTextes && (d = m_textesDonnes.find(cle)) != m_textesDonnes.end() && !d->isEmpty())
            donne = &d->first();
        if (!libre && !donne)
            return nullptr;
        TPlace place;
        if (donne && (!libre || *donne < *libre)) {
            place = *donne;
            d->removeFirst();
        } else {
            place = *libre;
            ++it->Prises;
        }
        place.Noeud->DefinirTexte(texte);
        if (m_suivreTextes) {
            QList<TPlace>& liste = m_textesDonnes[MajusculesASCII(texte)];
            liste.insert(std::upper_bound(liste.begin(), liste.end(), place), place);
        }
        return place.Noeud;
    }

private:
    struct TPlace {
        int Classe = 0;
        int Rang = 0;
        TNoeud* Noeud = nullptr;
        bool operator<(const TPlace& b) const { return Classe != b.Classe ? Classe < b.Classe : Rang < b.Rang; }
    };
    struct TParIdentifiant {
        // Tree order. Most identifiers have one: it is held without a list of its own.
        QVarLengthArray<TPlace, 1> Places;
        qsizetype Prises = 0; // the first ones, taken
        QStringList Classes;  // their classes' texts, once asked for
    };
    std::unique_ptr<TNoeud> m_eleves;
    QHash<QString, int> m_classes; // by upper-cased code, the class's index
    QHash<QString, TParIdentifiant> m_parIdentifiant;
    bool m_suivreTextes = false;
    QHash<QString, QList<TPlace>> m_textesDonnes;
};

QString TexteEleve(const TUtilisateur& U)
{
    QString r;
    r.reserve(U.Titre.size() + U.Nom.size() + U.Prenom123.size() + 2);
    r += U.Titre;
    r += u' ';
    r += U.Nom;
    r += u' ';
    r += U.Prenom123;
    return r;
}

// The two outer levels of both passes: a start tag DONNEES enters the data level,
// where a start tag of the section's name enters the section; their end tags go
// back up. Levels count no nesting. Parts inside the section go to the pass,
// which returns true while it is below its own first level: the end tag of the
// section then does not count.
class TNiveaux {
public:
    explicit TNiveaux(const QString& section) : m_section(section) {}

    template <typename F>
    void Traiter(const TLecteurXML& xml, F dansSection)
    {
        const bool debut = xml.Partie() == TLecteurXML::BaliseDebut;
        const bool fin = xml.Partie() == TLecteurXML::BaliseFin;
        switch (m_niveau) {
        case Sommet:
            if (debut && xml.NomEst(QStringLiteral("DONNEES")))
                m_niveau = Donnees;
            break;
        case Donnees:
            if (debut && xml.NomEst(m_section))
                m_niveau = Section;
            else if (fin && xml.NomEst(QStringLiteral("DONNEES")))
                m_niveau = Sommet;
            break;
        case Section:
            if (!dansSection(xml) && fin && xml.NomEst(m_section))
                m_niveau = Donnees;
            break;
        }
    }

private:
    enum { Sommet, Donnees, Section } m_niveau = Sommet;
    QString m_section;
};

// Values listed for each pupil by ELEVE_ID (ASCII case ignored), in file
// order, each once: a value repeated for a pupil is kept at its first place.
template <typename T>
class TParEleve {
public:
    void Ajouter(const QString& eleveId, const T& valeur)
    {
        const QString cle = Cle(valeur);
        if (cle.isEmpty() || eleveId.isEmpty())
            return;
        const QString id = MajusculesASCII(eleveId);
        TValeurs& v = m_valeurs[id];
        if (v.Contient(cle))
            return;
        v.Ajouter(valeur, cle);
        Octets += (id.size() + cle.size()) * qint64(2 * sizeof(QChar));
        if (!m_distincts.contains(cle)) {
            m_distincts.insert(cle);
            Distincts.append(Texte(valeur));
        }
        ++Nombre;
    }

    // Hands over the pupil's values; a second call gives nothing.
    QList<T> Prendre(const QString& eleveId) { return m_valeurs.take(MajusculesASCII(eleveId)).Liste; }

    qint64 Nombre = 0;
    qint64 Octets = 0; // of text held
    QStringList Distincts; // every value once, as first written

private:
    static QString Texte(const QString& v) { return v; }
    static QString Texte(const TUtilisateur::TOption& o) { return o.CodeMatiere; }
    static QString Cle(const QString& v) { return MajusculesASCII(v); }
    static QString Cle(const TUtilisateur::TOption& o) { return o.CodeMatiere; }

    // One pupil's values. A pupil has a few: they are looked through, and only
    // a long list gets a set of its keys.
    struct TValeurs {
        static constexpr qsizetype Parcourus = 8;
        QList<T> Liste;
        QSet<QString> Cles;

        bool Contient(const QString& cle) const
        {
            if (Liste.size() > Parcourus)
                return Cles.contains(cle);
            return std::any_of(Liste.cbegin(), Liste.cend(), [&cle](const T& v) { return Cle(v) == cle; });
        }
        void Ajouter(const T& valeur, const QString& cle)
        {
            Liste.append(valeur);
            if (Liste.size() == Parcourus + 1)
                for (const T& v : Liste)
                    Cles.insert(Cle(v));
            else if (Liste.size() > Parcourus)
                Cles.insert(cle);
        }
    };
    QHash<QString, TValeurs> m_valeurs;
    QSet<QString> m_distincts;
};

// Codes, dates and first names come back pupil after pupil: each value is held
// once, whatever the number of pupils that carry it.
class TValeursPartagees {
public:
    QString Partager(const QString& valeur)
    {
        if (valeur.isEmpty())
            return valeur;
        const auto it = m_valeurs.constFind(valeur);
        if (it != m_valeurs.cend())
            return *it;
        m_valeurs.insert(valeur);
        return valeur;
    }

private:
    QSet<QString> m_valeurs;
};

// A pupil's groups, or options, are mostly those of many other pupils: equal
// lists are held once.
template <typename T>
class TListesPartagees {
public:
    QList<T> Partager(const QList<T>& liste)
    {
        if (liste.isEmpty())
            return liste;
        const QString cle = Cle(liste);
        const auto it = m_listes.constFind(cle);
        if (it != m_listes.cend() && Egales(*it, liste))
            return *it;
        if (it == m_listes.cend())
            m_listes.insert(cle, liste);
        return liste;
    }

private:
    static QString Cle(const QStringList& l) { return l.join(u'\x1f'); }
    static QString Cle(const QList<TUtilisateur::TOption>& l)
    {
        qsizetype n = 0;
        for (const TUtilisateur::TOption& o : l)
            n += o.CodeMatiere.size() + o.Modalite.size() + 2;
        QString r;
        r.reserve(n);
        for (const TUtilisateur::TOption& o : l) {
            r += o.CodeMatiere;
            r += u'\x1e';
            r += o.Modalite;
            r += u'\x1f';
        }
        return r;
    }
    static bool Egales(const QStringList& a, const QStringList& b) { return a == b; }
    static bool Egales(const QList<TUtilisateur::TOption>& a, const QList<TUtilisateur::TOption>& b)
    {
        return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const auto& x, const auto& y) {
            return x.CodeMatiere == y.CodeMatiere && x.Modalite == y.Modalite;
        });
    }

    QHash<QString, QList<T>> m_listes;
};

// The class pass: each structure of type "D" of a pupil gives a class and a
// place awaiting the pupil's record.
class TPasseClasses {
public:
    TPasseClasses(TCompteursEleves& compteurs, TValeursPartagees& partagees, bool groupes)
        : m_compteurs(compteurs), m_partagees(partagees), m_groupes(groupes)
    {
    }

    void Traiter(const TLecteurXML& xml)
    {
        m_niveaux.Traiter(xml, [this](const TLecteurXML& x) { return DansStructures(x); });
    }

private:
    bool DansStructures(const TLecteurXML& xml)
    {
        const bool debut = xml.Partie() == TLecteurXML::BaliseDebut;
        const bool fin = xml.Partie() == TLecteurXML::BaliseFin;
        const bool texte = xml.Partie() == TLecteurXML::ContenuTexte;
        switch (m_niveau) {
        case Structures:
            if (!debut || !xml.NomEst(QStringLiteral("STRUCTURES_ELEVE")))
                return false;
            m_eleveId = Rogne(xml.Attribut(QStringLiteral("ELEVE_ID")));
            m_niveau = Eleve;
            break;
        case Eleve:
            if (debut && xml.NomEst(QStringLiteral("STRUCTURE"))) {
                m_code.clear();
                m_typePropre.clear();
                m_niveau = Structure;
            } else if (fin && xml.NomEst(QStringLiteral("STRUCTURES_ELEVE")))
                m_niveau = Structures;
            break;
        case Structure:
            // The type carries over from one STRUCTURE to the next: only the code is reset.
            if (texte && xml.NomEst(QStringLiteral("CODE_STRUCTURE")))
                m_code = m_partagees.Partager(Rogne(xml.Texte()));
            else if (texte && xml.NomEst(QStringLiteral("TYPE_STRUCTURE")))
                m_type = m_typePropre = Rogne(xml.Texte());
            else if (fin && xml.NomEst(QStringLiteral("STRUCTURE"))) {
                if (MemeTexte(m_type, QStringLiteral("D"))) {
                    Places.Ajouter(m_code, m_eleveId, m_compteurs);
                    Octets += (m_code.size() + m_eleveId.size()) * qint64(sizeof(QChar));
                }
                // Groups go by the structure's own type, never one carried over.
                if (m_groupes && MemeTexte(m_typePropre, QStringLiteral("G")))
                    Groupes.Ajouter(m_eleveId, m_code);
                m_niveau = Eleve;
            }
            break;
        }
        return true;
    }

public:
    TPlacesEleves Places;
    TParEleve<QString> Groupes;
    qint64 Octets = 0; // of text held by the classes and their places

private:
    TCompteursEleves& m_compteurs;
    TValeursPartagees& m_partagees;
    const bool m_groupes;
    TNiveaux m_niveaux{QStringLiteral("STRUCTURES")};
    enum { Structures, Eleve, Structure } m_niveau = Structures;
    QString m_eleveId, m_code, m_type, m_typePropre;
};

// The options pass: OPTIONS/OPTION (attribute ELEVE_ID)/OPTIONS_ELEVE gives a
// subject code and, when present, its modality.
class TPasseOptions {
public:
    explicit TPasseOptions(TValeursPartagees& partagees) : m_partagees(partagees) {}

    void Traiter(const TLecteurXML& xml)
    {
        m_niveaux.Traiter(xml, [this](const TLecteurXML& x) { return DansOptions(x); });
    }

    TParEleve<TUtilisateur::TOption> Options;

private:
    bool DansOptions(const TLecteurXML& xml)
    {
        const bool debut = xml.Partie() == TLecteurXML::BaliseDebut;
        const bool fin = xml.Partie() == TLecteurXML::BaliseFin;
        const bool texte = xml.Partie() == TLecteurXML::ContenuTexte;
        switch (m_niveau) {
        case Liste:
            if (!debut || !xml.NomEst(QLatin1StringView("OPTION")))
                return false;
            m_eleveId = Rogne(xml.Attribut(QStringLiteral("ELEVE_ID")));
            m_niveau = Option;
            break;
        case Option:
            if (debut && xml.NomEst(QLatin1StringView("OPTIONS_ELEVE"))) {
                m_option = TUtilisateur::TOption();
                m_niveau = OptionEleve;
            } else if (fin && xml.NomEst(QLatin1StringView("OPTION")))
                m_niveau = Liste;
            break;
        case OptionEleve:
            if (texte && xml.NomEst(QLatin1StringView("CODE_MATIERE")))
                m_option.CodeMatiere = m_partagees.Partager(Rogne(xml.Texte()));
            else if (texte && xml.NomEst(QLatin1StringView("CODE_MODALITE_ELECT")))
                m_option.Modalite = m_partagees.Partager(Rogne(xml.Texte()));
            else if (fin && xml.NomEst(QLatin1StringView("OPTIONS_ELEVE"))) {
                Options.Ajouter(m_eleveId, m_option);
                m_niveau = Option;
            }
            break;
        }
        return true;
    }

    TValeursPartagees& m_partagees;
    TNiveaux m_niveaux{QStringLiteral("OPTIONS")};
    enum { Liste, Option, OptionEleve } m_niveau = Liste;
    QString m_eleveId;
    TUtilisateur::TOption m_option;
};

// The fields of an ELEVE that are read, by tag name.
struct TChampEleve {
    QLatin1StringView Balise;
    bool Nom; // cleaned as a name, otherwise trimmed
};
constexpr TChampEleve ChampsEleve[] = {
    {QLatin1StringView("NOM"), true},          {QLatin1StringView("NOM_USAGE"), true},
    {QLatin1StringView("NOM_DE_FAMILLE"), true}, {QLatin1StringView("PRENOM"), true},
    {QLatin1StringView("PRENOM2"), true},      {QLatin1StringView("PRENOM3"), true},
    {QLatin1StringView("DATE_NAISS"), false},  {QLatin1StringView("ID_NATIONAL"), false},
    {QLatin1StringView("CODE_SEXE"), false},   {QLatin1StringView("DATE_SORTIE"), false},
    {QLatin1StringView("CODE_MEF"), false},
};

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

// The pupil pass: reads each ELEVE to its end tag and finishes its record under
// the options of the moment; the records are placed once the document is read.
class TPasseEleves {
public:
    TPasseEleves(const TContexteImport& ctx, TCompteursEleves& compteurs, TValeursPartagees& partagees)
        : m_ctx(ctx), m_compteurs(compteurs), m_partagees(partagees)
    {
        if (m_ctx.Options)
            m_options = *m_ctx.Options;
        // The list in force when the import starts serves the whole import.
        if (m_options.AccentuerPrenoms && m_ctx.ListePrenoms)
            m_prenoms = TIndexPrenoms(m_ctx.ListePrenoms());
        m_reference = m_ctx.DateReference.isValid() ? m_ctx.DateReference : QDate::currentDate();
        m_compteurs.SortisIgnores = m_options.IgnorerElevesSortis;
    }

    void Traiter(const TLecteurXML& xml)
    {
        m_niveaux.Traiter(xml, [this](const TLecteurXML& x) { return DansEleves(x); });
    }

    // A record read and kept, with what the checks need of it as read.
    struct TLu {
        std::unique_ptr<TUtilisateur> U;
        QString DateNaissance, CodeSexe, DateSortie; // trimmed, before any rewriting
        QString Texte;                               // the node's text
    };
    // Grows by blocks: nothing is moved as it grows.
    std::deque<TLu> Lus;
    // ELEVE_ID of the departed pupils left out, upper-cased.
    QSet<QString> Sortis;
    qint64 Octets = 0; // of text held by the records and their checks

private:
    bool DansEleves(const TLecteurXML& xml)
    {
        if (!m_courant) {
            if (xml.Partie() != TLecteurXML::BaliseDebut || !xml.NomEst(QStringLiteral("ELEVE")))
                return false;
            m_id = Rogne(xml.Attribut(QStringLiteral("ELEVE_ID")));
            m_courant = NouvelUtilisateur();
            m_noms = TNomsLus();
            m_dateSortie.clear();
            m_anDernier = 0;
            return true;
        }
        TUtilisateur& U = *m_courant;
        // Last year's schooling has a CODE_MEF of its own, which is not the pupil's.
        if (xml.Partie() == TLecteurXML::BaliseDebut && xml.NomEst(QLatin1StringView("SCOLARITE_AN_DERNIER")))
            ++m_anDernier;
        else if (xml.Partie() == TLecteurXML::BaliseFin && m_anDernier > 0 &&
                 xml.NomEst(QLatin1StringView("SCOLARITE_AN_DERNIER")))
            --m_anDernier;
        else if (xml.Partie() == TLecteurXML::ContenuTexte) {
            // In the order of ChampsEleve.
            QString* const cibles[] = {&m_noms.Nom, &m_noms.NomUsage, &m_noms.NomDeFamille, &U.Prenom, &U.Prenom2,
                                       &U.Prenom3, &U.DateNaissance, &U.ID, &U.Titre, &m_dateSortie,
                                       m_anDernier ? &m_ignore : &U.CodeMEF};
            static_assert(std::size(cibles) == std::size(ChampsEleve));
            // Most texts of a pupil are fields we do not read: the answer for each
            // tag name is looked up once, by the reader's shared name.
            auto it = m_champDuNom.find(&xml.Nom());
            if (it == m_champDuNom.end()) {
                int trouve = -1;
                for (int i = 0; i < int(std::size(ChampsEleve)) && trouve < 0; ++i)
                    if (xml.NomEst(ChampsEleve[i].Balise))
                        trouve = i;
                it = m_champDuNom.emplace(&xml.Nom(), trouve).first;
            }
            // A later element of the same name overwrites an earlier one, whatever its depth.
            if (it->second >= 0) {
                *cibles[it->second] = ChampsEleve[it->second].Nom ? NettoieNom(xml.Texte()) : Rogne(xml.Texte());
            }
        } else if (xml.Partie() == TLecteurXML::BaliseFin && xml.NomEst(QStringLiteral("ELEVE"))) {
            U.Nom = m_noms.Choisi();
            TLu lu;
            // Few distinct values among many pupils: held once.
            lu.DateNaissance = m_partagees.Partager(U.DateNaissance);
            lu.CodeSexe = m_partagees.Partager(U.Titre);
            lu.DateSortie = Rogne(m_dateSortie);
            Terminer(U);
            lu.Texte = TexteEleve(U);
            ++m_compteurs.NbElevesBase;
            U.Groupes = m_id;
            Octets += OctetsTextes(U) + (lu.Texte.size() + lu.DateSortie.size()) * qint64(sizeof(QChar));
            if (Sorti()) {
                ++m_compteurs.NbElevesSortis;
                Sortis.insert(MajusculesASCII(m_id));
                m_courant.reset();
            } else {
                lu.U = std::move(m_courant);
                Lus.push_back(std::move(lu));
            }
        }
        return true;
    }

    // Left the establishment on or before the reference day, by a date written in full.
    bool Sorti() const
    {
        if (!m_options.IgnorerElevesSortis)
            return false;
        const QDate sortie = DateStricte(m_dateSortie);
        return sortie.isValid() && sortie <= m_reference;
    }

    void Terminer(TUtilisateur& U) const
    {
        if (m_options.TraiterCaseNomPrenom)
            U.Nom = Majuscules(U.Nom);
        U.Titre = CiviliteEleve(U.Titre);
        TerminerPrenoms(U, m_options, m_prenoms);
        if (m_options.TraiterFormatDateDeNaissance)
            U.DateNaissance = DateFrancaise(U.DateNaissance);
        for (QString* v : {&U.DateNaissance, &U.CodeMEF, &U.Prenom, &U.Prenom2})
            *v = m_partagees.Partager(*v);
    }

    const TContexteImport& m_ctx;
    TCompteursEleves& m_compteurs;
    TValeursPartagees& m_partagees;
    TOptions m_options;
    TIndexPrenoms m_prenoms;
    TNiveaux m_niveaux{QStringLiteral("ELEVES")};
    std::unique_ptr<TUtilisateur> m_courant;
    TNomsLus m_noms;
    QString m_id;
    QString m_dateSortie;
    int m_anDernier = 0;
    QString m_ignore;
    QDate m_reference;
    std::unordered_map<const QString*, int> m_champDuNom;
};

// Places the record on the first place of its identifier (upper-cased: cle);
// a record that finds none is dropped. Returns the class that took it, or
// none. The node's text is the one the checks keep: long names are held once.
TNoeud* AjouteEleve(TPlacesEleves& places, const QString& cle, std::unique_ptr<TUtilisateur> U, const QString& texte)
{
    TNoeud* noeud = places.Eleves() ? places.Occuper(cle, texte) : nullptr;
    if (!noeud)
        return nullptr;
    noeud->DefinirImage(MemeTexte(U->Titre, QStringLiteral("M.")) ? Images::Garcon : Images::Fille);
    U->EleveID = U->Groupes;
    U->Groupes.clear();
    U->GroupePrimaire = places.Eleves()->Texte();
    U->GroupeSecondaire = noeud->Parent()->Texte();
    noeud->AttacherUtilisateur(std::move(U));
    return noeud->Parent();
}

// Takes out the places of departed pupils that no record took, then the
// classes left without any child; the counters follow.
void RetirerSortis(TNoeud* eleves, const QSet<QString>& sortis, TCompteursEleves& compteurs)
{
    if (!eleves || sortis.isEmpty())
        return;
    for (int c = 0; c < eleves->NombreEnfants(); ++c)
        compteurs.NbElevesClasses -= eleves->Enfant(c)->SupprimerEnfantsSi([&sortis](const TNoeud* n) {
            return !n->Utilisateur() && sortis.contains(MajusculesASCII(n->Texte()));
        });
    compteurs.NbClasses -= eleves->SupprimerEnfantsSi([](const TNoeud* n) { return n->NombreEnfants() == 0; });
}

// Every tag name the passes above look at, and the code of the establishment:
// the reader hands out nothing else, which spares most of its parts.
QStringList BalisesLues()
{
    QStringList r{QStringLiteral("DONNEES"),        QStringLiteral("UAJ"),
                  // the pupils
                  QStringLiteral("ELEVES"),         QStringLiteral("ELEVE"),
                  QStringLiteral("SCOLARITE_AN_DERNIER"),
                  // the classes and groups
                  QStringLiteral("STRUCTURES"),     QStringLiteral("STRUCTURES_ELEVE"),
                  QStringLiteral("STRUCTURE"),      QStringLiteral("CODE_STRUCTURE"),
                  QStringLiteral("TYPE_STRUCTURE"),
                  // the options
                  QStringLiteral("OPTIONS"),        QStringLiteral("OPTION"),
                  QStringLiteral("OPTIONS_ELEVE"),  QStringLiteral("CODE_MATIERE"),
                  QStringLiteral("CODE_MODALITE_ELECT")};
    for (const TChampEleve& c : ChampsEleve)
        r << QString(c.Balise);
    return r;
}

// Whether an entry may hold the students XML when none has the expected name:
// a file ending in ".xml", not a Mac resource copy nor a hidden file.
bool CandidatXML(const QString& entree)
{
    if (entree.endsWith(QLatin1Char('/')) || entree.startsWith(QLatin1String("__MACOSX/")))
        return false;
    const QString nom = entree.mid(entree.lastIndexOf(QLatin1Char('/')) + 1);
    return !nom.startsWith(QLatin1Char('.')) && nom.size() > 4 && MemeTexte(nom.right(4), QStringLiteral(".xml"));
}

// The top-level entry of the expected name (case ignored), else the only
// candidate; -1 when there is none or several.
int ChoisirEntreeXML(const QStringList& entrees, const QString& nomAttendu)
{
    for (int i = 0; i < entrees.size(); ++i)
        if (!entrees[i].contains(QLatin1Char('/')) && MemeTexte(entrees[i], nomAttendu))
            return i;
    int unique = -1;
    for (int i = 0; i < entrees.size(); ++i) {
        if (!CandidatXML(entrees[i]))
            continue;
        if (unique >= 0)
            return -1;
        unique = i;
    }
    return unique;
}

// "L'archive ne contient pas le fichier XML !" and what was looked for.
QString MessageXMLAbsent(const QStringList& entrees, const QString& nomAttendu)
{
    QStringList candidats;
    for (const QString& e : entrees)
        if (CandidatXML(e))
            candidats << QStringLiteral("« %1 »").arg(ControlesVisibles(e));
    QString r = QStringLiteral("L'archive ne contient pas le fichier XML !\n"
                               "Entrée attendue : « %1 », ou un seul fichier .xml ; ")
                    .arg(nomAttendu);
    return r + (candidats.isEmpty() ? QStringLiteral("l'archive n'en contient aucun.")
                                    : QStringLiteral("l'archive en contient plusieurs : %1.")
                                          .arg(candidats.join(QStringLiteral(", "))));
}

// "Erreur lors de l'ouverture de : %s" and why.
QString MessageErreurEntree(const QString& chemin, const QString& raison)
{
    return QStringLiteral("Erreur lors de l'ouverture de : %1\n%2").arg(chemin, raison);
}
} // namespace

// The document, open and read in slices while it is parsed: the archive's entry,
// or the file chosen.
struct TSourceEleves::TEntree {
    TArchiveZip Archive;
    // Declared after the archive, so closed before it.
    std::unique_ptr<TEntreeZip> Flux;
    QFile Fichier;
    QString Chemin;
    // Why the reading stopped short; empty while it goes well.
    QString Erreur;

    qint64 Lire(char* tampon, qint64 taille)
    {
        const qint64 n = Flux ? Flux->Lire(tampon, taille) : Fichier.read(tampon, taille);
        if (n < 0)
            Erreur = Flux ? MessageErreurEntree(Chemin, Flux->Erreur())
                          : MessageFichierIllisible(Chemin, QStringLiteral("Erreur de lecture : %1").arg(Fichier.errorString()));
        return n;
    }
};

QString TCompteursEleves::Resume() const
{
    QString r = QStringLiteral("Nombre de classes : %1\nNombre d'élèves dans la base : %2\n"
                               "Nombre d'élèves dans les classes : %3")
                    .arg(NbClasses)
                    .arg(NbElevesBase)
                    .arg(NbElevesClasses);
    if (SortisIgnores)
        r += QStringLiteral("\nÉlèves sortis de l'établissement, non repris : %1").arg(NbElevesSortis);
    return r;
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
    source.Fichier = chemin;
    auto entree = std::make_shared<TSourceEleves::TEntree>();
    entree->Chemin = chemin;
    // An archive is read as one whatever its name says.
    if (!MemeTexte(Extension(chemin), QStringLiteral(".ZIP")) && !TArchiveZip::EstArchive(chemin)) {
        QString raison;
        if (!OuvrirFichierEnLecture(chemin, &entree->Fichier, &raison)) {
            source.Etat = TSourceEleves::FichierIllisible;
            source.Message = MessageFichierIllisible(chemin, raison);
        } else {
            source.Entree = std::move(entree);
        }
        return source;
    }
    source.DepuisArchive = true;

    TArchiveZip& archive = entree->Archive;
    if (!archive.Ouvrir(chemin)) {
        source.Etat = TSourceEleves::ArchiveIllisible;
        source.Message = QStringLiteral("Impossible d'ouvrir l'archive : %1\n%2").arg(chemin, archive.Erreur());
        return source;
    }

    // The name is formed as a path in the temporary folder, as it would be once
    // extracted; only its file name is looked for, among the top-level entries.
    const QString nomEntree = NomDeFichier(RetirePremier(
        DossierTemporaire() + NomSansExtension(chemin) + QStringLiteral(".XML"), QStringLiteral("ExportXML_")));
    const QStringList entrees = archive.Entrees();
    const int choisie = ChoisirEntreeXML(entrees, nomEntree);
    if (choisie < 0) {
        source.Etat = TSourceEleves::XMLAbsent;
        source.Message = MessageXMLAbsent(entrees, nomEntree);
        return source;
    }
    const auto it = entrees.cbegin() + choisie;
    source.Fichier = QStringLiteral("%1 (%2)").arg(chemin, ControlesVisibles(*it));
    entree->Flux = archive.OuvrirEntree(int(it - entrees.cbegin()));
    if (!entree->Flux) {
        source.Etat = TSourceEleves::ErreurLecture;
        source.Message = MessageErreurEntree(chemin, archive.Erreur());
        return source;
    }
    source.Entree = std::move(entree);
    return source;
}

TResultatImport ImporterEleves(const TContexteImport& ctx, const TSourceEleves& source, TCompteursEleves& compteurs)
{
    TResultatImport r;
    TNoeud* racine = ctx.NoeudEtablissement;
    if (source.Etat != TSourceEleves::Pret) {
        r.Etat = TResultatImport::Refuse;
        r.Message = source.Message;
        return r;
    }
    if (!racine)
        return r;

    TLecteurXML xml;
    // A UTF-8 export keeps every character of the names.
    xml.GarderTousLesCaracteres(ctx.Options && ctx.Options->ExportCSVUTF8);
    xml.LimiterAuxBalises(BalisesLues());
    TSourceEleves::TEntree* flux = source.Entree.get();
    if (flux)
        xml.ChargerFlux([flux](char* tampon, qint64 taille) { return flux->Lire(tampon, taille); });
    else
        xml.ChargerOctets(source.Contenu);
    TRemplacementGroupes remplacement(racine, {TexteEleves});
    // The counters change only with a good file.
    TCompteursEleves nouveaux;
    TValeursPartagees partagees;
    const bool complet = !ctx.PourComparaison;
    TPasseClasses classes(nouveaux, partagees, complet);
    TPasseEleves eleves(ctx, nouveaux, partagees);
    TPasseOptions options(partagees);
    // One reading feeds every pass: each sees every part, as if it read the file alone.
    int lus = 0;
    PomperPendantLecture(ctx, xml, lus);
    QString racineDocument;
    while (xml.Suivant()) {
        if (racineDocument.isEmpty() && xml.Partie() == TLecteurXML::BaliseDebut)
            racineDocument = xml.Nom();
        classes.Traiter(xml);
        eleves.Traiter(xml);
        if (complet)
            options.Traiter(xml);
        if (nouveaux.UAJ.isEmpty() && xml.Partie() == TLecteurXML::ContenuTexte && xml.NomEst(QLatin1StringView("UAJ")))
            nouveaux.UAJ = Rogne(xml.Texte());
        lus = std::max(nouveaux.NbElevesBase, nouveaux.NbElevesClasses);
        // Nodes made, records waiting for their place, groups and options: all stay until the end.
        if (qint64(nouveaux.NbClasses) + nouveaux.NbElevesClasses + qint64(eleves.Lus.size()) +
                classes.Groupes.Nombre + options.Options.Nombre >
            ctx.NoeudsMax) {
            r.Etat = TResultatImport::Refuse;
            r.Message = MessageTropDeNoeuds(source.Fichier, ctx.NoeudsMax);
            return r;
        }
        if (eleves.Octets + classes.Octets + classes.Groupes.Octets + options.Options.Octets > ctx.OctetsTextesMax) {
            r.Etat = TResultatImport::Refuse;
            r.Message = MessageTropDeTexte(source.Fichier, ctx.OctetsTextesMax);
            return r;
        }
    }
    if (xml.Interrompu()) {
        r.Etat = TResultatImport::Annule;
        return r;
    }
    if (xml.EnErreur()) {
        r.Etat = TResultatImport::Refuse;
        // A damaged or oversized entry says so, not what its cut text looks like.
        r.Message = flux && !flux->Erreur.isEmpty() ? flux->Erreur : MessageXMLInvalide(source.Fichier, xml);
        return r;
    }
    if (GenreRacine(racineDocument) != TGenreExport::Eleves) {
        r.Etat = TResultatImport::Refuse;
        r.Message = MessageRacineRefusee(TGenreExport::Eleves, racineDocument);
        return r;
    }
    TPlacesEleves& places = classes.Places;
    const bool ignorerSortis = ctx.Options && ctx.Options->IgnorerElevesSortis;
    // Inactive pupils out first: identifiers shared are counted among the others.
    TControleEleves controle;
    bool textesNommables = false;
    for (TPasseEleves::TLu& lu : eleves.Lus) {
        const QString cle = MajusculesASCII(lu.U->Groupes);
        // The students database parks its inactive pupils in a class of that name.
        if (ignorerSortis && places.NombreClasses(cle) == 1 &&
            MemeTexte(places.PremiereClasse(cle), QStringLiteral("Inactifs"))) {
            ++nouveaux.NbElevesSortis;
            eleves.Sortis.insert(cle);
            lu.U.reset();
            continue;
        }
        if (complet)
            controle.Compter(lu.U->ID);
        textesNommables = textesNommables || cle.startsWith(QLatin1String("M. ")) || cle.startsWith(QLatin1String("MME "));
    }
    places.SuivreTextesDonnes(textesNommables);
    TListesPartagees<QString> groupesPartages;
    TListesPartagees<TUtilisateur::TOption> optionsPartagees;
    // The checks run while the tree can still be put back: a stop asked for during them is heard.
    for (TPasseEleves::TLu& lu : eleves.Lus) {
        if (!lu.U)
            continue;
        std::unique_ptr<TUtilisateur>& U = lu.U;
        TEleveControle c;
        c.EleveId = U->Groupes;
        c.IdNational = U->ID;
        c.Nom = U->Nom;
        c.Prenom = U->Prenom;
        c.DateNaissance = lu.DateNaissance;
        c.CodeSexe = lu.CodeSexe;
        c.DateSortie = lu.DateSortie;
        c.Texte = lu.Texte;
        const QString cle = MajusculesASCII(c.EleveId);
        // Only a point names them, and only when there are several.
        if (complet && places.NombreClasses(cle) > 1)
            c.Classes = places.Classes(cle);
        U->GroupesEleve = groupesPartages.Partager(classes.Groupes.Prendre(c.EleveId));
        U->OptionsEleve = optionsPartagees.Partager(options.Options.Prendre(c.EleveId));
        c.Groupes = U->GroupesEleve;
        if (const TNoeud* classe = AjouteEleve(places, cle, std::move(U), c.Texte))
            c.Classe = classe->Texte();
        if (complet)
            controle.Controler(c, r.Points);
        if (ctx.Pomper(lus)) {
            r.Points.clear();
            r.Etat = TResultatImport::Annule;
            return r;
        }
    }
    RetirerSortis(places.Eleves(), eleves.Sortis, nouveaux);
    nouveaux.Groupes = classes.Groupes.Distincts;
    // The pupils' group goes in whole, where it always stood before the sort.
    if (std::unique_ptr<TNoeud> groupe = places.Prendre())
        racine->InsererEnfant(0, std::move(groupe));
    remplacement.Valider();
    compteurs = nouveaux;
    racine->TrierRecursif();
    r.Message = compteurs.Resume();
    return r;
}

TResultatImport ImporterFichierEleves(const TContexteImport& ctx, const QString& chemin, TCompteursEleves& compteurs)
{
    return ImporterEleves(ctx, OuvrirSourceEleves(chemin), compteurs);
}
