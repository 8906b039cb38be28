/*
 * Edits a time span in two date-time editors, filled in directly or by a period chosen in a
 * selector. Every constructor runs build(), which creates the editors, sets them to the current
 * time and connects their change signals to this box. Through these signals a change of the start
 * can carry the end along, so code that sets both ends writes the start first.
 */
#include "ZrTimeFrameEdit.h"

#include "ZrDateTimeEdit.h"
#include "ZrGridLayout.h"
#include "ZrLabel.h"
#include "ZrTimeFrameSelector.h"

ZrTimeFrameEdit::ZrTimeFrameEdit(const QString &title, const QDateTime &from, const QDateTime &to, QWidget *parent)
    : ZrGroupBox(title, parent)
{
    build();
    m_fromEdit->setDateTime(from);
    m_toEdit->setDateTime(to);
}

ZrTimeFrameEdit::ZrTimeFrameEdit(const QString &title, QWidget *parent)
    : ZrGroupBox(title, parent)
{
    build();
}

ZrTimeFrameEdit::ZrTimeFrameEdit(QWidget *parent)
    : ZrGroupBox(parent)
{
    build();
}

ZrTimeFrameEdit::~ZrTimeFrameEdit() = default;

void ZrTimeFrameEdit::build()
{
    m_fromLabel = new ZrLabel;
    m_toLabel = new ZrLabel;
    m_fromEdit = new ZrDateTimeEdit(ZrDateTimeEdit::ModeDateTime);
    m_fromEdit->setDateModifiedBehaviour(ZrDateTimeEdit::SetTimeToBeginOfDay);
    m_toEdit = new ZrDateTimeEdit(ZrDateTimeEdit::ModeDateTime);
    m_toEdit->setDateModifiedBehaviour(ZrDateTimeEdit::SetTimeToEndOfDay);
    m_selector = new ZrTimeFrameSelector(ZrTimeFrameRangePast);

    // Set before the signals are connected below, so that these first values do not run the slots
    // and m_timeFromChangedBehaviour keeps its initial mode.
    const QDateTime now = QDateTime::currentDateTime();
    m_fromEdit->setDateTime(now);
    m_toEdit->setDateTime(now);

    auto *layout = new ZrGridLayout;
    setLayout(layout);
    layout->setDpiAwareContentsMargins(7, 7, 7, 7);
    layout->setDpiAwareSpacing(7);
    layout->addWidget(m_fromLabel, 0, 0);
    layout->addWidget(m_fromEdit, 0, 1);
    layout->addWidget(m_selector, 0, 2);
    layout->addWidget(m_toLabel, 1, 0);
    layout->addWidget(m_toEdit, 1, 1);
    setExpandOnChecking(true);

    connect(m_fromEdit, &ZrDateTimeEdit::dateTimeChanged, this, &ZrTimeFrameEdit::onFromDateTimeChanged);
    connect(m_toEdit, &ZrDateTimeEdit::dateTimeChanged, this, &ZrTimeFrameEdit::onToDateTimeChanged);
    connect(m_selector, &ZrTimeFrameSelector::timeFrameSelected, this, &ZrTimeFrameEdit::setDatePeriod);
    retranslateUi();
}

void ZrTimeFrameEdit::retranslateUi()
{
    ZrGroupBox::retranslateUi();
    m_fromLabel->setText(tr("From: "));
    m_toLabel->setText(tr("To: "));
}

void ZrTimeFrameEdit::setDatePeriod(QDate from, QDate to)
{
    const QDateTime first(from, ZrDateTimeEdit::TimeBeginOfDay);
    const QDateTime last(to, ZrDateTimeEdit::TimeEndOfDay);
    // Both editors are checked because getDateTime gives an invalid value for an unchecked one.
    // With AlwaysMoveTo and a period from 3 to 5 March, the new start may pull the end to 3 March;
    // the last line then puts it at 5 March.
    m_fromEdit->setChecked(true);
    m_fromEdit->setDateTime(first);
    m_toEdit->setChecked(true);
    m_toEdit->setDateTime(last);
}

void ZrTimeFrameEdit::setDateTime(ZrTimeFrame which, const QDateTime &value)
{
    if (which == TimeFrameTo)
        m_toEdit->setDateTime(value);
    else if (which == TimeFrameFrom)
        m_fromEdit->setDateTime(value);
}

QDateTime ZrTimeFrameEdit::getDateTime(ZrTimeFrame which) const
{
    // A value outside the enum picks no editor and gives an invalid QDateTime, as an unchecked
    // editor does.
    const ZrDateTimeEdit *edit = which == TimeFrameTo ? m_toEdit : which == TimeFrameFrom ? m_fromEdit : nullptr;
    return edit && edit->isChecked() ? edit->getDateTime() : QDateTime();
}

void ZrTimeFrameEdit::clear()
{
    m_fromEdit->clear();
    m_toEdit->clear();
    setChecked(false);
}

void ZrTimeFrameEdit::setTimeFromChangedBehaviour(ZrTimeFromChangedBehaviour behaviour)
{
    m_timeFromChangedBehaviour = behaviour;
}

ZrTimeFrameEdit::ZrTimeFromChangedBehaviour ZrTimeFrameEdit::getTimeFromChangedBehaviour() const
{
    return m_timeFromChangedBehaviour;
}

// A start of 4 May 10:30 puts the end at 4 May 23:59:59.999, even if the end was on a later day
// before.
void ZrTimeFrameEdit::onFromDateTimeChanged(QDateTime dateTime)
{
    if (m_timeFromChangedBehaviour != Independent)
        m_toEdit->setDateTime(QDateTime(dateTime.date(), ZrDateTimeEdit::TimeEndOfDay));
}

// Once the mode has become Independent here, it takes a call of setTimeFromChangedBehaviour to
// link the two again; AlwaysMoveTo is left alone.
void ZrTimeFrameEdit::onToDateTimeChanged(QDateTime)
{
    if (m_timeFromChangedBehaviour == MoveToUntilToChanged)
        m_timeFromChangedBehaviour = Independent;
}
