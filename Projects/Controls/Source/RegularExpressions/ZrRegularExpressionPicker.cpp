/*
 * Fills a three-column model from a list of entries and shows it through a filtering proxy, so the
 * indexes of the view belong to the proxy and not to the model. The pattern travels in a custom
 * role on the name item, and the selection is read back through that role. A double click emits a
 * signal that carries no pattern; getSelectedPattern() supplies it. Window geometry and header
 * state are restored at the first show and saved at each hide after it.
 */
#include "ZrRegularExpressionPicker.h"

#include "ZrSearchInput.h"
#include "ZrStoredWindowGeometry_p.h"
#include "ZrTreeView.h"
#include "ZrVBoxLayout.h"
#include "ZrWindowDataStore.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace {

// The pattern of a row, on its name item.
constexpr int kPatternRole = Qt::UserRole + 24;

// Saving and restoring have to use the same key; after a rename, values stored under the old key
// are no longer found.
const char kGeometryKey[] = "RegularExpressionPicker/Geometry";
const char kHeaderKey[] = "RegularExpressionPicker/Header";

// A QStandardItem is editable by default. With the flag off, a double click, which here activates
// the entry, cannot open a cell editor.
QStandardItem *readOnlyItem(const QString &text, const QString &toolTip)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    item->setToolTip(toolTip);
    return item;
}

} // namespace

ZrRegularExpressionPicker::ZrRegularExpressionPicker(QWidget *parent)
    : ZrWidget(parent)
{
    setWindowTitle(tr("Pick a regular expression"));

    m_searchInput = new ZrSearchInput(this);
    m_model = new QStandardItemModel(this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // With -1 the filter looks at all columns, so a search text may occur in the name, the
    // description or the pattern.
    m_proxy->setFilterKeyColumn(-1);

    // Created without a parent; setLayout() below makes the picker the parent of the widgets in
    // the layout.
    m_view = new ZrTreeView();
    m_view->setRootIsDecorated(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setModel(m_proxy);

    auto *layout = new ZrVBoxLayout();
    layout->setDpiAwareMargin(7);
    layout->setDpiAwareSpacing(7);
    layout->addWidget(m_searchInput);
    layout->addWidget(m_view);
    setLayout(layout);

    // The search text is taken literally: typing (.+) finds the rows that contain these four
    // characters and is not run as an expression.
    connect(m_searchInput, &ZrSearchInput::searchChanged, m_proxy, &QSortFilterProxyModel::setFilterFixedString);
    // An entry with an empty pattern counts as no selection, so a double click on it emits
    // nothing.
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] {
        if (hasSelectedPattern())
            emit notifyEntryActivated();
    });

    // Needs the model, the proxy and the view in place, because rebuildModel() fills the one and
    // sets up the header of the other.
    setEntries(GetDefaultEntries());
    setDpiAwareMinimumSize(700, 400);
}

ZrRegularExpressionPicker::~ZrRegularExpressionPicker() = default;

// The names and descriptions are translated during the call, so a list fetched earlier keeps its
// language. In the two-digit-year date, the lookahead (?!\d) stops '26.02.2025' from matching as
// '26.02.20'. The amount pattern splits '5 Stck' into '5' and 'Stck'; its euro sign is inserted by
// code point, which keeps the source plain ASCII. The label-and-value pattern splits at the first
// colon, as its first group excludes colons: 'a : b : c' gives 'a' and 'b : c'.
std::vector<ZrRegularExpressionPicker::ZrEntry> ZrRegularExpressionPicker::GetDefaultEntries()
{
    return {
        {tr("Any text"), tr("Captures the remaining text (at least one character)."), QStringLiteral("(.+)")},
        {tr("Any text (may be empty)"), tr("Captures the remaining text, also matching when there is none."),
         QStringLiteral("(.*)")},
        {tr("Signed number"),
         tr("Amount, price, or quantity with an optional leading sign ('+' or '-'), e.g. for credit notes. "
            "Requires at least one digit."),
         QStringLiteral("([+-]?\\s*\\d[\\d.,]*)")},
        {tr("Amount with optional currency or unit"),
         tr("Signed amount followed by an optional unit or currency symbol (e.g. '5 Stck', '3.150,00 EUR')."),
         QStringLiteral("([+-]?\\s*\\d[\\d.,]*)\\s*(\\w+|[$") + QChar(0x20AC) + QStringLiteral("])?")},
        {tr("Date (DD.MM.YYYY)"), tr("German date format, e.g. '26.02.2025'."),
         QStringLiteral("(\\d{2}\\.\\d{2}\\.\\d{4})")},
        {tr("Date (DD.MM.YY)"),
         tr("German date format with a two-digit year, e.g. '26.02.25'. Does not match four-digit years."),
         QStringLiteral("(\\d{1,2}\\.\\d{1,2}\\.\\d{2})(?!\\d)")},
        {tr("Date (MM/DD/YYYY, American)"),
         tr("American date format with slashes, e.g. '02/26/2025' or '2/6/2025'."),
         QStringLiteral("(\\d{1,2}/\\d{1,2}/\\d{4})")},
        {tr("Date (Month DD, YYYY, American)"),
         tr("American date format with a written month, e.g. 'February 26, 2025'."),
         QStringLiteral("([A-Za-z]+ \\d{1,2}, \\d{4})")},
        {tr("Date (YYYY-MM-DD, ISO)"), tr("International date format, e.g. '2025-02-26'."),
         QStringLiteral("(\\d{4}-\\d{2}-\\d{2})")},
        {tr("Labeled value"),
         tr("Captures the value behind a label such as 'Leitweg-ID:'; replace 'Label' with the actual text. "
            "Tolerates spaces around the colon and trims the value."),
         QStringLiteral("^Label\\s*:\\s*(\\S(?:.*\\S)?)\\s*$")},
        {tr("Label and value"),
         tr("Splits a 'label : value' line into two captures - the text before and after the first colon, "
            "both without leading/trailing spaces."),
         QStringLiteral("^\\s*([^:\\s][^:]*?)\\s*:\\s*(\\S(?:.*\\S)?)\\s*$")},
        {tr("Empty line"), tr("Matches an empty line - typically used for triggers."), QStringLiteral("^$")},
        {tr("Separator line (underscores)"),
         tr("A line consisting only of underscores - typically used for anchors."), QStringLiteral("^_+$")},
        {tr("Separator line (stars)"),
         tr("A line consisting only of stars - typically used for anchors or stop triggers."),
         QStringLiteral("^\\*+$")},
    };
}

