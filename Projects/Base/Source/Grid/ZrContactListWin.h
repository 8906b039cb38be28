#pragma once

#include "ZrBaseExport.h"
#include "ZrContactDataList.h"
#include "ZrHBoxLayout.h"
#include "ZrWindow.h"

#include <QList>

class ZrToolBarButton;

// Shows the contact persons of an address with OK and Cancel; getContacts returns the ids of
// the chosen ones.
class ZRBASE_EXPORT ZrContactListWin : public ZrWindow
{
    Q_OBJECT

public:
    ZrContactListWin(int address, ZrSqlDatabase &database, QWidget *parent);
    ~ZrContactListWin() override;

    QList<int> selectedIds();
    ZrContactDataList &list() { return m_list; }
    // Empty unless the window was accepted.
    static QList<int> getContacts(int address, ZrSqlDatabase &database, QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void retranslateUi() override;

private:
    ZrToolBarButton *m_ok = nullptr;
    ZrToolBarButton *m_cancel = nullptr;
    ZrHBoxLayout m_layout;
    ZrContactDataList m_list;
};
