/*
 * Keeps a date-time editor, its check box and its popups in step. What the user changes in the
 * editor arrives through the editor's signals at the on...Changed slots, which pass it on as this
 * class's signals. Values set by code go through setDateTime, which silences the editor and emits
 * the signals itself. Both paths end by ticking the check box according to isValid(). The time
 * picker and the paste menu use the second path, while the calendar writes to the editor and so
 * takes the first.
 */
#include "ZrDateTimeEdit.h"

#include "ZrAction.h"
#include "ZrCheckBox.h"
#include "ZrFormatHelpers.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLogger.h"
#include "ZrPopupCalendarWidget.h"
#include "ZrPopupWindow.h"
#include "ZrStockIcon.h"
#include "ZrTimeEditWidget.h"
#include "ZrToolButton.h"

#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

// The mode is not stored: setMode writes one of these three formats into the editor and getMode
// compares against them, so they must stay distinct.
const QString ZrDateTimeEdit::FormatStringDate = QStringLiteral("dd.MM.yyyy");
const QString ZrDateTimeEdit::FormatStringTime = QStringLiteral("hh:mm:ss");
const QString ZrDateTimeEdit::FormatStringDateTime = QStringLiteral("dd.MM.yyyy hh:mm:ss");
const QTime ZrDateTimeEdit::TimeBeginOfDay = QTime(0, 0, 0, 0);
const QTime ZrDateTimeEdit::TimeEndOfDay = QTime(23, 59, 59, 999);

namespace {

ZrToolButton *createButton(const QIcon &icon)
{
    auto *button = new ZrToolButton;
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setDpiAwareFixedSize(18, 18);
    return button;
}

} // namespace

ZrDateTimeEdit::ZrDateTimeEdit(ZrDateTimeEditMode mode, QWidget *parent)
    : ZrFrame(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWidth(ZrHighDpi::getDpiAdjustedWidth(2, this));
    setStyleSheet("background-color: white;");

    m_popupCalendar = std::make_unique<ZrPopupCalendarWidget>();
    m_popupCalendar->setFirstDayOfWeek(Qt::Monday);

    m_editor = new QDateTimeEdit;
    m_editor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_editor->setFrame(false);
    m_editor->setDateTime(QDateTime::currentDateTime());
    m_editor->setDate(QDate::currentDate());

    m_checkBox = new ZrCheckBox;
    m_checkBox->setChecked(true);
    m_checkBox->setStyleSheet("margin-top: 1px; margin-left: 1px;");
    m_checkBox->setFixedSize(ZrHighDpi::getDpiAdjustedSize(16, 16, this));

    m_calendarButton = createButton(ZrStockIcon::calendar(16));
    m_clockButton = createButton(ZrStockIcon::calendar_clock(16));
    m_pasteButton = createButton(ZrStockIcon::calendar_paste_time(16));

    m_copyAction = std::make_unique<ZrAction>(ZrStockIcon::calendar(16), QString(), nullptr);
    m_copyAction->setText(tr("Copy date into clipboard"));

    auto *layout = new ZrHBoxLayout;
    setLayout(layout);
    layout->setDpiAwareContentsMargins(0, 0, 0, 0);
    layout->setDpiAwareSpacing(0);
    layout->addSpacing(ZrHighDpi::getDpiAdjustedWidth(4, this));
    layout->addWidget(m_checkBox);
    layout->addWidget(m_editor);
    layout->addWidget(m_calendarButton);
    layout->addWidget(m_clockButton);
    layout->addWidget(m_pasteButton);
    layout->addSpacing(ZrHighDpi::getDpiAdjustedWidth(4, this));

    // Needs the buttons to be in the layout already: setVisible(true) on a button without a parent
    // would open it as a window of its own. It also precedes the connections, so the initial setup
    // reaches no slot.
    setMode(mode);

    connect(m_editor, &QDateTimeEdit::dateChanged, this, &ZrDateTimeEdit::onDateChanged);
    connect(m_editor, &QDateTimeEdit::timeChanged, this, &ZrDateTimeEdit::onTimeChanged);
    connect(m_editor, &QDateTimeEdit::dateTimeChanged, this, &ZrDateTimeEdit::onDateTimeChanged);
    connect(m_checkBox, &QCheckBox::toggled, this, &ZrDateTimeEdit::toggled);
    connect(m_clockButton, &QToolButton::clicked, this, &ZrDateTimeEdit::showTimePopup);
    connect(m_calendarButton, &QToolButton::clicked, this, &ZrDateTimeEdit::showCalendarPopup);
    connect(m_copyAction.get(), &QAction::triggered, this, &ZrDateTimeEdit::saveDate);
    connect(m_popupCalendar.get(), &QCalendarWidget::clicked, this, &ZrDateTimeEdit::acceptCalendarPopup);
    m_editor->installEventFilter(this);
    m_pasteButton->installEventFilter(this);
}

