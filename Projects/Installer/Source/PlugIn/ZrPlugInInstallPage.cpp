/*
 * Shows a wizard page that imports the plug-ins into the main database and then prepares the main
 * and the test database. The work runs inside showPage() itself, and a progress adapter passes its
 * messages and steps to the slots of this page. Two of those slots process pending events, which
 * keeps the window painted while showPage() has not returned. The page then moves on by itself, or
 * aborts the installation when no plug-in was imported.
 */
#include "ZrPlugInInstallPage.h"

#include "PrepareStart.h"
#include "SetupZrSettings.h"
#include "ZrBaseProcessPage.h"
#include "ZrCallTrace.h"
#include "ZrCustomDatabaseConfigurations.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrHighDpi.h"
#include "ZrHostAndDatabaseConnectionString.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrProgmeterQtAdapter.h"
#include "ZrVBoxLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QSpacerItem>

#include <cstring>
#include <exception>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// The connection settings of the database file below the database directory with the
// installation's login.
ZrDatabaseConnectionSettings databaseSettings(const QString &host, const QString &databaseFile, const QString &programPath)
{
    ZrDatabaseEnvironment environment(
        makeCustomDatabaseConfigurations(ZrHostAndDatabaseConnectionString(host, databaseFile), programPath), QString(),
        QString());
    return environment.dataConnectionSettings();
}

// Connecting raises instead of answering "not connected": that too is the main database out of reach.
bool isConnectionFailure(const std::exception &exception)
{
    // The cast gives null for other exception types, and the origin is checked for null because
    // strcmp must not get a null pointer. Only an error raised by "Database::Connect" counts, so a
    // failing statement on an open connection is not taken for one.
    const auto *ibpp = dynamic_cast<const IBPP::Exception *>(&exception);
    return ibpp && ibpp->Origin() && std::strcmp(ibpp->Origin(), "Database::Connect") == 0;
}

} // namespace

ZrPlugInInstallPage::ZrPlugInInstallPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                                         ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                                         QWidget *parent)
    : ZrBasePage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
{
    m_captionLabel.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_messageLabel.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_detailsButton.setMinimumWidth(ZrHighDpi::getDpiAdjustedWidth(100, &m_detailsButton));
    m_detailsButton.setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Toggles instead of setting, so the page opens in the opposite of the initial value of
    // m_detailsVisible; the call also gives the button its first text.
    showDetails();
    m_detailsText.setMinimumHeight(ZrHighDpi::getDpiAdjustedHeight(200, &m_detailsText));
    m_detailsText.setReadOnly(true);

    // The layout takes ownership of the spacer items, whereas the widgets added below are members
    // and are not deleted by it.
    m_layout->addItem(new QSpacerItem(-1, ZrHighDpi::getDpiAdjustedHeight(30, this), QSizePolicy::Expanding,
                                      QSizePolicy::Preferred));
    m_layout->addWidget(&m_captionLabel);
    m_layout->addWidget(&m_messageLabel);
    m_layout->addWidget(&m_progressBar);
    m_layout->addWidget(&m_detailsButton);
    // With the Ignored policy the text's own size hint has no say; the minimum height and the
    // stretch factor 1 decide its height.
    m_detailsText.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_layout->addWidget(&m_detailsText, 1);
    // Takes up the free height while the details are hidden, so that the widgets above stay
    // together at the top.
    m_layout->addItem(new QSpacerItem(-1, -1, QSizePolicy::Expanding, QSizePolicy::Expanding));

    connect(&m_detailsButton, &QPushButton::clicked, this, &ZrPlugInInstallPage::showDetails);
    connect(this, &ZrPlugInInstallPage::disableCloseMenue, settings, &Setup::ZrSettings::setCloseMenuEnabled);
}

bool ZrPlugInInstallPage::isPageActive(bool)
{
    // The page is skipped only when Firebird was to be installed but is not there, since the
    // databases could not be reached then. If Firebird was not to be installed at all, the page is
    // shown.
    return !(m_settings->installFirebird() && !m_settings->firebirdInstalled());
}

bool ZrPlugInInstallPage::saveSettings()
{
    return true;
}

