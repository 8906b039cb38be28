/*
 * Shows the missing scripts and, once its hidden controls are revealed, lets the view model run
 * them. The constructor builds the widgets and makes the connections; the first show event then
 * initializes the view model, so its signals already have receivers. During an update the view
 * model drives the progress bar, the script name and the button through signals, and closeEvent()
 * asks it whether the window may close. Success or failure shows a message box and then ends the
 * dialog as accepted or rejected.
 */
#include "ZrSqlScriptUpdateNeededDialog.h"

#include "ZrConcurrentSqlScriptUpdaterViewModel.h"
#include "ZrHighDpi.h"
#include "ZrSqlScriptUpdateMessages.h"
#include "ZrStockIcon.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

ZrSqlScriptUpdateNeededDialog::ZrSqlScriptUpdateNeededDialog(const ZrVersion &applicationVersion,
                                                             const QList<ZrSqlScriptFile> &scripts,
                                                             const ZrDatabaseConnectionSettings &settings,
                                                             QWidget *parent)
    : QDialog(parent),
      m_viewModel(new ZrConcurrentSqlScriptUpdaterViewModel(applicationVersion, scripts, settings, this))
{
    // Created first because the layouts and connections below use them. The layout of
    // m_updateControls later takes the label, the bar and the button as its children, so hiding
    // that one widget hides them all.
    m_updateControls = new QWidget(this);
    m_activeUsersLabel = new QLabel(this);
    m_updateButton = new QPushButton(tr("&Update"), this);
    m_progressBar = new QProgressBar(this);

    setWindowIcon(ZrStockIcon::logo_corvella(16));
    setWindowTitle(tr("Database Update needed"));

    auto *mainLayout = new QHBoxLayout();
    auto *iconLabel = new QLabel();
    const QPixmap critical = QApplication::style()->standardPixmap(QStyle::SP_MessageBoxCritical);
    iconLabel->setPixmap(critical.scaled(ZrHighDpi::getDpiAdjustedSize(critical.size(), mainLayout),
                                         Qt::IgnoreAspectRatio, Qt::FastTransformation));
    mainLayout->addWidget(iconLabel, 0, Qt::AlignTop);
    auto *rightColumn = new QVBoxLayout();
    mainLayout->addLayout(rightColumn);

    const QStringList versions = m_viewModel->neededVersionsAsStrings();
    QString missing;
    for (int i = 0; i < versions.size(); ++i) {
        // Starts a new line after every five versions: seven of them give five on the first line
        // and two on the second.
        if (i > 0)
            missing += i % 5 == 0 ? QStringLiteral("<br>") : QStringLiteral(", ");
        missing += versions[i];
    }

    auto *textLabel = new QLabel(this);
    textLabel->setText(
        tr("<b>The database is outdated and needs to be updated.</b><br>This is done when the update is installed."
           "<br>Please try to install the update again or contact the Corvella service team:"
           "<table>"
           "<tr><td>Telephone:</td><td>+49 000 0000000</td></tr>"
           "<tr><td>Fax:</td><td>+49 000 0000001</td></tr>"
           "<tr><td>E-mail:</td><td><a href=\"mailto:support@corvella.example\">support@corvella.example</a></td></tr>"
           "<tr><td>Web:</td><td><a href=\"https://www.corvella.example\">www.corvella.example</a></td></tr>"
           "</table>"
           "<br><table><tr><td>program version:</td><td>%1</td></tr><tr><td>missing database update scripts:</td>"
           "<td>%2</td></tr></table>")
            .arg(m_viewModel->applicationVersion().readable())
            .arg(missing));
    // Without this, a click on the mail or web link would only emit linkActivated() and open
    // nothing.
    textLabel->setOpenExternalLinks(true);
    rightColumn->addWidget(textLabel);

    auto *quitRow = new QHBoxLayout();
    quitRow->addStretch();
    auto *quitButton = new QPushButton(tr("&Quit"), this);
    // Uses close() and not reject(), so the button goes through closeEvent() and its check for a
    // running update.
    connect(quitButton, &QPushButton::clicked, this, &QDialog::close);
    quitRow->addWidget(quitButton);
    rightColumn->addLayout(quitRow);

    rightColumn->addWidget(m_updateControls);
    m_updateControls->hide();
    auto *controlsLayout = new QVBoxLayout(m_updateControls);
    controlsLayout->addWidget(m_activeUsersLabel);
    // The bar's value is the number of scripts executed, so with 4 missing versions it is full at
    // 4. An empty list would give the range 0 to 0, which Qt shows as a busy indicator.
    m_progressBar->setRange(0, versions.size());
    m_progressBar->setTextVisible(false);
    controlsLayout->addWidget(m_progressBar);
    auto *scriptLabel = new QLabel(m_updateControls);
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::startedExecutingScript, scriptLabel, &QLabel::setText);
    controlsLayout->addWidget(scriptLabel);
    auto *updateRow = new QHBoxLayout();
    updateRow->addStretch();
    updateRow->addWidget(m_updateButton);
    controlsLayout->addLayout(updateRow);
    connect(m_updateButton, &QPushButton::clicked, m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::startUpdate);
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::amountScriptsExecutedChanged, m_progressBar,
            &QProgressBar::setValue);

    auto *reveal = new QAction(this);
    reveal->setObjectName(QStringLiteral("revealUpdateControls"));
    reveal->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_U));
    reveal->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that belongs to a widget; this one sits in no menu, so
    // the dialog itself must hold it.
    addAction(reveal);
    connect(reveal, &QAction::triggered, this, &ZrSqlScriptUpdateNeededDialog::enableUpdateControlls);

    // The button is refreshed on each of these signals because its state is read from the view
    // model and not kept here.
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::started, this,
            &ZrSqlScriptUpdateNeededDialog::updateButtonsState);
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::finished, this,
            &ZrSqlScriptUpdateNeededDialog::updateButtonsState);
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::activeDatabaseSessionsChanged, this,
            &ZrSqlScriptUpdateNeededDialog::updateButtonsState);
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::activeDatabaseSessionsChanged, this,
            &ZrSqlScriptUpdateNeededDialog::updateActiveSessionsWarning);
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::finishedSuccessfully, this,
            &ZrSqlScriptUpdateNeededDialog::notifyAboutUpdateFinished);
    connect(m_viewModel, &ZrConcurrentSqlScriptUpdaterViewModel::errored, this,
            &ZrSqlScriptUpdateNeededDialog::notifyAboutUpdateError);

    // Hands the layout to the dialog, which also becomes the parent of the icon label created
    // without one.
    setLayout(mainLayout);
}

