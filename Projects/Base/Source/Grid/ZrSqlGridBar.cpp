/*
 * Runs the search bar of a ZrSqlGrid: the typed text and the column chosen in the box become an
 * SQL condition with parameters, which is handed to the grid before it loads again. The private
 * class holds the widgets, the grid and the search logic, while ZrSqlGridBar lays the widgets out
 * and forwards calls to it. Box entries carry a view column, or -1 for the free search, and are
 * translated back to a query column when the condition is built. setSqlGrid ties the bar to a
 * grid; the connections made for it are kept in a list so that they can be dropped on a change of
 * grid or at destruction. While the grid is in sort mode the bar is disabled except for the sort
 * button.
 */
#include "ZrSqlGridBar.h"

#include "ZrComboBox.h"
#include "ZrGridColumnManager.h"
#include "ZrGridManager.h"
#include "ZrGridModel.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrSqlGrid.h"
#include "ZrSqlGrid_p.h"
#include "ZrStockIcon.h"
#include "ZrToolButton.h"
#include "ZrTreeView.h"

#include <QAction>
#include <QKeyEvent>
#include <QSpacerItem>

#include <limits>

namespace {

// A day.month.year text with two-digit day and month.
const char s_dateText[] =
    "substring(100+extract(day from %1) from 2 for 2)||'.'||substring(100+extract(month from %1) from 2 for 2)||'.'||"
    "extract(year from %1) containing ?";

// Walks nested layouts recursively, so buttons in the inner layout are reached too. The keep
// widget ends up enabled whatever is asked for; null means no exception. Spacers are neither
// widget nor layout and are passed over.
void setLayoutEnabled(QLayout *layout, bool enabled, QWidget *keep)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            widget->setEnabled(enabled || widget == keep);
        else if (QLayout *nested = item->layout())
            setLayoutEnabled(nested, enabled, keep);
    }
}

} // namespace

ZrSqlGridBarPrivate::ZrSqlGridBarPrivate(ZrSqlGridBar *bar)
    : QObject(bar)
    , m_bar(bar)
    , m_label(new ZrLabel(bar))
    , m_edit(new ZrLineEdit(bar))
    , m_clearButton(new ZrToolButton(bar))
    , m_columns(new ZrComboBox(bar))
    , m_buttonsLayout(new ZrHBoxLayout())
    , m_sortButton(new ZrToolButton(bar))
    , m_sortAction(new QAction(m_sortButton))
{
    connect(m_edit, &ZrLineEdit::delayedEditFinished, this, &ZrSqlGridBarPrivate::search);
    connect(m_clearButton, &QAbstractButton::clicked, m_edit, &QLineEdit::clear);
    // The filter sees the key presses of the edit first, so the arrow keys can move the grid's
    // selection while the focus stays in the edit.
    m_edit->installEventFilter(this);
}

// Up and Down are consumed by returning true; other keys return false and reach the edit as usual.
// Without a grid the arrow keys are not taken.
bool ZrSqlGridBarPrivate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up) {
            m_grid->view()->selectPrevious();
            return true;
        }
        if (key == Qt::Key_Down) {
            m_grid->view()->selectNext();
            return true;
        }
        return false;
    }
    return QObject::eventFilter(watched, event);
}

// Needs m_grid to be set. The sort action and the manager are connected in both directions; this
// does not run in circles, because QAction emits toggled only when the checked state really
// changes.
void ZrSqlGridBarPrivate::connectGrid()
{
    ZrGridManager *manager = m_grid->manager();
    m_gridConnections
        << connect(m_grid, &ZrSqlGrid::columnNamesChanged, this, &ZrSqlGridBarPrivate::clearFillColumnsBox)
        << connect(m_grid->columnManager(), &ZrGridColumnManager::columnsGathered, this,
                   &ZrSqlGridBarPrivate::fillColumnsBox)
        << connect(m_grid->columnManager(), &ZrGridColumnManager::columnVisibilityChanged, this,
                   &ZrSqlGridBarPrivate::clearFillColumnsBox)
        << connect(manager, &ZrGridManager::allowingSortModeChanged, this, &ZrSqlGridBarPrivate::handleAllowingSortMode)
        << connect(m_sortAction, &QAction::toggled, manager, &ZrGridManager::setEnableSortMode)
        << connect(manager, &ZrGridManager::sortModeChanged, m_sortAction, &QAction::setChecked)
        << connect(manager, &ZrGridManager::sortModeChanged, this, &ZrSqlGridBarPrivate::handleEnablingSortMode);
}

