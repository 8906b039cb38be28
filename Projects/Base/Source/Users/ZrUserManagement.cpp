/*
 * Shows the users in a grid and runs the actions on them: add, edit, transfer of rights or
 * settings, and password reset. ZrUserGrid answers the cells it treats specially and leaves the
 * rest to ZrDataList; its currentIndexChanged signal lets ZrUserManagement adjust the edit action
 * in read-only mode. Edit, transfer and reset take the user id from the grid's current row. After
 * an add the whole list is reloaded through dataChanged, after an edit only the current row is
 * invalidated.
 */
#include "ZrUserManagement.h"

#include "ZrAction.h"
#include "ZrBaseUtils.h"
#include "ZrCommandWindow.h"
#include "ZrDataListModel.h"
#include "ZrHeaderView.h"
#include "ZrIcon.h"
#include "ZrMenu.h"
#include "ZrSelectUserOrCalendarWin.h"
#include "ZrSettingsPermissions.h"
#include "ZrSqlStatement.h"
#include "ZrSqlVariantList.h"
#include "ZrStockIcon.h"
#include "ZrString.h"
#include "ZrToolButton.h"
#include "ZrTreeView.h"
#include "ZrUser.h"
#include "ZrUserAndGroup.h"
#include "ZrUserAndGroupsExtendedData.h"
#include "ZrUserEditWin.h"

#include <QColor>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int AdministratorId = 1;
// Gives the user's name from any cell of a row, so copy() can ask the current index without
// knowing its column.
constexpr int NameRole = Qt::UserRole + 25;
constexpr int ExtendedRole = ZrGridModel::ExtendedDataRole;

QIcon stockIcon(const char *name)
{
    return static_cast<QIcon>(ZrIcon::FromStock(QString::fromLatin1(name), 16));
}

} // namespace

ZrUserGrid::ZrUserGrid(ZrSqlDatabase &database, ZrWidget *parent)
    : ZrDataList(database, parent)
{
    view().setShowGrid(true);
    // The statement is prepared before the model shows its columns: size them again then.
    connect(model(), &ZrDataListModel::loaded, this, &ZrUserGrid::setColumnWidth);
    setFilter(m_filter, QString(), idField());
    ZrSqlGeneratorField groups;
    groups.displayHeader = tr("Groups");
    groups.state = QFlags<ZrSqlFieldState>(QFlag(2));
    insertFixColumn(5, groups);
    retranslateUi();
    connect(&view(), &ZrTreeView::changed, this, &ZrUserGrid::emitIndexChanged);
}

// The list's destructor takes the model from the view, which reports a last change of row.
ZrUserGrid::~ZrUserGrid()
{
    // Once this body has ended, the ZrUserGrid part is gone and emitIndexChanged() must not be
    // called any more, so the connection is cut before the base destructor runs.
    disconnect(&view(), nullptr, this, nullptr);
}

void ZrUserGrid::retranslateUi()
{
    ZrDataList::retranslateUi();
    setWindowTitle(tr("User list"));
}

int ZrUserGrid::currentUserId()
{
    const QModelIndex current = view().currentIndex();
    // The id is fetched by field name, so it does not matter which column is current.
    return current.isValid() ? getData(idField(), current, Qt::DisplayRole).toInt() : -1;
}

QString ZrUserGrid::currentUserName()
{
    const QModelIndex current = view().currentIndex();
    return current.isValid() ? getData(nameField(), current, Qt::DisplayRole).toString() : QString();
}

void ZrUserGrid::emitIndexChanged(const QModelIndex &aIndex)
{
    emit currentIndexChanged(getData(idField(), aIndex, Qt::DisplayRole).toInt());
}

int ZrUserGrid::columnCount(const QModelIndex &) const
{
    return -1;
}

// True means the answer is settled here, even if value stays empty; false leaves it to the list.
// Vertical headers are settled without a value. Of the columns only the first is handled: it gets
// an icon and, under HeaderCaptionRole, a caption, but no display text.
bool ZrUserGrid::headerData(QVariant &value, int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return true;
    if (section != 0)
        return false;
    if (role == Qt::DecorationRole)
        value = QVariant::fromValue(stockIcon("state_checked_readonly"));
    else if (role == ZrGridModel::HeaderCaptionRole)
        value = tr("Active");
    return true;
}

