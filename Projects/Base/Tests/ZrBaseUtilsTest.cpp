/*
 * Tests the base utilities against sources outside the product: python3 recomputes password
 * hashes, inflates stored blobs and serves the download, and isql reads back the rows the
 * functions wrote. The first tests need no database; those on ZrBaseDatabaseUtils get a new data
 * and files database each, connected in SetUp(). Code pages, program arguments and the platform
 * root are state of the whole process, so the test that changes them sets the arguments and the
 * environment back at its end.
 */
#include "ZrBaseTestSupport.h"
#include "ZrTestSupport.h"

#include "ZrBaseUtils.h"
#include "ZrListInterface.h"
#include "ZrRegistryStore.h"
#include "ZrSettingsFiles.h"
#include "ZrSqlConnections.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrSystemInfo.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>

using ZrBaseTest::Databases;

namespace {

// Runs python3 with a program and standard input; its standard output, trimmed.
QByteArray python(const QString &program, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(ZrTest::python3(), {QStringLiteral("-c"), program});
    process.waitForStarted();
    process.write(input);
    // Closing the channel gives python its end of input; a program that reads standard input to
    // the end would otherwise wait until the time limit.
    process.closeWriteChannel();
    // This does not stop the test: the caller gets whatever was printed and its own comparison
    // then fails too.
    EXPECT_TRUE(process.waitForFinished(60000)) << "python3 did not end: " << process.errorString().toStdString();
    return process.readAllStandardOutput().trimmed();
}

// Writes a code page the way Windows keeps it: a string value with its terminator.
void writeCodePage(const char *name, const QString &value)
{
    ZrRegistryStore::Key key = 0;
    // Called again for a key that is already there, this has to succeed as well, since each case
    // below writes two values under the same key.
    ASSERT_EQ(ZrRegistryStore::createKey(ZrRegistryStore::LocalMachine,
                                         QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage"),
                                         ZrRegistryStore::KeyAllAccess, &key),
              0u);
    // The terminator is part of the stored value: "1252" becomes five UTF-16 units, so 10 bytes
    // are written.
    const QString text = value + QChar(0);
    ASSERT_EQ(ZrRegistryStore::setValue(key, QString::fromLatin1(name), ZrRegistryStore::String,
                                        QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)),
              0u);
    ZrRegistryStore::closeKey(key);
}

// The texts of the message boxes the driver closed.
QStringList codePageBoxTexts(const ZrTest::ModalDriver &driver)
{
    QStringList texts;
    for (const ZrTest::SeenBox &box : driver.boxes())
        texts.append(box.text);
    return texts;
}

} // namespace

TEST(ZrCodePages, OnlyAUtf8CodePageWithoutTheSwitchIsRefusedWithAMessage)
{
    ZrBaseTest::application();
    QTemporaryDir root;
    // An empty folder as platform root keeps the test away from other registry data and shows the
    // values that hold when nothing is stored: 1252 and 850.
    qputenv("ZR_PLATFORM_ROOT", root.path().toUtf8());
    EXPECT_EQ(ZrSystemInfo::ansiCodePage(), 1252u);
    EXPECT_EQ(ZrSystemInfo::oemCodePage(), 850u);

    struct Case {
        const char *acp;
        const char *oemcp;
        bool noCheck;
        bool expected;
    };
    // Either code page being 65001 is enough for a refusal, and the switch lifts it even when both
    // are. The last row shows that the switch does no harm to ordinary code pages.
    const Case cases[] = {
        {"1252", "850", false, true},    {"65001", "850", false, false}, {"1252", "65001", false, false},
        {"65001", "65001", true, true},  {"1250", "852", true, true},
    };
    for (const Case &c : cases) {
        writeCodePage("ACP", QString::fromLatin1(c.acp));
        writeCodePage("OEMCP", QString::fromLatin1(c.oemcp));
        // Set for each case, also to an empty list, because the arguments of the case before would
        // still be in force.
        ZrBaseTest::setArguments(c.noCheck ? QList<QByteArray> {"/NOCPCHECK"} : QList<QByteArray> {});
        // A new driver for each case, made before the call, so that it can close the box and its
        // list holds the boxes of this case alone.
        ZrTest::ModalDriver driver;
        EXPECT_EQ(CheckCodepageCompatibility(0), c.expected) << c.acp << " " << c.oemcp;
        // An accepted case must show no box at all, and a refused one exactly one with this text.
        EXPECT_EQ(codePageBoxTexts(driver),
                  c.expected ? QStringList() : QStringList {QStringLiteral("UTF-8 locals are not supported by Corvella Roradi.")})
            << c.acp << " " << c.oemcp;
    }
    ZrBaseTest::setArguments({});
    // The last case wrote 1250, so the code page is read from the store again and not kept from
    // the first call above.
    EXPECT_EQ(ZrSystemInfo::ansiCodePage(), 1250u);
    qunsetenv("ZR_PLATFORM_ROOT");
}

