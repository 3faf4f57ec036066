#pragma once
// The small dialog that edits one discipline record.
#include <QDialog>

class QLineEdit;
class QPushButton;
struct TDiscco;

class TFicheEditionDiscipline : public QDialog {
    Q_OBJECT
public:
    explicit TFicheEditionDiscipline(QWidget* parent = nullptr);

    // Shows the record modally; however the dialog closes, the boxes go back
    // into the record. True only when closed with OK during this showing.
    bool Execute(TDiscco& record);

    // The two halves of Execute, around the modal display.
    void Charger(const TDiscco& record);
    void Restituer(TDiscco& record) const;

    bool ResultatEdition = false;
    QLineEdit* ECode = nullptr;
    QLineEdit* EDiscipline = nullptr;
    QLineEdit* EAbreviation = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void btnOKClick();
    void btnAnnulerClick();
};