void ZrSqlGridBarPrivate::disconnectGrid()
{
    for (const QMetaObject::Connection &connection : qAsConst(m_gridConnections))
        disconnect(connection);
    m_gridConnections.clear();
}

// Fills the box with the searchable, visible columns of the query and the free search as the last
// entry.
void ZrSqlGridBarPrivate::fillColumnsBox()
{
    // More than one entry means the box is already filled, so a further columnsGathered leaves the
    // user's choice alone. A rebuild has to empty the box first.
    if (m_columns->count() > 1)
        return;
    // Clearing the box and adding its first entry change the current index, which would start a
    // search. Disconnecting before connecting again also keeps it at one connection, however often
    // the box is filled.
    disconnect(m_columns, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZrSqlGridBarPrivate::search);
    m_columns->clear();
    if (m_grid) {
        ZrGridColumnManager *manager = m_grid->columnManager();
        const QAbstractItemModel *model = m_grid->model();
        for (int column = 0; column < manager->columns(); ++column) {
            const ZrGridColumn info = manager->getInfo(column);
            // The position column of sort mode is no column of the table.
            if (!info.search || !info.isVisible() || !info.queryColumn)
                continue;
            // The loop counts query columns, but the model's headers are asked by view column.
            // That view column is stored with the entry and searchCondition translates it back.
            const int viewColumn = manager->reversTranslate(column);
            QString caption = model->headerData(viewColumn, Qt::Horizontal, Qt::DisplayRole).toString();
            if (caption.isEmpty())
                caption = model->headerData(viewColumn, Qt::Horizontal, ZrGridModel::HeaderCaptionRole).toString();
            m_columns->addItem(caption, viewColumn);
        }
        m_columns->addItem(tr("Free search"), -1);
    }
    connect(m_columns, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZrSqlGridBarPrivate::search);
}

// Rebuilds the box after names or visibility have changed. It must be emptied here, or
// fillColumnsBox would return early, and search is disconnected beforehand so that emptying it
// starts none. The first entry is then the current one.
void ZrSqlGridBarPrivate::clearFillColumnsBox()
{
    disconnect(m_columns, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZrSqlGridBarPrivate::search);
    m_columns->clear();
    fillColumnsBox();
}

