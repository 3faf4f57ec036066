#pragma once
// The checks tab: the points to check left by the last staff import and the
// last students import, with the one comparing both establishments; they can be
// copied or saved as a text file.
#include "app/Lancement.h"
#include "directory/Controles.h"
#include <QWidget>

class IDialogues;
class QPlainTextEdit;
class QPushButton;

class TOngletControles : public QWidget {
    Q_OBJECT
public:
    // dossier: where the save dialog opens, then the folder chosen; may be null.
    TOngletControles(IDialogues* dialogues, QString* dossier, QWidget* parent = nullptr);

    // The points of a good import replace those of the previous import of its
    // kind; those comparing both files (establishments, pupils' groups) are the
    // latest import's, whichever its kind.
    void DefinirPoints(TGenreImport genre, const QList<TPointAVerifier>& points);
    // Pupils' points, then their groups unknown to the staff file, then staff's, then the establishments'.
    QList<TPointAVerifier> Points() const;

    QPlainTextEdit* Liste() const { return m_liste; }
    QPushButton* BoutonCopier() const { return m_copier; }
    QPushButton* BoutonEnregistrer() const { return m_enregistrer; }

public slots:
    void Copier();
    // The lines, in UTF-8, to a file chosen by the user.
    void Enregistrer();

signals:
    void NombreChange(int nombre);

private:
    IDialogues* m_dialogues;
    QString* m_dossier;
    QList<TPointAVerifier> m_eleves, m_groupesInconnus, m_personnels, m_etablissement;
    QPlainTextEdit* m_liste = nullptr;
    QPushButton* m_copier = nullptr;
    QPushButton* m_enregistrer = nullptr;
};
