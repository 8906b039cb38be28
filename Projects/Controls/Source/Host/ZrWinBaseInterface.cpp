/*
 * Embeds a content widget, filled by a derived control, into a host's native windows and reports
 * key presses to a host callback. setNativeParent wraps the two given windows, puts the content
 * into the container on the control window and shows it; before that, operations on the container
 * have no effect. A repeated call first releases the old wrappers. Content and layout are members
 * that outlive an embedding, so the content must leave the container before the container deletes
 * its children.
 */
#include "ZrWinBaseInterface.h"

#include "ZrWinWidget.h"
#include "ZrWinWidget_p.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// The container hands the content, which the interface holds by value, back before Qt deletes
// its children: a host window that goes first must not delete it.
class Container : public ZrWinWidget
{
public:
    Container(HWND window, QWidget *content)
        : ZrWinWidget(window, nullptr, {})
        , m_content(content)
    {
    }

    ~Container() override
    {
        // This body runs before QWidget's destructor deletes the children, so there is still time
        // to take the content out. After releaseContainer it has no parent and is left alone.
        if (m_content->parentWidget() == this)
            m_content->setParent(nullptr);
    }

private:
    QWidget *m_content;
};

} // namespace

ZrWinBaseInterface::ZrWinBaseInterface()
    : m_forwarder(this)
    , m_content(nullptr)
    , m_contentLayout(&m_content)
{
    m_contentLayout.setContentsMargins(0, 0, 0, 0);
    m_contentLayout.setSpacing(0);
}

ZrWinBaseInterface::~ZrWinBaseInterface()
{
    // Members of derived controls are destroyed before this runs, so the content taken out here no
    // longer holds them.
    ZrHostCall(ZrWinWidgetLogger(), "ZrWinBaseInterface::dtor", [this] { releaseContainer(); });
}

void ZrWinBaseInterface::releaseContainer()
{
    // The content goes first, since it is a member that must not be deleted as a child. The
    // guarded pointers are null before any embedding and once their objects are gone, and deleting
    // null does nothing, so this can run repeatedly.
    m_content.setParent(nullptr);
    delete m_containerLayout.data();
    delete m_hostWindow.data();
    delete m_container.data();
}

void ZrWinBaseInterface::retranslateUi()
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWinBaseInterface::retranslateUi", [this] {
        for (int i = 0; i < m_contentLayout.count(); ++i) {
            // A layout item without a widget gives null, which the cast passes through; widgets
            // that are not ZrWidgets are skipped as well.
            if (auto *widget = qobject_cast<ZrWidget *>(m_contentLayout.itemAt(i)->widget()))
                widget->retranslateUi();
        }
    });
}

void ZrWinBaseInterface::setNativeParent(HWND parentWindow, HWND controlWindow, int width, int height)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWinBaseInterface::setNativeParent", [&] {
        releaseContainer();
        m_hostWindow = new ZrWinWidget(parentWindow, nullptr, {});
        m_container = new Container(controlWindow, &m_content);
        m_container->move(0, 0);
        resize(width, height);
        m_content.setParent(m_container);
        m_containerLayout = new ZrHBoxLayout(m_container);
        m_containerLayout->setContentsMargins(0, 0, 0, 0);
        m_containerLayout->setSpacing(0);
        m_containerLayout->addWidget(&m_content);
        retranslateUi();
        // setParent hides a widget, so the content needs its own show, even if it was visible in
        // an earlier container.
        m_content.show();
        m_container->show();
    });
}

void ZrWinBaseInterface::resize(int width, int height)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWinBaseInterface::resize", [&] {
        if (!m_container)
            return;
        const QSize minimum = m_content.minimumSizeHint();
        // The content's minimum is a floor for each side separately: a request for 50 x 40 with a
        // minimum of 80 x 20 gives 80 x 40.
        m_container->resize(std::max(width, minimum.width()), std::max(height, minimum.height()));
    });
}

ZrWinBaseInterface::KeyDownCallback ZrWinBaseInterface::onKeyDown()
{
    return m_onKeyDown;
}

// Null turns the callback off. userData is only stored and passed back with each call, so it must
// stay valid as long as the host's callback uses it.
void ZrWinBaseInterface::setOnKeyDown(KeyDownCallback callback, void *userData)
{
    m_onKeyDown = callback;
    m_onKeyDownUserData = userData;
}

int ZrWinBaseInterface::updatesEnabled()
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrWinBaseInterface::updatesEnabled",
                      [this] { return m_container && m_container->updatesEnabled() ? 1 : 0; });
}

void ZrWinBaseInterface::setUpdatesEnabled(int enabled)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWinBaseInterface::setUpdatesEnabled", [&] {
        if (m_container)
            m_container->setUpdatesEnabled(enabled != 0);
    });
}

void ZrWinBaseInterface::minimumSizeHint(int *width, int *height)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWinBaseInterface::minimumSizeHint", [&] {
        const QSize hint = m_content.minimumSizeHint();
        // Either pointer may be null when the host wants only one side.
        if (width)
            *width = hint.width();
        if (height)
            *height = hint.height();
    });
}

void ZrWinBaseInterface::setSelf(void *self)
{
    m_self = self;
}

void ZrWinBaseInterface::paint()
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWinBaseInterface::paint", [this] {
        if (m_container)
            m_container->repaint();
    });
}

int ZrWinBaseInterface::isCtrlVisible()
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrWinBaseInterface::isCtrlVisible",
                      [this] { return m_container && m_container->isVisible() ? 1 : 0; });
}

void ZrWinBaseInterface::setIsCtrlVisible(int visible)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWinBaseInterface::setIsCtrlVisible", [&] {
        if (m_container)
            m_container->setVisible(visible != 0);
    });
}

void ZrWinBaseInterface::callOnKeyDown(QKeyEvent *event)
{
    if (!m_onKeyDown || !event)
        return;
    int key = event->key();
    // The callback gets the address of a local copy, so only a change to 0 counts: turning 65 into
    // 66 leaves the event as it was.
    m_onKeyDown(this, m_onKeyDownUserData, &key, static_cast<int>(event->modifiers()));
    if (key == 0) {
        event->ignore();
        // Outlasts this call so that the control can ignore the event again after its own
        // handling; it stays set until clearKeyZeroed.
        m_keyZeroed = true;
    }
}

void *ZrWinBaseInterface::self() const
{
    return m_self;
}

bool ZrWinBaseInterface::keyZeroed() const
{
    return m_keyZeroed;
}

void ZrWinBaseInterface::clearKeyZeroed()
{
    m_keyZeroed = false;
}
