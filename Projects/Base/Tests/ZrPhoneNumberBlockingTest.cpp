#include "ZrBaseTestSupport.h"

#include "ZrPhoneNumberBlocking.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrSqlTransaction.h"
#include "ZrString.h"
#include "ZrTestSupport.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>

#include <dlfcn.h>

namespace {

const int blockingCountryId = 9201;

class ZrPhoneNumberBlockingTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        other(QStringLiteral(
            "insert into sys_countries (areacode, isoa2, name) values ('0043', 'AT', 'Oesterreich');\n"
            "insert into add_main (id, name, countrycode) values (5, 'Wien', 'AT');\n"
            "insert into add_contact (id, id_main, name) values (50, 5, 'Anna');\n"
            "insert into SYS_NATIONAL_PHONECODE (phonecode, country_id) values ('0221', 9201);"));
        if (HasFatalFailure())
            return;
        connectData();
        ZrSettings::instance()->useSetting(QStringLiteral("cti.localCountryCode"), ZrSettings::Global, QString(),
                                           QString());
    }

    // The text of the summary box that the closing call shows; the box is closed with OK.
    QString summary()
    {
        ZrTest::ModalDriver driver({ZrTest::clickButton(QStringLiteral("OK"))});
        ZrString result(QStringLiteral("untouched"));
        BlockPhoneNumberDin(0, ZrString(), ZrString(), 0, 0, ZrString(), result, blockingCountryId, nullptr, 0);
        EXPECT_EQ(result, QStringLiteral("untouched"));
        return driver.notices.isEmpty() ? QString() : driver.notices.first().description;
    }

    // Every line of the log files with the given base path.
    static QStringList logLines(const QString &basePath)
    {
        const QFileInfo base(basePath);
        QStringList lines;
        for (const QFileInfo &file : base.dir().entryInfoList({base.fileName() + QStringLiteral("-*.txt")}, QDir::Files,
                                                              QDir::Name)) {
            QFile log(file.filePath());
            EXPECT_TRUE(log.open(QIODevice::ReadOnly));
            lines += QString::fromUtf8(log.readAll()).split(QStringLiteral("\n"));
        }
        return lines;
    }

    QTemporaryDir m_data;
    ZrTest::ScopedEnvironment m_dataHome {"XDG_DATA_HOME", QFile::encodeName(m_data.path())};
};

} // namespace

TEST_F(ZrPhoneNumberBlockingTest, NumbersAreGroupedOrLeftAsTheyAre)
{
    struct Case
    {
        const char *number;
        int format;
        const char *prefix;
        int contact;
        const char *expected; // null: unchanged and logged as an error
        bool logged;
    };
    const Case cases[] = {
        {"0221 4711", 1, "", 0, "+49 221 4711", true},
        {"0221 4711-0", 1, "", 0, "+49 221 4711-0", true},
        {"0221 4711", 2, "", 0, "+49 (221) 4711", true},
        {"Tel: 0221 4711", 1, "", 0, "+49 221 4711", true},
        {"0221 47a11", 1, "", 0, nullptr, true},
        {"+49 221 4711", 1, "", 0, "+49 221 4711", false},
        {"+492214711", 1, "", 0, "+492214711", false},
        {"+49 221 4711 0", 1, "", 0, "+49 221 4711-0", true},
        {"0", 1, "", 0, nullptr, true},
        {"0221 4711", 0, "", 0, nullptr, true},
        {"0221 4711", 1, "0043", 0, "+43 221 4711", true},
        {"(0221) 4711", 1, "", 0, "+49 221 4711", true},
        {"+49-221-4711", 1, "", 0, "+49 221 4711", true},
        {"+49\u2013221\u20134711", 1, "", 0, "+49 221 4711", true},
        {"0221 4711", 1, "", 50, "+43 221 4711", true},
        {"089/12 34", 1, "", 0, "+49 89 1234", true},
        {"Tel:", 1, "", 0, nullptr, true},
    };
    int successes = 0;
    int errors = 0;
    for (const Case &c : cases) {
        const QString number = QString::fromUtf8(c.number);
        const QString result = blockPhoneNumberDin(c.contact, QLatin1String(c.prefix), number, 0, c.format, blockingCountryId,
                                                   nullptr, QStringLiteral("Kontakt"));
        EXPECT_EQ(result, c.expected ? QString::fromUtf8(c.expected) : number) << c.number << " format " << c.format;
        if (c.logged)
            ++(c.expected ? successes : errors);
    }
    const QString text = summary();
    EXPECT_TRUE(text.startsWith(QStringLiteral("%1 phone numbers successfully locked.\r\n%2 phone numbers could not")
                                    .arg(successes)
                                    .arg(errors)))
        << qPrintable(text);
    const QStringList paths = text.section(QStringLiteral("Log files:\r\n"), 1).split(QStringLiteral("\r\n"));
    ASSERT_EQ(paths.size(), 2) << qPrintable(text);
    // Without a session the user sign is empty.
    EXPECT_TRUE(paths.at(0).endsWith(QStringLiteral("blockPhoneNumbers-"))) << qPrintable(paths.at(0));
    EXPECT_TRUE(paths.at(1).endsWith(QStringLiteral("blockPhoneNumbers-errors-"))) << qPrintable(paths.at(1));

    const QStringList success = logLines(paths.at(0));
    EXPECT_EQ(success.filter(QStringLiteral("Folgende Telefonnummern wurden erfolgreich gesperrt:")).size(), 1);
    EXPECT_EQ(success.filter(QStringLiteral("Telefonnummer Nachher: +49 221 4711-0")).size(), 2);
    EXPECT_EQ(success.filter(QStringLiteral("Telefonnummer Vorher: ")).size(), successes);
    const QStringList failed = logLines(paths.at(1));
    EXPECT_EQ(failed.filter(QStringLiteral("Es sind Fehler beim Sperren von Telefonnummern")).size(), 1);
    EXPECT_EQ(failed.filter(QStringLiteral("Bitte korrigieren Sie diese Adressen manuell!")).size(), 1);
    EXPECT_EQ(failed.filter(QStringLiteral("Telefonnummer Vorher: 0221 47a11")).size(), 1);
    EXPECT_EQ(failed.filter(QRegularExpression(QStringLiteral("Nachher: \\r?$"))).size(), errors);
    EXPECT_EQ(failed.filter(QStringLiteral("Name des Kontakts oder der Abteilung: Kontakt")).size(), errors);

    // A second run in the same process counts on and writes no second header.
    blockPhoneNumberDin(0, QString(), QStringLiteral("0221 1"), 0, 1, blockingCountryId, nullptr, QString());
    blockPhoneNumberDin(0, QString(), QStringLiteral("x"), 0, 1, blockingCountryId, nullptr, QString());
    EXPECT_TRUE(summary().startsWith(QStringLiteral("%1 phone numbers successfully locked.\r\n%2 phone")
                                         .arg(successes + 1)
                                         .arg(errors + 1)));
    EXPECT_EQ(logLines(paths.at(0)).filter(QStringLiteral("erfolgreich gesperrt")).size(), 1);
}

