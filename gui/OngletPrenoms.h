#pragma once
// The first-name tab: the reference list of accented first names, one a line,
// edited in place; the imports use it as it stands, and it can be saved.
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

class TOngletPrenoms : public QWidget {
    Q_OBJECT
public:
    explicit TOngletPrenoms(QWidget* parent = nullptr);

    void DefinirPrenoms(const QStringList& prenoms);
    // The editor's lines, exactly as typed.
    QStringList Prenoms() const;
    // Edited since set or saved.
    bool Modifiee() const;
    void MarquerEnregistree();

    QPlainTextEdit* Editeur() const { return m_editeur; }

private:
    QPlainTextEdit* m_editeur = nullptr;
    mutable QStringList m_prenoms;
    mutable bool m_prenomsAJour = false;
};
