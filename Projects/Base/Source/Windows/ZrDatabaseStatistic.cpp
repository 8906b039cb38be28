/*
 * Turns one row of mon$database into a plain text report and shows it in a read-only view. The
 * columns of the query, the list of values and the numbered placeholders of the template belong
 * together by position alone, so a change to one must be carried through the others. The public
 * processStatistic appends the report of the data database and then that of the files database,
 * both made by the private overload. The exported function creates the window, loads it and runs
 * it modally.
 */
#include "ZrDatabaseStatistic.h"

#include "ZrApplicationImpl.h"
#include "ZrHostedOwner_p.h"
#include "ZrLogger.h"
#include "ZrSqlConnections.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrVBoxLayout.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// Placeholder n takes the element n - 1 of the value list: %7, the next transaction, gets the
// value at index 6.
QString reportTemplate()
{
    const QString separator = QString(78, QLatin1Char('-')) + QLatin1Char('\n');
    return separator + QStringLiteral("DATABASE_NAME: %1\n") + separator
           + QStringLiteral("DB_PAGE_SIZE\t\t: %2\n"
                            "ODS_VERSION\t\t: %3\n"
                            "OLDEST_TR\t\t: %4\n"
                            "OLDEST_ACTIVE_TR\t: %5\n"
                            "OLDEST_SNAPSHOT_TR\t: %6\n"
                            "NEXT_TR\t\t: %7\n"
                            "PAGE_BUFFERS\t\t: %8\n"
                            "SQL_DIALECT\t\t: %9\n"
                            "SHUTDOWN_MODE\t: %10\n"
                            "SWEEP_INTERVAL\t: %11\n"
                            "READ_ONLY\t\t: %12\n"
                            "FORCED_WRITES\t: %13\n"
                            "RESERVE_SPACE\t: %14\n"
                            "CREATED_AT\t\t: %15\n"
                            "PENDING_TR\t\t: %16\n")
           + separator;
}

// Fills %1 to %16 in one pass, so a value that holds a "%" sign is never taken for a placeholder.
QString fill(const QString &text, const QStringList &values)
{
    // The match is greedy, so "%16" is read as 16 and not as 1 followed by a "6".
    static const QRegularExpression placeholder(QStringLiteral("%(\\d{1,2})"));
    QString result;
    int last = 0;
    QRegularExpressionMatchIterator it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int index = match.captured(1).toInt() - 1;
        result += text.midRef(last, match.capturedStart() - last);
        // A number without a value stays in the text as written: %0 gives index -1, and %17 gives
        // index 16, which is past the end of 16 values.
        result += index >= 0 && index < values.size() ? values.at(index) : match.captured();
        last = match.capturedEnd();
    }
    // Adds what follows the last placeholder, or the whole text if there was none.
    result += text.midRef(last);
    return result;
}

// The order of the columns fixes the indexes 0 to 14 that processStatistic reads. The case
// expressions have no else, so a value they don't list comes back as null.
const char kQuery[] =
    "SELECT db.mon$database_name as Database_Name,       db.mon$page_size as DB_Page_Size,       db.mon$ods_major "
    "|| '.' || db.mon$ods_minor as ODS_Version,       db.mon$oldest_transaction as Oldest_Tr,       "
    "db.mon$oldest_active as Oldest_Active_Tr,       db.mon$oldest_snapshot as Oldest_Snapshot_Tr,       "
    "db.mon$next_transaction as Next_Tr,       db.mon$page_buffers Page_Buffers,       db.mon$sql_dialect "
    "SQL_Dialect,       case         when db.mon$shutdown_mode = 0 then 'Online'         when db.mon$shutdown_mode "
    "= 1 then 'Multi-user'         when db.mon$shutdown_mode = 2 then 'Single-user'         when "
    "db.mon$shutdown_mode = 3 then 'Full'       end as Shutdown_Mode,       db.mon$sweep_interval as "
    "Sweep_Interval,       case         when db.mon$read_only = 0 then 'No'         when db.mon$read_only = 1 "
    "then 'Yes'       end as Read_Only,       case         when db.mon$forced_writes = 0 then 'No'         when "
    "db.mon$forced_writes = 1 then 'Yes'       end as Forced_Writes,       case         when "
    "db.mon$reserve_space = 0 then 'No'         when db.mon$reserve_space = 1 then 'Yes'       end as "
    "Reserve_Space,       db.mon$creation_date as Created_At FROM mon$database db";

} // namespace

