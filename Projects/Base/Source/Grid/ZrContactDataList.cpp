/*
 * Shows contacts as a list with seven columns, reading each cell from the field that belongs to
 * its column. The contact filter is created first and handed to the base list, and the address
 * shown is simply that filter's main id. Column layout starts from built-in defaults, is then
 * overlaid with the stored state, and from then on is saved whenever the header reports a
 * modification.
 */
#include "ZrContactDataList.h"

#include "ZrDataListModel.h"
#include "ZrHeaderView.h"
#include "ZrLogger.h"
#include "ZrSettings.h"
#include "ZrSqlContactFilter.h"
#include "ZrTreeView.h"

#include <QItemSelectionModel>

#include <iterator>
#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

const char s_layoutSetting[] = "base.contactList.columnSettings";
// The position is the logical column number, on which the header titles and the widths and order
// in setColumnWidth() rely. A new field needs a place in that order too.
const char *const s_fields[] = {"name", "sign", "pos", "branch", "infos", "creationdate", "lastchangedate"};
// One view column per field.
constexpr int s_columnCount = int(std::size(s_fields));

} // namespace

ZrContactDataList::ZrContactDataList(ZrSqlDatabase &database, ZrWidget *parent)
    : ZrDataList(database, parent)
    , m_filter(new ZrSqlContactFilter(this))
{
    view().setShowGrid(true);
    model()->setZebraColorsEnabled(true);
    setFilter(*m_filter, QString(), QStringLiteral("c.id"));
    retranslateUi();
}

ZrContactDataList::~ZrContactDataList() = default;

int ZrContactDataList::address() const
{
    return m_filter->mainId();
}

void ZrContactDataList::setAddress(int id)
{
    m_filter->setMainId(id);
}

QList<int> ZrContactDataList::selectedIds()
{
    QList<int> ids;
    if (!view().selectionModel())
        return ids;
    // The selection lists cells, not rows, so a row with several selected cells yields its id
    // repeatedly; the check below keeps the first.
    for (const QModelIndex &index : view().selectionModel()->selectedIndexes()) {
        const int id = getData(QStringLiteral("c.id"), index, Qt::DisplayRole).toInt();
        if (!ids.contains(id))
            ids << id;
    }
    return ids;
}

int ZrContactDataList::columnCount(const QModelIndex &) const
{
    return s_columnCount;
}

bool ZrContactDataList::data(QVariant &value, const QModelIndex &index, int role)
{
    // On false the value is left untouched.
    if (!index.isValid() || index.column() < 0 || index.column() >= s_columnCount || role != Qt::DisplayRole)
        return false;
    // Column 1, for example, reads "c.sign".
    value = getData(buildField(QLatin1String(s_fields[index.column()])), index, Qt::DisplayRole);
    return true;
}

bool ZrContactDataList::headerData(QVariant &value, int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical || role != Qt::DisplayRole)
        return false;
    switch (section) {
    case 0: value = tr("Name"); return true;
    case 1: value = tr("Sign"); return true;
    case 2: value = tr("Position"); return true;
    case 3: value = tr("Branch"); return true;
    case 4: value = tr("Comment"); return true;
    default: return false;
    }
}

QString ZrContactDataList::buildField(const QString &name) const
{
    return QStringLiteral("c.%1").arg(name);
}

void ZrContactDataList::setColumnWidth()
{
    ZrHeaderView *header = view().headerView();
    if (!header)
        return;
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Logical columns in the order they are to appear: sign first, then name. Each pass settles
    // one place from the left, and later passes move nothing in front of it.
    constexpr int order[] = {1, 0, 2, 3, 4, 5, 6};
    static_assert(int(std::size(order)) == s_columnCount, "every column has its place");
    for (int visual = 0; visual < s_columnCount && visual < header->count(); ++visual)
        header->moveSection(header->visualIndex(order[visual]), visual);
    // Sections are addressed by logical number, so 1 is still the sign column although it now
    // stands first.
    header->resizeSection(1, 26);
    for (int section = 2; section < s_columnCount && section < header->count(); ++section)
        header->resizeSection(section, 100);
    // Loading the stored layout must not trigger saving it. It also keeps repeated calls from
    // stacking up connections, which would save several times per change.
    disconnect(header, &ZrHeaderView::modified, this, &ZrContactDataList::saveSettings);
    // Taken before the stored state is loaded, so the defaults are the arrangement made above and
    // not the user's.
    header->saveColumnDefaults();
    const QString stored = QString::fromUtf8(ZrSettings::instance()->readBinary(QLatin1String(s_layoutSetting)));
    if (!stored.isEmpty()) {
        try {
            header->loadColumnState(stored, true);
        } catch (const std::exception &error) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrContactDataList::setColumnWidth",
                   QStringLiteral("Stored column layout not readable, default kept, Error: %1"),
                   QString::fromUtf8(error.what()));
        }
    }
    connect(header, &ZrHeaderView::modified, this, &ZrContactDataList::saveSettings);
}

void ZrContactDataList::saveSettings()
{
    ZrHeaderView *header = view().headerView();
    // Written as UTF-8 under the same key that setColumnWidth() reads and decodes.
    if (header)
        ZrSettings::write(QLatin1String(s_layoutSetting), header->saveColumnState().toUtf8());
}
