/*
 * Runs the catalogue model and its picker widget against rows written to md_catalog, and tests the
 * item class underneath without a database. The fixture inserts the rows first and connects the
 * data afterwards, so each database test starts from the same two lists. A test then loads a list,
 * acts on the picker and flattens the model with tree() into captions, so that one comparison
 * covers order and check state together. Indexes are fetched by caption through find() when they
 * are needed, since a refresh replaces the items behind them.
 */
#include "ZrBaseTestSupport.h"

#include "ZrCatalogModel.h"
#include "ZrModelContract.h"
#include "ZrModelItem.h"
#include "ZrSelectCatalog.h"
#include "ZrTreeView.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

// Catalogue list 7: Windows (2) before Doors (1), whose children are Wood (11) and Steel (12),
// Steel holding Fire door (121). List 8 holds another item.
class ZrCatalogModelTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure inside the base SetUp only leaves that function, so it has to be asked
        // for here before any rows are written.
        if (HasFatalFailure())
            return;
        // The rows go in out of display order: Doors before Windows and Steel before Wood. A tree
        // that kept insertion order would fail, and so would one sorted by id at the top level,
        // where sortno puts 2 before 1.
        other(QStringLiteral(
            "insert into md_catalog (id, id_cataloglist, id_previous, sortno, text) values (1, 7, 0, 2, 'Doors');\n"
            "insert into md_catalog (id, id_cataloglist, id_previous, sortno, text) values (2, 7, 0, 1, 'Windows');\n"
            "insert into md_catalog (id, id_cataloglist, id_previous, sortno, text) values (12, 7, 1, 2, 'Steel');\n"
            "insert into md_catalog (id, id_cataloglist, id_previous, sortno, text) values (11, 7, 1, 1, 'Wood');\n"
            "insert into md_catalog (id, id_cataloglist, id_previous, sortno, text) values (121, 7, 12, 1, 'Fire door');\n"
            "insert into md_catalog (id, id_cataloglist, id_previous, sortno, text) values (3, 8, 0, 1, 'Other');"));
        if (!HasFatalFailure())
            connectData();
    }

    // The captions of the subtree in pre-order, "+" in front of checked items.
    static QStringList tree(QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
    {
        QStringList lines;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            // An index without a check state gives an invalid variant, which reads as 0 and so
            // counts as unchecked.
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            lines << (checked ? QStringLiteral("+") : QString()) + index.data().toString();
            // Children follow straight after their parent with no mark for depth, so the list
            // alone cannot tell a child from a next sibling. Nesting has to be checked through
            // parent indexes or row counts.
            lines << tree(model, index);
        }
        return lines;
    }

    static QModelIndex find(QAbstractItemModel &model, const QString &caption)
    {
        // The search starts at the first top-level row, goes down through the levels and stops at
        // one hit, so captions should be unique within a list. Without a hit, value(0) gives an
        // invalid index.
        const QModelIndexList found =
            model.match(model.index(0, 0), Qt::DisplayRole, caption, 1, Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    }

    // The centre of the index's check box as the view draws it.
    static QPoint checkBox(ZrTreeView &view, const QModelIndex &index)
    {
        // The style places the indicator by the features, icon size and text in the option, so
        // these have to match what the view draws. Without HasCheckIndicator there would be no box
        // to aim at and the clicks would miss.
        QStyleOptionViewItem option;
        option.initFrom(view.viewport());
        option.rect = view.visualRect(index);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay
                          | QStyleOptionViewItem::HasDecoration;
        option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(16, 16);
        option.text = index.data().toString();
        return view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view).center();
    }
};

} // namespace

