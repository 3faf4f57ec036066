#pragma once
// The outcome of a comparison with an earlier export: its four lists, each in
// a tab with its count, each of which can be saved as a CSV file.
#include "directory/Comparaison.h"
#include <QDialog>
#include <array>

class IDialogues;
class QPushButton;
class QTabWidget;
class QTreeWidget;
struct TOptions;

class TFenetreComparaison : public QDialog {
    Q_OBJECT
public:
    // fichier: the earlier export, named in the heading. The options are read
    // at each export; dossierCSV is where the save dialog opens, and is kept.
    TFenetreComparaison(TComparaison comparaison, const QString& fichier, IDialogues* dialogues,
                        const TOptions* options, QString* dossierCSV, QWidget* parent = nullptr);

    const TComparaison& Comparaison() const { return m_comparaison; }
    QTabWidget* Onglets() const { return m_onglets; }
    QTreeWidget* Liste(TListeComparaison liste) const { return m_listes[liste]; }
    QPushButton* BoutonExporter(TListeComparaison liste) const { return m_boutons[liste]; }

public slots:
    // The list to a CSV file chosen by the user, then the export's box.
    void ExporterListe(TListeComparaison liste);

private:
    QWidget* CreerOnglet(TListeComparaison liste);

    TComparaison m_comparaison;
    IDialogues* m_dialogues;
    const TOptions* m_options;
    QString* m_dossierCSV;
    QTabWidget* m_onglets = nullptr;
    std::array<QTreeWidget*, NbListesComparaison> m_listes{};
    std::array<QPushButton*, NbListesComparaison> m_boutons{};
};
