/*
 * Checks how a grid manager switches its sort mode and how it loads and stores a header layout
 * under a setting name. The first tests need no stored layout: they record the manager's signals
 * as strings and compare the lists, or run the manager without a header, without a name, or after
 * its header is gone. The later ones use a database fixture, where one manager writes the layout
 * as it is destroyed and another reads it back. A load has two results to check, the returned bool
 * and what it did to the header, and the two do not go hand in hand.
 */
#include "ZrBaseTestSupport.h"

#include "ZrGridManager.h"
#include "ZrHeaderView.h"
#include "ZrSettings.h"
#include "ZrSettingsFiles.h"
#include "ZrSqlConnections.h"
#include "ZrTestDatabase.h"
#include "ZrTreeView.h"

#include <QStandardItemModel>

#include <memory>

namespace {

// Every signal of the manager by name, in order.
QStringList *record(ZrGridManager &manager, QStringList *names)
{
    // arg() formats the bool as a number, so the recorded names end in 1 or 0. The lambdas hold
    // the pointer to the list, so a test can clear it between steps and go on recording.
    QObject::connect(&manager, &ZrGridManager::allowingSortModeChanged,
                     [names](bool on) { *names << QStringLiteral("allowing %1").arg(on); });
    QObject::connect(&manager, &ZrGridManager::sortModeChanged,
                     [names](bool on) { *names << QStringLiteral("mode %1").arg(on); });
    QObject::connect(&manager, &ZrGridManager::sortingStarted, [names] { *names << QStringLiteral("started"); });
    QObject::connect(&manager, &ZrGridManager::sortingEnded, [names] { *names << QStringLiteral("ended"); });
    return names;
}

// A view of four columns whose header the manager looks after.
struct Grid
{
    Grid()
        : model(2, 4)
    {
        view.setModel(&model);
        // Section 0 starts at a width other than 100, so a test can tell a header nobody touched
        // (40) from one that got the factory layout (100).
        view.headerView()->resizeSection(0, 40);
    }
    ZrHeaderView *header() const { return view.headerView(); }
    // Declared before the view, so the view is destroyed first and does not outlive its model.
    QStandardItemModel model;
    ZrTreeView view;
};

} // namespace

TEST(ZrGridManager, SortModeSignals)
{
    ZrBaseTest::application();
    ZrGridManager manager(nullptr);
    QStringList names;
    record(manager, &names);
    EXPECT_FALSE(manager.isSortModeAllowed());
    EXPECT_FALSE(manager.isSortModeEnabled());

    // On while not allowed: allowed is not looked at.
    manager.setEnableSortMode(true);
    // Setting the same value again adds no signal: two calls, but one pair of entries.
    manager.setEnableSortMode(true);
    EXPECT_EQ(names, (QStringList {QStringLiteral("mode 1"), QStringLiteral("started")}));
    names.clear();
    // Disallowing an unchanged "not allowed" still switches the mode off.
    manager.setAllowSortMode(false);
    EXPECT_EQ(names, (QStringList {QStringLiteral("mode 0"), QStringLiteral("ended")}));
    names.clear();

    manager.setAllowSortMode(true);
    manager.setEnableSortMode(true);
    // Allowing what is allowed already is silent too, and leaves the running sort mode on.
    manager.setAllowSortMode(true);
    EXPECT_EQ(names, (QStringList {QStringLiteral("allowing 1"), QStringLiteral("mode 1"), QStringLiteral("started")}));
    EXPECT_TRUE(manager.isSortModeAllowed() && manager.isSortModeEnabled());
    names.clear();
    // Withdrawing the permission while the mode is on reports in a fixed order: the permission,
    // the mode, then the end of sorting.
    manager.setAllowSortMode(false);
    EXPECT_EQ(names, (QStringList {QStringLiteral("allowing 0"), QStringLiteral("mode 0"), QStringLiteral("ended")}));
    EXPECT_FALSE(manager.isSortModeEnabled());
}

TEST(ZrGridManager, WithoutHeaderOrSettingName)
{
    ZrBaseTest::application();
    ZrGridManager manager(nullptr);
    EXPECT_FALSE(manager.loadHeaderSettings());
    manager.saveHeaderSettings();

    // No defaults yet and no name: every section 100 pixels, kept as the factory layout.
    Grid grid;
    manager.setHeaderView(grid.header());
    EXPECT_TRUE(grid.header()->columnDefaults().isEmpty());
    // False means that no stored layout was applied, not that the header was left alone: section 0
    // goes from 40 to 100 pixels, and the defaults, empty until here, get filled.
    EXPECT_FALSE(manager.loadHeaderSettings());
    for (int section = 0; section < 4; ++section)
        EXPECT_EQ(grid.header()->sectionSize(section), 100) << section;
    EXPECT_FALSE(grid.header()->columnDefaults().isEmpty());
}

