#pragma once

#include "ZrControlsExport.h"
#include "ZrLayoutedDockContainerBuilder.h"

class QDockWidget;
class ZrDockContainerLayout;
class ZrHorizontalLayoutedTabWidgetBuilder;
class ZrHorizontalLayoutedDockContainerBuilder;

// Fluent builder of a vertical splitter layout; every call changes the one splitter and
// returns a copy.
class ZRCONTROLS_EXPORT ZrVerticalLayoutedDockContainerBuilder
{
public:
    ZrVerticalLayoutedDockContainerBuilder();

    ZrVerticalLayoutedDockContainerBuilder addPlaceholderForNamedWidget(const QString &name,
                                                                        int stretch);
    // A placeholder named after the dock; the dock itself is not recorded.
    ZrVerticalLayoutedDockContainerBuilder addPlaceholderForWidget(QDockWidget *dock, int stretch);
    ZrVerticalLayoutedDockContainerBuilder
    addHorizontalLayout(const ZrHorizontalLayoutedDockContainerBuilder &builder, int stretch);
    ZrVerticalLayoutedDockContainerBuilder
    addTabbedWidgets(const ZrHorizontalLayoutedTabWidgetBuilder &builder, int stretch);
    ZrVerticalLayoutedDockContainerBuilder moveNamedWidgetToMainWindowArea(const QString &name,
                                                                           Qt::DockWidgetArea area);
    ZrVerticalLayoutedDockContainerBuilder withTitle(const QString &name);
    // A new layout with this splitter as its root.
    ZrDockContainerLayout *build() const;
    QWidget *preview() const;
    ZrDockContainerSplitter *splitter() const;
    const ZrLayoutedDockContainerBuilder &layoutedBuilder() const;

private:
    ZrLayoutedDockContainerBuilder m_builder;
};
