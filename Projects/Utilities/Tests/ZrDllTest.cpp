/*
 * Exercises the loading of shared libraries on Linux: where a name is looked for, how exported
 * functions are bound, how long a library stays mapped and what is logged on the way. The fixture
 * sets the level of the loader's log4cpp category and installs a Qt message handler that collects
 * debug lines in g_debug, which the tests clear before the step they look at. Handles and function
 * objects share ownership of a library, so it is unmapped when the last of them goes.
 * libZrDllTestLibrary.so has to lie next to the test program.
 */
#include "ZrDll.h"

#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <log4cpp/Category.hh>
#include <log4cpp/Priority.hh>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const char kLibrary[] = "libZrDllTestLibrary.so";
const wchar_t kLibraryWide[] = L"libZrDllTestLibrary.so";

// Global because a Qt message handler is a plain function pointer and cannot carry the fixture
// along.
QStringList g_debug;

void recordDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        g_debug.append(message);
}

bool libraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Asks the kernel instead of the loader: /proc/self/maps lists the files mapped into this
    // process. If it cannot be opened, the answer is false as well.
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(kLibrary);
}

// Switches the Debug level of the DLL loader's logger and records what it writes.
class ZrDllTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_debug.clear();
        m_previousHandler = qInstallMessageHandler(recordDebug);
        m_previousPriority = category().getPriority();
    }
    void TearDown() override
    {
        // Handler and priority belong to the whole process and would otherwise carry over into
        // later tests.
        category().setPriority(m_previousPriority);
        qInstallMessageHandler(m_previousHandler);
    }

    static log4cpp::Category &category() { return log4cpp::Category::getInstance("ZrUtilities.ZrDll"); }
    static void setDebug(bool on) { category().setPriority(on ? log4cpp::Priority::DEBUG : log4cpp::Priority::INFO); }
    // Debug lines reach Qt quoted; compare without the quoting.
    static QString logged(int i) { return g_debug.value(i).remove(QLatin1Char('\\')); }

    QtMessageHandler m_previousHandler = nullptr;
    log4cpp::Priority::Value m_previousPriority = log4cpp::Priority::NOTSET;
};

} // namespace

TEST_F(ZrDllTest, BareNameLoadsFromTheProgramFolderAndBindsByName)
{
    // Both loads are done before the loop starts, once with a narrow and once with a wide name.
    for (const auto &handle : {ZrLoadDll(kLibrary), ZrLoadDll(kLibraryWide)}) {
        ASSERT_TRUE(handle);
        const auto add = ZrLoadDllFunction<long(long, long)>(handle, "zrDllTestAdd");
        ASSERT_TRUE(add);
        EXPECT_EQ(add(2, 40), 42);
        const auto unregister = ZrLoadDllFunction<long()>(handle, "DllUnregisterServer");
        ASSERT_TRUE(unregister);
        EXPECT_EQ(unregister(), 42);
    }
}

TEST_F(ZrDllTest, LibrariesOutsideTheProgramFolderAreNotSearchedFor)
{
    // Neither the system's library path nor the working directory is searched.
    QTemporaryDir dir;
    // /proc/self/exe leads to the folder of the test program. The copy gets another name, so that
    // the original library cannot answer for it.
    ASSERT_TRUE(QFile::copy(QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).dir().filePath(QLatin1String(kLibrary)),
                            dir.filePath(QStringLiteral("libPlanted.so"))));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_FALSE(ZrLoadDll("libPlanted.so"));
    // The working directory is shared by the whole process, so it is set back before the next
    // checks.
    QDir::setCurrent(previous);
    EXPECT_FALSE(ZrLoadDll("libz.so.1"));
    // An absolute path loads.
    EXPECT_TRUE(ZrLoadDll(QFile::encodeName(dir.filePath(QStringLiteral("libPlanted.so"))).constData()));
}

TEST_F(ZrDllTest, FailuresGiveEmptyResultsAndAreLoggedWithThePathAsPassed)
{
    setDebug(true);
    EXPECT_FALSE(ZrLoadDll("no/such/libMissing.so"));
    // A failed load writes two lines, the attempt and the failure.
    ASSERT_EQ(g_debug.size(), 2);
    EXPECT_TRUE(logged(0).contains(QStringLiteral("loading dll: \"no/such/libMissing.so\""))) << logged(0).toStdString();
    EXPECT_TRUE(logged(1).contains(QStringLiteral("loading dll: \"no/such/libMissing.so\" failed"))) << logged(1).toStdString();

    const auto handle = ZrLoadDll(kLibrary);
    ASSERT_TRUE(handle);
    // Drops what the successful load wrote, so that the lookup's lines start at index 0.
    g_debug.clear();
    EXPECT_EQ(ZrGetProcAddress(handle, "notExported"), nullptr);
    ASSERT_EQ(g_debug.size(), 2);
    EXPECT_TRUE(logged(0).contains(QStringLiteral("loading dll-function: \"notExported\""))) << logged(0).toStdString();
    EXPECT_TRUE(logged(1).contains(QStringLiteral("loading dll-function: \"notExported\" failed")));
    EXPECT_FALSE(ZrLoadDllFunction<long()>(handle, "notExported"));

    // An empty handle finds nothing, not even what the program itself exports.
    EXPECT_EQ(ZrGetProcAddress(nullptr, "malloc"), nullptr);
    EXPECT_FALSE(ZrLoadDllFunction<void *(size_t)>(nullptr, "malloc"));
}

TEST_F(ZrDllTest, FunctionObjectKeepsTheLibraryLoaded)
{
    // The check means something only if no earlier test still holds the library.
    ASSERT_FALSE(libraryMapped());
    std::function<long(long, long)> add;
    {
        const auto handle = ZrLoadDll(kLibrary);
        // After this block the handle is gone, and add alone keeps the library mapped.
        add = ZrLoadDllFunction<long(long, long)>(handle, "zrDllTestAdd");
    }
    EXPECT_TRUE(libraryMapped());
    EXPECT_EQ(add(1, 1), 2);
    add = nullptr;
    EXPECT_FALSE(libraryMapped());

    // Two loads are two references: releasing one leaves the other usable.
    auto first = ZrLoadDll(kLibrary);
    const auto second = ZrLoadDll(kLibrary);
    first.reset();
    EXPECT_TRUE(libraryMapped());
    EXPECT_NE(ZrGetProcAddress(second, "zrDllTestAdd"), nullptr);
}

TEST_F(ZrDllTest, UnloadTextOnlyForHandlesLoadedWithDebug)
{
    struct Case
    {
        bool debugAtLoad;
        bool debugAtRelease;
        // True only if Debug was on both at loading and at release: turning it on later is not
        // enough, and turning it off in between silences the line.
        bool unloadLogged;
    } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
    for (const Case &c : cases) {
        setDebug(c.debugAtLoad);
        auto handle = ZrLoadDll(kLibrary);
        ASSERT_TRUE(handle);
        setDebug(c.debugAtRelease);
        // Cleared after loading, so that exactly one line, the unload text, can be expected.
        g_debug.clear();
        handle.reset();
        // The local variable hides the fixture's function of the same name, hence the qualified
        // call.
        const bool logged = g_debug.size() == 1 && ZrDllTest::logged(0).contains(QStringLiteral("unloading dll: \"libZrDllTestLibrary.so\""));
        EXPECT_EQ(logged, c.unloadLogged) << c.debugAtLoad << c.debugAtRelease << g_debug.join(QLatin1Char('\n')).toStdString();
    }
}
