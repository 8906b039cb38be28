/*
 * Checks the store that keeps window data as byte blobs under string keys, by default in an ini
 * file and otherwise through a pair of load and save functions. The functions and the ini path are
 * shared by the whole process, so the fixture points the path at a temporary folder and resets the
 * functions around each test.
 */
#include "ZrWindowDataStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>

namespace {

class WindowDataStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Has to come before the first use of the store, or it would read and write the settings
        // of the user who runs the tests.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        ZrWindowDataStore::SetFunctions({}, {});
    }
    // The installed functions hold references to a test's local variables and must not outlive it,
    // even when an assertion ends the test early.
    void TearDown() override { ZrWindowDataStore::SetFunctions({}, {}); }

    QString iniFile() const { return folder.path() + "/Corvella/ZrControls.ini"; }

    QTemporaryDir folder;
};

} // namespace

TEST_F(WindowDataStoreTest, SavedBlobLoadsBackFromTheIniFile)
{
    EXPECT_TRUE(ZrWindowDataStore::Load("RegularExpressionPicker/Geometry").isEmpty());
    // The bytes contain zeros, so the length is given; as a plain C string the blob would end
    // after four bytes.
    const QByteArray blob("\x01\xd9\xd0\xcb\x00\x03\x00\x00\x00\x00 geometry\n", 18);
    EXPECT_TRUE(ZrWindowDataStore::Save("RegularExpressionPicker/Geometry", blob));
    EXPECT_EQ(ZrWindowDataStore::Load("RegularExpressionPicker/Geometry"), blob);

    ASSERT_TRUE(QFileInfo::exists(iniFile()));
    // The slash in the key separates the group from the entry, and the blob has to come back
    // unchanged from a plain QSettings as well.
    QSettings ini(iniFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.childGroups(), QStringList({"RegularExpressionPicker"}));
    ini.beginGroup("RegularExpressionPicker");
    EXPECT_EQ(ini.childKeys(), QStringList({"Geometry"}));
    EXPECT_EQ(ini.value("Geometry").toByteArray(), blob);
}

TEST_F(WindowDataStoreTest, InstalledFunctionsLeaveTheIniFileAlone)
{
    ASSERT_TRUE(ZrWindowDataStore::Save("RegularExpressionTester/Geometry", "ini"));
    QFile file(iniFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    QMap<QString, QByteArray> host;
    ZrWindowDataStore::SetFunctions([&](const QString &key) { return host.value(key); },
                                    [&](const QString &key, const QByteArray &blob) {
                                        host.insert(key, blob);
                                        // The map takes the blob in either case, so the false seen
                                        // below is the function's own result passed on by Save.
                                        return key != "refused";
                                    });
    // The ini file does hold this key. The empty result shows that an installed function is not
    // backed by the file.
    EXPECT_TRUE(ZrWindowDataStore::Load("RegularExpressionTester/Geometry").isEmpty());
    EXPECT_TRUE(ZrWindowDataStore::Save("RegularExpressionTester/Geometry", "host"));
    EXPECT_FALSE(ZrWindowDataStore::Save("refused", "x"));
    EXPECT_EQ(ZrWindowDataStore::Load("RegularExpressionTester/Geometry"), "host");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    ZrWindowDataStore::SetFunctions({}, {});
    // Empty functions bring the ini file back, with the value from before the host's save.
    EXPECT_EQ(ZrWindowDataStore::Load("RegularExpressionTester/Geometry"), "ini");
}

TEST_F(WindowDataStoreTest, AFailedWriteReturnsFalse)
{
    // The store's folder is a file: nothing can be written below it.
    QFile blocker(folder.path() + "/Corvella");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(ZrWindowDataStore::Save("Window/Geometry", "x"));
}
