/*
 * Tests the page that lists ten confirmation and final-window switches in a two-column tree of
 * description and Show/Hide state. Each test prepares definitions, stored values or permissions in
 * the database first and creates the view afterwards. What the page wrote is then read back with
 * SQL, not through ZrSettings, so the checks do not depend on the settings object's own view of
 * things. The last test reaches the same page through the exported create function and embeds it
 * in a native window.
 */
#include "ZrBaseTestSupport.h"

#include "ZrConfirmationAndFinalWindowsSettingsView.h"
#include "ZrConfirmationAndFinalWindowsSettingsViewContainer.h"
#include "ZrProcessWindows.h"
#include "ZrSearchInput.h"
#include "ZrSettings.h"
#include "ZrStandardActions.h"
#include "ZrToolButton.h"

#include <QPointer>
#include <QTreeWidget>

#include <dlfcn.h>
#include <memory>

namespace {

// The order is that of the tree rows: the tests use one index for both stored() and
// topLevelItem(), so moving an entry here makes them compare a row with another switch. The
// queries compare the spelling literally with sys_setting_names.
const char *const kSwitchNames[] = {
    "system.confirmationAndFinalWindows.confirmClosingApplication",
    "system.confirmationAndFinalWindows.confirmSavingIncomingPayments",
    "notifier.protocol.autoDeletePhoneLogMessage",
    "zrmailing.emailviewer.noChangesOnEmailAttachmentMessage",
    "mdm.calbase.noChangesOnEmailTitleMessage",
    "system.confirmationAndFinalWindows.confirmSeveralCampaignsAfterSoftwareUpdate",
    "cad.catalogsymbol.setSymbolShowDialogOnDefaultElectroAssistant",
    "cad.navigator.showDialogSaveDocumentOnReload",
    "cad.navigator.showDialogSaveDocumentOnGenerate",
    "system.confirmationAndFinalWindows.showFinalForDuplicateResoluation",
};

class ZrConfirmationAndFinalWindowsSettingsTest : public ZrBaseTest::SettingsTest
{
protected:
    // The stored value of the user's switch as isql-fb reads it; empty when none was written.
    QString stored(int index)
    {
        // The first arg() fills %1 with the name and the second fills %2 with the user. The index
        // is not checked, so it must lie in 0 to 9.
        return m_databases.value(QStringLiteral("select v.value_bool from sys_setting_values v join sys_setting_names n "
                                                "on n.id = v.id_setting_name where n.name = '%1' and v.id_location = %2;")
                                     .arg(QLatin1String(kSwitchNames[index]))
                                     .arg(kSettingsUser));
    }

    QString storedCount(const char *value)
    {
        // Takes 'T' or 'F'. Joining with quote, comma, quote lets the outer quotes of the pattern
        // close the list: a and b become 'a','b'. A switch without a row counts for neither value,
        // so the two counts can add up to less than ten.
        return m_databases.value(QStringLiteral("select count(*) from sys_setting_values v join sys_setting_names n "
                                                "on n.id = v.id_setting_name where v.id_location = %1 and v.value_bool = "
                                                "'%2' and n.name in ('%3');")
                                     .arg(kSettingsUser)
                                     .arg(QLatin1String(value))
                                     .arg(names().join(QStringLiteral("','"))));
    }

    static QStringList names()
    {
        QStringList list;
        for (const char *name : kSwitchNames)
            list.append(QLatin1String(name));
        return list;
    }
};

// Hidden rows are included, which lets a test check every state while a filter is active.
QStringList switchColumn(const QTreeWidget &tree, int column)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts.append(tree.topLevelItem(i)->text(column));
    return texts;
}

// Asks for the hidden flag of the item, which the search sets, and not whether the row is scrolled
// into view. The indices come out ascending, so they can be compared with a literal list.
QList<int> shownSwitchRows(const QTreeWidget &tree)
{
    QList<int> rows;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (!tree.topLevelItem(i)->isHidden())
            rows.append(i);
    return rows;
}

// Gives ten copies, one for each entry of kSwitchNames; a test then overwrites the rows that
// differ. The ten is fixed here and in the loops below, so a new switch needs changes in all of
// them.
QStringList allTexts(const char *text)
{
    QStringList texts;
    for (int i = 0; i < 10; ++i)
        texts.append(QLatin1String(text));
    return texts;
}

} // namespace

