/*
 * Turns each call into one signal with the same argument, emitted in the calling thread. Nothing
 * is checked or remembered, so a listener connected late misses earlier calls, and repeated or
 * out-of-order calls pass through unchanged.
 */
#include "ZrTaskNotifyingProgress.h"

ZrTaskNotifyingProgress::ZrTaskNotifyingProgress(QObject *parent)
    : QObject(parent)
{
}

ZrTaskNotifyingProgress::~ZrTaskNotifyingProgress() = default;

void ZrTaskNotifyingProgress::notify(const QString &text)
{
    emit notified(text);
}

void ZrTaskNotifyingProgress::setTotalSteps(int steps)
{
    emit totalStepsChanged(steps);
}

void ZrTaskNotifyingProgress::nextStep()
{
    emit movedToNextStep();
}

void ZrTaskNotifyingProgress::notifyMinor(const QString &text)
{
    emit notifiedMinor(text);
}

void ZrTaskNotifyingProgress::setTotalMinorSteps(int steps)
{
    emit totalMinorStepsChanged(steps);
}

void ZrTaskNotifyingProgress::nextMinorStep()
{
    emit movedToNextMinorStep();
}

void ZrTaskNotifyingProgress::finish()
{
    emit finished();
}
