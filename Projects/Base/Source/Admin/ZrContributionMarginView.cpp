/*
 * Shows contribution margins in a tree view and edits one at a time in a modal window. m_margins
 * is the list that get() returns, while the model holds its own list, which openWindow refreshes
 * after an accepted edit. The Edit action and a double click both end in openWindow. Column state
 * is loaded once during construction and saved when the header reports a change.
 */
#include "ZrContributionMarginView.h"

#include "ZrContributionMarginModel.h"
#include "ZrContributionMarginWin.h"
#include "ZrGridManager.h"
#include "ZrHeaderView.h"
#include "ZrStockIcon.h"
#include "ZrToolButton.h"
#include "ZrTreeView.h"
#include "ZrVBoxLayout.h"

#include <QAction>

namespace {
const char columnSettings[] = "mdm.contributionMargin.columnSettings";
}

ZrContributionMarginView::ZrContributionMarginView(QList<ZrAverageWage> margins, QWidget *parent)
    : ZrWidget(parent)
    , m_margins(std::move(margins))
    , m_tree(new ZrTreeView(nullptr))
    , m_model(new ZrContributionMarginModel(this))
    , m_editAction(new QAction(this))
    , m_layout(new ZrVBoxLayout())
    , m_columnState(new ZrGridManager(this))
{
    createLayout();
    init();
    retranslateUi();
}

void ZrContributionMarginView::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Disabling the action stops only the Edit button; the double click is stopped by the
    // m_readOnly test in openWindow.
    m_editAction->setEnabled(!readOnly);
}

void ZrContributionMarginView::setMarginLayout(int margin)
{
    m_layout->setContentsMargins(margin, margin, margin, margin);
}

void ZrContributionMarginView::retranslateUi()
{
    ZrWidget::retranslateUi();
    m_editAction->setText(tr("Edit"));
    m_editAction->setToolTip(tr("Edit contribution margin"));
}

void ZrContributionMarginView::openWindow(const QModelIndex &index)
{
    if (!index.isValid() || m_readOnly || index.row() >= m_margins.size())
        return;
    // The row is kept as a number because the model reset after an accepted edit makes the index
    // invalid.
    const int row = index.row();
    ZrContributionMarginWin window(m_margins.at(row), nullptr);
    QWidget *parent = customParentForModalChilds();
    if (window.execModal(parent, ZrBaseWindow::wpParentCenter)) {
        // The list is changed first and then given to the model, so get() and the table agree. A
        // cancelled window changes neither.
        m_margins[row] = window.averageWage();
        m_model->setAverageWages(m_margins);
    }
}

void ZrContributionMarginView::callWindow()
{
    QModelIndex index = m_tree->currentIndex();
    // Without a current row the first one is taken. In an empty list the index stays invalid and
    // openWindow returns at once.
    if (!index.isValid()) {
        m_tree->selectFirst();
        index = m_tree->currentIndex();
    }
    openWindow(index);
}

void ZrContributionMarginView::saveSettings()
{
    m_columnState->saveHeaderSettings();
}

void ZrContributionMarginView::createLayout()
{
    auto *button = new ZrToolButton(this);
    button->setDefaultAction(m_editAction);
    button->setFixedSize(25, 25);
    button->setAutoRaise(true);
    m_layout->addWidget(button);
    m_layout->addWidget(m_tree);
    setLayout(m_layout);
}

void ZrContributionMarginView::init()
{
    m_model->setAverageWages(m_margins);
    // The model must be set before setColumnWidth, because the header has no sections to resize
    // until then.
    m_tree->setModel(m_model);
    m_tree->setRootIsDecorated(false);
    setColumnWidth();
    connect(m_tree, &ZrTreeView::mouseLeftDoubleClicked, this,
            &ZrContributionMarginView::openWindow);
    m_editAction->setIcon(ZrStockIcon::action_edit(16));
    connect(m_editAction, &QAction::triggered, this, &ZrContributionMarginView::callWindow);
}

void ZrContributionMarginView::setColumnWidth()
{
    ZrHeaderView *header = m_tree->headerView();
    const int widths[] = {110, 55, 55, 70, 200};
    for (int i = 0; i < 5; ++i)
        header->resizeSection(i, widths[i]);
    // Called while the built-in widths are in place; after loadHeaderSettings the stored widths
    // would be taken instead.
    header->saveColumnDefaults();
    // Restoring the stored state happens before the connection, so it is never written back.
    m_columnState->setHeaderView(header);
    m_columnState->setHeaderSetting(QString::fromLatin1(columnSettings));
    m_columnState->loadHeaderSettings();
    connect(header, &ZrHeaderView::modified, this, &ZrContributionMarginView::saveSettings);
}
