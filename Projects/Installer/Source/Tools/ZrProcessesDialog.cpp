/*
 * Shows which processes block a set of files and returns what the user decides to do about them.
 * ShowProcessesDialog sets the buttons, registers the files, starts a first query and then runs
 * the dialog. Each query runs on a pool thread; its answer comes back to the GUI thread through a
 * watcher, goes into the table model and re-arms a single-shot timer for the next round. Once a
 * running process has been listed and a later answer shows none running, the dialog closes itself
 * with the decision to retry.
 */
#include "ZrProcessesDialog.h"

#include "ZrIcon.h"
#include "ZrLogger.h"
#include "ZrMaker.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <boost/container/flat_map.hpp>

#include <exception>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// Counted from the arrival of an answer, not from the start of the query, so a slow query
// stretches the cycle instead of piling up.
constexpr int kAutoRefreshMs = 3457;
// The model can serve columns 0 to 7, but columnCount() offers the views just the first three: id,
// start time and name.
constexpr int kShownColumns = 3;
constexpr int kLastColumn = 7;

using Decision = ZrProcessesDialog::UserDecision;

// Links decisions and buttons both ways: setDecisions looks up a button by decision,
// standardButtonClicked a decision by button. A new decision needs an entry here, or it gets no
// button.
const boost::container::flat_map<Decision, QDialogButtonBox::StandardButton> &decisionButtons()
{
    static const boost::container::flat_map<Decision, QDialogButtonBox::StandardButton> table {
        {Decision::retry, QDialogButtonBox::Retry},
        {Decision::cancel, QDialogButtonBox::Cancel},
        {Decision::ignore, QDialogButtonBox::Ignore},
    };
    return table;
}

// True for an empty list too. The status is compared as a whole, not bit by bit: 2 (stopped by
// Restart Manager) and 4 (stopped by outside action) count as ended, while a combination such as
// 0x12 still counts as running.
bool nothingRuns(const ZrRestartManagerSessionProcessInfos &processes)
{
    for (const ZrRestartManagerSessionProcessInfo &info : processes)
        if (info.appStatus != 2 && info.appStatus != 4)
            return false;
    return true;
}

// Registered by name so that the list can be an argument of a queued call; the slot refreshImpl
// takes this type.
const int s_metaType = qRegisterMetaType<ZrRestartManagerSessionProcessInfos>("ZrRestartManagerSessionProcessInfos");

} // namespace

// ---------------------------------------------------------------------------------------------
// ProcessesModel

ZrProcessesDialog::ProcessesModel::ProcessesModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

ZrProcessesDialog::ProcessesModel::~ProcessesModel() = default;

// A flat table: a valid parent is a cell, and cells have no children, hence 0 rows and 0 columns
// below them.
int ZrProcessesDialog::ProcessesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_processes.size();
}

int ZrProcessesDialog::ProcessesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kShownColumns;
}

QVariant ZrProcessesDialog::ProcessesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    if (row < 0 || row >= m_processes.size()) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrProcessesDialog::ProcessesModel::data",
               QStringLiteral("row = %1 must: row < 0 || row >= %2"), row, m_processes.size());
        return {};
    }
    const ZrRestartManagerSessionProcessInfo &info = m_processes.at(row);
    if (role == Qt::DisplayRole)
        return dataDisplayRole(info, index.column());
    if (role == Qt::ToolTipRole)
        return dataToolTipRole(info, index.column());
    return {};
}

// Gives typed values rather than text because the sorting proxy compares the display role by
// default: process id 900 comes before 1000, which a text comparison would turn round, and start
// times sort by time.
QVariant ZrProcessesDialog::ProcessesModel::dataDisplayRole(const ZrRestartManagerSessionProcessInfo &info,
                                                            int col) const
{
    switch (col) {
    case 0:
        return QVariant::fromValue<quint64>(info.processId);
    case 1:
        return info.startTime.toLocalTime();
    case 2:
        return info.appName;
    case 3:
        return info.serviceShortName;
    case 4:
        return info.applicationType;
    case 5:
        return QVariant::fromValue<quint64>(info.appStatus);
    case 6:
        return QVariant::fromValue<quint64>(info.sessionId);
    case 7:
        return info.restartable;
    default:
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrProcessesDialog::ProcessesModel::dataDisplayRole",
               QStringLiteral("col == %1: must: col <= 7 && col >= 0"), col);
        return {};
    }
}

