/*
 * Runs the dialog that edits one user group, along with the small list model that shows the
 * group's links. Both work on the same record, which the window holds: link changes go into it at
 * once, while name, description and active flag stay in the widgets until save() copies them over.
 * Signals from the record go back to the model, which has its views read the rows again, and to
 * the window, which marks itself modified. The record is loaded in the constructor, but the list
 * gets its model only on the first show.
 */
#include "ZrGroupEditWin.h"

#include "ZrAction.h"
#include "ZrCheckBox.h"
#include "ZrGroupBox.h"
#include "ZrGroupSelectionWin.h"
#include "ZrIcon.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrListView.h"
#include "ZrStockIcon.h"
#include "ZrToolBarButton.h"
#include "ZrToolButton.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

using namespace ZrUserAndGroup;

ZrGroupEditUserList::ZrGroupEditUserList(ZrGroup &group, QObject *parent)
    : ZrAbstractListModel(parent)
    , m_group(group)
{
    // Links can change through the selection window as well as through removeRows(), so the list
    // follows the record's signal and not its callers.
    connect(&m_group, &ZrGroup::modifiedLink, this, &ZrGroupEditUserList::resetModel);
}

int ZrGroupEditUserList::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent would be a row, and rows have no children.
    if (parent.isValid())
        return 0;
    // A record starts with a visible count of -1, which is reported as 0 rows.
    return qMax(0, m_group.visibleLinkCount());
}

QVariant ZrGroupEditUserList::data(const QModelIndex &index, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const ZrGroup *link = m_group.constUserItemByVisibleIndex(index.row());
    if (!link)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return link->name();
    if (role == Qt::ForegroundRole && !link->isActive())
        return QColor(Qt::gray);
    return QVariant();
}

// Row and count are visible positions, as in rowCount(). For row 2 and count 2 it announces rows 2
// to 3, then removes visible row 2 twice. The result is that of the last removal.
bool ZrGroupEditUserList::removeRows(int row, int count, const QModelIndex &parent)
{
    // A view without a current row gives row -1, which must end here before a removal is
    // announced.
    if (row < 0 || count < 1)
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    bool result = false;
    // Each removal hides the link, so the next one is at the same visible row.
    for (int i = 0; i < count; ++i)
        result = m_group.removeLinkByVisibleIndex(row);
    endRemoveRows();
    return result;
}

// Called through modifiedLink. The model keeps no copy of the links, so there is nothing to
// rebuild; the views only have to ask for the rows again.
void ZrGroupEditUserList::resetModel()
{
    emit layoutChanged();
}

