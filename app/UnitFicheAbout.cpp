/*
 * Builds the About dialog by hand at fixed positions in a fixed 355 by 113 box. It shows a logo,
 * the product name, the version, a notice, and an OK button that accepts the dialog.
 */
#include "app/UnitFicheAbout.h"
#include "app/UnitCouleurs.h"
#include "settings/Version.h"
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

TFicheAbout::TFicheAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("A propos de ..."));
    setFixedSize(355, 113);
    AppliquerFond(this);

    Image1 = new QLabel(this);
    Image1->setGeometry(8, 5, 48, 48);
    Image1->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));

    ProductName = new QLabel(NomProduit, this);
    QFont f(QStringLiteral("Arial Black"));
    f.setPixelSize(24);
    f.setBold(true);
    ProductName->setFont(f);
    ProductName->move(62, 5);
    // Sized after the 24-pixel bold font is set, so the label fits its larger text.
    ProductName->adjustSize();

    lversion = new QLabel(QStringLiteral("?"), this);
    lversion->move(152, 44);
    lversion->setText(QStringLiteral("V") + VersionTexte);
    lversion->adjustSize();

    Label1 = new QLabel(this);
    QFont g = Label1->font();
    g.setBold(true);
    Label1->setFont(g);
    Label1->setStyleSheet(QStringLiteral("color: navy;"));
    Label1->setText(NoticeProduit);
    // The tooltip repeats the notice, so text cut off by the 339-pixel width can still be read.
    Label1->setToolTip(NoticeProduit);
    Label1->setAlignment(Qt::AlignCenter);
    // Centred in the box around its designed place.
    Label1->setGeometry(8, 63, 339, 16);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setGeometry(152, 82, 81, 21);
    // As the default button, OK is pressed by Enter.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}
