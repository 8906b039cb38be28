/*
 * Forwards each step to an inner builder set to the vertical orientation, whose splitter the steps
 * fill. Placeholders are created here with that splitter as parent; nested rows and tab groups are
 * handed on as the inner builders of their own wrappers. Because the returned copies work on the
 * same splitter, two chains started from one builder do not diverge, and a caller may ignore the
 * return value.
 */
#include "ZrVerticalLayoutedDockContainerBuilder.h"

#include "ZrDockContainerLayout.h"
#include "ZrDockContainerPlaceholder.h"
#include "ZrDockContainerSplitter.h"
#include "ZrHorizontalLayoutedDockContainerBuilder.h"
#include "ZrHorizontalLayoutedTabWidgetBuilder.h"

#include <QDockWidget>

ZrVerticalLayoutedDockContainerBuilder::ZrVerticalLayoutedDockContainerBuilder()
    : m_builder(Qt::Vertical)
{ }

ZrVerticalLayoutedDockContainerBuilder
ZrVerticalLayoutedDockContainerBuilder::addPlaceholderForNamedWidget(const QString &name,
                                                                     int stretch)
{
    auto *placeholder = new ZrDockContainerPlaceholder(m_builder.splitter(), name);
    // Mirroring the splitter must not mirror the dock inside.
    placeholder->setLayoutDirection(Qt::LeftToRight);
    m_builder.addPlaceholder(placeholder, stretch);
    return *this;
}

ZrVerticalLayoutedDockContainerBuilder
ZrVerticalLayoutedDockContainerBuilder::addPlaceholderForWidget(QDockWidget *dock, int stretch)
{
    auto *placeholder = new ZrDockContainerPlaceholder(m_builder.splitter(), dock);
    // As for named placeholders, an explicit direction stops the widget from inheriting the
    // splitter's.
    placeholder->setLayoutDirection(Qt::LeftToRight);
    m_builder.addPlaceholder(placeholder, stretch);
    return *this;
}

ZrVerticalLayoutedDockContainerBuilder ZrVerticalLayoutedDockContainerBuilder::addHorizontalLayout(
    const ZrHorizontalLayoutedDockContainerBuilder &builder, int stretch)
{
    m_builder.addHorizontalLayout(builder.layoutedBuilder(), stretch);
    return *this;
}

ZrVerticalLayoutedDockContainerBuilder ZrVerticalLayoutedDockContainerBuilder::addTabbedWidgets(
    const ZrHorizontalLayoutedTabWidgetBuilder &builder, int stretch)
{
    m_builder.addHorizontalTabLayout(builder.layoutedBuilder(), stretch);
    return *this;
}

ZrVerticalLayoutedDockContainerBuilder
ZrVerticalLayoutedDockContainerBuilder::moveNamedWidgetToMainWindowArea(const QString &name,
                                                                        Qt::DockWidgetArea area)
{
    m_builder.moveNamedWidgetToMainWindowArea(name, area);
    return *this;
}

ZrVerticalLayoutedDockContainerBuilder
ZrVerticalLayoutedDockContainerBuilder::withTitle(const QString &name)
{
    m_builder.withObjectName(name);
    return *this;
}

ZrDockContainerLayout *ZrVerticalLayoutedDockContainerBuilder::build() const
{
    // The splitter is handed over, not copied: a second call gives another layout object with the
    // same root, not an independent tree.
    return new ZrDockContainerLayout(m_builder.splitter());
}

QWidget *ZrVerticalLayoutedDockContainerBuilder::preview() const
{
    return m_builder.preview();
}

ZrDockContainerSplitter *ZrVerticalLayoutedDockContainerBuilder::splitter() const
{
    return m_builder.splitter();
}

const ZrLayoutedDockContainerBuilder &
ZrVerticalLayoutedDockContainerBuilder::layoutedBuilder() const
{
    return m_builder;
}
