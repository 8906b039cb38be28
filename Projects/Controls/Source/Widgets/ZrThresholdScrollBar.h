#pragma once

#include "ZrControlsExport.h"

#include <QScrollBar>

// A scroll bar that announces once per range when its value comes within the threshold of the
// maximum, to fetch more rows; a new range arms it again.
class ZRCONTROLS_EXPORT ZrThresholdScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit ZrThresholdScrollBar(int threshold = 15, QWidget *parent = nullptr);
    ~ZrThresholdScrollBar() override;

signals:
    void thresholdReached();

public slots:
    void resetValue();

private slots:
    void checkCurrentValue();
    void enableReachedSignal();
    void disableReachedSignal();

private:
    int m_threshold;
    bool m_armed = false;
};
