/*
 * Exercises creating, finding and deleting network shares, the path check and the domain query on
 * state kept in a temporary folder. The fixture points ZR_PLATFORM_ROOT there, so a share or
 * domain document left by one test does not reach the next. Outcomes are read from return values,
 * from ZrShareTable, and from the texts of message boxes and exceptions.
 */
#include "ZrNetworkShares.h"

#include "../../../Platform/Tests/ZrChildProcess.h"
#include "ZrShareTable.h"
#include "ZrStateStore.h"
#include "ZrTestSupport.h"
#include "ZrToolsTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

class ZrNetworkSharesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrToolsTest::application();
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("data"));
        m_data = m_dir.filePath("data");
    }

    // Must stay ahead of m_root, whose initializer builds its path from this directory.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath("state"))};
    QString m_data;
};

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

} // namespace

TEST_F(ZrNetworkSharesTest, TakenNamesGetTheNextNumberAndKeepTheirPermissionBits)
{
    QString name = "Data";
    ASSERT_TRUE(CreateNetworkShare(m_data, name, false));
    EXPECT_EQ(name, "Data");
    // The name is both input and output: the call overwrites it with the name it took. It is reset
    // here so that the request is for "Data" again, which is taken and becomes "Data_1"; the third
    // request finds both taken and gets "Data_2".
    name = "Data";
    ASSERT_TRUE(CreateNetworkShare(m_data, name, true));
    EXPECT_EQ(name, "Data_1");
    name = "Data";
    ASSERT_TRUE(CreateNetworkShare(m_data, name, true));
    EXPECT_EQ(name, "Data_2");

    ZrShareInfo share;
    ASSERT_EQ(ZrShareTable::get("Data", &share), 0u);
    // The last argument of CreateNetworkShare decides this value: false for "Data" gives 1, true
    // for "Data_2" gives 127.
    EXPECT_EQ(share.permissions, 1u);
    EXPECT_EQ(share.remark, "Corvella Roradi Freigabe");
    ASSERT_EQ(ZrShareTable::get("Data_2", &share), 0u);
    EXPECT_EQ(share.permissions, 127u);

    // Share names match regardless of case, so "data_1" finds "Data_1".
    EXPECT_TRUE(ShareExists(L"data_1"));
    EXPECT_FALSE(ShareExists(L"Data_3"));
    EXPECT_FALSE(ShareExists(nullptr));
    EXPECT_TRUE(PathExistsW(wide(m_data).c_str()));
    EXPECT_FALSE(PathExistsW(wide(m_data + "/missing").c_str()));
    EXPECT_FALSE(PathExistsW(nullptr));

    EXPECT_TRUE(DeleteNetworkShare("Data_1"));
    EXPECT_FALSE(DeleteNetworkShare("Data_1"));
    EXPECT_FALSE(DeleteNetworkShare(QString(300, 'x')));
}

TEST_F(ZrNetworkSharesTest, AMissingFolderIsWarnedOnceFromAWorkerToo)
{
    QList<ZrToolsTest::SeenBox> seen;
    // Two answers are prepared although one box is expected, so a second warning would be recorded
    // and fail the size check.
    ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Ok, QMessageBox::Ok}, seen));
    QString name = "Data";
    bool created = true;
    ZrToolsTest::runOnWorker([&] { created = CreateNetworkShare(m_data + "/missing", name, true); });
    EXPECT_FALSE(created);
    EXPECT_EQ(name, "Data");
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].title, "Error");
    EXPECT_EQ(seen[0].text, "Unable to create share: Error during system call: The path does not exist.");
}

TEST_F(ZrNetworkSharesTest, AnotherUserCannotDeleteAShare)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child as another user";
    // QTemporaryDir creates its folder for the owner alone; the child runs as another user and
    // must be able to enter it to find the share.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    QString name = "Programs";
    ASSERT_TRUE(CreateNetworkShare(m_data, name, true));
    const int result = ZrTest::runInChild(
        [] {
            // The child reports through its return value: 0 when the exception text matches
            // exactly, 1 for a different text or none.
            const std::string text = ZrTest::exceptionText([] { DeleteNetworkShare("Programs"); });
            return text == "Freigabe konnte nicht gelöscht werden: Sie verfügen nicht über die Berechtigung, diese "
                           "Freigabe zu löschen.\n\nFreigabe: Programs"
                       ? 0
                       : 1;
        },
        ZrTest::kNobody);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(ShareExists(L"Programs"));
}

TEST_F(ZrNetworkSharesTest, DomainMembershipFromTheJoinDocument)
{
    EXPECT_FALSE(IsComputerInDomain());
    ASSERT_EQ(ZrStateStore::update(ZrStateStore::Machine, "domain",
                                   [](QJsonObject &document) -> uint32_t {
                                       document = {{"name", "CORVELLA"}, {"status", 3}};
                                       return 0;
                                   }),
              0u);
    EXPECT_TRUE(IsComputerInDomain());

    QFile file(ZrStateStore::directory(ZrStateStore::Machine) + "/domain.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Text that does not parse must make the query throw; it may not pass as "not in a domain".
    file.write("[not an object");
    file.close();
    const std::string text = ZrTest::exceptionText([] { IsComputerInDomain(); });
    EXPECT_NE(text.find("\r\n\r\nDomain Info Get Failed"), std::string::npos) << text;
    EXPECT_NE(text.find("The data is invalid"), std::string::npos) << text;
}