TEST(ZrPasswordHashes, EqualPythonsSha1OfTheWindows1252Bytes)
{
    ZrBaseTest::application();
    // The characters tell the encodings apart: "ä" is one byte in Windows-1252 but two in UTF-8,
    // and "€" is 0x80 there but missing from Latin-1. The last entry is the empty password, which
    // still gets a hash.
    const QString passwords[] = {QStringLiteral("ä"), QStringLiteral("Straße"), QStringLiteral("5 €"), QString()};
    for (const QString &password : passwords) {
        const QString ours = ZrHashPassword(ZrString(password), 17, ZrCryptographicHash::Sha1);
        // The password goes in as UTF-8 on standard input and python encodes it to cp1252 itself,
        // so the product's conversion is checked too.
        const QByteArray theirs = python(
            QStringLiteral("import sys, hashlib; text = sys.stdin.buffer.read().decode('utf-8'); "
                           "print(hashlib.sha1(('17' + text + 'QuillbarnDesks.net').encode('cp1252')).hexdigest())"),
            password.toUtf8());
        EXPECT_EQ(ours, QString::fromLatin1(theirs)) << qPrintable(password);
        // SHA-1 has 160 bits, which makes 40 hex digits.
        EXPECT_EQ(ours.size(), 40);
    }
    // The user id goes into the hash, so two users with the same password have different stored
    // forms.
    EXPECT_NE(ZrHashPassword(ZrString(QStringLiteral("x")), 1, ZrCryptographicHash::Sha1),
              ZrHashPassword(ZrString(QStringLiteral("x")), 2, ZrCryptographicHash::Sha1));
}

// "?" stands for every character Windows-1252 lacks: such a password gets no stored form, so
// none of them can match another. The hashes of the others stay as stored before.
TEST(ZrPasswordHashes, NoneForCharactersOutsideWindows1252)
{
    ZrBaseTest::application();
    QString loneSurrogate = QStringLiteral("ab");
    // Half a surrogate pair is no valid text on its own, so it is put in as a code unit, giving
    // "a", D800, "b".
    loneSurrogate.insert(1, QChar(0xD800));
    const struct Case
    {
        QString password;
        int userId;
        const char *expected; // null: refused
    } cases[] = {
        {QString::fromUtf8("пароль"), 7, nullptr},
        {QString::fromUtf8("密码密码密码"), 7, nullptr},
        {QString::fromUtf8("κωδικός"), 7, nullptr},
        {QString::fromUtf8("hasło"), 7, nullptr},
        {loneSurrogate, 7, nullptr},
        {QStringLiteral("??????"), 7, "0c51ad1363c063b0cdca88443a7df24685b53ee2"},
        {QString::fromUtf8("Grüße€é"), 17, "1fd3ec9c36388594c08bd6b23bf9f83b8d131304"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZrCanHashPassword(c.password), c.expected != nullptr) << qPrintable(c.password);
        // A null expectation becomes a null string, so a refused password has to give an empty
        // result, in agreement with ZrCanHashPassword().
        EXPECT_EQ(
            QString(ZrHashPassword(ZrString(c.password), c.userId, ZrCryptographicHash::Sha1)),
            QString::fromLatin1(c.expected))
            << qPrintable(c.password);
    }
}

