#pragma once

#include "ZrControlsExport.h"
#include "ZrFrame.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class QDateTimeEdit;
class ZrAction;
class ZrCheckBox;
class ZrPopupCalendarWidget;
class ZrToolButton;

// A framed row for a date, a time or both: an enabling check box, a button-less date-time
// editor and buttons for a popup calendar, a time picker and a menu of remembered date-times
// (values saved through the editor's context menu and those the calendar put on the clipboard).
class ZRCONTROLS_EXPORT ZrDateTimeEdit : public ZrFrame
{
    Q_OBJECT
    Q_PROPERTY(bool checkable READ isCheckable WRITE setCheckable)
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)
    Q_PROPERTY(QDate date READ getDate WRITE setDate)
    Q_PROPERTY(QTime time READ getTime WRITE setTime)
    Q_PROPERTY(QDateTime dateTime READ getDateTime WRITE setDateTime)

public:
    enum ZrDateTimeEditMode { ModeDate = 0, ModeTime = 1, ModeDateTime = 2 };
    enum ZrDateModifiedBehaviour { KeepTime = 0, SetTimeToBeginOfDay = 1, SetTimeToEndOfDay = 2 };

    static const QString FormatStringDate;
    static const QString FormatStringTime;
    static const QString FormatStringDateTime;
    static const QTime TimeBeginOfDay;
    static const QTime TimeEndOfDay;

    explicit ZrDateTimeEdit(ZrDateTimeEditMode mode = ModeDateTime, QWidget *parent = nullptr);
    ~ZrDateTimeEdit() override;

    QDate getDate() const;
    QTime getTime() const;
    QDateTime getDateTime() const;

    // Read from the display format: any format but the date's and the time's is ModeDateTime.
    ZrDateTimeEditMode getMode() const;
    void setMode(ZrDateTimeEditMode mode);

    // A check box is always checkable: true also while setCheckable(false) hides it.
    bool isCheckable() const;
    bool isChecked() const;
    // Whether the paste button is visible: false while the edit itself is hidden.
    bool isDateClipboardEnabled() const;
    bool isValid() const;

    // KeepTime outside ModeDateTime.
    ZrDateModifiedBehaviour getDateModifiedBehaviour() const;
    void setDateModifiedBehaviour(ZrDateModifiedBehaviour behaviour);

signals:
    void dateChanged(const QDate &date);
    void dateTimeChanged(const QDateTime &dateTime);
    void timeChanged(const QTime &time);
    // From the check box, and once more on every setChecked.
    void toggled(bool checked);

public slots:
    void setDate(const QDate &date);
    void setTime(const QTime &time);
    void setDateTime(const QDateTime &dateTime);
    void showCalendarPopup();
    // Shows or hides the check box.
    void setCheckable(bool checkable);
    void setChecked(bool checked = true);
    void clear();
    void setDateClipboardEnabled(bool state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void showTimePopup();
    void saveDate();
    void setDateWidgetTime();
    void acceptCalendarPopup(const QDate &date);
    void onDateChanged(const QDate &date);
    void onTimeChanged(const QTime &time);
    void onDateTimeChanged(const QDateTime &dateTime);

private:
    void showCopyMenu(const QPoint &globalPos);
    void showPasteMenu(const QPoint &globalPos);

    // Parentless, so deleted with the edit.
    std::unique_ptr<ZrPopupCalendarWidget> m_popupCalendar;
    ZrCheckBox *m_checkBox = nullptr;
    QDateTimeEdit *m_editor = nullptr;
    ZrToolButton *m_clockButton = nullptr;
    ZrToolButton *m_pasteButton = nullptr;
    ZrToolButton *m_calendarButton = nullptr;
    std::unique_ptr<ZrAction> m_copyAction;
    ZrDateModifiedBehaviour m_dateModifiedBehaviour = KeepTime;
    QList<QString> m_savedValues;
};
