/*
 * Shows a popup for stepping through the open windows and activating one. View 0 is a single list;
 * views 1 and 2 are two columns shown together, main windows on the left and their docks and tabs
 * on the right, and m_activeViewId tells which table the keys act on. startSwitcher sizes the
 * popup, selects a neighbour of the first row and shows it; nextWindow and previousWindow move the
 * selection; releaseSwitcher activates it and cancelSwitcher drops it. The tables hand out window
 * items under m_filterRole, and setActiveView matches selections between them by window handle.
 */
#include "ZrVisualWindowSwitcher.h"

#include "ZrFrame.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrTableView.h"
#include "ZrVBoxLayout.h"
#include "ZrWindowManager.h"
#include "ZrWindowManagerWindowListModelItem.h"
#include "ZrWindowManagerWindowListSortFilterModel.h"
#include "ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel.h"
#include "ZrWindowSwitcherShowOnlyMainWindowFilterModel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>

#include <algorithm>

namespace {

// Looks texts up under the context "ZrWindowSwitcher", so translations must be filed there and not
// under this class's name.
QString switcherText(const char *text)
{
    return QCoreApplication::translate("ZrWindowSwitcher", text);
}

// The item of a row, which every model of the switcher answers under its filter role.
ZrWindowManagerWindowListModelItem *itemOf(const QModelIndex &index, int itemRole)
{
    if (!index.isValid())
        return nullptr;
    return index.data(itemRole).value<ZrWindowManagerWindowListModelItem *>();
}

bool isEnabledRow(const QAbstractItemModel *model, int row, int itemRole)
{
    ZrWindowManagerWindowListModelItem *item = itemOf(model->index(row, 0), itemRole);
    return item && item->isEnabled();
}

// The last enabled row whose handle has the id, -1 when there is none.
int lastRowOfHandle(const QAbstractItemModel *model, unsigned int handleId, int itemRole)
{
    int found = -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        ZrWindowManagerWindowListModelItem *item = itemOf(model->index(row, 0), itemRole);
        if (item && item->isEnabled() && item->handle() && item->handle()->handleId() == handleId)
            found = row;
    }
    return found;
}