TEST(ZrNames, AddressBuildNameJoinsTheNonEmptyParts)
{
    // With the flag true the second part comes ahead of the first ("B A"), with false the parts
    // keep their order. An empty part leaves no extra blank, and three empty parts give an empty
    // string.
    EXPECT_EQ(AddressBuildName(QString(), QStringLiteral("B"), QStringLiteral("C"), true), QStringLiteral("B C"));
    EXPECT_EQ(AddressBuildName(QStringLiteral("A"), QStringLiteral("B"), QString(), true), QStringLiteral("B A"));
    EXPECT_EQ(AddressBuildName(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), false),
              QStringLiteral("A B C"));
    EXPECT_EQ(AddressBuildName(QString(), QString(), QString(), false), QString());
}

TEST(ZrListInterfaces, BoundsClearAndConversionToASet)
{
    ZrIntListInterface *list = ZrIntListInterfaceCreate();
    EXPECT_EQ(list->count(), 0);
    // An index outside the list gives a null pointer, on the empty list as well as for 3 and -1
    // once it holds three elements, so callers can test the pointer.
    EXPECT_EQ(list->at(0), nullptr);
    list->append(4);
    // The second 4 is kept, as the list allows duplicates; index 2 is therefore the last valid
    // one.
    list->append(4);
    list->append(-1);
    ASSERT_NE(list->at(0), nullptr);
    EXPECT_EQ(list->at(3), nullptr);
    EXPECT_EQ(list->at(-1), nullptr);
    // A copy shares the data until one of them changes an element.
    ZrIntListInterface copy(*list);
    *list->at(0) = 5;
    EXPECT_EQ(*copy.at(0), 4);
    // After the change the list holds 5, 4, -1, while the copy still begins with 4. A null list
    // converts to an empty set.
    EXPECT_EQ(ZrIntListInterfaceToSet(list), (QSet<int> {5, 4, -1}));
    EXPECT_EQ(ZrIntListInterfaceToSet(nullptr), QSet<int>());
    list->clear();
    EXPECT_EQ(list->count(), 0);
    // Lists from the create functions are released with the matching delete function, which
    // accepts null; the copy above lives on the stack and is not passed to it.
    ZrIntListInterfaceDelete(list);
    ZrIntListInterfaceDelete(nullptr);

    ZrListInterface<ZrString> *strings = ZrStringListInterfaceCreate();
    strings->append(ZrString(QStringLiteral("a")));
    EXPECT_EQ(QString(*strings->at(0)), QStringLiteral("a"));
    ZrStringListInterfaceDelete(strings);
}

