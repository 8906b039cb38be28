/*
 * Empties layouts by taking the item at index 0 until none is left; the three functions differ in
 * what they delete along the way.
 */
#include "ZrLayoutClearing.h"

#include <QLayout>
#include <QWidget>

void clearLayout(QLayout *layout)
{
    // Widget and spacer items are unreachable once taken and go; a nested layout stays for
    // whoever still holds it.
    while (QLayoutItem *item = layout->takeAt(0)) {
        // For a nested layout the item is the layout itself.
        if (!item->layout())
            delete item;
    }
}

void ClearLayoutCorrectly(QLayout *layout)
{
    while (layout->count() > 0) {
        QLayoutItem *item = layout->takeAt(0);
        if (!item)
            return;
        // deleteLater leaves the widget alive until control returns to the event loop.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        else if (QLayout *nested = item->layout())
            clearLayout(nested);
        else if (QSpacerItem *spacer = item->spacerItem(); spacer && spacer != item)
            delete spacer;
        delete item;
    }
}

void clearLayoutAndDeleteWidgetsRecursive(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        // Empties the nested layout first, as deleting the item destroys it.
        if (QLayout *nested = item->layout())
            clearLayoutAndDeleteWidgetsRecursive(nested);
        delete item;
    }
}
