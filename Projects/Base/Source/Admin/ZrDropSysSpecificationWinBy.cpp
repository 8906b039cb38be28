#include "ZrDropSysSpecificationWinBy.h"

#include "ZrBusinessYearView.h"
#include "ZrLabel.h"
#include "ZrVBoxLayout.h"

ZrDropSysSpecificationWinBy::ZrDropSysSpecificationWinBy(ZrBusinessYear year,
                                                         QList<ZrDropSysSpecification> list,
                                                         QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_label(new ZrLabel(nullptr))
    , m_view(new ZrBusinessYearView(year, nullptr))
    , m_year(std::move(year))
    , m_list(std::move(list))
{
    useStandardToolBar();
    auto *layout = new ZrVBoxLayout();
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(m_label);
    addLayout(layout);
    addWidget(m_view);
    setMinimumWidth(300);
    setMinimumHeight(330);
    retranslateUi();
    // The minimum is a floor: the explanation and the view are shown whole.
    resize(sizeHint().expandedTo(minimumSize()));
}

void ZrDropSysSpecificationWinBy::retranslateUi()
{
    ZrWindow::retranslateUi();
    m_view->retranslateUi();
    setWindowTitle(tr("Check business year"));
    QString lines;
    for (const ZrDropSysSpecification &entry : qAsConst(m_list)) {
        QString name;
        if (entry.getTyp() == BusinessYearYear)
            name = tr("business year");
        else if (entry.getTyp() == BusinessYearChangeDate)
            name = tr("change date");
        else
            continue;
        lines += tr("Old value for %1: %2.\n").arg(name, entry.getValue());
    }
    m_label->setText(tr("The renewal of the software made it necessary to change the tables.\nIn "
                        "the last update, the "
                        "values for the business year could not be transferred.\n%1Please adjust "
                        "the default value to.")
                         .arg(lines));
}

void ZrDropSysSpecificationWinBy::accept()
{
    m_year = m_view->getBusinessYear();
    ZrWindow::accept();
}
