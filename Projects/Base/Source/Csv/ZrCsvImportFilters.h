#pragma once

#include "ZrBaseExport.h"

#include "ZrCsvImport.h"
#include "ZrSqlVariant.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class ZrDbStructure;
class ZrSqlDatabase;
class ZrSqlStatement;
class ZrSqlTransaction;

// Binds one value of an import line to its statement parameter; the default binds it unchanged.
// Filters work on the run's transaction, which the registry hands them, and commit nothing.
class ZRBASE_EXPORT ZrCsvImportFilter : public QObject
{
    Q_OBJECT

public:
    ZrCsvImportFilter(ZrCsvImport &import, ZrSqlDatabase &database, const QString &fileName);
    ~ZrCsvImportFilter() override;

    virtual ZrSqlVariant translate(const QStringList &line, const ZrSqlVariant &value);
    virtual bool setStatementParams(const QStringList &line, ZrCsvImportFilterParamMode mode, ZrCsvImportDbInfo &info,
                                    ZrCsvImportDbTable &table, const ZrCsvImportDbField &field,
                                    const ZrSqlVariant &value);
    virtual QString internalName() const;
    virtual QString displayName() const;
    // Adds table name -> field names the filter needs in the statements.
    virtual void initialize(QMap<QString, QSet<QString>> &requests);

    void setDbField(const QString &specifier);
    QString dbField() const { return m_dbField; }
    void setTransaction(ZrSqlTransaction *transaction) { m_transaction = transaction; }

protected:
    static int getParamIndex(ZrCsvImportFilterParamMode mode, const ZrCsvImportDbField &field);
    static std::shared_ptr<ZrSqlStatement> findStatement(ZrCsvImportFilterParamMode mode,
                                                         const ZrCsvImportDbTable &table);
    // The run's transaction; throws std::logic_error without one.
    ZrSqlTransaction &transaction() const;
    // A statement prepared on the run's transaction.
    std::unique_ptr<ZrSqlStatement> prepare(const QString &sql) const;

    ZrCsvImport &m_import;
    ZrSqlDatabase &m_database;
    QString m_fileName;

private:
    QString m_dbField;
    ZrSqlTransaction *m_transaction = nullptr;
};

using ZrCsvImportFilterFactory = ZrCsvImportFilter *(*)(ZrCsvImport &import, ZrSqlDatabase &database,
                                                        const QString &fileName);

struct ZrCsvImportFilterSlot
{
    ZrCsvImportFilter *filter = nullptr;
    bool enabled = true;
};

// The filters of one import run by field id: those of the process-wide registration table, then
// the standard material filters. Dispatches each value to the enabled filters of its field or to
// the default filter.
class ZRBASE_EXPORT ZrCsvImportFilters
{
public:
    ZrCsvImportFilters(ZrCsvImport &import, ZrSqlDatabase &database, const QString &fileName,
                       ZrSqlTransaction &transaction);
    virtual ~ZrCsvImportFilters();
    ZrCsvImportFilters(const ZrCsvImportFilters &) = delete;
    ZrCsvImportFilters &operator=(const ZrCsvImportFilters &) = delete;

    // These throw std::runtime_error when the specifier does not resolve.
    void registerFilter(const QString &specifier, ZrCsvImportFilterFactory factory, bool disabled);
    static void registerFilter(ZrDbStructure &structure, const QString &specifier, ZrCsvImportFilterFactory factory,
                               bool disabled);
    static void registerFilter(ZrSqlDatabase &database, const QString &specifier, ZrCsvImportFilterFactory factory,
                               bool disabled);

    bool enableFilter(const QString &name);
    QMap<QString, QSet<QString>> initializeFilters(int fieldId);
    bool setStatementParams(const QStringList &line, int fieldId, ZrCsvImportFilterParamMode mode,
                            ZrCsvImportDbInfo &info, ZrCsvImportDbTable &table, const ZrCsvImportDbField &field,
                            const ZrSqlVariant &value);

    QVector<ZrCsvImportFilterSlot> filtersOf(int fieldId) const { return m_filters.value(fieldId); }

private:
    void registerStandardFilters();
    void addFilter(ZrDbStructure &structure, const QString &specifier, ZrCsvImportFilterFactory factory,
                   bool disabled);

    ZrCsvImport &m_import;
    ZrSqlDatabase &m_database;
    QString m_fileName;
    ZrSqlTransaction &m_transaction;
    ZrCsvImportFilter m_defaultFilter;
    QMap<int, QVector<ZrCsvImportFilterSlot>> m_filters;
};