ZrSqlScriptUpdateNeededDialog::~ZrSqlScriptUpdateNeededDialog() = default;

void ZrSqlScriptUpdateNeededDialog::showEvent(QShowEvent *event)
{
    // A window can be shown again, for instance after being minimized; the flag keeps initialize()
    // to one call.
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_viewModel->initialize();
        updateButtonsState();
    }
    QDialog::showEvent(event);
}

void ZrSqlScriptUpdateNeededDialog::closeEvent(QCloseEvent *event)
{
    if (m_viewModel->isCloseAllowed()) {
        QDialog::closeEvent(event);
        return;
    }
    // The class name serves as the translation context, so the shared texts are looked up among
    // this dialog's own.
    ZrSqlScriptUpdateMessages::showCloseRefused(this, metaObject()->className());
    event->ignore();
}

void ZrSqlScriptUpdateNeededDialog::enableUpdateControlls()
{
    m_updateControls->show();
    updateButtonsState();
}

// The message box blocks until it is closed, so the dialog ends as rejected only after that.
void ZrSqlScriptUpdateNeededDialog::notifyAboutUpdateError(QString aError)
{
    ZrSqlScriptUpdateMessages::showUpdateError(this, metaObject()->className(), aError);
    reject();
}

void ZrSqlScriptUpdateNeededDialog::notifyAboutUpdateFinished()
{
    ZrSqlScriptUpdateMessages::showUpdateFinished(this, metaObject()->className());
    accept();
}

void ZrSqlScriptUpdateNeededDialog::updateActiveSessionsWarning()
{
    // While m_updateControls is hidden, the label stays off the screen even when set visible here;
    // it appears together with its parent.
    m_activeUsersLabel->setVisible(m_viewModel->shouldDisplayActiveUsers());
    m_activeUsersLabel->setText(tr("<b>There are still %1 users logged in, a database-update is not possible.</b>")
                                    .arg(m_viewModel->activeDatabaseSessions()));
}

void ZrSqlScriptUpdateNeededDialog::updateButtonsState()
{
    m_updateButton->setEnabled(m_viewModel->isUpdateAllowed());
    // A disabled button can't take the focus, so the focus moves only when an update may start.
    if (m_updateButton->isEnabled())
        m_updateButton->setFocus(Qt::OtherFocusReason);
}
