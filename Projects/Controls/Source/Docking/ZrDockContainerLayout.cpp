#include "ZrDockContainerLayout.h"

#include "ZrDockContainerSplitter.h"
#include "ZrDockContainerTabWidget.h"
#include "ZrVBoxLayout.h"

ZrDockContainerLayout::ZrDockContainerLayout(ZrDockContainerSplitter *rootSplitter)
    : m_rootSplitter(rootSplitter)
{
    setRoot(rootSplitter, rootSplitter->preview());
}

ZrDockContainerLayout::ZrDockContainerLayout(ZrDockContainerTabWidget *rootTabWidget)
    : m_rootTabWidget(rootTabWidget)
{
    setRoot(rootTabWidget, rootTabWidget->preview());
}

ZrDockContainerLayout::~ZrDockContainerLayout()
{
    delete m_previewWidget.data();
}

void ZrDockContainerLayout::setRoot(QWidget *root, QWidget *rootPreview)
{
    auto *layout = new ZrVBoxLayout(this);
    layout->setDpiAwareContentsMargins(0, 0, 0, 0);
    layout->addWidget(root);

    m_previewWidget = new QWidget;
    auto *previewLayout = new ZrVBoxLayout(m_previewWidget);
    previewLayout->setDpiAwareContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(rootPreview);
}

QString ZrDockContainerLayout::name() const
{
    return m_displayName;
}

void ZrDockContainerLayout::setName(const QString &name)
{
    m_displayName = name;
}

ZrDockContainerSplitter *ZrDockContainerLayout::splitter() const
{
    return m_rootSplitter;
}

ZrDockContainerTabWidget *ZrDockContainerLayout::tabWidget() const
{
    return m_rootTabWidget;
}

QWidget *ZrDockContainerLayout::preview() const
{
    return m_previewWidget;
}

int ZrDockContainerLayout::countDocksRecursive() const
{
    if (m_rootSplitter)
        return m_rootSplitter->countDocksRecursive();
    if (m_rootTabWidget)
        return m_rootTabWidget->count();
    return 0;
}

int ZrDockContainerLayout::countVisibleDocksRecursive() const
{
    if (m_rootSplitter)
        return m_rootSplitter->countVisibleDocksRecursive();
    if (m_rootTabWidget)
        return m_rootTabWidget->countVisibleDocksRecursive();
    return 0;
}

void ZrDockContainerLayout::showEvent(QShowEvent *) { }

void ZrDockContainerLayout::hideEvent(QHideEvent *) { }