// Explains the two coded columns in words and falls back to the display value for the rest.
// Columns 4 and 5 lie beyond kShownColumns, so the views reach these texts only if that constant
// is raised to 5 or 6.
QVariant ZrProcessesDialog::ProcessesModel::dataToolTipRole(const ZrRestartManagerSessionProcessInfo &info,
                                                            int col) const
{
    if (col == 4) {
        switch (info.applicationType) {
        case 0:
            return tr("RmUnknownApp: Application type cannot be classified in known categories");
        case 1:
            return tr("RmMainWindow: Application is a windows application that displays a top-level window");
        case 2:
            return tr("RmOtherWindow: Application is a windows app but does not display a top-level window");
        case 3:
            return tr("RmService: Application is an NT service");
        case 4:
            return tr("RmExplorer: Application is Explorer");
        case 5:
            return tr("RmConsole: Application is Console application");
        case 1000:
            return tr("RmCritical: Application is critical system process");
        // An unlisted type shows its bare number.
        default:
            return dataDisplayRole(info, col);
        }
    }
    if (col == 5) {
        // Zero has no bit set, so the loop below would give an empty tooltip; it needs its own
        // text.
        if (info.appStatus == 0)
            return tr("RmStatusUnknown: Application in unknown state or state not important");
        const struct
        {
            uint32_t bit;
            QString text;
        } lines[] = {
            {0x1, tr("RmStatusRunning: Application is currently running")},
            {0x2, tr("RmStatusStopped: Application stopped by Restart Manager")},
            {0x4, tr("RmStatusStoppedOther: Application detected stopped by outside action")},
            {0x8, tr("RmStatusRestarted: Application restarted by Restart Manager")},
            {0x10, tr("RmStatusErrorOnStop: An error occurred when stopping this application")},
            {0x20, tr("RmStatusErrorOnRestart: An error occurred when restarting this application")},
            {0x40, tr("RmStatusShutdownMasked: Shutdown action masked by filter")},
            {0x80, tr("RmStatusRestartMasked: Restart action masked by filter")},
        };
        QStringList texts;
        // The status is a bit mask and gives one line per set bit: 0x11 yields the "running" line
        // and the "error occurred when stopping" line. Bits outside the table add nothing.
        for (const auto &line : lines)
            if (info.appStatus & line.bit)
                texts.append(line.text);
        return texts.join(QLatin1Char('\n'));
    }
    return dataDisplayRole(info, col);
}

QVariant ZrProcessesDialog::ProcessesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers are the plain row numbers, counted from 0.
    if (orientation == Qt::Vertical)
        return section;
    switch (section) {
    case 0:
        return tr("process id");
    case 1:
        return tr("process start time");
    case 2:
        return tr("app name");
    case 3:
        return tr("service short name");
    case 4:
        return tr("application type");
    case 5:
        return tr("app status");
    case 6:
        return tr("session id");
    case 7:
        return tr("restartable");
    default:
        return {};
    }
}

// Takes the whole list over and leaves the caller's empty. The reset calls must enclose the
// change: they make the proxy and the view drop their indexes into the old rows, which may no
// longer exist.
void ZrProcessesDialog::ProcessesModel::setProcesses(ZrRestartManagerSessionProcessInfos &&processes)
{
    beginResetModel();
    m_processes = std::move(processes);
    processes.clear();
    endResetModel();
}

// ---------------------------------------------------------------------------------------------
// ZrProcessesDialog

