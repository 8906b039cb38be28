#include "ZrBaseTestSupport.h"

#include "ZrGroupSelectionWin.h"
#include "ZrItemTreeView.h"
#include "ZrProcessWindows.h"
#include "ZrRights.h"
#include "ZrRightsView.h"
#include "ZrRightsWidgetContainer.h"
#include "ZrRightsWindow.h"
#include "ZrSqlConnections.h"
#include "ZrWinWidget.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include <dlfcn.h>

#include <functional>

namespace {

// Groups G1 (100) and G2 (101), G1 a member of G2; user anna (7) whose own group is in G1; the
// internal group 200 made of G2 and anna's own group; address 1 without a default right.
class ZrRightsViewTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        connectData();
        other(ZrBaseTest::rightsGroupRowsSql(false, {{101, 100}, {200, 101}, {100, 0}, {200, 0}})
              + QStringLiteral("insert into add_main (id) values (1);"));
        m_own = m_databases.value(QStringLiteral("select id from sys_usergroups where id_user = 7;")).toInt();
        ASSERT_GT(m_own, 0);
    }

    QString value(const QString &sql) const { return m_databases.value(sql); }
    int groupCount() const { return value(QStringLiteral("select count(*) from sys_usergroups;")).toInt(); }

    int m_own = 0;
};

QTreeView *treeOf(ZrRightsView &view)
{
    return view.findChild<ZrItemTreeView *>()->rawTreeView();
}

QAbstractItemModel *modelOf(ZrRightsView &view)
{
    return qobject_cast<QSortFilterProxyModel *>(treeOf(view)->model())->sourceModel();
}

// The top-level rows as "name" ("name*" when a user, "(name)" when not selectable).
QStringList rows(ZrRightsView &view)
{
    QAbstractItemModel *model = treeOf(view)->model();
    QStringList result;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        QString text = index.data().toString();
        if (!(model->flags(index) & Qt::ItemIsEnabled))
            text = QStringLiteral("(%1)").arg(text);
        result.append(text);
    }
    result.sort();
    return result;
}

QList<QAction *> editActions(ZrRightsView &view)
{
    QList<QAction *> result;
    for (QAction *action : view.findChildren<QAction *>()) {
        if (action->toolTip().startsWith(QStringLiteral("Add")) || action->toolTip().startsWith(QStringLiteral("Remove")))
            result.append(action);
    }
    return result;
}

// Runs body while the rights window it shows is handed to look at once, then accepted (or
// rejected).
void whileRightsWindowShows(const std::function<void()> &body, const std::function<void(ZrRightsWindow &)> &look,
                            bool accept)
{
    bool answered = false;
    ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
        [&](QWidget *modal) {
            auto *window = qobject_cast<ZrRightsWindow *>(modal);
            if (!window)
                return false;
            if (!answered) {
                answered = true;
                look(*window);
            }
            if (accept)
                window->accept();
            else
                window->reject();
            return true;
        },
        QStringLiteral("the rights window"))});
    body();
    EXPECT_TRUE(answered);
}

} // namespace

TEST_F(ZrRightsViewTest, ShowsTheGroupsOfARightWithThePlaceholderForNone)
{
    const struct
    {
        int right;
        QStringList rows;
        int group;
        bool someGroup;
    } cases[] = {
        {0, {QStringLiteral("(Visible to All)")}, 0, false},
        {100, {QStringLiteral("G1")}, 100, true},
        {-1, {QStringLiteral("(Visible to All)")}, 0, false},
        {200, {QStringLiteral("G2"), QStringLiteral("anna")}, 200, true},
    };
    const int groups = groupCount();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.right);
        ZrRightsView view;
        QAbstractItemModelTester tester(modelOf(view), QAbstractItemModelTester::FailureReportingMode::Fatal);
        view.setGroupId(c.right);
        EXPECT_EQ(rows(view), c.rows);
        EXPECT_EQ(view.getGroup(), c.group);
        EXPECT_EQ(view.groupId().has_value(), c.someGroup);
        EXPECT_FALSE(view.isChanged());
        // Without a session only the placeholder holds the current user.
        EXPECT_EQ(view.containsCurrentUser(), !c.someGroup);
    }
    EXPECT_EQ(groupCount(), groups) << "no internal group was made";

    // A user is drawn as a user and has no members; a group loads its members on demand, shown
    // but not selectable; an inactive group is grey.
    ZrRightsView view;
    QAbstractItemModelTester tester(modelOf(view), QAbstractItemModelTester::FailureReportingMode::Fatal);
    view.setGroupId(200);
    QAbstractItemModel *model = modelOf(view);
    QModelIndex g2;
    QModelIndex anna;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        (index.data().toString() == QStringLiteral("G2") ? g2 : anna) = index;
    }
    EXPECT_FALSE(model->hasChildren(anna));
    EXPECT_FALSE(model->canFetchMore(anna));
    EXPECT_TRUE(model->hasChildren(g2));
    EXPECT_EQ(g2.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::lightGray));
    EXPECT_FALSE(anna.data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(anna.data(Qt::DecorationRole).value<QIcon>().isNull());
    // The model tester may have fetched the members already.
    if (model->canFetchMore(g2))
        model->fetchMore(g2);
    EXPECT_FALSE(model->canFetchMore(g2));
    ASSERT_EQ(model->rowCount(g2), 1);
    EXPECT_EQ(model->index(0, 0, g2).data().toString(), QStringLiteral("G1"));
    EXPECT_FALSE(model->flags(model->index(0, 0, g2)) & Qt::ItemIsEnabled);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Users/Groups"));
    view.resize(320, 240);
    treeOf(view)->expandAll();
    view.show();
    ZrBaseTest::screenshot(view, "Users/ZrRightsView");
}

