/*
 * The tab listing the points to check after imports, with buttons to copy them or save them to a
 * text file. The pupils' and staff points are kept in separate lists, each replaced only by an
 * import of its own kind. Establishment-mismatch and unknown-group points are rebuilt from
 * whatever list arrives last. Each update rewrites the text, enables the buttons only when there
 * are points, and emits the new count.
 */
#include "gui/OngletControles.h"
#include "gui/Apparence.h"
#include "gui/Dialogues.h"
#include "platform/EcritureFichier.h"
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TOngletControles::TOngletControles(IDialogues* dialogues, QString* dossier, QWidget* parent)
    : QWidget(parent), m_dialogues(dialogues), m_dossier(dossier)
{
    AppliquerFond(this);
    m_liste = new QPlainTextEdit;
    m_liste->setReadOnly(true);
    m_liste->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_liste->setPlaceholderText(QStringLiteral("Aucun point à vérifier."));
    m_copier = new QPushButton(QStringLiteral("Copier"));
    m_enregistrer = new QPushButton(QStringLiteral("Enregistrer…"));
    connect(m_copier, &QPushButton::clicked, this, &TOngletControles::Copier);
    connect(m_enregistrer, &QPushButton::clicked, this, &TOngletControles::Enregistrer);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(m_copier);
    boutons->addWidget(m_enregistrer);
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(m_liste, 1);
    disposition->addLayout(boutons);
    // The initial call with Inconnu and no points sets up the empty display and disabled buttons.
    DefinirPoints(TGenreImport::Inconnu, {});
}

void TOngletControles::DefinirPoints(TGenreImport genre, const QList<TPointAVerifier>& points)
{
    // Each point goes to exactly one list according to its Genre.
    QList<TPointAVerifier> propres;
    m_etablissement.clear();
    m_groupesInconnus.clear();
    for (const TPointAVerifier& p : points)
        (p.Genre == TPointAVerifier::EtablissementDifferent ? m_etablissement
         : p.Genre == TPointAVerifier::GroupeInconnu        ? m_groupesInconnus
                                                            : propres)
            << p;
    // With Inconnu, neither kind's list changes, but the two shared lists are still emptied.
    if (genre == TGenreImport::Eleves)
        m_eleves = propres;
    else if (genre == TGenreImport::Personnels)
        m_personnels = propres;

    // For example, 3 pupils' points kept from before plus 2 staff points from this call give a
    // count of 5.
    const QList<TPointAVerifier> tous = Points();
    m_liste->setPlainText(TexteAffiche(TextePoints(tous)));
    m_copier->setEnabled(!tous.isEmpty());
    m_enregistrer->setEnabled(!tous.isEmpty());
    emit NombreChange(int(tous.size()));
}

QList<TPointAVerifier> TOngletControles::Points() const
{
    // The same order is used for display, copy and save.
    return m_eleves + m_groupesInconnus + m_personnels + m_etablissement;
}

void TOngletControles::Copier() { QGuiApplication::clipboard()->setText(TextePoints(Points())); }

void TOngletControles::Enregistrer()
{
    const QString fichier = FichierAEnregistrerOuRemplacer(
        m_dialogues, this, QStringLiteral("Choisir le fichier des points à vérifier"),
        QStringLiteral("Fichier texte|*.TXT|Tous les fichiers|*.*"), QStringLiteral("Points à vérifier.txt"),
        QStringLiteral("TXT"), m_dossier ? *m_dossier : QString());
    if (fichier.isEmpty())
        return;
    if (m_dossier)
        *m_dossier = QFileInfo(fichier).absolutePath();
    // The file is written atomically from the same text as Copier, in UTF-8.
    const TResultatEcriture r = EcrireFichierAtomique(fichier, TextePoints(Points()).toUtf8());
    if (!r.Reussi)
        m_dialogues->Erreur(this, RapportEchecEcriture(fichier, r.Code));
}
