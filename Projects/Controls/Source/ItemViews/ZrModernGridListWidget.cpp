/*
 * Stacks a search bar, a separator line and a tree view without gaps and forwards most calls to
 * one of them. Data reaches the view either directly from the model or through the proxy, and only
 * in the second case is the search bar attached to something it can filter. The model and proxy
 * may be set in either order, because the setter called second completes the wiring. Signals and
 * getCurrentIndex() speak in indexes of whatever model the view shows.
 */
#include "ZrModernGridListWidget.h"

#include "ZrAction.h"
#include "ZrHeaderView.h"
#include "ZrHighDpi.h"
#include "ZrLineEditFrame.h"
#include "ZrModernGridLineWidget.h"
#include "ZrModernGridSearchBar.h"
#include "ZrModernGridView.h"
#include "ZrVBoxLayout.h"

#include <QKeyEvent>
#include <QSortFilterProxyModel>

namespace {

constexpr int kDefaultWidth = 460;

} // namespace

ZrModernGridListWidget::ZrModernGridListWidget(QWidget *parent, Qt::WindowFlags flags)
    : ZrFrame(parent, flags)
{
    setContentsMargins(0, 0, 0, 0);
    setFrameStyle(QFrame::StyledPanel);

    // The parts are created without a parent; setLayout() below makes them children of this
    // widget, which then deletes them.
    m_view = new ZrModernGridView();
    m_view->setSortingEnabled(false);
    // With this policy the actions added to the view form its context menu; addStockAction()
    // relies on it.
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_view->setFrameStyle(QFrame::NoFrame);
    m_view->setAlternatingRowColors(true);
    m_view->header()->setStretchLastSection(true);

    m_searchBar = new ZrModernGridSearchBar();
    m_searchBar->setFrameStyle(QFrame::NoFrame);

    m_line = new ZrModernGridLineWidget();

    auto *layout = new ZrVBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_searchBar);
    layout->addWidget(m_line);
    layout->addWidget(m_view);
    setLayout(layout);

    connect(m_view, &QAbstractItemView::doubleClicked, this, &ZrModernGridListWidget::doubleClicked);
}

ZrModernGridListWidget::~ZrModernGridListWidget() = default;

// Rewires the whole chain each time: the proxy gets its source first, then the view gets the
// proxy, then the search bar is attached to both. The connection for the current item is renewed
// last, because a view that receives a different model also receives a new selection model.
void ZrModernGridListWidget::setModel(QAbstractItemModel *model)
{
    m_model = model;
    if (m_proxy) {
        m_proxy->setSourceModel(model);
        m_view->setModel(m_proxy);
        m_searchBar->attach(m_proxy, m_view, ZrModernGridSearchBar::Unchanged);
    } else {
        m_view->setModel(model);
    }
    // The view keeps its selection model when it gets the same model again: connect once.
    disconnect(m_currentChanged);
    if (QItemSelectionModel *selection = m_view->selectionModel())
        m_currentChanged = connect(selection, &QItemSelectionModel::currentChanged, this,
                                   [this](const QModelIndex &current) { emit currentIndexChanged(current); });
}

// Without a model the proxy is only remembered, and the later setModel() puts it to use. With one,
// setModel() runs again so that the view switches to the new chain.
void ZrModernGridListWidget::setProxyModel(QSortFilterProxyModel *proxy)
{
    m_proxy = proxy;
    if (m_model)
        setModel(m_model);
}

QAbstractItemModel *ZrModernGridListWidget::getModel() const
{
    return m_model;
}

QSortFilterProxyModel *ZrModernGridListWidget::getProxyModel() const
{
    return m_proxy;
}

QAbstractItemModel *ZrModernGridListWidget::getViewModel() const
{
    return m_view->model();
}

ZrModernGridView *ZrModernGridListWidget::getView() const
{
    return m_view;
}

ZrModernGridSearchBar *ZrModernGridListWidget::getSearchBar() const
{
    return m_searchBar;
}

ZrLineEditFrame *ZrModernGridListWidget::getSearchEdit() const
{
    return m_searchBar->getSearchEdit();
}

QString ZrModernGridListWidget::getLabelText() const
{
    return m_searchBar->getLabelText();
}

QModelIndex ZrModernGridListWidget::getCurrentIndex() const
{
    const QModelIndex current = m_view->currentIndex();
    // Moves to column 0 of the same row, so callers get one index per item: a current cell at row
    // 3, column 2 yields row 3, column 0.
    return current.isValid() ? current.sibling(current.row(), 0) : QModelIndex();
}

// The row counts top-level rows as the view shows them, after the proxy's filtering and sorting.
// To select by a position in the source model, use setSelectedIndex().
void ZrModernGridListWidget::setCurrentIndex(int row)
{
    QAbstractItemModel *viewModel = m_view->model();
    m_view->setCurrentIndex(viewModel ? viewModel->index(row, 0) : QModelIndex());
}

void ZrModernGridListWidget::setSelectedIndex(const QModelIndex &index)
{
    // An item that the proxy filters out maps to an invalid index, so the view is then left
    // without a current item.
    m_view->setCurrentIndex(m_proxy ? m_proxy->mapFromSource(index) : index);
}

