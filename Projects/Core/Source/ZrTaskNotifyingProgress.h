#pragma once

#include "ZrCoreExport.h"

#include <QObject>
#include <QString>

// The side of a task's progress that the task notifies; it counts and stores nothing.
class ZRCORE_EXPORT ZrTaskNotifyingProgress : public QObject
{
    Q_OBJECT

public:
    explicit ZrTaskNotifyingProgress(QObject *parent = nullptr);
    ~ZrTaskNotifyingProgress() override;

    void notify(const QString &text);
    void setTotalSteps(int steps);
    void nextStep();
    void notifyMinor(const QString &text);
    void setTotalMinorSteps(int steps);
    void nextMinorStep();
    void finish();

signals:
    void notified(const QString &text);
    void totalStepsChanged(int steps);
    void movedToNextStep();
    void notifiedMinor(const QString &text);
    void totalMinorStepsChanged(int steps);
    void movedToNextMinorStep();
    void finished();
};
