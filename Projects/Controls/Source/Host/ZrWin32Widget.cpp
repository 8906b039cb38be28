/*
 * Wraps a Qt widget in a bridge that a host embeds into a native window and then drives by plain
 * calls. The host sets the parent window first, because resize and move do nothing without one;
 * the first show builds the layout that joins widget and bridge. The Qt objects are held by
 * guarded pointers, so operations skip what Qt has already deleted. Destruction takes the widget
 * out of the bridge, deletes the bridge and then completes the widget's deferred deletion.
 */
#include "ZrWin32Widget.h"

#include "ZrCoreApplication.h"
#include "ZrWin32WidgetBridge.h"
#include "ZrWinWidget_p.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {

QString address(const void *pointer)
{
    // Sixteen hex digits padded with zeros, so 0x1a2b reads 0000000000001a2b.
    return QStringLiteral("%1").arg(reinterpret_cast<quintptr>(pointer), 16, 16, QLatin1Char('0'));
}

} // namespace

ZR_IMPLEMENT_CLASSINFO(ZrWin32Widget, nullptr)

ZrWin32Widget::ZrWin32Widget(QWidget *widget)
    : m_qWidget(widget)
    , m_bridge(new ZrWin32WidgetBridge(nullptr))
{
    ZR_LOG(ZrWinWidgetLogger(), ZrLogger::Debug, "ZrWin32Widget::ZrWin32Widget",
           QStringLiteral("ZrWin32Widget::ctor, this: %1, m_qWidget: %2"), address(this), address(widget));
}

ZrWin32Widget::~ZrWin32Widget()
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWin32Widget::~ZrWin32Widget", [this] {
        ZR_LOG(ZrWinWidgetLogger(), ZrLogger::Debug, "ZrWin32Widget::~ZrWin32Widget",
               QStringLiteral("ZrWin32Widget::dtor, this: %1, m_qWidget: %2"), address(this),
               address(m_qWidget.data()));
        // A guarded copy, because the event processing below can already delete the widget, and
        // the last step must then see null.
        QPointer<QWidget> hosted = m_qWidget;
        if (hosted) {
            if (m_layout)
                m_layout->removeWidget(hosted);
            // Still a child, the widget would be deleted at once together with the bridge, not
            // through deleteLater.
            hosted->setParent(nullptr);
            hosted->deleteLater();
        }
        delete m_bridge.data();
        if (ZrCoreApplication *application = ZrCoreApplication::instance())
            application->processEvents();
        else if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        // processEvents leaves a deferred deletion of the current loop level alone; the host
        // gets control back only once the widget is gone.
        if (hosted)
            QCoreApplication::sendPostedEvents(hosted, QEvent::DeferredDelete);
    });
}

void ZrWin32Widget::setParentWindow(HWND window)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWin32Widget::setParentWindow", [&] {
        if (m_bridge)
            m_bridge->setParentWindow(window);
    });
}

void ZrWin32Widget::resize(int width, int height)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWin32Widget::resize", [&] {
        if (m_bridge && m_bridge->parentWindow())
            m_bridge->resize(width, height);
    });
}

void ZrWin32Widget::show()
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWin32Widget::show", [this] {
        if (!m_bridge)
            return;
        // The layout exists from the first show on, so a later call only unhides the bridge and
        // does not add the widget again.
        if (m_layout) {
            if (m_bridge->isHidden())
                m_bridge->setVisible(true);
            return;
        }
        m_layout = new QVBoxLayout;
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        if (m_qWidget)
            m_layout->addWidget(m_qWidget);
        // Gives the bridge ownership of the layout and makes the hosted widget its child.
        m_bridge->setLayout(m_layout);
        m_bridge->show();
        // Showing a parent leaves an explicitly hidden child hidden, so the widget gets its own
        // call.
        if (m_qWidget)
            m_qWidget->show();
    });
}

void ZrWin32Widget::setFocus(int set, int reason)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWin32Widget::setFocus", [&] {
        if (!m_bridge)
            return;
        if (!set) {
            QWidget *focus = QApplication::focusWidget();
            // Focus outside the bridge is neither cleared nor remembered, and an earlier
            // remembered widget is then kept.
            if (focus && m_bridge->isAncestorOf(focus)) {
                m_lastFocusWidget = focus;
                focus->clearFocus();
            }
            return;
        }
        // The remembered widget may have been deleted since; the pointer is then null and the
        // search below chooses instead.
        QWidget *target = reason == 2 ? m_lastFocusWidget.data() : nullptr;
        if (!target) {
            const QList<QWidget *> inside = ZrFocusChainInside(m_bridge);
            QList<QWidget *> tabbable;
            for (QWidget *widget : inside) {
                if (ZrTakesTabFocus(widget, m_bridge))
                    tabbable.append(widget);
            }
            // With tab stops A, B and C, reasons 0 and 2 give A and any other gives C. Without tab
            // stops, 0 and 2 take the first widget of the chain, where value(0) yields null for an
            // empty list, and the others give up.
            if (reason == 0 || reason == 2)
                target = tabbable.isEmpty() ? inside.value(0) : tabbable.first();
            else
                target = tabbable.isEmpty() ? nullptr : tabbable.last();
        }
        if (!target)
            return;
        // Qt ignores setFocus on the widget that already has the focus; clearing it first makes a
        // new focus-in event arrive.
        if (QApplication::focusWidget() == target)
            target->clearFocus();
        target->setFocus(Qt::OtherFocusReason);
    });
}

int ZrWin32Widget::hasFocus()
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrWin32Widget::hasFocus", [this] {
        QWidget *focus = QApplication::focusWidget();
        // isAncestorOf is false for the widget itself, so focus on the bridge needs its own test.
        return focus && m_bridge && (focus == m_bridge || m_bridge->isAncestorOf(focus)) ? 1 : 0;
    });
}

void ZrWin32Widget::move(int x, int y)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWin32Widget::move", [&] {
        if (m_bridge && m_bridge->parentWindow())
            m_bridge->move(x, y);
    });
}

void ZrWin32Widget::paintWinWidget()
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWin32Widget::paintWinWidget", [this] {
        if (m_bridge)
            m_bridge->repaint();
    });
}

int ZrWin32Widget::isVisible()
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrWin32Widget::isVisible",
                      [this] { return m_bridge && m_bridge->isVisible() ? 1 : 0; });
}

void ZrWin32Widget::setVisible(int visible)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWin32Widget::setVisible", [&] {
        if (m_bridge)
            m_bridge->setVisible(visible == 1);
    });
}

void ZrWin32Widget::setParentIsTab(int isTab)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWin32Widget::setParentIsTab", [&] {
        if (isTab != 1 || !m_bridge)
            return;
        m_bridge->setAutoFillBackground(true);
        m_bridge->setBackgroundRole(QPalette::Base);
    });
}

QWidget *ZrWin32Widget::widget() const
{
    return m_qWidget.data();
}

HWND ZrWin32Widget::parentWindow() const
{
    return m_bridge ? m_bridge->parentWindow() : nullptr;
}
