/*
 * Checks a proxy model that passes cells, headers, flags and edits through functions registered
 * for a role and a column, where -1 stands for any. A small table serves as the source; its texts
 * name their cell, and the test functions put a tag in front, so a result shows both which
 * function ran and on which value. The source also counts edits, which tells whether setData
 * reached it.
 */
#include "ZrBaseTestSupport.h"

#include "ZrGridItem.h"
#include "ZrProxyGridModel.h"

#include "ZrModelContract.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

namespace {

// Three rows of three columns whose indexes carry grid items, as a grid model's do; row 2 is not
// fetched. Cells read "r<row>c<column>" under every role; edits are accepted and counted.
class ItemTable : public QAbstractTableModel
{
public:
    ItemTable()
    {
        // Row 2 stays unfetched to show which functions the proxy skips for such rows.
        for (int row = 0; row < 3; ++row) {
            m_items.push_back(std::make_unique<ZrGridItem>(row + 1));
            m_items.back()->setFetched(row != 2);
        }
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        // The item travels in the index as its internal pointer. The items are held by unique_ptr,
        // so their addresses stay the same when the vector grows.
        return hasIndex(row, column, parent) ? createIndex(row, column, m_items.at(row).get()) : QModelIndex();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::UserRole)
            return QVariant();
        return QStringLiteral("r%1c%2").arg(index.row()).arg(index.column());
    }
    // Nothing is stored and no change is announced, so cells read the same after an edit.
    bool setData(const QModelIndex &, const QVariant &, int) override
    {
        ++edits;
        return true;
    }
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("H%1").arg(section)) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }

    int edits = 0;

private:
    std::vector<std::unique_ptr<ZrGridItem>> m_items;
};

// Keeps only the pointer, so the tag has to outlive the function; the string literals passed here
// do. Applied to "r0c2", the tag "exact" gives "exact:r0c2".
ZrProxyGridModel::DataFunction tagged(const char *tag)
{
    return [tag](const QModelIndex &, const QVariant &value, int) {
        return QVariant(QString::fromLatin1(tag) + QLatin1Char(':') + value.toString());
    };
}

class ZrProxyGridModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrBaseTest::application();
        m_proxy.setSourceModel(&m_source);
    }

    QString cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return m_proxy.data(m_proxy.index(row, column), role).toString();
    }

    // Declared before the proxy and therefore destroyed after it, so the proxy does not outlive
    // its source.
    ItemTable m_source;
    ZrProxyGridModel m_proxy;
};

} // namespace

TEST_F(ZrProxyGridModelTest, WithoutFunctionsTheSourceShows)
{
    const auto contract = ZrTest::expectModelContract(&m_proxy);
    EXPECT_EQ(cell(1, 2), QStringLiteral("r1c2"));
    EXPECT_FALSE(m_proxy.data(QModelIndex(), Qt::DisplayRole).isValid());
    EXPECT_EQ(m_proxy.headerData(1, Qt::Horizontal).toString(), QStringLiteral("H1"));
    EXPECT_FALSE(m_proxy.headerData(-1, Qt::Horizontal).isValid());
    EXPECT_EQ(m_proxy.flags(m_proxy.index(0, 0)), m_source.flags(m_source.index(0, 0)));
    EXPECT_EQ(m_proxy.flags(QModelIndex()), Qt::NoItemFlags);
    EXPECT_TRUE(m_proxy.setData(m_proxy.index(0, 0), 5));
    // An invalid index is turned away before the source is asked, which leaves the count at 1.
    EXPECT_FALSE(m_proxy.setData(QModelIndex(), 5));
    EXPECT_EQ(m_source.edits, 1);
}