// One of the three views: the settings they share.
void setUpView(ZrTableView *view, const QFont &font)
{
    view->setShowGrid(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setFont(font);
    view->setFrameStyle(0);
    view->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

// Must run after setModel: column 0 has to exist before its resize mode can be set.
void setUpViewWithModel(ZrTableView *view)
{
    view->setSortingEnabled(true);
    view->setTextElideMode(Qt::ElideRight);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resizeColumnsToContents();
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
}

} // namespace

ZrVisualWindowSwitcher::ZrVisualWindowSwitcher(QObject *parent,
                                               const std::shared_ptr<ZrWindowManager> &windowManager)
    : ZrWindowSwitcher(parent)
    , m_windowManager(windowManager)
{
    const Qt::WindowFlags flags = Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                  | Qt::WindowDoesNotAcceptFocus;
    // The popup has no parent, so the destructor must delete it.
    m_popup = new ZrFrame(nullptr, flags);
    m_popup->setLineWidth(0);
    m_popup->setMidLineWidth(0);
    m_popup->setFrameShape(QFrame::StyledPanel);
    m_popup->setFrameShadow(QFrame::Plain);
    const int frameMargin = ZrHighDpi::getDpiAdjustedMargin(2, m_popup);
    m_popup->setContentsMargins(frameMargin, frameMargin, frameMargin, frameMargin);
    m_popup->setWindowTitle(switcherText("Window switcher"));

    QFont font = m_popup->font();
    // pointSizeF is -1 for a font sized in pixels, which is then left as it is; 10 points become
    // 14.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.4);
    m_popup->setFont(font);

    auto *layout = new ZrVBoxLayout;
    layout->setContentsMargins(ZrHighDpi::getDpiAdjustedMargin(2, layout), 0,
                               ZrHighDpi::getDpiAdjustedMargin(2, layout),
                               ZrHighDpi::getDpiAdjustedMargin(2, layout));
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(2, layout));

    auto *title = new ZrLabel(switcherText("Window switcher"), m_popup);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    title->setMargin(0);
    title->setFont(font);
    layout->addWidget(title);

    m_listView = new ZrTableView(m_popup);
    setUpView(m_listView, font);
    ZrWindowManagerWindowListSortFilterModel *listModel = m_windowManager->createWindowListModel(this);
    // This role is used for the other two models as well, so they must answer with their items
    // under the same number.
    m_filterRole = listModel->filterRole();
    m_listView->setModel(listModel);
    setUpViewWithModel(m_listView);
    m_listView->hide();
    connect(m_listView, &ZrTableView::clicked, this, &ZrVisualWindowSwitcher::windowSelected);

    auto *columns = new ZrHBoxLayout;
    columns->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(0, columns));
    columns->addWidget(m_listView, 10);

    m_mainWindowsView = new ZrTableView(m_popup);
    setUpView(m_mainWindowsView, font);
    m_mainWindowsView->setModel(m_windowManager->createWindowSwitcherMainWindowModel(this));
    setUpViewWithModel(m_mainWindowsView);
    columns->addWidget(m_mainWindowsView, 10);

    m_docksAndTabsView = new ZrTableView(m_popup);
    setUpView(m_docksAndTabsView, font);
    ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel *docksModel
        = m_windowManager->createWindowSwitcherDocksAndTabsModel(this);
    m_docksAndTabsView->setModel(docksModel);
    setUpViewWithModel(m_docksAndTabsView);
    columns->addWidget(m_docksAndTabsView, 10);

    // The right column shows the docks and tabs of the main window selected on the left.
    connect(m_mainWindowsView, &ZrTableView::currentRowChanged, this,
            [docksModel, itemRole = m_filterRole](const QModelIndex &current, const QModelIndex &) {
                // A row without an item or handle leaves the last filter in place.
                ZrWindowManagerWindowListModelItem *item = itemOf(current, itemRole);
                if (item && item->handle())
                    docksModel->setShowOnlyDocksAndTabsFilterForHandle(item->handle()->handleId());
            });

    layout->addLayout(columns, 10);

    const QString hintText = switcherText("[TAB] or [DOWN]: next window - [SHIFT]+[TAB] or [UP]: "
                                          "previous window - release [CTRL]: activates the selected "
                                          "window");
    auto *hint = new ZrLabel(hintText, m_popup);
    // The hint is one long line; its width plus an allowance is the least width
    // calculateAndSetSwitcherWindowGeometry gives the list.
    m_minimumWidth = QFontMetrics(hint->font()).horizontalAdvance(hintText)
                     + ZrHighDpi::getDpiAdjustedWidth(300, m_popup);
    hint->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    hint->setMargin(0);
    hint->setFont(font);
    layout->addWidget(hint);

    m_popup->setLayout(layout);
    m_popup->updateGeometry();
    m_popup->installEventFilter(this);

    // Comes last, as it needs all three tables and m_filterRole.
    setActiveView(0);
}

ZrVisualWindowSwitcher::~ZrVisualWindowSwitcher()
{
    // The views' models are children of this object: the popup goes first, quietly.
    m_popup->removeEventFilter(this);
    delete m_popup;
}

// Losing focus, being hidden or being deactivated ends the switching, whatever caused it. The
// event itself is not consumed; the base class lets it go on to the popup.
bool ZrVisualWindowSwitcher::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        cancelSwitcher();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ZrVisualWindowSwitcher::startSwitcher(ZrWindowSwitcher::Direction direction)
{
    // Sizes come first, so that the popup appears at its final place and size.
    calculateAndSetSwitcherWindowGeometry();
    ZrTableView *view = getActiveListView();
    if (view) {
        view->setFocus();
        // The search starts beside row 0: with four enabled rows, forward selects row 1 and
        // backward wraps round to row 3. If no other row is enabled, row 0 itself is selected.
        QModelIndex index = view->model()->index(0, 0);
        index = direction == Direction::backward ? getPreviousEnabledRowIndex(index)
                                                 : getNextEnabledRowIndex(index);
        if (index.isValid())
            view->setCurrentIndex(index);
    }
    // Two column mode lasts from one start to the next, but it reopens on the main windows column
    // and falls back to the list when no dock window is left.
    if (isTwoColumnModeAktiv())
        setActiveView(hasDocksOrTabs() ? 1 : 0);
    m_popup->show();
    emit switcherStarted();
}

