/*
 * Lists user groups in a table that takes one of two forms. The management list shows the state,
 * members and description of the groups; the selection list shows them for picking, with check
 * boxes if several may be chosen. Check marks live in two places that have to agree: in the model
 * under the extended role, and as ids in the marked set. The model's marks are collected into the
 * set before a load and put back from it afterwards. Member texts are fetched per row on demand
 * and kept in the model under the same role.
 */
#include "ZrGroupGrid.h"

#include "ZrDataListModel.h"
#include "ZrHeaderView.h"
#include "ZrIcon.h"
#include "ZrLineEdit.h"
#include "ZrTreeView.h"
#include "ZrUserAndGroupsExtendedData.h"

#include <QKeyEvent>

namespace {

// Used for two kinds of value: the check mark in column 0 and the member data in column 2 of the
// management list.
const int s_extendedRole = ZrGridModel::ExtendedDataRole;

ZrSqlGeneratorField fixColumn(const QString &header)
{
    ZrSqlGeneratorField field;
    field.displayHeader = header;
    field.state = QFlags<ZrSqlFieldState>(QFlag(2));
    return field;
}

} // namespace

ZrGroupGrid::ZrGroupGrid(ZrSqlDatabase &database, const QSet<int> &markedIds, ZrListType listType,
                         QAbstractItemView::SelectionMode selectionMode, ZrWidget *parent,
                         bool withUserGroups, int excludeId, bool showDisabledGroups)
    : ZrDataList(database, parent)
    , m_filter(withUserGroups, showDisabledGroups)
    , m_listType(listType)
    , m_selectionMode(selectionMode)
    , m_markedIds(markedIds)
{
    view().setSelectionMode(selectionMode);
    // The list type fixes the column layout here, and data() relies on it by column number, so a
    // column added or moved here has to be followed there.
    if (listType == ManagementList) {
        const QFlags<ZrSqlFieldState> shown(QFlag(6));
        m_filter.insertField(0, ZrSqlFieldInfo(QStringLiteral("isactive"), shown));
        // The field list holds three entries here: the description goes last.
        m_filter.insertField(qMin(4, m_filter.fields().size()),
                             ZrSqlFieldInfo(QStringLiteral("description"), shown));
        ZrSqlGeneratorField users = fixColumn(tr("Users"));
        insertFixColumn(3, users);
        view().setShowGrid(true);
    } else {
        view().setHeaderHidden(true);
        view().setSelectionBehavior(QAbstractItemView::SelectRows);
        ZrSqlGeneratorField select = fixColumn(tr("Select"));
        insertFixColumn(1, select);
    }
    // The statement is prepared before the model shows its columns: size them again then.
    connect(model(), &ZrDataListModel::loaded, this, &ZrGroupGrid::setColumnWidth);
    connect(&view(), &ZrTreeView::clicked, this, &ZrGroupGrid::setCheckedState);
    // These two belong together: the first collects the marks before a load, the second sets them
    // on the new rows.
    connect(this, &ZrDataList::beforeLoad, this, &ZrGroupGrid::saveMarkedGroups);
    connect(this, &ZrDataList::afterLoad, this, &ZrGroupGrid::setMarkedGroups);
    // An id of 0 or below excludes nothing.
    if (excludeId > 0)
        m_filter.setExcludeId(excludeId);
    setFilter(m_filter, QString(), idField());
    if (listType == SelectionList) {
        // Ctrl+Space arrives in searchKeyFiltered() and toggles the current row, as a click on its
        // check box does.
        setKeySequenceFilter(Qt::Key_Space, Qt::ControlModifier);
        connect(this, &ZrDataList::keyFiltered, this, &ZrGroupGrid::searchKeyFiltered);
        view().setShowGrid(false);
    }
    connect(&view(), &ZrTreeView::keyPressed, this, &ZrGroupGrid::tvDataKeyPressed);
    // accept is itself a signal, so Return in the search field is passed straight on to whoever
    // listens to the grid.
    connect(&findEdit(), &ZrLineEdit::returnPressed, this, &ZrGroupGrid::accept);
    retranslateUi();
}

