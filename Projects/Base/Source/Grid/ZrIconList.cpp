/*
 * Shows icons as a one-column list whose rows come from an SQL filter, with the caption as text
 * and the picture looked up by record id. The constructor hands the filter to the base list, and
 * data reads each row back through the two aliased fields. Ids of selected rows go out through
 * selectedIds, and a restriction comes in through setIds, which changes that same filter.
 */
#include "ZrIconList.h"

#include "ZrDataListModel.h"
#include "ZrDatabaseIcons.h"
#include "ZrHeaderView.h"
#include "ZrSqlIconFilter.h"
#include "ZrStockIcon.h"
#include "ZrTreeView.h"

#include <QIcon>
#include <QItemSelectionModel>

namespace {

// The grid model keys a column by the table alias the filter's statement gives it.
const char s_idField[] = "i.id";
const char s_textField[] = "i.text";

} // namespace

ZrIconList::ZrIconList(ZrSqlDatabase &database, ZrWidget *parent)
    : ZrDataList(database, parent)
    , m_filter(new ZrSqlIconFilter)
{
    m_filter->setParent(this);
    setWindowIcon(ZrStockIcon::logo_corvella(32));
    view().setShowGrid(true);
    model()->setZebraColorsEnabled(true);
    setFilter(*m_filter, QString(), QLatin1String(s_idField));
    // During construction this virtual call runs this class's version, even when a subclass
    // overrides it.
    retranslateUi();
}

ZrIconList::~ZrIconList() = default;

int ZrIconList::columnCount(const QModelIndex &) const
{
    return 1;
}

bool ZrIconList::data(QVariant &value, const QModelIndex &index, int role)
{
    if (!index.isValid() || index.column() != 0)
        return false;
    switch (role) {
    case Qt::DisplayRole:
        value = getData(QLatin1String(s_textField), index, Qt::DisplayRole);
        return true;
    case Qt::DecorationRole: {
        // A value that does not convert to a number becomes 0, and icon 0 is then requested.
        const int id = getData(QLatin1String(s_idField), index, Qt::DisplayRole).toInt();
        value = QVariant::fromValue<QIcon>(ZrDatabaseIcons::instance()->icon(id).smallIcon());
        return true;
    }
    default:
        return false;
    }
}

bool ZrIconList::headerData(QVariant &value, int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section != 0 || role != Qt::DisplayRole)
        return false;
    value = tr("Name");
    return true;
}

QSet<int> ZrIconList::selectedIds()
{
    // Stays empty without a selection model; passed on to setIds, an empty set would list all
    // icons.
    QSet<int> ids;
    if (!view().selectionModel())
        return ids;
    for (const QModelIndex &index : view().selectionModel()->selectedIndexes())
        ids.insert(getData(QLatin1String(s_idField), index, Qt::DisplayRole).toInt());
    return ids;
}

void ZrIconList::setIds(const QSet<int> &ids)
{
    m_filter->setIds(ids);
    // Nothing reloads a data list on its filter's change report; before the first show the
    // show loads it.
    if (view().model())
        loadData();
}

void ZrIconList::retranslateUi()
{
    ZrDataList::retranslateUi();
}

void ZrIconList::setColumnWidth()
{
    ZrHeaderView *header = view().headerView();
    // Qt needs an existing section to set its resize mode, so an empty header is left alone.
    if (header && header->count() > 0)
        header->setSectionResizeMode(0, QHeaderView::Stretch);
}
