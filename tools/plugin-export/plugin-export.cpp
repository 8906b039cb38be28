// plugin-export CONNECTION DEFINITION CATALOGUE-ID CATALOGUE-NAME DESTINATION HEADER-KEY
//
// Writes DESTINATION/CATALOGUE-NAME.pli from the database of CONNECTION ("host/port:path", or a
// path alone for a local database) as the export definition says. The user and password come
// from ISC_USER and ISC_PASSWORD. Messages go to standard error; nothing waits for an answer.
// Exit codes: 0 written, 1 export failed, 2 bad arguments, 3 no connection.

#include "ZrHostAndDatabaseConnectionString.h"
#include "ZrIBPPUtils.h"
#include "ZrPlugInExporter.h"
#include "ZrProgMeter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

#include <cstdio>

namespace {

void message(const QString &text)
{
    std::fprintf(stderr, "plugin-export: %s\n", text.toLocal8Bit().constData());
}

// Turns the exporter's progress reports into lines on standard error. The texts arrive as bytes
// and are decoded as Windows-1252; limits and single progress steps are dropped, so a log holds
// just the texts.
class StderrMeter : public ZrProgMeter
{
public:
    void notify(const char *text) override
    {
        message(QTextCodec::codecForName("Windows-1252")->toUnicode(text));
    }
    void setLimit(int) override { }
    void start(const char *text, int) override { notify(text); }
    void progMeter() override { }
};

// Sends the exporter's warnings to standard error and leaves everything else to the base class,
// whose constructors it takes over.
class HeadlessExporter : public ZrPlugInExporter
{
public:
    using ZrPlugInExporter::ZrPlugInExporter;

protected:
    void showWarning(const QString &text) override { message(text); }
};

} // namespace

// Checks every argument before the database is touched, so exit code 2 means that no connection
// was tried. After that it connects, runs the exporter and disconnects.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // Six arguments plus the program name, which Qt keeps at index 0.
    if (arguments.size() != 7) {
        message(QStringLiteral(
            "usage: plugin-export CONNECTION DEFINITION CATALOGUE-ID CATALOGUE-NAME DESTINATION "
            "HEADER-KEY"));
        return 2;
    }
    const QString connection = arguments.at(1);
    const QString definition = arguments.at(2);
    bool idOk = false;
    // idOk turns false for text such as "12a" and for numbers beyond 64 bits.
    const qint64 catalogId = arguments.at(3).toLongLong(&idOk);
    const QString catalogName = arguments.at(4);
    const QString destination = arguments.at(5);
    const QString headerKey = arguments.at(6);
    if (!idOk) {
        message(QStringLiteral("The catalogue id '%1' is no number.").arg(arguments.at(3)));
        return 2;
    }
    if (!QFileInfo(definition).isFile()) {
        message(QStringLiteral("Failed to open the configuration file '%1'!").arg(definition));
        return 2;
    }
    // The catalogue name is the file name: it must stay inside the destination folder.
    if (catalogName.isEmpty() || catalogName.contains(QLatin1Char('/'))
        || catalogName.contains(QLatin1Char('\\')) || catalogName.contains(QLatin1String(".."))) {
        // The two dots are refused anywhere in the name, so "a..b" is rejected as well.
        message(QStringLiteral("The catalogue name '%1' cannot be a file name.").arg(catalogName));
        return 2;
    }
    if (!QFileInfo(destination).isDir()) {
        message(QStringLiteral("Failed to find the destination directory '%1'!").arg(destination));
        return 2;
    }

    const ZrHostAndDatabaseConnectionString parsed(connection);
    // Without a host part the connection text is passed on whole as the database path, with an
    // empty host; otherwise the two parsed parts are used.
    const bool remote = !parsed.hostAndPort().isEmpty();
    // The default user applies when the variable is not set at all; one set to an empty value is
    // taken as it is.
    const QString user = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
    const QString password = qEnvironmentVariable("ISC_PASSWORD");
    try {
        IBPP::Database database = ZrIBPPUtils::DatabaseFactory(
            remote ? parsed.hostAndPort() : QString(), remote ? parsed.database() : connection,
            user, password, QString(), QStringLiteral("UTF8"), QString());
        database->Connect();
        if (!database->Connected()) {
            message(QStringLiteral("No connection to '%1'.").arg(connection));
            return 3;
        }
        // Declared before the exporter, which is given its address, so that the meter outlives it.
        StderrMeter meter;
        int result = 1;
        {
            // The inner block ends the exporter's life before Disconnect(), so it is destroyed
            // while its database is still connected.
            HeadlessExporter exporter(database);
            exporter.setProgMeter(&meter);
            result = exporter.execute(
                definition, QDir(destination).filePath(catalogName + QStringLiteral(".pli")),
                catalogId, catalogName, headerKey);
        }
        database->Disconnect();
        // Whatever non-zero value the exporter returns becomes 1, which keeps 2 and 3 free for
        // their own meanings.
        return result == 0 ? 0 : 1;
    } catch (const IBPP::Exception &failure) {
        message(QString::fromUtf8(failure.what()));
        return 3;
    }
}
