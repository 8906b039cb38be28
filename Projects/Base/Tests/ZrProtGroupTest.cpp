/*
 * Checks the tree of main groups, subgroups and titles from loading through checking and copying
 * to drawing. The fixture fills three tables, the model builds ZrProtGroup nodes from the active
 * rows, and the view shows them and hands out selections. Most expectations compare the whole tree
 * as a flat list of names in which "+" marks activated nodes, so a mark in the wrong place shows
 * up as well as a missing one. Indexes are looked up by name, which works because the names in the
 * test data are unique.
 */
#include "ZrBaseTestSupport.h"

#include "ZrColorHelpers.h"
#include "ZrModelContract.h"
#include "ZrProtGroup.h"
#include "ZrProtGroupModel.h"
#include "ZrProtGroupSubgroupDelegate.h"
#include "ZrProtGroupView.h"
#include "ZrSqlConnections.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// Service (red) before Sales (colour 0); Sales holds Calls (blue; four titles) and Visits. Inactive
// groups are left out.
class ZrProtGroupTest : public ZrBaseTest::DatabaseTest
{
protected:
    // Ids and insertion order differ from sortid on purpose. Title 103 is inserted first but has
    // sortid 4 and is expected last, and Service (id 2) comes before Sales (id 1), so loading by
    // id or by insertion would be noticed.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        other(QStringLiteral(
            "insert into prot_maingroups (id, name, colour, isactive, sortid) values (1, 'Sales', 0, 'T', 2);\n"
            "insert into prot_maingroups (id, name, colour, isactive, sortid) values (2, 'Service', 255, 'T', 1);\n"
            "insert into prot_maingroups (id, name, colour, isactive, sortid) values (3, 'Old', 0, 'F', 3);\n"
            "insert into prot_subgroups (id, id_maingrp, name, colour, isactive, sortid) values (10, 1, 'Calls', 16711680, 'T', 1);\n"
            "insert into prot_subgroups (id, id_maingrp, name, colour, isactive, sortid) values (11, 1, 'Visits', null, 'T', 2);\n"
            "insert into prot_subgroups (id, id_maingrp, name, colour, isactive, sortid) values (12, 1, 'Hidden', 0, 'F', 3);\n"
            "insert into prot_subgroups (id, id_maingrp, name, colour, isactive, sortid) values (20, 2, 'Repairs', 0, 'T', 1);\n"
            "insert into prot_titles (id, id_subgroup, title, sortid) values (103, 10, 'Closing', 4);\n"
            "insert into prot_titles (id, id_subgroup, title, sortid) values (100, 10, 'First call', 1);\n"
            "insert into prot_titles (id, id_subgroup, title, sortid) values (101, 10, 'Follow-up', 2);\n"
            "insert into prot_titles (id, id_subgroup, title, sortid) values (102, 10, 'Offer', 3);\n"
            "insert into prot_titles (id, id_subgroup, title, sortid) values (200, 20, 'Onsite', 1);"));
        // Connects only once all rows are in; the tests then read through GetDatabaseData.
        if (!HasFatalFailure())
            connectData();
    }

    // Names in pre-order, "+" in front of activated nodes; the root first.
    static QStringList flags(const ZrProtGroup &node)
    {
        // The root is written as "root" whatever its name. No name contains a "+", so filter("+")
        // on the result picks exactly the activated nodes.
        QStringList lines {(node.isActivated() ? QStringLiteral("+") : QString())
                           + (node.type() == ZrProtGroup::Root ? QStringLiteral("root") : node.name())};
        // Each child adds its own line and then those of its children, which gives the pre-order.
        for (int i = 0; i < node.count(); ++i)
            lines << flags(*node.at(i));
        return lines;
    }

    static QModelIndex find(QAbstractItemModel &model, const QString &name)
    {
        // Starts at the first top-level row, searches all levels and stops at the first hit.
        // Without a hit, value(0) yields an invalid index instead of failing.
        return model.match(model.index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }
};

} // namespace

