/*
 * Prepares a product database for its first start and offers the database steps around it.
 * PrepareDatabase runs the CAD master data through a library loaded at run time, then the business
 * year and the project directories, and packs the results into one number. The last two open their
 * own connection and work in one transaction, which is rolled back quietly on a database error.
 * Where the application's environment has to change, a scope guard puts it back when the call
 * ends. Directory text is encoded for the connection's character set before it is bound to a
 * statement.
 */
#include "PrepareStart.h"

#include "ZrCallTrace.h"
#include "ZrCoreApplication.h"
#include "ZrEnvironment.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrPlugInImporter.h"
#include "ZrProgMeter.h"
#include "ZrScopedEnvironmentRestore.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTextCodec>

#include <cstring>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// Size in bytes of the buffer that formatProjectPath clears and fills. RefreshProjectPaths
// allocates the same size, so 255 bytes of text and the terminator fit.
const int kPathBufferSize = 256;

std::string toStd(const QByteArray &bytes)
{
    // The explicit size keeps embedded zero bytes, at which the pointer alone would end the text.
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QByteArray windows1252(const QString &text)
{
    return QTextCodec::codecForName("Windows-1252")->fromUnicode(text);
}

// Texts go to the database in the connection's character set; the product's databases and an
// attachment without one use UTF-8.
bool isUtf8CharacterSet(const QString &characterSet)
{
    const QString name = characterSet.toUpper();
    // A name outside this list sends connectionBytes to Windows-1252, whatever single-byte set it
    // stands for.
    return name.isEmpty() || name == QLatin1String("UTF8") || name == QLatin1String("UTF-8")
           || name == QLatin1String("UNICODE_FSS") || name == QLatin1String("NONE");
}

QByteArray connectionBytes(const QString &text, const QString &characterSet)
{
    return isUtf8CharacterSet(characterSet) ? text.toUtf8() : windows1252(text);
}

QString exceptionText(const std::exception &exception)
{
    return QString::fromUtf8(exception.what());
}

void showCriticalBox(const QString &title, const QString &text)
{
    QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
}

// The expansion cut at 255 bytes may end inside a UTF-8 sequence: drop the broken character.
void dropIncompleteUtf8Tail(std::string &text)
{
    // Steps back over continuation bytes (10xxxxxx) to the position just after the last byte that
    // is not one.
    size_t start = text.size();
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;
    // The text is empty or holds nothing but continuation bytes: there is no lead byte to judge
    // by, so it stays as it is.
    if (start == 0)
        return;
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    // The lead byte gives the length of its sequence. A text ending in E2 82 expects 3 bytes but
    // has 2, so both go; one ending in C3 A9 has its 2 and stays.
    const size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (text.size() - (start - 1) < expected)
        text.resize(start - 1);
}

// Builds a separate environment object, so that RefreshProjectPaths can look up the AppData path
// without setting anything on the application's own. An empty program path leaves that attribute
// alone.
ZrEnvironment loadEnvironment(const QString &configFile, const QString &programPath)
{
    ZrEnvironment environment;
    environment.setConfigFile(ZrString(configFile));
    if (!programPath.isEmpty())
        environment.setAttribute(eiProgramPath, ZrString(QDir::toNativeSeparators(programPath)));
    return environment;
}

// Meant for catch blocks. A null transaction, left when the factory itself failed, and one not
// started are passed over. A database error during the rollback is only logged, so the first error
// stays the one that is reported.
void rollbackQuietly(IBPP::Transaction &transaction)
{
    try {
        if (transaction && transaction->Started())
            transaction->Rollback();
    } catch (const IBPP::Exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Debug, "rollbackQuietly", "Rollback failed, Error: %1", exceptionText(exception));
    }
}

} // namespace

// The cast gives null when the application holds another kind of environment, and the fallback
// serves then too. It is a static object, built on first need and shared by later calls, so
// callers must not delete the result.
ZrEnvironment *applicationEnvironment()
{
    if (ZrCoreApplication *application = ZrCoreApplication::instance()) {
        if (auto *environment = dynamic_cast<ZrEnvironment *>(application->environment()))
            return environment;
    }
    static ZrEnvironment fallback;
    return &fallback;
}

IBPP::Database OpenDatabase(const ZrDatabaseConnectionSettings &settings)
{
    ZrDatabaseConnectionSettings s(settings);
    // Paths and names on this platform are UTF-8, as the client library expects them.
    IBPP::Database db = IBPP::DatabaseFactory(toStd(s.ipAndPort().toUtf8()), toStd(s.database().toUtf8()),
                                              toStd(s.user().toUtf8()), toStd(s.password().toUtf8()), std::string(),
                                              toStd(s.characterSet().toUtf8()), std::string());
    db->Connect();
    if (db->Connected())
        return db;
    return IBPP::Database();
}

