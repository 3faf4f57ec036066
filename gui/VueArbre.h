#pragma once
// The users' tree view. A right click selects the node under the pointer and asks
// for its popup. Enter asks for the detail; the Menu key and Shift+F10 ask for
// the popup at the selected node.
#include <QTreeView>

class TVueArbre : public QTreeView {
    Q_OBJECT
public:
    using QTreeView::QTreeView;

signals:
    void DetailDemande();
    void MenuDemande(const QPoint& global);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QPoint PositionMenuClavier() const;
    bool m_menuClavierOuvert = false;
};
