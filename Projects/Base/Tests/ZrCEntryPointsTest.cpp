/*
 * Runs functions that two libraries export to outside hosts after the database server has been
 * stopped under an open connection, and checks that no C++ exception gets out of them. Two tables
 * pair an exported name with a lambda that calls the function through a looked-up address and
 * judges its answer; some lambdas prove no more than that the call returns. The fixture starts a
 * server, connects and then stops it, and the checks depend on that order. callAll resolves a
 * name, sets up log capture and window handling, makes the call and then compares. A second test
 * does the same for methods of the colour and settings objects, reached through ordinary C++
 * calls.
 */
#include "ZrBaseTestSupport.h"

#include "ZrAddOnManager.h"
#include "ZrApplication.h"
#include "ZrBaseConversions.h"
#include "ZrChoosePasteContent.h"
#include "ZrConfirmationAndFinalWindowsSettingsViewContainer.h"
#include "ZrControlHelpers.h"
#include "ZrCsvImportMaterialWin.h"
#include "ZrDatabaseStatistic.h"
#include "ZrDelphiCommonColors.h"
#include "ZrFaxRequest.h"
#include "ZrFavIconListWin.h"
#include "ZrGridItem.h"
#include "ZrHostEntryPoints.h"
#include "ZrHotlineInformation.h"
#include "ZrILockObject.h"
#include "ZrIWindowPosition.h"
#include "ZrListInterface.h"
#include "ZrLogCapture.h"
#include "ZrLogWin.h"
#include "ZrLogin.h"
#include "ZrLoginWin.h"
#include "ZrPhoneNumberBlocking.h"
#include "ZrPlugInExporter.h"
#include "ZrProjectUtils.h"
#include "ZrRights.h"
#include "ZrRightsWidgetContainer.h"
#include "ZrRightsWindow.h"
#include "ZrSelectDatabaseWin.h"
#include "ZrSelectUserOrCalendarWin.h"
#include "ZrServiceMenu.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrSqlGrid.h"
#include "ZrTestDatabase.h"
#include "ZrTxTextFormat.h"
#include "ZrUserAndGroupManagement.h"
#include "ZrUserInformation.h"
#include "ZrUserInterface.h"
#include "ZrWinLineEditImpl.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>

namespace {

// The library file that holds the symbol, opened again without loading it a second time.
void *loadedLibraryOf(const void *symbol, const char *expectedName)
{
    // dladdr answers with the file whose mapping holds the address. The name check turns a hit in
    // some other file, such as the test program itself, into null, so the tables are not looked up
    // in the wrong place.
    Dl_info info {};
    if (!dladdr(symbol, &info) || !info.dli_fname || !QByteArray(info.dli_fname).contains(expectedName))
        return nullptr;
    // RTLD_NOLOAD gives a handle only if the file is already loaded, so the entries run in the
    // same copy that holds the open connection. The handle counts as one more reference, which the
    // caller gives back with dlclose.
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
}

// Answers every modal window an entry opens: a message box by its default button, anything else
// is closed, so nothing waits for a user.
ZrTest::ModalDriver::Step dismiss()
{
    // One step handles one window. Message boxes need their own branch because their result
    // depends on which button was pressed, and closing them would not choose one on purpose.
    return ZrTest::ModalDriver::Step([](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (QAbstractButton *button = ZrTest::defaultOrFirstButton(box))
                button->click();
            return true;
        }
        modal->close();
        return true;
    });
}

// One column of user ids, carried as grid items the way the grid models carry them.
class UserIdTable : public QAbstractTableModel
{
public:
    // A valid parent has no rows, which keeps the table flat: one cell under the root and nothing
    // below it.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }
    // Deliberately empty: the user id travels in the index's internal pointer, so code that reads
    // it from here gets an invalid QVariant.
    QVariant data(const QModelIndex &, int) const override { return QVariant(); }
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        // hasIndex compares with rowCount and columnCount, so (0, 0) gets a pointer to the item
        // while (1, 0) gives an invalid index. The pointer is valid only as long as this table
        // lives.
        return hasIndex(row, column, parent) ? createIndex(row, column, &m_item) : QModelIndex();
    }

private:
    // index() is const, so without mutable the address would be a pointer to const. The item's
    // single value is 41, the id that the user column is asked to show.
    mutable ZrGridItem m_item {1, ZrSqlVariantList {ZrSqlVariant(41)}};
};

// One row of a table. It is an aggregate, so rows are written as brace lists and logFile may be
// left off.
struct Entry
{
    // Passed to dlsym as it stands, so it must match the exported symbol exactly. It also labels
    // failures in the trace.
    const char *name;
    // Calls the entry at the address and says whether it answered its failure value.
    std::function<bool(void *)> call;
    // The source file whose log must name the failure; null for an entry that cannot fail here.
    const char *logFile = nullptr;
};