int PrepareCadMasterdata(const ZrDatabaseConnectionSettings &settings, const QString &configFile,
                         const QString &programPath, ZrProgMeter *progMeter)
{
    ZrEnvironment *environment = applicationEnvironment();
    // Stands before the first change, so the config file and program path set below are undone on
    // every way out, the -1 result included.
    ZrScopedEnvironmentRestore restore(environment);
    environment->setConfigFile(ZrString(configFile));
    if (!programPath.isEmpty())
        environment->setAttribute(eiProgramPath, ZrString(QDir::toNativeSeparators(programPath)));
    // Read back from the environment, because with an empty programPath the folder is whatever the
    // environment itself holds.
    ZrString programFolder;
    environment->attribute(eiProgramPath, programFolder);
    const QString folder = QString(programFolder);
    if (!QDir::setCurrent(folder))
        ZR_LOG(s_logger, ZrLogger::Debug, "PrepareCadMasterdata", "Cannot change the current directory, Path: %1",
               folder);

    // A missing library or export raises std::invalid_argument in callDllFunction; the handler
    // below turns that, like other exceptions, into -1.
    try {
        // Loaded once per process, by absolute path only; a missing library stays missing.
        static const std::shared_ptr<ZrDllHandleImpl> library =
            QDir::isAbsolutePath(folder)
                ? ZrLoadDll(QFile::encodeName(folder + QStringLiteral("/libZrCadMasterdata.so")).constData())
                : std::shared_ptr<ZrDllHandleImpl>();
        callDllFunction<int>(library, "InitializePaths");
        ZrDatabaseConnectionSettings s(settings);
        // The named byte arrays keep the pointers passed below valid until the call returns.
        // callDllFunction forms the function type from the argument types, so changing one here
        // changes the signature used for the call.
        const QByteArray database = windows1252(s.ipPortAndDatabase());
        const QByteArray user = windows1252(s.user());
        const QByteArray password = windows1252(s.password());
        return callDllFunction<int>(library, "RefreshSymbolTable", database.constData(), user.constData(),
                                    password.constData(), progMeter);
    } catch (...) {
        return -1;
    }
}

// Sets row 1 to the first day of the current year: in 2031 it stores 2031, 1 and 1. A failed
// connection shows a box, while a failed update is only logged.
int RefreshBusinessYear(const ZrDatabaseConnectionSettings &settings)
{
    IBPP::Database db;
    try {
        db = OpenDatabase(settings);
    } catch (const IBPP::Exception &exception) {
        showCriticalBox(QStringLiteral("RefreshBusinessYear"), exceptionText(exception));
        return 4;
    }
    // Declared outside the try block so that the handler can still roll it back.
    IBPP::Transaction transaction;
    try {
        transaction = IBPP::TransactionFactory(db);
        transaction->Start();
        IBPP::Statement statement = IBPP::StatementFactory(db, transaction);
        statement->Prepare("update CS_BUSINESSYEAR b set b.value_year = ? , b.value_month = 1, b.value_day = 1, "
                           "b.userlastchanged = -11 where b.id = 1");
        statement->Set(1, static_cast<int32_t>(QDate::currentDate().year()));
        statement->Execute();
        transaction->Commit();
    } catch (const IBPP::Exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Debug, "RefreshBusinessYear", "Update failed, Error: %1", exceptionText(exception));
        rollbackQuietly(transaction);
        return 2;
    }
    return 0;
}

// Copies the template and expands its placeholders on the way. With "%e/%2_%4", AppData path
// "/data", number "17" and project name "Hall" the output is "/data/17_Hall".
void formatProjectPath(char *output, const char *pathTemplate, const char *number, const char *label,
                       const char *projectName, const char *appDataPath)
{
    // Clearing the whole buffer supplies the terminator: both copying places stop after index 254,
    // so the last byte stays zero.
    std::memset(output, 0, kPathBufferSize);
    int length = 0;
    const auto append = [&](const char *value) {
        // A null value adds nothing, and one that is too long is cut at the limit without an
        // error.
        for (; value && *value && length < kPathBufferSize - 1; ++value)
            output[length++] = *value;
    };
    for (const char *p = pathTemplate; p && *p; ++p) {
        if (*p != '%') {
            if (length < kPathBufferSize - 1)
                output[length++] = *p;
            continue;
        }
        // Moves to the character after '%', which is used up even when it is unknown: "a%%b" gives
        // "ab".
        ++p;
        switch (*p) {
        case '1':
        case 'E':
        case 'e': append(appDataPath); break;
        case '2': append(number); break;
        case '3': append(label); break;
        case '4': append(projectName); break;
        // A final '%' has put p on the terminator; returning here keeps the loop from stepping
        // beyond the string.
        case '\0': return;
        default: break;
        }
    }
}

