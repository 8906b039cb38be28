#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

#include <QDateTime>

class QLabel;
class QTimer;

// A title and the whole seconds since a start time, refreshed every second.
class ZRCONTROLS_EXPORT ZrStopWatchLabelWidget : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrStopWatchLabelWidget(QWidget *parent = nullptr);
    ~ZrStopWatchLabelWidget() override;

    void setTitle(const QString &title);

public slots:
    void resetTime();

private slots:
    void refreshDisplay();

private:
    QDateTime m_startTime;
    QLabel *m_titleLabel;
    QLabel *m_timeLabel;
    QTimer *m_refreshTimer;
};
