#include "ZrBaseTestSupport.h"

#include "ZrGridItem.h"
#include "ZrProxyGridModel.h"
#include "ZrUserInformation.h"

#include <QAbstractTableModel>

#include <dlfcn.h>

#include <vector>

namespace {

// A table whose indexes carry grid items as internal pointers, as the grid models' do; a null
// entry gives a row without an item.
class UserIdItemTable : public QAbstractTableModel
{
public:
    explicit UserIdItemTable(std::vector<ZrGridItem *> items) : m_items(std::move(items)) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }
    // One column more than the items hold.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &, int) const override { return QStringLiteral("raw"); }
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        return hasIndex(row, column, parent) ? createIndex(row, column, m_items.at(size_t(row))) : QModelIndex();
    }

private:
    std::vector<ZrGridItem *> m_items;
};

class ZrUserInformation : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        connectData();
        other(QStringLiteral("insert into sys_users (id, isactive, name, u_us, usercreated) "
                             "values (41, 'T', 'Anna Berg', 'ab', 1);"));
    }
};

TEST_F(ZrUserInformation, ShowsTheSignAndTheNameOfTheUserInTheCell)
{
    // Columns: a user id, an unknown user id; rows: an item, no item.
    ZrGridItem item(1, ZrSqlVariantList {ZrSqlVariant(41), ZrSqlVariant(4099)});
    UserIdItemTable table({&item, nullptr});

    struct Case
    {
        QModelIndex index;
        int role;
        QVariant expected;
    } cases[] = {
        {table.index(0, 0), Qt::DisplayRole, QStringLiteral("ab")},
        {table.index(0, 0), Qt::ToolTipRole, QStringLiteral("Anna Berg")},
        {table.index(0, 0), Qt::EditRole, QVariant()},
        {table.index(0, 0), Qt::DecorationRole, QVariant()},
        {table.index(0, 1), Qt::DisplayRole, QString()},
        {table.index(0, 1), Qt::ToolTipRole, QString()},
        {table.index(0, 2), Qt::DisplayRole, QVariant()},
        {table.index(1, 0), Qt::DisplayRole, QVariant()},
        {QModelIndex(), Qt::DisplayRole, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.index.row() << ", column " << c.index.column() << ", role " << c.role);
        const QVariant value = _d_c_userinformation(c.index, QStringLiteral("raw"), c.role);
        EXPECT_EQ(value.isValid(), c.expected.isValid());
        EXPECT_EQ(value.toString(), c.expected.toString());
    }

    // Set on a grid's proxy for the column, it replaces the fetched rows' values.
    item.setFetched(true);
    ZrProxyGridModel proxy;
    proxy.setSourceModel(&table);
    proxy.setProxyFunction(_d_c_userinformation, -1, 0);
    EXPECT_EQ(proxy.index(0, 0).data(Qt::DisplayRole).toString(), QStringLiteral("ab"));
    EXPECT_EQ(proxy.index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Anna Berg"));
    EXPECT_EQ(proxy.index(0, 1).data(Qt::DisplayRole).toString(), QStringLiteral("raw"));

    // Hosts find it under its plain name.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "_d_c_userinformation"), reinterpret_cast<void *>(&_d_c_userinformation));
}

} // namespace
