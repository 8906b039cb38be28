/*
 * Wraps a given widget in a window whose accept and reject first ask a replaceable handler. The
 * three factories build such a window, differing in tool bar and margin, and install both handlers
 * before handing it out.
 */
#include "ZrWindowExt.h"

#include "ZrHBoxLayout.h"
#include "ZrVBoxLayout.h"

const std::function<bool()> ZrWindowExt::StdHandler = [] { return true; };

ZrWindowExt::ZrWindowExt(QWidget *parent, Qt::WindowFlags flags, bool hasToolBar)
    : ZrWindow(parent, flags, hasToolBar, true)
{
}

ZrWindowExt::~ZrWindowExt()
{
    // Destroys the handlers, and whatever they captured, before the base class parts of the window
    // are torn down.
    m_acceptHandler = nullptr;
    m_rejectHandler = nullptr;
}

void ZrWindowExt::setWidget(QWidget *widget)
{
    formLayout()->addWidget(widget, 0, Qt::Alignment());
}

void ZrWindowExt::accept()
{
    // An empty handler allows the step just as StdHandler does; one that returns false keeps the
    // base accept() from running.
    if (!m_acceptHandler || m_acceptHandler())
        ZrWindow::accept();
}

void ZrWindowExt::reject()
{
    if (!m_rejectHandler || m_rejectHandler())
        ZrWindow::reject();
}

QSharedPointer<ZrWindowExt> ZrWindowExt::factory(QWidget *widget, std::function<bool()> acceptHandler,
                                                 std::function<bool()> rejectHandler)
{
    // Created without a parent, since the shared pointer deletes the window and a parent would
    // delete it too.
    QSharedPointer<ZrWindowExt> window(new ZrWindowExt(nullptr, Qt::WindowFlags(), true));
    window->setWidget(widget);
    window->setAcceptHandler(std::move(acceptHandler));
    window->setRejectHandler(std::move(rejectHandler));
    return window;
}

QSharedPointer<ZrWindowExt> ZrWindowExt::factorySelection(QWidget *widget, std::function<bool()> acceptHandler,
                                                          std::function<bool()> rejectHandler)
{
    QSharedPointer<ZrWindowExt> window = factory(widget, std::move(acceptHandler), std::move(rejectHandler));
    window->useStandardToolBar();
    return window;
}

QSharedPointer<ZrWindowExt> ZrWindowExt::factorySelectionMargin(QWidget *widget,
                                                                std::function<bool()> acceptHandler,
                                                                std::function<bool()> rejectHandler)
{
    QSharedPointer<ZrWindowExt> window(new ZrWindowExt(nullptr, Qt::WindowFlags(), true));
    window->useStandardToolBar();
    window->setAcceptHandler(std::move(acceptHandler));
    window->setRejectHandler(std::move(rejectHandler));
    // The widget gets a layout of its own, because setWidget() would add it to the form layout
    // without these margins.
    auto *layout = new ZrHBoxLayout;
    layout->addWidget(widget, 0, Qt::Alignment());
    layout->setContentsMargins(7, 7, 7, 7);
    window->addLayout(layout, 0);
    return window;
}