TEST(ZrDownloads, AGetIntoTheTargetAndNoFileWhenTheServerFails)
{
    ZrBaseTest::application();
    QTemporaryDir folder;
    // The served folder is kept apart from the place the downloads go to, so a file found there
    // can only come from the download.
    QDir(folder.path()).mkdir(QStringLiteral("served"));
    QFile served(folder.filePath(QStringLiteral("served/data.bin")));
    ASSERT_TRUE(served.open(QIODevice::WriteOnly));
    // The length 2 is given because the first byte is zero and would end a plain C string. The
    // 100002 bytes also show that binary data arrives unchanged.
    const QByteArray bytes = QByteArray(100000, 'z') + QByteArray("\x00\xff", 2);
    served.write(bytes);
    served.close();

    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 lets the system choose a free port, so parallel runs do not collide. With -u python
    // does not hold back the line that names the port.
    server.start(ZrTest::python3(), {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                             QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                             QStringLiteral("--directory"), folder.filePath(QStringLiteral("served"))});
    ASSERT_TRUE(server.waitForStarted());
    QString banner;
    // The output may arrive in pieces, so it is collected in banner until the port is named; from
    // "port 43210" the expression below takes 43210.
    ASSERT_TRUE(ZrBaseTest::waitFor([&] {
        server.waitForReadyRead(50);
        banner += QString::fromUtf8(server.readAll());
        return banner.contains(QStringLiteral("port "));
    }, 20000));
    const QString port = QRegularExpression(QStringLiteral("port (\\d+)")).match(banner).captured(1);

    const QString target = folder.filePath(QStringLiteral("got.bin"));
    // Success is reported by returning the target path, failure by an empty string.
    EXPECT_EQ(DownloadFile(QUrl(QStringLiteral("http://127.0.0.1:%1/data.bin").arg(port)), target, nullptr), target);
    QFile got(target);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), bytes);

    const QString missing = folder.filePath(QStringLiteral("missing.bin"));
    // The server answers 404 for this name; neither the error page nor an empty file may be left
    // at the target.
    EXPECT_EQ(DownloadFile(QUrl(QStringLiteral("http://127.0.0.1:%1/none.bin").arg(port)), missing, nullptr),
              QString());
    EXPECT_FALSE(QFileInfo::exists(missing));
    server.kill();
    server.waitForFinished();
}

namespace {

// Connects the files database besides the data database, which the shared DatabaseTest fixture
// leaves to its tests. Each step asserts, so the first failure ends SetUp() and the test body is
// skipped.
class ZrBaseDatabaseUtils : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_databases.create(&error)) << qPrintable(error);
        int sessionId = 0;
        ASSERT_TRUE(ConnectDatabaseData(sessionId, 5, m_databases.dataSettings(), error)) << qPrintable(error);
        ASSERT_TRUE(ConnectDatabaseFiles(m_databases.filesSettings(), error)) << qPrintable(error);
    }

    void TearDown() override
    {
        DisconnectDatabaseData();
        DisconnectDatabaseFiles();
    }

    Databases m_databases;
};

} // namespace

TEST_F(ZrBaseDatabaseUtils, SameBytesStoredTwiceAreOneRowThatPythonInflatesToTheMd5Sum)
{
    const QByteArray content = QByteArray("content of a file ") + QByteArray(5000, '\x7f');
    // The name is passed by reference and can be changed: on the second call the row already
    // stored keeps its name, and secondName comes back as "first.txt".
    QString firstName = QStringLiteral("first.txt");
    const int id = AddBytesToFilesFdb(content, firstName);
    EXPECT_GT(id, 0);
    QString secondName = QStringLiteral("second.txt");
    EXPECT_EQ(AddBytesToFilesFdb(content, secondName), id);
    EXPECT_EQ(secondName, QStringLiteral("first.txt"));
    // One row, a reference count of 2 and the first name, joined into one text because value()
    // returns a single line.
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) || '|' || max(refcounter) || '|' || max(filename) "
                                               "from files;"),
                                m_databases.filesPath()),
              QStringLiteral("1|2|first.txt"));

    // The stored blob, read apart from the file functions, inflates with python's zlib.
    ZrSqlDatabase files(m_databases.filesSettings(), true);
    ZrSqlTransaction transaction(files, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    // This connection is separate from the one the file functions use, so what it reads has been
    // committed by them.
    transaction.startWaiting();
    ZrSqlStatement statement(files, transaction);
    statement.executeWaiting(QStringLiteral("select content, md5sum from files where id = ?"),
                             ZrSqlVariantList {ZrSqlVariant(id)});
    ZrSqlVariantList row;
    ASSERT_TRUE(statement.fetchRow(row));
    // zlib.decompress() takes a plain zlib stream, so the blob must not begin with the length
    // prefix that qCompress() adds. The stored sum is that of the content before compression.
    const QByteArray inflatedMd5 = python(
        QStringLiteral("import sys, zlib, hashlib; print(hashlib.md5(zlib.decompress(sys.stdin.buffer.read())).hexdigest())"),
        row.at(0).asData());
    EXPECT_EQ(QString::fromLatin1(inflatedMd5), row.at(1).asString());
    transaction.commitWaiting();

    QByteArray back;
    QString name;
    EXPECT_EQ(GetFileFromFilesFdb(id, back, name), 1);
    EXPECT_EQ(back, content);
    EXPECT_EQ(name, QStringLiteral("first.txt"));
    // For an unknown id the function returns 0 and leaves both output arguments alone. The table
    // has just one row, so id + 100 does not exist.
    QByteArray untouched("keep");
    QString untouchedName = QStringLiteral("keep");
    EXPECT_EQ(GetFileFromFilesFdb(id + 100, untouched, untouchedName), 0);
    EXPECT_EQ(untouched, QByteArray("keep"));
    EXPECT_EQ(untouchedName, QStringLiteral("keep"));
}

