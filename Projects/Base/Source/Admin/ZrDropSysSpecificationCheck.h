#pragma once

#include "ZrBaseExport.h"
#include "ZrDropSysValue.h"

class QWidget;

// Handles the global values the last software update left behind, one group per run: stores
// defaults, lets the user adjust them in a dialog and clears the pending marks once accepted.
class ZRBASE_EXPORT ZrDropSysSpecificationCheck
{
public:
    explicit ZrDropSysSpecificationCheck(QWidget *parent = nullptr);

    // CheckContributionMargins, CheckAverageWage or CheckBusinessYear; other values do nothing.
    void execute(ZrDropSysSpecificationTyp typ);

private:
    void manageContributionMargin();
    void manageAverageWage();
    void manageBusinessYear();

    QWidget *m_parent;
};