// An entry called through its exported address with the type of its declaration.
#define ZR_ENTRY(name, ...)                                                                         \
    Entry                                                                                           \
    {                                                                                               \
        #name, [](void *address) {                                                                  \
            const auto name = reinterpret_cast<decltype(&::name)>(address);                         \
            return __VA_ARGS__;                                                                     \
        }                                                                                           \
    }
// As ZR_ENTRY, with the log file filled in. The local constant has the function's own name and
// hides the declaration, so the expression calls through the looked-up address; other functions
// named in it are linked normally. The expression is variadic because commas inside braces, as in
// {name, nullptr}, would otherwise split it into several macro arguments.
#define ZR_LOGGED_ENTRY(file, name, ...)                                                            \
    Entry                                                                                           \
    {                                                                                               \
        #name, [](void *address) {                                                                  \
            const auto name = reinterpret_cast<decltype(&::name)>(address);                         \
            return __VA_ARGS__;                                                                     \
        }, file                                                                                     \
    }

// The caller owns the list and must hand it to ZrListUserInterfaceDelete.
ZrListInterface<ZrUserInterface> *emptyUserList()
{
    return ZrListUserInterfaceCreate();
}

// Frees through the object's own deleteObject, not with delete. It answers true for null as well,
// so an entry wrapped in it passes as soon as the call returns, with or without an object.
template <typename T>
bool deleted(T *object)
{
    if (object)
        object->deleteObject();
    return true;
}

