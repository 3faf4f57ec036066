#pragma once
// The small dialog that edits one discipline record.
#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
struct TDiscco;

class TDialogueDiscipline : public QDialog {
    Q_OBJECT
public:
    explicit TDialogueDiscipline(QWidget* parent = nullptr);

    // Shows the record modally; however the dialog closes, the boxes go back
    // into the record. True only when closed with OK during this showing.
    bool Editer(TDiscco& record);

    // The two halves of Editer, around the modal display.
    void Charger(const TDiscco& record);
    void Restituer(TDiscco& record) const;

    QLineEdit* ChampCode() const { return m_code; }
    QLineEdit* ChampDiscipline() const { return m_discipline; }
    QLineEdit* ChampAbreviation() const { return m_abreviation; }
    QDialogButtonBox* Boutons() const { return m_boutons; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* m_code = nullptr;
    QLineEdit* m_discipline = nullptr;
    QLineEdit* m_abreviation = nullptr;
    QDialogButtonBox* m_boutons = nullptr;
};
