// The library's class descriptors and the exported functions a host creates objects with, and the
// constructors a caller may use without arguments.
#include "ZrBaseTestSupport.h"

#include "ZrAbstractGridFilter.h"
#include "ZrApplication.h"
#include "ZrAttachmentEncoding.h"
#include "ZrBaseUtils.h"
#include "ZrBackup.h"
#include "ZrChoosePasteContent.h"
#include "ZrClassInfo.h"
#include "ZrColorRect.h"
#include "ZrConfirmationAndFinalWindowsSettingsViewContainer.h"
#include "ZrDelphiSettingsReader.h"
#include "ZrExpandedStateStoragePersistentSetting.h"
#include "ZrFaxRequest.h"
#include "ZrFilterEditorArea.h"
#include "ZrFilterEditorWin.h"
#include "ZrFilterEditorWindow.h"
#include "ZrGreetingDialog.h"
#include "ZrGridBuffer.h"
#include "ZrGridColumnManager.h"
#include "ZrGridDebugWin.h"
#include "ZrGridFindWin.h"
#include "ZrGridItem.h"
#include "ZrGridManager.h"
#include "ZrHelpMenu.h"
#include "ZrILockObject.h"
#include "ZrItemMultiMarkSelectionModel.h"
#include "ZrLockObject.h"
#include "ZrLogWin.h"
#include "ZrMultiProgressDialog.h"
#include "ZrRightsView.h"
#include "ZrRightsWidgetContainer.h"
#include "ZrServiceMenu.h"
#include "ZrSession.h"
#include "ZrSettings.h"
#include "ZrSqlGrid.h"
#include "ZrSqlGridBar.h"
#include "ZrSqlGroupFilter.h"
#include "ZrUserAndGroupManagement.h"
#include "ZrUserManagement.h"
#include "ZrWindow.h"
#include "ZrWindowExt.h"

#include <type_traits>

namespace {

// Every exported constructor that has defaults for all its parameters (those of the two abstract
// classes through subclasses that add none).
struct DefaultFilter : ZrAbstractGridFilter {
    QString tableName() const override { return {}; }
    QString tableAlias() const override { return {}; }
    QString idSqlTemplate(bool, bool) override { return {}; }
    QString buildCondition(int, const QVariant &, ZrSqlVariantList &, int &) override { return {}; }
};
struct DefaultBuffer : ZrGridBuffer {
    void validate(int, ZrGridItem *) override {}
};
template <class... T>
constexpr bool allDefaultConstructible()
{
    return (std::is_default_constructible<T>::value && ...);
}
static_assert(allDefaultConstructible<DefaultFilter, DefaultBuffer, ZrGridColumnManager, ZrGridManager,
                                      ZrExpandedStateStoragePersistentSetting, ZrItemMultiMarkSelectionModel,
                                      ZrChoosePasteContentDelegate>(),
              "object parents");
static_assert(allDefaultConstructible<ZrAttachmentEncoding, ZrFilterEditorArea, ZrFilterEditorWin,
                                      ZrFilterEditorWindow, ZrGridDebugWin, ZrGridFindWin, ZrLogWin, ZrSqlGridBar,
                                      ZrChoosePasteContent, ZrFaxRequestModalView, ZrHelpMenu, ZrRightsView,
                                      ZrServiceMenu, ZrUserLineEdit>(),
              "widget parents");
static_assert(allDefaultConstructible<ZrBackup, ZrDataTransaction, ZrDelphiSettingsReader, ZrGridItem, ZrLockObject,
                                      ZrMultiProgressDialog, ZrSqlGrid, ZrSqlGroupFilter, ZrUserAndGroupManagement,
                                      ZrGreetingDialog, ZrColorRect, ZrWindow, ZrWindowExt>(),
              "further defaults");

TEST(ZrRegistrations, DescriptorsWithoutFactoryCreateNothing)
{
    const struct
    {
        const char *name;
        ZrClassInfo *desc;
        bool created;
    } cases[] = {
        {"ZrApplication", ZrApplication::desc(), ZrApplication::createObject() != nullptr},
        {"ZrSession", ZrSession::desc(), ZrSession::createObject() != nullptr},
        {"ZrSettings", ZrSettings::desc(), ZrSettings::createObject() != nullptr},
    };
    for (const auto &c : cases) {
        ASSERT_NE(c.desc, nullptr) << c.name;
        EXPECT_EQ(c.desc->constructor(), nullptr) << c.name;
        EXPECT_FALSE(c.created) << c.name;
    }
    EXPECT_EQ(&ZrApplication::g_desc, ZrApplication::desc());
    EXPECT_EQ(&ZrSession::g_desc, ZrSession::desc());
    EXPECT_EQ(&ZrSettings::g_desc, ZrSettings::desc());
}

class ZrRegistrationsDatabase : public ZrBaseTest::DatabaseTest
{
};

// The five containers a host obtains through the exported functions; each call makes a new one.
TEST_F(ZrRegistrationsDatabase, ExportedCreateFunctionsMakeNewContainers)
{
    ZrBaseTest::application();
    connectData();
    const struct
    {
        const char *name;
        ZrObject *(*create)();
    } cases[] = {
        {"ZrConfirmationAndFinalWindowsSettingsViewContainerCreate",
         [] { return ZrConfirmationAndFinalWindowsSettingsViewContainerCreate(); }},
        {"ZrLockInfoContainerCreate", [] { return ZrLockInfoContainerCreate(); }},
        {"ZrLockObjectContainerCreate", [] { return ZrLockObjectContainerCreate(); }},
        {"ZrRightsWidgetContainerCreate",
         []() -> ZrObject * { return ZrRightsWidgetContainerCreate(); }},
        {"ZrUserManagementWinCreate", []() -> ZrObject * { return ZrUserManagementWinCreate(); }},
    };
    for (const auto &c : cases) {
        ZrObject *first = c.create();
        ZrObject *second = c.create();
        ASSERT_NE(first, nullptr) << c.name;
        EXPECT_NE(first, second) << c.name;
        first->deleteObject();
        if (second)
            second->deleteObject();
    }
}

} // namespace