TEST_F(ZrRightsViewTest, RemovingAddingAndTheOptionsKey)
{
    ZrRightsView view;
    QAbstractItemModelTester tester(modelOf(view), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&view, &ZrRightsView::changed);
    view.setGroupId(200);
    view.show();

    // Removing the selected row, then the last one, brings the placeholder back.
    QTreeView *tree = treeOf(view);
    tree->selectionModel()->select(tree->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.remove();
    EXPECT_EQ(rows(view).count(), 1);
    EXPECT_TRUE(view.isChanged());
    tree->selectionModel()->select(tree->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.remove();
    EXPECT_EQ(rows(view), QStringList {QStringLiteral("(Visible to All)")});
    EXPECT_EQ(changed.count(), 2);

    // A cancelled selection keeps the rows but counts as a change.
    view.setGroupId(100);
    EXPECT_FALSE(view.isChanged());
    {
        ZrTest::ModalDriver driver("Users/ZrRightsView-add", {QStringLiteral("Cancel")});
        view.add();
        ASSERT_EQ(driver.notices.count(), 1);
        EXPECT_EQ(driver.notices.at(0).caption, QStringLiteral("User/Group selection"));
    }
    EXPECT_EQ(rows(view), QStringList {QStringLiteral("G1")});
    EXPECT_TRUE(view.isChanged());
    EXPECT_EQ(changed.count(), 3);
    // Accepted, the pre-selected rows come back as chosen.
    {
        ZrTest::ModalDriver driver("Users/ZrRightsView-add-ok");
        view.add();
    }
    EXPECT_EQ(rows(view), QStringList {QStringLiteral("G1")});
    view.removeAll();
    EXPECT_EQ(rows(view), QStringList {QStringLiteral("(Visible to All)")});
    EXPECT_EQ(changed.count(), 5);

    // Ctrl+O (with other modifiers too) opens the options; the view takes every other key.
    int opened = 0;
    view.setOpenOptionsDelegate([&] { ++opened; });
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_O, Qt::ControlModifier},
                                                              {Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier},
                                                              {Qt::Key_O, Qt::NoModifier},
                                                              {Qt::Key_P, Qt::ControlModifier}};
    for (const auto &key : keys) {
        QKeyEvent event(QEvent::KeyPress, key.first, key.second);
        QApplication::sendEvent(&view, &event);
        EXPECT_TRUE(event.isAccepted());
    }
    EXPECT_EQ(opened, 2);

    view.setReadOnly(true);
    for (QAction *action : editActions(view))
        EXPECT_FALSE(action->isEnabled()) << qPrintable(action->toolTip());
    EXPECT_EQ(editActions(view).count(), 3);
}

TEST_F(ZrRightsViewTest, DefaultRightWindowsStoreOnOkAndAskTheirHandler)
{
    // Id 0 stores nothing, but the handler is asked.
    {
        ZrRightsWindow window;
        window.setId(ZrRightsWindow::Address, 0);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Default right for entries"));
        QList<int> asked;
        window.setAcceptHandler([&](int right) {
            asked.append(right);
            return true;
        });
        window.view().setGroupId(100);
        window.show();
        window.accept();
        EXPECT_EQ(asked, QList<int> {100});
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(value(QStringLiteral("select coalesce(id_default_entry_right, -1) from add_main where id = 1;")),
                  QStringLiteral("-1"));
    }
    // A handler saying no keeps the window open after the right is stored.
    {
        ZrRightsWindow window;
        window.setId(ZrRightsWindow::Address, 1);
        window.setAcceptHandler([](int) { return false; });
        window.view().setGroupId(200);
        window.show();
        ZrBaseTest::screenshot(window, "Users/ZrRightsWindow");
        window.accept();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(value(QStringLiteral("select id_default_entry_right from add_main where id = 1;")), QStringLiteral("200"));
    }
    // The projects' default right is stored without an id.
    {
        ZrRightsWindow window;
        window.setId(ZrRightsWindow::Projects, -1);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Default right for projects"));
        window.view().setGroupId(101);
        window.accept();
        EXPECT_EQ(*ZrRights::GetProjectsDefaultRight(), 101);
    }
}

