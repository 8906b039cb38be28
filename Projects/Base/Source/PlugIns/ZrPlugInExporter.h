#pragma once

#include "ZrBaseExport.h"

#include "Ibpp.h"
#include "ZrPlugInFile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUuid>

class ZrPlugInExporter;
class ZrProgMeter;

enum ZrKeyType { ForeignKey = 0, ReferencingKey = 1, BlindKey = 2 };

// The ids of one database table already written, shared by every section of that name.
class ZRBASE_EXPORT ZrExportRecords
{
public:
    QString name;
    QSet<qint64> writtenIds;
};

class ZrExportTable;

// A relation along which rows pull in further rows (or, for a blind key, are only described).
class ZRBASE_EXPORT ZrExportKey
{
public:
    ZrExportKey(ZrExportTable *ownTable, ZrKeyType type);

    // "OWN=TABLE.COLUMN [WHERE condition]"; throws ZrError for an own column named ID.
    void parse(const QString &definition);
    IBPP::Statement prepareStatement();
    // Writes the rows related to each row of the parent statement, then follows their keys.
    void follow(ZrPlugInFile &file, IBPP::Statement &parent, int &depth);
    void writeHeaderTo(ZrPlugInFile &file);
    // Adds the id; true when it was there already.
    bool markExpanded(qint64 id);

    ZrExportTable *ownTable;
    ZrExportTable *referencedTable = nullptr;
    ZrKeyType type;
    QString referencedTableName;
    QString referencedColumn;
    QString ownTableName;
    QString ownColumn;
    QString condition;
    QSet<qint64> expandedIds;
};

// One [TABLE] section of an export definition.
class ZRBASE_EXPORT ZrExportTable
{
public:
    ZrExportTable(ZrPlugInExporter *exporter, short index);

    // A line of the section other than NAME and the key lines; false for an unknown key.
    bool setKeyValue(const QString &key, const QString &value);
    void setName(const QString &name, ZrExportRecords *records);
    void buildSelectText();
    void writeHeaderTo(ZrPlugInFile &file);
    int writeMainRecords(ZrPlugInFile &file);
    // 0, or 1 after an error inside the row, which was shown to the user.
    int writeRecord(ZrPlugInFile &file, IBPP::Statement &statement);
    void writeSubTables(ZrPlugInFile &file, IBPP::Statement &statement, int &depth);
    // Adds the id to the record set; true when it was there already.
    bool markWritten(qint64 id);
    // Prepares the main statement (made on first use) with the text.
    void prepareMain(const QString &sql);

    bool evaluateColumnFunction(const QString &constant, ZrPlugInFile &file,
                                IBPP::Statement &statement, int column);
    void collectSymbolReference(IBPP::Statement &statement);
    void collectCabinetSymbols(IBPP::Statement &statement);

    ZrPlugInExporter *exporter;
    short index;
    ZrExportRecords *records = nullptr;
    bool setColumnsActive = true;
    bool isStartTable = false;
    IBPP::Statement mainStatement;
    IBPP::Blob blob;
    QList<ZrExportKey *> keys;
    QHash<QString, QString> uniqueKeys;
    QHash<QString, QString> setColumns;
    QHash<QString, QString> addOnColumns;
    QString name;
    QString selectText;
    QString whereText;
    QString filter;
    QString function;
    QString restriction;
};

// Writes the rows an export definition names into a plug-in data file. The file is written
// under a temporary name in the destination folder and renamed over the plug-in file only when
// the whole export succeeded.
class ZRBASE_EXPORT ZrPlugInExporter
{
public:
    explicit ZrPlugInExporter(IBPP::Database database);
    virtual ~ZrPlugInExporter();
    ZrPlugInExporter(const ZrPlugInExporter &) = delete;
    ZrPlugInExporter &operator=(const ZrPlugInExporter &) = delete;

    // 0 on success, 1 after an error that was shown to the user.
    int execute(const QString &definitionFile, const QString &plugInFile, qint64 catalogId,
                const QString &catalogName, QString headerKey);

    void setProgMeter(ZrProgMeter *meter) { m_progMeter = meter; }
    void notify(const QString &text);
    void progMeter();
    void incRecCount() { ++m_recordCount; }
    int recordCount() const { return m_recordCount; }

