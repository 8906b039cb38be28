#pragma once

#include "ZrBaseExport.h"

#include <QString>

#include <memory>

// One switch of a confirmation or final window: activated means the window is shown.
class ZRBASE_EXPORT ZrConfirmationAndFinalWindowsSetting
{
public:
    virtual ~ZrConfirmationAndFinalWindowsSetting();
    virtual QString prompt() const = 0;
    virtual bool isActivated() const = 0;
    virtual void writeIsActivated(bool on) const = 0;
};

// A switch kept as a boolean of the database settings under its name.
class ZRBASE_EXPORT ZrConfirmationAndFinalWindowsParameterEngineSetting : public ZrConfirmationAndFinalWindowsSetting
{
public:
    ZrConfirmationAndFinalWindowsParameterEngineSetting(const QString &prompt, const QString &settingName);

    QString prompt() const override;
    // True when the setting reads as true.
    bool isActivated() const override;
    // Stores at once; a name the settings do not know stores nothing.
    void writeIsActivated(bool on) const override;

private:
    QString m_prompt;
    QString m_settingName;
};

// The final window of the duplicate resolution; copies share one setting.
class ZRBASE_EXPORT ZrFinalWindowOfDuplicateResolutionActivatedSetting : public ZrConfirmationAndFinalWindowsSetting
{
public:
    ZrFinalWindowOfDuplicateResolutionActivatedSetting();

    QString prompt() const override;
    bool isActivated() const override;
    void writeIsActivated(bool on) const override;

private:
    std::shared_ptr<ZrConfirmationAndFinalWindowsParameterEngineSetting> m_setting;
};
