/*
 * Offers typed reads and writes of named settings on top of one ZrSettingsCache; most methods just
 * convert between C++ types and ZrSqlVariant. The context ids for user, workstation, project and
 * video resolution are held in that cache, so setting one affects everyone who shares the object.
 * The ZrISettings methods and the free read and write functions on char pointers run inside
 * ZrGuardedCall, where a failure ends in a fallback value. Project lookup by path, group copying
 * and the list of geometry names run their own SQL beside the cache.
 */
#include "ZrSettings.h"

#include "ZrGuardedCall.h"
#include "ZrLogger.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrSettingsCache.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrString.h"

#include <QTextCodec>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Explicit instantiation, so the singleton template's code for ZrSettings is generated in this
// source file.
template class ZrSingleton<ZrSettings>;

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZR_IMPLEMENT_CLASSINFO(ZrSettings, nullptr)

const QString ZrSettings::BOOL_TRUE = QStringLiteral("T");
const QString ZrSettings::BOOL_FALSE = QStringLiteral("F");

ZrISettings::~ZrISettings() = default;

ZrSettings::ZrSettings()
{
    // Without a data connection there is nothing to read from: the object is detached.
    m_cache = new ZrSettingsCache(ZrNeoSqlDatabaseConnectionSettings(ZrNeoSqlDataDatabase),
                                  GetDatabaseData() == nullptr, this);
    initConnect();
    // Passes the cache's signal on, so listeners connect to ZrSettings and need not know the
    // cache.
    connect(m_cache, &ZrSettingsCache::settingChanged, this, &ZrSettings::settingChanged);
}

// Works on the connection described by settings. It passes false for the detached flag without
// asking GetDatabaseData, and unlike the default constructor it does not call initConnect.
ZrSettings::ZrSettings(const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    m_cache = new ZrSettingsCache(settings, false, this);
    connect(m_cache, &ZrSettingsCache::settingChanged, this, &ZrSettings::settingChanged);
}

ZrSettings::~ZrSettings() = default;

void ZrSettings::destroy()
{
    ZrDatabaseSingleton<ZrSettings>::destroy();
}

bool ZrSettings::isDetached() const
{
    return m_cache->isDetached();
}

ZrSqlVariant ZrSettings::read(const QString &name)
{
    return m_cache->read(name);
}

QString ZrSettings::readString(const QString &name)
{
    // A value held as a blob is turned into text byte by byte as Latin-1, so each byte becomes one
    // character; other types use the variant's own conversion.
    const ZrSqlVariant value = read(name);
    if (value.getType() == ZrSqlType::Blob)
        return QString::fromLatin1(value.asData());
    return value.asString();
}

int ZrSettings::readInt(const QString &name, int defaultValue)
{
    // Keeps a missing value apart from a stored zero: with a default of 5, null gives 5 and a
    // stored 0 gives 0.
    const ZrSqlVariant value = read(name);
    return value.isNull() ? defaultValue : value.asInt32(defaultValue);
}

double ZrSettings::readDouble(const QString &name)
{
    return read(name).asDouble(0.0);
}

// Only the exact text "T" is true; "1", "t" or "true" read as false. writeBool stores the matching
// texts.
bool ZrSettings::readBool(const QString &name)
{
    return read(name).asString() == BOOL_TRUE;
}

QByteArray ZrSettings::readBinary(const QString &name)
{
    return read(name).asData();
}

bool ZrSettings::writeString(const QString &name, const QString &value)
{
    return m_cache->write(name, ZrSqlVariant(value));
}

bool ZrSettings::writeInt(const QString &name, int value)
{
    return m_cache->write(name, ZrSqlVariant(value));
}

bool ZrSettings::writeDouble(const QString &name, double value)
{
    return m_cache->write(name, ZrSqlVariant(value));
}

bool ZrSettings::writeBool(const QString &name, bool value)
{
    return m_cache->write(name, ZrSqlVariant(value ? BOOL_TRUE : BOOL_FALSE));
}

