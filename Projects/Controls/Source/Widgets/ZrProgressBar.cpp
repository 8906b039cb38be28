/*
 * Builds busy bars and supplies the dashed label for the reset state, in which minimum and maximum
 * are both 0.
 */
#include "ZrProgressBar.h"

ZrProgressBar::ZrProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
}

ZrProgressBar::~ZrProgressBar() = default;

bool ZrProgressBar::getIsInResetState() const
{
    return minimum() == 0 && maximum() == 0;
}

void ZrProgressBar::nonMeasurableProgress()
{
    setMinimum(0);
    setMaximum(0);
    // Must follow the range: Qt drops a value outside the range unless both limits are 0, so -1
    // sticks here.
    setValue(-1);
}

ZrProgressBar *ZrProgressBar::makeNonMeasurableProgress(QWidget *parent)
{
    auto *bar = new ZrProgressBar(parent);
    bar->nonMeasurableProgress();
    bar->setTextVisible(false);
    return bar;
}

void ZrProgressBar::setTextVisibleInResetState(bool visible)
{
    m_textVisibleInResetState = visible;
}

QString ZrProgressBar::text() const
{
    // Qt's own text is empty for a 0 to 0 range, so the format is filled in here: "%p%" becomes
    // "-%".
    if (getIsInResetState() && m_textVisibleInResetState) {
        QString shown = format();
        shown.replace(QLatin1String("%m"), QLatin1String("-"));
        shown.replace(QLatin1String("%v"), QLatin1String("-"));
        shown.replace(QLatin1String("%p"), QLatin1String("-"));
        return shown;
    }
    return QProgressBar::text();
}
