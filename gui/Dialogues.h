#pragma once
// Every message box and file dialog of the windows goes through this, so that
// tests can answer them without a modal window.
#include "export/ExportComptes.h"
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class TDialogueDiscipline;
class TDialogueReglagesComptes;
struct TDiscco;
struct TReglagesComptes;

class IDialogues {
public:
    virtual ~IDialogues() = default;
    // Error box: error icon, title "Erreur", one OK button.
    virtual void Erreur(QWidget* parent, const QString& texte) = 0;
    // Information box: information icon, title "Informations", one OK button.
    virtual void Information(QWidget* parent, const QString& texte) = 0;
    // The same, with details shown on demand under the text.
    virtual void InformationDetaillee(QWidget* parent, const QString& texte, const QString& details) = 0;
    // Filters are written "Label|*.EXT|Label|*.*"; the dialogs open in dossier
    // (empty: the current folder). An empty result means cancelled.
    virtual QString FichierAOuvrir(QWidget* parent, const QString& titre, const QString& filtre,
                                   const QString& nomPropose, const QString& dossier) = 0;
    virtual QString FichierAEnregistrer(QWidget* parent, const QString& titre, const QString& filtre,
                                        const QString& nomPropose, const QString& extension,
                                        const QString& dossier) = 0;
    // A folder to write into; empty when cancelled.
    virtual QString Dossier(QWidget* parent, const QString& titre, const QString& dossier) = 0;
    // Question box: question icon, Oui and Non (the default); true for Oui.
    virtual bool Question(QWidget* parent, const QString& texte) = 0;
    // Files of a folder about to be replaced, one question for all, in the words
    // of TexteRemplacer: warning icon, Remplacer and Annuler (the default, also
    // Escape); true for Remplacer.
    virtual bool Remplacer(QWidget* parent, const QString& dossier, const QStringList& noms) = 0;
    // Unsaved changes: Enregistrer (the default), Ne pas enregistrer, Annuler (also Escape).
    enum TChoixEnregistrement { Enregistrer, NePasEnregistrer, Annuler };
    virtual TChoixEnregistrement QuestionEnregistrer(QWidget* parent, const QString& texte) = 0;
    // Shows the discipline dialog on a record; true when confirmed with OK.
    virtual bool EditerDiscipline(TDialogueDiscipline* dialogue, TDiscco& record) = 0;
    // Shows the account settings dialog; true, and reglages changed, when confirmed with OK.
    virtual bool EditerReglagesComptes(TDialogueReglagesComptes* dialogue, TReglagesComptes& reglages) = 0;
    // Shows a window modally (the About box).
    virtual void Modal(QWidget* fenetre) = 0;
    // The account tools to write files for, ticked in a list; empty when cancelled.
    virtual QList<TProfilComptes> ProfilsComptes(QWidget* parent) = 0;
};

// The real boxes and dialogs.
class TDialoguesStandard : public IDialogues {
public:
    void Erreur(QWidget* parent, const QString& texte) override;
    void Information(QWidget* parent, const QString& texte) override;
    void InformationDetaillee(QWidget* parent, const QString& texte, const QString& details) override;
    QString FichierAOuvrir(QWidget* parent, const QString& titre, const QString& filtre, const QString& nomPropose,
                           const QString& dossier) override;
    QString FichierAEnregistrer(QWidget* parent, const QString& titre, const QString& filtre,
                                const QString& nomPropose, const QString& extension, const QString& dossier) override;
    QString Dossier(QWidget* parent, const QString& titre, const QString& dossier) override;
    bool Question(QWidget* parent, const QString& texte) override;
    bool Remplacer(QWidget* parent, const QString& dossier, const QStringList& noms) override;
    TChoixEnregistrement QuestionEnregistrer(QWidget* parent, const QString& texte) override;
    bool EditerDiscipline(TDialogueDiscipline* dialogue, TDiscco& record) override;
    bool EditerReglagesComptes(TDialogueReglagesComptes* dialogue, TReglagesComptes& reglages) override;
    void Modal(QWidget* fenetre) override;
    QList<TProfilComptes> ProfilsComptes(QWidget* parent) override;
};

// "Fichier XML|*.XML|Tous les fichiers|*.*" -> Qt name filters, matching the extension in any case.
QStringList FiltresQt(const QString& filtre);

// The question before replacing files (names without their folder).
QString TexteRemplacer(const QString& dossier, const QStringList& noms);

// A file to write, asked for until the user picks one that does not exist or
// agrees to replace it (the save dialog itself never asks); empty when cancelled.
QString FichierAEnregistrerOuRemplacer(IDialogues* dialogues, QWidget* parent, const QString& titre,
                                       const QString& filtre, const QString& nomPropose, const QString& extension,
                                       const QString& dossier);
