/*
 * Wraps the average wage editor in a window and takes over its value only on accept, so a
 * cancelled window still returns the margin it was given.
 */
#include "ZrContributionMarginWin.h"

#include "ZrAverageWageView.h"

ZrContributionMarginWin::ZrContributionMarginWin(ZrAverageWage margin, QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_view(new ZrAverageWageView(margin, nullptr))
    , m_margin(std::move(margin))
{
    useStandardForGeometrySettings(QStringLiteral("mdm.contributionMargin.dialogEdit"));
    useStandardToolBar();
    addWidget(m_view);
    setMinimumWidth(320);
    setMinimumHeight(90);
    retranslateUi();
}

void ZrContributionMarginWin::retranslateUi()
{
    ZrWindow::retranslateUi();
    m_view->retranslateUi();
    setWindowTitle(tr("Edit contribution margin %1").arg(m_margin.getId()));
}

void ZrContributionMarginWin::accept()
{
    // Read before the base class accepts, so averageWage() is current when execModal returns.
    m_margin = m_view->getAverageWage();
    ZrWindow::accept();
}
