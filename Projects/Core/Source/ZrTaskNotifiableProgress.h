#pragma once

#include "ZrCoreExport.h"

#include <QObject>
#include <QString>

class ZrTaskNotifyingProgress;

// The side of a task's progress that a view listens to. Bound to a notifying progress, it
// repeats its signals; across threads they arrive queued in this object's thread.
class ZRCORE_EXPORT ZrTaskNotifiableProgress : public QObject
{
    Q_OBJECT

public:
    explicit ZrTaskNotifiableProgress(QObject *parent = nullptr);
    ~ZrTaskNotifiableProgress() override;

    // Each call adds one more connection per signal.
    void bindTo(ZrTaskNotifyingProgress *progress);

signals:
    void notified(const QString &text);
    void totalStepsChanged(int steps);
    void movedToNextStep();
    void notifiedMinor(const QString &text);
    void totalMinorStepsChanged(int steps);
    void movedToNextMinorStep();
    void finished();
};