TEST_F(ZrCatalogModelTest, LoadsOneListAsCheckedTree)
{
    ZrCatalogModel model;
    // Held to the end of the test, so both updates below happen while it exists.
    const auto contract = ZrTest::expectModelContract(&model);
    // An empty id list checks every item, not none.
    model.update(7, {});
    EXPECT_EQ(tree(model), QStringList({"+Windows", "+Doors", "+Wood", "+Steel", "+Fire door"}));
    EXPECT_TRUE(model.allSelected());
    // Ids come in tree order, not by number: 2 for Windows, then 1 with its branch 11, 12 and 121.
    EXPECT_EQ(model.selectedIds(false), QList<int>({2, 1, 11, 12, 121}));

    const QModelIndex doors = model.index(1, 0);
    const QModelIndex steel = model.index(1, 0, doors);
    EXPECT_EQ(model.root()->child(1)->data(0), QStringLiteral("1"));
    EXPECT_EQ(model.root()->child(1)->data(5), QString());
    EXPECT_EQ(doors.data(Qt::ToolTipRole).toString(), QStringLiteral("Doors"));
    EXPECT_FALSE(doors.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(steel.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(model.flags(steel), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QString());
    // Only Wood and Steel count here. Fire door sits below Steel, a depth that the flat caption
    // list cannot show.
    EXPECT_EQ(model.rowCount(doors), 2);

    // Unknown lists leave an empty tree, which counts as all selected.
    model.update(99, {});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.allSelected());
    EXPECT_EQ(model.firstSelected(), nullptr);
}

// Each case reads the selection twice: as checked, and closed into a connected tree. With 11 and
// 12 checked, their shared parent 1 joins the second list; with 12 and 121 nothing is added,
// because 12 already holds 121.
TEST_F(ZrCatalogModelTest, SelectedIdsCloseTwoCheckedLeavesUpwards)
{
    ZrSelectCatalog picker;
    struct Case
    {
        QList<int> checked;
        QList<int> plain;
        QList<int> singleRoot;
        // Id of the deepest item with all checked items below it, 0 for the top level. For 121
        // alone that is its parent 12; for 11 and 121 it is 1, where the two branches part.
        int rootParentId;
    };
    const Case cases[] = {
        {{11, 12}, {11, 12}, {1, 11, 12}, 1},
        // Doors closes up, and below the checked Doors so does Steel.
        {{11, 121}, {11, 121}, {1, 11, 12, 121}, 1},
        {{121}, {121}, {121}, 12},
        {{2}, {2}, {2}, 0},
        // The root joins two branches: below it a single checked branch closes up too.
        {{2, 121}, {2, 121}, {2, 1, 12, 121}, 0},
        {{12, 121}, {12, 121}, {12, 121}, 1},
    };
    for (const Case &c : cases) {
        // One picker serves all cases, so a check left over from the case before would show up in
        // the next result.
        picker.refresh(7, c.checked);
        EXPECT_FALSE(picker.allSelected());
        EXPECT_EQ(picker.rootParentId(), c.rootParentId) << c.checked.first();
        EXPECT_EQ(picker.selectedIds(false), c.plain) << c.checked.first();
        EXPECT_EQ(picker.selectedIds(true), c.singleRoot) << c.checked.first();
    }
}

TEST_F(ZrCatalogModelTest, ClicksToggleOneItemAndWithCtrlItsBranch)
{
    ZrSelectCatalog picker;
    picker.resize(320, 240);
    picker.refresh(7, {2});
    const auto contract = ZrTest::expectModelContract(picker.model());
    picker.show();
    // Check box positions come from the laid-out view, so they are worked out only once the window
    // is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker, 10000));
    ZrTreeView &view = *picker.treeView();
    QAbstractItemModel &model = *picker.model();

    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, checkBox(view, find(model, "Steel")));
    EXPECT_EQ(tree(model), QStringList({"+Windows", "Doors", "Wood", "+Steel", "Fire door"}));

    // Ctrl is sent as a key press and also passed with the click, so the key state and the mouse
    // event's modifiers agree.
    QTest::keyPress(&view, Qt::Key_Control, Qt::ControlModifier);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, checkBox(view, find(model, "Doors")));
    QTest::keyRelease(&view, Qt::Key_Control, Qt::NoModifier);
    // The branch takes over the new state of Doors instead of flipping item by item: Steel was
    // checked before and stays checked.
    EXPECT_EQ(tree(model), QStringList({"+Windows", "+Doors", "+Wood", "+Steel", "+Fire door"}));
    ZrBaseTest::screenshot(picker, "UserManagement/SelectCatalog");

    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, checkBox(view, find(model, "Doors")));
    EXPECT_EQ(tree(model), QStringList({"+Windows", "Doors", "+Wood", "+Steel", "+Fire door"}));

    // The branch functions act on the current row and its descendants.
    view.setCurrentIndex(find(model, "Steel"));
    picker.unselectBranch();
    EXPECT_EQ(tree(model), QStringList({"+Windows", "Doors", "+Wood", "Steel", "Fire door"}));
    view.setCurrentIndex(find(model, "Doors"));
    picker.selectBranch();
    EXPECT_EQ(tree(model), QStringList({"+Windows", "+Doors", "+Wood", "+Steel", "+Fire door"}));

    picker.collapseAll();
    // The first top-level row stays expanded through collapseAll, while Doors, the second, closes.
    EXPECT_TRUE(view.isExpanded(model.index(0, 0)));
    EXPECT_FALSE(view.isExpanded(find(model, "Doors")));
    picker.expandAll();
    EXPECT_TRUE(view.isExpanded(find(model, "Steel")));

    // The context menu offers the four functions in order.
    QStringList entries;
    // The entries are compared right after showContextMenu returns, so they must be collected
    // while it runs. The timer therefore starts first, and closing the menu lets the call end.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&entries] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                entries << action->text();
            menu->close();
        }
    });
    poll.start(20);
    picker.showContextMenu(QPoint(10, 10));
    EXPECT_EQ(entries, QStringList({"Mark current branch and childs", "Unmark current branch and childs",
                                    "Expand all branches", "Collapse all branches"}));
}

