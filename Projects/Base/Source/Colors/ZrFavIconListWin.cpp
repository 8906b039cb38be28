/*
 * Shows the icon tree as a modal picker and turns an accepted selection into ids. ShowSelectIcons
 * checks its inputs and calls getIcons, which runs the window and, only after acceptance, calls
 * selectedIds to collect the ids and record the favourites. The user role of the current row
 * decides both whether OK is enabled and whether Return or a double click accepts. Standard
 * exceptions from the database work travel up to ShowSelectIcons and are logged there.
 */
#include "ZrFavIconListWin.h"

#include "ZrApplication.h"
#include "ZrFavIconListModel.h"
#include "ZrHeaderView.h"
#include "ZrHostedOwner_p.h"
#include "ZrLogger.h"
#include "ZrSqlConnections.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariant.h"
#include "ZrStockIcon.h"
#include "ZrToolBarButton.h"

#include <QItemSelectionModel>

#include <exception>
#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZrFavIconListWin::ZrFavIconListWin(int userId, ZrSqlDatabase &database, QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_database(&database)
    , m_userId(userId)
{
    // The model queries the database while it is constructed, so an SQL error ends the window's
    // construction here, before anything is shown.
    m_model = new ZrFavIconListModel(userId, &database, this);
    useStandardForGeometrySettings(QStringLiteral("icon.window.geometry"));
    setWindowIcon(ZrStockIcon::logo_corvella(32));
    m_layout.setContentsMargins(7, 7, 7, 7);
    m_layout.addWidget(&m_view);
    addLayout(&m_layout, 0);
    m_ok = addStockToolButton(sbOk);
    m_cancel = addStockToolButton(sbCancel);
    m_view.setModel(m_model);
    if (ZrHeaderView *header = m_view.headerView())
        header->setStretchLastSection(true);
    m_view.setShowGrid(false);
    connect(&m_view, &ZrTreeView::changed, this, [this](const QModelIndex &current, const QModelIndex &) {
        validateIndex(current);
    });
    connect(&m_view, &ZrTreeView::returnPressed, this, &ZrFavIconListWin::validateReturnPress);
    connect(&m_view, &ZrTreeView::doubleClicked, this, &ZrFavIconListWin::validateReturnPress);
    retranslateUi();
}

ZrFavIconListWin::~ZrFavIconListWin()
{
    // m_view is a member and is destroyed only after this body, so it must let go of the model
    // first. Deleting the model here also removes it from the window's children, so QObject does
    // not delete it again.
    m_view.setModel(nullptr);
    delete m_model;
}

QList<int> ZrFavIconListWin::selectedIds()
{
    QList<int> ids;
    // Without a selection model nothing counts as selected; the transaction is then committed
    // without running the procedure.
    const QModelIndexList selected
        = m_view.selectionModel() ? m_view.selectionModel()->selectedIndexes() : QModelIndexList();
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.prepareWaiting(QStringLiteral("execute procedure add_user_fav_icon(?, ?)"));
    // The user is bound once for all rows; only the icon id changes inside the loop.
    statement.setParam(0, ZrSqlVariant(m_userId));
    for (const QModelIndex &index : selected) {
        // "Remove Icon" gives -1 and a heading 0: neither is recorded.
        const int id = index.data(Qt::UserRole).toInt();
        if (id > 0) {
            statement.setParam(1, ZrSqlVariant(id));
            statement.executeWaiting();
        }
        // Unrecorded rows are returned too: selecting only "Remove Icon" yields a list with -1 and
        // runs no procedure.
        ids.append(id);
    }
    // Reached only when each execution succeeded. An exception skips both the commit and the
    // return, so the caller gets no ids.
    transaction.commitWaiting();
    return ids;
}

QList<int> ZrFavIconListWin::getIcons(int userId, ZrSqlDatabase &database, QWidget *parent)
{
    // The parent is given to execModal rather than to the constructor. The unique_ptr keeps the
    // window alive until selectedIds has read the selection and frees it on an exception too.
    auto window = std::make_unique<ZrFavIconListWin>(userId, database, nullptr);
    if (window->execModal(parent, wpParentCenter))
        return window->selectedIds();
    return {};
}

void ZrFavIconListWin::retranslateUi()
{
    setWindowTitle(tr("Icon list"));
    if (m_ok)
        m_ok->setText(tr("OK"));
    if (m_cancel)
        m_cancel->setText(tr("Cancel"));
    ZrWindow::retranslateUi();
}

void ZrFavIconListWin::firstShowEvent(QShowEvent *event)
{
    resize(305, 340);
    m_view.selectFirst();
    ZrWindow::firstShowEvent(event);
    m_view.expandAll();
    QModelIndex current = m_view.currentIndex();
    // Picks the starting row. A heading with entries gives its first child. "Remove Icon" has
    // none, so the newest favourite is taken, or the favourites heading when that list is empty,
    // which leaves OK disabled.
    const QModelIndex child = m_model->index(0, 0, current);
    if (child.isValid()) {
        current = child;
    } else {
        const QModelIndex favourites = m_model->index(1, 0);
        const QModelIndex newest = m_model->index(0, 0, favourites);
        current = newest.isValid() ? newest : favourites;
    }
    m_view.setCurrentIndex(current);
    // Sets the OK button directly, so its state is right even if the view had this row as current
    // already and signals no change.
    validateIndex(current);
}

void ZrFavIconListWin::closeEvent(QCloseEvent *event)
{
    ZrWindow::closeEvent(event);
}

void ZrFavIconListWin::validateIndex(const QModelIndex &index)
{
    // A heading has an invalid user role and disables OK; the -1 of "Remove Icon" is a valid value
    // and enables it.
    if (m_ok)
        m_ok->setEnabled(index.isValid() && index.data(Qt::UserRole).isValid());
}

void ZrFavIconListWin::validateReturnPress()
{
    const QModelIndex current = m_view.currentIndex();
    // Return and double click do not go through the OK button, so its condition is tested again
    // here.
    if (current.isValid() && current.data(Qt::UserRole).isValid())
        accept();
}

void ShowSelectIcons(HWND parent, ZrListInterface<int> *list)
{
    if (!list) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ShowSelectIcons", QStringLiteral("No list for the picked icons"));
        return;
    }
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ShowSelectIcons", QStringLiteral("No data database"));
        return;
    }
    try {
        QList<int> ids;
        if (parent) {
            // The wrapper is a local of this block, so it outlives the modal call that uses it as
            // owner.
            ZrWinWidget wrapper(parent);
            ids = ZrFavIconListWin::getIcons(ZrGetUserId(), *database, ZrHostedOwner(wrapper));
        } else {
            ids = ZrFavIconListWin::getIcons(ZrGetUserId(), *database, nullptr);
        }
        // Runs only after getIcons has returned, so an error while picking or recording leaves the
        // host's list unchanged.
        for (int id : qAsConst(ids))
            list->append(id);
    } catch (const std::exception &error) {
        // Nothing may leave this function for the host.
        ZR_LOG(s_logger, ZrLogger::Warning, "ShowSelectIcons",
               QStringLiteral("Error: %1").arg(QString::fromLocal8Bit(error.what())));
    }
}