TEST_F(ZrRightsViewTest, ExportedWindowsOverAPlatformWindow)
{
    QWidget host;
    host.resize(640, 480);
    host.show();
    const HWND handle = GetHWNDForWidget(&host);
    ASSERT_NE(handle, nullptr);

    // Changing default rights is kept to G1, which the process (no session) is not in: the
    // window opens read-only and OK stores nothing.
    ZrRights::UpdateAddressDefaultEntryRight(1, 100);
    SetRightToChangeDefaultRights(100);
    using ShowDefault = void (*)(HWND, int, int);
    const auto showAddress = reinterpret_cast<ShowDefault>(dlsym(RTLD_DEFAULT, "ShowDefaultAddressEntryRightsWin"));
    ASSERT_NE(showAddress, nullptr);
    whileRightsWindowShows([&] { showAddress(handle, 1, 0); },
                           [&](ZrRightsWindow &window) {
                               auto *wrapper = qobject_cast<ZrWinWidget *>(window.parentWidget());
                               EXPECT_TRUE(wrapper && wrapper->parentWidget() == &host);
                               for (QAction *action : editActions(window.view()))
                                   EXPECT_FALSE(action->isEnabled());
                               window.view().removeAll();
                           },
                           true);
    EXPECT_EQ(value(QStringLiteral("select id_default_entry_right from add_main where id = 1;")), QStringLiteral("100"));

    // Allowed again, mode 1 still opens read-only; mode 0 is editable.
    SetRightToChangeDefaultRights(0);
    for (int mode : {1, 0}) {
        whileRightsWindowShows([&] { showAddress(nullptr, 1, mode); },
                               [&](ZrRightsWindow &window) {
                                   EXPECT_EQ(editActions(window.view()).first()->isEnabled(), mode == 0);
                               },
                               false);
    }

    // A cancelled selection gives back the right it was given and makes no group; OK gives the
    // matching right.
    using Select = int (*)(HWND, int);
    const auto select = reinterpret_cast<Select>(dlsym(RTLD_DEFAULT, "ShowSelectRightsWin"));
    ASSERT_NE(select, nullptr);
    const int groups = groupCount();
    whileRightsWindowShows([&] { EXPECT_EQ(select(handle, 200), 200); },
                           [&](ZrRightsWindow &window) {
                               EXPECT_EQ(window.windowTitle(), QStringLiteral("Select rights"));
                               window.view().setGroupId(100);
                           },
                           false);
    EXPECT_EQ(groupCount(), groups);
    whileRightsWindowShows([&] { EXPECT_EQ(select(handle, 200), 100); },
                           [&](ZrRightsWindow &window) {
                               window.view().setGroupId(100);
                           },
                           true);
    for (const char *name : {"ShowDefaultProjectEntryRightsWin", "ShowDefaultOutEmailEntryRightsWin",
                             "ShowDefaultInEmailEntryRightsWin", "ShowDefaultProjectRightsWin", "ZrRightsWidgetContainerCreate"})
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
}

namespace {

// A host's options dialog: counts the calls of its first operation.
class HostOptions : public IOptionsDialogInterface
{
public:
    void showOptionsDialog(int what) override { calls.append(what); }
    QList<int> calls;
};

} // namespace

TEST_F(ZrRightsViewTest, AHostDrivesTheContainerThroughItsInterface)
{
    using Create = ZrIRightsWidgetContainer *(*)();
    const auto create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "ZrRightsWidgetContainerCreate"));
    ASSERT_NE(create, nullptr);
    QWidget host;
    host.resize(400, 300);
    host.show();

    ZrIRightsWidgetContainer *container = create();
    ASSERT_NE(container, nullptr);
    container->setParentWindow(GetHWNDForWidget(&host));
    container->resize(380, 280);
    container->show();
    container->setGroupId(200);
    EXPECT_EQ(container->getGroup(), 200);
    EXPECT_FALSE(container->isChanged());
    EXPECT_FALSE(container->containsCurrentUser());
    auto *view = host.findChild<ZrRightsView *>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return view->isVisible(); }, 10000));
    ZrBaseTest::screenshot(host, "Users/ZrRightsWidgetContainer");

    HostOptions options;
    container->setOptionsDialogInterface(&options);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
    QApplication::sendEvent(view, &key);
    EXPECT_EQ(options.calls, QList<int> {1});

    container->setReadOnly(true);
    for (QAction *action : editActions(*view))
        EXPECT_FALSE(action->isEnabled());
    view->removeAll();
    EXPECT_TRUE(container->isChanged());
    EXPECT_EQ(container->getGroup(), 0);
    EXPECT_TRUE(container->containsCurrentUser());
    container->deleteObject();
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return !host.findChild<ZrRightsView *>(); }, 10000));
}
