/*
 * Declares a dialog that shows blocking processes, the table model behind it, and two functions
 * that run it modally and return the user's choice. The dialog holds the Restart Manager session
 * and the running query; each answer goes into the model, which the view sees through a sorting
 * proxy. Most callers need just ShowProcessesDialog; code that uses the class directly has to
 * register files before it refreshes.
 */
#pragma once

#include "CorvellaInstallerLibExport.h"
#include "ZrDialog.h"
#include "ZrRestartManagerSession.h"
#include "ZrRestartManagerSessionProcessInfo.h"

#include <QAbstractTableModel>
#include <QFuture>
#include <QSortFilterProxyModel>
#include <QTimer>

#include <initializer_list>

// Pointers to these classes are all this header needs, so their headers are included in the source
// file alone.
class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QListView;
class QPushButton;
class QSplitter;
class QStringListModel;
class QTableView;
class QVBoxLayout;
class QHBoxLayout;

// Lists the processes that hold some files and lets the user choose how to go on. The
// Restart Manager query runs on Qt's global thread pool; everything else in the GUI thread.
class CORVELLAINSTALLERLIB_EXPORT ZrProcessesDialog : public ZrDialog
{
    Q_OBJECT
    Q_PROPERTY(UserDecision userDecision READ userDecision)

public:
    enum class UserDecision { retry = 0, cancel = 1, ignore = 2 };
    // Makes the names known to Qt's meta-object system, which the userDecision property uses.
    Q_ENUM(UserDecision)

    class ProcessesModel;

    explicit ZrProcessesDialog(QWidget *parent = nullptr);
    ~ZrProcessesDialog() override;

    void retranslateUi() override;

    UserDecision userDecision() const { return m_userDecision; }
    // Replaces the box's buttons by those of the decisions; none keeps Retry alone.
    void setDecisions(std::initializer_list<UserDecision> decisions);
    void registerFiles(const QStringList &files);
    // The model belongs to the dialog; do not keep the pointer beyond the dialog's life.
    ProcessesModel *processesModel() const { return m_processesModel; }
    // Whether a Restart Manager query is under way.
    bool isQueryRunning() const;

public slots:
    // Does nothing but stop the timer when a query is already running.
    void refresh();
    void setAutoRefresh(int state);

private slots:
    void standardButtonClicked(QAbstractButton *button);
    void refreshImpl(ZrRestartManagerSessionProcessInfos processesList);

private:
    // Carries the outcome of one query from the pool thread to the GUI thread. If failed is set,
    // error holds the reason and processes stays empty.
    struct QueryAnswer
    {
        ZrRestartManagerSessionProcessInfos processes;
        bool failed = false;
        QString error;
    };
    void setupUi();
    void queryFinished();

    // The widgets and layouts are created in setupUi and deleted by Qt through their parents.
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *headerLabel = nullptr;
    QSplitter *splitter = nullptr;
    QGroupBox *filesGroupBox = nullptr;
    QVBoxLayout *filesGroupBoxVerticalLayout = nullptr;
    QListView *filesView = nullptr;
    QGroupBox *processesGroupBox = nullptr;
    QVBoxLayout *processesGroupBoxVerticalLayout = nullptr;
    QTableView *processesView = nullptr;
    QHBoxLayout *buttonBoxesHorizontalLayout = nullptr;
    QPushButton *pushButtonRefresh = nullptr;
    QCheckBox *checkBoxAutoRefresh = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    QSortFilterProxyModel m_proxyModel;
    QStringListModel *m_filesModel = nullptr;
    ProcessesModel *m_processesModel = nullptr;
    // Shared with the query on the pool thread, so it must outlive that query; the destructor
    // waits for this reason.
    ZrRestartManagerSession m_session;
    QTimer m_timer {this};
    // Stays at retry until a button of the box is clicked.
    UserDecision m_userDecision = UserDecision::retry;

    // The latest query; refresh() starts no other while it runs.
    QFuture<QueryAnswer> m_query;
    int m_answers = 0;
    // Set by the first answer with a running process and not reset afterwards; without it the
    // dialog does not close by itself.
    bool m_sawBlocker = false;
};

class CORVELLAINSTALLERLIB_EXPORT ZrProcessesDialog::ProcessesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ProcessesModel(QObject *parent = nullptr);
    ~ProcessesModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Replaces the rows in one model reset; the argument is empty afterwards.
    void setProcesses(ZrRestartManagerSessionProcessInfos &&processes);
    const ZrRestartManagerSessionProcessInfos &processes() const { return m_processes; }

private:
    QVariant dataDisplayRole(const ZrRestartManagerSessionProcessInfo &info, int col) const;
    QVariant dataToolTipRole(const ZrRestartManagerSessionProcessInfo &info, int col) const;

    ZrRestartManagerSessionProcessInfos m_processes;
};

// Both functions block in a nested event loop until the dialog closes. An empty list of decisions
// leaves Retry.
CORVELLAINSTALLERLIB_EXPORT ZrProcessesDialog::UserDecision
ShowProcessesDialog(QWidget *parent, const QStringList &files,
                    std::initializer_list<ZrProcessesDialog::UserDecision> decisions);
CORVELLAINSTALLERLIB_EXPORT ZrProcessesDialog::UserDecision
ShowProcessesDialog(const QStringList &files, std::initializer_list<ZrProcessesDialog::UserDecision> decisions);
