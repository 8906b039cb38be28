/*
 * Shows the folders, the database, the service names and, on request, the network shares of an
 * installation in a form and writes the edited values to the install log.
 * ShowInstallDirectoriesDialog builds the window, lets load fill the fields and opens it modally.
 * OK and the Enter key lead through saveAndExit to save, which checks first and writes only when
 * nothing was refused. The Row values tie the parts together: they index labels, fields and label
 * texts and name the field of each server program.
 */
#include "ZrInstallDirectoriesWin.h"

#include "SetupZrSettings.h"
#include "ZrCorvellaConfigFile.h"
#include "ZrDatabaseUsers.h"
#include "ZrGridLayout.h"
#include "ZrHighDpi.h"
#include "ZrInstallLog.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrNetworkShares.h"
#include "ZrServiceUtilities.h"
#include "ZrStockIcon.h"
#include "ZrString.h"
#include "ZrToolBarButton.h"
#include "ZrUncPaths.h"
#include "ZrVBoxLayout.h"
#include "ZrWaiting.h"

#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// Indexed by Row, so the order must follow that enumeration, with the two share rows last. The
// texts are only marked for translation here; retranslateUi translates them each time it runs.
const char *const RowLabels[ZrInstallDirectoriesWin::RowCount] = {
    QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "Application path:"),
    QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "AppData path:"),
    QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "Database"),
    QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "MailAgent server:"),
    QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "FindEngine server:"),
    QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "MobileAgent server:"),
    QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "Backend server:"),
    QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "TextControl server:"),
    QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "Application share:"),
    QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "AppData share:"),
};

// The server programs below the program directory, in the order their services are looked up
// and checked, with the warning for a service name that is not installed.
struct ServerProgram
{
    ZrInstallDirectoriesWin::Row row;
    // Starts with a slash so that it can be appended to the program folder: "/opt/corvella" gives
    // "/opt/corvella/Backend/CorvellaBackend".
    const char *executable;
    // %1 takes the service name. The text is translated only when save shows it.
    const char *notInstalled;
};

const ServerProgram ServerPrograms[] = {
    {ZrInstallDirectoriesWin::FindEngine, "/CorvellaFindServer",
     QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "Find server '%1' not installed!")},
    {ZrInstallDirectoriesWin::MailAgent, "/CorvellaMailAgent",
     QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "Mail Agent server '%1' not installed!")},
    {ZrInstallDirectoriesWin::MobileAgent, "/CorvellaMobileAgent",
     QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "Mobile Agent server '%1' not installed!")},
    {ZrInstallDirectoriesWin::Backend, "/Backend/CorvellaBackend",
     QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "Backend Agent server '%1' not installed!")},
    {ZrInstallDirectoriesWin::TextControl, "/CorvellaTextControlServer",
     QT_TRANSLATE_NOOP("ZrInstallDirectoriesWin", "Text Control server '%1' not installed!")},
};

// The temporary wide string lives until the end of the whole expression, so the pointer from c_str
// stays valid during the call. shareExists relies on the same.
bool pathExists(const QString &path)
{
    return PathExistsW(path.toStdWString().c_str());
}

bool shareExists(const QString &name)
{
    return ShareExists(name.toStdWString().c_str());
}

// Drops doubled and trailing slashes and resolves "..": "/opt//old/../corvella/" becomes
// "/opt/corvella".
QString cleanedPath(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

} // namespace