// Adds at most one condition, and with each "?" exactly one parameter, so both lists stay in the
// same order. The text itself goes into a parameter; only the column's identifier becomes part of
// the SQL. With single set, a text that is no number for a numeric column gives a condition that
// no row meets; without it the column is left out, so the other columns of a free search still
// decide.
void ZrSqlGridBarPrivate::addCondition(const ZrGridColumn &column, const QString &text, bool single,
                                       QStringList &conditions, ZrSqlVariantList &parameters) const
{
    const QString identifier = column.getIdentifier();
    if (identifier.isEmpty())
        return;
    const QString notANumber = QStringLiteral("1 = 2");
    bool ok = false;
    switch (column.type) {
    case ZrSqlType::String:
        conditions << QStringLiteral("%1 containing ?").arg(identifier);
        parameters << ZrSqlVariant(text);
        break;
    case ZrSqlType::Blob:
        // A blob takes part only if this search is switched on and its subtype is 1; otherwise it
        // adds nothing.
        if (m_searchBlobSubtypeText && column.subType == 1) {
            conditions << QStringLiteral("%1 containing ?").arg(identifier);
            parameters << ZrSqlVariant(text);
        }
        break;
    case ZrSqlType::Date:
    case ZrSqlType::Timestamp:
        // Adding 100 and cutting off the first digit pads to two places: day 7 gives 107 and then
        // 07. The 7th of March 2024 reads 07.03.2024, so "07.03" finds it and "7.3" does not. arg
        // replaces all three places of %1 with the identifier.
        conditions << QString::fromLatin1(s_dateText).arg(identifier);
        parameters << ZrSqlVariant(text);
        break;
    case ZrSqlType::Time:
        // A time has no day to extract: its text as the server writes it.
        conditions << QStringLiteral("cast(%1 as varchar(20)) containing ?").arg(identifier);
        parameters << ZrSqlVariant(text);
        break;
    case ZrSqlType::Float:
    case ZrSqlType::Double: {
        const double value = text.toDouble(&ok);
        if (ok) {
            conditions << QStringLiteral("%1 = ?").arg(identifier);
            parameters << ZrSqlVariant(value);
        } else if (single) {
            conditions << notANumber;
        }
        break;
    }
    case ZrSqlType::Smallint:
    case ZrSqlType::Integer:
    case ZrSqlType::Largeint: {
        // In the column's own width: a larger value is no number of the column.
        const qlonglong value = text.toLongLong(&ok, 10);
        // For a Smallint column 40000 parses, but it lies above 32767 and so counts as no number;
        // in an Integer column the same text is searched for.
        if (ok && column.type == ZrSqlType::Smallint)
            ok = value >= std::numeric_limits<short>::min() && value <= std::numeric_limits<short>::max();
        else if (ok && column.type == ZrSqlType::Integer)
            ok = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
        if (ok) {
            conditions << QStringLiteral("%1 = ?").arg(identifier);
            if (column.type == ZrSqlType::Smallint)
                parameters << ZrSqlVariant(static_cast<short>(value));
            else if (column.type == ZrSqlType::Integer)
                parameters << ZrSqlVariant(static_cast<int>(value));
            else
                parameters << ZrSqlVariant(static_cast<long long>(value));
        } else if (single) {
            conditions << notANumber;
        }
        break;
    }
    default:
        break;
    }
}

// Joins the conditions with "or", so a row matches if one of its columns does. Parameters are
// appended in the order of the placeholders.
QString ZrSqlGridBarPrivate::searchCondition(const QString &text, ZrSqlVariantList &parameters) const
{
    ZrGridColumnManager *manager = m_grid->columnManager();
    const QVariant data = m_columns->currentData();
    // An empty box has no current data and is treated as free search.
    const int chosen = data.isValid() ? data.toInt() : -1;
    QStringList conditions;
    if (m_searchAlwaysFreeSearch || chosen == -1) {
        for (int column = 0; column < manager->columns(); ++column) {
            const ZrGridColumn info = manager->getInfo(column);
            // Visibility is not asked here, unlike in fillColumnsBox: a free search also looks
            // into hidden columns.
            if (info.search && info.queryColumn)
                addCondition(info, text, false, conditions, parameters);
        }
    } else {
        addCondition(manager->getInfo(manager->translate(chosen)), text, true, conditions, parameters);
    }
    return conditions.join(QStringLiteral(" or "));
}

// An empty text passes on an empty condition without parameters, which lifts the filter. The grid
// is loaded only if setSearchCondition answers true.
void ZrSqlGridBarPrivate::search()
{
    if (!m_grid)
        return;
    QString condition;
    ZrSqlVariantList parameters;
    const QString text = m_edit->text();
    if (!text.isEmpty())
        condition = searchCondition(text, parameters);
    if (m_grid->d_func()->setSearchCondition(condition, parameters))
        m_grid->load();
}

