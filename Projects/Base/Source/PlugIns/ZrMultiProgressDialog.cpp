/*
 * Shows the progress of a task on two bars with counters and measures how long it runs. The owner
 * feeds in ranges, values and texts through the slots; a range too small to count in switches a
 * bar to its busy state. Showing the dialog starts the time measurement and hiding it stops it. A
 * cancel request is only signalled, so the dialog stays open until its owner hides it.
 */
#include "ZrMultiProgressDialog.h"

#include "ZrLabel.h"
#include "ZrProgressBar.h"
#include "ZrToolBarButton.h"
#include "ZrVBoxLayout.h"

#include <QGridLayout>

namespace {

ZrProgressBar *makeBar(QWidget *parent)
{
    auto *bar = new ZrProgressBar(parent);
    bar->setTextVisible(true);
    bar->setTextVisibleInResetState(true);
    bar->setAlignment(Qt::AlignCenter);
    return bar;
}

// A range from 0 to 0 is Qt's way of showing work of unknown length. setPrimaryProgressValue later
// reads this range back, finds a span of 0 and so keeps the bar busy until a real range is set.
void setBusy(ZrProgressBar *bar)
{
    bar->setRange(0, 0);
    bar->setValue(0);
}

} // namespace

ZrMultiProgressDialog::ZrMultiProgressDialog(Qt::WindowModality, QWidget *parent)
    : ZrWindow(parent, Qt::MSWindowsFixedSizeDialogHint, true, true)
    , m_primaryBar(makeBar(this))
    , m_secondaryBar(makeBar(this))
    , m_description(new ZrLabel(this))
    , m_primaryCounter(new ZrLabel(this))
    , m_secondaryCounter(new ZrLabel(this))
    , m_elapsedTime(new ZrLabel(this))
    , m_remainingTime(new ZrLabel(this))
{
    setAcceptOnEnter(false);
    setAcceptOnReturn(false);
    setRejectOnEscape(true);
    addStockToolButton(sbCancel);
    showHelpButton(false);

    m_primaryCounter->setObjectName(QStringLiteral("primaryCounter"));
    m_secondaryCounter->setObjectName(QStringLiteral("secondaryCounter"));
    m_description->setObjectName(QStringLiteral("description"));
    m_elapsedTime->setObjectName(QStringLiteral("elapsedTime"));
    m_remainingTime->setObjectName(QStringLiteral("remainingTime"));
    m_primaryBar->setObjectName(QStringLiteral("primaryBar"));
    m_secondaryBar->setObjectName(QStringLiteral("secondaryBar"));
    m_description->setAlignment(Qt::AlignCenter);
    // These three labels stay hidden until the owner sets a description or asks for the times.
    m_description->hide();
    m_elapsedTime->hide();
    m_remainingTime->hide();

    auto *grid = new QGridLayout;
    grid->setSpacing(7);
    grid->setContentsMargins(7, 7, 7, 7);
    grid->addWidget(m_description, 0, 0, 1, 2);
    grid->addWidget(m_primaryBar, 1, 0);
    grid->addWidget(m_primaryCounter, 1, 1);
    grid->addWidget(m_secondaryBar, 2, 0);
    grid->addWidget(m_secondaryCounter, 2, 1);
    grid->addWidget(m_elapsedTime, 3, 0, 1, 2);
    grid->addWidget(m_remainingTime, 4, 0, 1, 2);
    // Only the bar column takes up extra width; the counters keep to the size they need.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 0);
    addLayout(grid, 1);
    setMinimumWidth(400);
    // Fills in the translated label texts, so it has to run after the labels have been created.
    retranslateUi();
}

ZrMultiProgressDialog::~ZrMultiProgressDialog() = default;

void ZrMultiProgressDialog::retranslateUi()
{
    ZrWindow::retranslateUi();
    m_elapsedTime->setText(tr("Time elapsed: "));
    m_remainingTime->setText(tr("Time remaining: "));
}

void ZrMultiProgressDialog::setDescription(const QString &description)
{
    if (description.isEmpty()) {
        m_description->clear();
        m_description->hide();
    } else {
        m_description->setText(description);
        m_description->show();
    }
}

void ZrMultiProgressDialog::setDisableCancelButtonWhenClicked(bool disable)
{
    m_disableCancelWhenClicked = disable;
}

void ZrMultiProgressDialog::setShowElapsedTime(bool show)
{
    m_elapsedTime->setVisible(show);
}

void ZrMultiProgressDialog::setShowRemainingTime(bool show)
{
    m_remainingTime->setVisible(show);
}

// Integer division drops the remainders: 3725000 ms gives 1 hour, 62 % 60 = 2 minutes and 3725 %
// 60 = 5 seconds, shown as "1:2:5". Values from 1 to 999 ms give "0", not "-".
QString ZrMultiProgressDialog::formatMs(int milliseconds)
{
    if (milliseconds <= 0)
        return QStringLiteral("-");
    const int hours = milliseconds / 3600000;
    const int minutes = milliseconds / 60000 % 60;
    const int seconds = milliseconds / 1000 % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes).arg(seconds);
    if (minutes > 0)
        return QStringLiteral("%1:%2").arg(minutes).arg(seconds);
    return QString::number(seconds);
}

