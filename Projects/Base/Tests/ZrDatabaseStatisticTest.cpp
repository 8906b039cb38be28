/*
 * Compares the text of the statistics window with the values the database server gives for itself.
 * A test opens one or both of the data and files connections, has the window write its text, and
 * splits that text into one label-to-value map per database. The first test covers the text
 * without a data connection, the second compares the values under German number formatting, and
 * the third opens the window through the library's exported function. The connections and the
 * default locale belong to the whole process, so the fixture's cleanup matters to the tests that
 * run afterwards.
 */
#include "ZrBaseTestSupport.h"

#include "ZrDatabaseStatistic.h"
#include "ZrSqlConnections.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTextEdit>

#include <dlfcn.h>


namespace {

using Report = QMap<QString, QString>;

// The reports in the view, each as its label-to-value pairs.
QList<Report> reports(const QString &text)
{
    // Lines ahead of the first DATABASE_NAME line are dropped, because no map is open yet to take
    // them.
    QList<Report> result;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // The label has to stand at the very start of the line; an indented one would add to the
        // report before it instead of opening a new one.
        if (line.startsWith(QLatin1String("DATABASE_NAME: ")))
            result.append(Report());
        // The first colon followed by a blank splits the line, so later colons stay in the value.
        // "DB_PAGE_SIZE: 8.192" has it at 12: the label is the first 12 characters and the value
        // starts at 14. The label is trimmed, the value keeps its blanks.
        const int colon = line.indexOf(QLatin1String(": "));
        if (colon > 0 && !result.isEmpty())
            result.last().insert(line.left(colon).trimmed(), line.mid(colon + 2));
    }
    return result;
}

QString viewText(ZrDatabaseStatistic &window)
{
    return window.findChild<QTextEdit *>()->toPlainText();
}

// The 16 labels of one report; the size check in the first test relies on this number.
const char *const kLabels[] = {"DATABASE_NAME", "DB_PAGE_SIZE", "ODS_VERSION", "OLDEST_TR", "OLDEST_ACTIVE_TR",
                               "OLDEST_SNAPSHOT_TR", "NEXT_TR", "PAGE_BUFFERS", "SQL_DIALECT", "SHUTDOWN_MODE",
                               "SWEEP_INTERVAL", "READ_ONLY", "FORCED_WRITES", "RESERVE_SPACE", "CREATED_AT",
                               "PENDING_TR"};

class ZrDatabaseStatisticTest : public ZrBaseTest::DatabaseTest
{
protected:
    // The default locale is global to the process. Resetting it here rather than at the end of a
    // test also covers a test that an ASSERT leaves early.
    void TearDown() override
    {
        DatabaseTest::TearDown();
        QLocale::setDefault(QLocale::c());
    }
};

} // namespace

TEST_F(ZrDatabaseStatisticTest, WithoutDataConnectionEveryValueIsNullAndTheFilesReportFollows)
{
    QString error;
    // The files database alone is connected, so the first report has no source for its values.
    ASSERT_TRUE(ConnectDatabaseFiles(m_databases.filesSettings(), error)) << qPrintable(error);
    ZrDatabaseStatistic window;
    EXPECT_EQ(viewText(window), QStringLiteral("No statistic available..."));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Corvella Database Statistics"));
    window.processStatistic();
    const QString text = viewText(window);
    const QList<Report> found = reports(text);
    ASSERT_EQ(found.size(), 2) << qPrintable(text);
    // A label absent from the map yields an empty string, so this also fails when a line is
    // missing, not just when it holds a value.
    for (const char *label : kLabels)
        EXPECT_EQ(found[0].value(QLatin1String(label)), QStringLiteral("[NULL]")) << label;
    // With the 16 labels found above, this size rules out a further, unlisted one.
    EXPECT_EQ(found[0].size(), 16);
    // A placeholder such as %7 left in the text would mean that the template got fewer arguments
    // than it has places.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("%\\d")))) << qPrintable(text);
    // The held files connection is the second report and stays open.
    EXPECT_TRUE(found[1].value(QStringLiteral("DATABASE_NAME")).endsWith(QStringLiteral("files.fdb")));
    EXPECT_NE(GetDatabaseFiles(), nullptr);
    // The two line feeds between the reports: each append starts a paragraph of its own.
    const QString separator(78, QLatin1Char('-'));
    // The search starts at the last label, so it finds the rule closing the first report; the next
    // search starts 78 characters on, behind that rule, and finds the one opening the second
    // report.
    const int end = text.indexOf(separator, text.indexOf(QLatin1String("PENDING_TR")));
    const int next = text.indexOf(separator, end + 78);
    EXPECT_EQ(text.mid(end + 78, next - end - 78).count(QLatin1Char('\n')), 5);
    EXPECT_TRUE(text.mid(end + 78, next - end - 78).trimmed().isEmpty());
    window.resize(490, 330);
    window.show();
    ZrBaseTest::screenshot(window, "Database/ZrDatabaseStatistic-null");
}

