#pragma once

#include "ZrBaseExport.h"
#include "ZrSelectUserOrCalendarModel.h"
#include "ZrWindow.h"
#include "ZrWindowTypes.h"

#include <QList>

class ZrAction;
class ZrSelectUserOrCalendar;
class ZrSqlDatabase;
class ZrToolBarButton;
template <typename T>
class ZrListInterface;
class ZrUserInterface;

// The modal picker window: OK, Cancel and, where allowed, the "Check" button that switches
// multi-selection; its context menu checks or unchecks every entry.
class ZRBASE_EXPORT ZrSelectUserOrCalendarWin : public ZrWindow
{
    Q_OBJECT

public:
    ZrSelectUserOrCalendarWin(ZrSqlDatabase *database, ZrUserOrCalendar mode, bool multiSelectionAllowed,
                              QWidget *parent = nullptr, bool noSelectionAllowed = false);
    ~ZrSelectUserOrCalendarWin() override;

    // The chosen users when accepted; empty otherwise, with ok false.
    static QList<ZrUser> execUser(QWidget *parent, ZrSqlDatabase *database, const QList<ZrUser> &marked,
                                  bool multiSelectionAllowed, bool multiSelectionChecked, bool noSelectionAllowed,
                                  bool *ok = nullptr);
    static QList<ZrUser> execUser(QWidget *parent, ZrSqlDatabase *database, bool multiSelectionAllowed,
                                  bool multiSelectionChecked, bool noSelectionAllowed, bool *ok = nullptr);
    static QList<ZrCalendar> execCalendar(QWidget *parent, ZrSqlDatabase *database, const QList<ZrCalendar> &marked,
                                          bool multiSelectionAllowed, bool multiSelectionChecked,
                                          bool noSelectionAllowed, bool *ok = nullptr);
    static QList<ZrCalendar> execCalendar(QWidget *parent, ZrSqlDatabase *database, bool multiSelectionAllowed,
                                          bool multiSelectionChecked, bool noSelectionAllowed, bool *ok = nullptr);

    QList<ZrUser> users() const;
    QList<ZrCalendar> calendars() const;
    void markUsers(const QList<ZrUser> &users);
    void markCalendars(const QList<ZrCalendar> &calendars);
    void setNoSelectionAllowed(bool allowed);
    void setMultiSelectionChecked(bool checked);

    ZrSelectUserOrCalendar *picker() const { return m_picker; }
    ZrToolBarButton *multiSelectionButton() const { return m_multiSelection; }

    void retranslateUi() override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void btnOkClicked();
    void btnMultiSelectionClicked();

private:
    ZrUserOrCalendar m_mode;
    ZrSelectUserOrCalendar *m_picker;
    ZrToolBarButton *m_multiSelection;
    ZrAction *m_setAll;
    ZrAction *m_unsetAll;
};

extern "C" {
// Opens the user picker over a window of a host outside Qt and appends the chosen users to
// result; the marked ids count only with multiSelection.
ZRBASE_EXPORT void ShowSelectUser(HWND parent, ZrListInterface<ZrUserInterface> *result,
                                  ZrListInterface<int> *marked, bool multiSelection, bool noSelectionAllowed);
}
