/*
 * Turns one row of a list of installed workstations into settings for the later wizard pages. The
 * setup type fixed at construction decides what is laid out: two radio buttons above the list for
 * an install, the list alone otherwise. The buttons control whether the list is visible and how
 * Next is captioned, while showPage selects the first row and enables Next. saveSettings then
 * copies the selected row into the shared settings, finds a usable number for it and loads its
 * install log, in that order, because each step uses what the one before it stored.
 */
#include "ZrWorkstationChooseInstallation.h"

#include "SetupZrSettings.h"
#include "ZrCallTrace.h"
#include "ZrCommandLine.h"
#include "ZrCoreApplication.h"
#include "ZrCorvellaConfigFile.h"
#include "ZrHighDpi.h"
#include "ZrInstallItemModel.h"
#include "ZrInstallLogRegistryReader.h"
#include "ZrInstallationNames.h"
#include "ZrItemHtmlDelegate.h"
#include "ZrListView.h"
#include "ZrLogger.h"
#include "ZrRadioButton.h"
#include "ZrRegistryReader.h"
#include "ZrVBoxLayout.h"

#include <QRegularExpression>
#include <QSpacerItem>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// Ends with a backslash, so that a key name can be appended directly.
const QString kUninstallKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

bool hasCommandLineParameter(const QString &name)
{
    // Without an application object the process arguments are parsed here instead, once, on the
    // first call that needs them.
    if (ZrCoreApplication *application = ZrCoreApplication::instance())
        return application->commandLine()->hasParameter(ZrString(name)) != 0;
    static const ZrCommandLine fallback(QCoreApplication::arguments(), ZrCommandLine::SlashSyntax);
    return fallback.hasParameter(ZrString(name)) != 0;
}

bool uninstallEntryExists(const QString &keyName)
{
    // The key is opened just to see whether that works, so one that cannot be opened for reading
    // counts as absent.
    return openRegistryKey(ZrRegistryStore::LocalMachine, (kUninstallKey + keyName).toStdWString().c_str(),
                           ZrRegistryStore::KeyRead)
           != nullptr;
}

// The number after the first hyphen of the display name, 0 without digits there.
int numberOfDisplayName(const QString &displayName)
{
    // The star lets the first hyphen match even without digits behind it, so a later hyphen is not
    // searched. "Name-12" gives 12, while "Name-X-3" stops at the first hyphen with an empty
    // capture and gives 0.
    static const QRegularExpression pattern(QStringLiteral("-(\\d*)"));
    const QRegularExpressionMatch match = pattern.match(displayName);
    if (!match.hasMatch() || match.captured(1).isEmpty())
        return 0;
    // toInt() gives 0 as well when the digits do not fit into an int.
    return match.captured(1).toInt();
}

} // namespace

ZrWorkstationChooseInstallation::ZrWorkstationChooseInstallation(Setup::ZrSettings *settings, const QString *wizardTexts,
                                                                 ZrInstallLog *installLog, QWidget *parent)
    : ZrBasePage(true, settings, wizardTexts, installLog, QString(), QString(), parent)
    , m_newInstallation(new ZrRadioButton(this))
    , m_updateInstallation(new ZrRadioButton(this))
    , m_listView(new ZrListView(this))
    , m_delegate(std::make_unique<ZrItemHtmlDelegate>())
    , m_model(new ZrInstallItemModel(settings, this))
{
    m_listView->setModel(m_model);
    // A Qt view does not take ownership of its delegate, which is why the page holds it in a
    // unique_ptr.
    m_listView->setItemDelegate(m_delegate.get());

    const ZrSetupType type = settings->setupType();
    if (type == stWorkstationsInstall) {
        const int spacing = ZrHighDpi::getDpiAdjustedHeight(20, this);
        m_layout->addWidget(m_newInstallation);
        m_layout->addWidget(m_updateInstallation);
        m_layout->addItem(new QSpacerItem(-1, spacing, QSizePolicy::Preferred, QSizePolicy::Fixed));
        m_layout->addWidget(m_listView, 1);
        m_layout->addItem(new QSpacerItem(-1, spacing, QSizePolicy::Preferred, QSizePolicy::Expanding));
        connect(m_newInstallation, &QRadioButton::toggled, m_listView, &QWidget::setHidden);
        connect(m_updateInstallation, &QRadioButton::toggled, this, &ZrWorkstationChooseInstallation::changeNextButton);
        // Ticked after the connections are made, because it is this toggled signal that hides the
        // list at the start. Ticking the other button unticks this one and brings the list back.
        m_newInstallation->setChecked(true);
    } else {
        m_layout->addWidget(m_listView, 1);
        if (type == stWorkstationUninstall) {
            // The buttons are children of the page but in no layout here, so without hiding they
            // would appear over the list together with the page.
            m_newInstallation->hide();
            m_updateInstallation->hide();
        }
    }
    retranslateUi();
}

// Members are destroyed before QObject deletes the child widgets. Left to that order, the view
// would outlive its delegate for a moment. Deleting the view here also takes it off the page's
// child list, so it is not deleted twice.
ZrWorkstationChooseInstallation::~ZrWorkstationChooseInstallation()
{
    // The view goes before the delegate it paints with.
    delete m_listView;
}