TEST_F(ZrDatabaseStatisticTest, ValuesMatchTheServersAnswerInTheDefaultLocale)
{
    connectData();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ZrDatabaseStatistic window;
    // No files connection can be had (no files settings here): the data report stands alone.
    ZrTest::ModalDriver closer;
    window.processStatistic();
    EXPECT_EQ(GetDatabaseFiles(), nullptr);
    const QList<Report> found = reports(viewText(window));
    ASSERT_EQ(found.size(), 1) << qPrintable(viewText(window));
    const Report &report = found[0];

    // One row of six parts comes back, for example "8192|13.0|3|20000|011|2024-03-01
    // 12:00:00.1230". The three flags are joined without a bar, so they are one part, read by
    // position: "011" means No, Yes, Yes.
    const QString answer = m_databases.value(QStringLiteral(
        "select mon$page_size || '|' || mon$ods_major || '.' || mon$ods_minor || '|' || mon$sql_dialect || '|' || "
        "mon$sweep_interval || '|' || mon$read_only || mon$forced_writes || mon$reserve_space || '|' || "
        "mon$creation_date from mon$database;"));
    const QStringList fields = answer.split(QLatin1Char('|'));
    ASSERT_EQ(fields.size(), 6) << qPrintable(answer);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(report.value("DB_PAGE_SIZE"), german.toString(fields[0].toInt()));
    // A page size of 8192 has to appear as "8.192". The dot shows that the German grouping was
    // applied, which comparing two plain numbers would not.
    EXPECT_TRUE(report.value("DB_PAGE_SIZE").contains(QLatin1Char('.'))) << qPrintable(report.value("DB_PAGE_SIZE"));
    EXPECT_EQ(report.value("ODS_VERSION"), fields[1]);
    EXPECT_EQ(report.value("SQL_DIALECT"), fields[2]);
    EXPECT_EQ(report.value("SWEEP_INTERVAL"), german.toString(fields[3].toInt()));
    // The server gives the case texts as CHAR, padded to the longest one.
    const auto yesNo = [](QChar flag) { return flag == QLatin1Char('1') ? QStringLiteral("Yes") : QStringLiteral("No"); };
    EXPECT_EQ(report.value("READ_ONLY").trimmed(), yesNo(fields[4][0]));
    EXPECT_EQ(report.value("FORCED_WRITES").trimmed(), yesNo(fields[4][1]));
    EXPECT_EQ(report.value("RESERVE_SPACE").trimmed(), yesNo(fields[4][2]));
    EXPECT_EQ(report.value("SHUTDOWN_MODE").trimmed(), QStringLiteral("Online"));
    // The first 19 characters are date and time to the second; the server's fraction behind them
    // would not fit the pattern.
    const QDateTime created = QDateTime::fromString(fields[5].left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(created.isValid()) << qPrintable(fields[5]);
    EXPECT_EQ(report.value("CREATED_AT"), created.toString(Qt::TextDate));
    EXPECT_TRUE(report.value("DATABASE_NAME").endsWith(QStringLiteral("data.fdb")));

    // Reads the number back with the grouping it was written in, so "1.234" gives 1234. Text that
    // is no number gives 0.
    const auto number = [&](const char *label) { return german.toInt(report.value(QLatin1String(label))); };
    // This keeps the next check from passing as 0 = 0 - 0 when none of the values could be read.
    EXPECT_GT(number("NEXT_TR"), 0);
    // With next transaction 120 and oldest active 115 the window has to show 5 pending.
    EXPECT_EQ(number("PENDING_TR"), number("NEXT_TR") - number("OLDEST_ACTIVE_TR"));
    window.resize(490, 330);
    window.show();
    ZrBaseTest::screenshot(window, "Database/ZrDatabaseStatistic");
}

TEST_F(ZrDatabaseStatisticTest, TheExportedFunctionShowsTheWindowModallyUntilClosed)
{
    // Callers outside the library find it by its plain name.
    using Show = void (*)(HWND);
    // The look-up goes by the unmangled symbol name and knows nothing of the parameters, so the
    // type above has to match the exported function by hand.
    const auto show = reinterpret_cast<Show>(dlsym(RTLD_DEFAULT, "ZrShowDatabaseStatisticDialog"));
    ASSERT_NE(show, nullptr);

    connectData();
    QString error;
    ASSERT_TRUE(ConnectDatabaseFiles(m_databases.filesSettings(), error)) << qPrintable(error);
    bool seen = false;
    {
        // The call to show blocks until the window is closed, so the checks and the closing have
        // to be set up before it.
        ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
            [&](QWidget *modal) {
                auto *window = qobject_cast<ZrDatabaseStatistic *>(modal);
                if (!window)
                    return false;
                // The checks and the picture are made once, even if the step runs again for the
                // same window, while the closing is repeated.
                if (!seen) {
                    seen = true;
                    EXPECT_EQ(window->size(), QSize(490, 330));
                    EXPECT_EQ(reports(viewText(*window)).size(), 2);
                    ZrBaseTest::screenshot(*window, "Database/ZrShowDatabaseStatisticDialog");
                }
                window->close();
                return true;
            },
            QStringLiteral("the database statistic"))});
        show(nullptr);
    }
    EXPECT_TRUE(seen);
    bool left = false;
    // Hidden windows are listed among the top-level widgets too, so this asks that the window was
    // destroyed and not merely closed.
    for (QWidget *top : QApplication::topLevelWidgets())
        left = left || qobject_cast<ZrDatabaseStatistic *>(top);
    EXPECT_FALSE(left);
}