// The order of lookup is role and column, then column, then role, then the default for (-1, -1).
// The steps build on each other, so a registration or removal moved elsewhere changes the later
// results.
TEST_F(ZrProxyGridModelTest, LookupOrderAndRemoval)
{
    m_proxy.setProxyFunction(tagged("default"), -1, -1);
    m_proxy.setProxyFunction(tagged("display"), Qt::DisplayRole, -1);
    m_proxy.setProxyFunction(tagged("column2"), -1, 2);
    // Column 2 under the display role fits both "display" and "column2", and the column wins.
    // Column 1 under the user role fits neither and falls to the default.
    struct Case {
        int column;
        int role;
        const char *shown;
    } cases[] = {
        {2, Qt::DisplayRole, "column2:r0c2"},
        {2, Qt::UserRole, "column2:r0c2"},
        {0, Qt::DisplayRole, "display:r0c0"},
        {1, Qt::UserRole, "default:r0c1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell(0, c.column, c.role), QLatin1String(c.shown)) << c.column << " " << c.role;
    // Rows not fetched show the source value.
    EXPECT_EQ(cell(2, 2), QStringLiteral("r2c2"));

    // An exact entry beats the column; the first of two stays in force until removed.
    m_proxy.setProxyFunction(tagged("exact"), Qt::DisplayRole, 2);
    // Ignored, as the place is taken. It is not queued either: removing the entry below brings up
    // "column2", not "second".
    m_proxy.setProxyFunction(tagged("second"), Qt::DisplayRole, 2);
    EXPECT_EQ(cell(0, 2), QStringLiteral("exact:r0c2"));
    // An invalid index will do, because the tagged functions look at the value alone.
    EXPECT_EQ(m_proxy.getMatchingFunc(Qt::DisplayRole, 2)(QModelIndex(), QStringLiteral("v"), 0).toString(),
              QStringLiteral("exact:v"));
    m_proxy.removeProxyFunction(Qt::DisplayRole, 2);
    EXPECT_EQ(cell(0, 2), QStringLiteral("column2:r0c2"));

    // Role and column removals leave the others; (-1, -1) removes nothing.
    m_proxy.setProxyFunction(tagged("exact"), Qt::UserRole, 1);
    // Removes the function for the display role in any column; the entry for the user role in
    // column 1 is still there further down.
    m_proxy.removeProxyFunction(Qt::DisplayRole, -1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("default:r0c0"));
    m_proxy.removeProxyFunction(-1, 2);
    EXPECT_EQ(cell(0, 2), QStringLiteral("default:r0c2"));
    EXPECT_EQ(cell(0, 1, Qt::UserRole), QStringLiteral("exact:r0c1"));
    m_proxy.removeProxyFunction(-1, -1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("default:r0c0"));
    // An empty function is what clears the default, since the removal with (-1, -1) leaves it in
    // place.
    m_proxy.setProxyFunction({}, -1, -1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("r0c0"));
    EXPECT_FALSE(m_proxy.getMatchingFunc(Qt::DisplayRole, 0));
}

TEST_F(ZrProxyGridModelTest, HeadersFlagsAndEdits)
{
    // Section 1 turns "H1" into "H1" plus "10". The function is registered by role and section
    // without an orientation, so both headers show it.
    m_proxy.setHeaderProxyFunction([](int section, const QVariant &value, int) { return QVariant(value.toString() + QString::number(section * 10)); },
                                   Qt::DisplayRole, 1);
    EXPECT_EQ(m_proxy.headerData(1, Qt::Horizontal).toString(), QStringLiteral("H110"));
    EXPECT_EQ(m_proxy.headerData(1, Qt::Vertical).toString(), QStringLiteral("H110"));
    EXPECT_EQ(m_proxy.headerData(0, Qt::Horizontal).toString(), QStringLiteral("H0"));

    // An item-flag function for column -1 serves every column, fetched or not.
    m_proxy.setItemFlagProxyFunction([](const QModelIndex &, Qt::ItemFlags flags) { return flags & ~Qt::ItemIsEditable; }, -1);
    // Row 2 is not fetched, yet the flag function applies, unlike the data functions.
    EXPECT_FALSE(m_proxy.flags(m_proxy.index(2, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(m_proxy.flags(m_proxy.index(2, 1)).testFlag(Qt::ItemIsEnabled));

    // The source gets the edit first; the function's verdict replaces its answer.
    int calls = 0;
    // The count is never below zero here, so the answer is false while each call is still counted.
    // Column 1 has no such function and returns the source's true: two edits reach the source, but
    // only one reaches the function.
    m_proxy.setDataProxyFunction([&](const QModelIndex &, const QVariant &, int) { return ++calls < 0; }, Qt::EditRole, 0);
    EXPECT_FALSE(m_proxy.setData(m_proxy.index(0, 0), 1));
    EXPECT_TRUE(m_proxy.setData(m_proxy.index(0, 1), 1));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_source.edits, 2);
}
