#pragma once

#include "ZrBaseExport.h"

#include "ZrDbStructure.h"
#include "ZrTransField.h"
#include "ZrTransTable.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

class ZrCsvReader;
class ZrSqlDatabase;
class ZrSqlStatement;
class ZrSqlTransaction;

struct ZRBASE_EXPORT ZrCsvImportMapping
{
    QString dbField;
    bool fixed = false;
    bool insertOnly = false;
    QString fixedValue;
};

struct ZRBASE_EXPORT ZrCsvImportError
{
    quint32 errorLine = 0;
    qint32 errorKind = 0;
    QString message;
};

Q_DECLARE_METATYPE(ZrCsvImportError)

// The statement a filter binds a value to.
enum class ZrCsvImportFilterParamMode { Select = 0, Update = 1, Insert = 2 };

class ZrCsvImportDbField;

// A table of one import run with its statements; parent does not own.
class ZRBASE_EXPORT ZrCsvImportDbTable : public ZrTransTable
{
public:
    ZrCsvImportDbTable() = default;
    explicit ZrCsvImportDbTable(const ZrTransTable &table) : ZrTransTable(table) {}

    ZrCsvImportDbTable *parent = nullptr;
    QString parentRefField;
    std::shared_ptr<ZrSqlStatement> selectStatement;
    std::shared_ptr<ZrSqlStatement> updateStatement;
    std::shared_ptr<ZrSqlStatement> insertStatement;
    int currentId = 0;
    int updateParamCount = 0;
    QList<std::shared_ptr<ZrCsvImportDbField>> fields;
};

// A field of one import run. The indexes are 1-based parameter positions, 0 when the field is
// not in that statement; updateIndex -1 marks an insert-only field.
class ZRBASE_EXPORT ZrCsvImportDbField : public ZrTransField
{
public:
    ZrCsvImportDbField() = default;
    explicit ZrCsvImportDbField(const ZrTransField &field) : ZrTransField(field) {}

    int column = -1;
    ZrCsvImportDbTable *table = nullptr;
    int selectIndex = 0;
    int updateIndex = 0;
    int insertIndex = 0;
    bool fixed = false;
    QString fixedValue;
    bool isKey = false;
    bool isValue = false;
    bool filterField = false;
    bool insertOnly = false;
};

// What one run knows of its tables and fields; handed to the filters.
class ZRBASE_EXPORT ZrCsvImportDbInfo
{
public:
    explicit ZrCsvImportDbInfo(ZrSqlDatabase &database);
    ~ZrCsvImportDbInfo();
    ZrCsvImportDbInfo(const ZrCsvImportDbInfo &) = delete;
    ZrCsvImportDbInfo &operator=(const ZrCsvImportDbInfo &) = delete;

    std::shared_ptr<ZrCsvImportDbField> fieldById(int fieldId) const;
    // Resolved once per specifier and run.
    std::shared_ptr<ZrCsvImportDbField> findField(const QString &specifier);

    QList<std::shared_ptr<ZrCsvImportDbTable>> tables;
    QList<std::shared_ptr<ZrCsvImportDbField>> fields;
    ZrDbStructure structure;

private:
    QHash<QString, int> m_resolved;
};

// One resolved field specifier on its way into the run.
struct ZrCsvImportEntry
{
    ZrCsvImportDbTable table;
    ZrCsvImportDbField field;
    QString columnName;
    bool isKey = false;
    bool filterField = false;
    bool fixed = false;
    bool insertOnly = false;
    QString fixedValue;
};

// Imports the data lines of an open CSV reader into related tables: each table's rows that match
// its key fields are updated, otherwise a row is inserted. A run is one transaction, committed
// after the last line; any failure leaves the tables as they were. Table, field and generator
// names come from the catalogue and must be plain identifiers.
class ZRBASE_EXPORT ZrCsvImport : public QObject
{
    Q_OBJECT

public:
    ZrCsvImport(ZrCsvReader &reader, ZrSqlDatabase *database, QObject *parent = nullptr);
    ~ZrCsvImport() override;

    void setDatabase(ZrSqlDatabase &database);

    void mapField(const QString &column, const QString &dbField);
    void setFixedValue(const QString &dbField, const QString &value, bool insertOnly = false);
    void setKeyField(const QString &dbField);
    void setFixedKeyField(const QString &dbField, const QString &value);

    void setFilterParam(const QString &name, const QVariant &value);
    QVariant filterParam(const QString &name) const;

    const QVector<ZrCsvImportError> &errors() const;

    static bool isPlainIdentifier(const QString &name);

signals:
    void progress(int aCurrent, int aTotal);
    void error(const ZrCsvImportError &aError);

public slots:
    bool import(int &aLines, int &aImported);
    bool import();

private:
    bool setError(const QString &message, unsigned int errorLine = 0, int errorKind = 1);
    bool resolveEntry(ZrDbStructure &structure, const ZrCsvImportMapping &mapping, const QString &columnName,
                      bool isKey, bool filterField, QMap<int, QList<ZrCsvImportEntry>> &entries);
    bool addTableAndField(ZrDbStructure &structure, int column, QList<std::shared_ptr<ZrCsvImportDbTable>> &tables,
                          QList<std::shared_ptr<ZrCsvImportDbField>> &fields, const ZrCsvImportEntry &entry);
    void createStatements(QList<std::shared_ptr<ZrCsvImportDbTable>> &tables, ZrSqlTransaction &transaction);
    static std::shared_ptr<ZrCsvImportDbTable> findTableById(const QList<std::shared_ptr<ZrCsvImportDbTable>> &tables,
                                                             int id);
    static std::shared_ptr<ZrCsvImportDbField> findFieldById(const QList<std::shared_ptr<ZrCsvImportDbField>> &fields,
                                                             int id);

    QMap<QString, ZrCsvImportMapping> m_mappings;
    QVector<ZrCsvImportMapping> m_keyFields;
    QMap<QString, QVariant> m_filterParams;
    ZrCsvReader &m_reader;
    ZrSqlDatabase *m_database;
    QVector<ZrCsvImportError> m_errors;
    int m_fixedCount = 0;
};