bool ZrSettings::writeBinary(const QString &name, const QByteArray &value)
{
    return m_cache->write(name, ZrSqlVariant(value));
}

// The write overloads choose the typed method by the type of the value, go through instance() and
// drop the bool result. Callers who need to know whether a write succeeded use the typed methods
// instead.
void ZrSettings::write(const QString &name, int value)
{
    instance()->writeInt(name, value);
}

void ZrSettings::write(const QString &name, unsigned int value)
{
    // Values above 2147483647 do not fit an int and are stored as negative numbers: 4294967295
    // becomes -1.
    instance()->writeInt(name, static_cast<int>(value));
}

void ZrSettings::write(const QString &name, double value)
{
    instance()->writeDouble(name, value);
}

// Without this overload a string literal would go to the bool overload, because C++ prefers the
// built-in conversion from pointer to bool over the one that constructs a QString.
void ZrSettings::write(const QString &name, const char *value)
{
    instance()->writeString(name, QString::fromLatin1(value));
}

void ZrSettings::write(const QString &name, const QString &value)
{
    instance()->writeString(name, value);
}

void ZrSettings::write(const QString &name, const QByteArray &value)
{
    instance()->writeBinary(name, value);
}

void ZrSettings::write(const QString &name, bool value)
{
    instance()->writeBool(name, value);
}

// The useSetting overloads make a setting known to the cache with its context, value type, default
// and description. The type of the default argument selects the value type, so 1, 1.0 and true
// lead to Int, Double and Bool.
void ZrSettings::useSetting(const QString &name, Context context, const QString &defaultValue,
                            const QString &description)
{
    m_cache->findAndCreateSettings(name, context, String, ZrSqlVariant(defaultValue), description);
}

void ZrSettings::useSetting(const QString &name, Context context, const QByteArray &, const QString &description)
{
    // There is no default column for bytes.
    m_cache->findAndCreateSettings(name, context, Binary, ZrSqlVariant(), description);
}

void ZrSettings::useSetting(const QString &name, Context context, int defaultValue, const QString &description)
{
    m_cache->findAndCreateSettings(name, context, Int, ZrSqlVariant(defaultValue), description);
}

void ZrSettings::useSetting(const QString &name, Context context, double defaultValue, const QString &description)
{
    m_cache->findAndCreateSettings(name, context, Double, ZrSqlVariant(defaultValue), description);
}

void ZrSettings::useSetting(const QString &name, Context context, bool defaultValue, const QString &description)
{
    // The default is given as "T" or "F" because readBool compares with exactly these texts.
    m_cache->findAndCreateSettings(name, context, Bool, ZrSqlVariant(defaultValue ? BOOL_TRUE : BOOL_FALSE),
                                   description);
}

void ZrSettings::setUserContext(int id)
{
    m_cache->setContext(User, id);
}

void ZrSettings::setWorkstationContext(int id)
{
    m_cache->setContext(Workstation, id);
}

void ZrSettings::setProjectContext(int id)
{
    m_cache->setContext(Project, id);
}

void ZrSettings::setVideoResolutionContext(int id)
{
    m_cache->setContext(VideoResolution, id);
}

int ZrSettings::getUserContext() const
{
    return m_cache->contextId(User);
}

int ZrSettings::getWorkstationContext() const
{
    return m_cache->contextId(Workstation);
}

int ZrSettings::getProjectContext() const
{
    return m_cache->contextId(Project);
}

int ZrSettings::getVideoResolutionContext() const
{
    return m_cache->contextId(VideoResolution);
}

// Sets the four contexts to -1, which differs from the 0 that setProjectContextFromPath sets when
// it finds no project.
void ZrSettings::clearContexts()
{
    m_cache->setContext(Project, -1);
    m_cache->setContext(User, -1);
    m_cache->setContext(VideoResolution, -1);
    m_cache->setContext(Workstation, -1);
}