// Takes the sort button into the button layout or out of it. It may be called repeatedly with
// true: the index check prevents a second insertion. Position 0 keeps it ahead of the buttons from
// addButton.
void ZrSqlGridBarPrivate::handleAllowingSortMode(bool aAllowed)
{
    m_sortButton->setVisible(aAllowed);
    m_sortAction->setVisible(aAllowed);
    if (aAllowed) {
        if (m_buttonsLayout->indexOf(m_sortButton) < 0)
            m_buttonsLayout->insertWidget(0, m_sortButton);
    } else {
        m_buttonsLayout->removeWidget(m_sortButton);
    }
}

// Sort mode on means the bar off, so no search is started from it while rows are being moved.
void ZrSqlGridBarPrivate::handleEnablingSortMode(bool aEnabled)
{
    m_bar->setEverythingEnabled(!aEnabled);
}

ZrSqlGridBar::ZrSqlGridBar(QWidget *parent)
    : ZrWidget(parent)
    , d(new ZrSqlGridBarPrivate(this))
    , m_spacer(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum))
{
    auto *layout = new ZrHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->m_label);
    layout->addWidget(d->m_edit);
    layout->addWidget(d->m_clearButton);
    layout->addWidget(d->m_columns);
    layout->addLayout(d->m_buttonsLayout);
    // The expanding spacer takes the spare width and keeps the widgets to the left until
    // setLineEditStretched removes it.
    layout->addItem(m_spacer);

    connect(d->m_edit, &ZrLineEdit::textChangedDelayed, this, &ZrSqlGridBar::searchTextChanged);
    d->m_edit->setDelayedEdit(true, 500);
    d->m_edit->setMaximumWidth(ZrHighDpi::getDpiAdjustedWidth(200, this));
    for (ZrToolButton *button : {d->m_clearButton, d->m_sortButton}) {
        button->setFixedSize(ZrHighDpi::getDpiAdjustedWidth(25, this), ZrHighDpi::getDpiAdjustedHeight(25, this));
        button->setAutoRaise(true);
    }
    d->m_clearButton->setIcon(ZrStockIcon::bin(16));
    d->m_sortAction->setIcon(ZrStockIcon::action_sort(16));
    d->m_sortAction->setCheckable(true);
    // As default action it gives the button its icon, text and tooltip, so retranslateUi sets
    // these on the action alone. Button and action stay hidden until a grid allows sort mode.
    d->m_sortButton->setDefaultAction(d->m_sortAction);
    d->m_sortButton->hide();
    d->m_sortAction->setVisible(false);
    retranslateUi();
}

// The private object is a child and is deleted only after this body, by the base class. Dropping
// the connections now keeps signals of the grid from reaching it in between.
ZrSqlGridBar::~ZrSqlGridBar()
{
    d->disconnectGrid();
}

void ZrSqlGridBar::retranslateUi()
{
    d->m_label->setText(tr("Find:"));
    d->m_clearButton->setToolTip(tr("Clears the input."));
    d->m_sortAction->setText(tr("Sortmode"));
    d->m_sortAction->setToolTip(tr("Enables/Disables the possibility to sort rows."));
    ZrWidget::retranslateUi();
}

// Null detaches the bar. The old grid is let go completely before the new one is stored, and the
// box is emptied with search disconnected, so the switch starts no search and fillColumnsBox finds
// an empty box to fill.
void ZrSqlGridBar::setSqlGrid(ZrSqlGrid *grid)
{
    if (d->m_grid) {
        d->disconnectGrid();
        disconnect(d->m_columns, QOverload<int>::of(&QComboBox::currentIndexChanged), d, &ZrSqlGridBarPrivate::search);
        d->m_columns->clear();
        d->handleAllowingSortMode(false);
    }
    d->m_grid = grid;
    if (grid) {
        d->fillColumnsBox();
        d->connectGrid();
        // The manager's signal reports later changes; the present state has to be read once here.
        d->handleAllowingSortMode(grid->manager()->isSortModeAllowed());
    }
}

void ZrSqlGridBar::addButton(ZrToolButton *button)
{
    button->setFixedSize(ZrHighDpi::getDpiAdjustedWidth(25, this), ZrHighDpi::getDpiAdjustedHeight(25, this));
    button->setAutoRaise(true);
    d->m_buttonsLayout->addWidget(button);
    emit buttonAdded(button);
}

