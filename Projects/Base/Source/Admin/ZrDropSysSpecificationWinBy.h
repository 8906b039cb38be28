#pragma once

#include "ZrBaseExport.h"
#include "ZrBusinessYear.h"
#include "ZrDropSysValue.h"
#include "ZrWindow.h"

#include <QList>

class ZrBusinessYearView;
class ZrLabel;

// Names the business year values the last update left behind and lets the user adjust the new ones.
class ZRBASE_EXPORT ZrDropSysSpecificationWinBy : public ZrWindow
{
    Q_OBJECT

public:
    ZrDropSysSpecificationWinBy(ZrBusinessYear year, QList<ZrDropSysSpecification> list,
                                QWidget *parent);

    // The prepared value until the window is accepted, then the edited one.
    ZrBusinessYear businessYear() const { return m_year; }
    void retranslateUi() override;

public slots:
    void accept() override;

private:
    ZrLabel *m_label;
    ZrBusinessYearView *m_view;
    ZrBusinessYear m_year;
    QList<ZrDropSysSpecification> m_list;
};
