/*
 * Starts a separate probe program and checks what it prints about its window menus: the order of
 * the entries at each opening, the names of the objects and how many were registered. The fixture
 * inserts the user and prepares the probe on its databases; each test then runs the probe once,
 * with or without a login, and reads the output as a map of names to values.
 */
#include "ZrBaseTestSupport.h"
#include "ZrProbeProgram.h"

#include <QProcess>
#include <QSet>
#include <QUuid>

namespace {

// The probe in mode "menu": two standard window menus, logged in as user 7 or not at all.
class ZrStandardWindowMenuTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        other(QStringLiteral("insert into sys_users (id, isactive, name, u_us) values (7, 'T', 'anna', 'anna');"));
        ASSERT_TRUE(m_probe.prepareFor(m_databases));
    }

    // Runs the probe to its end and returns the values it printed; user 0 means no login variables
    // are passed. Process failures are recorded with EXPECT, so a map is still returned, and a key
    // missing from it reads as an empty string.
    QMap<QString, QString> run(int user)
    {
        QProcess process;
        m_probe.start(process, "menu", 1,
                      user != 0 ? ZrBaseTest::loginVariables(user, QStringLiteral("AN")) : QMap<QString, QString>());
        QByteArray output;
        const bool done = ZrBaseTest::ProbeProgram::waitForLine(process, output, "registered", 60000);
        EXPECT_TRUE(process.waitForFinished(60000));
        // Reading drains the channel, so the text is kept for the several checks that use it.
        const QByteArray errors = process.readAllStandardError();
        EXPECT_TRUE(done) << output.constData() << errors.constData();
        EXPECT_FALSE(errors.contains("AddressSanitizer")) << errors.constData();
        EXPECT_EQ(process.exitCode(), 0) << errors.constData();
        return ZrBaseTest::ProbeProgram::values(output);
    }

    ZrBaseTest::ProbeProgram m_probe;
};

} // namespace

TEST_F(ZrStandardWindowMenuTest, CustomActionsPrecedeTheWindowListAndEachMenuRegistersTwoObjects)
{
    const QMap<QString, QString> values = run(7);
    EXPECT_EQ(values.value(QStringLiteral("created")), QStringLiteral("1"));
    // The module entries, a separator, the custom actions and theirs, then the window list.
    const QString first = values.value(QStringLiteral("opening1"));
    // "Gone" is present at the first opening and absent from the second, while its neighbours keep
    // their order.
    const QString second = values.value(QStringLiteral("opening2"));
    EXPECT_TRUE(first.contains(QStringLiteral(",-,One,Gone,Two,-,List,-"))) << first.toStdString();
    // A deleted action is left out; nothing is added twice.
    EXPECT_TRUE(second.contains(QStringLiteral(",-,One,Two,-,List,-"))) << second.toStdString();
    EXPECT_EQ(second.count(QStringLiteral("One")), 1);

    const QStringList names = values.value(QStringLiteral("objects")).split(QLatin1Char(','));
    ASSERT_EQ(names.size(), 4) << values.value(QStringLiteral("objects")).toStdString();
    // The set drops duplicates, so a size of 4 shows that the names all differ.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 4);
    for (const QString &name : names)
        EXPECT_FALSE(QUuid::fromString(name).isNull()) << name.toStdString();
    EXPECT_EQ(values.value(QStringLiteral("registered")), QStringLiteral("4"));
}

TEST_F(ZrStandardWindowMenuTest, WithoutSessionNothingIsRegistered)
{
    const QMap<QString, QString> values = run(0);
    // The four objects still have names without a session; only the number registered falls to 0.
    EXPECT_EQ(values.value(QStringLiteral("objects")).split(QLatin1Char(',')).size(), 4);
    EXPECT_EQ(values.value(QStringLiteral("registered")), QStringLiteral("0"));
    EXPECT_TRUE(values.value(QStringLiteral("opening2")).contains(QStringLiteral(",-,One,Two,-,List,-")));
}
