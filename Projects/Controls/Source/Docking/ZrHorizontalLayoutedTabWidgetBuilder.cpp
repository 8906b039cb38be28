/*
 * Builds a tab layout by creating placeholders inside the shared tab widget and adding them
 * through the core builder. As copies refer to one tab widget, the order of calls on any copy is
 * the order in which placeholders are added.
 */
#include "ZrHorizontalLayoutedTabWidgetBuilder.h"

#include "ZrDockContainerLayout.h"
#include "ZrDockContainerPlaceholder.h"
#include "ZrDockContainerTabWidget.h"

ZrHorizontalLayoutedTabWidgetBuilder::ZrHorizontalLayoutedTabWidgetBuilder()
    : m_builder(Qt::Horizontal)
{ }

ZrHorizontalLayoutedTabWidgetBuilder
ZrHorizontalLayoutedTabWidgetBuilder::addPlaceholderForNamedWidget(const QString &name)
{
    m_builder.addPlaceholder(new ZrDockContainerPlaceholder(m_builder.tabWidget(), name));
    return *this;
}

ZrHorizontalLayoutedTabWidgetBuilder
ZrHorizontalLayoutedTabWidgetBuilder::addPlaceholderForWidget(QDockWidget *dock)
{
    m_builder.addPlaceholder(new ZrDockContainerPlaceholder(m_builder.tabWidget(), dock));
    return *this;
}

ZrDockContainerLayout *ZrHorizontalLayoutedTabWidgetBuilder::build() const
{
    // Wraps the existing tab widget, not a copy: placeholders added to the builder later still go
    // into the same widget.
    return new ZrDockContainerLayout(m_builder.tabWidget());
}

QWidget *ZrHorizontalLayoutedTabWidgetBuilder::preview() const
{
    return m_builder.preview();
}

ZrDockContainerTabWidget *ZrHorizontalLayoutedTabWidgetBuilder::tabWidget() const
{
    return m_builder.tabWidget();
}

const ZrLayoutedTabWidgetBuilder &ZrHorizontalLayoutedTabWidgetBuilder::layoutedBuilder() const
{
    return m_builder;
}
