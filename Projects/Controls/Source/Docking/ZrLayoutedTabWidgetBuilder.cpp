/*
 * Creates one tab widget and passes placeholders to it. The builder never deletes the widget, so
 * it needs an owner from whoever takes it.
 */
#include "ZrLayoutedTabWidgetBuilder.h"

#include "ZrDockContainerTabWidget.h"

ZrLayoutedTabWidgetBuilder::ZrLayoutedTabWidgetBuilder(Qt::Orientation)
    : m_tabWidget(new ZrDockContainerTabWidget)
{
    m_tabWidget->setTabBarAutoHide(true);
}

void ZrLayoutedTabWidgetBuilder::addPlaceholder(ZrDockContainerPlaceholder *placeholder)
{
    m_tabWidget->addPlaceholder(placeholder);
}

QWidget *ZrLayoutedTabWidgetBuilder::preview() const
{
    return m_tabWidget->preview();
}

ZrDockContainerTabWidget *ZrLayoutedTabWidgetBuilder::tabWidget() const
{
    return m_tabWidget;
}
