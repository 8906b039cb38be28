#pragma once

#include "ZrBackgroundAnimation.h"
#include "ZrControlsExport.h"
#include "ZrStyledItemDelegate.h"

#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QTableView>

class QMenu;
class ZrHeaderView;

// The suite's single-row-selection table: a ZrHeaderView on top, the styled delegate without
// grid, a loading animation behind the rows, a context menu, pointer and key signals and slots
// that move the selected row.
class ZRCONTROLS_EXPORT ZrTableView : public QTableView, public ZrBackgroundAnimation
{
    Q_OBJECT

public:
    explicit ZrTableView(QWidget *parent = nullptr);
    ~ZrTableView() override;

    // Not owned; a menu deleted by its owner is no longer shown.
    void setContextMenu(QMenu *menu);
    QMenu *contextMenu() const;

    // None when another header class was installed.
    ZrHeaderView *horizontalHeaderView() const;

    // The row of the first selected index, -1 without selection. Throws std::runtime_error
    // unless rows are selected or the selection is single.
    int selectedRow() const;
    QSet<int> selectedRows() const;
    QSet<int> selectedColumns() const;

    void setModel(QAbstractItemModel *model) override;

signals:
    void currentRowChanged(QModelIndex current, QModelIndex previous);
    void changed(QModelIndex aCurrent, QModelIndex aPrevious);
    void mouseMoved(QPoint aPosition);
    void mouseHover(QModelIndex aIndex);
    void leftClicked(QModelIndex aIndex);
    void entered();
    void left();
    void returnPressed();
    void notifyContextAction(QModelIndex index);

public slots:
    void startAnimation();
    void stopAnimation();
    void showAnimation();
    void hideAnimation();
    void selectPrevious();
    void selectNext();
    void selectFirst();
    void selectLast();
    void selectPreviousPage();
    void selectNextPage();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    int rowCountOfModel() const;

    ZrStyledItemDelegate m_delegate;
    QPointer<QMenu> m_contextMenu;
    QMetaObject::Connection m_currentRowForwarding;
};