// Left out: ZrApplicationCreate (a second application object in this program),
// GetProjectUsageStatus and MarkProjectAsDeleted (for callers in C++, they raise; hosts call
// their Foreign forms), ZrWebViewInterfaceCreate (the web engine has a test program of its own).
const Entry baseEntries[] = {
    // The rights windows and the rights container.
    ZR_LOGGED_ENTRY("ZrRightsWindow.cpp", ShowSelectRightsWin, ShowSelectRightsWin(nullptr, 7) == 7),
    ZR_LOGGED_ENTRY("ZrRightsWindow.cpp", ShowDefaultAddressEntryRightsWin,
                    (ShowDefaultAddressEntryRightsWin(nullptr, 1, 0), true)),
    ZR_LOGGED_ENTRY("ZrRightsWindow.cpp", ShowDefaultProjectEntryRightsWin,
                    (ShowDefaultProjectEntryRightsWin(nullptr, 1, 0), true)),
    ZR_LOGGED_ENTRY("ZrRightsWindow.cpp", ShowDefaultOutEmailEntryRightsWin,
                    (ShowDefaultOutEmailEntryRightsWin(nullptr, 1, 0), true)),
    ZR_LOGGED_ENTRY("ZrRightsWindow.cpp", ShowDefaultInEmailEntryRightsWin,
                    (ShowDefaultInEmailEntryRightsWin(nullptr, 1, 1), true)),
    ZR_LOGGED_ENTRY("ZrRightsWindow.cpp", ShowDefaultProjectRightsWin, (ShowDefaultProjectRightsWin(nullptr, 0), true)),
    ZR_LOGGED_ENTRY("ZrRightsWidgetContainer.cpp", ZrRightsWidgetContainerCreate, [&] {
        ZrIRightsWidgetContainer *container = ZrRightsWidgetContainerCreate();
        if (!container)
            return false;
        // The group is set to 100 first, so the 0 expected from getGroup cannot be the id simply
        // handed back.
        container->setGroupId(100);
        const bool none = container->getGroup() == 0;
        // The answer was stored beforehand because the container must not be used after this call.
        container->deleteObject();
        return none;
    }()),
    ZR_LOGGED_ENTRY("ZrSelectUserOrCalendarWin.cpp", ShowSelectUser, [&] {
        ZrListInterface<ZrUserInterface> *users = emptyUserList();
        ZrIntListInterface *marked = ZrIntListInterfaceCreate();
        // One id is marked beforehand, and the user list must still come back empty. Both lists
        // belong to this lambda, so the count is taken before they are deleted.
        marked->append(5);
        ShowSelectUser(nullptr, users, marked, true, false);
        const bool empty = users->count() == 0;
        ZrListUserInterfaceDelete(users);
        ZrIntListInterfaceDelete(marked);
        return empty;
    }()),

    // The rights functions.
    ZR_ENTRY(CanCurrentUserChangeDefaultRights, !CanCurrentUserChangeDefaultRights()),
    ZR_ENTRY(GetAddressDefaultEntryRight, GetAddressDefaultEntryRight(1) == 0),
    ZR_ENTRY(GetInEmailDefaultEntryRight, GetInEmailDefaultEntryRight(1) == 0),
    ZR_ENTRY(GetOutEmailDefaultEntryRight, GetOutEmailDefaultEntryRight(1) == 0),
    ZR_ENTRY(GetProjectDefaultEntryRight, GetProjectDefaultEntryRight(1) == 0),
    ZR_ENTRY(GetProjectsDefaultRight, GetProjectsDefaultRight() == 0),
    ZR_ENTRY(GetRightToChangeDefaultRights, GetRightToChangeDefaultRights() == 0),
    ZR_ENTRY(GetDefaultRightsConsideringCurrentUser, GetDefaultRightsConsideringCurrentUser(100) == 0),
    ZR_ENTRY(GetMatchedRightGroup, [&] {
        ZrIntListInterface *groups = ZrIntListInterfaceCreate();
        // The expected 0 is neither 100 nor 101, so returning one of the offered groups fails the
        // check.
        groups->append(100);
        groups->append(101);
        const bool none = GetMatchedRightGroup(groups) == 0;
        ZrIntListInterfaceDelete(groups);
        return none;
    }()),
    ZR_ENTRY(GetUserGroupsSqlFromSession, [&] {
        ZrString text;
        // The text is not looked at; the entry passes if the call returns without an exception.
        GetUserGroupsSqlFromSession(QStringLiteral("u"), &text);
        return true;
    }()),
    ZR_ENTRY(IsRightInCurrentUsersRights, !IsRightInCurrentUsersRights(100)),
    ZR_ENTRY(SetProjectEntryDefaultRight, (SetProjectEntryDefaultRight(1, 100), true)),
    ZR_ENTRY(SetRightToChangeDefaultRights, (SetRightToChangeDefaultRights(100), true)),

    // The settings functions.
    ZR_ENTRY(readBoolSetting, !readBoolSetting("t.bool")),
    ZR_ENTRY(readIntSetting, readIntSetting("t.int") == 0),
    ZR_ENTRY(readDoubleSetting, readDoubleSetting("t.double") == 0.0),
    ZR_ENTRY(writeBoolSetting, (writeBoolSetting("t.bool", true), true)),
    ZR_ENTRY(writeIntSetting, (writeIntSetting("t.int", 3), true)),
    ZR_ENTRY(writeDoubleSetting, (writeDoubleSetting("t.double", 2.5), true)),
    ZR_ENTRY(writeStringSetting, (writeStringSetting("t.string", "text"), true)),
    ZR_ENTRY(readMultipleSettings, [&] {
        char name[] = "t.string";
        char type[] = "S";
        // The null pointer ends the list of names. types and values have no end mark of their own
        // and must hold one slot for each name, here one. The texts are char arrays because a
        // string literal cannot be given to a char pointer.
        char *names[] = {name, nullptr};
        char *types[] = {type};
        char *values[] = {nullptr};
        // values[0] starts as null and must come back pointing to an empty text. The pointer is
        // tested before it is read, so a slot left null gives false and not a crash.
        const bool read = readMultipleSettings(names, types, values) == 0 && values[0] && !*values[0];
        // The text handed back belongs to the caller and is released with free, not delete. A slot
        // that stayed null is fine, since free ignores null.
        std::free(values[0]);
        return read;
    }()),
    ZR_ENTRY(writeMultipleSettings, [&] {
        char name[] = "t.int";
        char type[] = "I";
        // Values cross this interface as text, so the number 4 is passed as a string, with its
        // type in the parallel array.
        char value[] = "4";
        char *names[] = {name, nullptr};
        char *types[] = {type};
        char *values[] = {value};
        writeMultipleSettings(names, types, values);
        return true;
    }()),

    // Users, projects and the user column.
    ZR_ENTRY(ZrUserManagementWinCreate, deleted(ZrUserManagementWinCreate())),
    ZR_ENTRY(_d_c_userinformation, [&] {
        const UserIdTable table;
        // The index carries the item with id 41, but no name can be fetched for it, so the
        // expected display text is empty.
        return _d_c_userinformation(table.index(0, 0), QVariant(), Qt::DisplayRole).toString().isEmpty();
    }()),
    ZR_ENTRY(ZrListUserInterfaceCreate, (ZrListUserInterfaceDelete(ZrListUserInterfaceCreate()), true)),
    ZR_ENTRY(ZrListUserInterfaceDelete, (ZrListUserInterfaceDelete(nullptr), true)),
    ZR_LOGGED_ENTRY("ZrProjectUtils.cpp", GetProjectIdForFileOrDirectoryPath, [&] {
        int id = 0;
        // false is the failure value here. id is only the output slot and is not checked.
        return !GetProjectIdForFileOrDirectoryPath(QStringLiteral("/tmp"), id, true);
    }()),
    ZR_ENTRY(GetProjectUsageStatusForeign, GetProjectUsageStatusForeign(10, 0) == ProjectInUse),
    ZR_ENTRY(MarkProjectAsDeletedForeign, MarkProjectAsDeletedForeign(nullptr, 10) == -1),

    // Colours, icons, locks and lists.
    // Made without a statement: the colours are read when the host asks for them.
    ZR_ENTRY(CreateCommonColors, (DeleteCommonColors(CreateCommonColors()), true)),
    ZR_ENTRY(DeleteCommonColors, (DeleteCommonColors(nullptr), true)),
    ZR_ENTRY(ShowSelectIcons, [&] {
        ZrIntListInterface *icons = ZrIntListInterfaceCreate();
        ShowSelectIcons(nullptr, icons);
        // The list goes in empty and must still be empty after the call; the count is read before
        // the list is deleted.
        const bool empty = icons->count() == 0;
        ZrIntListInterfaceDelete(icons);
        return empty;
    }()),
    ZR_ENTRY(ZrLockInfoContainerCreate, deleted(ZrLockInfoContainerCreate())),
    ZR_ENTRY(ZrLockObjectContainerCreate, deleted(ZrLockObjectContainerCreate())),
    ZR_ENTRY(ZrIntListInterfaceCreate, (ZrIntListInterfaceDelete(ZrIntListInterfaceCreate()), true)),
    ZR_ENTRY(ZrIntListInterfaceDelete, (ZrIntListInterfaceDelete(nullptr), true)),
    ZR_ENTRY(ZrStringListInterfaceCreate, (ZrStringListInterfaceDelete(ZrStringListInterfaceCreate()), true)),
    ZR_ENTRY(ZrStringListInterfaceDelete, (ZrStringListInterfaceDelete(nullptr), true)),

    // Phone numbers: a number whose lookup fails comes back unchanged.
    ZR_LOGGED_ENTRY("ZrPhoneNumberBlocking.cpp", BlockPhoneNumberDin, [&] {
        // Starts empty, so the match below shows that the entry wrote the number into it and did
        // not merely leave it alone.
        ZrString result;
        BlockPhoneNumberDin(50, ZrString(), ZrString(QStringLiteral("0221 4711")), 5, 1,
                            ZrString(QStringLiteral("Anna")), result, 0, nullptr, 0);
        return result == QStringLiteral("0221 4711");
    }()),

    // Login, passwords and the database windows.
    ZR_ENTRY(ZrLoginCreate, [&] {
        ZrILogin *login = nullptr;
        // This entry is expected to succeed: 0 with an object in the output pointer. The null test
        // comes second and keeps release() from being called on nothing.
        if (ZrLoginCreate(&login) != 0 || !login)
            return false;
        login->release();
        return true;
    }()),
    ZR_ENTRY(HashPassword, [&] {
        int size = 0;
        // No buffer is given, only a place for the size. size starts at 0, so a positive value
        // must have come from the call.
        HashPassword(5, "secret", nullptr, &size);
        return size > 0;
    }()),
    ZR_ENTRY(HashPasswordOfUser, (HashPasswordOfUser(5, "secret"), true)),
    ZR_ENTRY(ConvertPasswordToHash, (ConvertPasswordToHash(*GetDatabaseData()), true)),
    ZR_ENTRY(ZrShowDatabaseStatisticDialog, (ZrShowDatabaseStatisticDialog(nullptr), true)),
    ZR_ENTRY(SelectDatabaseDialog, [&] {
        ZrString server;
        return !SelectDatabaseDialog(nullptr, 0, &server, nullptr, nullptr, nullptr, nullptr);
    }()),
    ZR_ENTRY(TestDatabaseConnection, !TestDatabaseConnection(nullptr, ZrString(QStringLiteral("ZrNoSuchSource")),
                                                             ZrString(), ZrString())),
    ZR_ENTRY(ZrGetUserId, (ZrGetUserId(), true)),
    ZR_ENTRY(ZrGetWorkstationId, (ZrGetWorkstationId(), true)),

    // Service, about and other windows.
    ZR_ENTRY(ShowHotlineDialog, (ShowHotlineDialog(false, nullptr), true)),
    ZR_ENTRY(ZrShowHotlineDialog, (ZrShowHotlineDialog(nullptr), true)),
    ZR_ENTRY(ZrShowFaxRequestDialog, (ZrShowFaxRequestDialog(nullptr), true)),
    ZR_ENTRY(OpenDownloadServicePack, (OpenDownloadServicePack(), true)),
    ZR_ENTRY(OpenRemoteControl, (OpenRemoteControl(), true)),
    ZR_ENTRY(OpenRemotePresentation, (OpenRemotePresentation(), true)),
    ZR_ENTRY(OpenUpgradeRequestForm, (OpenUpgradeRequestForm(), true)),
    ZR_ENTRY(SendServiceEmail, (SendServiceEmail(), true)),
    ZR_ENTRY(ShowAboutProgram, (ShowAboutProgram(nullptr), true)),
    ZR_ENTRY(ShowAboutProgramWin, (ShowAboutProgramWin(nullptr), true)),
    ZR_ENTRY(ShowAboutProgramWinFromCad, (ShowAboutProgramWinFromCad(), true)),
    ZR_LOGGED_ENTRY("ZrChoosePasteContent.cpp", ChoosePasteContent, [&] {
        // Filled beforehand, so an empty text afterwards shows that the entry cleared it.
        QString content = QStringLiteral("stale");
        return ChoosePasteContent(content) == ZrChoosePasteContent::PlainText && content.isEmpty();
    }()),
    ZR_LOGGED_ENTRY("ZrChoosePasteContent.cpp", GetChoosePasteContent, [&] {
        // Starts at 0, so the 1 expected below must have been written by the entry, although the
        // buffer is null.
        int size = 0;
        return GetChoosePasteContent(nullptr, &size) == ZrChoosePasteContent::PlainText && size == 1;
    }()),
    ZR_ENTRY(ZrConfirmationAndFinalWindowsSettingsViewContainerCreate,
             deleted(ZrConfirmationAndFinalWindowsSettingsViewContainerCreate())),
    ZR_ENTRY(CreateLogger, [&] {
        // The log window takes Qt's messages while it lives; the test's handler comes back after.
        const QtMessageHandler previous = qInstallMessageHandler(nullptr);
        // Qt has no getter for the message handler. Installing null returns the current one, and
        // this line puts it back at once, before the log window is made.
        qInstallMessageHandler(previous);
        CreateLogger();
        LoggerSetSpacing(2);
        DestroyLogger();
        // Must come after DestroyLogger, so that the handler in force at the end is the one that
        // was there before the entry ran.
        qInstallMessageHandler(previous);
        return true;
    }()),
    ZR_ENTRY(DestroyLogger, (DestroyLogger(), true)),
    ZR_ENTRY(LoggerSetSpacing, (LoggerSetSpacing(1), true)),
    ZR_ENTRY(CsvMaterialImportExec, (CsvMaterialImportExec(nullptr), true)),

    // Grids, templates, clipboard, plug-ins and add-ons.
    ZR_ENTRY(_d_headerData_Creationdate, _d_headerData_Creationdate(0, QVariant(), Qt::DisplayRole).isValid()),
    ZR_ENTRY(_d_headerData_Lastchangedate, _d_headerData_Lastchangedate(0, QVariant(), Qt::DisplayRole).isValid()),
    ZR_ENTRY(_d_headerData_Name, _d_headerData_Name(0, QVariant(), Qt::DisplayRole).isValid()),
    ZR_ENTRY(_d_headerData_Sortid, _d_headerData_Sortid(0, QVariant(), Qt::DisplayRole).isValid()),
    ZR_ENTRY(_d_headerData_Usercreated, _d_headerData_Usercreated(0, QVariant(), Qt::DisplayRole).isValid()),
    ZR_ENTRY(_d_headerData_Userlastchanged, _d_headerData_Userlastchanged(0, QVariant(), Qt::DisplayRole).isValid()),
    ZR_ENTRY(_d_headerData_id, _d_headerData_id(0, QVariant(), Qt::DisplayRole).isValid()),
    ZR_ENTRY(_d_headerData_user_deco, (_d_headerData_user_deco(0, QVariant(), Qt::DisplayRole), true)),
    ZR_ENTRY(TxReadTemplateSettings, TxReadTemplateSettings(nullptr, 0) == 1),
    ZR_ENTRY(ExtractClipboardHtmlFragment, [&] {
        // Emptied first, so that text left by another program or an earlier entry cannot change
        // the answer.
        QGuiApplication::clipboard()->clear();
        ZrString html;
        return ExtractClipboardHtmlFragment(html) == 0;
    }()),
    ZR_ENTRY(ExportPlugIn, [&] {
        QTemporaryDir folder;
        const QByteArray definition = QFile::encodeName(folder.filePath(QStringLiteral("none.def")));
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement. The definition therefore exists but is empty when ExportPlugIn gets its
        // path.
        QFile(QString::fromLocal8Bit(definition)).open(QIODevice::WriteOnly);
        // Both paths are kept in named byte arrays because constData() points into them and they
        // must outlive the call. The folder and its content are removed when the lambda ends.
        const QByteArray destination = QFile::encodeName(folder.path());
        return ExportPlugIn("127.0.0.1/1:/nowhere/none.fdb", definition.constData(), 1, destination.constData(), "Key",
                            "None")
            == -2;
    }()),
    ZR_ENTRY(AddOnManagerOpen, (AddOnManagerOpen(), AddOnManagerClose(), true)),
    ZR_ENTRY(AddOnManagerClose, (AddOnManagerClose(), true)),
    ZR_ENTRY(AddOnCreateDefinition, [&] {
        // Entries run in table order, so the add-on manager has been opened and closed again by
        // the time this one is called.
        int handle = 0;
        return AddOnCreateDefinition(&handle, "none.def") == -1;
    }()),
    ZR_ENTRY(AddOnAddFile, [&] {
        // This 0 was not given out by AddOnCreateDefinition, so the call has no open definition to
        // work on and must answer -1.
        int handle = 0;
        return AddOnAddFile(&handle, "none", "kind") == -1;
    }()),
    ZR_ENTRY(AddOnCloseDefinition, [&] {
        int handle = 0;
        return AddOnCloseDefinition(&handle) == -1;
    }()),
    ZR_ENTRY(AddOnCreate, AddOnCreate("none.def", "none.add", nullptr) == -1),
    ZR_ENTRY(AddOnInstall,
             AddOnInstall("none.add", nullptr, nullptr, nullptr, ZrPluginAddonImporterBase::MessageMode()) == -1),
};

