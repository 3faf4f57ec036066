/*
 * Shows how the loaded persons differ from an earlier export. A header names the file, the points
 * to check appear in orange when there are any, and then comes one tab per comparison list, with
 * its row count in the tab title. CreerOnglet builds each tab: a table of the list's rows and an
 * export button, both stored in m_listes and m_boutons by list index. ExporterListe asks for a CSV
 * file, remembers its folder in the caller-owned *m_dossierCSV, writes the list in the CSV format
 * drawn from the options, and reports the outcome through IDialogues.
 */
#include "gui/FenetreComparaison.h"
#include "export/ExportComparaison.h"
#include "gui/Apparence.h"
#include "gui/Dialogues.h"
#include "settings/Options.h"
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Only these two lists carry an old and a new value, and they get two more columns.
bool EstChangement(TListeComparaison liste)
{
    return liste == ChangementsClasse || liste == ChangementsIdentite;
}

} // namespace

TFenetreComparaison::TFenetreComparaison(TComparaison comparaison, const QString& fichier, IDialogues* dialogues,
                                         const TOptions* options, QString* dossierCSV, QWidget* parent)
    : QDialog(parent), m_comparaison(std::move(comparaison)), m_dialogues(dialogues), m_options(options),
      m_dossierCSV(dossierCSV)
{
    const bool eleves = m_comparaison.Genre == TGenreComparaison::Eleves;
    setWindowTitle(eleves ? QStringLiteral("Comparaison des élèves avec un export précédent")
                          : QStringLiteral("Comparaison des personnels avec un export précédent"));
    auto* disposition = new QVBoxLayout(this);
    auto* entete = new QLabel(
        (eleves ? QStringLiteral("Élèves chargés comparés avec l'export précédent\u00A0:\n%1")
                : QStringLiteral("Personnels chargés comparés avec l'export précédent\u00A0:\n%1"))
            .arg(QDir::toNativeSeparators(fichier)));
    entete->setTextInteractionFlags(Qt::TextSelectableByMouse);
    disposition->addWidget(entete);
    // With no points to check, the orange block is left out entirely.
    if (!m_comparaison.Points.isEmpty()) {
        QStringList lignes;
        for (const TPointAVerifier& p : m_comparaison.Points)
            lignes << QStringLiteral("Attention\u00A0: ") + TexteAffiche(LignePoint(p));
        auto* points = new QLabel(lignes.join(u'\n'));
        points->setWordWrap(true);
        points->setTextInteractionFlags(Qt::TextSelectableByMouse);
        points->setStyleSheet(QStringLiteral("color: #a05000;"));
        disposition->addWidget(points);
    }
    m_onglets = new QTabWidget;
    // Tabs follow the list enum from 0 to NbListesComparaison - 1; a list of 12 rows gets a title
    // such as "Title (12)".
    for (int i = 0; i < NbListesComparaison; ++i) {
        const auto liste = TListeComparaison(i);
        m_onglets->addTab(CreerOnglet(liste),
                          QStringLiteral("%1 (%2)").arg(TitreListe(liste)).arg(m_comparaison.Listes[liste].size()));
    }
    disposition->addWidget(m_onglets, 1);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    disposition->addWidget(boutons);
    resize(900, 520);
}

QWidget* TFenetreComparaison::CreerOnglet(TListeComparaison liste)
{
    const bool changement = EstChangement(liste);
    auto* vue = new QTreeWidget;
    vue->setRootIsDecorated(false);
    vue->setUniformRowHeights(true);
    vue->setAlternatingRowColors(true);
    vue->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The second column is Classe for pupils and Groupe for staff; for staff it shows group A,
    // subgroup B as "A / B".
    QStringList titres{QStringLiteral("Personne"),
                       m_comparaison.Genre == TGenreComparaison::Eleves ? QStringLiteral("Classe")
                                                                        : QStringLiteral("Groupe"),
                       QStringLiteral("Clé")};
    if (changement)
        titres << QStringLiteral("Ancienne valeur") << QStringLiteral("Nouvelle valeur");
    vue->setHeaderLabels(titres);
    // Rows are built first and added in one call, after reserving room for the whole list.
    QList<QTreeWidgetItem*> lignes;
    lignes.reserve(m_comparaison.Listes[liste].size());
    for (const TLigneComparaison& l : m_comparaison.Listes[liste]) {
        const TPersonneComparee& p = l.Personne;
        QStringList colonnes{p.Texte,
                             m_comparaison.Genre == TGenreComparaison::Eleves ? p.SousGroupe
                                                                              : p.Groupe + QStringLiteral(" / ") + p.SousGroupe,
                             p.Cle};
        if (changement)
            colonnes << l.AncienneValeur() << l.NouvelleValeur();
        lignes << new QTreeWidgetItem(colonnes);
    }
    vue->addTopLevelItems(lignes);
    // Widths are fitted to the contents once, after every row is in.
    for (int c = 0; c < titres.size(); ++c)
        vue->resizeColumnToContents(c);
    m_listes[liste] = vue;

    auto* bouton = new QPushButton(QStringLiteral("Exporter la liste au format CSV…"));
    // An empty list leaves its button disabled; ExporterListe still checks for that case.
    bouton->setEnabled(!m_comparaison.Listes[liste].isEmpty());
    connect(bouton, &QPushButton::clicked, this, [this, liste] { ExporterListe(liste); });
    m_boutons[liste] = bouton;

    auto* page = new QWidget;
    auto* disposition = new QVBoxLayout(page);
    disposition->addWidget(vue, 1);
    disposition->addWidget(bouton, 0, Qt::AlignRight);
    return page;
}

void TFenetreComparaison::ExporterListe(TListeComparaison liste)
{
    if (m_comparaison.Listes[liste].isEmpty()) {
        m_dialogues->Erreur(this, MessageRienAExporter);
        return;
    }
    const QString fichier = FichierAEnregistrerOuRemplacer(
        m_dialogues, this, QStringLiteral("Choisir le fichier CSV de la liste «\u00A0%1\u00A0»").arg(TitreListe(liste)),
        QStringLiteral("Fichier CSV|*.CSV|Fichier texte|*.TXT|Tous les fichiers|*.*"),
        NomFichierListe(m_comparaison.Genre, liste), QStringLiteral("CSV"), m_dossierCSV ? *m_dossierCSV : QString());
    if (fichier.isEmpty())
        return;
    // The folder is remembered as soon as a file is chosen, even if the export then fails.
    if (m_dossierCSV)
        *m_dossierCSV = QFileInfo(fichier).absolutePath();
    const TResultatExport r =
        ExporterListeCSV(m_comparaison, liste, FormatCSV(m_options ? *m_options : TOptions()), fichier);
    if (r.Etat == TResultatExport::Reussi)
        m_dialogues->Information(this, r.Message);
    else
        m_dialogues->Erreur(this, r.Message);
}
