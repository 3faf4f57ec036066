#pragma once
// The About box: product name, version and notice.
#include <QDialog>

class QLabel;
class QPushButton;

class TFicheAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFicheAbout(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* lversion = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* btnOK = nullptr;
};
