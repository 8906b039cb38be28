#pragma once

#include "ZrKeySequenceFilter.h"
#include "ZrSelectUserOrCalendarModel.h"

#include <QObject>

class QCheckBox;
class QKeyEvent;
class ZrLineEdit;
class ZrTreeView;

// The picker's controller: owns the model, wires the widgets to it and moves the list's current
// row from the search field.
class ZrSelectUserOrCalendarImpl : public QObject
{
    Q_OBJECT

public:
    ZrSelectUserOrCalendarImpl(ZrSqlDatabase *database, ZrUserOrCalendar mode, ZrLineEdit *search, ZrTreeView *list,
                               QCheckBox *showAll);

    ZrLineEdit *m_search;
    ZrTreeView *m_list;
    QCheckBox *m_showAll;
    ZrSelectUserOrCalendarModel m_model;
    ZrKeySequenceFilter m_keyFilter;
    ZrUserOrCalendar m_mode;
    bool m_noSelectionAllowed = false;

signals:
    void accept();

public slots:
    void showAllChanged(bool bChecked);
    void edSearchKeyPressed(QKeyEvent *aEvent);
    void tvDataKeyPressed(QKeyEvent *aEvent);
    void edSearchKeyFiltered(int aKeys, Qt::KeyboardModifier aModifier);
};
