/*
 * Shows the business year values an update left behind above an editor for the new ones. The
 * constructor puts the shared explanation label on top and the view below it, and retranslateUi()
 * fills the label from m_list. m_year keeps the prepared value until accept() replaces it with
 * what the view holds.
 */
#include "ZrDropSysSpecificationWinBy.h"

#include "ZrBusinessYearView.h"
#include "ZrDropSysValueExplanation.h"
#include "ZrLabel.h"

// Members are initialised in declaration order, so the view gets year before it is moved into
// m_year; m_view must stay declared ahead of m_year.
ZrDropSysSpecificationWinBy::ZrDropSysSpecificationWinBy(ZrBusinessYear year,
                                                         QList<ZrDropSysSpecification> list,
                                                         QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_label(new ZrLabel(nullptr))
    , m_view(new ZrBusinessYearView(year, nullptr))
    , m_year(std::move(year))
    , m_list(std::move(list))
{
    ZrDropSysValueExplanation::addLabel(this, m_label);
    addWidget(m_view);
    setMinimumWidth(300);
    setMinimumHeight(330);
    // Must run before the resize, because sizeHint() has to measure the label with its text.
    retranslateUi();
    // The minimum is a floor: the explanation and the view are shown whole.
    resize(sizeHint().expandedTo(minimumSize()));
}

void ZrDropSysSpecificationWinBy::retranslateUi()
{
    ZrWindow::retranslateUi();
    m_view->retranslateUi();
    setWindowTitle(tr("Check business year"));
    const QString lines = ZrDropSysValueExplanation::oldValueLines(
        staticMetaObject.className(), m_list, [](ZrDropSysSpecificationTyp typ) {
            if (typ == BusinessYearYear)
                return tr("business year");
            if (typ == BusinessYearChangeDate)
                return tr("change date");
            return QString();
        });
    m_label->setText(
        ZrDropSysValueExplanation::text(staticMetaObject.className(), tr("values for the business year"), lines));
}

void ZrDropSysSpecificationWinBy::accept()
{
    m_year = m_view->getBusinessYear();
    ZrWindow::accept();
}
