/*
 * Shows the login sessions in a table and removes those whose program no longer answers. The model
 * loads the rows and checks them; its signals are passed on as the widget's own and drive the
 * loading animation, which runs from loadingStarted to statusUpdateFinished. Removal deletes rows
 * in sys_logins and leaves the model's rows alone; the model reloads when it hears of a change to
 * that table.
 */
#include "ZrSessionList.h"

#include "ZrBaseWindow.h"
#include "ZrCommandWindow.h"
#include "ZrSessionListModel.h"
#include "ZrSqlConnections.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrStockIcon.h"
#include "ZrTableView.h"
#include "ZrVBoxLayout.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>
#include <stdexcept>

ZrSessionList::ZrSessionList(QWidget *parent)
    : ZrWidget(parent)
    , m_database(GetDatabaseData())
    , m_layout(new ZrVBoxLayout)
    , m_tableView(new ZrTableView(this))
    , m_model(nullptr)
    , m_contextMenu(new QMenu)
    , m_removeAction(new QAction(ZrStockIcon::action_delete(16), tr("Remove"), this))
    , m_refreshAction(new QAction(ZrStockIcon::action_refresh(16), tr("Refresh"), this))
{
    // Checked before the model is created, because the model takes the database by reference.
    if (!m_database)
        throw std::runtime_error("ZrSessionList needs the data connection");
    m_model = new ZrSessionListModel(*m_database);
    // Makes the widget the model's owner.
    m_model->setParent(this);
    m_removeAction->setToolTip(tr("Deletes the selected session"));
    m_refreshAction->setToolTip(tr("Reload all sessions from the database and re-check whether they are active."));

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_tableView);
    setLayout(m_layout);
    m_tableView->setModel(m_model);
    m_tableView->verticalHeader()->setDefaultSectionSize(17);
    // Needs the model in place, since the header has no sections before. Column 1, the user name,
    // takes up the spare width.
    m_tableView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // One width for each of the model's six columns; the narrow first one shows only the status
    // colour.
    const int widths[] = {21, 150, 160, 100, 100, 40};
    for (int column = 0; column < 6; ++column)
        m_tableView->setColumnWidth(column, widths[column]);

    connect(m_removeAction, &QAction::triggered, this, &ZrSessionList::removeSelectedSessions);
    connect(m_refreshAction, &QAction::triggered, this, &ZrSessionList::refreshSessions);
    m_contextMenu->addAction(m_removeAction);
    m_contextMenu->addAction(m_refreshAction);
    m_tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);

    connect(m_model, &ZrSessionListModel::statusUpdateFinished, this, &ZrSessionList::statusUpdateFinished);
    connect(m_model, &ZrSessionListModel::fetchStarted, this, &ZrSessionList::loadingStarted);
    connect(m_model, &ZrSessionListModel::fetchFinished, this, &ZrSessionList::loadingFinished);
    connect(this, &ZrSessionList::loadingStarted, this, &ZrSessionList::startAnimation);
    connect(this, &ZrSessionList::statusUpdateFinished, this, &ZrSessionList::stopAnimation);
    // The model started its first fetch in its constructor, before the connections above existed,
    // so the start is announced by hand.
    emit loadingStarted();
}

ZrSessionList::~ZrSessionList()
{
    // The menu was created without a parent, so nothing else deletes it.
    delete m_contextMenu;
}

QList<ZrSessionListItem> ZrSessionList::sessions() const
{
    return m_model->rows();
}

void ZrSessionList::startAnimation()
{
    m_tableView->setAnimation(ZrBackgroundAnimationLoad, true);
}

void ZrSessionList::stopAnimation()
{
    m_tableView->stopAnimation();
    m_tableView->hideAnimation();
}

void ZrSessionList::contextMenuEvent(QContextMenuEvent *event)
{
    // Returns at once; the chosen action reaches its slot through its triggered signal.
    m_contextMenu->popup(event->globalPos());
}

void ZrSessionList::refreshSessions()
{
    m_model->refresh();
}

// Works on all selected sessions or on none: with one timed out and one still waiting for its
// answer, the warning appears and both stay. A waiting session counts as active because its
// program may yet answer.
void ZrSessionList::removeSelectedSessions()
{
    QList<int> rows = m_tableView->selectedRows().values();
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty()) {
        QMessageBox::information(this, tr("No selection"), tr("You have to make a selection first."), QMessageBox::Ok);
        return;
    }
    // Session ids are kept instead of row numbers, as the model may reload while the dialog is
    // open and the rows would then mean other sessions.
    QList<int> sessionIds;
    bool active = false;
    for (int row : qAsConst(rows)) {
        const ZrSessionListItem &item = m_model->rows().at(row);
        if (item.status == ZrSessionListItem::TimedOut)
            sessionIds << item.sessionId;
        else
            active = true;
    }
    if (active) {
        QMessageBox::warning(this, tr("Session still alive"),
                             tr("You have selected sessions that are still active (marked as green). You can only remove "
                                "inactive sessions that are left over from power failures or application crashes."),
                             QMessageBox::Ok);
        return;
    }
    ZrCommandWindow window;
    window.setCaption(tr("Remove inactive sessions"));
    window.setDescription(tr("Do you want to remove %1 inactive sessions?\nSesssions are inactive when a running Corvella "
                             "Roradi program is unexpectedly closed, for example from power failures or application "
                             "crashes.")
                              .arg(sessionIds.size()),
                          true);
    window.addButton(tr("Remove %1 inactive sessions").arg(sessionIds.size()), ZrStockIcon::action_delete(16), QString(),
                     true);
    window.addStockButton(ZrBaseWindow::sbCancel, QString());
    // Counted from the last button: 1 is the remove button.
    if (window.execute(this, ZrBaseWindow::wpParentCenter) != 1)
        return;
    // Asked for again because the connection may have gone while the dialog was open.
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        return;
    // All deletions share one transaction, so an error halfway leaves none of them committed. The
    // statement is prepared once and run for each id.
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*database, transaction);
    statement.prepareWaiting(QStringLiteral("delete from sys_logins where id=?"));
    for (int sessionId : qAsConst(sessionIds))
        statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(sessionId));
    transaction.commitWaiting();
}