// Kept apart from the first table because these names are looked up through the handle of the
// other library. No row here names a log file, so callAll checks only the answer, exceptions and
// the window timeout. The last two rows spell out the function type by hand: a changed signature
// is not picked up from the declaration and has to be changed here too.
const Entry controlsEntries[] = {
    ZR_ENTRY(ZrWinLineEditCreate, (ZrWinLineEditDelete(ZrWinLineEditCreate()), true)),
    ZR_ENTRY(ZrWinLineEditDelete, (ZrWinLineEditDelete(nullptr), true)),
    ZR_ENTRY(ZrEditInterfaceCreate, (ZrEditInterfaceDelete(ZrEditInterfaceCreate()), true)),
    ZR_ENTRY(ZrEditInterfaceDelete, (ZrEditInterfaceDelete(nullptr), true)),
    ZR_ENTRY(ZrHtmlLabelInterfaceCreate, (ZrHtmlLabelInterfaceDelete(ZrHtmlLabelInterfaceCreate()), true)),
    ZR_ENTRY(ZrHtmlLabelInterfaceDelete, (ZrHtmlLabelInterfaceDelete(nullptr), true)),
    ZR_ENTRY(ZrWebViewInterfaceDelete, (ZrWebViewInterfaceDelete(nullptr), true)),
    ZR_ENTRY(ZrStartBackgroundAnimation, (ZrStartBackgroundAnimation(), ZrStopBackgroundAnimation(), true)),
    ZR_ENTRY(ZrStopBackgroundAnimation, (ZrStopBackgroundAnimation(), true)),
    ZR_ENTRY(ZrWindowPositionCreate, deleted(ZrWindowPositionCreate())),
    Entry {"ZrGetExistingDirectory",
           [](void *address) {
               using Pick = bool (*)(HWND, const QString &, const QString &, ZrString &);
               ZrString folder;
               const auto pick = reinterpret_cast<Pick>(address);
               return !pick(nullptr, QStringLiteral("Folder"), QStringLiteral("/tmp"), folder);
           }},
    Entry {"ZrShowMessageBox",
           [](void *address) {
               using Show = int (*)(HWND, const QString &, Zr::MessageBoxButtons, Zr::MessageBoxButton,
                                    QMessageBox::Icon);
               // Ok is both the only button passed and the default, so it is the button that
               // dismiss() should press and the answer to expect.
               return reinterpret_cast<Show>(address)(nullptr, QStringLiteral("Text"), Zr::Ok, Zr::Ok,
                                                      QMessageBox::Information)
                   == Zr::Ok;
           }},
};