void ZrGroupGrid::retranslateUi()
{
    ZrDataList::retranslateUi();
    setWindowTitle(tr("Group list"));
}

// Gives -1 when no row is current, so callers must test for it before using the id.
int ZrGroupGrid::currentGroupId()
{
    const QModelIndex current = view().currentIndex();
    return current.isValid() ? rowId(current) : -1;
}

void ZrGroupGrid::setShowAlsoDisabledGroups(bool show)
{
    m_filter.setShowDisabledGroups(show);
    loadData();
}

// Works from any cell of the row, as the value is looked up by the id field. A value that is not a
// number gives 0.
int ZrGroupGrid::rowId(const QModelIndex &index)
{
    return getData(idField(), index, Qt::DisplayRole).toInt();
}

// The mark is kept in column 0, whichever cell of the row is asked for. A row without a stored
// mark gets false written to it, so reading can change the model.
QVariant ZrGroupGrid::selectionExtendedData(const QModelIndex &index)
{
    const QModelIndex first = index.sibling(index.row(), 0);
    const QVariant stored = model()->data(first, s_extendedRole);
    if (!stored.isNull() && stored.isValid())
        return stored.toBool();
    ZrDataList::setData(first, false, s_extendedRole);
    return false;
}

// Flips the mark of a row in the model and passes its id on to the marked groups, so that both
// stay in step. The index may be in any column.
void ZrGroupGrid::setCheckedData(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Must be switched on again at the end. The test for an invalid index therefore comes before
    // it, and an early return added below would leave it off.
    setEnableEditingFinished(false);
    const bool checked = selectionExtendedData(index).toBool();
    const QModelIndex first = index.sibling(index.row(), 0);
    ZrDataList::setData(first, !checked, s_extendedRole);
    const int id = rowId(index);
    if (checked)
        removeMarkedGroup(id);
    else
        insertMarkedGroup(id);
    emit dataChanged(index, index);
    setEnableEditingFinished(true);
}

// Only a click on the check box column toggles; a click elsewhere in the row leaves the mark
// alone.
void ZrGroupGrid::setCheckedState(const QModelIndex &aIndex)
{
    if (m_listType == SelectionList && m_selectionMode == QAbstractItemView::ExtendedSelection
        && aIndex.column() == 0)
        setCheckedData(aIndex);
}

void ZrGroupGrid::searchKeyFiltered(int aKeys, Qt::KeyboardModifier aModifier)
{
    // There may be no current row; setCheckedData() ignores the invalid index.
    if (aKeys == Qt::Key_Space && aModifier == Qt::ControlModifier
        && m_selectionMode == QAbstractItemView::ExtendedSelection)
        setCheckedData(view().currentIndex());
}

void ZrGroupGrid::tvDataKeyPressed(QKeyEvent *aEvent)
{
    // Return and the Enter key of the number pad are different keys in Qt, so both are tested.
    if (aEvent && (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter))
        emit accept();
}

// Only adds ids, and looks only at rows now in the model. If 4 and 9 are marked and a filter hides
// 9, the next load marks row 4 alone, but 9 stays in the set and is marked again when its row
// returns. Unmarking goes through removeMarkedGroup() in setCheckedData().
void ZrGroupGrid::saveMarkedGroups()
{
    if (!view().model())
        return;
    const int rows = modelRowCount();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex first = model()->index(row, 0);
        if (model()->data(first, s_extendedRole).toBool())
            m_markedIds.insert(rowId(first));
    }
}

// Also brings in the ids given to the constructor, which are in the set before the first load.
void ZrGroupGrid::setMarkedGroups()
{
    const int rows = modelRowCount();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex first = model()->index(row, 0);
        if (m_markedIds.contains(rowId(first)))
            ZrDataList::setData(first, true, s_extendedRole);
    }
}

int ZrGroupGrid::columnCount(const QModelIndex &) const
{
    return -1;
}