int RefreshProjectPaths(const ZrDatabaseConnectionSettings &settings, const QString &configFile,
                        const QString &programPath)
{
    const ZrEnvironment environment = loadEnvironment(configFile, programPath);
    ZrDatabaseConnectionSettings s(settings);
    // Encoded for the connection because it is joined byte by byte with columns read from the
    // database.
    const QByteArray appDataPath = connectionBytes(QString(environment.appDataPath()), s.characterSet());
    const bool utf8 = isUtf8CharacterSet(s.characterSet());

    IBPP::Database db;
    try {
        db = OpenDatabase(settings);
    } catch (const IBPP::Exception &exception) {
        showCriticalBox(QStringLiteral("RefreshProjectPaths"), exceptionText(exception));
        return 4;
    }
    IBPP::Transaction transaction;
    try {
        transaction = IBPP::TransactionFactory(db);
        transaction->Start();
        IBPP::Statement select = IBPP::StatementFactory(db, transaction);
        select->Prepare("select number,label,projectname,projectpath,projectpathformat from pj_project "
                        "where (isdeleted='F' or isdeleted is null) for update");
        // Opens the cursor under its name before the update that refers to it by "where current
        // of" is prepared. Both statements belong to the same transaction.
        select->CursorExecute("CsrSelPrj");
        IBPP::Statement update = IBPP::StatementFactory(db, transaction);
        update->Prepare("update pj_project set projectpath=? where current of CsrSelPrj");
        bool updated = false;
        while (select->Fetch()) {
            std::string pathTemplate;
            // Get returns true for a null column. A project without a template keeps its stored
            // path.
            if (select->Get(5, pathTemplate) || pathTemplate.empty())
                continue;
            std::string number;
            std::string label;
            std::string projectName;
            // A null in one of these columns leaves its string empty, so the placeholder expands
            // to nothing.
            select->Get(1, number);
            select->Get(2, label);
            select->Get(3, projectName);
            char buffer[kPathBufferSize];
            formatProjectPath(buffer, pathTemplate.c_str(), number.c_str(), label.c_str(), projectName.c_str(),
                              appDataPath.constData());
            std::string path(buffer);
            // The cut at 255 bytes can split a character only in UTF-8. In a single-byte set a
            // high byte is a whole character and must not be dropped.
            if (utf8)
                dropIncompleteUtf8Tail(path);
            update->Set(1, path);
            update->Execute();
            updated = true;
        }
        // Without an update there is nothing to keep, so the transaction is ended by a rollback.
        if (updated)
            transaction->Commit();
        else
            transaction->Rollback();
    } catch (const IBPP::Exception &exception) {
        // Rolled back before the box appears, so the transaction does not stay open while the user
        // reads it.
        rollbackQuietly(transaction);
        showCriticalBox(QStringLiteral("RefreshProjectPaths"), exceptionText(exception));
        return 3;
    }
    return 0;
}

int PrepareDatabase(const ZrDatabaseConnectionSettings &settings, const QString &configFile,
                    const QString &programPath, ZrProgMeter *progMeter, ZrSetupType setupType, bool testDatabase)
{
    // An error code from one stage does not stop the next. With c = -1, b = 2 and p = 3 the result
    // is -1 + 20 + 300 = 319.
    const int c = PrepareCadMasterdata(settings, configFile, programPath, progMeter);
    // Handles pending events between the stages, so that windows can repaint.
    QCoreApplication::processEvents();
    // An upgrade keeps the live database's business year and project directories.
    const bool reset = setupType != stUpgrade || testDatabase;
    const int b = reset ? RefreshBusinessYear(settings) : 0;
    QCoreApplication::processEvents();
    const int p = reset ? RefreshProjectPaths(settings, configFile, programPath) : 0;
    return c + 10 * b + 100 * p;
}

namespace {

// Runs the statements in one transaction; a database error shows the box titled title and is
// raised with its text.
template <typename Work>
void runWithBox(IBPP::Database db, const QString &title, Work &&work)
{
    IBPP::Transaction transaction;
    try {
        // Connects only when the caller hands over a closed database; the connection is left open
        // afterwards.
        if (!db->Connected())
            db->Connect();
        transaction = IBPP::TransactionFactory(db);
        transaction->Start();
        // The work only issues its statements; start, commit and rollback stay in this function.
        work(transaction);
        transaction->Commit();
    } catch (const IBPP::Exception &exception) {
        rollbackQuietly(transaction);
        const QString text = exceptionText(exception);
        showCriticalBox(title, text);
        throw std::runtime_error(text.toStdString());
    }
}

} // namespace

