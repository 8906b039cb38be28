#include "ZrContributionMarginView.h"

#include "ZrContributionMarginModel.h"
#include "ZrContributionMarginWin.h"
#include "ZrHeaderView.h"
#include "ZrSettings.h"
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
    , m_model(std::make_unique<ZrContributionMarginModel>())
    , m_editAction(new QAction(this))
    , m_layout(new ZrVBoxLayout())
{
    createLayout();
    init();
    retranslateUi();
}

ZrContributionMarginView::~ZrContributionMarginView()
{
    // The tree goes with the widget's children, after the model; detach it first.
    m_tree->setModel(nullptr);
}

void ZrContributionMarginView::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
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
    const int row = index.row();
    ZrContributionMarginWin window(m_margins.at(row), nullptr);
    QWidget *parent = customParentForModalChilds();
    if (window.execModal(parent,
                         parent ? ZrBaseWindow::wpParentCenter : ZrBaseWindow::wpScreenCenter)) {
        m_margins[row] = window.averageWage();
        m_model->setAverageWages(m_margins);
    }
}

void ZrContributionMarginView::callWindow()
{
    QModelIndex index = m_tree->currentIndex();
    if (!index.isValid()) {
        m_tree->selectFirst();
        index = m_tree->currentIndex();
    }
    openWindow(index);
}

void ZrContributionMarginView::saveSettings()
{
    ZrSettings::write(QString::fromLatin1(columnSettings),
                      m_tree->headerView()->saveColumnState().toUtf8());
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
    m_tree->setModel(m_model.get());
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
    for (int i = 0; i < 5; ++i)
        header->moveSection(header->visualIndex(i), i);
    const int widths[] = {110, 55, 55, 70, 200};
    for (int i = 0; i < 5; ++i)
        header->resizeSection(i, widths[i]);
    disconnect(header, &ZrHeaderView::modified, this, &ZrContributionMarginView::saveSettings);
    header->saveColumnDefaults();
    const QString state = QString::fromUtf8(
        ZrSettings::instance()->readBinary(QString::fromLatin1(columnSettings)));
    if (!state.isEmpty())
        header->loadColumnState(state, true);
    connect(header, &ZrHeaderView::modified, this, &ZrContributionMarginView::saveSettings);
}