// Covers both sources of a state: row 1 is stored as on, row 2 is stored as off, and row 5 has no
// value but a default of 'F'. Only rows 2 and 5 must therefore read Hide.
TEST_F(ZrConfirmationAndFinalWindowsSettingsTest, ReadOnlyPermissionShowsStatesWithoutChecks)
{
    // A switch nobody wrote reads as its definition's default: on for all but one here.
    other(QStringLiteral("update sys_setting_names set default_bool = 'F' where name = '%1';")
              .arg(QLatin1String(kSwitchNames[5])));
    ASSERT_TRUE(ZrSettings::instance()->writeBool(QLatin1String(kSwitchNames[1]), true));
    ASSERT_TRUE(ZrSettings::instance()->writeBool(QLatin1String(kSwitchNames[2]), false));
    // This row makes the page read-only. The next test leaves it out and gets check boxes and the
    // Show all action.
    other(QStringLiteral("insert into set_perm values (%1, 103, 1);").arg(kSettingsUser));
    std::unique_ptr<ZrConfirmationAndFinalWindowsSettingsView> view(ZrConfirmationAndFinalWindowsSettingsView::CreateView());
    QTreeWidget &tree = *view->tree();
    ASSERT_EQ(tree.topLevelItemCount(), 10);
    QStringList states = allTexts("Show");
    states[2] = QStringLiteral("Hide");
    states[5] = QStringLiteral("Hide");
    EXPECT_EQ(switchColumn(tree, 1), states);
    for (int i = 0; i < 10; ++i) {
        // An item without check state data draws no box, whereas Qt::Unchecked would still draw an
        // empty one, so the data itself has to be missing.
        EXPECT_FALSE(tree.topLevelItem(i)->data(1, Qt::CheckStateRole).isValid()) << i;
        EXPECT_FALSE(tree.topLevelItem(i)->flags() & Qt::ItemIsUserCheckable) << i;
    }
    EXPECT_EQ(view->checkAllAction(), nullptr);
    EXPECT_TRUE(view->findChildren<ZrToolButton *>().isEmpty());
    view->resize(1040, 330);
    view->show();
    ZrBaseTest::screenshot(*view, "Admin/ZrConfirmationAndFinalWindowsSettingsView-readonly");
    // A change of the item does not reach the settings.
    tree.topLevelItem(0)->setCheckState(1, Qt::Checked);
    // The missing checkable flag stops only the user, so setCheckState() from code still changes
    // the item. Switch 0 had no row before, and an empty result means that none was added.
    EXPECT_EQ(stored(0), QString());
}

