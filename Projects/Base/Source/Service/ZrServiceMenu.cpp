/*
 * Offers the ways to reach support as menu entries, each connected to one slot. The slots open a
 * dialog, hand a link to the desktop or start a program from the application's folder. Web pages
 * go through openWebPage and remote programs through startRemoteSupportProgram, so the address and
 * the start check each sit in one place. The exported functions at the end reuse the same slots
 * through a temporary menu.
 */
#include "ZrServiceMenu.h"

#include "ZrFaxRequest.h"
#include "ZrHotlineInformation.h"
#include "ZrLogger.h"
#include "ZrMailToUrl.h"
#include "ZrServiceContacts.h"
#include "ZrServiceRequestBody.h"
#include "ZrStockIcon.h"
#include "ZrVersion.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);


namespace {

void openWebPage(const QString &path)
{
    // The server address ends without a slash, so path has to begin with one.
    QDesktopServices::openUrl(QUrl(ZrServiceContacts::webServer() + path));
}

// A remote-support program shipped beside the program; started without a shell when present.
void startRemoteSupportProgram(const char *name)
{
    const QString program = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
    // A missing program counts as a normal setup and is logged as information only. isFile also
    // rejects a folder of that name.
    if (!QFileInfo(program).isFile()) {
        ZR_LOG(s_logger, ZrLogger::Info, "startRemoteSupportProgram", QStringLiteral("Not installed. Program: %1"),
               program);
        return;
    }
    // The overload with an argument list takes program as one path, so blanks in the folder name
    // do not split it. A detached program keeps running after this one ends, and false means that
    // it could not be started.
    if (!QProcess::startDetached(program, {}))
        ZR_LOG(s_logger, ZrLogger::Warning, "startRemoteSupportProgram", QStringLiteral("Start failed. Program: %1"),
               program);
}

} // namespace

ZrServiceMenu::ZrServiceMenu(QWidget *parent)
    : QMenu(parent)
    , m_hotlineInformation(new QAction(this))
    , m_serviceEmail(new QAction(this))
    , m_serviceFax(new QAction(this))
    , m_servicePack(new QAction(this))
    , m_upgradeRequest(new QAction(this))
    , m_serviceOverview(new QAction(this))
    , m_remoteControl(new QAction(this))
    , m_remotePresentation(new QAction(this))
{
    // The order of these calls is the order in the menu. The actions are children of the menu and
    // are deleted with it.
    addAction(m_hotlineInformation);
    addSeparator();
    addAction(m_serviceEmail);
    addAction(m_serviceFax);
    addSeparator();
    addAction(m_servicePack);
    addAction(m_upgradeRequest);
    addSeparator();
    addAction(m_serviceOverview);
    addSeparator();
    addAction(m_remoteControl);
    addAction(m_remotePresentation);

    connect(m_hotlineInformation, &QAction::triggered, this, &ZrServiceMenu::excecuteHotlineInformation);
    connect(m_serviceEmail, &QAction::triggered, this, &ZrServiceMenu::excecuteServiceEmail);
    connect(m_serviceFax, &QAction::triggered, this, &ZrServiceMenu::excecuteServiceFax);
    connect(m_servicePack, &QAction::triggered, this, &ZrServiceMenu::excecuteServicePack);
    connect(m_upgradeRequest, &QAction::triggered, this, &ZrServiceMenu::excecuteUpgradeRequest);
    connect(m_serviceOverview, &QAction::triggered, this, &ZrServiceMenu::excecuteServiceOverview);
    connect(m_remoteControl, &QAction::triggered, this, &ZrServiceMenu::excecuteRemoteControl);
    connect(m_remotePresentation, &QAction::triggered, this, &ZrServiceMenu::excecuteRemotePresentation);

    m_hotlineInformation->setIcon(ZrStockIcon::phone(16));
    m_serviceEmail->setIcon(ZrStockIcon::email_open(16));
    m_serviceFax->setIcon(ZrStockIcon::action_print(16));
    m_servicePack->setIcon(ZrStockIcon::open_webpage(16));
    m_upgradeRequest->setIcon(ZrStockIcon::open_webpage(16));
    m_serviceOverview->setIcon(ZrStockIcon::open_webpage(16));
    m_remoteControl->setIcon(ZrStockIcon::remote_session(16));
    m_remotePresentation->setIcon(ZrStockIcon::remote_session(16));

    // The actions have no text until this call, which also sets the menu's title.
    retranslateUi();
}

