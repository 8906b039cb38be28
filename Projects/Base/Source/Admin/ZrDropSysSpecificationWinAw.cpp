/*
 * Shows the old average wage in an explanation above an editor for the new one. The edited wage
 * replaces the prepared one only on accept, so the caller can read averageWage() after a cancel
 * too.
 */
#include "ZrDropSysSpecificationWinAw.h"

#include "ZrAverageWageView.h"
#include "ZrDropSysValueExplanation.h"
#include "ZrLabel.h"

ZrDropSysSpecificationWinAw::ZrDropSysSpecificationWinAw(ZrAverageWage wage, QString oldValue,
                                                         QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_label(new ZrLabel(nullptr))
    , m_view(new ZrAverageWageView(wage, nullptr))
    , m_wage(std::move(wage))
    , m_oldValue(std::move(oldValue))
{
    ZrDropSysValueExplanation::addLabel(this, m_label);
    addWidget(m_view);
    setMinimumWidth(300);
    setMinimumHeight(250);
    retranslateUi();
    // The minimum is a floor: the explanation and the view are shown whole.
    resize(sizeHint().expandedTo(minimumSize()));
}

void ZrDropSysSpecificationWinAw::retranslateUi()
{
    ZrWindow::retranslateUi();
    m_view->retranslateUi();
    setWindowTitle(tr("Check average Wage"));
    // Set here, not in the constructor, so a language change rebuilds the text with the kept old
    // value.
    m_label->setText(ZrDropSysValueExplanation::text(
        staticMetaObject.className(), tr("value for the average wage"), tr("Old value: %1.\n ").arg(m_oldValue)));
}

void ZrDropSysSpecificationWinAw::accept()
{
    m_wage = m_view->getAverageWage();
    ZrWindow::accept();
}