// Goes by the layout, so the sort button is in the result too while it is allowed. Items without a
// widget are skipped, and inherits, which also accepts derived classes, justifies the cast.
QList<ZrToolButton *> ZrSqlGridBar::buttons() const
{
    QList<ZrToolButton *> result;
    for (int i = 0; i < d->m_buttonsLayout->count(); ++i) {
        QWidget *widget = d->m_buttonsLayout->itemAt(i)->widget();
        if (widget && widget->inherits("ZrToolButton"))
            result << static_cast<ZrToolButton *>(widget);
    }
    return result;
}

void ZrSqlGridBar::clearButtons()
{
    // Out of a layout a button would stay where it was drawn.
    for (ZrToolButton *button : buttons())
        button->hide();
    d->m_buttonsLayout->clear();
    emit buttonsCleared();
    // The sort button shares the layout and was hidden by the loop above, so it has to be shown
    // and put back in place.
    if (d->m_grid && d->m_grid->manager()->isSortModeAllowed())
        d->handleAllowingSortMode(true);
}

// With search set, clearing the edit leads to a new search through its delayed signal. Without it
// the text disappears, but the grid keeps its present condition until the next search.
void ZrSqlGridBar::clearFilter(bool search)
{
    if (search) {
        d->m_edit->clear();
        return;
    }
    // Neither the change nor a search still pending from typing may start a search.
    disconnect(d->m_edit, &ZrLineEdit::delayedEditFinished, d, &ZrSqlGridBarPrivate::search);
    d->m_edit->setDelayedEdit(false, 500);
    {
        const QSignalBlocker blocker(d->m_edit);
        d->m_edit->clear();
    }
    d->m_edit->setDelayedEdit(true, 500);
    connect(d->m_edit, &ZrLineEdit::delayedEditFinished, d, &ZrSqlGridBarPrivate::search);
}

// Counts the free search entry as well.
int ZrSqlGridBar::itemCount() const
{
    return d->m_columns->count();
}

// The index is a position in the box, not a column. A real change starts a search, since the box
// is connected to it.
void ZrSqlGridBar::setCurrentIndex(int index)
{
    d->m_columns->setCurrentIndex(index);
}

void ZrSqlGridBar::setComboBoxVisible(bool visible)
{
    d->m_columns->setVisible(visible);
}

void ZrSqlGridBar::setEverythingEnabled(bool enabled)
{
    // The sort button has to stay usable in sort mode, as it is the bar's own way to leave it.
    QWidget *keep = d->m_grid && d->m_grid->manager()->isSortModeEnabled() ? d->m_sortButton : nullptr;
    setLayoutEnabled(layout(), enabled, keep);
}

void ZrSqlGridBar::setLineEditFocused()
{
    d->m_edit->setFocus();
}

void ZrSqlGridBar::setLineEditVisible(bool visible)
{
    for (QWidget *widget : std::initializer_list<QWidget *> {d->m_label, d->m_clearButton, d->m_sortButton,
                                                             d->m_edit, d->m_columns})
        widget->setVisible(visible);
}

// The spacer would compete with the edit for the spare width. removeItem hands its ownership back,
// hence the delete; the null pointer lets a second call skip this part.
void ZrSqlGridBar::setLineEditStretched()
{
    if (m_spacer) {
        layout()->removeItem(m_spacer);
        delete m_spacer;
        m_spacer = nullptr;
    }
    d->m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    d->m_edit->setFixedHeight(ZrHighDpi::getDpiAdjustedHeight(20, this));
}

// Makes searchCondition ignore the chosen column. Like the blob switch below, it takes effect with
// the next search and starts none itself.
void ZrSqlGridBar::setSearchAlwaysFreeSearch(bool on)
{
    d->m_searchAlwaysFreeSearch = on;
}

void ZrSqlGridBar::setSearchBlobSubtypeText(bool on)
{
    d->m_searchBlobSubtypeText = on;
}