// Looks the project up by its path without regard to case and makes it the project context. SQL
// errors are passed on to the caller, and the context then stays as it was.
void ZrSettings::setProjectContextFromPath(const QString &path)
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database) {
        setProjectContext(0);
        return;
    }
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    transaction.startWaiting();
    ZrSqlStatement statement(*database, transaction);
    // The null test is needed because a comparison with null is not true in SQL; rows whose
    // isdeleted was never filled would otherwise be left out.
    statement.executeWaiting(QStringLiteral("select id from pj_project where upper(projectpath) = upper(?) and "
                                            "(isdeleted='F' or isdeleted is null)"),
                             ZrSqlVariantList {ZrSqlVariant(path)});
    ZrSqlVariantList row;
    // With several matching rows the first one fetched is used.
    const int id = statement.fetchRow(row) ? row.at(0).asInt32(0) : 0;
    // The lookup's transaction is finished before the cache is told about the new context.
    transaction.commitWaiting();
    setProjectContext(id);
}

void ZrSettings::setCache(bool enabled)
{
    m_cache->setCache(enabled);
}

void ZrSettings::lockUpdates()
{
    m_cache->lockUpdates();
}

void ZrSettings::unlockUpdates()
{
    m_cache->unlockUpdates();
}

bool ZrSettings::clearSetting(const QString &name)
{
    return m_cache->clear(name);
}

// Leaves the copying to a stored procedure, to which the arguments go in the order of the
// parameter list. A missing connection is reported as an exception here, whereas
// setProjectContextFromPath falls back to 0.
void ZrSettings::copyGroup(int first, Context context, int second, int third)
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        throw ZrSqlException(QStringLiteral("No data connection"));
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    transaction.startWaiting();
    ZrSqlStatement statement(*database, transaction);
    // The value of context is a character code, so it is sent as a text of one letter.
    statement.executeWaiting(QStringLiteral("execute procedure sys_setting_copy_group(?, ?, ?, ?)"),
                             ZrSqlVariantList {ZrSqlVariant(first), ZrSqlVariant(QString(QChar(context))),
                                               ZrSqlVariant(second), ZrSqlVariant(third)});
    transaction.commitWaiting();
}

// Collects the names of settings that hold window geometry or state. An SQL error is logged and
// not passed on; the result then has the names fetched so far and the two fixed ones.
QStringList ZrSettings::GetGeometrySettingNames()
{
    QStringList names;
    try {
        ZrNeoSqlDatabaseConnection connection(ZrNeoSqlDataDatabase);
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        // The dot belongs to each pattern, so a name ending in ".windowGeometry" is not matched by
        // '%.geometry' and needs a pattern of its own. LOWER makes the comparison independent of
        // case.
        ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction,
                                    QStringLiteral("SELECT name FROM sys_setting_names WHERE LOWER(name) like "
                                                   "'%.geometry' OR LOWER(name) like '%.windowgeometry' OR "
                                                   "LOWER(name) like '%.state'"));
        statement.executeWaiting();
        ZrSqlVariantList row;
        while (statement.fetchRow(row))
            names.append(row[0].asString());
        transaction.commitWaiting();
    } catch (const ZrSqlException &exception) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSettings::GetGeometrySettingNames",
               QStringLiteral("Failed to retrive geometry setting names, Error: %1"),
               QString::fromLatin1(exception.what()));
    }
    // These two names have no dot directly before "Geometry", so the patterns above do not find
    // them and they are added by hand.
    names.append(QStringLiteral("cad.converter.ruvExport.dialogExportRuvGeometry"));
    names.append(QStringLiteral("addresses.doublets.doubletSearchWindowGeometry"));
    return names;
}

// Goes through destroy() rather than a plain delete, because the object is managed as a singleton.
void ZrSettings::deleteObject()
{
    destroy();
}

