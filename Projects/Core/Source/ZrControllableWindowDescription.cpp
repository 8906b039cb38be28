/*
 * Stores facts about a window as plain values, which the setters write and the overridden getters
 * read back. A new description has an empty name, zero numbers and false flags, so whoever creates
 * it must fill in what its readers will ask for. The fields are independent and never checked
 * against each other: a description can be closed and visible at once. Later changes to a real
 * window do not show up here.
 */
#include "ZrControllableWindowDescription.h"

// The pointer only selects the overload and may be null, but a bare nullptr does not compile, as
// it fits both pointer types equally well.
ZrControllableWindowDescription::ZrControllableWindowDescription(QWidget *) { }

ZrControllableWindowDescription::ZrControllableWindowDescription(ZrDockWindow *) { }

// Copies member by member, so a newly added field is included without a change here.
ZrControllableWindowDescription::ZrControllableWindowDescription(
    const ZrControllableWindowDescription &other)
    = default;

ZrControllableWindowDescription &
ZrControllableWindowDescription::operator=(const ZrControllableWindowDescription &other)
    = default;

ZrControllableWindowDescription::~ZrControllableWindowDescription() = default;

QString ZrControllableWindowDescription::name()
{
    return m_name;
}

unsigned int ZrControllableWindowDescription::winId() const
{
    return m_winId;
}

int ZrControllableWindowDescription::type() const
{
    return m_type;
}

QIcon ZrControllableWindowDescription::icon()
{
    return m_icon;
}

bool ZrControllableWindowDescription::isActive() const
{
    return m_active;
}

bool ZrControllableWindowDescription::isEnabled() const
{
    return m_enabled;
}

bool ZrControllableWindowDescription::isEmbeddedWindow() const
{
    return m_embeddedWindow;
}

bool ZrControllableWindowDescription::isDockWindow() const
{
    return m_dockWindow;
}

bool ZrControllableWindowDescription::isTopLevel() const
{
    return m_topLevel;
}

bool ZrControllableWindowDescription::isClosed() const
{
    return m_closed;
}

bool ZrControllableWindowDescription::isDestroyed() const
{
    return m_destroyed;
}

Qt::WindowStates ZrControllableWindowDescription::windowState()
{
    return m_windowState;
}

bool ZrControllableWindowDescription::isHidden() const
{
    // The flag is stored the other way round: after setVisible(true) this returns false, and on a
    // fresh description it returns true.
    return !m_visible;
}

// No window is kept that could be activated, and isActive() keeps returning what setActive()
// stored.
void ZrControllableWindowDescription::activate() { }

void ZrControllableWindowDescription::setName(const QString &value)
{
    m_name = value;
}

void ZrControllableWindowDescription::setWinId(unsigned int value)
{
    m_winId = value;
}

void ZrControllableWindowDescription::setType(int value)
{
    m_type = value;
}

void ZrControllableWindowDescription::setIcon(const QIcon &value)
{
    m_icon = value;
}

void ZrControllableWindowDescription::setActive(bool value)
{
    m_active = value;
}

void ZrControllableWindowDescription::setEnabled(bool value)
{
    m_enabled = value;
}

void ZrControllableWindowDescription::setEmbeddedWindow(bool value)
{
    m_embeddedWindow = value;
}

void ZrControllableWindowDescription::setDockWindow(bool value)
{
    m_dockWindow = value;
}

void ZrControllableWindowDescription::setTopLevel(bool value)
{
    m_topLevel = value;
}

void ZrControllableWindowDescription::setVisible(bool value)
{
    // This is the only way to change the answer of isHidden(); pass the negation when the source
    // reports hidden rather than visible.
    m_visible = value;
}

void ZrControllableWindowDescription::setClosed(bool value)
{
    // Leaves the visible and destroyed flags alone, so a caller that wants them to follow has to
    // set them too.
    m_closed = value;
}

void ZrControllableWindowDescription::setDestroyed(bool value)
{
    m_destroyed = value;
}

void ZrControllableWindowDescription::setWindowState(Qt::WindowStates value)
{
    // Independent of the active flag: storing Qt::WindowActive here does not make isActive()
    // return true.
    m_windowState = value;
}
