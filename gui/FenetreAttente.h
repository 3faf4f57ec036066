#pragma once
// The wait window shown while an import runs, with its turning hourglass, the
// number of persons read so far and a button that stops the import.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class TFenetreAttente : public QDialog {
    Q_OBJECT
public:
    explicit TFenetreAttente(QWidget* parent = nullptr);

    // Shown and painted whole before returning, so that it is complete before
    // the import holds the event loop.
    void Montrer();
    void Fermer();

    void AfficherNombre(int personnesLues);
    // The window was asked to close: it will once the import ends.
    void AnnoncerFermeture();
    bool FermetureAnnoncee() const;
    // Annuler or Escape was pressed since Montrer. The close box only hides the
    // window: the import goes on.
    bool Interrompu() const { return m_interrompu; }

    // The hourglass's next frame, as its timer shows it.
    void AvancerSablier();
    // The frame last drawn (1 to 8) and whether it turns.
    int ImageSablier() const { return m_imageAffichee; }
    bool SablierTourne() const;
    QPixmap Sablier() const;
    QPushButton* BoutonAnnuler() const { return m_boutonAnnuler; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AfficherSablier(int n);
    void Interrompre();

    QLabel* m_sablier = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_nombre = nullptr;
    QLabel* m_fermeture = nullptr;
    QPushButton* m_boutonAnnuler = nullptr;
    QTimer* m_minuteur = nullptr;
    int m_etapeSablier = 1;
    int m_imageAffichee = 0;
    bool m_interrompu = false;
};
