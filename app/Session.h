#pragma once
// Program-wide state, shared by the window and the command-line tool: paths,
// options, discipline table, first-name list, the tree and the import figures.
#include "directory/ContexteImport.h"
#include "directory/ImportEleves.h"
#include "directory/ImportPersonnels.h"
#include "discco/Discco.h"
#include "settings/DossiersDonnees.h"
#include "settings/Options.h"
#include "text/Accents.h"
#include <QDate>
#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

class TSession {
public:
    // Start-up: configuration, discipline table, first-name list, root node.
    // Returns the text of the error box to show when DISCCO.XML is missing or
    // a data file is damaged, empty otherwise. Reads only.
    QString Demarrer(const TDossiersDonnees& dossiers);
    // The window's start-up from the executable's folder: chooses the data
    // folders, seeds the user's folder at the first start, then starts.
    QString Demarrer(const QString& dossierExecutable);

    // Takes the data folder for this session alone, so that a second window
    // cannot overwrite what this one saves. False when another live session
    // holds it: this one must then leave the data files as they are.
    bool VerrouillerDonnees();
    // Why a session that could not take the folder writes nothing, with who
    // holds it (computer, process, since when) when the lock says so.
    QString MessageDonneesOccupees() const;
    // Whether the holder cannot be checked from here, so that the user may take
    // the folder over: a window on another computer, or a lock older than a
    // day whose holder is not told.
    bool VerrouReprenable() const;
    // Takes the folder over from such a holder; true when this session now holds it.
    bool ReprendreDonnees();

    // Who holds the data folder, as its lock tells, once VerrouillerDonnees failed.
    struct TDetenteur {
        bool Connu = false; // the lock's content could be read
        QString Ordinateur, Programme;
        qint64 Processus = 0;
        QDateTime Depuis;   // the lock's time; invalid when unknown
    };
    TDetenteur Detenteur;

    // ":: Orvik PLEXA (ex TRAMEL) Export V%s :: %d utilisateur(s)", singular up to one
    QString Caption() const;

    TContexteImport Contexte(std::function<QStringList()> prenoms, std::function<void(int)> pompe = {},
                             std::function<bool()> interrompu = {}) const;

    // The two import commands once a file is chosen (see ImporterPersonnels, ImporterEleves).
    TResultatImport ImporterFichierPersonnels(const TContexteImport& ctx, const QString& fichier);
    TResultatImport ImporterFichierEleves(const TContexteImport& ctx, const QString& fichier);

    // What only the two files together show: establishment codes that differ,
    // pupils' groups that the staff file does not list.
    QList<TPointAVerifier> PointsEntreFichiers() const;

    // First top-level group with the same text; nullptr when none.
    TNoeud* GroupeRacine(const QString& texte) const;

    TDossiersDonnees Dossiers;
    // False for a run that never writes the data files (the command-line tool).
    bool EcritureDonnees = true;
    QString FichierDISCCO;
    QString FichierConfiguration;
    // The login registry: Logins.csv in the data folder unless the command line names another.
    QString FichierLogins;
    bool ConfigurationLue = false;
    TOptions Options;
    // The day departed pupils are judged against; invalid: the day of each import.
    QDate DateReference;
    TListeDiscco ListeDiscco;
    QStringList Prenoms;   // the list at start-up: built in, or the file's lines
    bool PrenomsDuFichier = false;
    // How the list's file was written; a list built in is written in UTF-8 with its mark.
    TEncodagePrenoms EncodagePrenoms;
    std::unique_ptr<TNoeud> Arbre;
    TNoeud* NoeudEtablissement = nullptr;
    // The files the imports read: no export replaces them.
    QStringList FichiersLus;

    std::unique_ptr<QLockFile> Verrou;
    QString FichierVerrou() const;

    TEtablissement Etablissement;
    TCompteursPersonnels CompteursPersonnels;
    TCompteursEleves CompteursEleves;
};