TEST_F(ZrProtGroupTest, LoadsActiveGroupsWithTheirColours)
{
    ZrProtGroupModel model(GetDatabaseData());
    const auto contract = ZrTest::expectModelContract(&model);
    model.load();
    EXPECT_EQ(flags(model.root()), QStringList({"root", "Service", "Repairs", "Onsite", "Sales", "Calls", "First call",
                                                "Follow-up", "Offer", "Closing", "Visits"}));
    const QModelIndex sales = find(model, "Sales");
    // Colour 0 is shown as white and not as black, and so is the null colour of Visits below.
    EXPECT_EQ(sales.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(sales.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    // Stored colours hold red in the lowest byte: 255 is pure red, and 16711680, which is 255 *
    // 65536, is the pure blue of Calls.
    EXPECT_EQ(find(model, "Service").data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(find(model, "Calls").data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(find(model, "Calls").data(Qt::ForegroundRole).value<QColor>(),
              GetFontContrastForColor(QColor(0, 0, 255)));
    EXPECT_EQ(find(model, "Visits").data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(find(model, "Onsite").data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Goes from Service over Repairs to Onsite, the title with id 200.
    const ZrProtGroup *title = model.root().at(0)->at(0)->at(0);
    EXPECT_EQ(title->type(), ZrProtGroup::Title);
    EXPECT_EQ(title->id(), 200);
    EXPECT_EQ(model.parent(find(model, "Offer")), find(model, "Calls"));
    EXPECT_EQ(find(model, "Offer").row(), 2);

    // Loading again appends.
    model.load();
    // Two active main groups, loaded twice.
    EXPECT_EQ(model.rowCount(), 4);
}

// Checking passes upwards, unchecking does not. setAll works on yet another set of nodes, so the
// marks at different depths can disagree.
TEST_F(ZrProtGroupTest, CheckingATitleChecksItsAncestors)
{
    ZrProtGroupModel model(GetDatabaseData());
    model.load();
    const auto contract = ZrTest::expectModelContract(&model);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex offer = find(model, "Offer");
    EXPECT_TRUE(model.setData(offer, Qt::Checked, Qt::CheckStateRole));
    QList<QModelIndex> announced;
    for (const QList<QVariant> &signal : changed)
        announced << signal.at(0).toModelIndex();
    // The ancestors are announced from the inside out and the node itself last. The root is
    // activated too but has no index, so no signal can name it.
    EXPECT_EQ(announced, QList<QModelIndex>({find(model, "Calls"), find(model, "Sales"), offer}));
    EXPECT_EQ(flags(model.root()), QStringList({"+root", "Service", "Repairs", "Onsite", "+Sales", "+Calls", "First call",
                                                "Follow-up", "+Offer", "Closing", "Visits"}));

    // The ancestors keep their marks even though no title below them is checked any more.
    EXPECT_TRUE(model.setData(offer, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(flags(model.root()).filter("+"), QStringList({"+root", "+Sales", "+Calls"}));

    // Setting all reaches the root and the main groups only.
    model.setData(offer, Qt::Checked, Qt::CheckStateRole);
    model.setAll(false);
    // Calls and Offer stay marked under a Sales that is not, since they lie below the main groups.
    EXPECT_EQ(flags(model.root()).filter("+"), QStringList({"+Calls", "+Offer"}));
    model.setAll(true);
    EXPECT_EQ(flags(model.root()).filter("+"), QStringList({"+root", "+Service", "+Sales", "+Calls", "+Offer"}));

    // Names change only for custom nodes' editors and never to an empty text.
    EXPECT_EQ(model.flags(offer) & Qt::ItemIsEditable, Qt::NoItemFlags);
    EXPECT_FALSE(model.setData(offer, QString(), Qt::EditRole));
    // setData accepts the new name although flags() does not offer editing for this node, so the
    // flag alone keeps editors away.
    EXPECT_TRUE(model.setData(offer, QStringLiteral("Quote"), Qt::EditRole));
    EXPECT_EQ(offer.data().toString(), QStringLiteral("Quote"));
    // Roles other than those for checking and editing are refused, and so is an invalid index.
    EXPECT_FALSE(model.setData(offer, 1, Qt::UserRole));
    EXPECT_FALSE(model.setData(QModelIndex(), Qt::Checked, Qt::CheckStateRole));
}

// Follows one selection through copying, applying to a view and assignment. The view fills its
// model by itself, so there is no load() here.
TEST_F(ZrProtGroupTest, SelectionsCopyOnlyActivatedNodes)
{
    ZrProtGroupView view(*GetDatabaseData());
    const auto contract = ZrTest::expectModelContract(view.model());
    QAbstractItemModel &model = *view.model();
    model.setData(find(model, "First call"), Qt::Checked, Qt::CheckStateRole);
    // The copy leaves out nodes that are not activated: of the whole tree only the path to "First
    // call" remains.
    ZrProtGroup copy(view.selections());
    EXPECT_EQ(flags(copy), QStringList({"+root", "+Sales", "+Calls", "+First call"}));
    // Copied children have to point to the copy, not to the tree they were taken from.
    EXPECT_EQ(copy.at(0)->parent(), &copy);
    EXPECT_EQ(copy.at(0)->at(0)->at(0)->id(), 100);

    // An activated custom node of the selection is left out.
    auto *custom = new ZrProtGroup(ZrProtGroup::MainGroup, 2, "Service", Qt::red, nullptr);
    custom->setActivated(true);
    custom->setCustom(true);
    copy.append(custom);

    view.unsetAll();
    model.setData(find(model, "Onsite"), Qt::Checked, Qt::CheckStateRole);
    view.setSelection(copy);
    // Checking Onsite had marked Service as well, but Service is unmarked afterwards while Repairs
    // and Onsite keep their marks. Applying a selection therefore does not clear the deeper
    // levels.
    EXPECT_EQ(flags(view.selections()).filter("+"),
              QStringList({"+root", "+Repairs", "+Onsite", "+Sales", "+Calls", "+First call"}));

    ZrProtGroup assigned;
    assigned = copy;
    // Clearing the source shows that the assigned tree owns nodes of its own.
    copy.clear();
    EXPECT_EQ(flags(assigned), QStringList({"+root", "+Sales", "+Calls", "+First call", "+Service"}));
    EXPECT_EQ(copy.id(), 0);
    EXPECT_EQ(copy.count(), 0);
    // A position past the end gives null, and a node of another tree gives -1 although an equal
    // one is present.
    EXPECT_EQ(assigned.at(5), nullptr);
    EXPECT_EQ(assigned.index(custom), -1);
    assigned.remove(assigned.at(1));
    EXPECT_EQ(assigned.count(), 1);
}

TEST_F(ZrProtGroupTest, RemovedRowsAreDeleted)
{
    ZrProtGroupModel model(GetDatabaseData());
    model.load();
    const auto contract = ZrTest::expectModelContract(&model);
    const QModelIndex calls = find(model, "Calls");
    // Main groups cannot be removed this way, and a range has to fit completely: rows 3 and 4 are
    // refused as Calls has only rows 0 to 3.
    EXPECT_FALSE(model.removeRows(0, 1, QModelIndex()));
    EXPECT_FALSE(model.removeRows(3, 2, calls));
    EXPECT_FALSE(model.removeRows(-1, 1, calls));
    // Takes out Follow-up and Offer. The index of Calls stays usable, because Calls itself does
    // not move.
    EXPECT_TRUE(model.removeRows(1, 2, calls));
    QStringList titles;
    for (int row = 0; row < model.rowCount(calls); ++row)
        titles << model.index(row, 0, calls).data().toString();
    EXPECT_EQ(titles, QStringList({"First call", "Closing"}));
}

TEST_F(ZrProtGroupTest, ViewDrawsGroupColoursAndOffersTheMarkMenu)
{
    ZrProtGroupView view(*GetDatabaseData());
    view.resize(260, 300);
    EXPECT_TRUE(qobject_cast<ZrProtGroupSubgroupDelegate *>(view.itemDelegate()));
    view.expandAll();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 10000));
    view.model()->setData(find(*view.model(), "Offer"), Qt::Checked, Qt::CheckStateRole);
    // The current row is tinted; the rows looked at are others.
    view.setCurrentIndex(find(*view.model(), "Onsite"));
    ZrBaseTest::screenshot(view, "UserManagement/ProtGroupView");

    // The picture is in device pixels while visualRect answers in logical ones, so positions are
    // multiplied by the ratio; on a scaled screen the wrong row would be read otherwise.
    const QImage picture = view.viewport()->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const auto colourAt = [&](const QString &name) {
        const QRect rect = view.visualRect(find(*view.model(), name));
        // Four pixels from the right edge at half height, where the short names do not reach, so
        // the background is read and not the text.
        return picture.pixelColor(QPoint(rect.right() - 4, rect.center().y()) * ratio);
    };
    EXPECT_EQ(colourAt("Service"), QColor(255, 0, 0));
    EXPECT_EQ(colourAt("Calls"), QColor(0, 0, 255));
    EXPECT_EQ(colourAt("Sales"), QColor(Qt::white));

    QMenu *shown = nullptr;
    // Queued before the event is sent and run by the event loop, by which time the menu is open.
    // qWaitFor below keeps the loop going until the pointer is set.
    QTimer::singleShot(0, [&shown] {
        shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), view.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view.viewport(), &event);
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return shown != nullptr; }, 10000));
    QStringList entries;
    QMenu *mark = nullptr;
    for (QAction *action : shown->actions()) {
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->menu())
            mark = action->menu();
    }
    ASSERT_TRUE(mark);
    EXPECT_EQ(entries.size(), 5);
    EXPECT_EQ(mark->title(), QStringLiteral("Mark"));
    EXPECT_EQ(mark->actions().size(), 9);
    EXPECT_FALSE(mark->actions().at(1)->isEnabled());
    EXPECT_TRUE(mark->actions().at(2)->isEnabled());
    // Closes the popup so that it does not stay open beyond the test.
    shown->close();
}
