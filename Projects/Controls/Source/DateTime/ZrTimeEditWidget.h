#pragma once

#include "ZrWidget.h"

#include <QTime>

#include <functional>

class ZrTableView;
class ZrTimeEditTableModel;
class ZrToolButton;

// The time picker of the date-time edit's popup: the 24 hours above a grid of minutes that an
// arrow button switches between steps of 5 and single minutes. A minute click picks the time of
// the selected hour and that minute. Internal to the library.
class ZrTimeEditWidget : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrTimeEditWidget(QWidget *parent = nullptr);
    ~ZrTimeEditWidget() override;

    // The selected hour and minute; invalid unless both grids have a selected current cell.
    QTime currentTime() const;
    // False for an invalid time; a minute between two steps selects the step below it.
    bool selectTime(const QTime &time);
    bool isDetailed() const;
    // False when the minute grid already is in that state.
    bool setDetailed(bool on);

    void setTimeSelectedCallback(std::function<void(const QTime &)> callback);
    // Called after every layout update, when the picker may have changed its size.
    void setSizeChangedCallback(std::function<void()> callback);

signals:
    void timeChanged(QTime time);

public slots:
    void toggleShowDetailed();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void onMinuteClicked();

private:
    ZrTableView *createView(int mode);
    void updateLayout();

    std::function<void(const QTime &)> m_timeSelectedCallback;
    std::function<void()> m_sizeChangedCallback;
    ZrTableView *m_hoursView = nullptr;
    ZrTableView *m_minutesView = nullptr;
    ZrToolButton *m_detailButton = nullptr;
    ZrTimeEditTableModel *m_hoursModel = nullptr;
    ZrTimeEditTableModel *m_minutesModel = nullptr;
};
