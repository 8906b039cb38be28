/*
 * Creates a splitter and passes placeholders and nested layouts to it, linking each directly added
 * placeholder to the splitter so that showing the one shows the other. The builder never deletes
 * the splitter, so whoever takes it from splitter() has to give it an owner.
 */
#include "ZrLayoutedDockContainerBuilder.h"

#include "ZrDockContainerPlaceholder.h"
#include "ZrDockContainerSplitter.h"
#include "ZrWidgetShownToParentExtension.h"

ZrLayoutedDockContainerBuilder::ZrLayoutedDockContainerBuilder(Qt::Orientation orientation)
    : m_splitter(new ZrDockContainerSplitter(orientation))
{ }

void ZrLayoutedDockContainerBuilder::addPlaceholder(ZrDockContainerPlaceholder *placeholder,
                                                    int stretch)
{
    m_splitter->addPlaceholder(placeholder, stretch);
    auto *shownToParent = new ZrWidgetShownToParentExtension(placeholder);
    // The lambda takes a copy of the pointer instead of this, because builders are copied and
    // often gone before a placeholder is shown. With the splitter as context object the connection
    // ends when the splitter is destroyed.
    ZrDockContainerSplitter *splitter = m_splitter;
    QObject::connect(shownToParent, &ZrWidgetShownToParentExtension::shownToParent, splitter,
                     [splitter] { splitter->show(); });
}

void ZrLayoutedDockContainerBuilder::addHorizontalLayout(
    const ZrLayoutedDockContainerBuilder &builder, int stretch)
{
    m_splitter->addHorizontalLayout(builder, stretch);
}

void ZrLayoutedDockContainerBuilder::addVerticalLayout(
    const ZrLayoutedDockContainerBuilder &builder, int stretch)
{
    m_splitter->addVerticalLayout(builder, stretch);
}

void ZrLayoutedDockContainerBuilder::addHorizontalTabLayout(
    const ZrLayoutedTabWidgetBuilder &builder, int stretch)
{
    m_splitter->addHorizontalTabLayout(builder, stretch);
}

void ZrLayoutedDockContainerBuilder::moveNamedWidgetToMainWindowArea(const QString &name,
                                                                     Qt::DockWidgetArea area)
{
    m_splitter->moveNamedWidgetToMainWindowArea(name, area);
}

void ZrLayoutedDockContainerBuilder::withObjectName(const QString &name)
{
    m_splitter->setObjectName(name);
}

QWidget *ZrLayoutedDockContainerBuilder::preview() const
{
    return m_splitter->preview();
}

ZrDockContainerSplitter *ZrLayoutedDockContainerBuilder::splitter() const
{
    return m_splitter;
}
