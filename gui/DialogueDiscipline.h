#pragma once
// The small dialog that edits one discipline record. OK needs a code; each box
// takes no more characters than the table stores.
#include <QDialog>
#include <functional>

class IDialogues;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
struct TDiscco;

class TDialogueDiscipline : public QDialog {
    Q_OBJECT
public:
    explicit TDialogueDiscipline(IDialogues* dialogues, QWidget* parent = nullptr);

    // Tells whether a code (trimmed, without "<" and ">") is already taken by
    // another row; such a code is refused with a message and the dialog stays open.
    void DefinirCodePris(std::function<bool(const QString&)> codePris) { m_codePris = std::move(codePris); }

    // Shows the record modally; however the dialog closes, the boxes go back
    // into the record. True only when closed with OK during this showing.
    bool Editer(TDiscco& record);

    // The two halves of Editer, around the modal display.
    void Charger(const TDiscco& record);
    void Restituer(TDiscco& record) const;

    QLineEdit* ChampCode() const { return m_code; }
    QLineEdit* ChampDiscipline() const { return m_discipline; }
    QLineEdit* ChampAbreviation() const { return m_abreviation; }
    // Under a field: what a paste longer than it lost; hidden otherwise.
    QLabel* AvisLongueur(QLineEdit* champ) const;
    QDialogButtonBox* Boutons() const { return m_boutons; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // A field, what the table keeps of it, and its text before the edit in
    // progress (textEdited comes before textChanged).
    struct TChamp {
        QLineEdit* Champ;
        int Capacite;
        QLabel* Avis;
        QString Avant;
    };
    // Control characters to blanks; what goes past the capacity cut from what was inserted.
    void Corriger(TChamp& c, const QString& texte);
    QString Code() const;
    void ActiverOK();

    IDialogues* m_dialogues;
    std::function<bool(const QString&)> m_codePris;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_discipline = nullptr;
    QLineEdit* m_abreviation = nullptr;
    QDialogButtonBox* m_boutons = nullptr;
    TChamp m_champs[3] = {};
};