// Both statements run in the one transaction that runWithBox commits.
void UpgradeCadDocumentFilter(IBPP::Database db)
{
    runWithBox(db, QStringLiteral("Upgrade CAD document filter"), [&](IBPP::Transaction &transaction) {
        IBPP::Statement statement = IBPP::StatementFactory(db, transaction);
        statement->Execute("DELETE FROM cad_doc_filter");
        statement->Execute("SET GENERATOR cad_doc_filter_gen TO 0");
    });
}

void TranslateProjectPaths(IBPP::Database db, const QString &oldPrefix, const QString &newPrefix)
{
    runWithBox(db, QStringLiteral("Translate project paths"), [&](IBPP::Transaction &transaction) {
        // Taken from the database handle, as no connection settings are passed in.
        const QString characterSet = QString::fromUtf8(db->CharSet());
        const std::string oldBytes = toStd(connectionBytes(oldPrefix, characterSet));
        const std::string newBytes = toStd(connectionBytes(newPrefix, characterSet));
        IBPP::Statement statement = IBPP::StatementFactory(db, transaction);
        statement->Prepare(
            "UPDATE pj_project SET projectpath = replace(projectpath, ?, ?) WHERE projectpath starting(?);");
        // Parameters are bound by position, so the old prefix is set twice: once for replace and
        // once for the starting test.
        statement->Set(1, oldBytes);
        statement->Set(2, newBytes);
        statement->Set(3, oldBytes);
        statement->Execute();
    });
}

// "/srv/a.zip" gives "a.zip" and "C:b.zip" gives "b.zip"; a path ending in '/' gives an empty
// name.
QString plugInDisplayName(const QString &path)
{
    int separator = path.lastIndexOf(QLatin1Char('/'));
    if (separator < 0)
        separator = path.lastIndexOf(QLatin1Char(':'));
    return separator < 0 ? path : path.mid(separator + 1);
}

namespace {

// A database error while disconnecting is only logged, so it does not spoil a finished import; the
// handle is cleared afterwards either way.
void closeDatabase(IBPP::Database &db)
{
    try {
        if (db->Connected())
            db->Disconnect();
    } catch (const IBPP::Exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Debug, "closeDatabase", "Disconnect failed, Error: %1", exceptionText(exception));
    }
    db.clear();
}

} // namespace

int ImportPlugIns(const ZrDatabaseConnectionSettings &settings, const QString &configFile,
                  const QString &programPath, const QStringList &plugInFiles, ZrProgMeter *progMeter, QLabel *label)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ImportPlugIns", "enter ImportPlugIns(...)");
    // Returns before the environment is changed or a connection opened.
    if (plugInFiles.isEmpty())
        return 1;

    ZrEnvironment *environment = applicationEnvironment();
    ZrScopedEnvironmentRestore restore(environment);
    environment->setConfigFile(ZrString(configFile));
    if (!programPath.isEmpty())
        environment->setAttribute(eiProgramPath, ZrString(QDir::toNativeSeparators(programPath)));

    IBPP::Database db = ZR_TRACED_CALL(s_logger, "ImportPlugIns", OpenDatabase, settings);
    // Covers the null handle only; an exception from connecting goes on to the caller.
    if (!db) {
        ZrCritical(nullptr, QString(), QObject::tr("Failed to connect to Database."), Zr::Ok, Zr::Ok);
        return 0;
    }
    try {
        // The importer lives inside the try block, so it is destroyed before closeDatabase
        // disconnects the database it was given.
        ZrPlugInImporter importer(db, true);
        const QString prefix = QObject::tr("Import Plug-in:") + QLatin1Char(' ');
        importer.setProgMeter(progMeter);
        const int mode = ZrPluginAddonImporterBase::MessageModeDefault;
        const auto execute = [&importer](const QString &path, int messageMode) {
            return importer.execute(path, static_cast<ZrPluginAddonImporterBase::MessageMode>(messageMode));
        };
        for (const QString &file : plugInFiles) {
            if (label)
                label->setText(prefix + plugInDisplayName(file));
            // ZrCallTrace is used only when debug logging is on; the file and the mode are the
            // same in both branches.
            if (s_logger.canLog(ZrLogger::Debug))
                ZrCallTrace(s_logger, ZrLogger::Debug, "ImportPlugIns", __LINE__, "importer.execute", execute, file, mode);
            else
                execute(file, mode);
            QCoreApplication::processEvents();
        }
    } catch (const std::exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ImportPlugIns", "exception caught: %1", exceptionText(exception));
        // Rethrows the same exception after logging it, so the caller sees its original type.
        throw;
    }
    closeDatabase(db);
    return 1;
}
