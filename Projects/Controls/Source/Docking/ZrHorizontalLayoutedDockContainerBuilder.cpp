/*
 * Builds a horizontal splitter out of placeholders, nested vertical layouts and tab layouts by
 * passing each call on to a ZrLayoutedDockContainerBuilder. Since copies refer to one splitter, a
 * chain of calls on temporaries and a later call on the first builder all change the same layout.
 * build wraps that splitter in a layout at the end.
 */
#include "ZrHorizontalLayoutedDockContainerBuilder.h"

#include "ZrDockContainerLayout.h"
#include "ZrDockContainerPlaceholder.h"
#include "ZrDockContainerSplitter.h"
#include "ZrHorizontalLayoutedTabWidgetBuilder.h"
#include "ZrVerticalLayoutedDockContainerBuilder.h"

#include <QDockWidget>

ZrHorizontalLayoutedDockContainerBuilder::ZrHorizontalLayoutedDockContainerBuilder()
    : m_builder(Qt::Horizontal)
{ }

ZrHorizontalLayoutedDockContainerBuilder
ZrHorizontalLayoutedDockContainerBuilder::addPlaceholderForNamedWidget(const QString &name,
                                                                       int stretch)
{
    // The placeholder is created inside the splitter, then handed to the core builder, which also
    // ties its showing to the splitter's.
    auto *placeholder = new ZrDockContainerPlaceholder(m_builder.splitter(), name);
    // Mirroring the splitter must not mirror the dock inside.
    placeholder->setLayoutDirection(Qt::LeftToRight);
    m_builder.addPlaceholder(placeholder, stretch);
    return *this;
}

ZrHorizontalLayoutedDockContainerBuilder
ZrHorizontalLayoutedDockContainerBuilder::addPlaceholderForWidget(QDockWidget *dock, int stretch)
{
    auto *placeholder = new ZrDockContainerPlaceholder(m_builder.splitter(), dock);
    // Set for the same reason as for a named placeholder: the direction of the splitter must not
    // reach the dock.
    placeholder->setLayoutDirection(Qt::LeftToRight);
    m_builder.addPlaceholder(placeholder, stretch);
    return *this;
}

ZrHorizontalLayoutedDockContainerBuilder
ZrHorizontalLayoutedDockContainerBuilder::addVerticalLayout(
    const ZrVerticalLayoutedDockContainerBuilder &builder, int stretch)
{
    // The nested builder gives its core, so the splitter can take over the layout it refers to.
    m_builder.addVerticalLayout(builder.layoutedBuilder(), stretch);
    return *this;
}

ZrHorizontalLayoutedDockContainerBuilder ZrHorizontalLayoutedDockContainerBuilder::addTabbedWidgets(
    const ZrHorizontalLayoutedTabWidgetBuilder &builder, int stretch)
{
    m_builder.addHorizontalTabLayout(builder.layoutedBuilder(), stretch);
    return *this;
}

ZrHorizontalLayoutedDockContainerBuilder
ZrHorizontalLayoutedDockContainerBuilder::moveNamedWidgetToMainWindowArea(const QString &name,
                                                                          Qt::DockWidgetArea area)
{
    m_builder.moveNamedWidgetToMainWindowArea(name, area);
    return *this;
}

ZrHorizontalLayoutedDockContainerBuilder
ZrHorizontalLayoutedDockContainerBuilder::withObjectName(const QString &name)
{
    m_builder.withObjectName(name);
    return *this;
}

ZrDockContainerLayout *ZrHorizontalLayoutedDockContainerBuilder::build() const
{
    // Each call makes a new layout around the same splitter, so a second call does not give an
    // independent copy of the first.
    return new ZrDockContainerLayout(m_builder.splitter());
}

QWidget *ZrHorizontalLayoutedDockContainerBuilder::preview() const
{
    return m_builder.preview();
}

ZrDockContainerSplitter *ZrHorizontalLayoutedDockContainerBuilder::splitter() const
{
    return m_builder.splitter();
}

const ZrLayoutedDockContainerBuilder &
ZrHorizontalLayoutedDockContainerBuilder::layoutedBuilder() const
{
    // Lets another builder nest this layout; the reference is valid only as long as this builder
    // lives, while the splitter behind it lives on.
    return m_builder;
}
