/*
 * Shows a chain of models in a tree widget as a debugging aid. Each visit appends one grey
 * top-level item named after the model, then a line of header captions and a few sample rows below
 * it. The first model visited also sets the widget's columns and header labels, so visits should
 * start with the outermost model. For a column dispatcher, the proxy chain behind each column is
 * followed to its end and shown the same way one level deeper.
 */
#include "ZrModernGridsItemModelHierarchyLinearTreeWidgetVisitor.h"

#include "ZrModernGridsColumnDispatchModelDecorator.h"

#include <QAbstractProxyModel>
#include <QBrush>
#include <QHeaderView>
#include <QTreeWidget>

using namespace ZrModernGrids;

namespace {

const QString kNone = QStringLiteral("<none>");
const QString kUserRole = QStringLiteral("Qt::UserRole: %1");
const QString kColumnChain = QStringLiteral("Column %1 (Steps to get item: %2)");
// Upper limit of sample rows per model: a model with 10 rows shows 3, one with 2 shows both.
constexpr int kShownRows = 3;

// The new item has no parent yet, so the caller must add it to the tree or to another item, which
// then owns it. The background is set column by column because a tree item has no single colour
// for its whole row.
QTreeWidgetItem *createModelItem(const QString &text, int columns)
{
    auto *item = new QTreeWidgetItem(QTreeWidgetItem::Type);
    item->setText(0, text);
    item->setForeground(0, QBrush(Qt::black));
    for (int column = 0; column < columns; ++column)
        item->setBackground(column, QBrush(Qt::lightGray));
    return item;
}

} // namespace

ItemModelHierarchyLinearTreeWidgetVisitor::ItemModelHierarchyLinearTreeWidgetVisitor(QTreeWidget *treeWidget)
    : m_treeWidget(treeWidget)
{
}

void ItemModelHierarchyLinearTreeWidgetVisitor::visitModel(QAbstractItemModel *model)
{
    // An empty widget marks the first model of a chain. Items left over from an earlier run would
    // keep the old columns and labels, so the widget has to be cleared before a new chain is
    // shown.
    if (m_treeWidget->topLevelItemCount() == 0) {
        m_treeWidget->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        const int columns = model->columnCount();
        m_treeWidget->setColumnCount(columns);
        QStringList labels;
        for (int column = 0; column < columns; ++column)
            labels.append(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        m_treeWidget->setHeaderLabels(labels);
    }

    // Read from the widget and not from the model, so the grey bar spans the same width for every
    // model, even one with fewer columns of its own.
    const int columns = m_treeWidget->columnCount();
    QTreeWidgetItem *modelItem = createModelItem(model->objectName(), columns);
    m_treeWidget->addTopLevelItem(modelItem);
    // A model without rows keeps just its name line; headers, rows and column chains are left out.
    if (model->rowCount() < 1)
        return;

    buildHeaderItem(model, modelItem);
    buildDataRows(model, modelItem);

    const auto *dispatcher = qobject_cast<const ColumnDispatchModelDecorator *>(model);
    if (!dispatcher)
        return;
    const QList<QAbstractItemModel *> columnModels = dispatcher->columns();
    for (int column = 0; column < columnModels.size(); ++column) {
        QList<QAbstractItemModel *> chain;
        // Follows source models until one is not a proxy, or a proxy has no source. Two proxies
        // over a table give a chain of 3.
        for (QAbstractItemModel *link = columnModels.at(column); link;) {
            chain.append(link);
            const auto *proxy = qobject_cast<const QAbstractProxyModel *>(link);
            link = proxy ? proxy->sourceModel() : nullptr;
        }
        // The first arg fills %1 and the second %2, so column 0 with three links reads "Column 0
        // (Steps to get item: 3)".
        QTreeWidgetItem *chainItem = createModelItem(kColumnChain.arg(column).arg(chain.size()), columns);
        modelItem->addChild(chainItem);
        for (QAbstractItemModel *link : chain) {
            QTreeWidgetItem *linkItem = createModelItem(link->objectName(), columns);
            chainItem->addChild(linkItem);
            // Each link is checked by itself, as a proxy may have fewer rows than the model below
            // it.
            if (link->rowCount() > 0) {
                buildHeaderItem(link, linkItem);
                buildDataRows(link, linkItem);
            }
        }
    }
}

void ItemModelHierarchyLinearTreeWidgetVisitor::buildHeaderItem(QAbstractItemModel *model, QTreeWidgetItem *parent)
{
    const int columns = model->columnCount();
    if (columns < 1)
        return;
    // Passing the parent appends the item at once, so it has to be built before the data rows to
    // stand above them.
    auto *item = new QTreeWidgetItem(parent);
    for (int column = 0; column < columns; ++column) {
        const QString caption = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        item->setText(column, caption.isEmpty() ? kNone : caption);
    }
}

void ItemModelHierarchyLinearTreeWidgetVisitor::buildDataRows(QAbstractItemModel *model, QTreeWidgetItem *parent)
{
    // Counts top-level rows only, so children in a tree model are not shown.
    const int rows = qMin(model->rowCount(), kShownRows);
    const int columns = model->columnCount();
    for (int row = 0; row < rows; ++row) {
        auto *item = new QTreeWidgetItem(parent);
        // Written first because the loop below overwrites it when column 0 has a display value or
        // no roles at all.
        item->setText(0, kUserRole.arg(model->index(row, 0).data(Qt::UserRole).toString()));
        for (int column = 0; column < columns; ++column) {
            const QMap<int, QVariant> roles = model->itemData(model->index(row, column));
            if (roles.isEmpty()) {
                item->setText(column, kNone);
                continue;
            }
            for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
                if (it.key() == Qt::DisplayRole && it.value().toString().isEmpty())
                    item->setData(column, it.key(), kNone);
                else
                    item->setData(column, it.key(), it.value());
            }
        }
    }
}
