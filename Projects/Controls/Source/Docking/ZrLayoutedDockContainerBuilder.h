#pragma once

#include "ZrControlsExport.h"

#include <QString>

class QWidget;
class ZrDockContainerPlaceholder;
class ZrDockContainerSplitter;
class ZrLayoutedTabWidgetBuilder;

// The core of the splitter layout builders: a splitter made by the constructor, without parent;
// copies refer to the same splitter.
class ZRCONTROLS_EXPORT ZrLayoutedDockContainerBuilder
{
public:
    explicit ZrLayoutedDockContainerBuilder(Qt::Orientation orientation);

    // Adds the placeholder; showing it to its parent shows the splitter.
    void addPlaceholder(ZrDockContainerPlaceholder *placeholder, int stretch);
    void addHorizontalLayout(const ZrLayoutedDockContainerBuilder &builder, int stretch);
    void addVerticalLayout(const ZrLayoutedDockContainerBuilder &builder, int stretch);
    void addHorizontalTabLayout(const ZrLayoutedTabWidgetBuilder &builder, int stretch);
    void moveNamedWidgetToMainWindowArea(const QString &name, Qt::DockWidgetArea area);
    void withObjectName(const QString &name);
    QWidget *preview() const;
    ZrDockContainerSplitter *splitter() const;

private:
    ZrDockContainerSplitter *m_splitter;
};
