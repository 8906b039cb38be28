#pragma once

#include "ZrControlsExport.h"
#include "ZrDayOfWeek.h"
#include "ZrToolButton.h"

#include <QDate>
#include <QMenu>
#include <QVector>

class QAction;

// Relative periods offered besides the current ones: 0 the past, 1 the future, others none.
enum ZrTimeFrameRange : int {
    ZrTimeFrameRangePast = 0,
    ZrTimeFrameRangeFuture = 1,
};

// A calendar button whose menu offers ready-made periods (today, this week, last month, ...) and
// reports the chosen one as its first and last day. The menu is filled anew each time it opens.
class ZRCONTROLS_EXPORT ZrTimeFrameSelector : public ZrToolButton
{
    Q_OBJECT

public:
    explicit ZrTimeFrameSelector(ZrTimeFrameRange range = ZrTimeFrameRangePast);
    ~ZrTimeFrameSelector() override;

    // Bit 0 Monday to bit 6 Sunday; Monday to Friday at first.
    void setWorkDays(QFlags<Zr::DayOfWeek> workDays);
    QFlags<Zr::DayOfWeek> workDays() const;

signals:
    void timeFrameSelected(QDate aFrom, QDate aTo);

private slots:
    void emitDateSelectedFromAction();
    void fillPopup();

private:
    QAction *addAction(const QString &text, const QString &iconName, int value);
    void appendSeparator();
    void clearActions();

    QMenu m_menu;
    QVector<QAction *> m_actions;
    QFlags<Zr::DayOfWeek> m_workDays;
    ZrTimeFrameRange m_range;
};