ZrInstallDirectoriesWin::ZrInstallDirectoriesWin(QWidget *parent, Setup::ZrSettings *settings, ZrInstallLog *installLog,
                                                 bool showShares)
    : ZrWindow(parent, Qt::WindowTitleHint, true, true)
    , m_installLog(installLog)
    , m_settings(settings)
    , m_showShares(showShares)
    , m_okButton(new ZrToolBarButton(this))
    , m_closeButton(new ZrToolBarButton(this))
    , m_saveButton(new ZrToolBarButton(this))
    , m_gridLayout(new ZrGridLayout)
{
    m_okButton->setIcon(ZrStockIcon::action_ok(16));
    connect(m_okButton, &QAbstractButton::clicked, this, &ZrInstallDirectoriesWin::saveAndExit);
    addToolBarButton(m_okButton);

    // Kept out of the tool bar: OK saves and closes, and nothing else needs to save.
    m_saveButton->setIcon(ZrStockIcon::action_save(16));
    connect(m_saveButton, &QAbstractButton::clicked, this, &ZrInstallDirectoriesWin::save);
    m_saveButton->hide();

    m_closeButton->setIcon(ZrStockIcon::action_cancel(16));
    connect(m_closeButton, &QAbstractButton::clicked, this, &ZrBaseWindow::reject);
    addToolBarButton(m_closeButton);

    addLayout(m_gridLayout);
    m_gridLayout->setContentsMargins(QMargins() + ZrHighDpi::getDpiAdjustedMargin(7, this));
    m_gridLayout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(4, this));
    m_gridLayout->setColumnStretch(0, 1);
    m_gridLayout->setColumnMinimumWidth(0, ZrHighDpi::getDpiAdjustedWidth(200, this));
    m_gridLayout->setColumnStretch(1, 2);
    m_gridLayout->setColumnMinimumWidth(1, ZrHighDpi::getDpiAdjustedHeight(400, this));
    // Without shares the loop stops before ApplicationShare: rows 0 to 7 are built and the two
    // share fields do not exist. Code that uses those must test m_showShares first.
    const int rows = m_showShares ? RowCount : ApplicationShare;
    for (int row = 0; row < rows; ++row) {
        m_labels[row] = new ZrLabel(this);
        m_fields[row] = new ZrLineEdit(this);
        m_gridLayout->addWidget(m_labels[row], row, 0);
        m_gridLayout->addWidget(m_fields[row], row, 1);
    }
    formLayout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    setHelpActionVisible(false);
    setWindowIcon(ZrStockIcon::logo_corvella(16));
    resize(ZrHighDpi::getDpiAdjustedSize(750, 150, this));
    // Has to come after the buttons and labels are created, since it sets their texts.
    retranslateUi();
}

ZrInstallDirectoriesWin::~ZrInstallDirectoriesWin() = default;

bool ZrInstallDirectoriesWin::load(const QString &programPath)
{
    m_fields[ApplicationPath]->setText(programPath);

    QString appDataPath;
    ZrCorvellaConfigFile config;
    // If the configuration file cannot be opened, the data folder and the database are not filled
    // in; the service rows below still are.
    if (config.open(m_settings->workstationIniPath())) {
        // The configuration may hold a network path. Its local form is shown and also kept for the
        // share lookup further down.
        ZrString local;
        UNCPathToPath(local, config.appDataPath());
        appDataPath = local;
        m_fields[AppDataPath]->setText(appDataPath);
        m_fields[Database]->setText(config.mainDbPath());
    }

    for (const ServerProgram &program : ServerPrograms)
        m_fields[program.row]->setText(
            ZrServiceUtilities::getServiceName(programPath + QLatin1String(program.executable)));

    if (m_showShares) {
        m_fields[ApplicationShare]->setText(GetNetShareName(programPath));
        m_fields[AppDataShare]->setText(GetNetShareName(appDataPath));
    }
    return true;
}

