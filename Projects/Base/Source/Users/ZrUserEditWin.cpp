/*
 * Edits one user's fields, password and group memberships on a ZrUser object and stores them on
 * save. The constructor builds the widgets, loads the data and only then connects the signals.
 * Group changes go straight into m_user, whose modifiedLink signal refreshes the list model, while
 * the field texts stay in the widgets until save copies them over. Before that copy, save runs
 * checkContent, which also puts a new password into m_user; after storing, it makes the user's
 * folder and closes the window.
 */
#include "ZrUserEditWin.h"

#include "ZrAction.h"
#include "ZrBaseUtils.h"
#include "ZrCheckBox.h"
#include "ZrComboBox.h"
#include "ZrCoreApplication.h"
#include "ZrEnvironmentInfo.h"
#include "ZrGroup.h"
#include "ZrGroupBox.h"
#include "ZrGroupSelectionWin.h"
#include "ZrIEnvironment.h"
#include "ZrIcon.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrListView.h"
#include "ZrLoginWin.h"
#include "ZrMessageBox.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrStockIcon.h"
#include "ZrString.h"
#include "ZrToolBarButton.h"
#include "ZrToolButton.h"

#include <QCloseEvent>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

using namespace ZrUserAndGroup;

namespace {

// The one id with special rules here: its record cannot be switched inactive, and when it is
// logged in, other users' passwords can be reset.
constexpr int AdministratorId = 1;

// Null without an application object; makeUserDirectory then neither reads nor restores the paths.
ZrIEnvironment *environment()
{
    ZrCoreApplication *application = ZrCoreApplication::instance();
    return application ? application->environment() : nullptr;
}

} // namespace

// The model keeps only a reference, so the user must outlive it; the window's destructor deletes
// the model while m_user still exists.
ZrUserEditGroupList::ZrUserEditGroupList(ZrUser &user, QObject *parent)
    : ZrAbstractListModel(parent)
    , m_user(user)
{
    connect(&m_user, &ZrUser::modifiedLink, this, &ZrUserEditGroupList::resetModel);
}

int ZrUserEditGroupList::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // A fresh ZrUser has a visible link count of -1, which must not reach the view as a row count.
    return qMax(0, m_user.visibleLinkCount());
}

QVariant ZrUserEditGroupList::data(const QModelIndex &index, int role)
{
    if (!index.isValid() || index.row() >= m_user.visibleLinkCount())
        return QVariant();
    // The row is a visible index, not a position in the link list. With links A, B (marked
    // removed) and C there are two rows, and row 1 shows C.
    const ZrGroup *group = m_user.constGroupItemByVisibleIndex(index.row());
    if (!group)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return group->name();
    case Qt::ToolTipRole:
        return group->description().isEmpty() ? group->name() : group->description();
    case Qt::ForegroundRole:
        // An empty variant leaves the view its normal text colour; only inactive groups turn grey.
        return group->isActive() ? QVariant() : QVariant(QColor(Qt::gray));
    default:
        return QVariant();
    }
}

bool ZrUserEditGroupList::removeRows(int row, int count, const QModelIndex &parent)
{
    // An invalid index has row -1, so a removal without a current row ends here before the view
    // hears of it.
    if (row < 0 || count < 1)
        return false;
    // Qt expects the last row inclusively: removing one row at 2 announces 2 to 2.
    beginRemoveRows(parent, row, row + count - 1);
    bool result = false;
    // Each removal hides its link, so the next row shown is at the same visible index.
    for (int i = 0; i < count; ++i)
        result = m_user.removeLinkByVisibleIndex(row);
    endRemoveRows();
    return result;
}

// The model caches nothing, so announcing a new layout is enough to make the view read rowCount
// and data again.
void ZrUserEditGroupList::resetModel()
{
    emit layoutChanged(QList<QPersistentModelIndex>());
}

