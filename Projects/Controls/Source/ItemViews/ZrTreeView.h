#pragma once

#include "ZrBackgroundAnimation.h"
#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QFrame>
#include <QMap>
#include <QTreeView>

#include <functional>

class ZrAction;
class ZrHeaderView;
class ZrStyledItemDelegate;

// The suite's tree and list view: its header view and delegate, marking of rows through check
// states or the selection, cached context actions, stepping the current row, CSV export of what
// is shown, a loading animation in place of the rows and signals for mouse, key and model events.
class ZRCONTROLS_EXPORT ZrTreeView : public QTreeView,
                                     public ZrBackgroundAnimation,
                                     public ZrDpiAwareWidget<ZrTreeView>,
                                     public ZrDpiAwareViewportMargins<ZrTreeView>
{
    Q_OBJECT
    friend class ZrDpiAwareViewportMargins<ZrTreeView>;

public:
    // A fixed underlying type: values outside the list are valid and get no action.
    enum ContextFunctions : int {
        CheckAll = 0,
        CheckNone = 1,
        MarkAllOfSameLevel = 2,
        UnmarkAllOfSameLevel = 3,
        MarkCurrentAndChildren = 4,
        UnmarkCurrentAndChildren = 5,
        ExpandAll = 6,
        CollapseAll = 7,
    };
    Q_ENUM(ContextFunctions)

    explicit ZrTreeView(QWidget *parent = nullptr);
    ~ZrTreeView() override;

    // The action of the function, made on first request with the view as parent; null for an
    // unknown value. The caller puts it into a menu.
    ZrAction *addContextFunction(ContextFunctions function);

    void changeMarkOfAll(Qt::CheckState state);
    void changeMarkOfIndexAndChildren(const QModelIndex &index, Qt::CheckState state);
    void changeMarkOfIndexLevel(const QModelIndex &index, Qt::CheckState state);
    void markIndex(const QModelIndex &index);

    // Top-level rows, column 0; invalid where there is no such row.
    QModelIndex getIndexOfRow(int row) const;
    QModelIndex getIndexOfFirstRow() const;
    QModelIndex getIndexOfLastRow() const;
    QModelIndex getIndexOfNextRow() const;
    QModelIndex getIndexOfNextRow(const QModelIndex &index) const;
    QModelIndex getIndexOfPreviousRow() const;
    QModelIndex getIndexOfPreviousRow(const QModelIndex &index) const;
    // The first index of column 0, depth first, for which the predicate holds.
    QModelIndex getIndexOfRowMatching(const std::function<bool(const QModelIndex &)> &predicate) const;
    bool forEachModelIndexOfColumnRecursively(const std::function<bool(const QModelIndex &)> &callback,
                                              const QModelIndex &parent, int column) const;

    // The visible columns in visual order, every field quoted (inner quotes doubled) and followed
    // by the separator, lines ended by CR LF, parents before their children. False when the file
    // cannot be opened or written.
    bool csvExport(const QString &fileName, const QString &separator);

    // Null when a header of another class was installed.
    ZrHeaderView *headerView() const;
    bool getShowGrid() const;
    void setShowGrid(bool show);
    void setFrameIsVisible(bool visible);
    bool multiSelection() const { return m_multiSelection; }
    // Whether Ctrl+A marks all rows; the selection mode stays as it is.
    void setMultiSelection(bool multiSelection) { m_multiSelection = multiSelection; }

    void setModel(QAbstractItemModel *model) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QVector<int> &roles = QVector<int>()) override;

    virtual void retranslateUi();

signals:
    void changed(QModelIndex current, QModelIndex previous);
    void changedSelection(QItemSelection selected, QItemSelection deselected);
    void notifyDataChanged(QModelIndex topLeft, QModelIndex bottomRight);
    void notifyRowsInserted(QModelIndex parent, int start, int end);
    void mousePressed(QMouseEvent *event);
    void keyPressed(QKeyEvent *event);
    void mouseMidClicked(QModelIndex current);
    void mouseMidDoubleClicked(QModelIndex current);
    void mouseRightClicked(QPoint pos, QModelIndex current);
    void mouseRightDoubleClicked(QPoint pos, QModelIndex current);
    void mouseLeftClicked(QModelIndex current);
    void mouseLeftDoubleClicked(QModelIndex current);
    void returnPressed();
    void mouseMoved(QPoint aPosition);
    void entered();
    void left();
    void notifyContextAction(QModelIndex index);

public slots:
    // With the wait cursor.
    void expandAll();
    bool selectPrevious();
    bool selectNext();
    bool selectFirst();
    bool selectLast();
    void markAll();
    void unMarkAll();
    void markAllOfCurIndexLevel();
    void unMarkAllOfCurIndexLevel();
    void markCurIndexAndChildren();
    void unMarkCurIndexAndChildren();
    void startAnimation();
    void stopAnimation();
    void setRootIsDecorated(bool show);
    // False when the index is already current.
    bool setCurrentIndex(const QModelIndex &index);

protected:
    void selectRow(int row);

    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &options, const QModelIndex &index) const override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

private:
    ZrStyledItemDelegate *m_delegate;
    bool m_multiSelection = true;
    QFrame::Shape m_frameShape;
    QMap<ContextFunctions, ZrAction *> m_contextFunctions;
};