void ZrVisualWindowSwitcher::releaseSwitcher()
{
    // With no current row the item is null, so windowSelected only closes the popup.
    windowSelected(currentActiveViewIndex());
}

void ZrVisualWindowSwitcher::cancelSwitcher()
{
    m_popup->hide();
    emit switcherStopped();
}

void ZrVisualWindowSwitcher::nextWindow()
{
    const QModelIndex current = currentActiveViewIndex();
    if (!current.isValid())
        return;
    const QModelIndex next = getNextEnabledRowIndex(current);
    // Without another enabled row the search gives back the current one, and the selection stays.
    if (next.isValid() && next != current)
        getActiveListView()->setCurrentIndex(next);
}

void ZrVisualWindowSwitcher::previousWindow()
{
    const QModelIndex current = currentActiveViewIndex();
    if (!current.isValid())
        return;
    const QModelIndex previous = getPreviousEnabledRowIndex(current);
    if (previous.isValid() && previous != current)
        getActiveListView()->setCurrentIndex(previous);
}

void ZrVisualWindowSwitcher::handleKeyLeftPressed()
{
    if (m_activeViewId != 0)
        setActiveView(m_activeViewId - 1);
}

void ZrVisualWindowSwitcher::handleKeyRightPressed()
{
    // The docks column is entered only if it has rows for the selected main window; the two column
    // mode only if some dock window exists at all.
    if (m_activeViewId == 1) {
        if (m_docksAndTabsView->model()->rowCount() > 0)
            setActiveView(2);
    } else if (m_activeViewId == 0) {
        if (hasDocksOrTabs())
            setActiveView(1);
    }
}

void ZrVisualWindowSwitcher::windowSelected(const QModelIndex &index)
{
    // The popup goes away before the item's window is activated, and an index without an item
    // still closes the switcher.
    m_popup->hide();
    ZrWindowManagerWindowListModelItem *item = itemOf(index, m_filterRole);
    if (item)
        item->activate();
    emit switcherStopped();
}

void ZrVisualWindowSwitcher::toggleMode()
{
    setTwoColumnModeAktiv(!isTwoColumnModeAktiv());
}

bool ZrVisualWindowSwitcher::isTwoColumnModeAktiv()
{
    // Views 1 and 2 are the two columns of one mode, so any id but 0 counts.
    return m_activeViewId != 0;
}

void ZrVisualWindowSwitcher::setTwoColumnModeAktiv(bool on)
{
    // An unchanged mode keeps the view, so view 2 does not jump back to 1.
    if (on != isTwoColumnModeAktiv())
        setActiveView(on ? 1 : 0);
}

int ZrVisualWindowSwitcher::activeViewId() const
{
    return m_activeViewId;
}

ZrTableView *ZrVisualWindowSwitcher::getListView(int id) const
{
    switch (id) {
    case 0:
        return m_listView;
    case 1:
        return m_mainWindowsView;
    case 2:
        return m_docksAndTabsView;
    default:
        return nullptr;
    }
}

ZrTableView *ZrVisualWindowSwitcher::getActiveListView() const
{
    return getListView(m_activeViewId);
}

QModelIndex ZrVisualWindowSwitcher::currentActiveViewIndex() const
{
    ZrTableView *view = getActiveListView();
    return view ? view->currentIndex() : QModelIndex();
}

ZrWindowManagerWindowListModelItem *ZrVisualWindowSwitcher::currentActiveViewItem() const
{
    return itemOf(currentActiveViewIndex(), m_filterRole);
}

QModelIndex ZrVisualWindowSwitcher::docksAndTabsCurrentIndex() const
{
    return m_docksAndTabsView->currentIndex();
}

