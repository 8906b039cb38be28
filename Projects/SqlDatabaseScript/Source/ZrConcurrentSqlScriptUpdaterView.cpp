/*
 * Shows the database update dialog and leaves every decision to the view model. The constructor
 * builds the widgets and connects them, and the first show initializes the model. From then on the
 * model's signals move the progress bar, switch the update button and show the warning about
 * logged-in users. Closing is refused for as long as the model forbids it; success accepts the
 * dialog and an error rejects it, each after a message.
 */
#include "ZrConcurrentSqlScriptUpdaterView.h"

#include "ZrConcurrentSqlScriptUpdaterViewModel.h"
#include "ZrLogger.h"
#include "ZrSqlScriptUpdateMessages.h"
#include "ZrSqlScriptUpdaterLabels.h"
#include "ZrStockIcon.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabaseScript", __FILE__);

ZrConcurrentSqlScriptUpdaterView::ZrConcurrentSqlScriptUpdaterView(const ZrVersion &applicationVersion,
                                                                   const QList<ZrSqlScriptFile> &scripts,
                                                                   const ZrDatabaseConnectionSettings &settings,
                                                                   QWidget *parent)
    : QDialog(parent),
      m_viewModel(new ZrConcurrentSqlScriptUpdaterViewModel(applicationVersion, scripts, settings, this))
{
    m_activeSessionsLabel = new QLabel(this);
    m_activeSessionsLabel->setObjectName(QStringLiteral("activeSessions"));
    m_updateButton = new QPushButton(tr("&Update"), this);
    m_progressBar = new QProgressBar(this);

    setWindowIcon(ZrStockIcon::logo_corvella(16));
    setWindowTitle(tr("Database Update"));

    // Stays hidden until updateActiveSessionsWarning() finds that there are sessions to report.
    m_activeSessionsLabel->hide();
    m_activeSessionsLabel->setStyleSheet(QStringLiteral("color: red;font-weight: bold;"));

    const QStringList versions = m_viewModel->neededVersionsAsStrings();
    // One step for each missing version: with three versions the range is 0 to 3, and an executed
    // count of 2 fills two thirds of the bar.
    m_progressBar->setRange(0, versions.size());
    m_progressBar->setTextVisible(false);

    // Needs no check of its own, because updateButtonsState() disables the button while an update
    // is not allowed.
    connect(m_updateButton, &QPushButton::clicked, m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::startUpdate);
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::amountScriptsExecutedChanged, m_progressBar,
            &QProgressBar::setValue);

    auto *versionLabel = new QLabel(m_viewModel->applicationVersion().readable(), this);
    auto *versionsLabel = new QLabel(versions.join(QStringLiteral(", ")), this);
    versionsLabel->setObjectName(QStringLiteral("missingVersions"));
    versionsLabel->setWordWrap(true);
    auto *firstRow = new QHBoxLayout;
    firstRow->addWidget(new ZrBoldLabel(tr("Program version:"), this));
    firstRow->addWidget(versionLabel);
    firstRow->addStretch();
    auto *secondRow = new QHBoxLayout;
    secondRow->addWidget(new ZrBoldLabel(tr("Missing database versions:"), this));
    secondRow->addWidget(versionsLabel);
    secondRow->addStretch();

    auto *scriptLabel = new QLabel(this);
    scriptLabel->setObjectName(QStringLiteral("runningScript"));
    // The signal's text goes straight into the label, which stays empty until the first script
    // starts.
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::startedExecutingScript, scriptLabel, &QLabel::setText);
    auto *cancelButton = new QPushButton(tr("&Cancel"), this);
    // Uses close() and not reject(), so that Cancel passes through closeEvent() and is refused
    // there like the window's close button.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_updateButton);
    buttonRow->addWidget(cancelButton);

    auto *notice = new ZrHtmlLabel(
        tr("<p>In order to execute the update, no other user may be connected to the database. Please make sure "
           "that Corvella Roradi and the Corvella Notifier are closed on every workstation.</p><p><b>Please make sure "
           "that you have a backup of your current database before starting the update.</b></p><p>You can use the "
           "<a href=\"backup\">Corvella Backup Manager</a> to create a backup.</p>"),
        this);
    notice->setObjectName(QStringLiteral("notice"));
    // The link target is no real address. The label only reports the click, and the slot opens the
    // backup program whatever the target says.
    connect(notice, &QLabel::linkActivated, this, &ZrConcurrentSqlScriptUpdaterView::openBackupManager);
    auto *caption = new ZrCaptionLabel(tr("Database Update"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(firstRow);
    layout->addLayout(secondRow);
    layout->addWidget(new QLabel(tr("The database has a lower version than the program and needs to be updated."), this));
    layout->addWidget(notice);
    layout->addWidget(scriptLabel);
    layout->addWidget(m_activeSessionsLabel);
    layout->addWidget(m_progressBar);
    layout->addLayout(buttonRow);
    layout->addStretch();

    // Starting, finishing and a changed session count can each alter whether an update is allowed,
    // so all three refresh the button.
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::started, this,
            &ZrConcurrentSqlScriptUpdaterView::updateButtonsState);
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::finished, this,
            &ZrConcurrentSqlScriptUpdaterView::updateButtonsState);
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::activeDatabaseSessionsChanged, this,
            &ZrConcurrentSqlScriptUpdaterView::updateButtonsState);
    // A second slot on the same signal; Qt calls them in the order of connection, so the button is
    // updated before the warning.
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::activeDatabaseSessionsChanged, this,
            &ZrConcurrentSqlScriptUpdaterView::updateActiveSessionsWarning);
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::finishedSuccessfully, this,
            &ZrConcurrentSqlScriptUpdaterView::notifyAboutUpdateFinished);
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::errored, this,
            &ZrConcurrentSqlScriptUpdaterView::notifyAboutUpdateError);
}

