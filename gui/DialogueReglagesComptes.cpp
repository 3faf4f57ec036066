/*
 * Builds the account-settings dialog and checks it on OK. It has a combo of login patterns keyed
 * by pattern name, a length spin box held to the settings' bounds, and two text boxes for the mail
 * domain and the LDAP base. Charger copies the settings into m_reglages and fills the boxes from
 * them. accept runs each box through DefinirReglageComptes on a trial TOptions and writes
 * m_reglages back only when all of them pass. Editer chains the two around exec, so the caller's
 * settings change only after an accept that succeeded.
 */
#include "gui/DialogueReglagesComptes.h"
#include "gui/Dialogues.h"
#include "settings/Configuration.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

TDialogueReglagesComptes::TDialogueReglagesComptes(IDialogues* dialogues, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_dialogues(dialogues)
{
    setWindowTitle(QStringLiteral("Réglages des comptes"));

    auto* logins = new QGroupBox(QStringLiteral("Logins"));
    auto* formulaireLogins = new QFormLayout(logins);
    m_modele = new QComboBox;
    // Each item shows the pattern name with a sample login and stores the bare name as its data;
    // Charger looks items up by that data and accept sends that data to the check, so the shown
    // text is never parsed.
    for (const auto& [modele, exemple] : {std::pair{TModeleLogin::PrenomNom, "jean.dupont"},
                                          std::pair{TModeleLogin::PNom, "j.dupont"},
                                          std::pair{TModeleLogin::NomPrenom, "dupont.jean"}})
        m_modele->addItem(QStringLiteral("%1 (%2)").arg(NomModeleLogin(modele), QLatin1String(exemple)),
                          NomModeleLogin(modele));
    m_longueur = new QSpinBox;
    m_longueur->setRange(TReglagesComptes::LongueurMinimale, TReglagesComptes::LongueurMaximale);
    m_longueur->setSuffix(QStringLiteral(" caractères"));
    formulaireLogins->addRow(QStringLiteral("&Modèle\u00A0:"), m_modele);
    formulaireLogins->addRow(QStringLiteral("&Longueur maximale\u00A0:"), m_longueur);

    auto* outils = new QGroupBox(QStringLiteral("Outils de comptes"));
    auto* formulaireOutils = new QFormLayout(outils);
    formulaireOutils->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The domain box is at least 40 average characters of the dialog's font wide.
    const int caractere = fontMetrics().averageCharWidth();
    m_domaine = new QLineEdit;
    m_domaine->setPlaceholderText(QStringLiteral("college-exemple.fr"));
    m_domaine->setMinimumWidth(caractere * 40);
    m_base = new QLineEdit;
    // The placeholder is the base that a default-built TReglagesComptes holds.
    m_base->setPlaceholderText(TReglagesComptes().BaseLDAP);
    formulaireOutils->addRow(QStringLiteral("&Domaine de messagerie\u00A0:"), m_domaine);
    formulaireOutils->addRow(QStringLiteral("&Base de l'annuaire LDAP\u00A0:"), m_base);

    m_boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(m_boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(logins);
    principal->addWidget(outils);
    principal->addWidget(m_boutons);
    // With the fixed-size hint above, the dialog keeps the size its layout asks for and cannot be
    // resized.
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

void TDialogueReglagesComptes::Charger(const TReglagesComptes& reglages)
{
    // Clears the result of an earlier showing, so result() reads Rejected until this showing ends
    // with OK.
    setResult(QDialog::Rejected);
    m_reglages = reglages;
    // A stored name that matches no item gives index -1 and no selection; accept then sends an
    // empty string as the model.
    m_modele->setCurrentIndex(m_modele->findData(NomModeleLogin(reglages.ModeleLogin)));
    m_longueur->setValue(reglages.LongueurLogin);
    m_domaine->setText(reglages.DomaineMessagerie);
    m_base->setText(reglages.BaseLDAP);
    m_modele->setFocus();
}

bool TDialogueReglagesComptes::Editer(TReglagesComptes& reglages)
{
    Charger(reglages);
    if (exec() != QDialog::Accepted)
        return false;
    // m_reglages holds what accept validated, so the caller's copy is overwritten only on OK.
    reglages = m_reglages;
    return true;
}

void TDialogueReglagesComptes::accept()
{
    // The same checks as the file and the command line; the first fault keeps the dialog open on its box.
    TOptions essai;
    // The trial starts from the loaded settings, so any field the dialog does not show keeps its
    // value; each successful call writes one field into essai.Comptes.
    essai.Comptes = m_reglages;
    const std::pair<const char*, QWidget*> champs[] = {
        {"ModeleLogin", m_modele}, {"LongueurLogin", m_longueur}, {"DomaineMessagerie", m_domaine}, {"BaseLDAP", m_base}};
    // The values are in the same order as champs; the length goes as decimal text, the form the
    // check takes.
    const QString valeurs[] = {m_modele->currentData().toString(), QString::number(m_longueur->value()),
                               m_domaine->text(), m_base->text()};
    for (size_t i = 0; i < std::size(champs); ++i) {
        QString erreur;
        if (!DefinirReglageComptes(essai, QLatin1String(champs[i].first), valeurs[i], &erreur)) {
            m_dialogues->Erreur(this, erreur);
            champs[i].second->setFocus();
            return;
        }
    }
    // Reached only when all four checks pass; a refused value leaves m_reglages as Charger set it.
    m_reglages = essai.Comptes;
    QDialog::accept();
}
