#pragma once

#include "ZrControlsExport.h"
#include "ZrLayoutedDockContainerBuilder.h"

class QDockWidget;
class ZrDockContainerLayout;
class ZrHorizontalLayoutedTabWidgetBuilder;
class ZrVerticalLayoutedDockContainerBuilder;

// Fluent builder of a horizontal splitter layout; every call changes the one splitter and
// returns a copy.
class ZRCONTROLS_EXPORT ZrHorizontalLayoutedDockContainerBuilder
{
public:
    ZrHorizontalLayoutedDockContainerBuilder();

    ZrHorizontalLayoutedDockContainerBuilder addPlaceholderForNamedWidget(const QString &name,
                                                                          int stretch);
    // A placeholder named after the dock; the dock itself is not recorded.
    ZrHorizontalLayoutedDockContainerBuilder addPlaceholderForWidget(QDockWidget *dock,
                                                                     int stretch);
    ZrHorizontalLayoutedDockContainerBuilder
    addVerticalLayout(const ZrVerticalLayoutedDockContainerBuilder &builder, int stretch);
    ZrHorizontalLayoutedDockContainerBuilder
    addTabbedWidgets(const ZrHorizontalLayoutedTabWidgetBuilder &builder, int stretch);
    ZrHorizontalLayoutedDockContainerBuilder
    moveNamedWidgetToMainWindowArea(const QString &name, Qt::DockWidgetArea area);
    ZrHorizontalLayoutedDockContainerBuilder withObjectName(const QString &name);
    // A new layout with this splitter as its root.
    ZrDockContainerLayout *build() const;
    QWidget *preview() const;
    ZrDockContainerSplitter *splitter() const;
    const ZrLayoutedDockContainerBuilder &layoutedBuilder() const;

private:
    ZrLayoutedDockContainerBuilder m_builder;
};
