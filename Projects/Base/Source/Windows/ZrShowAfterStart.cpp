/*
 * Reads the setting once at construction and writes the tracker's state back at destruction; an
 * empty setting name skips both.
 */
#include "ZrShowAfterStart.h"

#include "ZrSettings.h"
#include "ZrTrackOpenCloseState.h"
#include "ZrWindow.h"

ZrShowAfterStart::ZrShowAfterStart(const QString &settingName, const ZrWindow &window)
    : m_settingName(settingName)
    , m_tracker(new ZrTrackOpenCloseState(const_cast<ZrWindow *>(&window), nullptr))
{
    if (isSettingNameValid())
        m_openAfterStart = ZrSettings::instance()->readBool(m_settingName);
}

ZrShowAfterStart::~ZrShowAfterStart()
{
    if (isSettingNameValid())
        ZrSettings::write(m_settingName, m_tracker->isOpen());
    // The tracker has no parent, so it is deleted here, after its last use.
    delete m_tracker;
}