// Reads the groups once per row and keeps them in the model under ExtendedDataRole. The first
// request for text or tool tip only fills that store and returns without a value; later requests
// find the data and format it, comma-separated for display and as HTML for the tool tip.
bool ZrUserGrid::groupsData(QVariant &value, const QModelIndex &index, int role)
{
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return true;
    const QVariant stored = model()->data(index, ExtendedRole);
    if (stored.isNull() || !stored.isValid()) {
        ZrUserAndGroupsExtendedData groups;
        ZrUserAndGroupsExtendedData::getDataFromDatabase(database(),
                                                         getData(idField(), index, Qt::DisplayRole).toInt(), groups,
                                                         ZrUserAndGroupsExtendedData::UserGroups);
        ZrDataList::setData(index, QVariant::fromValue(groups), ExtendedRole);
        return true;
    }
    const auto groups = stored.value<ZrUserAndGroupsExtendedData>();
    if (role == Qt::DisplayRole)
        value = groups.separatedData(QStringLiteral(","));
    else
        value = groups.htmlFormatedData(ZrUserAndGroupsExtendedData::GroupMembers);
    return true;
}

// Roles that concern the whole row come first, then the columns with their own content. Returning
// true settles the cell, with or without a value; false leaves it to the list.
bool ZrUserGrid::data(QVariant &value, const QModelIndex &index, int role)
{
    if (!index.isValid())
        return true;
    if (role == ZrGridModel::RecordIdRole) {
        value = getData(idField(), index, Qt::DisplayRole);
        return true;
    }
    if (role == NameRole) {
        value = getData(nameField(), index, Qt::DisplayRole);
        return true;
    }
    if (role == Qt::BackgroundRole) {
        const QModelIndex own = indexOfId(ZrUserAndGroup::currentUserId());
        // Rows are compared, not indexes, so that the colour does not depend on the column. For
        // other users' rows value stays untouched and the switch below decides.
        if (own.isValid() && own.row() == index.row()) {
            value = QColor(164, 222, 152, 255);
            return true;
        }
    }
    switch (index.column()) {
    case 0:
        if (role == Qt::DecorationRole) {
            // The flag is stored as text: "T" gets the icon, anything else leaves the cell without
            // one.
            if (gridData(index, Qt::DisplayRole).toString() == QLatin1String("T"))
                value = QVariant::fromValue(stockIcon("state_checked_readonly"));
            return true;
        }
        // Settling the other roles without a value keeps the raw flag text from appearing beside
        // the icon. The background is left to the list.
        return role != Qt::BackgroundRole;
    case 4:
        return groupsData(value, index, role);
    default:
        return false;
    }
}

void ZrUserGrid::setColumnWidth()
{
    ZrHeaderView *header = view().headerView();
    // Sections 0 to 3 are set below, so a header with fewer than four is left alone. The loaded
    // signal calls this again once the columns exist.
    if (!header || header->count() < 4)
        return;
    header->resizeSection(0, 25);
    header->resizeSection(1, 140);
    header->resizeSection(2, 45);
    header->resizeSection(3, 150);
    setHeaderDisplayRole(3, tr("Employee"));
    header->setSectionResizeMode(3, QHeaderView::Stretch);
}

ZrUserLineEdit::ZrUserLineEdit(QWidget *parent)
    : ZrLineEdit(parent)
{
    setReadOnly(true);
}

void ZrUserLineEdit::setUser(QSharedPointer<ZrUser> user)
{
    // A missing user, or one with neither name nor sign, clears the field instead of showing empty
    // parentheses.
    if (!user || (user->name().isEmpty() && user->sign().isEmpty())) {
        setText(QString());
        return;
    }
    // Both values go into one arg() call, so a "%2" inside a name is not replaced in turn. Name
    // "Test" with sign "TS" gives "Test (TS)".
    setText(QStringLiteral("%1 (%2)").arg(user->name(), user->sign()));
}

