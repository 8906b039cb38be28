/*
 * Gives typed access to named settings through one shared object, through the ZrISettings
 * interface and through plain functions. A setting has a type letter and a context letter, and its
 * value depends on the id set for that context, so a context needs its id before settings in it
 * can be read or written; the cache gives Global the id 0 itself. ZrSettings points to a
 * ZrSettingsCache, which runs the SQL, keeps values in memory and signals changes found in the
 * database.
 */
#pragma once

#include "ZrBaseExport.h"

#include "ZrClassInfo.h"
#include "ZrDatabaseSingleton.h"
#include "ZrISettings.h"
#include "ZrNeoSqlDatabaseConnectionSettings.h"
#include "ZrSqlVariant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class ZrSettings;
class ZrSettingsCache;
class ZrString;
// Keeps units that include this header from instantiating the singleton themselves; they link to
// the one instantiation exported by the library and so share its instance.
extern template class ZRBASE_EXPORT ZrSingleton<ZrSettings>;

// The settings kept in the data database: typed reads and writes by dotted name in the context
// each setting belongs to. Built while no data connection exists, the object is detached: reads
// give null (readInt its default), writes false, and no SQL runs.
class ZRBASE_EXPORT ZrSettings : public ZrDatabaseSingleton<ZrSettings>, public ZrISettings
{
    Q_OBJECT
    friend class ZrSingleton<ZrSettings>;
    ZR_DECLARE_CLASSINFO(ZrSettings)

public:
    // The letters are stored in sys_setting_names.type and compared when read back, so changing
    // one would leave existing rows with a type the cache no longer knows.
    enum Type { Bool = 'B', Double = 'D', Int = 'I', Binary = 'R', String = 'S' };
    // The letters are stored as the location of a setting and are also part of the event names:
    // Project with id 12 listens to setting_changed_P_12. Stored rows and event names both depend
    // on them.
    enum Context { Global = 'G', Project = 'P', User = 'U', VideoResolution = 'V', Workstation = 'W' };

    static const QString BOOL_TRUE;
    static const QString BOOL_FALSE;

    // Works on the database of the given settings; change events only with a data connection.
    explicit ZrSettings(const ZrNeoSqlDatabaseConnectionSettings &settings);
    ~ZrSettings() override;

    QString readString(const QString &name);
    int readInt(const QString &name, int defaultValue);
    double readDouble(const QString &name);
    bool readBool(const QString &name);
    QByteArray readBinary(const QString &name);

    bool writeString(const QString &name, const QString &value);
    bool writeInt(const QString &name, int value);
    bool writeDouble(const QString &name, double value);
    bool writeBool(const QString &name, bool value);
    bool writeBinary(const QString &name, const QByteArray &value);

    static void write(const QString &name, int value);
    // Without this overload an unsigned argument would be ambiguous, as it converts equally well
    // to int, double and bool.
    static void write(const QString &name, unsigned int value);
    static void write(const QString &name, double value);
    // Needed for string literals: without it the built-in conversion from pointer to bool would
    // win over the one to QString, and the text would be written as a boolean.
    static void write(const QString &name, const char *value);
    static void write(const QString &name, const QString &value);
    static void write(const QString &name, const QByteArray &value);
    static void write(const QString &name, bool value);

    void useSetting(const QString &name, Context context, const QString &defaultValue, const QString &description);
    void useSetting(const QString &name, Context context, const QByteArray &defaultValue,
                    const QString &description);
    void useSetting(const QString &name, Context context, int defaultValue, const QString &description);
    void useSetting(const QString &name, Context context, double defaultValue, const QString &description);
    void useSetting(const QString &name, Context context, bool defaultValue, const QString &description);

    void setUserContext(int id);
    void setWorkstationContext(int id);
    void setProjectContext(int id);
    void setVideoResolutionContext(int id);
    int getUserContext() const;
    int getWorkstationContext() const;
    int getProjectContext() const;
    int getVideoResolutionContext() const;
    void clearContexts();
    void setProjectContextFromPath(const QString &path);

    void setCache(bool enabled);
    void lockUpdates();
    void unlockUpdates();
    bool clearSetting(const QString &name);

    // Gives out the member itself, so the result is null until a cache has been assigned.
    ZrSettingsCache *cache() const { return m_cache; }
    bool isDetached() const;

    static void copyGroup(int first, Context context, int second, int third);
    static QStringList GetGeometrySettingNames();

    // ZrISettings. deleteObject ends the singleton instead of deleting it under its owner.
    void deleteObject() override;
    void readStringSetting(const ZrString &name, ZrString &value) override;
    int readIntSetting(const ZrString &name) override;
    int readBoolSetting(const ZrString &name) override;
    double readDoubleSetting(const ZrString &name) override;
    void writeStringSetting(const ZrString &name, const ZrString &value) override;
    void writeIntSetting(const ZrString &name, int value) override;
    void writeBoolSetting(const ZrString &name, int value) override;
    void writeDoubleSetting(const ZrString &name, double value) override;

signals:
    void settingChanged(const QString &aName, const ZrSqlVariant &value);

public slots:
    void destroy() override;

private:
    // Private, so that outside code cannot make a second default instance; the befriended
    // ZrSingleton can still reach it.
    ZrSettings();
    ZrSqlVariant read(const QString &name);

    ZrSettingsCache *m_cache = nullptr;
};

// Plain functions for hosts: names and string values are Latin-1.
extern "C" {
// C linkage allows no overloads, which is why the value type is part of each function name in this
// block.
ZRBASE_EXPORT bool readBoolSetting(const char *name);
ZRBASE_EXPORT int readIntSetting(const char *name);
ZRBASE_EXPORT double readDoubleSetting(const char *name);
ZRBASE_EXPORT void writeBoolSetting(const char *name, bool value);
ZRBASE_EXPORT void writeIntSetting(const char *name, int value);
ZRBASE_EXPORT void writeDoubleSetting(const char *name, double value);
ZRBASE_EXPORT void writeStringSetting(const char *name, const char *value);
ZRBASE_EXPORT int readMultipleSettings(char **names, char **types, char **values);
ZRBASE_EXPORT void writeMultipleSettings(char **names, char **types, char **values);
}
ZRBASE_EXPORT void readStringSetting(const char *name, ZrString &value);
// The two overloads share a name and therefore have to stand outside the extern "C" block.
ZRBASE_EXPORT void setProjectContext(int id);
ZRBASE_EXPORT void setProjectContext(char *path);
