/*
 * Lets the user tick groups in a grid and keeps no selection of its own: the grid holds the
 * checked ids from the preselection on. The grid's accept signal closes the window the same way as
 * an accepting button, and the check box switches the grid between active and all groups.
 */
#include "ZrGroupSelectionWin.h"

#include "ZrCheckBox.h"
#include "ZrGroupGrid.h"
#include "ZrHighDpi.h"
#include "ZrToolBarButton.h"

#include <QVBoxLayout>

ZrGroupSelectionWin::ZrGroupSelectionWin(ZrSqlDatabase &database, const QSet<int> &preselected,
                                         bool withUserGroups, int excludeId)
    : ZrWindow(nullptr, {}, true, true)
{
    useStandardForGeometrySettings(QStringLiteral("base.groupselection.windowGeometry"));
    m_grid = new ZrGroupGrid(database, preselected, ZrGroupGrid::SelectionList,
                             QAbstractItemView::ExtendedSelection, nullptr, withUserGroups,
                             excludeId, false);
    m_showAll = new ZrCheckBox(nullptr);
    // Unchecked matches the false passed to the grid as its last argument; the two starting values
    // must agree, because changeState runs only when the box changes later.
    m_showAll->setChecked(false);
    ZrToolBarButton *ok = addStockToolButton(sbOk);
    ZrToolBarButton *cancel = addStockToolButton(sbCancel);

    auto *layout = new QVBoxLayout;
    const int margin = ZrHighDpi::getDpiAdjustedMargin(7, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, this));
    layout->addWidget(m_grid);
    layout->addWidget(m_showAll);
    addLayout(layout);

    if (ok) {
        setTabOrder(m_grid, ok);
        if (cancel)
            setTabOrder(ok, cancel);
    }
    connect(m_grid, &ZrGroupGrid::accept, this, &ZrGroupSelectionWin::accept);
    connect(m_showAll, &ZrCheckBox::stateChanged, this, &ZrGroupSelectionWin::changeState);
    retranslateUi();
}

// Returns the grid's live set by reference, so copy it if it is needed after the window is gone.
const QSet<int> &ZrGroupSelectionWin::selected() const
{
    return m_grid->selectedIds();
}

// Only Qt::Checked shows the disabled groups; a partially checked state counts as off.
void ZrGroupSelectionWin::changeState(int aState)
{
    m_grid->setShowAlsoDisabledGroups(aState == Qt::Checked);
}

void ZrGroupSelectionWin::retranslateUi()
{
    setWindowTitle(tr("User/Group selection"));
    if (m_showAll)
        m_showAll->setText(tr("Show &All"));
    ZrWindow::retranslateUi();
}
