#pragma once

#include "ZrAverageWage.h"
#include "ZrBaseExport.h"
#include "ZrDropSysValue.h"
#include "ZrWindow.h"

#include <QList>

class ZrContributionMarginView;
class ZrLabel;

// Names the contribution margins the last update left behind and lets the user adjust the new ones.
class ZRBASE_EXPORT ZrDropSysSpecificationWinCm : public ZrWindow
{
    Q_OBJECT

public:
    ZrDropSysSpecificationWinCm(QList<ZrAverageWage> margins, QList<ZrDropSysSpecification> list,
                                QWidget *parent);

    // The prepared values until the window is accepted, then the edited ones.
    QList<ZrAverageWage> contributionMargins() const { return m_margins; }
    void retranslateUi() override;

public slots:
    void accept() override;

protected:
    void firstShowEvent(QShowEvent *event) override;

private:
    ZrLabel *m_label;
    ZrContributionMarginView *m_view;
    QList<ZrAverageWage> m_margins;
    QList<ZrDropSysSpecification> m_list;
};