ZrDateTimeEdit::~ZrDateTimeEdit()
{
    // The children are deleted later, by QWidget's destructor, when this class's members are gone;
    // the filter comes off while both sides are still whole.
    m_editor->removeEventFilter(this);
    m_pasteButton->removeEventFilter(this);
}

QDate ZrDateTimeEdit::getDate() const
{
    return m_editor->date();
}

QTime ZrDateTimeEdit::getTime() const
{
    return m_editor->time();
}

QDateTime ZrDateTimeEdit::getDateTime() const
{
    return m_editor->dateTime();
}

ZrDateTimeEdit::ZrDateTimeEditMode ZrDateTimeEdit::getMode() const
{
    const QString format = m_editor->displayFormat();
    if (format == FormatStringTime)
        return ModeTime;
    if (format == FormatStringDate)
        return ModeDate;
    return ModeDateTime;
}

void ZrDateTimeEdit::setMode(ZrDateTimeEditMode mode)
{
    switch (mode) {
    case ModeDate:
    case ModeTime:
        m_clockButton->setVisible(mode == ModeTime);
        m_calendarButton->setVisible(mode == ModeDate);
        m_editor->setDisplayFormat(mode == ModeTime ? FormatStringTime : FormatStringDate);
        m_editor->clear();
        m_editor->resize(m_editor->sizeHint());
        m_editor->repaint();
        break;
    // ModeDateTime and any unlisted value: both buttons show, and the editor is not cleared as it
    // is in the other two modes.
    default:
        m_clockButton->setVisible(true);
        m_calendarButton->setVisible(true);
        m_editor->setDisplayFormat(FormatStringDateTime);
        break;
    }
}

bool ZrDateTimeEdit::isCheckable() const
{
    return m_checkBox->isCheckable();
}

bool ZrDateTimeEdit::isChecked() const
{
    return m_checkBox->isChecked();
}

bool ZrDateTimeEdit::isDateClipboardEnabled() const
{
    return m_pasteButton->isVisible();
}

bool ZrDateTimeEdit::isValid() const
{
    return m_editor->date().isValid() && m_editor->time().isValid();
}

// The stored choice survives a change of mode and applies again in ModeDateTime. With only a date
// on display, a reset to the begin or end of day would alter a time the user cannot see.
ZrDateTimeEdit::ZrDateModifiedBehaviour ZrDateTimeEdit::getDateModifiedBehaviour() const
{
    return getMode() == ModeDateTime ? m_dateModifiedBehaviour : KeepTime;
}

void ZrDateTimeEdit::setDateModifiedBehaviour(ZrDateModifiedBehaviour behaviour)
{
    m_dateModifiedBehaviour = behaviour;
}

// Keeps the editor's time whatever the date-modified behaviour is, since setDateTime bypasses
// onDateChanged.
void ZrDateTimeEdit::setDate(const QDate &date)
{
    setDateTime(QDateTime(date, m_editor->time(), Qt::LocalTime));
}

// QDateTime turns an invalid time beside a valid date into midnight, so QTime() sets 00:00:00.
void ZrDateTimeEdit::setTime(const QTime &time)
{
    setDateTime(QDateTime(m_editor->date(), time, Qt::LocalTime));
}

// Compares the editor before and after, as QDateTimeEdit ignores an invalid value and bounds
// others to its range. Going from 10:00 to 12:30 on the same day emits dateTimeChanged and
// timeChanged but no dateChanged. The check box is updated even when nothing differs.
void ZrDateTimeEdit::setDateTime(const QDateTime &dateTime)
{
    const QDate oldDate = m_editor->date();
    const QTime oldTime = m_editor->time();
    {
        // Unblocked, a new date would run onDateChanged, and SetTimeToBeginOfDay would replace a
        // given 14:00 with 00:00.
        const QSignalBlocker blocker(m_editor);
        m_editor->setDateTime(dateTime);
    }
    const QDate newDate = m_editor->date();
    const QTime newTime = m_editor->time();
    const bool dateDiffers = newDate != oldDate;
    const bool timeDiffers = newTime != oldTime;
    if (dateDiffers || timeDiffers)
        emit dateTimeChanged(QDateTime(newDate, newTime, Qt::LocalTime));
    if (dateDiffers)
        emit dateChanged(newDate);
    if (timeDiffers)
        emit timeChanged(newTime);
    setChecked(isValid());
}

void ZrDateTimeEdit::showCalendarPopup()
{
    m_popupCalendar->popup(m_calendarButton->mapToGlobal(QPoint(0, m_calendarButton->height())));
}

void ZrDateTimeEdit::setCheckable(bool checkable)
{
    m_checkBox->setVisible(checkable);
}

// A real change emits toggled twice, through the check box and directly; an unchanged state emits
// it once. Listeners must cope with repeats.
void ZrDateTimeEdit::setChecked(bool checked)
{
    m_checkBox->setChecked(checked);
    emit toggled(checked);
}