// The first request for a row runs the query and stores the result in the cell, leaving the value
// untouched; later requests format what is stored. Thus only rows that are asked for cost a query,
// and each of them no more than one while its data is kept.
bool ZrGroupGrid::membersData(QVariant &value, const QModelIndex &index, int role)
{
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return true;
    const QVariant stored = model()->data(index, s_extendedRole);
    if (stored.isNull() || !stored.isValid()) {
        ZrUserAndGroupsExtendedData members;
        ZrUserAndGroupsExtendedData::getDataFromDatabase(database(), rowId(index), members,
                                                         ZrUserAndGroupsExtendedData::GroupMembers);
        ZrDataList::setData(index, QVariant::fromValue(members), s_extendedRole);
        return true;
    }
    // The same stored members serve both roles: a comma-separated line for the cell and formatted
    // HTML for the tooltip.
    const auto members = stored.value<ZrUserAndGroupsExtendedData>();
    if (role == Qt::DisplayRole)
        value = members.separatedData(QStringLiteral(","));
    else
        value = members.htmlFormatedData(ZrUserAndGroupsExtendedData::UserGroups);
    return true;
}

// Returns true when this class answers for the cell, even if it leaves the value empty, and false
// where it has nothing to say.
bool ZrGroupGrid::data(QVariant &value, const QModelIndex &index, int role)
{
    if (!index.isValid())
        return true;
    // Tested before the columns, because columns 0 and 2 of the management list return true for
    // other roles too and would swallow the background with an empty value.
    if (role == Qt::BackgroundRole)
        return false;
    switch (index.column()) {
    case 0:
        if (m_listType == SelectionList) {
            // Check boxes exist only where several groups can be chosen.
            if (m_selectionMode != QAbstractItemView::ExtendedSelection
                || role != Qt::CheckStateRole)
                return false;
            value = selectionExtendedData(index).toBool() ? Qt::Checked : Qt::Unchecked;
            return true;
        }
        // Other roles get no value, so the raw "T" of the field does not appear as text beside the
        // icon.
        if (role == Qt::DecorationRole) {
            const bool active = gridData(index, Qt::DisplayRole).toString() == QLatin1String("T");
            value = QVariant::fromValue(static_cast<QIcon>(
                active ? ZrIcon::FromStock(QStringLiteral("state_checked_readonly"), 16)
                       : ZrIcon::FromStock(QString())));
        }
        return true;
    case 2:
        if (m_listType != ManagementList)
            return false;
        return membersData(value, index, role);
    case 3:
        if (m_listType != ManagementList || role != Qt::ToolTipRole)
            return false;
        // The tooltip repeats the cell's text, which helps where the column is too narrow for it.
        value = gridData(index, Qt::DisplayRole);
        return true;
    default:
        return false;
    }
}

bool ZrGroupGrid::headerData(QVariant &value, int section, Qt::Orientation orientation,
                             int role) const
{
    if (orientation == Qt::Vertical)
        return true;
    // Column 0 has an icon as its heading and no text: other roles return true with no value.
    if (section != 0)
        return false;
    if (role == Qt::DecorationRole)
        value = QVariant::fromValue(
            static_cast<QIcon>(ZrIcon::FromStock(QStringLiteral("state_checked_readonly"), 16)));
    return true;
}

// Runs on the model's loaded signal, so widths the user has dragged are replaced then. It needs at
// least two columns, as sections 0 and 1 are set without a further test.
void ZrGroupGrid::setColumnWidth()
{
    ZrHeaderView *header = view().headerView();
    if (!header || header->count() < 2)
        return;
    header->resizeSection(0, 25);
    header->resizeSection(1, 130);
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    if (m_listType == ManagementList) {
        header->setSectionResizeMode(1, QHeaderView::Interactive);
        // Section 3 takes the remaining width, and is tested for separately because the first
        // check only ensures two.
        if (header->count() > 3) {
            header->resizeSection(3, 250);
            header->setSectionResizeMode(3, QHeaderView::Stretch);
        }
    } else {
        // Here the name column stretches, which overrides the 130 set above. With single selection
        // column 0 has no check boxes to show and is hidden.
        header->setSectionResizeMode(1, QHeaderView::Stretch);
        if (m_selectionMode == QAbstractItemView::SingleSelection)
            view().setColumnHidden(0, true);
    }
}
