/*
 * Collects a name, main window, settings store and layouts, then numbers the splitters and hands
 * everything to a new container. Each setter changes the object it is called on and returns a
 * copy, so later calls in a chain reach only the copies: after
 * b.withObjectName(n).forMainWindow(w), b has the name but not the window. The copies share the
 * layout pointers, not separate layouts.
 */
#include "ZrDockContainerBuilder.h"

#include "ZrDockContainer.h"
#include "ZrDockContainerLayout.h"
#include "ZrDockContainerPlaceholder.h"
#include "ZrDockContainerSplitter.h"

#include <QDebug>

ZrDockContainerBuilder ZrDockContainerBuilder::ADockContainer()
{
    return ZrDockContainerBuilder();
}

ZrDockContainerBuilder ZrDockContainerBuilder::addNamedLayout(const QString &name,
                                                              const QString &key,
                                                              ZrDockContainerLayout *layout)
{
    layout->setName(name);
    layout->setObjectName(key);
    m_layouts.insert(key, layout);
    return *this;
}

ZrDockContainerBuilder ZrDockContainerBuilder::forMainWindow(QMainWindow *mainWindow)
{
    m_mainWindow = mainWindow;
    return *this;
}

ZrDockContainerBuilder ZrDockContainerBuilder::withObjectName(const QString &name)
{
    m_objectName = name;
    return *this;
}

ZrDockContainerBuilder
ZrDockContainerBuilder::withSettingsStore(std::shared_ptr<ZrSettingsStore> store)
{
    m_settingsStore = std::move(store);
    return *this;
}

ZrDockContainer *ZrDockContainerBuilder::build()
{
    int counter = 0;
    // The counter is not reset between layouts: with two splitters under "a" and one under "b",
    // the last is splitter_2. Stored settings are looked up by these names, so adding a layout or
    // splitter can shift the numbers away from what was saved.
    for (ZrDockContainerLayout *layout : qAsConst(m_layouts)) {
        qDebug() << "ZrDockContainerBuilder::build" << layout->objectName();
        for (ZrDockContainerSplitter *splitter :
             layout->findChildren<ZrDockContainerSplitter *>()) {
            splitter->setObjectName(QStringLiteral("splitter_") + QString::number(counter++));
            qDebug() << "ZrDockContainerBuilder::build" << splitter->objectName();
        }
    }
    return new ZrDockContainer(m_objectName, m_settingsStore, m_mainWindow, this, m_layouts);
}

ZrDockContainerPlaceholder *ZrDockContainerBuilder::placeholderForLayout(const QString &name,
                                                                         const QString &key) const
{
    ZrDockContainerLayout *layout = m_layouts.value(key);
    return layout ? layout->findChild<ZrDockContainerPlaceholder *>(name) : nullptr;
}