// m_user is given no database and therefore works on the application's data connection; m_database
// serves the employee list and the group selection.
ZrUserEditWin::ZrUserEditWin(ZrSqlDatabase &database, int userId, ZrEditType editType, QWidget *parent,
                             Qt::WindowFlags flags)
    : ZrWindow(parent, flags, true, true)
    , m_database(database)
    , m_editType(editType)
    , m_user(userId)
{
    m_active = new ZrCheckBox;
    m_signLabel = new ZrLabel;
    m_sign = new ZrLineEdit;
    m_nameLabel = new ZrLabel;
    m_name = new ZrLineEdit;
    m_oldPasswordLabel = new ZrLabel;
    m_oldPassword = new ZrLineEdit;
    m_newPasswordLabel = new ZrLabel;
    m_newPassword = new ZrLineEdit;
    m_retryLabel = new ZrLabel;
    m_retry = new ZrLineEdit;
    m_employeeLabel = new ZrLabel;
    m_employee = new ZrComboBox;

    useStandardToolBar();
    m_signLabel->setBuddy(m_sign);
    m_nameLabel->setBuddy(m_name);
    m_oldPasswordLabel->setBuddy(m_oldPassword);
    m_newPasswordLabel->setBuddy(m_newPassword);
    m_retryLabel->setBuddy(m_retry);
    m_employeeLabel->setBuddy(m_employee);
    m_oldPassword->setEchoMode(QLineEdit::Password);
    m_newPassword->setEchoMode(QLineEdit::Password);
    m_retry->setEchoMode(QLineEdit::Password);
    m_sign->setMaxLength(5);
    m_active->setChecked(true);

    auto *fields = new QGridLayout;
    fields->setSpacing(7);
    fields->addWidget(m_active, 0, 1);
    fields->addWidget(m_signLabel, 1, 0);
    fields->addWidget(m_sign, 1, 1);
    fields->addWidget(m_nameLabel, 2, 0);
    fields->addWidget(m_name, 2, 1);
    if (m_editType == EditExisting) {
        fields->addWidget(m_oldPasswordLabel, 3, 0);
        fields->addWidget(m_oldPassword, 3, 1);
    } else {
        // The old password field exists for a new user too, because checkPassword and setReadOnly
        // use it in both modes. Here it is left out of the layout and hidden.
        m_oldPasswordLabel->hide();
        m_oldPassword->hide();
        m_user.setState(ItemModified);
    }
    // The row numbers are the same in both modes; row 3 stays empty for a new user.
    fields->addWidget(m_newPasswordLabel, 4, 0);
    fields->addWidget(m_newPassword, 4, 1);
    fields->addWidget(m_retryLabel, 5, 0);
    fields->addWidget(m_retry, 5, 1);
    fields->addWidget(m_employeeLabel, 6, 0);
    fields->addWidget(m_employee, 6, 1);

    m_groupBox = new ZrGroupBox;
    m_groups = new ZrListView;
    m_editAction = new ZrAction(static_cast<QIcon>(ZrStockIcon::action_edit(16)), QString(), this);
    m_editAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_E));
    m_removeAction = new ZrAction(static_cast<QIcon>(ZrStockIcon::action_delete(16)), QString(), this);
    // Nothing is selected yet; checkRemoveGroupEnabled switches the action on once a row becomes
    // current.
    m_removeAction->setEnabled(false);
    m_editButton = new ZrToolButton;
    m_editButton->setAutoRaise(true);
    m_editButton->setDefaultAction(m_editAction);
    m_removeButton = new ZrToolButton;
    m_removeButton->setAutoRaise(true);
    m_removeButton->setDefaultAction(m_removeAction);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_removeButton);
    buttons->addItem(new QSpacerItem(-1, -1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *boxLayout = new QVBoxLayout(m_groupBox);
    boxLayout->addWidget(m_groups);
    boxLayout->addLayout(buttons);

    auto *main = new QVBoxLayout;
    main->setContentsMargins(7, 7, 7, 7);
    main->setSpacing(7);
    main->addLayout(fields);
    main->addWidget(m_groupBox);
    addLayout(main);
    main->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));

    // The employees must come first, since loadUserData looks up the user's employee among the
    // entries of the box.
    loadEmployee();
    loadUserData();

    // Wired after loading, so that loading does not mark the window modified.
    connect(m_groups, &ZrListView::changed, this, &ZrUserEditWin::checkRemoveGroupEnabled);
    connect(m_active, &ZrCheckBox::stateChanged, this, &ZrUserEditWin::setModified);
    for (ZrLineEdit *edit : {m_name, m_sign, m_oldPassword, m_newPassword, m_retry})
        connect(edit, &ZrLineEdit::textChanged, this, &ZrUserEditWin::setModified);
    // Both password fields trigger the comparison, so the result is right whichever of them is
    // edited last.
    connect(m_newPassword, &ZrLineEdit::textChanged, this, &ZrUserEditWin::compareNewPassword);
    connect(m_retry, &ZrLineEdit::textChanged, this, &ZrUserEditWin::compareNewPassword);
    connect(m_employee, QOverload<int>::of(&ZrComboBox::currentIndexChanged), this, &ZrUserEditWin::setModified);
    // Return walks down the fields and saves from the last one, the employee box; a new user skips
    // the old password.
    connect(m_sign, &ZrLineEdit::returnPressed, m_name, [this] { m_name->setFocus(); });
    connect(m_name, &ZrLineEdit::returnPressed, this, [this] {
        (m_editType == EditExisting ? m_oldPassword : m_newPassword)->setFocus();
    });
    if (m_editType == EditExisting)
        connect(m_oldPassword, &ZrLineEdit::returnPressed, m_newPassword, [this] { m_newPassword->setFocus(); });
    connect(m_newPassword, &ZrLineEdit::returnPressed, m_retry, [this] { m_retry->setFocus(); });
    connect(m_retry, &ZrLineEdit::returnPressed, m_employee, [this] { m_employee->setFocus(); });
    connect(m_employee, &ZrComboBox::returnPressed, this, &ZrUserEditWin::save);
    connect(m_editAction, &QAction::triggered, this, &ZrUserEditWin::addGroups);
    connect(m_removeAction, &QAction::triggered, this, &ZrUserEditWin::removeSelectedGroup);
    // These two catch changes that touch no input field, such as groups added or removed.
    connect(&m_user, &ZrUser::modified, this, &ZrUserEditWin::setModified);
    connect(&m_user, &ZrUser::modifiedLink, this, &ZrUserEditWin::setModified);

    // The active box stands first in the window but last among the fields here, so that typing
    // starts with the sign.
    QList<QWidget *> order {m_sign, m_name};
    if (m_editType == EditExisting)
        order << m_oldPassword;
    order << m_newPassword << m_retry << m_employee << m_active;
    if (ZrToolBarButton *ok = stockToolButton(sbOk))
        order << ok;
    if (ZrToolBarButton *cancel = stockToolButton(sbCancel))
        order << cancel;
    // setTabOrder takes pairs, so each widget is chained to the one before it; a stock button that
    // does not exist was never added to the list.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    setAcceptOnReturn(true);
    setAcceptOnEnter(true);
    setMinimumSize(358, 250);
    retranslateUi();
    m_sign->setFocus();
}

