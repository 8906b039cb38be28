/*
 * Rebuilds the button's menu just before it opens and turns the chosen entry into a first and a
 * last day. Every period entry carries an integer code as its action data: fillPopup chooses the
 * codes and emitDateSelectedFromAction decodes them, so a new entry needs a matching case there.
 * Negative codes stand for future periods, positive ones for current and past periods. The days
 * are worked out from the date at the moment of the click, not from the one at which the menu was
 * filled.
 */
#include "ZrTimeFrameSelector.h"

#include "ZrDateTime.h"
#include "ZrIcon.h"
#include "ZrLogger.h"
#include "ZrStockIcon.h"

#include <QAction>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

ZrTimeFrameSelector::ZrTimeFrameSelector(ZrTimeFrameRange range)
    : ZrToolButton(nullptr)
    , m_workDays(Zr::Monday | Zr::Tuesday | Zr::Wednesday | Zr::Thursday | Zr::Friday)
    , m_range(range)
{
    setIcon(ZrStockIcon::calendar_normal(16));
    setMenu(&m_menu);
    setPopupMode(QToolButton::InstantPopup);
    // aboutToShow is emitted before the menu appears, so the entries are in place when it is
    // drawn.
    connect(&m_menu, &QMenu::aboutToShow, this, &ZrTimeFrameSelector::fillPopup);
}

ZrTimeFrameSelector::~ZrTimeFrameSelector()
{
    // The destructor body runs before the members are destroyed, so the menu still exists while
    // its actions are deleted.
    clearActions();
}

void ZrTimeFrameSelector::setWorkDays(QFlags<Zr::DayOfWeek> workDays)
{
    m_workDays = workDays;
}

QFlags<Zr::DayOfWeek> ZrTimeFrameSelector::workDays() const
{
    return m_workDays;
}

void ZrTimeFrameSelector::clearActions()
{
    // Deleting an action also removes it from the menu, so this empties the menu and not just the
    // list.
    for (QAction *action : qAsConst(m_actions))
        delete action;
    m_actions.clear();
}

QAction *ZrTimeFrameSelector::addAction(const QString &text, const QString &iconName, int value)
{
    QAction *action = m_menu.addAction(ZrIcon::FromStock(iconName, 16), text);
    action->setData(value);
    connect(action, &QAction::triggered, this, &ZrTimeFrameSelector::emitDateSelectedFromAction);
    m_actions.append(action);
    return action;
}

void ZrTimeFrameSelector::appendSeparator()
{
    m_actions.append(m_menu.addSeparator());
}

void ZrTimeFrameSelector::fillPopup()
{
    // Without this, each opening would append another full set of entries.
    clearActions();
    const bool past = m_range == ZrTimeFrameRangePast;
    const bool future = m_range == ZrTimeFrameRangeFuture;
    const QString day = QStringLiteral("calendar-day");
    const QString week = QStringLiteral("calendar-week");
    const QString month = QStringLiteral("calendar-month");
    const QString normal = QStringLiteral("calendar-normal");

    // The codes resemble day counts but serve only as keys for the switch; no date is computed
    // from their size.
    addAction(tr("Today"), day, 1);
    if (future)
        addAction(tr("Tomorrow"), day, -2);
    if (past)
        addAction(tr("Yesterday"), day, 2);
    appendSeparator();
    addAction(tr("This week"), week, 7);
    if (future)
        addAction(tr("Next week"), week, -14);
    if (past)
        addAction(tr("Last week"), week, 14);
    appendSeparator();
    addAction(tr("This month"), month, 30);
    if (future)
        addAction(tr("Next month"), month, -60);
    if (past)
        addAction(tr("Last month"), month, 60);
    appendSeparator();
    addAction(tr("This quarter"), normal, 90);
    addAction(tr("This half-year"), normal, 180);
    appendSeparator();
    addAction(tr("This year"), normal, 360);
    if (future)
        addAction(tr("Next year"), normal, -720);
    if (past)
        addAction(tr("Last year"), normal, 720);
}

void ZrTimeFrameSelector::emitDateSelectedFromAction()
{
    // The sender is null when the slot is called directly and not through a signal.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrTimeFrameSelector::emitDateSelectedFromAction",
               QStringLiteral("Ignored, the sender is no action"));
        return;
    }
    const QDate today = QDate::currentDate();
    // The frame starts as today to today, which is the result for code 1, as it has no case of its
    // own.
    ZrDateFrame frame {today, today};
    switch (action->data().toInt()) {
    case 2: {
        const QDate date = ZrDateTime::decreaseWorkDay(1, today, m_workDays);
        frame = {date, date};
        break;
    }
    case -2: {
        const QDate date = ZrDateTime::increaseWorkDay(1, today, m_workDays);
        frame = {date, date};
        break;
    }
    case 7: frame = ZrDateTime::thisWorkWeek(today, m_workDays); break;
    case 14: frame = ZrDateTime::decreaseWorkWeek(1, today, m_workDays); break;
    case -14: frame = ZrDateTime::thisWorkWeek(today.addDays(7), m_workDays); break;
    case 30: frame = ZrDateTime::thisMonth(today); break;
    case 60: frame = ZrDateTime::decreaseMonth(1, today); break;
    // addMonths clamps the day to the length of the target month: 31 January becomes 28 or 29
    // February, so the date cannot slip into March.
    case -60: frame = ZrDateTime::thisMonth(today.addMonths(1)); break;
    case 90: frame = ZrDateTime::thisQuarter(today); break;
    case 180: frame = ZrDateTime::thisHalfYear(today); break;
    case 360: frame = ZrDateTime::thisYear(today); break;
    // Starting from 1 January avoids a day missing in the other year, such as 29 February.
    case 720: frame = ZrDateTime::thisYear(QDate(today.year() - 1, 1, 1)); break;
    case -720: frame = ZrDateTime::thisYear(QDate(today.year() + 1, 1, 1)); break;
    default: break;
    }
    emit timeFrameSelected(frame.first, frame.last);
}
