#pragma once

#include "ZrBaseExport.h"
#include "ZrSelectUserOrCalendarModel.h"
#include "ZrWidget.h"

#include <QList>

class ZrCheckBox;
class ZrLabel;
class ZrLineEdit;
class ZrSelectUserOrCalendarImpl;
class ZrSqlDatabase;
class ZrTreeView;

// The picker: a search field, the list of users or calendars and "Show All". Return or a double
// click confirms (accept).
class ZRBASE_EXPORT ZrSelectUserOrCalendar : public ZrWidget
{
    Q_OBJECT

public:
    ZrSelectUserOrCalendar(ZrSqlDatabase *database, ZrUserOrCalendar mode, QWidget *parent = nullptr);
    ~ZrSelectUserOrCalendar() override;

    // Copies of the checked entries; empty in the other mode.
    QList<ZrUser> users() const;
    QList<ZrCalendar> calendars() const;
    // Only in the matching mode.
    void markUsers(const QList<ZrUser> &users);
    void markCalendars(const QList<ZrCalendar> &calendars);
    bool hasSelection() const;
    void setMultiSelection(bool multiSelection);
    void setNoSelectionAllowed(bool allowed);

    ZrLineEdit *searchField() const { return m_search; }
    ZrTreeView *listView() const { return m_list; }
    ZrCheckBox *showAllBox() const { return m_showAll; }
    ZrSelectUserOrCalendarModel *model() const;

    void retranslateUi() override;

signals:
    void accept();

public slots:
    void setAll();
    void unsetAll();

protected:
    void firstShowEvent(QShowEvent *event) override;

private:
    ZrLabel *m_searchLabel;
    ZrLineEdit *m_search;
    ZrTreeView *m_list;
    ZrCheckBox *m_showAll;
    ZrSelectUserOrCalendarImpl *m_impl;
};
