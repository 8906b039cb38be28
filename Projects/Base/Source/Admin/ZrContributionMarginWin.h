/*
 * Declares the modal editor window for a single margin.
 */
#pragma once

#include "ZrAverageWage.h"
#include "ZrBaseExport.h"
#include "ZrWindow.h"

class ZrAverageWageView;

// Edits one contribution margin; the accepted margin is averageWage().
class ZRBASE_EXPORT ZrContributionMarginWin : public ZrWindow
{
    Q_OBJECT

public:
    ZrContributionMarginWin(ZrAverageWage margin, QWidget *parent);

    ZrAverageWage averageWage() const { return m_margin; }
    void retranslateUi() override;

public slots:
    void accept() override;

private:
    // Must stay declared before m_margin: the constructor builds the view from its argument before
    // moving that argument away.
    ZrAverageWageView *m_view;
    ZrAverageWage m_margin;
};