    IBPP::Database database() const { return m_database; }
    IBPP::Transaction transaction() const { return m_transaction; }

    ZrExportTable *findTable(const QString &name) const;
    QString replaceVariables(const QString &text) const;
    void setVariable(const QString &name, const QString &value);

    qint64 getOriginalCatalogId(qint64 id, bool *found);
    QString getOriginalCatalogNumber(qint64 id, bool *found);
    bool getSalesPrice(int materialId, double *price);

    void addFileToAddOn(const QByteArray &source, const QByteArray &target);
    int addFileToAddOn(IBPP::Statement &statement, int column, const QString &target);
    // The source and target of every file collected for the add-on package, in order.
    const QList<QPair<QByteArray, QByteArray>> &addOnFiles() const { return m_addOnFiles; }

    QUuid guid() const { return m_guid; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QString group() const { return m_group; }
    bool switchable() const { return m_switchable; }
    const QList<ZrExportTable *> &tables() const { return m_tables; }
    const QList<ZrExportKey *> &keys() const { return m_keys; }

    // The column's type code in the table header: 1024 for a flag column, else by its type.
    short columnTypeCode(IBPP::Statement &statement, int column, const QString &table);
    // Prepares the text in the database's character set.
    void prepare(IBPP::Statement &statement, const QString &sql) const;

    // Splits a definition line into key and value; false for a comment or an empty line.
    static bool splitDefinitionLine(const QString &line, QString &key, QString &value);

protected:
    // Shows an error to the user; a headless caller puts it elsewhere.
    virtual void showWarning(const QString &text);

    void parseFile(const QString &definitionFile);
    ZrExportTable *addTable(ZrExportTable *table);
    bool addProperty(const QString &key, const QString &value);
    bool addForeignKey(ZrExportTable *table, const QString &definition, ZrKeyType type);
    ZrExportRecords *findRecords(const QString &name);
    void reportStatistic() { }
    void attachForeignKeys();
    void genTableSql();
    int writePlugIn();
    int writePlugInHeader();
    void writeTableHeader();
    int writeContent();
    int writeCatalogs();
    void writeNumRecords();
    void writeStringTable();
    void writeAddOn();
    void createAddOnDefinition();
    // The plug-in file's folder and base name: the add-on files are this + ".def", ".adn", ".add".
    QString addOnBase() const;
    void addCatalogToWrite(qint64 id);

private:
    friend class ZrExportTable;
    void discardTemporaryFile();
    void releaseStatements();

    int m_recordCount = 0;
    qint64 m_catalogId = 0;
    ZrProgMeter *m_progMeter = nullptr;
    QString m_plugInFileName;
    QString m_temporaryFileName;
    QString m_catalogName;
    QString m_headerKey;
    QList<int> m_catalogsToWrite;
    QList<ZrExportTable *> m_tables;
    QList<ZrExportRecords *> m_recordSets;
    QList<ZrExportKey *> m_keys;
    QMap<QString, QString> m_variables;
    IBPP::Statement m_catalogIdStatement;
    IBPP::Statement m_catalogNumberStatement;
    IBPP::Statement m_salesPriceStatement;
    IBPP::Statement m_domainStatement;
    QList<QPair<QByteArray, QByteArray>> m_addOnFiles;
    int m_addOnDefinition = 0;
    ZrPlugInFile m_file;
    IBPP::Database m_database;
    IBPP::Transaction m_transaction;
    QUuid m_guid;
    QString m_name;
    QString m_description;
    QString m_group;
    bool m_switchable = true;
};

// Exports a plug-in "<destination>/<catalogue name>.pli" from the database of the connection
// string (8-bit texts are Windows-1252, paths UTF-8). 0 on success; -1 no connection, -2 a
// database error, -3 a failed export, -4 no definition file, -5 no destination folder or a
// catalogue name that is no plain file name.
extern "C" ZRBASE_EXPORT int ExportPlugIn(const char *connectionString, const char *definitionFile,
                                          int catalogId, const char *destinationDirectory,
                                          const char *headerKey, const char *catalogName);