// The grid is a member and a child widget at once: it is destroyed with the members, before the
// base class deletes the remaining children, and takes itself off their list. The menu, actions
// and buttons are heap objects that are deleted through their parent.
ZrUserManagement::ZrUserManagement(ZrSqlDatabase &database, QWidget *parent)
    : ZrWidget(parent)
    , m_database(database)
    , m_grid(database, this)
    , m_menu(new ZrMenu(this))
    , m_add(new ZrAction(this))
    , m_edit(new ZrAction(this))
    , m_reset(new ZrAction(this))
    , m_addButton(new ZrToolButton(this))
    , m_editButton(new ZrToolButton(this))
    , m_resetButton(new ZrToolButton(this))
{
    for (ZrToolButton *button : {m_addButton, m_editButton}) {
        button->setFixedSize(26, 26);
        button->setAutoRaise(true);
    }
    m_addButton->setDefaultAction(m_add);
    m_editButton->setDefaultAction(m_edit);
    // The reset runs only when resetPasword is invoked: its button and action stay out of the page.
    m_resetButton->setAutoRaise(true);
    m_resetButton->setDefaultAction(m_reset);
    m_resetButton->hide();

    m_add->setIcon(stockIcon("record_add"));
    m_add->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Plus));
    m_edit->setIcon(stockIcon("record_edit"));
    m_edit->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_E));
    m_reset->setIcon(stockIcon("action_reset"));
    m_reset->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_R));
    m_menu->addAction(m_add);
    m_menu->addAction(m_edit);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_editButton);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(&m_grid);
    layout->addLayout(buttons);

    connect(this, &ZrUserManagement::dataChanged, &m_grid, &ZrDataList::reloadData);
    connect(m_add, &QAction::triggered, this, &ZrUserManagement::addNewUser);
    connect(m_edit, &QAction::triggered, this, &ZrUserManagement::userEdit);
    connect(&m_grid, &ZrDataList::mouseContextMenueEvent, this, &ZrUserManagement::showMenu);
    // Double click and return reach userEdit() directly, past the edit action. Disabling the
    // action does not stop them, so userEdit() checks the rules itself.
    connect(&m_grid, &ZrDataList::mouseDblClickEvent, this, &ZrUserManagement::userEdit);
    connect(&m_grid, &ZrDataList::returnPressed, this, &ZrUserManagement::userEdit);
    connect(&m_grid, &ZrUserGrid::currentIndexChanged, this, &ZrUserManagement::enableEdit);
    retranslateUi();
}

void ZrUserManagement::retranslateUi()
{
    ZrWidget::retranslateUi();
    m_add->setText(tr("&Add"));
    m_add->setToolTip(tr("Add new user"));
    m_edit->setText(tr("&Edit"));
    m_edit->setToolTip(tr("Edit current user"));
    m_reset->setText(tr("&Reset password"));
    m_reset->setToolTip(tr("Resets the password of the current user"));
}

void ZrUserManagement::setEditEnable(bool enable)
{
    // Kept in addition to the action's state because userEdit() is also reached without the
    // action.
    m_editEnabled = enable;
    m_edit->setEnabled(enable);
}

void ZrUserManagement::setNewEnable(bool enable)
{
    m_add->setEnabled(enable);
}

void ZrUserManagement::setReadOnly(bool readOnly)
{
    // The flag must be set before enableEdit() runs, which does nothing while it is false.
    m_readOnly = readOnly;
    m_add->setEnabled(!readOnly);
    if (readOnly)
        enableEdit(m_grid.currentUserId());
}

int ZrUserManagement::addUser()
{
    if (m_readOnly)
        return 0;
    // The window gets no parent, so the unique_ptr is its only owner and destroys it on return;
    // the id has to be read before that.
    auto window = std::make_unique<ZrUserEditWin>(m_database, -1, ZrUserAndGroup::EditNew, nullptr);
    if (!window->execModal(this, ZrBaseWindow::wpParentCenter))
        return 0;
    // Sent only after an accepted dialog; the grid is connected to it and reloads, so that the new
    // user appears.
    emit dataChanged();
    return window->id();
}

void ZrUserManagement::addNewUser()
{
    addUser();
}

void ZrUserManagement::userEdit()
{
    const int id = m_grid.currentUserId();
    if (!m_editEnabled)
        return;
    // Applies the rule of enableEdit() to double click and return as well. Without a current row
    // the id is -1, which in read-only mode normally ends here, before the message below.
    if (m_readOnly && id != ZrUserAndGroup::currentUserId())
        return;
    if (id == -1) {
        QMessageBox::information(this, tr("User management"), tr("You must first select a user."));
        return;
    }
    auto window = std::make_unique<ZrUserEditWin>(m_database, id, ZrUserAndGroup::EditExisting, nullptr);
    window->setReadOnly(m_readOnly);
    if (window->execModal(this, ZrBaseWindow::wpParentCenter))
        m_grid.invalidateCurrentRow();
}

void ZrUserManagement::enableEdit(int aUserId)
{
    // Outside read-only mode a change of row leaves the action's state as it is.
    if (m_readOnly)
        m_edit->setEnabled(aUserId == ZrUserAndGroup::currentUserId());
}

void ZrUserManagement::showMenu(QMouseEvent *aMouseEvent)
{
    if (!aMouseEvent)
        return;
    // The row under the pointer becomes current first, so that the edit entry acts on it and not
    // on the row that was current before.
    m_grid.setCurrentIndexByPoint(aMouseEvent->pos());
    m_menu->popup(aMouseEvent->globalPos());
}

bool ZrUserManagement::copyUserPermissions()
{
    return copy(CopyPermissions);
}

bool ZrUserManagement::copyUserSettings()
{
    return copy(CopySettings);
}

