/*
 * Checks a table of eight login slots that several programs share as raw memory. The first tests
 * keep the table in this process and compare its bytes, partly through a python3 reader with fixed
 * offsets, so a shifted field is noticed even if the C++ accessors still agree with each other.
 * The fixture then builds the table in a shared memory segment and starts probe programs, which
 * receive the segment's key and a login through environment variables. Their answers come back on
 * standard output, while the test reads slots and reference counts straight from the same memory.
 * New logins are expected in the lowest free slot, and the slot numbers in the tests rest on that.
 */
#include "ZrBaseTestSupport.h"
#include "ZrTestSupport.h"

#include "ZrProbeProgram.h"
#include "ZrSessionInfo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSharedMemory>
#include <QUuid>

#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <thread>

namespace {

// The byte array holds a copy of its own, so it serves as a snapshot that later changes to the
// table do not reach.
QByteArray bytesOf(const ZrSessionInfo &table)
{
    return QByteArray(reinterpret_cast<const char *>(&table), int(sizeof(table)));
}

// The table's bytes as python3 reads them at the fixed offsets: one "slot|id|sign|config|name|count" line
// per slot.
QStringList readWithPython(const QByteArray &bytes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.bin"));
    QFile file(path);
    // EXPECT is used because ASSERT returns without a value and so compiles only in functions that
    // return void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // A slot takes 1064 bytes: the user id at 0, the sign at 4 with 6 UTF-16 units, the config
    // file at 16 and the application name at 538 with 261 units each, and the count at 1060. The
    // last value printed tells whether all three texts end in a zero unit.
    const char *script = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
print(len(data))
for i in range(8):
    b = data[i * 1064:(i + 1) * 1064]
    text = lambda at, size: b[at:at + size].decode('utf-16-le').split('\0')[0]
    zero = all(b[at + size - 2:at + size] == b'\0\0' for at, size in ((4, 12), (16, 522), (538, 522)))
    print('|'.join(str(v) for v in (i, struct.unpack_from('<i', b, 0)[0], text(4, 12), text(16, 522),
                                    text(538, 522), struct.unpack_from('<i', b, 1060)[0], int(zero))))
)";
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Python may pick another encoding when its output goes to a pipe, and the texts contain
    // characters outside ASCII.
    environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    python.setProcessEnvironment(environment);
    python.start(ZrTest::python3(), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    // The output ends with a line break, and skipping empty parts drops the piece after it. That
    // leaves the size line and eight slot lines.
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ZrSessionInfo, LayoutAsAnotherProgramReadsIt)
{
    ZrSessionInfo table;
    // Without an application object every login takes a slot of its own.
    ASSERT_TRUE(table.createNewSessionItem(QStringLiteral("/etc/corvella/Roradi.ini"), QStringLiteral("Jü"), 17,
                                           QStringLiteral("Roradi")));
    // All three texts are too long. One unit of each field is kept for the terminating zero, so
    // 301 and 300 characters are cut to 260, and the seven-letter sign to five.
    ASSERT_TRUE(table.createNewSessionItem(QString(301, QLatin1Char('p')), QStringLiteral("ABCDEFG"), -4,
                                           QString(300, QChar(0x20AC))));
    // Raises the second slot's count from 1 to 2, so the reader can tell the count from a
    // constant.
    table.getSessionItemAt(1)->addRef();
    const QStringList lines = readWithPython(bytesOf(table));
    ASSERT_EQ(lines.size(), 9);
    // Eight slots of 1064 bytes, with no header before and no padding between them.
    EXPECT_EQ(lines[0], QStringLiteral("8512"));
    EXPECT_EQ(lines[1], QStringLiteral("0|17|Jü|/etc/corvella/Roradi.ini|Roradi|1|1"));
    EXPECT_EQ(lines[2], QStringLiteral("1|-4|ABCDE|%1|%2|2|1").arg(QString(260, QLatin1Char('p')), QString(260, QChar(0x20AC))));
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(lines[i + 1], QStringLiteral("%1|0||||0|1").arg(i));

    const ZrSessionItem *item = table.getSessionItemAt(1);
    EXPECT_EQ(item->getUserSign(), QStringLiteral("ABCDE"));
    EXPECT_EQ(item->getIniFilePath().size(), 260);
    EXPECT_EQ(item->getApplicationName().size(), 260);
    // Valid slot numbers run from 0 to 7; on either side of that the answer is a null pointer.
    EXPECT_EQ(table.getSessionItemAt(8), nullptr);
    EXPECT_EQ(table.getSessionItemAt(-1), nullptr);
}

TEST(ZrSessionInfo, TextWithoutZeroIsReadToItsFieldEnd)
{
    ZrSessionInfo table;
    QByteArray bytes = bytesOf(table);
    // Another process left the sign and the config file without terminating zeros.
    for (int at = 4; at < 538; at += 2) {
        bytes[at] = 'x';
        bytes[at + 1] = 0;
    }
    std::memcpy(static_cast<void *>(&table), bytes.constData(), size_t(bytes.size()));
    // Six units are the whole sign field. A reader looking just for a zero would run on into the
    // config file.
    EXPECT_EQ(table.getSessionItemAt(0)->getUserSign(), QString(6, QLatin1Char('x')));
    EXPECT_EQ(table.getSessionItemAt(0)->getIniFilePath(), QString(261, QLatin1Char('x')));
    EXPECT_EQ(table.getSessionItemAt(0)->getApplicationName(), QString());
}

TEST(ZrSessionItem, ReferencesAndComparison)
{
    ZrSessionItem item(QStringLiteral("/A.ini"), QStringLiteral("ab"), 3, QStringLiteral("One"));
    EXPECT_EQ(item.refCount(), 1);
    item.addRef();
    item.addRef();
    item.release();
    // The constructor counts the first reference, so two more and one release give 1 + 2 - 1 = 2.
    EXPECT_EQ(item.refCount(), 2);
    EXPECT_EQ(item.getUserId(), 3);

    // The application name and the count are not compared; the texts ignore case.
    const ZrSessionItem same(QStringLiteral("/a.INI"), QStringLiteral("AB"), 3, QStringLiteral("Two"));
    EXPECT_TRUE(item == same);
    EXPECT_FALSE(item != same);
    // This item differs in the user id alone and the next one in the config file alone, so each of
    // them has to decide the comparison by itself.
    EXPECT_NE(item, ZrSessionItem(QStringLiteral("/A.ini"), QStringLiteral("ab"), 4, QStringLiteral("One")));
    EXPECT_NE(item, ZrSessionItem(QStringLiteral("/B.ini"), QStringLiteral("ab"), 3, QStringLiteral("One")));
    EXPECT_TRUE(item.getApplicationNameEquals(QStringLiteral("ONE")));
    EXPECT_FALSE(item.getApplicationIsSessionManager());
    EXPECT_TRUE(ZrSessionItem(QString(), QString(), 0, QStringLiteral("corvella session MANAGER"))
                    .getApplicationIsSessionManager());

    ZrSessionItem copy;
    copy = item;
    // Assignment takes over the count as well; the copy does not start again at 1.
    EXPECT_EQ(copy.refCount(), 2);
    EXPECT_EQ(copy.getApplicationName(), QStringLiteral("One"));

    // The last reference clears the slot completely, also from a count below 1.
    const ZrSessionItem cleared;
    for (qint32 count : {1, 0, -2}) {
        ZrSessionItem slot(QStringLiteral("/A.ini"), QStringLiteral("ab"), 3, QStringLiteral("One"));
        // Writes the count at its fixed offset, because the references of a new item start at 1
        // and this test needs 0 and a negative count.
        std::memcpy(reinterpret_cast<char *>(&slot) + 1060, &count, sizeof(count));
        slot.release();
        EXPECT_TRUE(slot.getIsFree()) << count;
        // Comparing all bytes with an empty item also finds leftover characters behind a text's
        // first zero, which the accessors would not show.
        EXPECT_EQ(std::memcmp(&slot, &cleared, sizeof(slot)), 0) << count;
    }
}

TEST(ZrSessionInfo, NinthLoginFindsNoSlot)
{
    ZrSessionInfo table;
    // The fourth login carries the session manager's name, so the two counts below must differ by
    // one: 8 and 7.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(table.createNewSessionItem(QStringLiteral("/c%1.ini").arg(i), QStringLiteral("u"), i + 1,
                                               i == 3 ? QStringLiteral("Corvella Session Manager") : QStringLiteral("p")));
    EXPECT_EQ(table.getOccupiedSessionItemCountIncludingSessionManager(), 8);
    EXPECT_EQ(table.getOccupiedSessionItemCountExcludingSessionManager(), 7);
    const QByteArray before = bytesOf(table);
    EXPECT_FALSE(table.createNewSessionItem(QStringLiteral("/c9.ini"), QStringLiteral("u"), 9, QStringLiteral("p")));
    // A refused login must not leave a half-written slot behind, so the whole table is compared
    // with the snapshot.
    EXPECT_EQ(bytesOf(table), before);

    ZrSessionInfo copy;
    copy = table;
    EXPECT_EQ(bytesOf(copy), before);
    ZrSessionInfo moved;
    moved = std::move(copy);
    EXPECT_EQ(bytesOf(moved), before);
}

