/*
 * Declares a table of login sessions with a remove and a refresh action, which serve its context
 * menu and can be placed elsewhere by a host. Two signals report separate ends: loadingFinished
 * when the rows are in, statusUpdateFinished when no session's answer is being waited for.
 */
#pragma once

#include "ZrBaseExport.h"

#include "ZrSessionListItem.h"
#include "ZrWidget.h"

#include <QList>

class QAction;
class QMenu;
class ZrSessionListModel;
class ZrSqlDatabase;
class ZrTableView;
class ZrVBoxLayout;

// Every login session of sys_logins with whether its program still answers; sessions left
// behind by crashed programs (red) can be removed.
class ZRBASE_EXPORT ZrSessionList : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrSessionList(QWidget *parent = nullptr);
    ~ZrSessionList() override;

    QAction *refreshAction() const { return m_refreshAction; }
    QAction *removeAction() const { return m_removeAction; }
    // The rows as they stand now; a reload replaces them.
    QList<ZrSessionListItem> sessions() const;
    ZrTableView *tableView() const { return m_tableView; }

signals:
    void loadingStarted();
    void loadingFinished();
    void statusUpdateFinished();

public slots:
    void removeSelectedSessions();
    void refreshSessions();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void startAnimation();
    void stopAnimation();

private:
    // Not owned; it belongs to the data connection.
    ZrSqlDatabase *m_database;
    ZrVBoxLayout *m_layout;
    ZrTableView *m_tableView;
    ZrSessionListModel *m_model;
    // Has no parent and is deleted in the destructor.
    QMenu *m_contextMenu;
    QAction *m_removeAction;
    QAction *m_refreshAction;
};