// Copies from the current row's user to users chosen in the picker. Each refusal or cancellation
// on the way returns false before anything is transferred; true comes only after the transfer call
// and its success message.
bool ZrUserManagement::copy(CopyType type)
{
    // A read-only user could copy another user's rights onto himself.
    if (m_readOnly)
        return false;
    const int sourceId = m_grid.currentUserId();
    // Refuses a missing row, which gives -1, as well as the id 0.
    if (sourceId < 1)
        return false;
    bool ok = false;
    const QList<ZrUser> chosen =
        ZrSelectUserOrCalendarWin::execUser(this, &m_database, QList<ZrUser>(), true, true, false, &ok);
    if (!ok || chosen.isEmpty())
        return false;

    // The ids for the transfer and the list for the question are built in the same loop, so the
    // user confirms exactly the targets that are used. Names are escaped because an ampersand or
    // angle bracket in them would otherwise be read as HTML.
    QList<int> targetIds;
    QString list = QStringLiteral("<ul>");
    for (const ZrUser &user : chosen) {
        targetIds.append(user.id());
        list += QStringLiteral("<li>%1</li>").arg(user.name().toHtmlEscaped());
    }
    list += QStringLiteral("</ul>");
    const QString sourceName =
        m_grid.view().currentIndex().data(NameRole).toString().toHtmlEscaped();

    // Chooses the wording of the dialogs and, at the end, which of the two transfers runs; the
    // steps are otherwise the same.
    const bool rights = type == CopyPermissions;
    ZrCommandWindow window;
    window.setCaption(rights ? tr("Transfer rights") : tr("Transfer settings"));
    const QString question =
        rights ? tr("Do you really want to transfer rights from the user \"%1\" to the following users?")
               : tr("Do you really want to transfer settings from the user \"%1\" to the following users?");
    window.setDescription(question.arg(sourceName) + QStringLiteral("</ br>") + list, true);
    window.addButton(rights ? tr("Yes, transfer rights") : tr("Yes, transfer settings"), ZrStockIcon::action_ok(16),
                     QString(), true);
    window.addButton(tr("No, cancel the operation"), ZrStockIcon::action_cancel(16), QString(), true);
    // Any result but 1 ends here, so the transfer needs the explicit confirmation.
    if (window.execute(this, ZrBaseWindow::wpScreenCenter) != 1)
        return false;

    if (rights)
        ZrUserAndGroup::ZrUser::transferRights(m_database, sourceId, targetIds);
    else
        ZrUserAndGroup::ZrUser::transferSettings(m_database, sourceId, targetIds);
    QMessageBox::information(this, tr("Success"),
                             rights ? tr("The rights have been transfered successfully.")
                                    : tr("The settings have been transfered successfully."));
    return true;
}

// Gives the current row's user an empty password once all checks have passed. The frame permission
// decides, not the read-only flag: 0 refuses with a message, a value above FullAccess ends
// silently, and other values short of FullAccess allow only one's own account. Full access still
// does not reach the administrator: user 7 may reset user 8, but not user 1.
void ZrUserManagement::resetPasword()
{
    const int targetId = m_grid.currentUserId();
    const int loggedIn = ZrUserAndGroup::currentUserId();
    const int access = GetFramePermissions(ZrFrameUserPasswordReset, loggedIn);
    if (access == 0) {
        QMessageBox::critical(this, QString(), tr("You are not allowed to access the user informations."),
                              QMessageBox::Ok);
        return;
    }
    if (access > FullAccess)
        return;
    if (access != FullAccess && targetId != loggedIn) {
        QMessageBox::critical(this, QString(), tr("You are only allowed to reset your own password."));
        return;
    }
    // An empty administrator password would let anybody log in as the administrator.
    if (targetId == AdministratorId && loggedIn != AdministratorId) {
        QMessageBox::critical(this, QString(), tr("Only the administrator may reset the administrator's password."));
        return;
    }
    if (QMessageBox::question(this, QString(),
                              tr("Do you really want to reset the password for the user '%1'?")
                                  .arg(m_grid.currentUserName()),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    // Declared before the statement, so the statement is destroyed first and does not outlive its
    // transaction.
    ZrDataTransaction transaction;
    ZrSqlStatement statement(transaction, transaction);
    statement.prepareWaiting(QStringLiteral("update sys_users set passwd = ? where id = ?"));
    // The hash is formed from an empty password and the user's id, so it must be given the same
    // targetId as the where clause.
    statement.setParam(0, ZrSqlVariant(ZrHashPassword(ZrString(), targetId, ZrCryptographicHash::Sha1)));
    statement.setParam(1, ZrSqlVariant(targetId));
    statement.executeWaiting();
}