ZrGroupEditWin::ZrGroupEditWin(ZrSqlDatabase &database, int groupId, ZrEditType editType,
                               QWidget *parent, Qt::WindowFlags flags)
    : ZrWindow(parent, flags, true, true)
    , m_editType(editType)
    , m_database(database)
    , m_group(database, groupId)
{
    // SLOT() names the slot as text, so renaming save() would still compile but break the button.
    addStockToolButton(sbOk, SLOT(save()));
    addStockToolButton(sbCancel);

    m_active = new ZrCheckBox;
    m_active->setChecked(true);
    m_nameLabel = new ZrLabel;
    m_name = new ZrLineEdit;
    m_descriptionLabel = new ZrLabel;
    m_description = new ZrLineEdit;
    m_description->setMaximumHeight(40);
    m_nameLabel->setBuddy(m_name);
    m_descriptionLabel->setBuddy(m_description);
    auto *fields = new QGridLayout;
    fields->setSpacing(7);
    fields->addWidget(m_active, 0, 1);
    fields->addWidget(m_nameLabel, 1, 0);
    fields->addWidget(m_name, 1, 1);
    fields->addWidget(m_descriptionLabel, 2, 0);
    fields->addWidget(m_description, 2, 1);

    m_membersBox = new ZrGroupBox;
    m_members = new ZrListView;
    m_editAction = new ZrAction(static_cast<QIcon>(ZrStockIcon::action_edit(16)), QString(), this);
    m_editAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_E));
    m_removeAction
        = new ZrAction(static_cast<QIcon>(ZrStockIcon::action_delete(16)), QString(), this);
    // No row is current yet; checkRemoveGroupEnabled() switches the action on once there is one.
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
    buttons->addStretch();
    auto *boxLayout = new QVBoxLayout(m_membersBox);
    boxLayout->addWidget(m_members);
    boxLayout->addLayout(buttons);

    auto *main = new QVBoxLayout;
    main->setContentsMargins(7, 7, 7, 7);
    main->setSpacing(7);
    main->addLayout(fields);
    main->addWidget(m_membersBox);
    addLayout(main);

    // The fields are filled before the signals below are connected. Otherwise setText() would lead
    // to setModified(), and an untouched window would count as changed.
    loadData();

    connect(m_members, &ZrListView::changed, this, &ZrGroupEditWin::checkRemoveGroupEnabled);
    connect(m_active, &ZrCheckBox::stateChanged, this, &ZrGroupEditWin::setModified);
    connect(m_name, &ZrLineEdit::textChanged, this, &ZrGroupEditWin::setModified);
    connect(m_description, &ZrLineEdit::textChanged, this, &ZrGroupEditWin::setModified);
    connect(&m_group, &ZrGroup::modified, this, &ZrGroupEditWin::setModified);
    connect(&m_group, &ZrGroup::modifiedLink, this, &ZrGroupEditWin::setModified);
    // Return walks through the form: from the name it moves to the description, and from there it
    // saves.
    connect(m_name, &ZrLineEdit::returnPressed, m_description,
            [this] { m_description->setFocus(); });
    connect(m_description, &ZrLineEdit::returnPressed, this, &ZrGroupEditWin::save);
    connect(m_editAction, &QAction::triggered, this, &ZrGroupEditWin::addUsers);
    connect(m_removeAction, &QAction::triggered, this, &ZrGroupEditWin::removeSelectedGroup);

    setTabOrder(m_name, m_description);
    setTabOrder(m_description, m_members);
    setTabOrder(m_members, m_editButton);
    // The tab chain runs on through the stock buttons if they exist, and returns to the active box
    // only when both do.
    if (ZrToolBarButton *ok = stockToolButton(sbOk)) {
        setTabOrder(m_editButton, ok);
        if (ZrToolBarButton *cancel = stockToolButton(sbCancel)) {
            setTabOrder(ok, cancel);
            setTabOrder(cancel, m_active);
        }
    }
    retranslateUi();
}

ZrGroupEditWin::~ZrGroupEditWin()
{
    // The model has no parent, so it is deleted by hand. This has to happen here: the record it
    // refers to is destroyed right after this body, while the list view, a child widget, lives on
    // until the base class destructor.
    if (m_members)
        m_members->setModel(nullptr);
    delete m_model;
}

void ZrGroupEditWin::loadData()
{
    m_group.loadFromDatabase(InfoAll);
    // The active flag of the group with id 1 cannot be changed here. setReadOnly() repeats the
    // test, so that leaving read-only mode does not unlock the box.
    m_active->setEnabled(m_group.id() != 1);
    m_active->setChecked(m_group.isActive());
    m_name->setText(m_group.name());
    m_description->setText(m_group.description());
    // Brings the start of a description longer than the field into view.
    m_description->setCursorPosition(0);
}

void ZrGroupEditWin::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_editAction->setEnabled(!readOnly);
    m_name->setReadOnly(readOnly);
    m_description->setReadOnly(readOnly);
    m_active->setEnabled(!readOnly && m_group.id() != 1);
    // Removing also needs a current row, so leaving read-only mode does not enable the action by
    // itself.
    if (readOnly)
        m_removeAction->setEnabled(false);
    else
        m_removeAction->setEnabled(m_members->currentIndex().isValid());
}

// Tests the name as typed, not the one in the record, so save() can call it before it copies the
// fields. An empty name is turned down first, without the uniqueness check.
bool ZrGroupEditWin::checkContent(ZrEditType aType)
{
    const QString name = m_name->text();
    if (name.isEmpty()) {
        QMessageBox::information(this, tr("Group account"), tr("You must set a name!"),
                                 QMessageBox::Ok);
        return false;
    }
    if (!m_group.isGroupNameUnique(name, aType == EditNew)) {
        QMessageBox::critical(
            this, tr("Group account"),
            tr("The user group '%1' already exists. Please use a new user group.").arg(name),
            QMessageBox::Ok);
        return false;
    }
    return true;
}