// Programs of the suite that share one session table in a real shared memory segment.
class ZrSessionTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrBaseTest::application();
        ASSERT_TRUE(m_probe.prepare());
        ASSERT_TRUE(m_memory.create(int(sizeof(ZrSessionInfo)))) << qPrintable(m_memory.errorString());
        // Constructs the table inside the segment. The memory belongs to m_memory, so the table
        // must not be deleted through this pointer, and the pointer is of no use once the segment
        // is detached.
        m_table = new (m_memory.data()) ZrSessionInfo;
    }

    // Returns while the probe may still be running; the caller waits for it. The variables carry
    // the segment's key, the login and, with hold, the request to stay.
    void start(QProcess &process, int type, const QString &config, const QString &sign, int id, bool hold = false)
    {
        QMap<QString, QString> variables {{QStringLiteral("ZR_PROBE_SHM"), m_memory.key()},
                                          {QStringLiteral("ZR_PROBE_CONFIG"), config},
                                          {QStringLiteral("ZR_PROBE_SIGN"), sign},
                                          {QStringLiteral("ZR_PROBE_ID"), QString::number(id)},
                                          {QStringLiteral("ZR_PROBE_APPNAME"), QStringLiteral("Probe")}};
        if (hold)
            variables.insert(QStringLiteral("ZR_PROBE_HOLD"), QStringLiteral("1"));
        m_probe.start(process, "session", type, variables);
    }

    // The probe's "found|foundByConfig|created" answer.
    QString join(int type, const QString &config, const QString &sign, int id)
    {
        QProcess process;
        start(process, type, config, sign, id);
        // The probe has ended before the answer is returned, so callers can read the table
        // afterwards without it changing under them.
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        const QMap<QString, QString> said = ZrBaseTest::ProbeProgram::values(process.readAllStandardOutput());
        return QStringList {said.value(QStringLiteral("found")), said.value(QStringLiteral("foundByConfig")),
                            said.value(QStringLiteral("created"))}
            .join(QLatin1Char('|'));
    }

    ZrBaseTest::ProbeProgram m_probe;
    // A fresh UUID in the key keeps parallel runs and segments left by an earlier run from being
    // taken for this one.
    QSharedMemory m_memory {QStringLiteral("zr-session-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces)};
    ZrSessionInfo *m_table = nullptr;
};

TEST_F(ZrSessionTable, SecondProgramJoinsTheLoginsSlot)
{
    const QString config = QStringLiteral("/opt/corvella/Roradi.ini");
    ASSERT_TRUE(m_table->createNewSessionItem(QStringLiteral("/other.ini"), QStringLiteral("xy"), 8, QStringLiteral("A")));
    ASSERT_TRUE(m_table->createNewSessionItem(config, QStringLiteral("AB"), 3, QStringLiteral("Roradi")));

    // The config file and sign differ in case from the stored ones and still match slot 1. The
    // created flag is 1 although no slot was added: the count rises to 2 and two slots stay
    // occupied.
    EXPECT_EQ(join(1, config.toUpper(), QStringLiteral("ab"), 3), QStringLiteral("1|1|1"));
    EXPECT_EQ(m_table->getSessionItemAt(1)->refCount(), 2);
    EXPECT_EQ(m_table->getOccupiedSessionItemCountIncludingSessionManager(), 2);

    // The session manager finds nothing, so it takes a slot of its own.
    EXPECT_EQ(join(6, config, QStringLiteral("AB"), 3), QStringLiteral("-1|-1|1"));
    EXPECT_EQ(m_table->getSessionItemAt(1)->refCount(), 2);
    EXPECT_EQ(m_table->getSessionItemAt(2)->getUserId(), 3);

    // Two slots with the config file: it no longer names one login.
    EXPECT_EQ(join(1, config, QStringLiteral("CD"), 4), QStringLiteral("-1|-1|1"));
    EXPECT_EQ(join(1, config, QStringLiteral("CD"), 4), QStringLiteral("3|-1|1"));
    EXPECT_EQ(m_table->getSessionItemAt(3)->refCount(), 2);

    m_table->closeSessionItem(config, QStringLiteral("CD"), 4);
    EXPECT_EQ(m_table->getSessionItemAt(3)->refCount(), 2) << "no lookups without an application object";
}

TEST_F(ZrSessionTable, SessionManagersSlotIsNotJoined)
{
    const QString config = QStringLiteral("/opt/corvella/Roradi.ini");
    ASSERT_TRUE(m_table->createNewSessionItem(config, QStringLiteral("AB"), 3, QStringLiteral("CORVELLA Session Manager")));
    // The single slot with this login is the session manager's, and its name is recognised in
    // other capitals too. The probe therefore takes slot 1, which leaves two occupied slots, one
    // of them not the session manager's.
    EXPECT_EQ(join(1, config, QStringLiteral("AB"), 3), QStringLiteral("-1|-1|1"));
    EXPECT_EQ(m_table->getSessionItemAt(0)->refCount(), 1);
    EXPECT_EQ(m_table->getSessionItemAt(1)->getApplicationName(), QStringLiteral("Probe"));
    EXPECT_EQ(m_table->getOccupiedSessionItemCountIncludingSessionManager(), 2);
    EXPECT_EQ(m_table->getOccupiedSessionItemCountExcludingSessionManager(), 1);
}

TEST_F(ZrSessionTable, KilledHolderDoesNotBlockTheTable)
{
    QProcess holder;
    start(holder, 1, QStringLiteral("/a.ini"), QStringLiteral("AB"), 3, true);
    QByteArray output;
    // The kill has to come after this line, or the probe might die before it has reached the state
    // under test.
    ASSERT_TRUE(ZrBaseTest::ProbeProgram::waitForLine(holder, output, "ready")) << holder.readAllStandardError().constData();
    // On Unix this ends the process at once, with no chance to unlock or to release its slot.
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(60000));

    // A lock that never comes back leaves its thread behind; the test fails all the same.
    auto locked = std::make_shared<std::promise<bool>>();
    std::future<bool> done = locked->get_future();
    QSharedMemory *memory = &m_memory;
    // The detached thread shares ownership of the promise, which therefore still exists if the
    // thread outlasts the test body.
    std::thread([memory, locked] { locked->set_value(memory->lock()); }).detach();
    // Has to be an ASSERT: get() below would wait without limit for a lock that does not come.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(done.get());
    // The killed program's slot stays occupied with one reference, because nobody released it.
    EXPECT_EQ(m_table->getSessionItemAt(0)->refCount(), 1);
    m_memory.unlock();
}

} // namespace
