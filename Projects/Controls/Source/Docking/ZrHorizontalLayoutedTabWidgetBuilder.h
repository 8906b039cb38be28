#pragma once

#include "ZrControlsExport.h"
#include "ZrLayoutedTabWidgetBuilder.h"

class QDockWidget;
class QString;
class ZrDockContainerLayout;

// Fluent builder of a tab layout; every call changes the one tab widget and returns a copy.
class ZRCONTROLS_EXPORT ZrHorizontalLayoutedTabWidgetBuilder
{
public:
    ZrHorizontalLayoutedTabWidgetBuilder();

    ZrHorizontalLayoutedTabWidgetBuilder addPlaceholderForNamedWidget(const QString &name);
    // A placeholder named after the dock; the dock itself is not recorded.
    ZrHorizontalLayoutedTabWidgetBuilder addPlaceholderForWidget(QDockWidget *dock);
    // A new layout with this tab widget as its root.
    ZrDockContainerLayout *build() const;
    QWidget *preview() const;
    ZrDockContainerTabWidget *tabWidget() const;
    const ZrLayoutedTabWidgetBuilder &layoutedBuilder() const;

private:
    ZrLayoutedTabWidgetBuilder m_builder;
};