TEST(ZrGridManager, OutlivesItsHeaderView)
{
    ZrBaseTest::application();
    auto manager = std::make_unique<ZrGridManager>(nullptr);
    auto grid = std::make_unique<Grid>();
    manager->setHeaderView(grid->header());
    manager->setHeaderSetting(QStringLiteral("grid.test.header"));
    manager->setSaveHeaderSettingsOnClose(true);
    // The header goes while the manager still has a setting name and saving on close switched on.
    // Both the load that follows and the manager's own destruction have to get by without it.
    grid.reset();
    EXPECT_FALSE(manager->loadHeaderSettings());
    manager.reset();
}

namespace {

class ZrGridManagerSettings : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        ZrBaseTest::DatabaseTest::SetUp();
        other(QStringLiteral("insert into sys_workstations(id, name, hostid) values (7, 'here', %1);")
                  .arg(ZrTest::sqlLiteral(GetHostId(true))));
        connectData();
        ZrSettings::instance()->useSetting(kName, ZrSettings::User, QByteArray(), QString());
        // With the cache off, a value read after a manager has saved should come from the database
        // rather than from memory.
        ZrSettings::instance()->setCache(false);
    }

    QByteArray stored() { return ZrSettings::instance()->readBinary(kName); }

    const QString kName = QStringLiteral("grid.test.header");
};

} // namespace

TEST_F(ZrGridManagerSettings, LayoutSavedOnCloseIsRestoredByTheNextManager)
{
    {
        // The grid is declared before the manager, so the manager is destroyed first and its save
        // on close still finds a living header.
        Grid grid;
        ZrGridManager manager(nullptr);
        manager.setHeaderView(grid.header());
        manager.setHeaderSetting(kName);
        manager.setSaveHeaderSettingsOnClose(true);
        // Nothing is stored yet, but this load still sets the factory widths. The changes below
        // build on them, which is why section 0 comes back as 100 and not as 40.
        EXPECT_FALSE(manager.loadHeaderSettings());
        grid.header()->resizeSection(2, 250);
        grid.header()->setSortIndicator(1, Qt::DescendingOrder);
    }
    ASSERT_FALSE(stored().isEmpty());

    // A new grid starts with 40 pixels in section 0 and none of the changes, so the widths and the
    // sort indicator checked below must come from the stored text.
    Grid grid;
    ZrGridManager manager(nullptr);
    manager.setHeaderView(grid.header());
    manager.setHeaderSetting(kName);
    EXPECT_TRUE(manager.loadHeaderSettings());
    EXPECT_EQ(grid.header()->sectionSize(2), 250);
    EXPECT_EQ(grid.header()->sectionSize(0), 100);
    EXPECT_EQ(grid.header()->sortIndicatorSection(), 1);
    EXPECT_EQ(grid.header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(ZrGridManagerSettings, EmptyOrUnreadableStoredTextLeavesTheFactoryLayout)
{
    // Three kinds of text that hold no layout: none at all, markup that breaks off inside a tag,
    // and bytes that are not valid UTF-8.
    for (const QByteArray &text : {QByteArray(), QByteArray("<columns><broken"), QByteArray("\xff\xfe garbage")}) {
        ASSERT_TRUE(ZrSettings::instance()->writeBinary(kName, text));
        Grid grid;
        ZrGridManager manager(nullptr);
        manager.setHeaderView(grid.header());
        manager.setHeaderSetting(kName);
        EXPECT_FALSE(manager.loadHeaderSettings()) << text.constData();
        for (int section = 0; section < 4; ++section)
            EXPECT_EQ(grid.header()->sectionSize(section), 100) << text.constData() << " " << section;
    }
}

TEST_F(ZrGridManagerSettings, DisabledHeaderSettingsTouchNeitherHeaderNorDatabase)
{
    // The text is no layout but a marker: a save that got through, by the explicit call or on
    // close, would replace it.
    ASSERT_TRUE(ZrSettings::instance()->writeBinary(kName, QByteArray("before")));
    {
        Grid grid;
        ZrGridManager manager(nullptr);
        manager.setHeaderView(grid.header());
        manager.setHeaderSetting(kName);
        manager.setSaveHeaderSettingsOnClose(true);
        manager.setEnableHeaderSettings(false);
        EXPECT_FALSE(manager.loadHeaderSettings());
        // Still 40: with header settings disabled, not even the factory layout is applied, unlike
        // a load that merely finds nothing stored.
        EXPECT_EQ(grid.header()->sectionSize(0), 40);
        EXPECT_TRUE(grid.header()->columnDefaults().isEmpty());
        manager.saveHeaderSettings();
    }
    EXPECT_EQ(stored(), QByteArray("before"));
}
