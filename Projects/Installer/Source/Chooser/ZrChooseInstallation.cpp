/*
 * Wizard page that lists the installations and has the chosen one checked in the background before
 * the wizard moves on. saveSettings() locks the controls, loads the choice into the settings and
 * queues a ZrCheckSelection on the page's worker thread, then returns without waiting. The outcome
 * arrives as a queued signal in one of four slots, each of which first calls endCheck() to unlock
 * the page and drop the check object. A pass is remembered and triggerNextPage() emitted, after
 * which saveSettings() returns the stored result without a new check. Paths set by hand are
 * remembered as well and make the next check leave the install log as it is.
 */
#include "ZrChooseInstallation.h"

#include "SetupZrSettings.h"
#include "ZrCheckSelection.h"
#include "ZrHighDpi.h"
#include "ZrInstallDirectoriesWin.h"
#include "ZrInstallItemModel.h"
#include "ZrItemHtmlDelegate.h"
#include "ZrLabel.h"
#include "ZrListView.h"
#include "ZrLogger.h"
#include "ZrMaker.h"
#include "ZrMessageBox.h"
#include "ZrVBoxLayout.h"
#include "ZrWaitingWin.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSpacerItem>

#include <exception>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// A local static is built at first use, so it is ready even when the directory is set during the
// start of the program.
QString &loggingDirectoryStore()
{
    static QString directory;
    return directory;
}

} // namespace

// An empty directory brings back the search in loggingDirectory().
void ZrChooseInstallation::setLoggingDirectory(const QString &directory)
{
    loggingDirectoryStore() = directory;
}

QString ZrChooseInstallation::loggingDirectory()
{
    if (!loggingDirectoryStore().isEmpty())
        return loggingDirectoryStore();
    // Not told: the newest logging folder in the temporary folder that is private to this user,
    // as the installer makes it; anyone may make a folder of that name there.
    const QFileInfoList candidates =
        QDir(QDir::tempPath())
            .entryInfoList({QStringLiteral("Corvella_logging_*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time);
    // QDir::Time sorts the newest first, so the first folder that passes is the newest one that
    // qualifies.
    for (const QFileInfo &candidate : candidates) {
        struct stat status {};
        // lstat() doesn't follow links, so a link to a directory is refused. The mode must be
        // exactly 0700, special bits included: 0750 and 01700 both fail.
        if (::lstat(QFile::encodeName(candidate.absoluteFilePath()).constData(), &status) == 0
            && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700)
            return candidate.absoluteFilePath();
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrChooseInstallation::loggingDirectory",
               QStringLiteral("not a logging folder of ours: \"%1\""), candidate.absoluteFilePath());
    }
    return QString();
}

// The label, view and model are children of the page; the delegate has no parent and is deleted in
// the destructor.
ZrChooseInstallation::ZrChooseInstallation(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                                           ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                                           QWidget *parent)
    : ZrBasePage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
    , m_label(new ZrLabel(this))
    , m_listView(new ZrListView(this))
    , m_htmlDelegate(new ZrItemHtmlDelegate())
    , m_model(new ZrInstallItemModel(settings, this))
{
    m_label->setWordWrap(true);
    m_layout->addWidget(m_label);
    m_layout->addItem(new QSpacerItem(-1, ZrHighDpi::getDpiAdjustedHeight(20, this), QSizePolicy::Preferred,
                                      QSizePolicy::Fixed));
    m_layout->addWidget(m_listView);
    m_listView->setModel(m_model);
    m_listView->setItemDelegate(m_htmlDelegate);
    // Needs the model in place, since setModel() resets the current index. The first row starts
    // out selected.
    m_listView->setCurrentIndex(m_model->index(0, 0));
    retranslateUi();
}

ZrChooseInstallation::~ZrChooseInstallation()
{
    // A check still running ends before its thread goes; its result is no longer wanted.
    if (m_checkSelection) {
        // Keeps a result that is still to come from calling slots of a page being destroyed.
        disconnect(m_checkSelection, nullptr, this, nullptr);
        // The object lives on the worker thread and is destroyed there. The request is posted
        // before quit(), so it is carried out at the latest when the thread finishes.
        m_checkSelection->deleteLater();
        m_checkSelection = nullptr;
    }
    m_checkThread.quit();
    m_checkThread.wait();
    // The view goes before the delegate because it still points to it and doesn't own it.
    delete m_listView;
    delete m_htmlDelegate;
}

bool ZrChooseInstallation::isPageActive(bool)
{
    return true;
}

void ZrChooseInstallation::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrChooseInstallation::showPage",
           QStringLiteral("enter ZrChooseInstallation::showPage()"));
    emit triggerRenameNextButton(nbNext);
    // The page before may have left Next disabled (the type page does until a type is chosen).
    emit changeNextButton(m_model->rowCount() > 0);
}

