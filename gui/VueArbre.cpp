#include "gui/VueArbre.h"
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

void TVueArbre::mousePressEvent(QMouseEvent* e)
{
    // A right click selects the node under the pointer, so that its popup is about
    // that node; on empty space it changes nothing.
    if (e->button() == Qt::RightButton) {
        const QModelIndex i = indexAt(e->position().toPoint());
        if (i.isValid() && selectionModel())
            selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        e->accept();
        return;
    }
    QTreeView::mousePressEvent(e);
}

QPoint TVueArbre::PositionMenuClavier() const
{
    const QModelIndexList s = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    const QRect r = s.isEmpty() ? QRect() : visualRect(s.first());
    const QPoint local = r.isValid() && viewport()->rect().intersects(r) ? r.bottomLeft() + QPoint(r.height(), 0)
                                                                         : QPoint(0, 0);
    return viewport()->mapToGlobal(local);
}

void TVueArbre::keyPressEvent(QKeyEvent* e)
{
    const bool menu = e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier);
    if (menu) {
        // Some platforms send their own context menu event for the Menu key, just before the key itself.
        if (!std::exchange(m_menuClavierOuvert, false))
            emit MenuDemande(PositionMenuClavier());
        e->accept();
        return;
    }
    m_menuClavierOuvert = false;
    // The keypad's Enter comes with the keypad modifier.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emit DetailDemande();
        e->accept();
        return;
    }
    QTreeView::keyPressEvent(e);
}

void TVueArbre::contextMenuEvent(QContextMenuEvent* e)
{
    if (e->reason() == QContextMenuEvent::Keyboard) {
        m_menuClavierOuvert = true;
        emit MenuDemande(PositionMenuClavier());
    } else if (indexAt(e->pos()).isValid()) {
        emit MenuDemande(e->globalPos());
    }
    e->accept();
}