const std::vector<ZrRegularExpressionPicker::ZrEntry> &ZrRegularExpressionPicker::getEntries() const
{
    return m_entries;
}

// Replaces the whole list and rebuilds the rows, which drops the selection. The search filter sits
// in the proxy and goes on applying to the new entries. The result is true in every case.
bool ZrRegularExpressionPicker::setEntries(const std::vector<ZrEntry> &entries)
{
    m_entries = entries;
    rebuildModel();
    return true;
}

QString ZrRegularExpressionPicker::getSelectedPattern() const
{
    const QItemSelectionModel *selection = m_view->selectionModel();
    if (!selection)
        return QString();
    // Column 0 holds the name item, the one that carries the pattern role. The proxy passes data()
    // on to the model, so the index needs no mapping.
    const QModelIndexList rows = selection->selectedRows(0);
    if (rows.isEmpty())
        return QString();
    return rows.first().data(kPatternRole).toString();
}

bool ZrRegularExpressionPicker::hasSelectedPattern() const
{
    return !getSelectedPattern().isEmpty();
}

void ZrRegularExpressionPicker::rebuildModel()
{
    // clear() removes the columns and header labels along with the rows, so both are set again
    // before the rows are added.
    m_model->clear();
    m_model->setColumnCount(3);
    m_model->setHorizontalHeaderLabels({tr("Name"), tr("Description"), tr("Pattern")});
    for (const ZrEntry &entry : m_entries) {
        QStandardItem *name = readOnlyItem(entry.name, entry.description);
        name->setData(entry.pattern, kPatternRole);
        // The model takes ownership of the three items.
        m_model->appendRow({name, readOnlyItem(entry.description, entry.description),
                            readOnlyItem(entry.pattern, entry.pattern)});
    }
    // Modes can be set only for sections that exist, so this has to follow setColumnCount(). The
    // description takes the width that the other two columns leave; a stretching last section
    // would override the content width of the pattern column.
    QHeaderView *header = m_view->header();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    header->setStretchLastSection(false);
}

void ZrRegularExpressionPicker::showEvent(QShowEvent *event)
{
    ZrWidget::showEvent(event);
    // Show events also come when a window is shown again. Restoring a second time would undo what
    // the user has moved or resized since.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    restoreStoredWindowGeometry(this, kGeometryKey);
    // The header state holds resize modes as well as widths, so it is applied over the defaults of
    // rebuildModel(). With empty data those defaults stay.
    const QByteArray header = ZrWindowDataStore::Load(QLatin1String(kHeaderKey));
    if (!header.isEmpty())
        m_view->header()->restoreState(header);
}

void ZrRegularExpressionPicker::hideEvent(QHideEvent *event)
{
    // Before the first show nothing has been restored yet, and saving then would overwrite the
    // stored values with defaults.
    if (m_shownOnce) {
        saveStoredWindowGeometry(this, kGeometryKey);
        ZrWindowDataStore::Save(QLatin1String(kHeaderKey), m_view->header()->saveState());
    }
    QWidget::hideEvent(event);
}