// The ZrISettings operations are called by hosts that cannot catch C++ exceptions: a failure is
// logged and answered as a missing value.
void ZrSettings::readStringSetting(const ZrString &name, ZrString &value)
{
    // The fallback is assigned too, so after a failure the caller's former text is replaced by an
    // empty one.
    value = ZrGuardedCall(s_logger, "ZrSettings::readStringSetting", QString(), [&] { return readString(name); });
}

int ZrSettings::readIntSetting(const ZrString &name)
{
    return ZrGuardedCall(s_logger, "ZrSettings::readIntSetting", 0, [&] { return readInt(name, 0); });
}

int ZrSettings::readBoolSetting(const ZrString &name)
{
    // Answers exactly 1 or 0, while writeBoolSetting takes any value other than 0 as true.
    return ZrGuardedCall(s_logger, "ZrSettings::readBoolSetting", 0, [&] { return readBool(name) ? 1 : 0; });
}

double ZrSettings::readDoubleSetting(const ZrString &name)
{
    return ZrGuardedCall(s_logger, "ZrSettings::readDoubleSetting", 0.0, [&] { return readDouble(name); });
}

void ZrSettings::writeStringSetting(const ZrString &name, const ZrString &value)
{
    ZrGuardedCall(s_logger, "ZrSettings::writeStringSetting", [&] { writeString(name, value); });
}

void ZrSettings::writeIntSetting(const ZrString &name, int value)
{
    ZrGuardedCall(s_logger, "ZrSettings::writeIntSetting", [&] { writeInt(name, value); });
}

void ZrSettings::writeBoolSetting(const ZrString &name, int value)
{
    ZrGuardedCall(s_logger, "ZrSettings::writeBoolSetting", [&] { writeBool(name, value != 0); });
}

void ZrSettings::writeDoubleSetting(const ZrString &name, double value)
{
    ZrGuardedCall(s_logger, "ZrSettings::writeDoubleSetting", [&] { writeDouble(name, value); });
}

namespace {

// Copies the text with its terminating zero, hence size + 1; QByteArray keeps that zero behind its
// data. The memory comes from malloc and must be released with free, not delete. Null when the
// allocation fails.
char *duplicate(const QByteArray &text)
{
    char *copy = static_cast<char *>(std::malloc(static_cast<size_t>(text.size()) + 1));
    if (copy)
        std::memcpy(copy, text.constData(), static_cast<size_t>(text.size()) + 1);
    return copy;
}

} // namespace

// The free functions take names as Latin-1. instance() is called inside the guarded lambda, so an
// exception from obtaining the object is caught like one from the read itself.
bool readBoolSetting(const char *name)
{
    return ZrGuardedCall(s_logger, "readBoolSetting", false,
                         [name] { return ZrSettings::instance()->readBool(QString::fromLatin1(name)); });
}

int readIntSetting(const char *name)
{
    return ZrGuardedCall(s_logger, "readIntSetting", 0,
                         [name] { return ZrSettings::instance()->readInt(QString::fromLatin1(name), 0); });
}

double readDoubleSetting(const char *name)
{
    return ZrGuardedCall(s_logger, "readDoubleSetting", 0.0,
                         [name] { return ZrSettings::instance()->readDouble(QString::fromLatin1(name)); });
}

void readStringSetting(const char *name, ZrString &value)
{
    value = ZrGuardedCall(s_logger, "readStringSetting", QString(),
                          [name] { return ZrSettings::instance()->readString(QString::fromLatin1(name)); });
}

void writeBoolSetting(const char *name, bool value)
{
    ZrGuardedCall(s_logger, "writeBoolSetting",
                  [=] { ZrSettings::instance()->writeBool(QString::fromLatin1(name), value); });
}

void writeIntSetting(const char *name, int value)
{
    ZrGuardedCall(s_logger, "writeIntSetting",
                  [=] { ZrSettings::instance()->writeInt(QString::fromLatin1(name), value); });
}

