/*
 * Implements the shared look: registering the compiled-in pictures, fitting a remembered window
 * onto the screens, painting a widget's background pale blue, building the tree and menu icons
 * from resource paths, drawing an open menu title's icon back, and putting no-break spaces beside
 * French punctuation.
 */
#include "gui/Apparence.h"
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QWidget>

// Outside any namespace, as the resource system requires.
static void ChargerRessources() { Q_INIT_RESOURCE(resources); }

void InitialiserRessources() { ChargerRessources(); }

QRect PlaceDansLesEcrans(const QRect& fenetre, const QList<QRect>& ecrans)
{
    if (ecrans.isEmpty() || fenetre.isEmpty())
        return fenetre;
    const auto aire = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    // Screens do not overlap: seen whole when its parts on them add up to it.
    qint64 vue = 0, meilleure = 0;
    // The primary screen is the fallback: if no screen overlaps the window, meilleure stays 0 and
    // this choice stands.
    QRect ecran = ecrans.first();
    for (const QRect& e : ecrans) {
        const qint64 partie = aire(fenetre.intersected(e));
        vue += partie;
        if (partie > meilleure) {
            meilleure = partie;
            ecran = e;
        }
    }
    if (vue >= aire(fenetre))
        return fenetre;
    // Example: a 400x300 window at x=1800 on one 1920x1080 screen shows 120x300 of itself, so it
    // keeps its size and its left is bounded to 1920-400 = 1520. The size is cut to the screen's
    // first, so each qBound's lower bound never passes its upper one.
    QRect r(fenetre.topLeft(), fenetre.size().boundedTo(ecran.size()));
    r.moveLeft(qBound(ecran.left(), r.left(), ecran.right() - r.width() + 1));
    r.moveTop(qBound(ecran.top(), r.top(), ecran.bottom() - r.height() + 1));
    return r;
}

void AppliquerFond(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, CouleurFond);
    p.setColor(QPalette::Base, CouleurFond);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Tree icons are named with two digits (3 gives 03.png); menu icons are not padded.
QIcon IconeArbre(int index) { return QIcon(QStringLiteral(":/images/arbre/%1.png").arg(index, 2, 10, QChar(u'0'))); }

QIcon IconeMenu(int index) { return QIcon(QStringLiteral(":/images/menu/%1.png").arg(index)); }

void TStyleBarreMenus::drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                                   const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, p, widget);
    const auto* titre = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Only the title of the open menu, selected and pressed, is drawn over. Its icon is centred on
    // top of what the base style painted.
    if (element != CE_MenuBarItem || !titre || titre->icon.isNull()
        || !(titre->state & State_Selected) || !(titre->state & State_Sunken))
        return;
    const int taille = pixelMetric(PM_SmallIconSize, option, widget);
    const QPixmap image = titre->icon.pixmap(QSize(taille, taille), p->device()->devicePixelRatio());
    drawItemPixmap(p, titre->rect, Qt::AlignCenter, image);
}

QString TexteAffiche(QString texte)
{
    // The loop starts at 1 because each step looks at the previous character. In "Oui ?" the blank
    // before "?" becomes a no-break space. In "« mot" the blank after "«" does.
    for (qsizetype i = 1; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        if ((c == u':' || c == u';' || c == u'!' || c == u'?' || c == u'»') && texte.at(i - 1) == u' ')
            texte[i - 1] = QChar(0x00A0);
        else if (c == u' ' && texte.at(i - 1) == u'«')
            texte[i] = QChar(0x00A0);
    }
    return texte;
}