ZrProcessesDialog::ZrProcessesDialog(QWidget *parent)
    : ZrDialog(parent)
{
    Q_UNUSED(s_metaType);
    // Must come first: the widget pointers used below are null until then.
    setupUi();
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, Qt::white);
    setPalette(windowPalette);
    setWindowIcon(ZrIcon::FromStock(QStringLiteral("logo-corvella"), 16));

    m_filesModel = new QStringListModel(this);
    filesView->setModel(m_filesModel);
    // The proxy is the parent and so deletes this model when it is destroyed as a member of the
    // dialog.
    m_processesModel = new ProcessesModel(&m_proxyModel);
    // Keeps the order the user chose by clicking a header when a new list arrives.
    m_proxyModel.setDynamicSortFilter(true);
    m_proxyModel.setSourceModel(m_processesModel);
    processesView->setModel(&m_proxyModel);

    m_timer.setObjectName(QStringLiteral("autoRefreshTimer"));
    // Single shot, so a tick starts one query and the next tick has to be armed again by
    // refreshImpl.
    m_timer.setSingleShot(true);
    connect(pushButtonRefresh, &QPushButton::clicked, this, &ZrProcessesDialog::refresh);
    connect(checkBoxAutoRefresh, &QCheckBox::stateChanged, this, &ZrProcessesDialog::setAutoRefresh);
    connect(&m_timer, &QTimer::timeout, this, &ZrProcessesDialog::refresh);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &ZrProcessesDialog::standardButtonClicked);
    // The box was already checked in setupUi, before stateChanged was connected, so the first
    // arming of the timer has to be done by hand.
    setAutoRefresh(checkBoxAutoRefresh->checkState());
}

ZrProcessesDialog::~ZrProcessesDialog()
{
    m_timer.stop();
    // The query works on the session: let it end before the session does. Its watcher is a
    // child and goes with the dialog, so the answer is dropped.
    m_query.waitForFinished();
}