void ZrPlugInInstallPage::showPage()
{
    const char *const function = "ZrPlugInInstallPage::showPage";
    ZR_LOG(s_logger, ZrLogger::Debug, function, QStringLiteral("enter ZrPlugInInstallPage::showPage()"));
    // The buttons are switched off before the work starts, because the events processed during it
    // could otherwise deliver a click that leaves the page.
    emit changeBackButton(false);
    emit changeNextButton(false);
    emit changeCancelButton(false);
    emit disableCloseMenue(true);

    const QString programPath = QDir::toNativeSeparators(m_settings->programPath());
    const QString configFile = QDir::toNativeSeparators(m_settings->workstationIniPath());
    const QString testConfigFile = QDir::toNativeSeparators(m_settings->programPath() + QStringLiteral("/WorkstationTest.ini"));
    const QString host = m_settings->databaseConnectionHost(QString());
    // Both databases have the same file name and differ in the directory: "Data" for the main one,
    // "DataTest" for the test one.
    const ZrDatabaseConnectionSettings mainDatabase =
        databaseSettings(host, QStringLiteral("%1/Data/Data1.fdb").arg(m_settings->databasePath()), m_settings->programPath());
    const ZrDatabaseConnectionSettings testDatabase =
        databaseSettings(host, QStringLiteral("%1/DataTest/Data1.fdb").arg(m_settings->databasePath()), m_settings->programPath());

    try {
        ZrProgmeterQtAdapter adapter;
        connect(&adapter, &ZrProgmeterQtAdapter::message, this, &ZrPlugInInstallPage::notify);
        connect(&adapter, &ZrProgmeterQtAdapter::newLimit, this, &ZrPlugInInstallPage::setLimit);
        connect(&adapter, &ZrProgmeterQtAdapter::reStart, this, &ZrPlugInInstallPage::start);
        connect(&adapter, &ZrProgmeterQtAdapter::increase, this, &ZrPlugInInstallPage::progMeter);
        // Points to the local adapter, which lives until the end of this try block and so outlasts
        // the three calls that use it.
        ZrProgMeter *const meter = &adapter;
        const ZrSetupType setupType = m_settings->setupType();

        // Stays 0 when the connection fails, so that this case and an import without any result
        // share the abort below.
        int imported = 0;
        try {
            imported = ZR_TRACED_CALL(s_logger, function, ImportPlugIns, mainDatabase, configFile, programPath,
                                      m_settings->plugInFiles(), meter, &m_captionLabel);
        } catch (const std::exception &exception) {
            // Other errors go on to the outer handler, which records a warning and still lets the
            // wizard continue.
            if (!isConnectionFailure(exception))
                throw;
            ZR_LOG(s_logger, ZrLogger::Warning, function, QStringLiteral("no connection to the main database: %1"),
                   QString::fromLatin1(exception.what()));
            ZrCritical(nullptr, QString(), QObject::tr("Failed to connect to Database."), Zr::Ok, Zr::Ok);
        }
        // The return skips triggerNextPage(), so an aborted installation does not also move to the
        // next page.
        if (imported == 0) {
            emit abortInstallation();
            return;
        }

        m_captionLabel.setText(tr("Prepare database"));
        // The main database comes first; if preparing it throws, the test database is not
        // prepared. The last argument is false here and true for the test database.
        ZR_TRACED_CALL(s_logger, function, PrepareDatabase, mainDatabase, configFile, programPath, meter, setupType,
                       false);
        ZR_TRACED_CALL(s_logger, function, PrepareDatabase, testDatabase, testConfigFile, programPath, meter, setupType,
                       true);
    } catch (const std::exception &exception) {
        m_settings->addMessage(QString::fromLatin1(exception.what()), elWarning, this, false);
    }
    // Reached after success and after a recorded warning alike.
    emit triggerNextPage();
}

void ZrPlugInInstallPage::retranslateUi()
{
    ZrBasePage::retranslateUi();
    retranslateDetailsButton();
}

void ZrPlugInInstallPage::showDetails()
{
    m_detailsVisible = !m_detailsVisible;
    m_detailsText.setVisible(m_detailsVisible);
    retranslateDetailsButton();
}

void ZrPlugInInstallPage::notify(const QString &message)
{
    m_messageLabel.setText(message);
    m_detailsText.append(message);
    // showPage() is still running and the event loop does not get control, so without this call
    // the new text would not be painted until the work ends.
    QCoreApplication::processEvents();
}

void ZrPlugInInstallPage::setLimit(int32_t nLimit)
{
    // A limit of 0 gives the range 0 to 0, which QProgressBar shows as a busy indicator without a
    // percentage.
    m_progressBar.setRange(0, nLimit);
}

void ZrPlugInInstallPage::start(const QString &message, int32_t nStartValue)
{
    m_messageLabel.setText(message);
    m_detailsText.append(message);
    // QProgressBar ignores a value outside its range, so the limit has to be set before a start
    // value that depends on it.
    m_progressBar.setValue(nStartValue);
}

void ZrPlugInInstallPage::progMeter()
{
    // At the limit the bar stays where it is: with the range 0 to 5 and the value 5, setting 6 has
    // no effect.
    m_progressBar.setValue(m_progressBar.value() + 1);
    QCoreApplication::processEvents();
}

void ZrPlugInInstallPage::retranslateDetailsButton()
{
    // Depends on the current state, so it has to run after each toggle and after each change of
    // language.
    m_detailsButton.setText(m_detailsVisible ? tr("Hide &details") : tr("Show &details"));
}
