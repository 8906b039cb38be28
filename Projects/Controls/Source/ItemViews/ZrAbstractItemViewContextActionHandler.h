#pragma once

#include "ZrControlsExport.h"

#include <QModelIndex>
#include <QObject>

class QAbstractItemView;
class QPoint;
class QWidget;

// What an item offers for its context action, read as an int under Qt::UserRole + 1.
enum ZrAbstractItemViewContextActionAvailability : int {
    ZrContextActionNotAvailable = 0,
    ZrContextActionAvailableWithAlt = 1,
    ZrContextActionAvailable = 2,
};

// Lets a left click (with Alt where the item asks for it) trigger an item's context action:
// the press is consumed and reported, the cursor shows a pointing hand where a click would do so.
class ZRCONTROLS_EXPORT ZrAbstractItemViewContextActionHandler : public QObject
{
    Q_OBJECT

public:
    explicit ZrAbstractItemViewContextActionHandler(QAbstractItemView *view);
    ~ZrAbstractItemViewContextActionHandler() override;

    static Qt::CursorShape GetContextActionCursorShape();
    static Qt::CursorShape GetDefaultCursorShape();

    QAbstractItemView *getView() const;
    QWidget *getViewport() const;

    void updateCursor(const Qt::KeyboardModifiers &modifiers);
    void resetCursor();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void notifyContextAction(const QModelIndex &index);
    // The same, queued: listeners run after the click has been handled.
    void notifyContextActionDelayed(const QModelIndex &index);

private:
    static int availability(const QModelIndex &index);
    static bool isAvailable(const QModelIndex &index, Qt::KeyboardModifiers modifiers);
    bool isAvailableAtCursor(Qt::KeyboardModifiers modifiers) const;
    QModelIndex indexAtCursor() const;
    // viewportPos: a position in viewport coordinates.
    void updateCursorAt(const QPoint &viewportPos, Qt::KeyboardModifiers modifiers);
    QPoint toViewport(QObject *watched, const QPoint &pos) const;
};