// Builds the widgets and layouts without their texts, which retranslateUi supplies so that they
// can be set again after a language change.
void ZrProcessesDialog::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ProcessesDialog"));
    setWindowModality(Qt::ApplicationModal);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    headerLabel = new QLabel(this);
    headerLabel->setObjectName(QStringLiteral("headerLabel"));
    headerLabel->setTextFormat(Qt::RichText);
    headerLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    headerLabel->setWordWrap(true);
    // Lets a click on the support link in the header text open the browser without a handler here.
    headerLabel->setOpenExternalLinks(true);
    headerLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    verticalLayout->addWidget(headerLabel);

    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setFrameShape(QFrame::NoFrame);
    splitter->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    filesGroupBox = new QGroupBox(splitter);
    filesGroupBox->setObjectName(QStringLiteral("filesGroupBox"));
    filesGroupBox->setFlat(true);
    filesGroupBoxVerticalLayout = new QVBoxLayout(filesGroupBox);
    filesGroupBoxVerticalLayout->setObjectName(QStringLiteral("filesGroupBoxVerticalLayout"));
    {
        // Drops the side margins so that the list lines up with the group's edges, and keeps the
        // top and bottom ones of the style.
        const QMargins m = filesGroupBoxVerticalLayout->contentsMargins();
        filesGroupBoxVerticalLayout->setContentsMargins(0, m.top(), 0, m.bottom());
    }
    filesView = new QListView(filesGroupBox);
    filesView->setObjectName(QStringLiteral("filesView"));
    filesView->setContextMenuPolicy(Qt::NoContextMenu);
    filesView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    filesView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    filesView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    filesView->setDropIndicatorShown(false);
    filesView->setAlternatingRowColors(true);
    filesView->setSelectionMode(QAbstractItemView::NoSelection);
    // Long paths are not cut with an ellipsis; the horizontal scroll bar reaches their ends
    // instead.
    filesView->setTextElideMode(Qt::ElideNone);
    filesView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    filesView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    filesView->setResizeMode(QListView::Adjust);
    filesGroupBoxVerticalLayout->addWidget(filesView);
    // The order of the two addWidget calls on the splitter puts the files above the processes.
    splitter->addWidget(filesGroupBox);

    processesGroupBox = new QGroupBox(splitter);
    processesGroupBox->setObjectName(QStringLiteral("processesGroupBox"));
    processesGroupBox->setFlat(true);
    processesGroupBoxVerticalLayout = new QVBoxLayout(processesGroupBox);
    processesGroupBoxVerticalLayout->setObjectName(QStringLiteral("processesGroupBoxVerticalLayout"));
    {
        const QMargins m = processesGroupBoxVerticalLayout->contentsMargins();
        processesGroupBoxVerticalLayout->setContentsMargins(0, m.top(), 0, m.bottom());
    }
    processesView = new QTableView(processesGroupBox);
    processesView->setObjectName(QStringLiteral("processesView"));
    processesView->setContextMenuPolicy(Qt::NoContextMenu);
    processesView->setFrameShape(QFrame::StyledPanel);
    processesView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    processesView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    processesView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    processesView->setTabKeyNavigation(false);
    processesView->setDropIndicatorShown(false);
    processesView->setDragDropMode(QAbstractItemView::NoDragDrop);
    processesView->setAlternatingRowColors(true);
    processesView->setSelectionMode(QAbstractItemView::NoSelection);
    processesView->setSelectionBehavior(QAbstractItemView::SelectRows);
    processesView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    processesView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A click on a header sorts the proxy set as the view's model; ProcessesModel itself keeps the
    // order of the answer.
    processesView->setSortingEnabled(true);
    processesView->setWordWrap(false);
    processesView->setCornerButtonEnabled(true);
    processesView->horizontalHeader()->setCascadingSectionResizes(true);
    processesView->horizontalHeader()->setStretchLastSection(true);
    processesView->verticalHeader()->setVisible(true);
    processesGroupBoxVerticalLayout->addWidget(processesView);
    splitter->addWidget(processesGroupBox);
    verticalLayout->addWidget(splitter);

    buttonBoxesHorizontalLayout = new QHBoxLayout();
    buttonBoxesHorizontalLayout->setObjectName(QStringLiteral("buttonBoxesHorizontalLayout"));
    pushButtonRefresh = new QPushButton(this);
    pushButtonRefresh->setObjectName(QStringLiteral("pushButtonRefresh"));
    pushButtonRefresh->setCheckable(false);
    buttonBoxesHorizontalLayout->addWidget(pushButtonRefresh);
    checkBoxAutoRefresh = new QCheckBox(this);
    checkBoxAutoRefresh->setObjectName(QStringLiteral("checkBoxAutoRefresh"));
    checkBoxAutoRefresh->setChecked(true);
    buttonBoxesHorizontalLayout->addWidget(checkBoxAutoRefresh);
    buttonBox = new QDialogButtonBox(this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    // The default when setDecisions brings no button. refreshImpl compares with exactly this set
    // to see whether the user has a way out besides Retry.
    buttonBox->setStandardButtons(QDialogButtonBox::Retry);
    buttonBox->setCenterButtons(false);
    buttonBoxesHorizontalLayout->addWidget(buttonBox);
    verticalLayout->addLayout(buttonBoxesHorizontalLayout);

    // Retry and Ignore both have the accept role in Qt and Cancel the reject role, so the dialog's
    // result code cannot tell Retry from Ignore; callers need userDecision().
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ZrProcessesDialog::retranslateUi()
{
    ZrDialog::retranslateUi();
    // The translation context is part of the lookup: these strings belong to "ProcessesDialog",
    // those passed to tr() to the class's own context. Moving a string from one to the other loses
    // its translation.
    setWindowTitle(QCoreApplication::translate("ProcessesDialog", "Corvella Roradi Setup"));
    filesGroupBox->setTitle(QCoreApplication::translate("ProcessesDialog", "Files that we need to replace:"));
    processesGroupBox->setTitle(
        QCoreApplication::translate("ProcessesDialog", "Processes that block these files:"));
    pushButtonRefresh->setText(QCoreApplication::translate("ProcessesDialog", "Refresh\tF5"));
    // Must follow setText(), which resets a button's shortcut to the mnemonic in the text, or to
    // none.
    pushButtonRefresh->setShortcut(QKeySequence(QCoreApplication::translate("ProcessesDialog", "F5")));
    checkBoxAutoRefresh->setText(QCoreApplication::translate("ProcessesDialog", "automatic refresh"));

    // The link is a string of its own, so a translation can put %1 wherever its sentence needs it.
    const QString link = tr("<a href=\"%1\">Corvella support team</a>").arg(QLatin1String(ZrMaker::SupportPage));
    headerLabel->setText(
        tr("<html><head/><body><b>Some files that we need to replace are currently blocked. Please close the "
           "processes listed below to continue. If you need assistance, feel free to contact our "
           "%1.</b></body></html>")
            .arg(link));
}

// Collects the buttons as flags, so a repeated decision has no further effect and the order of the
// list does not matter: {ignore, retry} and {retry, ignore} give the same box.
void ZrProcessesDialog::setDecisions(std::initializer_list<UserDecision> decisions)
{
    QDialogButtonBox::StandardButtons buttons;
    for (UserDecision decision : decisions) {
        const auto found = decisionButtons().find(decision);
        if (found != decisionButtons().end())
            buttons |= found->second;
    }
    if (buttons != QDialogButtonBox::NoButton)
        buttonBox->setStandardButtons(buttons);
}

// Adds to the files already there, in the session and in the visible list alike. Call it before
// refresh(): the query uses the same session on another thread, and nothing here locks it.
void ZrProcessesDialog::registerFiles(const QStringList &files)
{
    m_session.registerFiles(files);
    m_filesModel->setStringList(m_filesModel->stringList() + files);
}

bool ZrProcessesDialog::isQueryRunning() const
{
    return m_query.isRunning();
}

// Starts a query and returns at once; the answer arrives later in queryFinished. The refresh
// button, the timer and ShowProcessesDialog all come through here.
void ZrProcessesDialog::refresh()
{
    // A manual refresh cancels the pending tick, so that it does not follow right behind.
    m_timer.stop();
    // One query at a time on the session; the running one re-arms the timer when it answers.
    if (m_query.isRunning())
        return;
    // The task gets the session alone and touches no other part of the dialog. The pointer stays
    // valid because the destructor waits for the query.
    const ZrRestartManagerSession *session = &m_session;
    m_query = QtConcurrent::run([session] {
        QueryAnswer answer;
        // Exceptions are turned into data here; one that left the task would be thrown again by
        // result() or by the destructor's waitForFinished().
        try {
            answer.processes = session->getBlockingProcesses();
        } catch (const std::exception &e) {
            // Keeps a failure apart from an empty list, which nothingRuns would take as "all
            // ended" and which could close the dialog.
            answer.failed = true;
            answer.error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            answer.failed = true;
            answer.error = QStringLiteral("unknown exception");
        }
        return answer;
    });
    // Each query has its own watcher. The signals are connected before setFuture(), so that the
    // end of a very quick query is not missed.
    auto *watcher = new QFutureWatcher<QueryAnswer>(this);
    connect(watcher, &QFutureWatcher<QueryAnswer>::finished, this, &ZrProcessesDialog::queryFinished,
            Qt::QueuedConnection);
    connect(watcher, &QFutureWatcher<QueryAnswer>::canceled, watcher, &QObject::deleteLater, Qt::QueuedConnection);
    watcher->setFuture(m_query);
}

void ZrProcessesDialog::queryFinished()
{
    // sender() is valid only while a signal is being delivered, so this must not be called
    // directly.
    auto *watcher = static_cast<QFutureWatcher<QueryAnswer> *>(sender());
    // Deferred deletion: the watcher lives until control is back in the event loop, so its result
    // can still be read below.
    watcher->deleteLater();
    // A cancelled future holds no result to fetch.
    if (watcher->isCanceled())
        return;
    QueryAnswer answer = watcher->result();
    if (answer.failed) {
        // The table keeps its list; automatic refresh waits for the next manual one.
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrProcessesDialog::refreshImpl",
               QStringLiteral("exception caught: %1"), answer.error);
        return;
    }
    refreshImpl(std::move(answer.processes));
}

