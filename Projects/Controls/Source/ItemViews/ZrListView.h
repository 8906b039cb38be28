#pragma once

#include "ZrBackgroundAnimation.h"
#include "ZrControlsExport.h"
#include "ZrStyledItemDelegate.h"

#include <QListView>
#include <QPointer>

class ZrMenu;

// A list view with a loading animation, the styled delegate without grid lines, a settable
// context menu and signals for clicks, keys and the current item.
class ZRCONTROLS_EXPORT ZrListView : public QListView, public ZrBackgroundAnimation
{
    Q_OBJECT

public:
    explicit ZrListView(QWidget *parent = nullptr);
    ~ZrListView() override;

    ZrMenu *contextMenu();
    const ZrMenu *contextMenu() const;
    // Not owned; a menu deleted by its owner is no longer shown.
    void setContextMenu(ZrMenu *menu);

    // The row of the first selected index, -1 without selection or model. Throws
    // std::runtime_error unless rows are selected or the selection is single.
    int selectedRow() const;

signals:
    void changed(QModelIndex aCurrent, QModelIndex aPrevious);
    void keyPressed(QKeyEvent *aEvent);
    void leftButtonClicked(QPoint);
    void middleButtonClicked(QPoint);

public slots:
    void startAnimation();
    void stopAnimation();
    void showAnimation();
    void hideAnimation();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    ZrStyledItemDelegate m_delegate;
    QPointer<ZrMenu> m_contextMenu;
};
