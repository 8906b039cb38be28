/*
 * Lets the user pick a time from an hour grid and a minute grid, where a click on a minute
 * completes the choice. The selection in the two views is the only record of the time: selectTime
 * writes it and currentTime reads it back. The detail button switches the minutes between steps of
 * 5 and single minutes, which changes the grid's shape, so the selection is restored and the
 * layout recomputed. The owner hears of a choice and of a new size through callbacks.
 */
#include "ZrTimeEditWidget.h"

#include "ZrHighDpi.h"
#include "ZrStockIcon.h"
#include "ZrTableView.h"
#include "ZrTimeEditTableModel.h"
#include "ZrToolButton.h"
#include "ZrVBoxLayout.h"

#include <QHeaderView>

ZrTimeEditWidget::ZrTimeEditWidget(QWidget *parent)
    : ZrWidget(parent)
{
    m_hoursView = createView(0);
    m_minutesView = createView(1);
    // The casts hold because createView installs this model type in each view.
    m_hoursModel = static_cast<ZrTimeEditTableModel *>(m_hoursView->model());
    m_minutesModel = static_cast<ZrTimeEditTableModel *>(m_minutesView->model());

    m_detailButton = new ZrToolButton;
    m_detailButton->setIcon(ZrStockIcon::arrow_short_bottom(16));
    m_detailButton->setAutoRaise(true);
    m_detailButton->setCheckable(true);

    auto *layout = new ZrVBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_hoursView);
    layout->addWidget(m_minutesView);
    layout->addWidget(m_detailButton);
    setLayout(layout);

    // Only the minutes are connected: a click on an hour just moves the selection, so the hour has
    // to be chosen first.
    connect(m_minutesView, &QAbstractItemView::clicked, this, &ZrTimeEditWidget::onMinuteClicked);
    connect(m_detailButton, &QAbstractButton::clicked, this, &ZrTimeEditWidget::toggleShowDetailed);

    setDpiAwareFixedWidth(300);
    updateLayout();
}

ZrTimeEditWidget::~ZrTimeEditWidget() = default;