// Puts an answer into the table and decides whether to close. Example: a first answer with one
// process of status 1 sets m_sawBlocker and arms the timer; if the next has that process with
// status 2, or is empty, the dialog accepts with retry.
void ZrProcessesDialog::refreshImpl(ZrRestartManagerSessionProcessInfos processesList)
{
    // Failed queries do not get here, so this marks the first successful answer.
    const bool firstAnswer = m_answers++ == 0;
    if (nothingRuns(processesList)) {
        m_processesModel->setProcesses(std::move(processesList));
        // Close only once a listed process has ended: when nothing held the files from the
        // start, something else failed and the user decides.
        if (m_sawBlocker) {
            // Set before accept(), which ends exec() and lets ShowProcessesDialog read it. The
            // return below leaves the timer unarmed, so no new query starts while closing.
            m_userDecision = UserDecision::retry;
            accept();
            return;
        }
        // With nothing to close and Retry as the sole button, the user could only go round in
        // circles; Cancel offers an exit. A box with other buttons stays as the caller asked.
        if (firstAnswer && buttonBox->standardButtons() == QDialogButtonBox::Retry)
            buttonBox->addButton(QDialogButtonBox::Cancel);
    } else {
        m_sawBlocker = true;
        m_processesModel->setProcesses(std::move(processesList));
    }
    // Arms the next tick if the box is still checked; this is what keeps the refresh cycle going.
    setAutoRefresh(checkBoxAutoRefresh->checkState());
}