ZrWindowManagerWindowListModelItem *ZrVisualWindowSwitcher::docksAndTabsCurrentItem() const
{
    return itemOf(docksAndTabsCurrentIndex(), m_filterRole);
}

bool ZrVisualWindowSwitcher::hasDocksOrTabs() const
{
    // Searches the full list, not the docks table, which is filtered to one main window.
    const QAbstractItemModel *model = m_listView->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        ZrWindowManagerWindowListModelItem *item = itemOf(model->index(row, 0), m_filterRole);
        if (item && item->isValid() && item->isDockWindow())
            return true;
    }
    return false;
}

QModelIndex ZrVisualWindowSwitcher::getNextEnabledRowIndex(const QModelIndex &start) const
{
    return enabledRowIndex(start, 1);
}

QModelIndex ZrVisualWindowSwitcher::getPreviousEnabledRowIndex(const QModelIndex &start) const
{
    return enabledRowIndex(start, -1);
}

QModelIndex ZrVisualWindowSwitcher::enabledRowIndex(const QModelIndex &start, int step) const
{
    ZrTableView *view = getActiveListView();
    if (!view)
        return start;
    const QAbstractItemModel *model = view->model();
    const int rows = model->rowCount();
    // Without a start, the scan begins at the first row going down and at the last going up.
    const int startRow = start.isValid() ? start.row() : (step > 0 ? -1 : rows);
    for (int distance = 1; distance <= rows; ++distance) {
        // C++ keeps the sign in %, so rows is added before the second %: with 5 rows, going up
        // from row 0 gives -1 % 5 = -1, then 4; going down from row 4 gives 5 % 5 = 0. With no
        // rows the loop body does not run, so there is no division by zero.
        const int row = ((startRow + step * distance) % rows + rows) % rows;
        // A full turn ends at the start, which is then returned even if it is disabled itself.
        if (row == startRow)
            break;
        if (isEnabledRow(model, row, m_filterRole))
            return model->index(row, 0);
    }
    return start;
}

int ZrVisualWindowSwitcher::getOneColumnMaxTitleLength() const
{
    return widestListTitle(false) + ZrHighDpi::getDpiAdjustedWidth(100, m_popup);
}

int ZrVisualWindowSwitcher::getDockWindowsMaxTitleLength() const
{
    return widestListTitle(true) + ZrHighDpi::getDpiAdjustedWidth(50, m_popup);
}

int ZrVisualWindowSwitcher::widestListTitle(bool docksOnly) const
{
    const QFontMetrics metrics(m_listView->font());
    const QAbstractItemModel *model = m_listView->model();
    int widest = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        QString title;
        // For docks the item's own title is measured, for the full list the text the table
        // displays.
        if (docksOnly) {
            ZrWindowManagerWindowListModelItem *item = itemOf(index, m_filterRole);
            if (!item || !item->isDockWindow())
                continue;
            title = item->title();
        } else {
            title = index.data(Qt::DisplayRole).toString();
        }
        widest = std::max(widest, metrics.horizontalAdvance(title));
    }
    return widest;
}

void ZrVisualWindowSwitcher::calculateAndSetSwitcherWindowGeometry()
{
    // Without an active window the screen under the cursor is used, and without that the first
    // one.
    QScreen *screen = nullptr;
    if (QWidget *active = QApplication::activeWindow())
        screen = active->screen();
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    QRect reference = screen ? screen->availableGeometry() : QRect();
    if (reference.isNull() && !QGuiApplication::screens().isEmpty())
        reference = QGuiApplication::screens().first()->availableGeometry();

    const int oneColumnWidth = std::max(getOneColumnMaxTitleLength(), m_minimumWidth);
    const int height = reference.height() / 3;

    m_listView->setFixedSize(oneColumnWidth, height);
    m_listView->resizeColumnsToContents();
    m_listView->updateGeometry();

    const int dockWidth = getDockWindowsMaxTitleLength();
    // The columns share the list's width, so both modes take the same room: 900 with 300 for docks
    // leaves 600 for main windows.
    m_mainWindowsView->setFixedSize(oneColumnWidth - dockWidth, height);
    m_mainWindowsView->resizeColumnsToContents();
    m_mainWindowsView->updateGeometry();
    m_docksAndTabsView->setFixedSize(dockWidth, height);
    m_docksAndTabsView->resizeColumnsToContents();
    m_docksAndTabsView->updateGeometry();

    // The layout must take up the new table sizes before the frame is measured, or the popup would
    // be centred by its old size. A frame 800 wide around centre x 959 starts at 559.
    m_popup->layout()->activate();
    m_popup->adjustSize();
    m_popup->updateGeometry();
    const QRect frame = m_popup->frameGeometry();
    const QPoint centre = reference.center();
    m_popup->move(centre.x() - frame.width() / 2, centre.y() - frame.height() / 2);
}

