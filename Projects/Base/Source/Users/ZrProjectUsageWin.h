#pragma once

#include "ZrBaseExport.h"

#include "ZrWindow.h"

class QPushButton;
class ZrLabel;

// Tells that a project is in use; OK closes it.
class ZRBASE_EXPORT ZrProjectUsageWin : public ZrWindow
{
    Q_OBJECT

public:
    ZrProjectUsageWin();
    ~ZrProjectUsageWin() override;

    void retranslateUi() override;

    QPushButton *okButton() const { return m_ok; }

private:
    ZrLabel *m_text;
    QPushButton *m_ok;
};
