/*
 * Shows the paths, log and progress for backing up or restoring two databases, and drives a worker
 * object on a second thread. setMode decides which fields are shown and editable; until it is
 * called the path fields stay hidden. start checks the target folders, copies the fields into the
 * worker and queues its execute. The worker's signals come back to the widget's thread, where the
 * text goes to the log and finishedProgress clears m_running, the flag that keeps a second run
 * from starting.
 */
#include "ZrBackup.h"

#include "ZrCommandWindow.h"
#include "ZrGridLayout.h"
#include "ZrGroupBox.h"
#include "ZrHBoxLayout.h"
#include "ZrLabel.h"
#include "ZrLayoutClearing.h"
#include "ZrLineEdit.h"
#include "ZrProgressBar.h"
#include "ZrPushButton.h"
#include "ZrTextEdit.h"
#include "ZrVBoxLayout.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QThread>

namespace {

const QString s_grey = QStringLiteral("background-color:#F2F2F2;");

// Grey marks a field the user cannot edit; the empty style sheet gives it back its normal look.
// The browse button follows the field.
void setFieldState(ZrLineEdit *field, ZrPushButton *button, bool editable)
{
    field->setStyleSheet(editable ? QString() : s_grey);
    field->setReadOnly(!editable);
    button->setEnabled(editable);
}

} // namespace

// The text is kept as bytes in the exception itself, so the pointer from what() stays valid as
// long as the exception lives.
ZrPathException::ZrPathException(const QString &message) : m_message(message.toLocal8Bit().toStdString())
{
}

const char *ZrPathException::what() const noexcept
{
    return m_message.c_str();
}

QString ZrBackupHelper::makeBackupFileName(const QString &databasePath, const QString &suffix)
{
    const QFileInfo info(databasePath);
    // With the suffix "_1", "/srv/db/Data1.old.fdb" becomes "/srv/db/Data1.old_1.fbk". The three
    // values are inserted in one pass, so a "%1" inside a folder name is left alone.
    return QDir::toNativeSeparators(
        QStringLiteral("%1/%2%3.fbk").arg(info.absolutePath(), info.completeBaseName(), suffix));
}

// The worker is a member without a parent, which moveToThread requires later. Its mode and server
// are only starting values, as start sets both again.
ZrBackup::ZrBackup(QWidget *parent, bool modeFieldsOnly, bool unloadClientLibrary)
    : ZrWidget(parent), m_worker(bmBackup, QString(), unloadClientLibrary), m_modeFieldsOnly(modeFieldsOnly)
{
    auto *main = new ZrVBoxLayout(this);

    auto *serverRow = new ZrHBoxLayout();
    m_serverLabel = new ZrLabel(tr("&Server:"), this);
    m_server = new ZrLineEdit(this);
    m_server->setReadOnly(true);
    m_server->setStyleSheet(s_grey);
    m_serverLabel->setBuddy(m_server);
    serverRow->addWidget(m_serverLabel);
    serverRow->addWidget(m_server);
    main->addLayout(serverRow);

    // The object names are more than labels: setDestDirectory and setSourceDirectory compare them
    // to find out which group's button was clicked. A renamed button would silently fall to the
    // Files group.
    createGroup(m_data, QStringLiteral("Data1.fdb"), "m_btnDest", "m_btnSource");
    createGroup(m_files, QStringLiteral("Files.fdb"), "m_btnDestFiles", "m_btnSourceFiles");
    main->addWidget(m_data.box);
    main->addWidget(m_files.box);

    m_details = new ZrGroupBox(tr("Details"), this);
    m_details->setCheckable(true);
    m_details->setChecked(true);
    m_details->setExpandOnChecking(true);
    m_details->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *detailsLayout = new ZrVBoxLayout(m_details);
    m_log = new ZrTextEdit(m_details);
    m_log->setReadOnly(true);
    m_log->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    detailsLayout->addWidget(m_log, 1);
    main->addWidget(m_details);

    m_progress = new ZrProgressBar(this);
    m_progress->setTextVisible(false);
    main->addWidget(m_progress);

    connect(m_data.destination, &QLineEdit::textChanged, this, &ZrBackup::data1FbkPathChanged);
    connect(m_files.destination, &QLineEdit::textChanged, this, &ZrBackup::filesFbkPathChanged);
    // The worker changes threads after these connects. Qt picks the delivery at each emission, so
    // signals from the worker's thread are queued and the slots touch the widgets on the widget's
    // own thread.
    connect(&m_worker, &ZrBackupWorker::logMessage, this, &ZrBackup::readProgress);
    connect(&m_worker, &ZrBackupWorker::logMessage, this, &ZrBackup::logMessage);
    connect(&m_worker, &ZrBackupWorker::finished, this, &ZrBackup::finishedProgress);
    // The worker emits failed before finished, so operationCancelled arrives while isRunning is
    // still true; operationFinished follows with the result code.
    connect(&m_worker, &ZrBackupWorker::failed, this, &ZrBackup::operationCancelled);
    connect(m_data.destinationButton, &QPushButton::clicked, this, &ZrBackup::setDestDirectory);
    connect(m_files.destinationButton, &QPushButton::clicked, this, &ZrBackup::setDestDirectory);
    connect(m_data.sourceButton, &QPushButton::clicked, this, &ZrBackup::setSourceDirectory);
    connect(m_files.sourceButton, &QPushButton::clicked, this, &ZrBackup::setSourceDirectory);
    connect(m_details, &QGroupBox::toggled, this, &ZrBackup::detailsToogled);
}

