#pragma once

#include "ZrControlsExport.h"

#include <Qt>

class QWidget;
class ZrDockContainerPlaceholder;
class ZrDockContainerTabWidget;

// The core of the tab layout builder: a tab widget made by the constructor, without parent, its
// tab bar hidden while there is one tab; copies refer to the same tab widget.
class ZRCONTROLS_EXPORT ZrLayoutedTabWidgetBuilder
{
public:
    // The orientation is not used.
    explicit ZrLayoutedTabWidgetBuilder(Qt::Orientation orientation);

    void addPlaceholder(ZrDockContainerPlaceholder *placeholder);
    QWidget *preview() const;
    ZrDockContainerTabWidget *tabWidget() const;

private:
    ZrDockContainerTabWidget *m_tabWidget;
};