void ZrMultiProgressDialog::show()
{
    // An earlier cancel may have left the button disabled, see reject.
    if (ZrToolBarButton *cancel = stockToolButton(sbCancel))
        cancel->setEnabled(true);
    setVisible(true);
    // Each showing measures from zero. QWidget::show is not virtual, so a call through a QWidget
    // pointer would make the dialog visible without starting the timer.
    startTimer(true);
}

void ZrMultiProgressDialog::hide()
{
    // The time measured so far stays readable after the dialog is hidden.
    stopTimer();
    setVisible(false);
}

void ZrMultiProgressDialog::setProgress(ZrProgressBar *bar, ZrLabel *counter, int min, int max,
                                        int value, const QString &text)
{
    // Taken in 64 bits because the difference of two ints can overflow, as with -2000000000 and
    // 2000000000.
    const qint64 span = qint64(max) - min;
    if (span > 1) {
        // The counter is relative to the minimum: range 10 to 60 with value 25 shows "15/50". A
        // span of 1 or less counts as unknown and shows "-/-".
        counter->setText(QStringLiteral("%1/%2").arg(qint64(value) - min).arg(span));
        bar->setRange(min, max);
        bar->setValue(value);
    } else {
        counter->setText(QStringLiteral("-/-"));
        setBusy(bar);
    }
    // Set in both cases, so a busy bar carries its text too.
    bar->setFormat(text);
}

void ZrMultiProgressDialog::setPrimaryProgress(int aMin, int aMax, int aValue, QString aText)
{
    setProgress(m_primaryBar, m_primaryCounter, aMin, aMax, aValue, aText);
}

void ZrMultiProgressDialog::setSecondaryProgress(int aMin, int aMax, int aValue, QString aText)
{
    setProgress(m_secondaryBar, m_secondaryCounter, aMin, aMax, aValue, aText);
}

void ZrMultiProgressDialog::setPrimaryProgressRange(int min, int max)
{
    const qint64 span = qint64(max) - min;
    if (span > 1) {
        // The total is known but no value yet, so 10 to 60 shows "-/50" until
        // setPrimaryProgressValue fills in the first part. Any bar text is cleared.
        m_primaryCounter->setText(QStringLiteral("-/%1").arg(span));
        m_primaryBar->setRange(min, max);
    } else {
        m_primaryCounter->setText(QStringLiteral("-/-"));
        setBusy(m_primaryBar);
    }
    m_primaryBar->setFormat(QString());
}

void ZrMultiProgressDialog::setPrimaryProgressValue(int value)
{
    // The range comes from the bar itself, so it must have been set before; like the range setter,
    // this clears the bar text.
    const int min = m_primaryBar->minimum();
    const qint64 span = qint64(m_primaryBar->maximum()) - min;
    if (span > 1) {
        m_primaryCounter->setText(QStringLiteral("%1/%2").arg(qint64(value) - min).arg(span));
        m_primaryBar->setValue(value);
    } else {
        m_primaryCounter->setText(QStringLiteral("-/-"));
        setBusy(m_primaryBar);
    }
    m_primaryBar->setFormat(QString());
}

void ZrMultiProgressDialog::setPrimaryValue(int aValue)
{
    // Moves the bar alone; the counter keeps its text, unlike with setPrimaryProgressValue.
    m_primaryBar->setValue(aValue);
}

void ZrMultiProgressDialog::setSecondaryValue(int aValue)
{
    m_secondaryBar->setValue(aValue);
}

void ZrMultiProgressDialog::setPrimaryText(QString aText)
{
    m_primaryBar->setFormat(aText);
}

void ZrMultiProgressDialog::setSecondaryText(QString aText)
{
    m_secondaryBar->setFormat(aText);
}

void ZrMultiProgressDialog::setRemainingTime(int aValue)
{
    m_remainingMs = aValue;
    m_remainingTime->setText(tr("Time remaining: %1").arg(formatMs(aValue)));
}

void ZrMultiProgressDialog::startTimer(bool aResetTimer)
{
    // Passing false continues an earlier measurement. Stop the timer first: restarting a running
    // one drops the time since its last start from the total.
    if (aResetTimer)
        m_accumulatedMs = 0;
    m_timer.start();
}

void ZrMultiProgressDialog::stopTimer()
{
    // A second stop in a row adds nothing, and elapsed is not asked of an invalid timer.
    if (!m_timer.isValid())
        return;
    m_accumulatedMs += int(m_timer.elapsed());
    m_timer.invalidate();
}

int ZrMultiProgressDialog::getElapsedTime() const
{
    // Finished runs plus the current one: 3000 ms accumulated and 500 ms running give 3500.
    return m_accumulatedMs + (m_timer.isValid() ? int(m_timer.elapsed()) : 0);
}

QString ZrMultiProgressDialog::getElapsedTimeAsString() const
{
    return formatMs(getElapsedTime());
}

QString ZrMultiProgressDialog::getRemainingTimeAsString() const
{
    return formatMs(m_remainingMs);
}

// Deliberately empty, so accepting does not close the dialog.
void ZrMultiProgressDialog::accept() { }

void ZrMultiProgressDialog::reject()
{
    // Prevents further clicks while the owner is still winding down; the next show enables the
    // button again.
    if (m_disableCancelWhenClicked) {
        if (ZrToolBarButton *cancel = stockToolButton(sbCancel))
            cancel->setEnabled(false);
    }
    emit notifyAbortClicked();
}
