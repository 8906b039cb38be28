#pragma once

#include "ZrBaseExport.h"

#include <QString>

class ZrTrackOpenCloseState;
class ZrWindow;

// Remembers in a bool setting whether a window was open when the program ended; at the next
// start openAfterStart reports it.
class ZRBASE_EXPORT ZrShowAfterStart
{
public:
    ZrShowAfterStart(const QString &settingName, const ZrWindow &window);
    virtual ~ZrShowAfterStart();
    ZrShowAfterStart(const ZrShowAfterStart &) = delete;
    ZrShowAfterStart &operator=(const ZrShowAfterStart &) = delete;

    bool openAfterStart() const { return m_openAfterStart; }
    QString settingName() const { return m_settingName; }
    bool isSettingNameValid() const { return !m_settingName.isEmpty(); }

private:
    QString m_settingName;
    ZrTrackOpenCloseState *m_tracker;
    bool m_openAfterStart = false;
};
