/*
 * Leaves completion to QCompleter and only puts an Escape check for item views in front of its
 * event filter.
 */
#include "ZrCompleter.h"

#include <QAbstractItemView>
#include <QKeyEvent>

ZrCompleter::ZrCompleter(QObject *parent)
    : QCompleter(parent)
{
}

ZrCompleter::ZrCompleter(QAbstractItemModel *model, QObject *parent)
    : QCompleter(model, parent)
{
}

ZrCompleter::ZrCompleter(const QStringList &list, QObject *parent)
    : QCompleter(list, parent)
{
}

ZrCompleter::~ZrCompleter() = default;

bool ZrCompleter::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(watched)) {
        if (auto *key = dynamic_cast<QKeyEvent *>(event); key && key->key() == Qt::Key_Escape)
            view->hide();
    }
    // The event goes on even after the view was hidden, so the base class decides whether it is
    // consumed.
    return QCompleter::eventFilter(watched, event);
}
