/*
 * Shows the contribution margins an update left behind above an editor for the new ones. The
 * constructor hands the margins to the view and keeps them in m_margins as well, while
 * retranslateUi() builds the explanation from m_list. Edits stay in the view until accept() copies
 * them to m_margins, so a window that is not accepted still returns the prepared values.
 */
#include "ZrDropSysSpecificationWinCm.h"

#include "ZrContributionMarginView.h"
#include "ZrDropSysValueExplanation.h"
#include "ZrLabel.h"
#include "ZrVBoxLayout.h"

// The view must be built from margins before they are moved into m_margins, which the declaration
// order of the two members ensures.
ZrDropSysSpecificationWinCm::ZrDropSysSpecificationWinCm(QList<ZrAverageWage> margins,
                                                         QList<ZrDropSysSpecification> list,
                                                         QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_label(new ZrLabel(nullptr))
    , m_view(new ZrContributionMarginView(margins, nullptr))
    , m_margins(std::move(margins))
    , m_list(std::move(list))
{
    m_view->setMarginLayout(0);
    ZrDropSysValueExplanation::addLabel(this, m_label)->addWidget(m_view);
    retranslateUi();
}

void ZrDropSysSpecificationWinCm::retranslateUi()
{
    ZrWindow::retranslateUi();
    m_view->retranslateUi();
    setWindowTitle(tr("Check contribution margin"));
    const QString lines = ZrDropSysValueExplanation::oldValueLines(
        staticMetaObject.className(), m_list, [](ZrDropSysSpecificationTyp typ) {
            // A typ outside 1 to 3, such as AverageWage (4), gets an empty name, and
            // oldValueLines() then leaves its entry out.
            switch (typ) {
            case ContributionMargin1:
                return tr("contribution margin 1");
            case ContributionMargin2:
                return tr("contribution margin 2");
            case ContributionMargin3:
                return tr("contribution margin 3");
            default:
                return QString();
            }
        });
    m_label->setText(ZrDropSysValueExplanation::text(
        staticMetaObject.className(), tr("values for the contribution margins"), lines));
}

void ZrDropSysSpecificationWinCm::accept()
{
    m_margins = m_view->get();
    ZrWindow::accept();
}

void ZrDropSysSpecificationWinCm::firstShowEvent(QShowEvent *event)
{
    ZrWindow::firstShowEvent(event);
    // Follows the base class handler so that this size wins over one set there.
    resize(444, 330);
}