ZrTableView *ZrTimeEditWidget::createView(int mode)
{
    auto *view = new ZrTableView;
    // As the view's child, the model is deleted with it.
    view->setModel(new ZrTimeEditTableModel(mode, view));
    view->setFrameStyle(0);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setGridStyle(Qt::SolidLine);
    // Two digits in a 25-pixel hour cell: clipped at worst, never replaced by an ellipsis.
    view->setTextElideMode(Qt::ElideNone);
    view->setStyleSheet(
        "QTableView::item:selected{background-color: palette(highlight); color: palette(highlightedText);};");
    for (QHeaderView *header : {view->horizontalHeader(), view->verticalHeader()}) {
        header->hide();
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    return view;
}

// Sizes cells to fill the width: at a scale of 1, 300 pixels give hour columns of 25, and minute
// columns of 50 or, in detail, 60. The integer division can leave a few pixels over at the right
// edge.
void ZrTimeEditWidget::updateLayout()
{
    // The tables get their width from the layout before their cells are sized.
    layout()->activate();
    const int rowHeight = ZrHighDpi::getDpiAdjustedHeight(20);
    for (ZrTableView *view : {m_hoursView, m_minutesView}) {
        const int columns = view->model()->columnCount();
        const int rows = view->model()->rowCount();
        // An unknown mode has no columns, and the division below would fail.
        if (columns > 0) {
            const int columnWidth = view->width() / columns;
            QHeaderView *header = view->horizontalHeader();
            // QHeaderView bounds a section by its minimum size, so the limit is set before the
            // sections are resized.
            header->setMinimumSectionSize(columnWidth);
            header->setMaximumSectionSize(columnWidth);
            header->setDefaultSectionSize(columnWidth);
            for (int column = 0; column < columns; ++column)
                header->resizeSection(column, columnWidth);
        }
        QHeaderView *header = view->verticalHeader();
        header->setMinimumSectionSize(rowHeight);
        header->setDefaultSectionSize(rowHeight);
        for (int row = 0; row < rows; ++row)
            header->resizeSection(row, rowHeight);
        // With the scroll bars off, every row has to fit: 2 rows take 40 pixels and 12 take 240,
        // before scaling.
        view->setFixedHeight(rowHeight * rows);
    }
    adjustSize();
    // Called last, when the widget has its final size, so the owner can fit its window to it.
    if (m_sizeChangedCallback)
        m_sizeChangedCallback();
}

// Runs the size callback on each show, even if no size has changed.
void ZrTimeEditWidget::showEvent(QShowEvent *event)
{
    ZrWidget::showEvent(event);
    updateLayout();
}

QTime ZrTimeEditWidget::currentTime() const
{
    // A view that gains focus makes its first cell current without selecting it: only a
    // selected current cell counts as chosen.
    const QModelIndex hour = m_hoursView->currentIndex();
    const QModelIndex minute = m_minutesView->currentIndex();
    if (!hour.isValid() || !minute.isValid() || !m_hoursView->selectionModel()->isSelected(hour)
        || !m_minutesView->selectionModel()->isSelected(minute))
        return QTime();
    // Without the flags, a cell that yields no value would read as 0 and pass for midnight or the
    // full hour.
    bool hourOk = false;
    bool minuteOk = false;
    const int h = hour.data(ZrTimeEditTableModel::ValueRole).toInt(&hourOk);
    const int m = minute.data(ZrTimeEditTableModel::ValueRole).toInt(&minuteOk);
    return hourOk && minuteOk ? QTime(h, m) : QTime();
}

// Finds both cells before touching either view, so a failure leaves the selection as it was. In
// steps of 5, 14:37 selects 14 and :35, and currentTime then returns 14:35.
bool ZrTimeEditWidget::selectTime(const QTime &time)
{
    if (!time.isValid())
        return false;
    const QModelIndex hour = m_hoursModel->indexOfTime(time);
    const QModelIndex minute = m_minutesModel->indexOfTime(time);
    if (!hour.isValid() || !minute.isValid())
        return false;
    // setCurrentIndex also selects the cell in a single-selection view, which currentTime
    // requires.
    m_hoursView->setCurrentIndex(hour);
    m_minutesView->setCurrentIndex(minute);
    return true;
}

bool ZrTimeEditWidget::isDetailed() const
{
    return m_minutesModel->mode() == 2;
}

bool ZrTimeEditWidget::setDetailed(bool on)
{
    // Read before setMode, whose reset clears the minute selection. Leaving detail with 14:37
    // chosen gives 14:35, and returning to detail does not bring the 37 back.
    const QTime remembered = currentTime();
    if (!m_minutesModel->setMode(on ? 2 : 1))
        return false;
    // A click has already flipped the button, but a call from code has not. setChecked emits no
    // clicked signal, so toggleShowDetailed is not entered again.
    m_detailButton->setChecked(on);
    m_detailButton->setIcon(on ? ZrStockIcon::arrow_short_up(16) : ZrStockIcon::arrow_short_bottom(16));
    selectTime(remembered);
    updateLayout();
    return true;
}

void ZrTimeEditWidget::toggleShowDetailed()
{
    setDetailed(!isDetailed());
}

// Replaces the previous callback; an empty function turns the notification off.
void ZrTimeEditWidget::setTimeSelectedCallback(std::function<void(const QTime &)> callback)
{
    m_timeSelectedCallback = std::move(callback);
}

void ZrTimeEditWidget::setSizeChangedCallback(std::function<void()> callback)
{
    m_sizeChangedCallback = std::move(callback);
}

// The time is invalid if no hour is selected, and receivers get it all the same. The callback
// comes last because it may close the window that holds this widget.
void ZrTimeEditWidget::onMinuteClicked()
{
    const QTime time = currentTime();
    emit timeChanged(time);
    if (m_timeSelectedCallback)
        m_timeSelectedCallback(time);
}
