#pragma once
// Points to check after an import: what an account tool would trip over, named
// person by person, without refusing the file. Each check costs one pass over
// what the import read, plus a hash lookup per person.
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

struct TPointAVerifier {
    enum TGenre {
        IdentifiantPartage,  // two or more persons share one identifier
        SansIdentifiant,     // a pupil without ID_NATIONAL
        DateNaissance,       // a pupil's birth date missing or not a date
        CodeSexe,            // a sex code other than 1 or 2: titled "M."
        NomIncomplet,        // no surname, or no first name
        SansClasse,          // a pupil read but placed in no class
        PlusieursClasses,    // a pupil listed in several classes
        DateSortie,          // a DATE_SORTIE that is not a date: the pupil is kept
        SansFonction,        // a staff person without FONCTION, placed under "?"
        SansDiscipline,      // a teacher without discipline, placed under "?"
        EnseignantInconnu,   // a service's teacher ID that matches no person
        EtablissementDifferent, // the two files are of different establishments
        ProfPrincipalSansDivision, // head teacher of a class that no division of the file names
        GroupeInconnu,         // a pupils' group that the staff file does not list
        SansLogin              // a person the account tools cannot name: key empty or shared, nothing to fold
    };
    TGenre Genre;
    QString Personne;    // as the tree shows it; may be empty
    QString Groupe;      // class, or group and sub-group; may be empty
    QString Identifiant; // the identifier concerned, with its field's name
    QString Message;     // what is wrong
};

// A flood of values or one huge identifier must not make a point as large as
// the file: a value shown is cut after this many characters, with "…"...
constexpr int LongueurMaxValeurPoint = 80;
// ...and a list shows this many values, then "… et N autres".
constexpr int ValeursMaxParPoint = 10;
QString Abrege(const QString& valeur);
QString ListeAbregee(const QStringList& valeurs);

// Asked before each person checked; true stops the checks, which then return
// what they found so far.
using TArretControles = std::function<bool()>;

// "Personne (Groupe), Identifiant : Message", leaving out what is empty.
QString LignePoint(const TPointAVerifier& point);
// One line per point, each ended by a line feed.
QString TextePoints(const QList<TPointAVerifier>& points);
// "1 point à vérifier", "3 points à vérifier".
QString NombrePointsAVerifier(qsizetype nombre);

// What the students import knows of one ELEVE it kept, once placed or not.
struct TEleveControle {
    QString EleveId, IdNational;
    QString Nom, Prenom;
    QString DateNaissance; // trimmed, as read
    QString CodeSexe;      // trimmed, as read
    QString DateSortie;    // trimmed, as read; empty when absent
    QString Texte;         // the node's text
    QString Classe;        // the class that took the record; empty when none did
    QStringList Classes;   // every class listing its ELEVE_ID, in tree order, when there are several
    QStringList Groupes;   // its groups (structures of type G)
};
// The pupils' checks, one pupil at a time, so that nothing is kept for them:
// every pupil kept is counted first, then each is checked.
class TControleEleves {
public:
    void Compter(const QString& idNational);
    // Appends the pupil's points.
    void Controler(const TEleveControle& eleve, QList<TPointAVerifier>& points) const;

private:
    QHash<QString, int> m_parIne; // pupils by ID_NATIONAL, same-text rule
};

// One staff person placed by the staff import.
struct TPersonnelControle {
    QString Id, Fonction;
    bool Professeur = false;
    bool AvecDiscipline = false;
    QString Texte;  // the node's text
    QString Groupe; // "category / sub-group"
    QStringList ProfPrincipalDe;
};
// A service's teacher ID that found no person, with the classes it named.
struct TServiceInconnu {
    QString Id;
    QStringList Classes;
};
QList<TPointAVerifier> ControlerPersonnels(const std::vector<TPersonnelControle>& personnes,
                                           const std::vector<TServiceInconnu>& services,
                                           const TArretControles& arreter = {});

struct TNomenclatures;
// Each class headed that no DIVISION of the staff file names.
QList<TPointAVerifier> ControlerProfesseursPrincipaux(const std::vector<TPersonnelControle>& personnes,
                                                      const TNomenclatures& nomenclatures);
// Each pupils' group (distinct codes) that the staff file does not list; call
// it only when both files are loaded.
QList<TPointAVerifier> ControlerGroupesEleves(const QStringList& groupes, const TNomenclatures& nomenclatures);

// Both establishment codes known and different: one point; none otherwise.
QList<TPointAVerifier> ControlerEtablissement(const QString& uajEleves, const QString& uajPersonnels);