ZrConcurrentSqlScriptUpdaterView::~ZrConcurrentSqlScriptUpdaterView() = default;

// A dialog can be shown repeatedly, but the model is initialized on the first show only. The
// button is refreshed right after that, since its state depends on what the model has found.
void ZrConcurrentSqlScriptUpdaterView::showEvent(QShowEvent *event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_viewModel->initialize();
        updateButtonsState();
    }
    QDialog::showEvent(event);
}

void ZrConcurrentSqlScriptUpdaterView::closeEvent(QCloseEvent *event)
{
    if (m_viewModel->isCloseAllowed()) {
        QDialog::closeEvent(event);
        return;
    }
    ZrSqlScriptUpdateMessages::showCloseRefused(this, staticMetaObject.className());
    // Ignoring the event is what keeps the dialog open; the message alone would not.
    event->ignore();
}

void ZrConcurrentSqlScriptUpdaterView::keyPressEvent(QKeyEvent *event)
{
    // Escape rejects without a close event: refused the same way while a script runs.
    if (event->matches(QKeySequence::Cancel) && !m_viewModel->isCloseAllowed()) {
        ZrSqlScriptUpdateMessages::showCloseRefused(this, staticMetaObject.className());
        // Returning here skips QDialog::keyPressEvent(), which would reject the dialog on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The message comes first, while the dialog still exists on screen as its parent; then the dialog
// ends with the Rejected result.
void ZrConcurrentSqlScriptUpdaterView::notifyAboutUpdateError(QString aError)
{
    ZrSqlScriptUpdateMessages::showUpdateError(this, staticMetaObject.className(), aError);
    reject();
}

// Ends the dialog with the Accepted result, which lets the caller tell a completed update from a
// cancelled or failed one.
void ZrConcurrentSqlScriptUpdaterView::notifyAboutUpdateFinished()
{
    ZrSqlScriptUpdateMessages::showUpdateFinished(this, staticMetaObject.className());
    accept();
}

// Reads both the visibility and the count from the model, so it can run after any change. The text
// is set even while the label is hidden.
void ZrConcurrentSqlScriptUpdaterView::updateActiveSessionsWarning()
{
    m_activeSessionsLabel->setVisible(m_viewModel->shouldDisplayActiveUsers());
    m_activeSessionsLabel->setText(tr("There are still %1 users logged in, a database-update is not possible.")
                                       .arg(m_viewModel->activeDatabaseSessions()));
    // The warning's line must not squeeze the wrapped notice: grow to the height the layout
    // needs at the current width.
    if (isVisible() && layout()->hasHeightForWidth()) {
        // Computed after the label has its new text and visibility. The window only grows: at a
        // height of 430, a need of 480 resizes it, while a need of 400 changes nothing.
        const int needed = layout()->totalHeightForWidth(width());
        if (needed > height())
            resize(width(), needed);
    }
}

// Asks the model afresh instead of using signal arguments, so one slot serves several signals and
// the first show.
void ZrConcurrentSqlScriptUpdaterView::updateButtonsState()
{
    m_updateButton->setEnabled(m_viewModel->isUpdateAllowed());
}

void ZrConcurrentSqlScriptUpdaterView::openBackupManager()
{
    // The backup program lies beside the running program; the dialog waits for it.
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("CorvellaBackupManager"));
    // False for a missing file as well, so both cases end with a log entry and no process.
    if (!QFileInfo(program).isExecutable()) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrConcurrentSqlScriptUpdaterView::openBackupManager",
               QStringLiteral("No backup program at %1").arg(program));
        return;
    }
    // A local object whose destructor kills a process that is still running, so the function must
    // not return before the program has ended.
    QProcess process;
    process.setProgram(program);
    process.start();
    // -1 means no time limit. If the program fails to start, this returns false and there is
    // nothing to wait for.
    if (process.waitForStarted(-1))
        process.waitForFinished(-1);
}
