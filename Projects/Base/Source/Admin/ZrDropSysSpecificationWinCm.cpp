#include "ZrDropSysSpecificationWinCm.h"

#include "ZrContributionMarginView.h"
#include "ZrLabel.h"
#include "ZrVBoxLayout.h"

ZrDropSysSpecificationWinCm::ZrDropSysSpecificationWinCm(QList<ZrAverageWage> margins,
                                                         QList<ZrDropSysSpecification> list,
                                                         QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_label(new ZrLabel(nullptr))
    , m_view(new ZrContributionMarginView(margins, nullptr))
    , m_margins(std::move(margins))
    , m_list(std::move(list))
{
    useStandardToolBar();
    auto *layout = new ZrVBoxLayout();
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(m_label);
    m_view->setMarginLayout(0);
    layout->addWidget(m_view);
    addLayout(layout);
    retranslateUi();
}

void ZrDropSysSpecificationWinCm::retranslateUi()
{
    ZrWindow::retranslateUi();
    m_view->retranslateUi();
    setWindowTitle(tr("Check contribution margin"));
    QString lines;
    for (const ZrDropSysSpecification &entry : qAsConst(m_list)) {
        QString name;
        switch (entry.getTyp()) {
        case ContributionMargin1:
            name = tr("contribution margin 1");
            break;
        case ContributionMargin2:
            name = tr("contribution margin 2");
            break;
        case ContributionMargin3:
            name = tr("contribution margin 3");
            break;
        default:
            continue;
        }
        lines += tr("Old value for %1: %2.\n").arg(name, entry.getValue());
    }
    m_label->setText(tr("The renewal of the software made it necessary to change the tables.\nIn "
                        "the last update, the "
                        "values for the contribution margins could not be transferred.\n%1Please "
                        "adjust the default "
                        "value to.")
                         .arg(lines));
}

void ZrDropSysSpecificationWinCm::accept()
{
    m_margins = m_view->get();
    ZrWindow::accept();
}

void ZrDropSysSpecificationWinCm::firstShowEvent(QShowEvent *event)
{
    ZrWindow::firstShowEvent(event);
    resize(444, 330);
}
