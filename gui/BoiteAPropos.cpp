/*
 * Builds the About box on the shared pale blue background. The logo is on the left, with the
 * product name in large bold Arial Black and the version stacked beside it. Below them come the
 * notice in bold navy, the licence, and a centred OK button that closes the box as accepted.
 */
#include "gui/BoiteAPropos.h"
#include "gui/Apparence.h"
#include "settings/Version.h"
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

TBoiteAPropos::TBoiteAPropos(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("À propos de…"));
    AppliquerFond(this);

    auto* logo = new QLabel;
    logo->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));

    auto* produit = new QLabel(NomProduit);
    QFont f(QStringLiteral("Arial Black"));
    f.setPixelSize(24);
    f.setBold(true);
    produit->setFont(f);

    auto* version = new QLabel(QStringLiteral("V") + VersionTexte);
    version->setAlignment(Qt::AlignCenter);

    auto* notice = new QLabel(NoticeProduit);
    QFont g = notice->font();
    g.setBold(true);
    notice->setFont(g);
    notice->setStyleSheet(QStringLiteral("color: navy;"));
    notice->setToolTip(NoticeProduit);
    notice->setAlignment(Qt::AlignCenter);

    auto* licence = new QLabel(LicenceProduit);
    licence->setAlignment(Qt::AlignCenter);

    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok);
    boutons->setCenterButtons(true);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grille = new QGridLayout(this);
    // The logo spans rows 0 and 1, top-aligned, so that the name and the version sit one above the
    // other at its right.
    grille->addWidget(logo, 0, 0, 2, 1, Qt::AlignTop);
    grille->addWidget(produit, 0, 1);
    grille->addWidget(version, 1, 1);
    grille->addWidget(notice, 2, 0, 1, 2);
    grille->addWidget(licence, 3, 0, 1, 2);
    grille->addWidget(boutons, 4, 0, 1, 2);
    // With the fixed-size hint given to QDialog, the box keeps the size its contents ask for and
    // cannot be resized.
    grille->setSizeConstraint(QLayout::SetFixedSize);
}
