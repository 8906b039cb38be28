/*
 * Edits a business year through three combo boxes. The held copy is updated at each selection
 * change, so the getter can return it without reading the lists. The constructor builds the
 * layout, fills the lists from the held record and only then connects them. After that, a change
 * of month rebuilds the day list and with it resets the day.
 */
#include "ZrBusinessYearView.h"

#include "ZrComboBox.h"
#include "ZrGroupBox.h"
#include "ZrHBoxLayout.h"
#include "ZrLabel.h"
#include "ZrVBoxLayout.h"

#include <QDate>
#include <QLocale>

ZrBusinessYearView::ZrBusinessYearView(ZrBusinessYear year, QWidget *parent)
    : ZrWidget(parent)
    , m_year(std::move(year))
    , m_yearList(new ZrComboBox(nullptr))
    , m_monthList(new ZrComboBox(nullptr))
    , m_dayList(new ZrComboBox(nullptr))
    , m_yearGroup(new ZrGroupBox(nullptr))
    , m_changeGroup(new ZrGroupBox(nullptr))
    , m_yearLabel(new ZrLabel(nullptr))
    , m_dayLabel(new ZrLabel(nullptr))
    , m_monthLabel(new ZrLabel(nullptr))
{
    createLayout();
    init();
    retranslateUi();
}

void ZrBusinessYearView::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Disabling the view disables the lists inside it as well.
    setEnabled(!readOnly);
}

void ZrBusinessYearView::retranslateUi()
{
    ZrWidget::retranslateUi();
    m_yearGroup->setTitle(tr("Business year"));
    m_changeGroup->setTitle(tr("Business year change"));
    m_yearLabel->setText(tr("Year"));
    m_dayLabel->setText(tr("Day"));
    m_monthLabel->setText(tr("Month"));
}

void ZrBusinessYearView::firstShowEvent(QShowEvent *event)
{
    ZrWidget::firstShowEvent(event);
    // The three lists line up at the month list's width, widened where a list needs more to show
    // its entries whole.
    const int width = qMax(m_monthList->width(),
                           qMax(m_yearList->minimumSizeHint().width(), m_dayList->minimumSizeHint().width()));
    m_yearList->setFixedWidth(width);
    m_dayList->setFixedWidth(width);
    m_monthList->setMinimumWidth(width);
    // Lay out again now rather than on the posted layout requests, which come after the first
    // paint: the view grows where it must, then the groups place the lists inside themselves.
    layout()->activate();
    m_yearGroup->layout()->activate();
    m_changeGroup->layout()->activate();
}

void ZrBusinessYearView::notifyYearChanged(int)
{
    // Reads the entry's data rather than its row, because the first listed year varies with the
    // record and the current date.
    m_year.setBusinessYear(m_yearList->currentData().toInt());
}

void ZrBusinessYearView::notifyMonthChanged(int index)
{
    // The rows run from January without gaps, so row 0 is month 1; a cleared selection (-1) gives
    // 0, the unset value.
    m_year.setChangeMonth(index + 1);
    // Clearing and refilling runs notifyDayChanged, which leaves the first day selected.
    m_dayList->clear();
    // Going from 31 March to April, the clearing sets the day to 0, the first added entry becomes
    // current and sets it to 1, and the closing selection in fillComboBoxDay finds that 1 again.
    fillComboBoxDay(m_year.getChangeMonth());
}

void ZrBusinessYearView::notifyDayChanged(int index)
{
    m_year.setChangeDay(index + 1);
}

void ZrBusinessYearView::createLayout()
{
    auto *yearLayout = new ZrHBoxLayout(nullptr);
    yearLayout->addWidget(m_yearLabel);
    yearLayout->addWidget(m_yearList);
    m_yearGroup->setLayout(yearLayout);

    auto *dayLayout = new ZrHBoxLayout(nullptr);
    dayLayout->addWidget(m_dayLabel);
    dayLayout->addWidget(m_dayList);
    auto *monthLayout = new ZrHBoxLayout(nullptr);
    monthLayout->addWidget(m_monthLabel);
    monthLayout->addWidget(m_monthList);
    auto *changeLayout = new ZrVBoxLayout();
    changeLayout->addLayout(dayLayout);
    changeLayout->addLayout(monthLayout);
    m_changeGroup->setLayout(changeLayout);

    auto *layout = new ZrVBoxLayout();
    layout->addWidget(m_yearGroup);
    layout->addWidget(m_changeGroup);
    layout->addItem(new QSpacerItem(-1, -1, QSizePolicy::Expanding, QSizePolicy::Expanding));
    setLayout(layout);
}

void ZrBusinessYearView::init()
{
    fillComboBoxYear(m_year.getBusinessYearInteger());
    fillComboBoxMonth();
    fillComboBoxDay(m_year.getChangeMonth());
    // Connected only after filling: a combo box selects the first entry added to it, and with the
    // slots already connected that would overwrite the held year, month and day before they are
    // looked up.
    connect(m_yearList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZrBusinessYearView::notifyYearChanged);
    connect(m_monthList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZrBusinessYearView::notifyMonthChanged);
    connect(m_dayList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZrBusinessYearView::notifyDayChanged);
}

void ZrBusinessYearView::fillComboBoxYear(int year)
{
    m_yearList->clear();
    const int current = QDate::currentDate().year();
    // A record of 2022 opened in 2024 lists 2022 to 2025, and a record of 2026 lists 2024 to 2027,
    // so the stored year has an entry in both directions.
    const int last = qMax(current, year) + 1;
    for (int value = qMin(current, year); value <= last; ++value)
        m_yearList->addItem(QString::number(value), value);
    selectData(m_yearList, m_year.getBusinessYearInteger());
}

void ZrBusinessYearView::fillComboBoxMonth()
{
    const QLocale locale = QLocale::system();
    for (int month = 1; month <= 12; ++month)
        m_monthList->addItem(locale.monthName(month, QLocale::LongFormat), month);
    selectData(m_monthList, m_year.getChangeMonth());
}

void ZrBusinessYearView::fillComboBoxDay(int month)
{
    int days = 31;
    if (month == 2)
        days = 28;
    else if (month == 4 || month == 6 || month == 9 || month == 11)
        days = 30;
    for (int day = 1; day <= days; ++day)
        m_dayList->addItem(QString::number(day), day);
    selectData(m_dayList, m_year.getChangeDay());
}

void ZrBusinessYearView::selectData(ZrComboBox *list, int value)
{
    // findData gives -1 for a value without an entry, such as an unset month 0; the list then
    // shows no selection in place of the first entry, which became current during filling.
    list->setCurrentIndex(list->findData(value));
}