ZrBackup::~ZrBackup()
{
    // The worker must not outlive its thread's loop, nor the loop the worker.
    if (m_thread) {
        // quit takes effect only when execute has returned to the event loop, so destroying the
        // widget during a run blocks until that run is over. m_worker is destroyed after this
        // body, when its thread has already ended.
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    }
}

void ZrBackup::createGroup(Group &group, const QString &title, const char *destinationButton,
                           const char *sourceButton)
{
    group.box = new ZrGroupBox(title, this);
    group.grid = new ZrGridLayout(group.box);
    group.sourceLabel = new ZrLabel(tr("S&ource:"), group.box);
    group.destinationLabel = new ZrLabel(tr("&Destination:"), group.box);
    group.source = new ZrLineEdit(group.box);
    group.destination = new ZrLineEdit(group.box);
    group.sourceLabel->setBuddy(group.source);
    group.destinationLabel->setBuddy(group.destination);
    group.destinationButton = new ZrPushButton(QStringLiteral("..."), group.box);
    group.sourceButton = new ZrPushButton(QStringLiteral("..."), group.box);
    group.destinationButton->setObjectName(QLatin1String(destinationButton));
    group.sourceButton->setObjectName(QLatin1String(sourceButton));
    group.destinationButton->setFixedWidth(25);
    group.sourceButton->setFixedWidth(25);
    // The widgets are in no layout yet and would lie on top of each other in the corner of the
    // box; layoutGroup places them and shows those the mode needs.
    for (QWidget *widget : {static_cast<QWidget *>(group.sourceLabel), static_cast<QWidget *>(group.destinationLabel),
                            static_cast<QWidget *>(group.source), static_cast<QWidget *>(group.destination),
                            static_cast<QWidget *>(group.destinationButton),
                            static_cast<QWidget *>(group.sourceButton)})
        widget->hide();
}

// Gives null for a value outside the two types; the setters then do nothing and the getters return
// an empty string.
ZrBackup::Group *ZrBackup::group(ZrDatabaseType type)
{
    return type == dtData1 ? &m_data : type == dtFiles ? &m_files : nullptr;
}

const ZrBackup::Group *ZrBackup::group(ZrDatabaseType type) const
{
    return type == dtData1 ? &m_data : type == dtFiles ? &m_files : nullptr;
}

void ZrBackup::setServer(const QString &server)
{
    m_server->setText(server);
}

QString ZrBackup::server() const
{
    return m_server->text();
}

void ZrBackup::setSource(const QString &path, ZrDatabaseType type)
{
    if (Group *g = group(type))
        g->source->setText(path);
}

QString ZrBackup::source(ZrDatabaseType type) const
{
    const Group *g = group(type);
    return g ? g->source->text() : QString();
}

void ZrBackup::setDestination(const QString &path, ZrDatabaseType type)
{
    if (Group *g = group(type))
        g->destination->setText(path);
}

QString ZrBackup::destination(ZrDatabaseType type) const
{
    const Group *g = group(type);
    return g ? g->destination->text() : QString();
}

void ZrBackup::setLoginData(const QString &user, const QString &password, const QString &characterSet)
{
    m_worker.setLoginData(ZrString(user), ZrString(password), ZrString(characterSet));
}

// In a backup the user chooses the destination, in a restore the source. m_mode must be set before
// layoutGroup, which reads it.
void ZrBackup::setMode(ZrBackupMode mode)
{
    const bool backup = mode == bmBackup;
    for (Group *g : {&m_data, &m_files}) {
        setFieldState(g->source, g->sourceButton, !backup);
        setFieldState(g->destination, g->destinationButton, backup);
    }
    m_mode = mode;
    layoutGroup(m_data);
    layoutGroup(m_files);
    // setFieldState has just made some fields editable again, so a lock set earlier has to be
    // applied once more.
    if (m_readOnly)
        setReadOnly(true);
}

// Places the widgets for m_mode anew. A backup with m_modeFieldsOnly shows just the destination,
// in row 0; otherwise the source takes row 0 and the destination row 1. A restore shows the source
// with its button in row 0 and adds the destination only without m_modeFieldsOnly.
void ZrBackup::layoutGroup(Group &g)
{
    // The same widgets are placed again right below, so clearLayout may take them off the grid but
    // must not delete them.
    clearLayout(g.grid);
    auto place = [&g](QWidget *widget, int row, int column, bool shown) {
        if (shown)
            g.grid->addWidget(widget, row, column);
        widget->setVisible(shown);
    };
    if (m_mode == bmBackup) {
        const int row = m_modeFieldsOnly ? 0 : 1;
        place(g.sourceLabel, 0, 0, !m_modeFieldsOnly);
        place(g.source, 0, 1, !m_modeFieldsOnly);
        place(g.sourceButton, 0, 2, false);
        place(g.destinationLabel, row, 0, true);
        place(g.destination, row, 1, true);
        place(g.destinationButton, row, 2, true);
    } else {
        place(g.sourceLabel, 0, 0, true);
        place(g.source, 0, 1, true);
        place(g.sourceButton, 0, 2, true);
        place(g.destinationLabel, 1, 0, !m_modeFieldsOnly);
        place(g.destination, 1, 1, !m_modeFieldsOnly);
        place(g.destinationButton, 1, 2, false);
    }
}