TEST_F(ZrCatalogModelTest, SecondRefreshReplacesTheWholeTree)
{
    ZrSelectCatalog picker;
    picker.refresh(7, {});
    const auto contract = ZrTest::expectModelContract(picker.model());
    // A persistent index follows its item through model changes, so it turns invalid only if the
    // refresh really drops the old Steel.
    const QPersistentModelIndex steel = find(*picker.model(), "Steel");
    ASSERT_TRUE(steel.isValid());
    other(QStringLiteral("delete from md_catalog where id in (12, 121);\n"
                         "insert into md_catalog (id, id_cataloglist, id_previous, sortno, text) values (4, 7, 0, 3, 'Roofs');"));
    picker.refresh(7, {11});
    EXPECT_FALSE(steel.isValid());
    EXPECT_EQ(tree(*picker.model()), QStringList({"Windows", "Doors", "+Wood", "Roofs"}));
    // Windows, Doors and Roofs: the new rows replace the old ones and are not appended to them.
    EXPECT_EQ(picker.model()->root()->childCount(), 3);
}

TEST(ZrModelItemTest, CopiesOwnTheirChildren)
{
    ZrModelItem root;
    // Items are handed to their parent with appendChild and not deleted by the test.
    auto *child = new ZrModelItem;
    child->appendData("5");
    child->appendData("Five");
    child->appendChild(new ZrModelItem);
    root.appendChild(child);
    root.setChecked(true, true);
    EXPECT_TRUE(child->child(0)->checked());
    EXPECT_EQ(root.getChild("5"), child);
    EXPECT_EQ(root.getChild("6"), nullptr);
    EXPECT_EQ(child->row(), 0);
    EXPECT_EQ(root.child(1), nullptr);
    EXPECT_EQ(root.child(-1), nullptr);

    ZrModelItem copy(root);
    ZrModelItem assigned;
    // The target already has a child, so the count of 1 below shows that assignment drops what was
    // there before.
    assigned.appendChild(new ZrModelItem);
    assigned = root;
    // From here on child may only be compared as an address, not followed, because its item has
    // been cleared away.
    root.clearChildren();
    for (ZrModelItem *item : {&copy, &assigned}) {
        ASSERT_EQ(item->childCount(), 1);
        EXPECT_NE(item->child(0), child);
        EXPECT_EQ(item->child(0)->parent(), item);
        EXPECT_EQ(item->child(0)->data(1), QStringLiteral("Five"));
        EXPECT_EQ(item->child(0)->child(0)->parent(), item->child(0));
        // The copies took over the checked state from root, so one toggle has to leave the item
        // unchecked.
        item->child(0)->toggleChecked();
        EXPECT_FALSE(item->child(0)->checked());
    }
}
