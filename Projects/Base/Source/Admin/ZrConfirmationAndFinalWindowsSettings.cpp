/*
 * Gives each switch a prompt and access to one boolean setting. The objects hold no on/off state:
 * each query reads the settings again and each write goes straight there, which is why writing can
 * be const. The duplicate resolution switch adds only a fixed prompt and setting name and forwards
 * its calls to a shared inner switch.
 */
#include "ZrConfirmationAndFinalWindowsSettings.h"

#include "ZrSettings.h"

#include <QCoreApplication>

ZrConfirmationAndFinalWindowsSetting::~ZrConfirmationAndFinalWindowsSetting() = default;

ZrConfirmationAndFinalWindowsParameterEngineSetting::ZrConfirmationAndFinalWindowsParameterEngineSetting(
    const QString &prompt, const QString &settingName)
    : m_prompt(prompt)
    , m_settingName(settingName)
{
}

QString ZrConfirmationAndFinalWindowsParameterEngineSetting::prompt() const
{
    return m_prompt;
}

bool ZrConfirmationAndFinalWindowsParameterEngineSetting::isActivated() const
{
    return ZrSettings::instance()->readBool(m_settingName);
}

void ZrConfirmationAndFinalWindowsParameterEngineSetting::writeIsActivated(bool on) const
{
    ZrSettings::write(m_settingName, on);
}

// The prompt is translated once, here, in the context of the settings view, so a later language
// change does not reach it.
ZrFinalWindowOfDuplicateResolutionActivatedSetting::ZrFinalWindowOfDuplicateResolutionActivatedSetting()
    : m_setting(std::make_shared<ZrConfirmationAndFinalWindowsParameterEngineSetting>(
          QCoreApplication::translate("ZrConfirmationAndFinalWindowsSettingsView",
                                      "Final window of the duplicate resolution"),
          QStringLiteral("system.confirmationAndFinalWindows.showFinalForDuplicateResoluation")))
{
}

QString ZrFinalWindowOfDuplicateResolutionActivatedSetting::prompt() const
{
    return m_setting->prompt();
}

bool ZrFinalWindowOfDuplicateResolutionActivatedSetting::isActivated() const
{
    return m_setting->isActivated();
}

void ZrFinalWindowOfDuplicateResolutionActivatedSetting::writeIsActivated(bool on) const
{
    m_setting->writeIsActivated(on);
}
