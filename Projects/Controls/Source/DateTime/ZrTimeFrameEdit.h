#pragma once

#include "ZrControlsExport.h"
#include "ZrGroupBox.h"

#include <QDate>
#include <QDateTime>

class ZrDateTimeEdit;
class ZrLabel;
class ZrTimeFrameSelector;

// A checkable group box with a start and an end date-time and a period selector beside them;
// a chosen period fills both with its whole days.
class ZRCONTROLS_EXPORT ZrTimeFrameEdit : public ZrGroupBox
{
    Q_OBJECT

public:
    enum ZrTimeFrame { TimeFrameFrom = 0, TimeFrameTo = 1 };
    // 0 independent; 1 every change of the start moves the end to that day; 2 as 1 until the end
    // changes for the first time.
    enum ZrTimeFromChangedBehaviour { Independent = 0, AlwaysMoveTo = 1, MoveToUntilToChanged = 2 };

    ZrTimeFrameEdit(const QString &title, const QDateTime &from, const QDateTime &to, QWidget *parent = nullptr);
    explicit ZrTimeFrameEdit(const QString &title, QWidget *parent = nullptr);
    explicit ZrTimeFrameEdit(QWidget *parent = nullptr);
    ~ZrTimeFrameEdit() override;

    void setDateTime(ZrTimeFrame which, const QDateTime &value);
    // Invalid while that editor is unchecked.
    QDateTime getDateTime(ZrTimeFrame which) const;
    // Unchecks and empties both editors and unchecks the box.
    void clear();
    void setTimeFromChangedBehaviour(ZrTimeFromChangedBehaviour behaviour);
    ZrTimeFromChangedBehaviour getTimeFromChangedBehaviour() const;

    void retranslateUi() override;

public slots:
    // The whole days from the first to the last: 00:00:00.000 to 23:59:59.999.
    void setDatePeriod(QDate from, QDate to);

private slots:
    void onFromDateTimeChanged(QDateTime dateTime);
    void onToDateTimeChanged(QDateTime dateTime);

private:
    void build();

    ZrLabel *m_fromLabel = nullptr;
    ZrDateTimeEdit *m_fromEdit = nullptr;
    ZrLabel *m_toLabel = nullptr;
    ZrDateTimeEdit *m_toEdit = nullptr;
    ZrTimeFrameSelector *m_selector = nullptr;
    ZrTimeFromChangedBehaviour m_timeFromChangedBehaviour = MoveToUntilToChanged;
};