// Row and parent refer to the view's model; a proxy in between translates them to the source. The
// result is false without a model or when the model refuses.
bool ZrModernGridListWidget::removeRow(int row, const QModelIndex &parent)
{
    QAbstractItemModel *viewModel = m_view->model();
    return viewModel && viewModel->removeRow(row, parent);
}

// Unlike setSelectedIndex(), this expects an index of the view's model, such as the one from
// getCurrentIndex().
bool ZrModernGridListWidget::setData(const QModelIndex &index, const QVariant &value, int role)
{
    QAbstractItemModel *viewModel = m_view->model();
    return viewModel && viewModel->setData(index, value, role);
}

// The search edit creates the action, and the same object is then added to the view, so one action
// serves both the search field and the context menu. A null result is passed on without touching
// the view.
ZrAction *ZrModernGridListWidget::addStockAction(ZrStockAction kind)
{
    ZrAction *action = getSearchEdit()->addStockAction(kind);
    if (action)
        m_view->addAction(action);
    return action;
}

ZrAction *ZrModernGridListWidget::getStockAction(ZrStockAction kind) const
{
    return getSearchEdit()->getStockAction(kind);
}

void ZrModernGridListWidget::setHeaderViewVisible(bool visible)
{
    m_view->header()->setVisible(visible);
}

// Uses the view's ZrHeaderView when there is one and the plain header otherwise. Both calls ask
// for the hidden state, hence the negation.
void ZrModernGridListWidget::setSectionVisible(int section, bool visible)
{
    if (ZrHeaderView *header = m_view->headerView())
        header->setSectionHidden(section, !visible);
    else
        m_view->header()->setSectionHidden(section, !visible);
}

void ZrModernGridListWidget::setSectionsVisible(const QList<int> &sections, bool visible)
{
    for (int section : sections)
        setSectionVisible(section, visible);
}

void ZrModernGridListWidget::setSectionResizeMode(int section, QHeaderView::ResizeMode mode)
{
    m_view->header()->setSectionResizeMode(section, mode);
}

void ZrModernGridListWidget::setSectionResizeMode(QHeaderView::ResizeMode mode)
{
    m_view->header()->setSectionResizeMode(mode);
}

void ZrModernGridListWidget::setStretchLastSection(bool stretch)
{
    m_view->header()->setStretchLastSection(stretch);
}

void ZrModernGridListWidget::resizeSectionDpiAware(int section, int width)
{
    m_view->header()->resizeSection(section, ZrHighDpi::getDpiAdjustedWidth(width, m_view->header()));
}

void ZrModernGridListWidget::resizeSectionToContent(int column)
{
    m_view->resizeColumnToContents(column);
}

void ZrModernGridListWidget::setShowGrid(bool show)
{
    m_view->setShowGrid(show);
}

void ZrModernGridListWidget::setRootIsDecorated(bool show)
{
    m_view->setRootIsDecorated(show);
}

void ZrModernGridListWidget::setIndentation(int indentation)
{
    m_view->setIndentation(indentation);
}

void ZrModernGridListWidget::setAlternatingRowColors(bool enable)
{
    m_view->setAlternatingRowColors(enable);
}

void ZrModernGridListWidget::scrollToBottom()
{
    m_view->scrollToBottom();
}

void ZrModernGridListWidget::expandAll()
{
    m_view->expandAll();
}

void ZrModernGridListWidget::setSearchFrameVisible(bool visible)
{
    m_searchBar->setVisible(visible);
    // The separator goes with the search bar; left alone it would draw a line above the view with
    // nothing to separate.
    m_line->setVisible(visible);
}

void ZrModernGridListWidget::focusSearchLineEdit()
{
    m_searchBar->focusSearchLineEdit();
}

void ZrModernGridListWidget::setLabelText(const QString &text)
{
    m_searchBar->setLabelText(text);
}

void ZrModernGridListWidget::setLabelFixedWidth(int width)
{
    m_searchBar->setLabelFixedWidth(width);
}

void ZrModernGridListWidget::setLabelMinimumWidth(int width)
{
    m_searchBar->setLabelMinimumWidth(width);
}

void ZrModernGridListWidget::setDpiAwareLabelMinimumWidth(int width)
{
    m_searchBar->setDpiAwareLabelMinimumWidth(width);
}

void ZrModernGridListWidget::setLabelContentsMargins(const QMargins &margins)
{
    m_searchBar->setLabelContentsMargins(margins);
}

void ZrModernGridListWidget::setCustomSizeHint(const QSize &size)
{
    m_customSizeHint = size;
}

// A custom hint replaces width and height together. Otherwise the height comes from the base class
// and only the width is replaced, by the default adjusted for DPI.
QSize ZrModernGridListWidget::sizeHint() const
{
    if (m_customSizeHint)
        return *m_customSizeHint;
    QSize hint = ZrFrame::sizeHint();
    hint.setWidth(ZrHighDpi::getDpiAdjustedWidth(kDefaultWidth));
    return hint;
}

// Reached when the focused child leaves the key unhandled. A plain Return is consumed here, so it
// does not travel on to a parent such as a dialog; with Shift or Ctrl held it takes the normal
// path.
void ZrModernGridListWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit returnPressed();
        event->accept();
        return;
    }
    ZrFrame::keyPressEvent(event);
}