void ZrVisualWindowSwitcher::setActiveView(int id)
{
    const int oldId = m_activeViewId;
    // Read before m_activeViewId changes, because the current item is looked up in the view that
    // is still active.
    ZrWindowManagerWindowListModelItem *remembered = currentActiveViewItem();
    m_activeViewId = id;
    if (id != 0) {
        // Moves between the two columns pass here too: from 1 to 2 the first docks row becomes
        // current, from 2 to 1 a dock keeps itself and its logical parent selected.
        if (remembered)
            setCurrentIndexAtTwoColumnView(remembered->handle());
        m_listView->hide();
        m_mainWindowsView->show();
        m_docksAndTabsView->show();
    } else {
        // Coming back from the main windows column, the dock selected on the right wins over the
        // main window, so the list marks the closer match.
        if (oldId == 1) {
            ZrWindowManagerWindowListModelItem *item = docksAndTabsCurrentItem();
            if (!item)
                item = remembered;
            if (item && item->handle())
                setCurrentIndexAtAllInOnListView(item->handle()->handleId());
        }
        m_mainWindowsView->hide();
        m_docksAndTabsView->hide();
        m_listView->show();
    }
    if (ZrTableView *view = getListView(id))
        view->setFocus();
}

void ZrVisualWindowSwitcher::setCurrentIndexAtAllInOnListView(unsigned int handleId)
{
    const QAbstractItemModel *model = m_listView->model();
    // A handle that is not listed or is disabled leaves the selection as it was.
    const int row = lastRowOfHandle(model, handleId, m_filterRole);
    if (row >= 0)
        m_listView->setCurrentIndex(model->index(row, 0));
}

void ZrVisualWindowSwitcher::setCurrentIndexAtTwoColumnView(
    const std::shared_ptr<ZrGlobalWindowHandle> &handle)
{
    if (!handle)
        return;
    // A dock selects its parent on the left and itself on the right; any other window is looked up
    // on the left only.
    ZrGlobalWindowHandle::Pointer mainHandle = handle;
    ZrGlobalWindowHandle::Pointer childHandle;
    if (handle->isDockWindow()) {
        mainHandle = handle->logicalParent();
        childHandle = handle;
    }

    const QAbstractItemModel *mainModel = m_mainWindowsView->model();
    int mainRow = mainHandle ? lastRowOfHandle(mainModel, mainHandle->handleId(), m_filterRole) : -1;
    // Falls back to the first row when the handle is not found.
    if (mainRow < 0 && mainModel->rowCount() > 0)
        mainRow = 0;
    // The left table goes first: its row change filters the docks model, whose rows are searched
    // below.
    if (mainRow >= 0)
        m_mainWindowsView->setCurrentIndex(mainModel->index(mainRow, 0));

    const QAbstractItemModel *docksModel = m_docksAndTabsView->model();
    int childRow = childHandle ? lastRowOfHandle(docksModel, childHandle->handleId(), m_filterRole) : -1;
    if (childRow < 0 && docksModel->rowCount() > 0)
        childRow = 0;
    // An empty docks table gets an invalid index, so no stale dock stays current.
    m_docksAndTabsView->setCurrentIndex(childRow >= 0 ? docksModel->index(childRow, 0)
                                                      : QModelIndex());
}

int ZrVisualWindowSwitcher::windowCount() const
{
    // Counts the rows of the one column list in both modes.
    return m_listView->model()->rowCount();
}