void ZrWorkstationChooseInstallation::changeNextButton(bool aState)
{
    emit triggerRenameNextButton(aState ? nbUpdate : nbNext);
}

void ZrWorkstationChooseInstallation::retranslateUi()
{
    ZrBasePage::retranslateUi();
    m_newInstallation->setText(tr("New workstation installation"));
    m_updateInstallation->setText(tr("Update an existing workstation installation"));
}

// An install shows the page when there is something to update. The other setup types show it
// unless a GUID parameter is on the command line.
bool ZrWorkstationChooseInstallation::isPageActive(bool)
{
    if (m_settings->setupType() == stWorkstationsInstall)
        return m_model->installationCount() != 0;
    return !hasCommandLineParameter(QStringLiteral("GUID"));
}

void ZrWorkstationChooseInstallation::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrWorkstationChooseInstallation::showPage",
           QStringLiteral("enter ZrWorkstationChooseInstallation::showPage()"));
    // The selection returns to the first row on each showing. With an empty model the index is
    // invalid and no row is current.
    m_listView->setCurrentIndex(m_model->index(0, 0));
    // Nothing to remove: Next stays disabled.
    const bool nothingToRemove = m_settings->setupType() == stWorkstationUninstall && m_model->installationCount() == 0;
    // The qualified name is needed: this class's slot of the same name hides the base signal, and
    // an unqualified call would change the caption instead of enabling Next.
    emit ZrBasePage::changeNextButton(!nothingToRemove);
    changeNextButton(m_updateInstallation->isChecked() && !nothingToRemove);
}

bool ZrWorkstationChooseInstallation::saveSettings()
{
    const char *const function = "ZrWorkstationChooseInstallation::saveSettings";
    // A new installation has no old values to take over, so the settings stay as they are.
    if (!m_updateInstallation->isChecked() && m_settings->setupType() != stWorkstationUninstall)
        return true;
    // Without a current row this is -1. The null check below ends the method before any setting is
    // changed.
    const int row = m_listView->currentIndex().row();
    if (!m_model->installationAt(row))
        return false;

    // This flag also makes the share page skip itself, since the share comes from the selected
    // row.
    m_settings->setUpdateExistingWorkstation(true);
    if (m_settings->setupType() == stWorkstationsInstall)
        m_settings->setSetupType(stWorkstationUpdate);
    // The row's values are read by position: 4 as the share, 5 as the local folder and, further
    // down, 0 as the display name.
    m_settings->setServerShare(m_model->installationValue(row, 4));
    m_settings->setWorkstationLocalPath(m_model->installationValue(row, 5));
    m_settings->setProgramPath(*m_model->installationAt(row));

    const int nOldSuffix = numberOfDisplayName(m_model->installationValue(row, 0));
    ZR_LOG_EXPR(s_logger, ZrLogger::Debug, function, nOldSuffix);
    // The old number is set for now because dashSuffix() below has to name the existing registry
    // entry.
    m_settings->setSuffix(nOldSuffix);

    // The entry's own names, in both forms, do not count as taken.
    const QStringList ignoreList = {InstallationKeyName(uint32_t(nOldSuffix)), InstallationDisplayName(uint32_t(nOldSuffix))};
    ZR_LOG(s_logger, ZrLogger::Debug, function, QStringLiteral("ignoreList: (\"%1\")"),
           ignoreList.join(QStringLiteral("\", \"")));
    // The search starts at the entry's own number, so an update keeps it if it is available. With
    // 2 as the old number and 2 refused, 3 is tried next.
    int nSuffix = nOldSuffix;
    while (!ZR_TRACED_CALL(s_logger, function, isSuffixAvailable, nSuffix, ignoreList))
        ++nSuffix;
    ZR_LOG_EXPR(s_logger, ZrLogger::Debug, function, nSuffix);

    ZrCorvellaConfigFile serverConfig;
    // If the file cannot be opened, the AppData share name in the settings is left alone.
    if (serverConfig.open(m_settings->serverShare() + QStringLiteral("/Workstation.ini")))
        m_settings->setAppDataShareName(serverConfig.appDataPath());

    // Newer entries carry the product name, older ones the alternative name.
    QString regPath = m_settings->productName() + m_settings->dashSuffix();
    if (!uninstallEntryExists(regPath))
        regPath = m_settings->alternativeProductName() + m_settings->dashSuffix();
    ZR_LOG_EXPR(s_logger, ZrLogger::Debug, function, regPath);
    // Set after regPath is built. If the old number is 2 and the free one 3, the log is still read
    // from the entry with 2 while the later pages work with 3.
    m_settings->setSuffix(nSuffix);

    ZrInstallLogRegistryReader reader;
    // The log of the old entry goes into the object shared with the other pages. The install page
    // later uses it to remove the earlier installation's traces.
    if (reader.read(regPath, *m_installLog))
        return true;
    showWarning(QString(), tr("Could not read from installation log!"), Zr::Ok, Zr::Ok);
    return false;
}
