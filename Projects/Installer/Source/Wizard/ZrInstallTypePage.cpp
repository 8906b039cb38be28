/*
 * Offers two command buttons and turns a click into an installation type, a setup type and a move
 * to the next page. Both click handlers take the same path: setInstallType stores the choice,
 * switchSetupType announces it, a compatibility check of the system may warn, and triggerNextPage
 * leaves the page. A test or demo server gets no choice, as showPage takes the full installation
 * and moves on by itself.
 */
#include "ZrInstallTypePage.h"

#include "SetupZrSettings.h"
#include "ZrBaseUtils.h"
#include "ZrHighDpi.h"
#include "ZrLogger.h"
#include "ZrProcessWindows.h"
#include "ZrVBoxLayout.h"

#include <QCommandLinkButton>
#include <QIcon>
#include <QSpacerItem>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

} // namespace

ZrInstallTypePage::ZrInstallTypePage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                                     ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                                     QWidget *parent)
    : ZrBasePage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
    , m_fullVersion(new QCommandLinkButton(this))
    , m_upgrade(new QCommandLinkButton(this))
{
    m_layout->addItem(new QSpacerItem(-1, ZrHighDpi::getDpiAdjustedHeight(30, this), QSizePolicy::Expanding,
                                      QSizePolicy::Preferred));
    // Only the horizontal factor is fetched. The product is cut to whole pixels, so 15 at a factor
    // of 1.5 gives 22.
    double factorX = 1.0;
    ZrHighDpi::getDpiAdjustFactor(this, &factorX);
    m_layout->addItem(new QSpacerItem(-1, int(15 * factorX), QSizePolicy::Expanding, QSizePolicy::Preferred));
    const std::pair<QCommandLinkButton *, const char *> buttons[] = {
        {m_fullVersion, ":/icons/IconVollversion.svg"}, {m_upgrade, ":/icons/IconUpgrade.svg"}};
    for (const auto &[button, icon] : buttons) {
        button->setIcon(QIcon(QLatin1String(icon)));
        button->setIconSize(ZrHighDpi::getDpiAdjustedSize(40, 40, this));
        button->setMinimumHeight(ZrHighDpi::getDpiAdjustedHeight(70, this));
        button->setMaximumHeight(ZrHighDpi::getDpiAdjustedHeight(90, this));
        m_layout->addWidget(button);
    }
    // Takes up the height left over, so the buttons stay together at the top.
    m_layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    connect(m_fullVersion, &QCommandLinkButton::clicked, this, &ZrInstallTypePage::setInstallTypeComplete);
    connect(m_upgrade, &QCommandLinkButton::clicked, this, &ZrInstallTypePage::setInstallTypeUpgrade);
    retranslateUi();
}

bool ZrInstallTypePage::isPageActive(bool)
{
    return true;
}

// Writes the value that setInstallType has already put into the settings; before a choice it is
// the initial 0.
bool ZrInstallTypePage::saveSettings()
{
    m_settings->setInstallType(m_installType);
    return true;
}

void ZrInstallTypePage::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrInstallTypePage::showPage", QStringLiteral("enter ZrInstallTypePage::showPage()"));
    if (m_settings->testOrDemoServer()) {
        // The type is stored before the signals go out, so a directly connected receiver already
        // finds it in the settings.
        setInstallType(itFullInstallation);
        emit switchSetupType(stInstall);
        emit triggerNextPage();
        return;
    }
    // Asked again at each showing, so the button follows what the settings hold now. As the
    // default button, the upgrade also answers the Enter key.
    const bool upgradable = m_settings->upgradableInstallationCount() > 0;
    m_upgrade->setEnabled(upgradable);
    m_upgrade->setDefault(upgradable);
    // Next is switched off because a click on one of the two buttons is what moves the wizard on.
    emit changeNextButton(false);
}

void ZrInstallTypePage::retranslateUi()
{
    ZrBasePage::retranslateUi();
    m_fullVersion->setText(tr("&Full version"));
    m_fullVersion->setDescription(tr("A new, complete installation of Corvella Roradi is made."));
    m_upgrade->setText(tr("&Upgrade"));
    m_upgrade->setDescription(tr("Das Upgrade wird installiert, ein Backup von deinen Datenbanken wird erstellt, dann "
                                 "wird deine Datenbank aktualisiert und die Testdatenbank wird durch eine neue "
                                 "Testdatenbank ersetzt."));
}

// Asks first when an upgrade would be possible; any answer but Yes leaves the stored type and the
// setup type untouched.
void ZrInstallTypePage::setInstallTypeComplete()
{
    if (m_settings->upgradableInstallationCount() > 0) {
        const int answer = ZrQuestion(
            this, tr("%1 Setup").arg(m_settings->applicationName()),
            tr("An older version of Corvella Roradi was found on this computer. This version could be refreshed with "
               "the upgrade installation.\n\nDo you really want to carry out a new installation in addition to the "
               "existing installation?"),
            Zr::Yes | Zr::No, Zr::NoButton);
        if (answer != Zr::Yes)
            return;
    }
    setInstallType(itFullInstallation);
    emit switchSetupType(stInstall);
    // The type is already stored and announced by now; a false result only keeps the wizard on
    // this page.
    if (WarnIfOperationSystemIncompatible(parentWindowHandle(), false))
        emit triggerNextPage();
}

void ZrInstallTypePage::setInstallTypeUpgrade()
{
    setInstallType(itUpgrade);
    emit switchSetupType(stUpgrade);
    // The result is not used here: after a warning the upgrade still goes on to the next page.
    WarnIfOperationSystemIncompatible(parentWindowHandle(), true);
    emit triggerNextPage();
}

// Keeps the member and the settings equal, so that a later saveSettings cannot write back an older
// choice.
void ZrInstallTypePage::setInstallType(int type)
{
    m_installType = type;
    m_settings->setInstallType(type);
}

// Window handles have 32 significant bits even on 64-bit Windows, so the cut keeps the handle
// usable; a value above 0x7FFFFFFF comes out as a negative int.
int ZrInstallTypePage::parentWindowHandle()
{
    // The int carries the handle's lower half, which is how the compatibility check takes it.
    return int(quint32(reinterpret_cast<quintptr>(GetHWNDForWidget(this))));
}
