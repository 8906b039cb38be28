/*
 * Checks four proxy models, three of them on one small tree and the date filter on a flat list.
 * fillSourceTree() builds the tree in an order that is not alphabetical, so sorting by text and
 * keeping the source order give different results. dump() writes a proxy's tree as one line, which
 * lets a test compare order, nesting and hidden rows in a single string. The highlighting test
 * reads background colours and counts signals instead.
 */
#include "ZrFixedRootLevelSortFilterProxyModel.h"
#include "ZrHierarchalSortFilterProxyModel.h"
#include "ZrHighlightingItemModel.h"
#include "ZrMinimumDateSortFilterProxyModel.h"
#include "ZrModelContract.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace {

// b(2), a(1) at the root; each with children in the order z, x, y; "x" has a grandchild "deep".
void fillSourceTree(QStandardItemModel &model)
{
    for (const char *root : {"b", "a"}) {
        auto *item = new QStandardItem(root);
        for (const char *child : {"z", "x", "y"}) {
            auto *childItem = new QStandardItem(QString(root) + child);
            if (QString(child) == "x")
                childItem->appendRow(new QStandardItem(QString(root) + "deep"));
            item->appendRow(childItem);
        }
        model.appendRow(item);
    }
}

// Texts of a proxy's rows, depth first, children in brackets.
QString dump(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
{
    QStringList parts;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        // An empty result means there are no rows below, so a leaf gets no brackets, while "bx"
        // with its child becomes "bx(bdeep)".
        const QString below = dump(model, index);
        parts << index.data().toString() + (below.isEmpty() ? QString() : "(" + below + ")");
    }
    return parts.join(' ');
}

} // namespace

TEST(ZrFixedRootLevelSortFilterProxyModel, RootRowsStayAndKeepTheirOrder)
{
    QStandardItemModel source;
    fillSourceTree(source);
    ZrFixedRootLevelSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    const auto contract = ZrTest::expectModelContract(&proxy);

    proxy.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(dump(proxy).toStdString(), "b(bz by bx(bdeep)) a(az ay ax(adeep))");
    proxy.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(dump(proxy).toStdString(), "b(bx(bdeep) by bz) a(ax(adeep) ay az)");

    proxy.setFilterFixedString("nothing");
    EXPECT_EQ(dump(proxy).toStdString(), "b a");
    // The new row contains the pattern and appears under b without a call to invalidate(); a shows
    // no children but stays as a root row.
    source.item(0)->appendRow(new QStandardItem("nothing here"));
    EXPECT_EQ(dump(proxy).toStdString(), "b(nothing here) a");
}

TEST(ZrHierarchalSortFilterProxyModel, KeepsAncestorsOfMatchesAndTheSourceOrder)
{
    QStandardItemModel source;
    fillSourceTree(source);
    ZrHierarchalSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    // Qt's own recursive filtering is off, so the ancestors a and ax of the match are kept by this
    // proxy.
    proxy.setRecursiveFilteringEnabled(false);
    const auto contract = ZrTest::expectModelContract(&proxy);

    proxy.setFilterFixedString("adeep");
    EXPECT_EQ(dump(proxy).toStdString(), "a(ax(adeep))");

    proxy.setFilterFixedString("");
    // Descending reverses the source rows rather than comparing texts: z, x, y becomes y, x, z,
    // where a text sort would give z, y, x.
    proxy.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(dump(proxy).toStdString(), "a(ay ax(adeep) az) b(by bx(bdeep) bz)");
    proxy.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(dump(proxy).toStdString(), "b(bz bx(bdeep) by) a(az ax(adeep) ay)");

    // A match added later below a hidden branch brings the branch back.
    proxy.setFilterFixedString("new");
    EXPECT_EQ(dump(proxy).toStdString(), "");
    source.item(1)->child(0)->appendRow(new QStandardItem("new"));
    // The branch was filtered out before the row came, so the filter is run again over the whole
    // tree.
    proxy.invalidate();
    EXPECT_EQ(dump(proxy).toStdString(), "a(az(new))");
}