// The model has no parent and is deleted here, after the view has let go of it. In a window that
// was never shown the pointer is null and the delete does nothing.
ZrUserEditWin::~ZrUserEditWin()
{
    m_groups->setModel(nullptr);
    delete m_groupModel;
}

void ZrUserEditWin::loadEmployee()
{
    ZrSqlTransaction transaction(m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(m_database, transaction);
    // A null isdeleted counts as not deleted, so such employees are offered too.
    statement.executeWaiting(QStringLiteral(
        "select a.id, a.name1 from add_employee e join add_main a on e.id_main=a.id and (a.isdeleted is NULL or "
        "a.isdeleted = 'F')"));
    // -1 is the employee id a ZrUser starts with, so a user without an employee finds this entry.
    m_employee->addItem(tr("No employee"), -1);
    ZrSqlVariantList row;
    while (statement.fetchRow(row))
        m_employee->addItem(row.at(1).asString(), row.at(0).asInt32(0));
    transaction.commitWaiting();
}

void ZrUserEditWin::loadUserData()
{
    m_user.loadFromDatabase(InfoAll);
    m_active->setEnabled(m_user.id() != AdministratorId);
    m_active->setChecked(m_user.isActive());
    m_name->setText(m_user.name());
    m_sign->setText(m_user.userSign());
    // An employee missing from the list, for instance one marked deleted, has no entry; the second
    // search then selects "No employee".
    int entry = m_employee->findData(m_user.employeeId(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry < 0)
        entry = m_employee->findData(-1, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_employee->setCurrentIndex(entry);
}

// The new password fields are left alone, so a read-only window still allows a password change,
// which save stores without the links.
void ZrUserEditWin::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_editAction->setEnabled(!readOnly);
    m_employee->setEnabled(!readOnly);
    m_sign->setEnabled(!readOnly);
    m_name->setEnabled(!readOnly);
    m_active->setEnabled(!readOnly && m_user.id() != AdministratorId);
    // A read-only window drops no membership.
    m_removeAction->setEnabled(!readOnly && m_groups->currentIndex().isValid());
    // The administrator is not asked for another user's old password. This holds whatever readOnly
    // says.
    if (currentUserId() == AdministratorId && m_user.id() != AdministratorId)
        m_oldPassword->setEnabled(false);
}

// Leaves 0 in m_passwordCompare when both fields are empty, 2 when they match and 3 when they
// differ. Typing "abc" and then "ab" gives red and 3; adding the "c" turns both fields green and
// gives 2.
void ZrUserEditWin::compareNewPassword()
{
    QString colour = QStringLiteral("black");
    int state = 0;
    const QString first = m_newPassword->text();
    const QString second = m_retry->text();
    if (!first.isEmpty() || !second.isEmpty()) {
        const bool equal = first == second;
        colour = equal ? QStringLiteral("#32CD32") : QStringLiteral("red");
        state = equal ? 2 : 3;
    }
    const QString style = QStringLiteral("color:%1;").arg(colour);
    m_newPassword->setStyleSheet(style);
    m_retry->setStyleSheet(style);
    m_passwordCompare = state;
}

// Answers true when the password needs no change or m_user has accepted the new one. It changes
// m_user only; save writes it to the database.
bool ZrUserEditWin::checkPassword()
{
    const int loggedIn = currentUserId();
    const bool administrator = loggedIn == AdministratorId;
    // Nothing typed asks for no change; for the administrator only on his own record, since on
    // another user's record empty fields are his way to reset that password.
    if (m_passwordCompare == 0 && m_oldPassword->text().isEmpty() && m_editType == EditExisting
        && (!administrator || m_user.id() == AdministratorId))
        return true;
    const QString newPassword = m_newPassword->text();
    const QString retry = m_retry->text();
    bool goOn = true;
    // The question concerns stored users only: a new one has id -1 and no password to reset. In
    // every case without a question goOn stays true.
    if (administrator && m_user.id() != AdministratorId && newPassword.isEmpty() && m_user.id() != -1) {
        goOn = ZrQuestion(this, tr("User Account"),
                          tr("Do you want to reset the password for user '%1'?").arg(m_sign->text()),
                          Zr::Yes | Zr::No)
               == Zr::Yes;
    }
    if (newPassword == retry && goOn) {
        // setPassword answers false for an unsupported password as well. Testing that first leaves
        // the wrong old password as the reason for a false below, so each message fits its case.
        if (!ZrCanHashPassword(newPassword)) {
            ZrCritical(this, tr("User-Account"),
                       tr("The new password contains characters that are not supported. "
                          "Please choose another password!"),
                       Zr::Ok);
            return false;
        }
        if (m_user.setPassword(newPassword, m_oldPassword->text(), PasswordVerified))
            return true;
        ZrCritical(this, tr("User-Account"),
                   tr("The current password you typed is incorrect. Please retype your current password!"), Zr::Ok);
        return false;
    }
    // Reached when the two entries differ or the reset was declined. No message appears; differing
    // entries already show in red.
    return false;
}

// The password check comes last because its success already changes m_user, which must not happen
// for a record refused for its sign or name.
bool ZrUserEditWin::checkContent(ZrEditType aType)
{
    const QString sign = m_sign->text();
    if (sign.isEmpty() || m_name->text().isEmpty()) {
        ZrInformation(this, tr("User Account"), tr("You must set user sign and user name."), Zr::Ok);
        return false;
    }
    if (!m_user.isUserSignUnique(sign, aType == EditNew)) {
        ZrCritical(this, tr("User Account"),
                   tr("The user sign '%1' already exists. Please use a new user sign.").arg(sign), Zr::Ok);
        return false;
    }
    // Differing new passwords keep a new user unsaved as well.
    return checkPassword();
}

// Accepting the window means saving it; save closes it through the base class once everything is
// stored.
void ZrUserEditWin::accept()
{
    save();
}

bool ZrUserEditWin::save()
{
    if (!checkContent(m_editType))
        return false;
    // In a read-only window m_user keeps the loaded values, so the row is not filled from the
    // widgets.
    if (!m_readOnly) {
        m_user.setActive(m_active->isChecked(), ItemModified);
        m_user.setName(m_name->text(), ItemModified);
        m_user.setUserSign(m_sign->text(), ItemModified);
        m_user.setEmployeeId(m_employee->currentItemData(Qt::UserRole).toInt(), ItemModified);
    }
    // Read-only stores the row as loaded with the new password, and no link.
    if (!m_user.saveToDatabase(m_readOnly ? InfoDataOnly : InfoAll))
        return false;
    // Runs only after a successful save, so a refused or failed one leaves no folder behind.
    makeUserDirectory();
    setWindowModified(false);
    // Set before accept, so that a close passing through queryClose finds it allowed.
    m_closeAllowed = true;
    // The qualified call matters: this class's own accept would lead back into save.
    ZrWindow::accept();
    return true;
}

void ZrUserEditWin::makeUserDirectory()
{
    ZrIEnvironment *env = environment();
    ZrString appDataPath;
    ZrString userPath;
    if (env) {
        // Both paths are read before EnsureUserDirectory runs, since afterwards the old user path
        // could no longer be restored.
        env->attribute(eiAppDataPath, appDataPath);
        env->attribute(eiUserPath, userPath);
    }
    EnsureUserDirectory(m_user.userSign(), appDataPath);
    // Making the folder also makes it the program's user path: only the logged-in user's may stay.
    if (env && m_user.id() != currentUserId())
        env->setAttribute(eiUserPath, userPath);
}

// Takes back an earlier permission to close, so that the next close goes through the question
// about the changes.
void ZrUserEditWin::setModified()
{
    m_closeAllowed = false;
    setWindowModified(true);
}

bool ZrUserEditWin::queryClose()
{
    return ZrQueryCloseDiscardingChanges(*this, m_closeAllowed);
}

void ZrUserEditWin::closeEvent(QCloseEvent *event)
{
    if (!queryClose()) {
        // An ignored close event keeps the window open.
        event->ignore();
        return;
    }
    ZrWindow::closeEvent(event);
}

void ZrUserEditWin::showEvent(QShowEvent *event)
{
    // A window can be shown more than once; the model is made the first time and kept until the
    // destructor.
    if (!m_groupModel) {
        m_groupModel = new ZrUserEditGroupList(m_user, nullptr);
        m_groups->setModel(m_groupModel);
        m_sign->setFocus();
    }
    ZrWindow::showEvent(event);
}

// The second index, the row left behind, is not needed but belongs to the signal's signature.
void ZrUserEditWin::checkRemoveGroupEnabled(QModelIndex aCurrent, QModelIndex)
{
    m_removeAction->setEnabled(!m_readOnly && aCurrent.isValid());
}

void ZrUserEditWin::removeSelectedGroup()
{
    if (m_groupModel && !m_readOnly)
        m_groupModel->removeRows(m_groups->currentIndex().row(), 1, QModelIndex());
}

void ZrUserEditWin::addGroups()
{
    // Collects the visible groups only, so one marked removed in this session is not preselected.
    QSet<int> ids;
    for (int i = 0; i < m_user.visibleLinkCount(); ++i) {
        if (const ZrGroup *group = m_user.constGroupItemByVisibleIndex(i))
            ids.insert(group->id());
    }
    ZrGroupSelectionWin selection(m_database, ids, false, 0);
    if (selection.execModal(this, wpParentCenter))
        compareGroupLists(selection.selected());
}

// Hands over the whole selection, not the difference: with groups 3 and 5 shown and 5 and 7
// chosen, m_user receives 5 and 7, in no fixed order because they come from a set.
void ZrUserEditWin::compareGroupLists(const QSet<int> &ids)
{
    m_user.synchronizeLinksWithIds(QList<int>(ids.begin(), ids.end()));
}

void ZrUserEditWin::retranslateUi()
{
    ZrWindow::retranslateUi();
    // Qt shows its modified mark in place of "[*]", which setWindowModified needs in the title.
    setWindowTitle((m_editType == EditNew ? tr("New user") : tr("Edit user")) + QStringLiteral("[*]"));
    // m_active is the first widget the constructor makes; while it is null, none of the texts
    // below has a widget to go to.
    if (!m_active)
        return;
    const QString colon = QStringLiteral(":");
    m_active->setText(tr("&Active"));
    m_signLabel->setText(tr("&Sign") + colon);
    m_nameLabel->setText(tr("User &name") + colon);
    m_employeeLabel->setText(tr("&Employee") + colon);
    m_oldPasswordLabel->setText(tr("&Old password") + colon);
    m_newPasswordLabel->setText(tr("New &password") + colon);
    m_retryLabel->setText(tr("&Retry password") + colon);
    m_groupBox->setTitle(tr("User &groups"));
    m_editAction->setToolTip(tr("Edit"));
}