// Takes one page through defaults, single checks, a filter and Show all. Each stage builds on the
// rows left by the one before, so the counts hold only in this order.
TEST_F(ZrConfirmationAndFinalWindowsSettingsTest, ChecksWriteAtOnceAndShowAllPassesTheFilter)
{
    // Every switch defaults to hidden here, so each unwritten one starts unchecked.
    other(QStringLiteral("update sys_setting_names set default_bool = 'F' where name in ('%1');")
              .arg(names().join(QStringLiteral("','"))));
    std::unique_ptr<ZrConfirmationAndFinalWindowsSettingsView> view(ZrConfirmationAndFinalWindowsSettingsView::CreateView());
    QTreeWidget &tree = *view->tree();
    ASSERT_EQ(tree.topLevelItemCount(), 10);
    EXPECT_EQ(tree.headerItem()->text(0), QStringLiteral("Description"));
    EXPECT_EQ(tree.headerItem()->text(1), QStringLiteral("Show/Hide"));
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("Confirmation when closing the application"));
    EXPECT_EQ(tree.topLevelItem(9)->text(0), QStringLiteral("Final window of the duplicate resolution"));
    EXPECT_EQ(switchColumn(tree, 1), allTexts("Hide"));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tree.topLevelItem(i)->checkState(1), Qt::Unchecked) << i;
    ASSERT_NE(view->checkAllAction(), nullptr);
    EXPECT_EQ(view->checkAllAction()->text(), QStringLiteral("Show all"));
    EXPECT_EQ(view->checkAllAction()->toolTip(), QStringLiteral("Show all windows"));
    // Building the page wrote nothing.
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_setting_values where id_location = %1;")
                                    .arg(kSettingsUser)),
              QStringLiteral("0"));
    view->resize(1040, 330);
    view->show();

    QTreeWidgetItem *closing = tree.topLevelItem(0);
    closing->setCheckState(1, Qt::Checked);
    // The value is read by another program without waiting, so the page must have committed it
    // before setCheckState() returned.
    EXPECT_EQ(stored(0), QStringLiteral("T"));
    EXPECT_EQ(closing->text(1), QStringLiteral("Show"));
    closing->setCheckState(1, Qt::Unchecked);
    // Unchecking stores 'F' and does not delete the row, so an explicit off stays distinct from a
    // switch that was never written.
    EXPECT_EQ(stored(0), QStringLiteral("F"));
    EXPECT_EQ(closing->text(1), QStringLiteral("Hide"));
    // Only the check column writes.
    closing->setText(0, closing->text(0));
    tree.topLevelItem(9)->setCheckState(1, Qt::Checked);
    EXPECT_EQ(stored(9), QStringLiteral("T"));
    // Row 9 gives the one 'T' and row 0, switched on and off again, the one 'F'. The other eight
    // switches still have no row.
    EXPECT_EQ(storedCount("T"), QStringLiteral("1"));
    EXPECT_EQ(storedCount("F"), QStringLiteral("1"));
    ZrBaseTest::screenshot(*view, "Admin/ZrConfirmationAndFinalWindowsSettingsView");

    view->searchInput()->setText(QStringLiteral("E-MAIL"));
    // Polls because the filter need not be applied when setText() returns. Show all must be
    // triggered only once the other rows are hidden, or it would not show that it passes the
    // filter.
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return shownSwitchRows(tree) == QList<int>({3, 4}); }, 10000))
        << shownSwitchRows(tree).size();
    ZrBaseTest::screenshot(*view, "Admin/ZrConfirmationAndFinalWindowsSettingsView-filter");

    // The hidden rows, one stored as off and seven never written, are turned on too.
    view->checkAllAction()->trigger();
    // Before the trigger there was one 'T', one 'F' and eight switches without a row; turning the
    // 'F' over and adding eight rows gives ten.
    EXPECT_EQ(storedCount("T"), QStringLiteral("10"));
    EXPECT_EQ(storedCount("F"), QStringLiteral("0"));
    EXPECT_EQ(switchColumn(tree, 1), allTexts("Show"));

    view->searchInput()->setText(QString());
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return shownSwitchRows(tree).size() == 10; }, 10000));
}

TEST_F(ZrConfirmationAndFinalWindowsSettingsTest, ExportedEntryEmbedsThePageInAPlatformWindow)
{
    using Create = ZrObject *(*)();
    // dlsym() looks the function up by its plain name, so it must be exported with C linkage;
    // otherwise the result is null.
    const auto create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "ZrConfirmationAndFinalWindowsSettingsViewContainerCreate"));
    ASSERT_NE(create, nullptr);
    QWidget host;
    host.resize(1040, 330);
    host.show();
    const HWND handle = GetHWNDForWidget(&host);
    ASSERT_NE(handle, nullptr);

    ZrObject *object = create();
    ASSERT_NE(object, nullptr);
    // This cast is unchecked and relies on the create function returning an object of this
    // interface. The dynamic_cast after it does check the type, and is needed to reach view().
    auto *container = static_cast<ZrIConfirmationAndFinalWindowsSettingsViewContainer *>(object);
    auto *concrete = dynamic_cast<ZrConfirmationAndFinalWindowsSettingsViewContainer *>(container);
    ASSERT_NE(concrete, nullptr);
    // The QPointer becomes null when the view is destroyed, which allows the check after
    // deleteObject().
    QPointer<ZrConfirmationAndFinalWindowsSettingsView> view = concrete->view();
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(view->tree()->topLevelItemCount(), 10);

    container->setParentWindow(handle);
    container->resize(1040, 330);
    container->show();
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return view->isVisible(); }, 10000));
    EXPECT_TRUE(host.isAncestorOf(view));
    EXPECT_EQ(container->isVisible(), 1);

    EXPECT_EQ(view->customParentForModalChilds(), nullptr);
    container->setParentWindowForModalChilds(handle);
    QWidget *modalParent = view->customParentForModalChilds();
    ASSERT_NE(modalParent, nullptr);
    // The handle does not come back as the host itself: the view gets a separate widget whose
    // parent is the host.
    EXPECT_EQ(modalParent->parentWidget(), &host);
    ZrBaseTest::screenshot(host, "Admin/ZrConfirmationAndFinalWindowsSettingsViewContainer");

    // The view has to be gone when this call returns, not at a later turn of the event loop. The
    // object, container and concrete pointers must not be used from here on.
    container->deleteObject();
    EXPECT_TRUE(view.isNull());
}
