#include "ZrDropSysSpecificationWinAw.h"

#include "ZrAverageWageView.h"
#include "ZrLabel.h"
#include "ZrVBoxLayout.h"

ZrDropSysSpecificationWinAw::ZrDropSysSpecificationWinAw(ZrAverageWage wage, QString oldValue,
                                                         QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_label(new ZrLabel(nullptr))
    , m_view(new ZrAverageWageView(wage, nullptr))
    , m_wage(std::move(wage))
    , m_oldValue(std::move(oldValue))
{
    useStandardToolBar();
    auto *layout = new ZrVBoxLayout();
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(m_label);
    addLayout(layout);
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
    m_label->setText(tr("The renewal of the software made it necessary to change the tables.\nIn "
                        "the last update, the "
                        "value for the average wage could not be transferred.\nOld value: %1.\n "
                        "Please adjust the "
                        "default value to.")
                         .arg(m_oldValue));
}

void ZrDropSysSpecificationWinAw::accept()
{
    m_wage = m_view->getAverageWage();
    ZrWindow::accept();
}