void ZrBackup::setReadOnly(bool readOnly)
{
    for (Group *g : {&m_data, &m_files}) {
        g->source->setReadOnly(readOnly);
        g->destination->setReadOnly(readOnly);
        g->sourceButton->setEnabled(!readOnly);
        g->destinationButton->setEnabled(!readOnly);
    }
    // Remembered so that a later setMode can restore the lock.
    m_readOnly = readOnly;
}

// Returns normally only when the folder exists or has just been created; both other outcomes leave
// by an exception, so start needs no return value to check.
void ZrBackup::checkDestinationDirectory(const QString &path)
{
    const QString directory = QFileInfo(path).absolutePath();
    if (QFileInfo(directory).isDir())
        return;
    ZrCommandWindow window;
    window.setCaption(tr("Corvella backup manager"));
    window.setDescription(QStringLiteral("<p><b>%1</b></p><br/><br/>%2")
                              .arg(tr("The target directory '%1' does not exists!").arg(directory),
                                   tr("Do you want to create the target path?")),
                          true);
    window.addButton(tr("Yes, create the target directory"), ZrIcon(), QString(), true);
    window.addButton(tr("No, I want to choose another directory"), ZrIcon(), QString(), true);
    // Counted from the last button added: 1 is the first.
    if (window.execute(this, ZrBaseWindow::wpParentCenter) != 1)
        throw std::exception();
    // mkpath also creates missing parent folders. It fails as well when a plain file already has
    // the folder's name, a case that isDir lets through to here.
    if (!QDir().mkpath(directory))
        throw ZrPathException(tr("Failed to create the target directory '%1'. Please make sure that you have "
                                 "privilegs to create the directory.")
                                  .arg(directory));
}

bool ZrBackup::start(ZrBackupMode mode)
{
    if (m_running)
        return false;
    // The checks come before any change of state, so an exception leaves the widget idle and the
    // worker's settings untouched. A folder created for the first path remains if the second is
    // declined.
    checkDestinationDirectory(m_data.destination->text());
    checkDestinationDirectory(m_files.destination->text());

    m_progress->nonMeasurableProgress();
    // These setters write directly to an object living on another thread. That works because
    // m_running is false: the previous execute has already emitted finished, its last step.
    m_worker.setDataDbInformation(m_data.source->text(), m_data.destination->text());
    m_worker.setFilesDbInformation(m_files.source->text(), m_files.destination->text());
    m_worker.setServer(m_server->text());
    m_worker.setMode(mode);
    // Later starts find the thread still running with an idle event loop and reuse it.
    if (!m_thread) {
        m_thread = new QThread();
        m_thread->setObjectName(QStringLiteral("ZrBackupWorker"));
        m_worker.moveToThread(m_thread);
        m_thread->start();
    }
    m_running = true;
    // The queued call returns at once and runs execute on the worker's thread. The method is
    // looked up by name at run time, so renaming it would not be noticed by the compiler.
    QMetaObject::invokeMethod(&m_worker, "execute", Qt::QueuedConnection);
    return true;
}

bool ZrBackup::isRunning() const
{
    return m_running;
}

void ZrBackup::finishedProgress(int result)
{
    // Cleared before the signal, so a receiver of operationFinished can call start straight away.
    m_running = false;
    // A proper range ends the busy display that nonMeasurableProgress began.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    emit operationFinished(result);
}

void ZrBackup::clearProgress()
{
    m_log->clear();
}

// One call may carry up to ten lines of server output joined by line breaks, or a message with
// font tags.
void ZrBackup::readProgress(QString line)
{
    m_log->append(line);
}

void ZrBackup::setDestDirectory()
{
    // Anything but the Data1 button, a missing sender included, counts as Files.
    const ZrDatabaseType type = sender() && sender()->objectName() == QLatin1String("m_btnDest") ? dtData1 : dtFiles;
    const QString file = QFileDialog::getSaveFileName(this, QString(), destination(type), QString());
    // A cancelled dialog returns an empty string, and the path stays as it was.
    if (!file.isEmpty())
        setDestination(QDir::toNativeSeparators(file), type);
}

void ZrBackup::setSourceDirectory()
{
    const ZrDatabaseType type = sender() && sender()->objectName() == QLatin1String("m_btnSource") ? dtData1 : dtFiles;
    // Only a restore shows this button, and its source is a backup file; hence the filter.
    const QString file = QFileDialog::getOpenFileName(this, QString(), source(type), QStringLiteral("*.fbk"));
    if (!file.isEmpty())
        setSource(QDir::toNativeSeparators(file), type);
}
