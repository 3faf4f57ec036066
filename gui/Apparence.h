#pragma once
// The look the window's parts share: background colour, pictures, menu bar
// style, French typography of the texts shown, a place on the screens.
#include <QColor>
#include <QIcon>
#include <QProxyStyle>

class QWidget;

// A text as the window shows it: the blank before : ; ! ? » and after « becomes
// a no-break space, as French typography wants. Texts shared with the command line and
// the files keep their plain blanks; only what the window shows goes through this.
QString TexteAffiche(QString texte);

// A remembered window rectangle put back where the screens (their available
// rectangles, the first the primary) show it whole: unchanged when it already
// is, else on the screen that shows most of it (the primary when none), as
// large as that screen at most.
QRect PlaceDansLesEcrans(const QRect& fenetre, const QList<QRect>& ecrans);

// The pale blue shared by the tree, the pages and the secondary windows.
inline const QColor CouleurFond(233, 241, 250);
void AppliquerFond(QWidget* w);

// The pictures are compiled into a static library: register them before use.
void InitialiserRessources();
// The sixteen tree icons (Images::…) and the four menu icons, by index.
QIcon IconeArbre(int index);
QIcon IconeMenu(int index);

// Some styles (Fusion) paint an open menu's title over with the highlight and
// write back only its text: a menu shown by its icon alone would go blank.
class TStyleBarreMenus : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override;
};