void writeDoubleSetting(const char *name, double value)
{
    ZrGuardedCall(s_logger, "writeDoubleSetting",
                  [=] { ZrSettings::instance()->writeDouble(QString::fromLatin1(name), value); });
}

void writeStringSetting(const char *name, const char *value)
{
    ZrGuardedCall(s_logger, "writeStringSetting", [=] {
        ZrSettings::instance()->writeString(QString::fromLatin1(name), QString::fromLatin1(value));
    });
}

// Walks three parallel arrays until names holds a null pointer, so names must end with one and the
// other two must be at least as long. Each recognised type puts a new malloc copy into values[i],
// which the caller has to free; the former pointer is overwritten, not released. The result is 0
// in every case.
int readMultipleSettings(char **names, char **types, char **values)
{
    for (int i = 0; names && names[i]; ++i) {
        // Only the first character of the type text counts, and it must be upper case. A null type
        // text gives 0 and ends in the default branch.
        const char type = types[i] ? types[i][0] : 0;
        switch (type) {
        case 'B':
            values[i] = duplicate(readBoolSetting(names[i]) ? "1" : "0");
            break;
        case 'D': {
            // Large enough for any double: the biggest has 309 digits before the point, and with
            // sign, point, six decimals and the terminator that makes 318 bytes.
            char buffer[512];
            // Six decimals are written, so 2.5 becomes "2.500000" and 0.0000001 becomes
            // "0.000000". The decimal sign follows the C locale.
            std::snprintf(buffer, sizeof buffer, "%f", readDoubleSetting(names[i]));
            values[i] = duplicate(buffer);
            break;
        }
        case 'I':
            values[i] = duplicate(QByteArray::number(readIntSetting(names[i])));
            break;
        case 'S': {
            ZrString value;
            // A failed read gives an empty text, as the other types give their defaults.
            ZrGuardedCall(s_logger, "readMultipleSettings", [&] { readStringSetting(names[i], value); });
            // Cuts the text to 512 characters, which makes at most 513 bytes with the terminator.
            // Characters outside Latin-1 cannot be represented and are lost.
            values[i] = duplicate(value.left(512).toLatin1());
            break;
        }
        // An unknown type leaves values[i] untouched, so callers should preset the array to null
        // to recognise such entries.
        default:
            break;
        }
    }
    return 0;
}

// The counterpart of readMultipleSettings with the same array rules, but the texts in values are
// only read and stay with the caller. Entries of unknown type are skipped.
void writeMultipleSettings(char **names, char **types, char **values)
{
    for (int i = 0; names && names[i]; ++i) {
        const char type = types[i] ? types[i][0] : 0;
        // A null entry is replaced so that the conversions below do not receive a null pointer.
        const char *value = values[i] ? values[i] : "";
        switch (type) {
        case 'B': {
            const QByteArray text(value);
            // Accepts the "1" that readMultipleSettings produces, and "on" in any case. Other
            // texts, "T" and "true" included, store false.
            const bool on = text == "1" || text.compare("ON", Qt::CaseInsensitive) == 0;
            writeBoolSetting(names[i], on);
            break;
        }
        case 'D':
            // atof gives 0 for a text that does not start with a number, and atoi below does the
            // same, so such a text overwrites the setting with 0. Reading stops at the first
            // character that does not fit: "12abc" gives 12.
            writeDoubleSetting(names[i], std::atof(value));
            break;
        case 'I':
            writeIntSetting(names[i], std::atoi(value));
            break;
        case 'S':
            writeStringSetting(names[i], value);
            break;
        default:
            break;
        }
    }
}

void setProjectContext(int id)
{
    ZrSettings::instance()->setProjectContext(id);
}

void setProjectContext(char *path)
{
    // The path is decoded with the system's local 8-bit encoding, unlike the setting names above,
    // which are Latin-1.
    ZrSettings::instance()->setProjectContextFromPath(QString::fromLocal8Bit(path));
}