ZrServiceMenu::~ZrServiceMenu() = default;

void ZrServiceMenu::retranslateUi()
{
    m_hotlineInformation->setText(tr("Hotline information..."));
    m_serviceEmail->setText(tr("Service E-Mail..."));
    m_serviceFax->setText(tr("Service Fax..."));
    m_servicePack->setText(tr("Service Pack"));
    m_upgradeRequest->setText(tr("Upgrade request"));
    m_serviceOverview->setText(tr("Service overview"));
    m_remoteControl->setText(tr("Remote control"));
    m_remotePresentation->setText(tr("Remote presentation"));
    setTitle(tr("&Service"));
}

void ZrServiceMenu::changeEvent(QEvent *event)
{
    // The menu renews its own texts when Qt reports a new language or locale, so owners need not
    // call retranslateUi. The event still goes to QMenu afterwards.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)
        retranslateUi();
    QMenu::changeEvent(event);
}

void ZrServiceMenu::excecuteHotlineInformation()
{
    // From this menu the standard view is always shown, never the one for the customer edition.
    ShowHotlineDialog(false, this);
}

void ZrServiceMenu::excecuteServiceEmail()
{
    // The link arrives fully encoded, so line breaks and blanks of the body are already escapes
    // when QUrl parses it.
    QDesktopServices::openUrl(QUrl(serviceMailBody()));
}

void ZrServiceMenu::excecuteServiceFax()
{
    // The window lives on the stack, so it is destroyed as soon as the modal run returns.
    ZrFaxRequestModalView window;
    window.execModal(this, ZrBaseWindow::wpScreenCenter);
}

void ZrServiceMenu::excecuteServicePack()
{
    const ZrVersion version = ZrVersion::APPLICATION();
    // The page depends on the running version: major 7 and minor 4 lead to /servicepacks/7/4.
    openWebPage(QStringLiteral("/servicepacks/%1/%2").arg(version.getReleaseMajor()).arg(version.getReleaseMinor()));
}

void ZrServiceMenu::excecuteUpgradeRequest()
{
    openWebPage(QStringLiteral("/software/upgrade/corvella-roradi/upgrade-bestellformular.html"));
}

void ZrServiceMenu::excecuteServiceOverview()
{
    openWebPage(QStringLiteral("/corvella-roradi-software"));
}

void ZrServiceMenu::excecuteRemoteControl()
{
    startRemoteSupportProgram("CorvellaSupportFernwartung");
}

void ZrServiceMenu::excecuteRemotePresentation()
{
    startRemoteSupportProgram("CorvellaOnlinePraesentation");
}

QString ZrServiceMenu::serviceMailBody() const
{
    // The body is built anew for each mail, so its version label follows the current language.
    const ZrServiceRequestBody body(ZrVersion::APPLICATION());
    return ZrMailToUrl(ZrServiceContacts::supportEmailAddress(), QString(), body.bodyText()).toString(QUrl::FullyEncoded);
}

void OpenDownloadServicePack()
{
    // The temporary menu is never shown and is destroyed at the end of the statement. Its
    // constructor creates widgets and actions, so a QApplication has to exist first.
    ZrServiceMenu().excecuteServicePack();
}

void OpenRemoteControl()
{
    // The program is started detached, so it does not depend on the temporary menu.
    ZrServiceMenu().excecuteRemoteControl();
}

void OpenRemotePresentation()
{
    ZrServiceMenu().excecuteRemotePresentation();
}

void OpenUpgradeRequestForm()
{
    ZrServiceMenu().excecuteUpgradeRequest();
}

void SendServiceEmail()
{
    ZrServiceMenu().excecuteServiceEmail();
}