bool ZrGroupEditWin::save()
{
    // In read-only mode OK closes the window as a rejected dialog. The result false means that
    // nothing was stored, not that the window stayed open.
    if (m_readOnly) {
        m_closeAllowed = true;
        reject();
        return false;
    }
    if (!checkContent(EditExisting))
        return false;
    m_group.setActive(m_active->isChecked(), ItemModified);
    m_group.setName(m_name->text(), ItemModified);
    m_group.setDescription(m_description->text(), ItemModified);
    // A failed save keeps the window open; the record has shown the error.
    if (!m_group.saveToDatabase(InfoAll))
        return false;
    // Set only after the setters and the save: a modified() signal from the record runs
    // setModified(), which would clear the flag again.
    m_closeAllowed = true;
    accept();
    return true;
}

void ZrGroupEditWin::setModified()
{
    // queryClose() hands this flag on when the window is about to close; setWindowModified()
    // controls the [*] mark in the title.
    m_closeAllowed = false;
    setWindowModified(true);
}

bool ZrGroupEditWin::queryClose()
{
    return ZrQueryCloseDiscardingChanges(*this, m_closeAllowed);
}

void ZrGroupEditWin::closeEvent(QCloseEvent *event)
{
    if (!queryClose()) {
        event->ignore();
        return;
    }
    ZrWindow::closeEvent(event);
}

void ZrGroupEditWin::showEvent(QShowEvent *event)
{
    ZrWindow::showEvent(event);
    // Later shows keep the model, and leave the focus where it was.
    if (!m_model) {
        m_model = new ZrGroupEditUserList(m_group, nullptr);
        m_members->setModel(m_model);
        m_name->setFocus();
    }
}

void ZrGroupEditWin::addUsers()
{
    // The groups and users already linked are passed to the selection window by id, together with
    // the id of this group.
    QSet<int> ids;
    for (int i = 0; i < qMax(0, m_group.visibleLinkCount()); ++i) {
        if (const ZrGroup *link = m_group.constUserItemByVisibleIndex(i))
            ids.insert(link->id());
    }
    ZrGroupSelectionWin selection(m_database, ids, true, m_group.id());
    if (selection.execModal(this, wpParentCenter))
        compareUserLists(selection.selected());
}

// Takes the complete set of wanted ids, not a difference: with links 3 and 5 and a selection of 5
// and 8, the record is given 5 and 8. Ids that would close a circle are skipped by the record, and
// the user is told.
void ZrGroupEditWin::compareUserLists(const QSet<int> &ids)
{
    const QList<int> list(ids.begin(), ids.end());
    if (!m_group.synchronizeLinksWithIds(list))
        QMessageBox::information(
            this, tr("Attention"),
            tr("Maybe not all users/groups could have been added due to recursions!"),
            QMessageBox::Ok);
}

void ZrGroupEditWin::removeSelectedGroup()
{
    // The model is missing until the first show. Without a current row the index gives row -1,
    // which removeRows() turns down.
    if (m_model && !m_readOnly)
        m_model->removeRows(m_members->currentIndex().row(), 1, QModelIndex());
}

void ZrGroupEditWin::checkRemoveGroupEnabled(QModelIndex aCurrent, QModelIndex)
{
    m_removeAction->setEnabled(!m_readOnly && aCurrent.isValid());
}

void ZrGroupEditWin::retranslateUi()
{
    ZrWindow::retranslateUi();
    setWindowTitle((m_editType == EditNew ? tr("New group") : tr("Edit group"))
                   + QStringLiteral("[*]"));
    // The active box is the first of the widgets to be created; while it is null there are no
    // labels to set either, only the title.
    if (!m_active)
        return;
    m_active->setText(tr("A&ctive"));
    m_nameLabel->setText(tr("&Name"));
    m_descriptionLabel->setText(tr("&Description"));
    m_membersBox->setTitle(tr("Users/Groups"));
    m_editAction->setToolTip(tr("Edit"));
    m_removeAction->setToolTip(tr("Remove user/group"));
}
