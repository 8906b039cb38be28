/*
 * Adds a vetoable accept to the dialog base and builds ready-made dialogs around it. Escape,
 * Ctrl+Return, closing, the tool bar buttons and the loader's timer all end in accept, where the
 * delegate can refuse. The factories return a pointer that deletes through deleteLater, so a
 * dialog goes only once the event loop runs again. AsyncLoaderDialogFactory joins these parts: the
 * function runs on a pool thread while the modal dialog keeps the GUI alive.
 */
#include "ZrDialogEx.h"

#include "ZrAction.h"
#include "ZrHighDpi.h"
#include "ZrStockIcon.h"
#include "ZrToolBarButton.h"
#include "ZrVBoxLayout.h"
#include "ZrWidgetToolBar.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSvgWidget>
#include <QTimer>
#include <QtConcurrent>

ZrDialogEx::ZrDialogEx(QWidget *parent, Qt::WindowFlags flags)
    : ZrDialog(parent, flags)
{
}

ZrDialogEx::~ZrDialogEx() = default;

void ZrDialogEx::setAcceptDelegate(const std::function<bool()> &delegate)
{
    m_acceptDelegate = delegate;
}

void ZrDialogEx::setAcceptOnEscapeAndClose(bool on)
{
    m_acceptOnEscapeAndClose = on;
}

void ZrDialogEx::setFocusWidgetOnShow(QWidget *widget)
{
    m_focusWidgetOnShow = widget;
}

void ZrDialogEx::setContentMargins(const QMargins &margins)
{
    if (m_contentLayout)
        m_contentLayout->setContentsMargins(margins);
}

ZrWidgetToolBar *ZrDialogEx::getToolBar() const
{
    return m_toolBar;
}

void ZrDialogEx::accept()
{
    if (!m_acceptDelegate || m_acceptDelegate())
        QDialog::accept();
}

void ZrDialogEx::acceptEnsureVisible()
{
    QTimer::singleShot(500, this, &ZrDialogEx::accept);
}

void ZrDialogEx::keyPressEvent(QKeyEvent *event)
{
    // Handled before the base class, where QDialog would turn Escape into a reject.
    if (event->key() == Qt::Key_Escape && m_acceptOnEscapeAndClose) {
        event->accept();
        accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        accept();
        return;
    }
    ZrDialog::keyPressEvent(event);
}

void ZrDialogEx::closeEvent(QCloseEvent *event)
{
    if (!m_acceptOnEscapeAndClose) {
        ZrDialog::closeEvent(event);
        return;
    }
    accept();
    // A successful accept has hidden the dialog, so the close goes through; after a veto it is
    // still visible and the event is ignored. This path does not reach ZrDialog::closeEvent, so
    // closeRequested is not emitted.
    event->setAccepted(!isVisible());
}

void ZrDialogEx::showEvent(QShowEvent *event)
{
    ZrDialog::showEvent(event);
    if (!m_focusWidgetOnShow)
        return;
    m_focusWidgetOnShow->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(m_focusWidgetOnShow.data())) {
        if (!edit->text().isEmpty())
            edit->selectAll();
    }
    // Cleared so that later shows leave the focus alone.
    m_focusWidgetOnShow = nullptr;
}

ZrDialogEx::Pointer ZrDialogEx::createDialog(QWidget *parent)
{
    // With CustomizeWindowHint the title bar gets only what is asked for, here the title without a
    // close button.
    return Pointer(new ZrDialogEx(parent, Qt::WindowTitleHint | Qt::CustomizeWindowHint));
}

ZrDialogEx::Pointer ZrDialogEx::WidgetFactory(Mode mode, QWidget *parent, QWidget *widget)
{
    Pointer dialog = createDialog(parent);
    if (widget)
        dialog->setWindowTitle(widget->windowTitle());
    auto *toolBar = new ZrWidgetToolBar(nullptr);
    ZrDialogEx *target = dialog.get();
    auto addButton = [&](const ZrIcon &icon, const QString &text, void (ZrDialogEx::*slot)()) {
        // Given a parent, the action belongs to it and can outlive the dialog; the connection
        // still ends with the dialog, its receiver.
        auto *action = new ZrAction(icon, text, parent);
        // Without a parent the action goes with the dialog.
        if (!parent)
            action->setParent(target);
        QObject::connect(action, &QAction::triggered, target, slot);
        toolBar->addWidget(ZrToolBarButton::factory(action, nullptr));
    };
    if (mode == modeClose) {
        addButton(ZrStockIcon::action_ok(16), tr("&Close"), &ZrDialogEx::accept);
    } else if (mode == modeOkCancel) {
        addButton(ZrStockIcon::action_ok(16), tr("&Ok"), &ZrDialogEx::accept);
        addButton(ZrStockIcon::action_cancel(16), tr("&Cancel"), &QDialog::reject);
    }
    toolBar->setHighestWidth();
    // The tool bar is created and laid out in this mode too, so getToolBar does not return null.
    if (mode == modeNoToolBar)
        toolBar->hide();

    auto *outer = new ZrVBoxLayout();
    outer->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(0, 0, 0, 0, target));
    outer->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(0, target));
    outer->addWidget(toolBar);
    auto *content = new ZrVBoxLayout();
    content->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(7, 7, 7, 7, target));
    content->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, target));
    if (widget)
        content->addWidget(widget);
    outer->addLayout(content);
    // Setting the layout makes the tool bar and the wrapped widget children of the dialog, which
    // deletes them with itself.
    dialog->setLayout(outer);
    dialog->m_toolBar = toolBar;
    dialog->m_contentLayout = content;
    return dialog;
}

ZrDialogEx::Pointer ZrDialogEx::LoaderDialogFactory(QWidget *parent)
{
    Pointer dialog = createDialog(parent);
    auto *image = new QSvgWidget(QStringLiteral(":/svg/loader.svg"));
    dialog->resize(ZrHighDpi::getDpiAdjustedSize(120, 120, dialog.get()));
    dialog->setWindowTitle(tr("Loading..."));
    auto *layout = new ZrVBoxLayout();
    layout->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(0, 0, 0, 0, dialog.get()));
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(0, dialog.get()));
    layout->addWidget(image);
    dialog->setLayout(layout);
    return dialog;
}

bool ZrDialogEx::AsyncLoaderDialogFactory(QWidget *parent, const std::function<bool()> &function)
{
    if (!function)
        return false;
    Pointer dialog = LoaderDialogFactory(parent);
    const std::function<bool()> copy = function;
    QFuture<bool> future = QtConcurrent::run(QThreadPool::globalInstance(), [copy]() { return copy(); });
    auto watcher = std::make_unique<QFutureWatcher<bool>>();
    // Connected before setFuture, so that even a function that returns at once is noticed. One
    // that takes 100 ms leaves the dialog up for about 600 ms.
    connect(watcher.get(), &QFutureWatcherBase::finished, dialog.get(), &ZrDialogEx::acceptEnsureVisible);
    watcher->setFuture(future);
    dialog->exec();
    if (!future.isFinished()) {
        // Closed early: wait for the function without blocking the GUI.
        QEventLoop loop;
        QFutureWatcher<bool> waiter;
        connect(&waiter, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        // If the function returns between the check above and this line, the watcher still reports
        // it through the event loop, so the wait below ends.
        waiter.setFuture(future);
        loop.exec();
    }
    watcher.reset();
    // The future is finished on both paths, so this does not block; it rethrows what the function
    // threw.
    return future.result();
}
