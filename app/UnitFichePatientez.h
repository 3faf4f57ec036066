#pragma once
// The wait window shown while an import runs, with its turning hourglass, the
// number of persons read so far and a button that stops the import.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class TFichePatientez : public QDialog {
    Q_OBJECT
public:
    explicit TFichePatientez(QWidget* parent = nullptr);

    // Shown and painted whole before returning, so that it is complete before
    // the import holds the event loop.
    void Montrer();
    void Fermer();
    void Timer1Timer();
    static void AfficheSablier(QLabel* image, int n);

    void AfficherNombre(int personnesLues);
    // The window was asked to close: it will once the import ends.
    void AnnoncerFermeture();
    // Annuler was pressed since Montrer. The close box only hides the window:
    // the import goes on.
    bool Interrompu() const { return m_interrompu; }

    int EtapeSablier = 1;
    int DerniereImage = 0; // frame last drawn, for tests
    QLabel* Image1 = nullptr;
    QLabel* Msg = nullptr;
    QLabel* Nombre = nullptr;
    QLabel* Fermeture = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QTimer* Timer1 = nullptr;

private:
    void Interrompre();

    bool m_interrompu = false;
};