// The text depends on the setup type at the time of the call; for anything but an update the label
// stays empty.
void ZrChooseInstallation::retranslateUi()
{
    m_label->setText(m_settings->setupType() == stUpdate
                         ? tr("Please choose the installation which you want to update.")
                         : QString());
}

void ZrChooseInstallation::abortPage()
{
    QObject::disconnect(this, nullptr, m_checkSelection, nullptr);
}

// The list is locked together with the buttons, so the selection can't change while it is being
// checked.
void ZrChooseInstallation::setControlsEnabled(bool enabled)
{
    m_listView->setEnabled(enabled);
    emit changeNextButton(enabled);
    emit changeCancelButton(enabled);
    emit changeBackButton(enabled);
}

// Called first by every result slot, so that the application-modal waiting window is gone before a
// message box opens. The window is kept for the next check, the check object is not.
void ZrChooseInstallation::endCheck()
{
    setControlsEnabled(true);
    if (m_waitingWindow) {
        // stop() acts once per window; a reused window is stopped through the animation itself.
        m_waitingWindow->stop();
        m_waitingWindow->stopAnimation();
        m_waitingWindow->hideAnimation();
        m_waitingWindow->hide();
    }
    // Left to deleteLater() because the object belongs to the worker thread, which may still be
    // returning from start().
    if (m_checkSelection)
        m_checkSelection->deleteLater();
    // Makes the next saveSettings() build a new object; connecting the old one again would deliver
    // each result twice.
    m_checkSelection = nullptr;
}

bool ZrChooseInstallation::saveSettings()
{
    setControlsEnabled(false);
    // finishedCheck() sets both flags together, so after a pass this returns true at once.
    if (!m_mustCheck)
        return m_checkPassed;

    try {
        const ZrInstallationInfo installation = m_model->installationForIndex(m_listView->currentIndex());
        // The display name is also the key by which the check looks up the install log, so without
        // it there is nothing to check.
        if (installation.displayName.isEmpty()) {
            endCheck();
            ZrCritical(this, QString(), tr("The required information could not be found for the selected installation."),
                       Zr::Ok, Zr::Ok);
            return false;
        }

        if (!m_waitingWindow) {
            m_waitingWindow = new ZrWaitingWin(ZrBackgroundAnimationStyle(0), Qt::ApplicationModal, this);
        } else {
            // A reused window was stopped and hidden by endCheck(), so its animation has to be
            // started again by hand.
            m_waitingWindow->startAnimation();
            m_waitingWindow->showAnimation();
            m_waitingWindow->show();
        }

        const ZrInstallationInfo previous = m_settings->selectedInstallation();
        // Paths set by hand belong to one installation: after setting them for A, choosing B
        // clears the flag and B's log is read normally.
        if (!previous.displayName.isEmpty() && previous.displayName != installation.displayName)
            m_pathsSetManually = false;

        // The settings must be filled before the check is queued, because run() takes the
        // installation and the ini path from them.
        m_settings->loadWorkstationIni(installation);
        if (const QString *location = m_model->installationAt(m_listView->currentIndex().row()))
            m_settings->setProgramPath(*location);
    } catch (const std::exception &exception) {
        // Unlocks the page again; no check was started that could do it later.
        endCheck();
        ZrCritical(this, QString(),
                   tr("we cannot continue this installation: %1").arg(QString::fromLatin1(exception.what())), Zr::Ok,
                   Zr::Ok);
        return false;
    }

    if (!m_checkSelection) {
        // The thread lives as long as the page: stopping it with the previous check's object let
        // a quick retry's check land on a thread that was just ending, and it never ran.
        if (!m_checkThread.isRunning())
            m_checkThread.start(QThread::InheritPriority);
        // Made without a parent because moveToThread() refuses an object that has one.
        m_checkSelection = new ZrCheckSelection(m_settings, m_installLog, nullptr);
        m_checkSelection->moveToThread(&m_checkThread);
        m_checkSelection->setSkipInstallLog(m_pathsSetManually);
    }

    // Queued connections run the slots on the page's own thread, where message boxes may be
    // opened. They are made before start() is queued, so no result can be missed.
    connect(m_checkSelection, &ZrCheckSelection::emitCriticalError, this, &ZrChooseInstallation::showCriticalMessageBox,
            Qt::QueuedConnection);
    connect(m_checkSelection, &ZrCheckSelection::modifiedInstallation, this,
            &ZrChooseInstallation::showModifiedInstallationDialog, Qt::QueuedConnection);
    connect(m_checkSelection, &ZrCheckSelection::finished, this, &ZrChooseInstallation::finishedCheck,
            Qt::QueuedConnection);
    connect(m_checkSelection, &ZrCheckSelection::failed, this, &ZrChooseInstallation::failedCheck, Qt::QueuedConnection);
    // Runs start() on the worker thread once its event loop gets to it; a direct call would do the
    // whole check on this thread.
    QMetaObject::invokeMethod(m_checkSelection, "start", Qt::QueuedConnection);
    return m_checkPassed;
}

