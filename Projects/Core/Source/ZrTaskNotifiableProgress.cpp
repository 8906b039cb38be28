/*
 * Repeats the signals of a notifying progress as its own, so a listener can connect here before
 * the task's progress object exists.
 */
#include "ZrTaskNotifiableProgress.h"

#include "ZrTaskNotifyingProgress.h"

ZrTaskNotifiableProgress::ZrTaskNotifiableProgress(QObject *parent)
    : QObject(parent)
{
}

ZrTaskNotifiableProgress::~ZrTaskNotifiableProgress() = default;

void ZrTaskNotifiableProgress::bindTo(ZrTaskNotifyingProgress *progress)
{
    using From = ZrTaskNotifyingProgress;
    using To = ZrTaskNotifiableProgress;
    // Signal is connected to signal, so no slot sits in between; Qt removes these connections when
    // either object is destroyed.
    connect(progress, &From::notified, this, &To::notified);
    connect(progress, &From::totalStepsChanged, this, &To::totalStepsChanged);
    connect(progress, &From::movedToNextStep, this, &To::movedToNextStep);
    connect(progress, &From::notifiedMinor, this, &To::notifiedMinor);
    connect(progress, &From::totalMinorStepsChanged, this, &To::totalMinorStepsChanged);
    connect(progress, &From::movedToNextMinorStep, this, &To::movedToNextMinorStep);
    connect(progress, &From::finished, this, &To::finished);
}