// Takes a Qt::CheckState as int, as stateChanged sends it. Starting a running timer begins the
// full interval anew; the partly checked state 1 is logged and leaves the timer as it is.
void ZrProcessesDialog::setAutoRefresh(int state)
{
    switch (state) {
    case Qt::Unchecked:
        m_timer.stop();
        break;
    case Qt::Checked:
        m_timer.start(kAutoRefreshMs);
        break;
    default:
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrProcessesDialog::setAutoRefresh",
               QStringLiteral("state is %1: must be: %2 or %3"), state, 0, 2);
        break;
    }
}

// Records the decision before the dialog closes, as the button box emits clicked ahead of accepted
// or rejected. button() gives null for a button the box lacks, so such entries do not match; a
// Cancel added later by refreshImpl does.
void ZrProcessesDialog::standardButtonClicked(QAbstractButton *button)
{
    for (const auto &entry : decisionButtons()) {
        if (buttonBox->button(entry.second) == button) {
            m_userDecision = entry.first;
            return;
        }
    }
}

// Blocks until the dialog is closed. The files must be registered before refresh() so that the
// first query covers them. That query may end before exec() starts: its answer is queued and
// handled by the loop in exec().
ZrProcessesDialog::UserDecision ShowProcessesDialog(QWidget *parent, const QStringList &files,
                                                    std::initializer_list<ZrProcessesDialog::UserDecision> decisions)
{
    ZrProcessesDialog dialog(parent);
    dialog.setDecisions(decisions);
    dialog.registerFiles(files);
    dialog.refresh();
    dialog.exec();
    return dialog.userDecision();
}

ZrProcessesDialog::UserDecision ShowProcessesDialog(const QStringList &files,
                                                    std::initializer_list<ZrProcessesDialog::UserDecision> decisions)
{
    return ShowProcessesDialog(nullptr, files, decisions);
}