// The checks come before the first write, so a refused value leaves the install log as it was. The
// first check that fails shows its message and ends the call; later rows are not looked at.
bool ZrInstallDirectoriesWin::save()
{
    const auto text = [this](Row row) { return m_fields[row]->text(); };
    // Returns false so that a check can report and leave save in one statement.
    const auto refuse = [this](const QString &message) {
        QMessageBox::warning(this, tr("Installer"), message, QMessageBox::Ok);
        return false;
    };

    if (!pathExists(text(ApplicationPath)))
        return refuse(tr("Application path '%1' does not exist!").arg(text(ApplicationPath)));
    if (!pathExists(text(AppDataPath)))
        return refuse(tr("AppData path '%1' does not exist!").arg(text(AppDataPath)));

    const QStringList services = ZrServiceUtilities::getServiceNames();
    for (const ServerProgram &program : ServerPrograms) {
        const QString name = text(program.row);
        // An empty field is accepted, so a server program without a service does not block saving.
        // A filled one must match an installed service name exactly, including upper and lower
        // case.
        if (!name.isEmpty() && !services.contains(name, Qt::CaseSensitive))
            return refuse(tr(program.notInstalled).arg(name));
    }

    if (m_showShares) {
        if (!text(ApplicationShare).isEmpty() && !shareExists(text(ApplicationShare)))
            return refuse(tr("Application share '%1' not defined!").arg(text(ApplicationShare)));
        if (!text(AppDataShare).isEmpty() && !shareExists(text(AppDataShare)))
            return refuse(tr("AppData share '%1' not defined!").arg(text(AppDataShare)));
    }

    ZrWaiting waiting;
    m_installLog->setProgramPath(cleanedPath(text(ApplicationPath)));
    m_installLog->setAppDataPath(cleanedPath(text(AppDataPath)));
    // Works on a copy, so the field keeps what the user typed. The host is split off before the
    // folder is taken from the file path. A folder C:\Data\Main is written as C:/Data/Main.
    QString database = text(Database);
    SplitDatabaseHost(database);
    // The field may name a Windows path; what is written uses "/" throughout.
    m_installLog->setDatabasePath(DatabaseDirectoryFromFile(database).replace(QLatin1Char('\\'), QLatin1Char('/')));
    m_installLog->setMailAgentName(text(MailAgent));
    m_installLog->setFindServerName(text(FindEngine));
    m_installLog->setMobileAgentName(text(MobileAgent));
    m_installLog->setBackendAgentName(text(Backend));
    m_installLog->setTextControlServerName(text(TextControl));
    // The share fields exist only when shares are shown, so reading them must depend on the same
    // flag. Otherwise the shares already in the log stay as they are.
    if (m_showShares) {
        m_installLog->setProgramShare(text(ApplicationShare));
        m_installLog->setAppDataShare(text(AppDataShare));
    }
    return true;
}

// A refused save returns before accept, so the window stays open and the user can correct the
// value.
bool ZrInstallDirectoriesWin::saveAndExit()
{
    if (!save())
        return false;
    accept();
    return wasAccepted();
}

void ZrInstallDirectoriesWin::keyPressEvent(QKeyEvent *event)
{
    // Both Enter keys act like OK. The event is taken here even when save refuses, so the base
    // class does not act on it as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        saveAndExit();
        event->accept();
        return;
    }
    ZrWindow::keyPressEvent(event);
}

void ZrInstallDirectoriesWin::retranslateUi()
{
    ZrWindow::retranslateUi();
    setWindowTitle(tr("Direktories"));
    m_okButton->setText(tr("OK"));
    m_closeButton->setText(tr("Close"));
    m_saveButton->setText(tr("Save"));
    for (int row = 0; row < RowCount; ++row) {
        // The loop covers the share rows too, whose labels are not created when shares are hidden;
        // the null test skips them.
        if (m_labels[row])
            m_labels[row]->setText(tr(RowLabels[row]));
    }
}

// Close rejects the window without a save, so the install log changes only through OK or Enter.
// The settings only supply the paths to start from and are not changed here.
bool ShowInstallDirectoriesDialog(QWidget *parent, Setup::ZrSettings *settings, ZrInstallLog *installLog,
                                  bool showShares)
{
    ZrInstallDirectoriesWin window(parent, settings, installLog, showShares);
    window.load(settings->programPath());
    return window.execModal(parent, ZrBaseWindow::wpParentCenter);
}