// Each test gets a fresh fixture, and so its own server, databases and connection. By the time a
// test body runs, the connection is open and its server is gone.
class ZrCEntryPoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server = std::make_unique<ZrTest::PrivateFirebirdServer>();
        // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test body, so no
        // entry is called without the prepared state.
        ASSERT_TRUE(m_server->isRunning()) << qPrintable(m_server->error());
        QString error;
        ASSERT_TRUE(m_databases.create(&error)) << qPrintable(error);
        int sessionId = 0;
        // Has to succeed while the server still runs. Stopping it earlier would test a missing
        // connection instead of one that breaks.
        ASSERT_TRUE(ConnectDatabaseData(sessionId, 5, m_databases.dataSettings(), error)) << qPrintable(error);
        // Stopped under the open connection: every statement from here on fails.
        m_server.reset();
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp failed, so these calls may also run when no
        // connection was made.
        DisconnectDatabaseData();
        DisconnectDatabaseFiles();
    }

    // Calls the entries from begin up to, but not including, end. A failed EXPECT or a caught
    // exception is recorded and the loop goes on, so one run can report several bad entries. A
    // name that cannot be resolved ends this table, because ASSERT returns from the method.
    void callAll(void *library, const Entry *begin, const Entry *end)
    {
        for (const Entry *entry = begin; entry != end; ++entry) {
            SCOPED_TRACE(entry->name);
            void *address = dlsym(library, entry->name);
            ASSERT_NE(address, nullptr);
            std::unique_ptr<ZrTest::LogCapture> log;
            // Created before the call so that lines written during it are captured, and anew for
            // each entry, so an error logged by an earlier entry cannot satisfy this one.
            if (entry->logFile)
                log = std::make_unique<ZrTest::LogCapture>("ZrBase", entry->logFile);
            // Must exist before the call, since a modal window keeps the call from returning until
            // something answers it. Four steps allow for an entry that opens several windows in a
            // row.
            ZrTest::ModalDriver driver({dismiss(), dismiss(), dismiss(), dismiss()});
            // Stays false if the call throws, so such an entry fails the answer check below as
            // well as the exception check.
            bool answered = false;
            try {
                answered = entry->call(address);
            } catch (const std::exception &error) {
                ADD_FAILURE() << "an exception left the entry: " << error.what();
            } catch (...) {
                ADD_FAILURE() << "an exception left the entry";
            }
            EXPECT_TRUE(answered) << "not the failure value";
            EXPECT_FALSE(driver.timedOut());
            // -1 means that no line with the text was found. The captured lines are then printed,
            // which shows what was logged instead.
            if (log)
                EXPECT_NE(log->find(QStringLiteral("Error: ")), -1) << qPrintable(log->lines().join('\n'));
        }
    }

    // Held by pointer so that SetUp can stop the server with reset() long before the fixture
    // itself is destroyed.
    std::unique_ptr<ZrTest::PrivateFirebirdServer> m_server;
    ZrBaseTest::Databases m_databases;
};

} // namespace