TEST_F(ZrPhoneNumberBlockingTest, TheExportedEntryTakesOverOnlyTransactionsItStarted)
{
    using Block = void (*)(const int, const ZrString &, const ZrString &, const int, const int, const ZrString &,
                           ZrString &, const int, void *, int);
    const auto block = reinterpret_cast<Block>(dlsym(RTLD_DEFAULT, "BlockPhoneNumberDin"));
    ASSERT_NE(block, nullptr);

    ZrString result;
    // No transaction: the call makes its own.
    block(0, ZrString(), ZrString(QStringLiteral("0221 4711")), 0, 1, ZrString(), result, blockingCountryId, nullptr, 0);
    EXPECT_EQ(result, QStringLiteral("+49 221 4711"));

    // A handed-in transaction that no lookup started stays with the caller.
    auto *unused = new ZrSqlTransaction(*GetDatabaseData(), ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    block(0, ZrString(QStringLiteral("+43")), ZrString(QStringLiteral("0221 4711")), 0, 1, ZrString(), result,
          blockingCountryId, unused, 0);
    EXPECT_EQ(result, QStringLiteral("+43 221 4711"));
    unused->startWaiting();
    EXPECT_TRUE(unused->isStarted());
    unused->commitWaiting();

    // A lookup of the contact's country starts it: the call commits and deletes it.
    auto *looked = new ZrSqlTransaction(*GetDatabaseData(), ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    block(50, ZrString(), ZrString(QStringLiteral("0221 4711")), 0, 1, ZrString(), result, blockingCountryId, looked, 0);
    EXPECT_EQ(result, QStringLiteral("+43 221 4711"));

    // The silent closing call takes the transaction handed to it and shows nothing.
    ZrString untouched(QStringLiteral("untouched"));
    block(-1, ZrString(), ZrString(), -1, -1, ZrString(), untouched, blockingCountryId, unused, 0);
    EXPECT_EQ(untouched, QStringLiteral("untouched"));
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMessageBox *>(top) && top->isVisible());

    const QString text = summary();
    EXPECT_TRUE(text.startsWith(QStringLiteral("3 phone numbers successfully locked.\r\n0 phone"))) << qPrintable(text);
}

TEST_F(ZrPhoneNumberBlockingTest, WithoutADataConnectionANumberFailsAndTheSummaryStillComes)
{
    DisconnectDatabaseData();
    ASSERT_EQ(GetDatabaseData(), nullptr);
    ZrString result;
    BlockPhoneNumberDin(50, ZrString(), ZrString(QStringLiteral("0221 4711")), 5, 1, ZrString(QStringLiteral("Anna")),
                        result, blockingCountryId, nullptr, 0);
    EXPECT_EQ(result, QStringLiteral("0221 4711"));
    const QString text = summary();
    EXPECT_TRUE(text.startsWith(QStringLiteral("0 phone numbers successfully locked.\r\n1 phone numbers could not")))
        << qPrintable(text);
    const QStringList paths = text.section(QStringLiteral("Log files:\r\n"), 1).split(QStringLiteral("\r\n"));
    ASSERT_EQ(paths.size(), 2) << qPrintable(text);
    EXPECT_EQ(logLines(paths.at(1)).filter(QStringLiteral("Telefonnummer Vorher: 0221 4711")).size(), 1);
}