TEST(ZrMinimumDateSortFilterProxyModel, HidesRowsBeforeTheMinimumWhileEnabled)
{
    QStandardItemModel source;
    for (const char *date : {"2024-03-01T00:00:00", "2024-02-29T23:59:00", "2024-05-01T12:00:00"})
        source.appendRow(new QStandardItem(date));
    // The texts are replaced by real date values. Having no offset, they are read as local time,
    // like the dates built from QDate and QTime below.
    for (int r = 0; r < 3; ++r)
        source.setData(source.index(r, 0), QDateTime::fromString(source.index(r, 0).data().toString(), Qt::ISODate));

    ZrMinimumDateSortFilterProxyModel withoutDate;
    withoutDate.setSourceModel(&source);
    // Without a minimum date, enabling the filter hides nothing.
    withoutDate.setEnabled(true);
    EXPECT_EQ(withoutDate.rowCount(), 3);

    ZrMinimumDateSortFilterProxyModel proxy(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    proxy.setSourceModel(&source);
    const auto contract = ZrTest::expectModelContract(&proxy);
    EXPECT_EQ(proxy.rowCount(), 3) << "disabled";

    QSignalSpy reset(&proxy, &QAbstractItemModel::rowsRemoved);
    proxy.toggleEnabled();
    EXPECT_TRUE(proxy.isEnabled());
    // The minimum itself counts as inside: midnight on 1 March stays, 23:59 on the evening before
    // goes, and May stays.
    EXPECT_EQ(proxy.rowCount(), 2);
    EXPECT_EQ(proxy.index(0, 0).data().toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    proxy.toggleEnabled();
    EXPECT_FALSE(proxy.isEnabled());
    EXPECT_EQ(proxy.rowCount(), 3);

    proxy.setEnabled(true);
    proxy.setMinimumDate(QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    // A new minimum set while enabled filters again at once: of 1 March, 29 February and 1 May,
    // only May lies after 1 April.
    EXPECT_EQ(proxy.rowCount(), 1);
    // The base filter still applies first.
    proxy.setFilterFixedString("nothing");
    EXPECT_EQ(proxy.rowCount(), 0);
}

TEST(ZrHighlightingItemModel, PatternPaintsMatchingRowsIgnoringCase)
{
    QStandardItemModel source;
    fillSourceTree(source);
    source.appendRow(new QStandardItem("CABLE"));
    source.appendRow(new QStandardItem("ACB"));
    // This background belongs to the source and shows that rows without a match pass their own
    // colour through.
    source.item(3)->setData(QColor(Qt::gray), Qt::BackgroundRole);
    ZrHighlightingItemModel proxy(Qt::yellow);
    proxy.setSourceModel(&source);
    // A proxy above relies on the layout change being announced.
    QSortFilterProxyModel above;
    above.setSourceModel(&proxy);
    const auto contract = ZrTest::expectModelContract(&proxy);
    const auto aboveContract = ZrTest::expectModelContract(&above);

    EXPECT_EQ(proxy.index(3, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::gray));
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
    QSignalSpy aboutToChange(&proxy, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(&proxy, &QAbstractItemModel::layoutChanged);
    proxy.setPatternForHighlighting("ab");
    EXPECT_EQ(aboutToChange.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(proxy.index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(proxy.index(3, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::gray)) << "ACB does not match";
    EXPECT_EQ(above.index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    proxy.setPatternForHighlighting("ab");
    EXPECT_EQ(changed.count(), 1) << "the same pattern again changes nothing";

    QSignalSpy dataChanged(&proxy, &QAbstractItemModel::dataChanged);
    proxy.setColorForHighlighting(Qt::green);
    proxy.setColorForHighlighting(Qt::green);
    // One signal spans the root rows 0 to 3 and names just the background role; the second call
    // set the same colour and added none.
    ASSERT_EQ(dataChanged.count(), 1);
    EXPECT_EQ(dataChanged.first().at(0).value<QModelIndex>(), proxy.index(0, 0));
    EXPECT_EQ(dataChanged.first().at(1).value<QModelIndex>(), proxy.index(3, 0));
    EXPECT_EQ(dataChanged.first().at(2).value<QVector<int>>(), QVector<int>({Qt::BackgroundRole}));
    EXPECT_EQ(proxy.index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));

    // An empty pattern matches nothing rather than everything, so row 2 falls back to the source,
    // which has no background there.
    proxy.setPatternForHighlighting("");
    EXPECT_FALSE(proxy.index(2, 0).data(Qt::BackgroundRole).isValid());
}