// A host that is not C++ cannot catch an exception: with the database server gone under the
// data connection, every plain entry of both libraries answers its failure value (and logs
// where it failed) instead of letting the SQL layer's exception out.
TEST_F(ZrCEntryPoints, EveryEntryAnswersItsFailureValueWithTheServerStopped)
{
    // Declared first so that it is in place for both tables, including the Open... entries of the
    // first one.
    ZrBaseTest::UrlCatcher urls;
    // Any function that lives in the library would do; its address only serves to find the loaded
    // file.
    void *base = loadedLibraryOf(reinterpret_cast<const void *>(&ShowSelectRightsWin), "libZrBase");
    void *controls = loadedLibraryOf(reinterpret_cast<const void *>(&ZrWindowPositionCreate), "libZrControls");
    ASSERT_NE(base, nullptr) << dlerror();
    ASSERT_NE(controls, nullptr) << dlerror();
    callAll(base, std::begin(baseEntries), std::end(baseEntries));
    callAll(controls, std::begin(controlsEntries), std::end(controlsEntries));
    // Gives back only the reference taken by loadedLibraryOf. The program is linked against the
    // library, so it stays loaded.
    dlclose(base);
    dlclose(controls);
}


namespace {

// Calls one operation of an object handed to a host and says what left it.
std::string thrownBy(const std::function<void()> &call)
{
    // An empty result stands for a call that threw nothing, which is why callers compare with "".
    // Otherwise the text of the exception appears in the failed comparison.
    try {
        call();
    } catch (const std::exception &error) {
        return error.what();
    } catch (...) {
        return "unknown";
    }
    return std::string();
}

} // namespace

