/*
 * Shows elapsed seconds beside a title. A timer triggers the refresh, but the number comes from
 * the start time, so late or missed ticks add no error.
 */
#include "ZrStopWatchLabelWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

ZrStopWatchLabelWidget::ZrStopWatchLabelWidget(QWidget *parent)
    : ZrWidget(parent)
    , m_startTime(QDateTime::currentDateTime())
    , m_titleLabel(new QLabel(this))
    , m_timeLabel(new QLabel(this))
    , m_refreshTimer(new QTimer(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_timeLabel);
    connect(m_refreshTimer, &QTimer::timeout, this, &ZrStopWatchLabelWidget::refreshDisplay);
    // The time label stays empty until the first timeout or a call to resetTime().
    m_refreshTimer->start(1000);
}

ZrStopWatchLabelWidget::~ZrStopWatchLabelWidget() = default;

void ZrStopWatchLabelWidget::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

void ZrStopWatchLabelWidget::resetTime()
{
    m_startTime = QDateTime::currentDateTime();
    refreshDisplay();
}

void ZrStopWatchLabelWidget::refreshDisplay()
{
    // Wall-clock time is used, so a change of the system clock shifts the count.
    const qint64 seconds = m_startTime.secsTo(QDateTime::currentDateTime());
    m_timeLabel->setText(QStringLiteral("%1 %2").arg(seconds).arg(tr("seconds")));
}
