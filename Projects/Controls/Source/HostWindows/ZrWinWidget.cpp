/*
 * Ties window handles of this process to Qt widgets and holds the helpers shared by the host
 * entries. ZrHostWidgetOf turns a handle into the widget that ZrWinWidget and the Win32 bridge
 * take as parent. The focus helpers work as a pair: ZrFocusChainInside lists the candidates and
 * ZrTakesTabFocus picks among them.
 */
#include "ZrWinWidget.h"

#include "ZrWinWidget_p.h"
#include "ZrWindowTable.h"

#include <QApplication>
#include <QThread>
#include <QWindow>

#include <exception>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

const ZrLogger &ZrWinWidgetLogger()
{
    return s_logger;
}

QWidget *ZrHostWidgetOf(HWND window)
{
    QObject *object = ZrWindowTable::object(window);
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget;
    // The table may also name a QWindow; its widget is then found by comparing window handles. The
    // widget list exists only with a QApplication, hence the check first.
    auto *handle = qobject_cast<QWindow *>(object);
    if (!handle || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->windowHandle() == handle)
            return widget;
    }
    return nullptr;
}

bool ZrHostCanMakeWidgets(const ZrLogger &logger, const char *function)
{
    QCoreApplication *application = QCoreApplication::instance();
    // A QCoreApplication or QGuiApplication is not enough: Qt aborts when a widget is made without
    // a QApplication.
    if (!qobject_cast<QApplication *>(application)) {
        ZR_LOG(logger, ZrLogger::Warning, function, QStringLiteral("No Qt application object: nothing made"));
        return false;
    }
    if (QThread::currentThread() != application->thread()) {
        ZR_LOG(logger, ZrLogger::Warning, function,
               QStringLiteral("Called outside the application's thread: nothing made"));
        return false;
    }
    return true;
}

void ZrHostLogException(const ZrLogger &logger, const char *function) noexcept
{
    try {
        try {
            // Rethrows the exception being handled to learn its type; with none active this would
            // end the process.
            throw;
        } catch (const std::exception &e) {
            ZR_LOG(logger, ZrLogger::Critical, function, QStringLiteral("Exception kept from the host: %1"),
                   QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ZR_LOG(logger, ZrLogger::Critical, function, QStringLiteral("Unknown exception kept from the host"));
        }
    } catch (...) {
        // Logging failed too; the host still gets its plain result.
    }
}

QList<QWidget *> ZrFocusChainInside(const QWidget *container)
{
    QList<QWidget *> inside;
    if (!container)
        return inside;
    // The chain is a ring through the whole window; the container's part may be split.
    for (QWidget *widget = container->nextInFocusChain(); widget && widget != container;
         widget = widget->nextInFocusChain()) {
        if (container->isAncestorOf(widget))
            inside.append(widget);
        // A widget that links to itself would keep the loop from ever reaching the container
        // again.
        if (widget->nextInFocusChain() == widget)
            break;
    }
    return inside;
}

bool ZrTakesTabFocus(const QWidget *widget, const QWidget *container)
{
    // A widget with a focus proxy is passed over, as setFocus would land on the proxy instead.
    // Visibility is judged relative to the container, so a container that is itself hidden does
    // not rule out its widgets.
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled()
        && widget->isVisibleTo(const_cast<QWidget *>(container));
}

ZrWinWidget::ZrWinWidget(HWND parentWindow, QObject *parent, Qt::WindowFlags flags)
    : QWidget(ZrHostWidgetOf(parentWindow), flags)
    , m_parentWindow(parentWindow)
{
    if (!parentWidget()) {
        // The flags are passed again because setParent without them clears the window type.
        if (auto *widget = qobject_cast<QWidget *>(parent))
            setParent(widget, windowFlags());
    }
}

ZrWinWidget::~ZrWinWidget() = default;

HWND ZrWinWidget::parentWindow() const
{
    return m_parentWindow;
}