// The objects handed to hosts keep their boundary too: with the server gone under the data
// connection, each colour answers its default and each setting reads as missing, logged and
// without an exception.
TEST_F(ZrCEntryPoints, HostObjectsAnswerDefaultsWithTheServerStopped)
{
    // Member pointers let one loop call all the getters. selectionInList, highlightingInList and
    // postedItemsInDocument share the default 0x00F0E8D2, so a mix-up among these three would not
    // show here.
    const struct
    {
        const char *name;
        int (ZrIDelphiCommonColors::*colour)();
        int expected;
    } colours[] = {
        {"alternativeRowColor1", &ZrIDelphiCommonColors::alternativeRowColor1, 0x00FCFAF4},
        {"alternativeRowColor2", &ZrIDelphiCommonColors::alternativeRowColor2, 0x00FFFFFF},
        {"selectionInList", &ZrIDelphiCommonColors::selectionInList, 0x00F0E8D2},
        {"deletedData", &ZrIDelphiCommonColors::deletedData, 0x00C8C8C8},
        {"highlightingInList", &ZrIDelphiCommonColors::highlightingInList, 0x00F0E8D2},
        {"postedItemsInDocument", &ZrIDelphiCommonColors::postedItemsInDocument, 0x00F0E8D2},
        {"trafficlightRed", &ZrIDelphiCommonColors::trafficlightRed, 0x00C4C1FA},
        {"trafficlightYellow", &ZrIDelphiCommonColors::trafficlightYellow, 0x00A0EBFB},
        {"trafficlightGreen", &ZrIDelphiCommonColors::trafficlightGreen, 0x00A9EAD1},
    };
    ZrIDelphiCommonColors *colors = CreateCommonColors();
    ASSERT_NE(colors, nullptr);
    for (const auto &c : colours) {
        SCOPED_TRACE(c.name);
        ZrTest::LogCapture log("ZrBase", "ZrDelphiCommonColors.cpp");
        // -1 is not among the expected defaults, so a getter that throws before answering also
        // fails the comparison below.
        int answer = -1;
        EXPECT_EQ(thrownBy([&] { answer = (colors->*c.colour)(); }), "");
        EXPECT_EQ(answer, c.expected);
        EXPECT_NE(log.find(QStringLiteral("Error: ")), -1) << qPrintable(log.lines().join('\n'));
    }
    // Pairs with CreateCommonColors: the object goes back to the library that made it.
    DeleteCommonColors(colors);

    // Obtained from instance() and not created here, so the test does not delete it.
    ZrISettings *settings = ZrSettings::instance();
    ASSERT_NE(settings, nullptr);
    const ZrString name(QStringLiteral("host.settings.value"));
    // Each lambda says whether the call behaved as for a missing value. The writes have no result
    // to judge, so their comma expression yields true, and only the exception and log checks below
    // test them. The lambdas capture settings and name by reference, so both must outlive the
    // table.
    const struct
    {
        const char *name;
        std::function<bool()> answeredMissing;
    } operations[] = {
        {"readStringSetting",
         [&] {
             // Starts with text, so an empty value shows that the read cleared it and did not just
             // leave it untouched.
             ZrString value(QStringLiteral("stale"));
             settings->readStringSetting(name, value);
             return value.isEmpty();
         }},
        {"readIntSetting", [&] { return settings->readIntSetting(name) == 0; }},
        {"readBoolSetting", [&] { return settings->readBoolSetting(name) == 0; }},
        {"readDoubleSetting", [&] { return settings->readDoubleSetting(name) == 0.0; }},
        {"writeStringSetting", [&] { return settings->writeStringSetting(name, ZrString(QStringLiteral("v"))), true; }},
        {"writeIntSetting", [&] { return settings->writeIntSetting(name, 3), true; }},
        {"writeBoolSetting", [&] { return settings->writeBoolSetting(name, 1), true; }},
        {"writeDoubleSetting", [&] { return settings->writeDoubleSetting(name, 2.5), true; }},
        {"readStringSetting (plain)",
         [&] {
             ZrString value(QStringLiteral("stale"));
             // This is the free function, not the method of the settings object. It takes the same
             // key as a plain C string and must log under the same source file.
             readStringSetting("host.settings.value", value);
             return value.isEmpty();
         }},
    };
    for (const auto &operation : operations) {
        SCOPED_TRACE(operation.name);
        // A new capture for each operation, so each one, the writes included, has to log its own
        // error.
        ZrTest::LogCapture log("ZrBase", "ZrSettings.cpp");
        // If the operation throws, this stays false, and the check for the missing value fails
        // along with the one for the exception.
        bool missing = false;
        EXPECT_EQ(thrownBy([&] { missing = operation.answeredMissing(); }), "");
        EXPECT_TRUE(missing) << "not the answer for a missing value";
        EXPECT_NE(log.find(QStringLiteral("Error: ")), -1) << qPrintable(log.lines().join('\n'));
    }
}
