/*
 * Docks get a row number as a dynamic property when they are set up; layoutDeclarativeDockWidgets
 * later sorts the window's docks by it and places them. It has to run after the docks are created,
 * as creating one does not put it in a dock area.
 */
#include "ZrModernDockWidgetHost.h"

#include "ZrDockWidget.h"

#include <QVariant>

#include <algorithm>

ZrModernDockWidgetHost::ZrModernDockWidgetHost(QWidget *parent, Qt::WindowFlags flags)
    : ZrMainWindow(parent, flags)
{
}

ZrDockWidget *ZrModernDockWidgetHost::createDockWidget(const QString &title, QWidget *widget)
{
    auto *dock = new ZrDockWidget(title, this);
    dock->setFeatures(QDockWidget::DockWidgetMovable);
    widget->setParent(dock);
    dock->setWidget(widget);
    return dock;
}

ZrDockWidget *ZrModernDockWidgetHost::setupDockWidget(const QString &title, QWidget *widget, int row)
{
    ZrDockWidget *dock = createDockWidget(title, widget);
    dock->setProperty("row", row);
    return dock;
}

void ZrModernDockWidgetHost::layoutDeclarativeDockWidgets()
{
    QList<QDockWidget *> docks = findChildren<QDockWidget *>();
    const auto rowOf = [](const QDockWidget *dock) { return dock->property("row").toInt(); };
    // Stable, so docks of one row keep the order findChildren gives them. A dock without the
    // property counts as row 0.
    std::stable_sort(docks.begin(), docks.end(),
                     [&rowOf](const QDockWidget *a, const QDockWidget *b) { return rowOf(a) < rowOf(b); });
    if (docks.isEmpty())
        return;
    addDockWidget(Qt::LeftDockWidgetArea, docks.first());
    // The first dock's row is the current one, whatever its number.
    int row = rowOf(docks.first());
    // Rows 2, 0, 2 sort to 0, 2, 2: the first dock is already added, the second opens a new row,
    // and the third is split off beside the second.
    for (int i = 1; i < docks.size(); ++i) {
        if (rowOf(docks[i]) == row) {
            splitDockWidget(docks[i - 1], docks[i], Qt::Horizontal);
        } else {
            addDockWidget(Qt::LeftDockWidgetArea, docks[i]);
            row = rowOf(docks[i]);
        }
    }
}