ZrDatabaseStatistic::ZrDatabaseStatistic(QWidget *parent)
    : ZrWindow(parent, {}, true, true)
{
    m_text = new QTextEdit;
    m_text->setReadOnly(true);
    // Stands in the view until the public processStatistic clears it.
    m_text->append(tr("No statistic available..."));
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_text);
    formLayout()->addLayout(layout, 1);
    addStockToolButton(sbClose);
    retranslateUi();
}

void ZrDatabaseStatistic::retranslateUi()
{
    setWindowTitle(tr("Corvella Database Statistics"));
    ZrWindow::retranslateUi();
}

// Both ways through this method end with 16 values, one for each placeholder of the template.
QString ZrDatabaseStatistic::processStatistic(ZrSqlDatabase *database)
{
    const QString text = reportTemplate();
    QStringList values;
    if (database) {
        // The statement is declared after the transaction it uses and so is destroyed before it.
        // An exception from the calls below skips the commit and leaves the transaction to its
        // destructor.
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrSqlStatement statement(*database, transaction);
        statement.prepareWaiting(QString::fromLatin1(kQuery));
        statement.executeWaiting();
        ZrSqlVariantList row;
        if (statement.fetchRow(row)) {
            const QLocale locale;
            // Formats with the digit grouping of the default locale: 16384 reads "16,384" in US
            // English.
            const auto number = [&](int column) { return locale.toString(row.at(column).asInt32(0)); };
            // The 16th value has no column of its own: it is the next transaction minus the oldest
            // active one, so 1500 and 1200 give 300. Widening to 64 bits before the subtraction
            // keeps it from overflowing.
            values << row.at(0).asString() << number(1) << row.at(2).asString() << number(3) << number(4)
                   << number(5) << number(6) << number(7) << number(8) << row.at(9).asString() << number(10)
                   << row.at(11).asString() << row.at(12).asString() << row.at(13).asString()
                   << row.at(14).asTimeStamp().toString(Qt::TextDate)
                   << locale.toString(qint64(row.at(6).asInt32(0)) - row.at(4).asInt32(0));
        }
        transaction.commitWaiting();
    }
    // Reached with an empty list when there is no database or no row. Without these entries the
    // placeholders themselves would show in the report.
    if (values.isEmpty()) {
        for (int i = 0; i < 16; ++i)
            values << QStringLiteral("[NULL]");
    }
    return fill(text, values);
}

void ZrDatabaseStatistic::processStatistic()
{
    ZrSqlDatabase *data = GetDatabaseData();
    // The report is built before it is appended, so if the first query throws, the view stays
    // empty and the files database is not tried.
    m_text->clear();
    m_text->append(processStatistic(data));
    {
        // A files database that cannot be opened only leaves its report out.
        std::unique_ptr<ZrScopedFilesConnection> files;
        // Covers only the opening of the connection. An exception from the files report itself
        // leaves this method, with the first report already in the view.
        try {
            files = std::make_unique<ZrScopedFilesConnection>();
        } catch (const std::exception &e) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrDatabaseStatistic::processStatistic",
                   QStringLiteral("Files connection: %1").arg(QString::fromLocal8Bit(e.what())));
        }
        // The pointer is still null if the constructor threw.
        if (files && files->connected()) {
            m_text->append(QStringLiteral("\n\n"));
            m_text->append(processStatistic(*files));
        }
    }
    // Goes back to the top, so that the report of the data database is what the user sees first.
    m_text->moveCursor(QTextCursor::Start);
}

void ZrShowDatabaseStatisticDialog(HWND parent)
{
    auto wrapper = std::make_unique<ZrWinWidget>(parent);
    QWidget *owner = ZrHostedOwner(*wrapper);
    auto window = std::make_unique<ZrDatabaseStatistic>();
    // A failure while loading doesn't keep the window from opening; it then shows what was
    // appended before.
    try {
        window->processStatistic();
    } catch (const std::exception &e) {
        // Nothing may leave this function for the host.
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrShowDatabaseStatisticDialog", QStringLiteral("Error: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    window->resize(490, 330);
    window->execModal(owner, ZrBaseWindow::wpParentCenter);
    // The owner was obtained from the wrapper, so the window goes first and the wrapper after it.
    window.reset();
    wrapper.reset();
}
