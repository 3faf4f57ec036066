#pragma once
#include "directory/Arbre.h"
#include "directory/Controles.h"
#include "discco/Discco.h"
#include "settings/Options.h"
#include <QDate>
#include <QStringList>
#include <functional>

class TLecteurXML;
class TIndexPrenoms;
struct TUtilisateur;

// What an import needs of the program-wide state.
struct TContexteImport {
    TNoeud* NoeudEtablissement = nullptr;
    const TOptions* Options = nullptr;
    const TListeDiscco* ListeDiscco = nullptr;
    // The first-name reference list, asked for once at the start of each import.
    std::function<QStringList()> ListePrenoms;
    // Lets the event loop run while nodes are added, with the number of persons
    // read so far; may be empty. The GUI throttles it.
    std::function<void(int personnesLues)> Pompe;
    // Asked after each pump: true stops the import, which then puts the tree back.
    std::function<bool()> Interrompu;
    // The nodes an import may create and the records it may hold, far above
    // the largest establishment (a pupil counts a place and a record): a file
    // that asks for more is refused. Room for a hundred times a large school.
    int NoeudsMax = NoeudsMaxParDefaut;
    static constexpr int NoeudsMaxParDefaut = 1'500'000;
    // The bytes of text an import may keep (names, identifiers, classes, as held
    // in memory), far above the largest establishment's few tens of megabytes:
    // long names repeated are refused before memory runs out.
    qint64 OctetsTextesMax = OctetsTextesMaxParDefaut;
    static constexpr qint64 OctetsTextesMaxParDefaut = qint64(256) << 20;
    // The day against which DATE_SORTIE is compared; invalid: today, local time.
    QDate DateReference;
    // Read only to be compared with the tree: the checks and the pupils' groups
    // and options, which a comparison never looks at, are not made.
    bool PourComparaison = false;

    // Pumps; true when the import must stop.
    bool Pomper(int personnesLues) const
    {
        if (Pompe)
            Pompe(personnesLues);
        return Interrompu && Interrompu();
    }
};

// How an import command ended.
struct TResultatImport {
    enum TEtat {
        Reussi, // Message: the summary box
        Refuse, // the file could not be read or is not well-formed: Message is the error box; nothing changed
        Annule  // stopped by the user: nothing changed
    };
    TEtat Etat = Reussi;
    QString Message;
    // What a successful import found to check, person by person.
    QList<TPointAVerifier> Points;
};

// The first-name steps both readers share: first word of Prenom, its case,
// the accents of the three first names, then Prenom123.
void TerminerPrenoms(TUtilisateur& U, const TOptions& options, const TIndexPrenoms& prenoms);

// "Impossible d'ouvrir le fichier : %s\n%s"
QString MessageFichierIllisible(const QString& fichier, const QString& raison);
// The file, the line and column of its first fault, and the reason.
QString MessageXMLInvalide(const QString& fichier, const TLecteurXML& xml);
// The file would give the tree more than the budget of nodes.
QString MessageTropDeNoeuds(const QString& fichier, int noeudsMax);
// The file would make the import keep more text than its budget.
QString MessageTropDeTexte(const QString& fichier, qint64 octetsMax);
// Lets the import live while the reader reads: the pump runs before each slice
// of the document, also inside a long token; a stop asked for ends the reading.
void PomperPendantLecture(const TContexteImport& ctx, TLecteurXML& xml, const int& personnesLues);