void ZrDateTimeEdit::clear()
{
    // Bypasses setChecked, so toggled is emitted only if the box was ticked.
    m_checkBox->setChecked(false);
    m_editor->clear();
}

void ZrDateTimeEdit::setDateClipboardEnabled(bool state)
{
    m_pasteButton->setVisible(state);
}

bool ZrDateTimeEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::ContextMenu) {
        showCopyMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        // Consumed: the editor's standard menu would follow as a second one.
        return true;
    }
    if (watched == m_pasteButton && event->type() == QEvent::MouseButtonPress) {
        // The menu's exec runs a nested event loop in which the edit can be deleted. True then
        // stops Qt from delivering the press to a dead button; false lets a living one handle it
        // as usual.
        QPointer<ZrDateTimeEdit> self(this);
        showPasteMenu(static_cast<QMouseEvent *>(event)->globalPos());
        // An edit deleted while its menu was open takes the button with it.
        return self.isNull();
    }
    return ZrFrame::eventFilter(watched, event);
}

void ZrDateTimeEdit::showCopyMenu(const QPoint &globalPos)
{
    QMenu menu;
    menu.addAction(m_copyAction.get());
    menu.exec(globalPos);
}

// Lists the saved values first, then the calendar's clipboard. An entry carries its value only as
// text, which setDateWidgetTime parses back, so the formats here, there and in saveDate must
// change together.
void ZrDateTimeEdit::showPasteMenu(const QPoint &globalPos)
{
    QMenu menu;
    const QIcon icon = ZrStockIcon::calendar(16);
    QStringList texts = m_savedValues;
    for (const QDateTime &dateTime : GetCalendarClipboard())
        texts << dateTime.toString(Qt::TextDate);
    for (const QString &text : texts) {
        QAction *action = menu.addAction(icon, text);
        connect(action, &QAction::triggered, this, &ZrDateTimeEdit::setDateWidgetTime);
    }
    if (!menu.isEmpty())
        menu.exec(globalPos);
}

void ZrDateTimeEdit::showTimePopup()
{
    QPointer<ZrDateTimeEdit> self(this);
    // Declared before the picker, so destroyed after it: the layout makes the picker a child of
    // the window, and a window destroyed first would delete a child that lives on the stack.
    ZrPopupWindow window;
    ZrTimeEditWidget picker;
    picker.selectTime(getTime());
    picker.setTimeSelectedCallback([self, &window](const QTime &time) {
        if (self)
            self->setTime(time);
        window.close();
    });
    picker.setSizeChangedCallback([&window] {
        window.adjustSize();
        window.reposition();
    });
    auto *layout = new ZrHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&picker);
    window.setLayout(layout);
    window.popup(this, BottomRight, DownLeft);
}

// TextDate has whole seconds, so 23:59:59.999 is remembered as 23:59:59. Saving a value twice
// gives two menu entries.
void ZrDateTimeEdit::saveDate()
{
    m_savedValues.append(
        QStringLiteral("%1 %2").arg(getDate().toString(Qt::TextDate), getTime().toString(Qt::TextDate)));
}

// Works only as a slot of a menu action, whose text is the value. Text that does not parse gives
// an invalid date-time, which leaves the editor's value as it was.
void ZrDateTimeEdit::setDateWidgetTime()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrDateTimeEdit::setDateWidgetTime",
               QStringLiteral("Ignored, the sender is no action"));
        return;
    }
    setDateTime(QDateTime::fromString(action->text(), Qt::TextDate));
}

void ZrDateTimeEdit::acceptCalendarPopup(const QDate &date)
{
    // Set on the editor and not through setDate, so that onDateChanged applies the date-modified
    // behaviour as it does for a typed date.
    m_editor->setDate(date);
    m_popupCalendar->hide();
}

// The editor already holds the new date here, so setDateTime sees at most a time difference and
// does not emit dateChanged; hence the separate emit. With SetTimeToBeginOfDay and 10:00 in the
// editor, it emits dateTimeChanged and timeChanged for 00:00, and dateChanged follows.
void ZrDateTimeEdit::onDateChanged(const QDate &date)
{
    switch (getDateModifiedBehaviour()) {
    case SetTimeToBeginOfDay:
        setDateTime(QDateTime(date, TimeBeginOfDay, Qt::LocalTime));
        emit dateChanged(date);
        break;
    case SetTimeToEndOfDay:
        setDateTime(QDateTime(date, TimeEndOfDay, Qt::LocalTime));
        emit dateChanged(date);
        break;
    default:
        emit dateChanged(date);
        setChecked(isValid());
        break;
    }
}

// The editor reports a changed time through dateTimeChanged as well, so onDateTimeChanged also
// runs and toggled is emitted after each.
void ZrDateTimeEdit::onTimeChanged(const QTime &time)
{
    emit timeChanged(time);
    setChecked(isValid());
}

void ZrDateTimeEdit::onDateTimeChanged(const QDateTime &dateTime)
{
    emit dateTimeChanged(dateTime);
    setChecked(isValid());
}
