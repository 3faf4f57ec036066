#pragma once
// The dialog of the account settings: login pattern and length, mail domain,
// LDAP base. OK refuses a value the settings do not take, with its message.
#include "settings/Options.h"
#include <QDialog>

class IDialogues;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QSpinBox;

class TDialogueReglagesComptes : public QDialog {
    Q_OBJECT
public:
    explicit TDialogueReglagesComptes(IDialogues* dialogues, QWidget* parent = nullptr);

    // Shows the settings modally; true, and reglages changed, only when closed with OK.
    bool Editer(TReglagesComptes& reglages);

    // The two halves of Editer, around the modal display.
    void Charger(const TReglagesComptes& reglages);
    // The settings as OK last took them.
    const TReglagesComptes& Reglages() const { return m_reglages; }

    QComboBox* ChampModele() const { return m_modele; }
    QSpinBox* ChampLongueur() const { return m_longueur; }
    QLineEdit* ChampDomaine() const { return m_domaine; }
    QLineEdit* ChampBaseLDAP() const { return m_base; }
    QDialogButtonBox* Boutons() const { return m_boutons; }

public slots:
    void accept() override;

private:
    IDialogues* m_dialogues;
    TReglagesComptes m_reglages;
    QComboBox* m_modele = nullptr;
    QSpinBox* m_longueur = nullptr;
    QLineEdit* m_domaine = nullptr;
    QLineEdit* m_base = nullptr;
    QDialogButtonBox* m_boutons = nullptr;
};
