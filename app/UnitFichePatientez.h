#pragma once
// The wait window shown while an import runs, with its turning hourglass.
#include <QDialog>

class QLabel;
class QTimer;

class TFichePatientez : public QDialog {
    Q_OBJECT
public:
    explicit TFichePatientez(QWidget* parent = nullptr);

    void Montrer();
    void Fermer();
    void Timer1Timer();
    static void AfficheSablier(QLabel* image, int n);

    int EtapeSablier = 1;
    int DerniereImage = 0; // frame last drawn, for tests
    QLabel* Image1 = nullptr;
    QLabel* Msg = nullptr;
    QTimer* Timer1 = nullptr;
};
