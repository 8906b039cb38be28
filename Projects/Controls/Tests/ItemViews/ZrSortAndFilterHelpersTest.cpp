/*
 * Checks two proxies and a converter from header sections to sort attributes, each on small
 * in-memory models. The proxies are compared by the column 0 texts they show from top to bottom,
 * while the converter is judged by the signals it sends. All three are given the same role, under
 * which the source rows or header sections carry their values.
 */
#include "ZrModelContract.h"
#include "ZrRoleValueExistsFilterProxyModel.h"
#include "ZrSortColumnToAttributes.h"
#include "ZrSortIdBasedSortFilterProxyModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStandardItemModel>

namespace {

constexpr int kSortIdRole = Qt::UserRole + 7;

QStringList sortedColumn0(const QAbstractItemModel &model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, 0).data().toString();
    return texts;
}

} // namespace

TEST(ZrRoleValueExistsFilterProxyModel, KeepsRowsWithAValueInColumn0)
{
    QStandardItemModel source;
    for (const char *name : {"with", "other column only", "none", "zero"}) {
        source.appendRow({new QStandardItem(name), new QStandardItem});
    }
    source.item(0)->setData(1, kSortIdRole);
    // The value sits in column 1, so this row must stay hidden. The 0 set next is a valid value
    // and keeps its row.
    source.item(1, 1)->setData(1, kSortIdRole);
    source.item(3)->setData(0, kSortIdRole);
    ZrRoleValueExistsFilterProxyModel proxy(kSortIdRole, &source, nullptr);
    const auto contract = ZrTest::expectModelContract(&proxy);
    // The base's own pattern plays no part.
    proxy.setFilterFixedString("nothing matches this");
    EXPECT_EQ(sortedColumn0(proxy), QStringList({"with", "zero"}));

    source.item(2)->setData("now", kSortIdRole);
    proxy.invalidate();
    EXPECT_EQ(sortedColumn0(proxy), QStringList({"with", "none", "zero"}));
}

TEST(ZrSortIdBasedSortFilterProxyModel, PositiveNumbersFirstAscending)
{
    QStandardItemModel source;
    const QVariant ids[] = {3, 0, 1, -2, 2, QVariant(), "x"};
    for (const QVariant &id : ids) {
        auto *item = new QStandardItem(id.isValid() ? id.toString() : QString("none"));
        item->setData(id, kSortIdRole);
        source.appendRow(item);
    }
    ZrSortIdBasedSortFilterProxyModel proxy(kSortIdRole, QLocale::c(), nullptr);
    proxy.setSourceModel(&source);
    const auto contract = ZrTest::expectModelContract(&proxy);
    proxy.sort(0, Qt::AscendingOrder);
    const QStringList sorted = sortedColumn0(proxy);
    EXPECT_EQ(sorted.mid(0, 3), QStringList({"1", "2", "3"}));
    // The order among rows without a positive number is left open, so they are sorted by text
    // before comparing.
    QStringList rest = sorted.mid(3);
    rest.sort();
    EXPECT_EQ(rest, QStringList({"-2", "0", "none", "x"}));
}

TEST(ZrSortColumnToAttributes, HeaderDataBecomesTheSortAttribute)
{
    QStandardItemModel model(0, 3);
    model.setHeaderData(0, Qt::Horizontal, 17, kSortIdRole);
    model.setHeaderData(2, Qt::Horizontal, 23, kSortIdRole);
    ZrSortColumnToAttributes sorter(kSortIdRole, nullptr);
    qRegisterMetaType<Qt::SortOrder>();
    QSignalSpy changed(&sorter, &ZrSortColumnToAttributes::sortChanged);

    sorter.updateSort(0, Qt::AscendingOrder);
    EXPECT_EQ(changed.count(), 0); // no model yet
    auto *owned = new QStandardItemModel(0, 1);
    sorter.setModel(owned);
    // The sorter has to notice that its model was deleted; the update that follows then sends
    // nothing instead of reaching a dead object.
    delete owned;
    sorter.updateSort(0, Qt::AscendingOrder);
    EXPECT_EQ(changed.count(), 0);

    sorter.setModel(&model);
    // Section 1 has no value under the role, so no signal is sent; section 2 sends its 23 together
    // with the order.
    sorter.updateSort(1, Qt::AscendingOrder);
    EXPECT_EQ(changed.count(), 0);
    sorter.updateSort(2, Qt::DescendingOrder);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toInt(), 23);
    EXPECT_EQ(changed.first().at(1).value<Qt::SortOrder>(), Qt::DescendingOrder);
}