// aButton holds the box's button flags as a plain int, the form in which the signal carries them
// between the threads.
void ZrChooseInstallation::showCriticalMessageBox(const QString &aMessage, int aButton)
{
    endCheck();
    ZrCritical(this, QString(), aMessage, Zr::MessageBoxButtons(aButton), Zr::Ok);
}

void ZrChooseInstallation::finishedCheck(bool aState)
{
    endCheck();
    // Both flags must be set before triggerNextPage(), so that a saveSettings() call it leads to
    // finds the pass and doesn't start another check.
    m_checkPassed = aState;
    m_mustCheck = !aState;
    emit triggerNextPage();
}

// Reached when the Firebird suffix repair reports failure. The message is shown even if no logging
// folder was found; the file list is then empty.
void ZrChooseInstallation::failedCheck()
{
    endCheck();
    QStringList files;
    const QString directory = loggingDirectory();
    if (!directory.isEmpty()) {
        // Takes the log files directly in the folder, without going into subfolders.
        QDirIterator it(directory, {QStringLiteral("*.log")}, QDir::Files);
        while (it.hasNext())
            files << QFileInfo(it.next()).absoluteFilePath();
    }
    const QString message =
        tr("automatic repair failed: please contact our <a href=\"%1\">corvella service team</a>.<br/>You can find more "
           "details in the <a href=\"file:///%2\">log file</a>")
            .arg(QString::fromLatin1(ZrMaker::SupportPage), files.join(QStringLiteral(", ")));
    ZrCritical(this, QString(), message, Zr::Ok, Zr::Ok);
}

void ZrChooseInstallation::showModifiedInstallationDialog(const QString &aMessage)
{
    endCheck();
    // Declining leaves the page as endCheck() unlocked it, so another installation can be chosen.
    if (ZrQuestion(this, QString(), aMessage, Zr::Yes | Zr::No, Zr::Yes) != Zr::Yes)
        return;
    // An update leaves the shares out of the dialog's job whatever the settings say.
    const bool withShares = m_settings->setupType() == stUpdate ? false : m_settings->createShares();
    ShowInstallDirectoriesDialog(this, m_settings, m_installLog, withShares);
    // Without this the next check would read the registry into the same install log again that the
    // dialog was given. The pass is still open here, so the next saveSettings() does run a check.
    m_pathsSetManually = true;
    emit triggerNextPage();
}