TEST_F(ZrBaseDatabaseUtils, WorkstationRowsRecentDataAndStartCenterTexts)
{
    const int workstation = GetWorkstationId(*GetDatabaseData());
    EXPECT_GT(workstation, 0);
    // Asking again must find the row of this host instead of adding one; the count of 1 below
    // confirms it.
    EXPECT_EQ(GetWorkstationId(*GetDatabaseData()), workstation);
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) || '|' || max(hostid) from sys_workstations;")),
              QStringLiteral("1|%1").arg(GetHostId(true)));

    AddRecentProject(7);
    AddRecentAddress(7);
    bool ok = false;
    // A row of another user with the same data id, written past the product's functions, shows how
    // far the deletion reaches.
    m_databases.isql(QStringLiteral("insert into sys_recent_data(id_user, id_group, id_data) values (9, 4, 7);"), &ok);
    ASSERT_TRUE(ok);
    DeleteRecentProject(7);
    // The row of user 9 is gone too, so the deletion is not limited to one user, while the entry
    // in group 5 with the same data id 7 stays. The cast turns the blob that list() returns into
    // text isql prints in the line.
    EXPECT_EQ(m_databases.value(QStringLiteral("select cast(list(id_user || ':' || id_group || ':' || id_data) as "
                                               "varchar(200)) from sys_recent_data;")),
              QStringLiteral("0:5:7"));

    // Rows 1 and 2 are default widgets, marked with a small and a capital letter; row 3 has a type
    // without a text of its own and row 4 is not a default widget.
    m_databases.isql(QStringLiteral("insert into sys_startcenter_widgets(id, id_type, isdefault, title) values (1, 1, "
                                    "'t', 'old');\n"
                                    "insert into sys_startcenter_widgets(id, id_type, isdefault, title) values (2, 7, "
                                    "'T', 'old');\n"
                                    "insert into sys_startcenter_widgets(id, id_type, isdefault, title) values (3, 99, "
                                    "'T', 'old');\n"
                                    "insert into sys_startcenter_widgets(id, id_type, isdefault, title) values (4, 2, "
                                    "'F', 'old');"),
                     &ok);
    ASSERT_TRUE(ok);
    TranslateStartCenter(*GetDatabaseData(), nullptr, {});
    // The first two rows get new titles and descriptions, and the last two keep "old" with no
    // description. Without coalesce() a null description would make the whole joined text null and
    // list() would leave the row out. The %1 belongs to the expected title and is not filled in.
    EXPECT_EQ(m_databases.value(QStringLiteral("select cast(list(title || '/' || coalesce(description, '-'), '|') as "
                                               "varchar(2000)) from (select title, description from "
                                               "sys_startcenter_widgets order by id);")),
              QStringLiteral("Projects/Your recently changed projects.|Histroy overview %1/History statistic|old/-|old/-"));
}
