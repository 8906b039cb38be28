/*
 * Declares the filters that replace texts of a material import by ids and codes. A filter
 * overrides translate when one value becomes another, or setStatementParams when it binds
 * parameters itself. The statements are owned by the filters and stay null until initialize has
 * run, so no value may be passed in before. The caches live as long as their filter and are not
 * shared between filters. Supplier and main category also act as base classes, which is why their
 * statements and caches are protected.
 */
#pragma once

#include "ZrBaseExport.h"

#include "ZrCsvImportFilters.h"
#include "ZrSqlStatement.h"
#include "ZrSqlVariantList.h"

#include <QMap>
#include <QString>

#include <memory>


// The standard filters of material imports. Look-ups compare texts ignoring case; missing master
// data is created on the run's transaction. An empty text binds null (the unit filter binds it as
// it is and creates nothing).
namespace ZrCsvImportFiltersImpl {

// Creates nothing, unlike most of its neighbours: a text that matches no group is bound as it
// came.
class ZRBASE_EXPORT ZrMdMatPrice_DiscountGroup : public ZrCsvImportFilter
{
    Q_OBJECT

public:
    using ZrCsvImportFilter::ZrCsvImportFilter;

    ZrSqlVariant translate(const QStringList &line, const ZrSqlVariant &value) override;
    QString internalName() const override;
    QString displayName() const override;
    void initialize(QMap<QString, QSet<QString>> &requests) override;

private:
    std::unique_ptr<ZrSqlStatement> m_lookupStatement;
};

class ZRBASE_EXPORT ZrMdMatPrice_IdSupplier : public ZrCsvImportFilter
{
    Q_OBJECT

public:
    using ZrCsvImportFilter::ZrCsvImportFilter;

    ZrSqlVariant translate(const QStringList &line, const ZrSqlVariant &value) override;
    QString internalName() const override;
    QString displayName() const override;
    void initialize(QMap<QString, QSet<QString>> &requests) override;
    // Asked only when a new supplier record is written; true also stores the name as the
    // manufacturer's short name.
    virtual bool isManufacturer() const;
    virtual int supNo() const;

protected:
    // Any select put here has to take the name as its only parameter and return the address id in
    // the first column, since translate relies on both.
    std::unique_ptr<ZrSqlStatement> m_lookupStatement;
    std::unique_ptr<ZrSqlStatement> m_addressInsert;
    std::unique_ptr<ZrSqlStatement> m_supplierInsert;
    // Upper-case name to add_main id, for found and created addresses alike.
    QMap<QString, int> m_idCache;
};

// Differs from its base in the select and in marking new records as manufacturers. It may also
// pass an address id straight through, depending on the ManufacturerByShortText parameter.
class ZRBASE_EXPORT ZrMdMaterial_IdManufact : public ZrMdMatPrice_IdSupplier
{
    Q_OBJECT

public:
    using ZrMdMatPrice_IdSupplier::ZrMdMatPrice_IdSupplier;

    ZrSqlVariant translate(const QStringList &line, const ZrSqlVariant &value) override;
    QString internalName() const override;
    QString displayName() const override;
    void initialize(QMap<QString, QSet<QString>> &requests) override;
    bool isManufacturer() const override;
    int supNo() const override;
};

class ZRBASE_EXPORT ZrMdMatPrice_MainCategory : public ZrCsvImportFilter
{
    Q_OBJECT

public:
    // Reads the catalogue list from the filter parameters, so IdCatalogList has to be set before
    // the filter is constructed; an unset one gives 0.
    ZrMdMatPrice_MainCategory(ZrCsvImport &import, ZrSqlDatabase &database, const QString &fileName);

    ZrSqlVariant translate(const QStringList &line, const ZrSqlVariant &value) override;
    QString internalName() const override;
    QString displayName() const override;
    void initialize(QMap<QString, QSet<QString>> &requests) override;
    // Has to fill m_lookupStatement with a select that takes the catalogue list as parameter 0 and
    // the name as parameter 1.
    virtual void prepareSelect();
    // Binds look-up parameters from index 2 on; called before each execution of the look-up.
    virtual void bindExtraParams(const QStringList &line);
    virtual QString resultFromRow(const ZrSqlVariantList &row);
    // Called only after the look-up found nothing. An override has to bind parameters 0 and 1 of
    // m_categoryInsert and must not execute it, as the caller does that after binding the rest.
    virtual QString createCategory(const QString &text, const QStringList &line);

protected:
    std::unique_ptr<ZrSqlStatement> m_lookupStatement;
    std::unique_ptr<ZrSqlStatement> m_categoryInsert;
    int m_catalogListId = 0;
    QMap<QString, QString> m_shortCache;
};

class ZRBASE_EXPORT ZrMdMatPrice_SubCategory : public ZrMdMatPrice_MainCategory
{
    Q_OBJECT

public:
    ZrMdMatPrice_SubCategory(ZrCsvImport &import, ZrSqlDatabase &database, const QString &fileName);

    QString internalName() const override;
    QString displayName() const override;
    void prepareSelect() override;
    void bindExtraParams(const QStringList &line) override;
    QString resultFromRow(const ZrSqlVariantList &row) override;
    QString createCategory(const QString &text, const QStringList &line) override;

private:
    // The code of the line's main category, or null without one.
    ZrSqlVariant mainCategory(const QStringList &line);

    std::unique_ptr<ZrSqlStatement> m_mainLookup;
    // Upper-case cell text to main category code. Texts that matched no name are kept too, mapped
    // to themselves.
    QMap<QString, QString> m_mainCache;
    // Index into the line, counted from 0. A negative index, or one past the end of the line,
    // means no main category; an unset parameter gives 0, the first column.
    int m_mainCategoryColumn = 0;
};

class ZRBASE_EXPORT ZrMdMaterial_IdCatalog : public ZrCsvImportFilter
{
    Q_OBJECT

public:
    using ZrCsvImportFilter::ZrCsvImportFilter;

    ZrSqlVariant translate(const QStringList &line, const ZrSqlVariant &value) override;
    QString internalName() const override;
    QString displayName() const override;
    void initialize(QMap<QString, QSet<QString>> &requests) override;

private:
    std::unique_ptr<ZrSqlStatement> m_lookupStatement;
    std::unique_ptr<ZrSqlStatement> m_catalogInsert;
    int m_catalogListId = 0;
    // The last sort number in use. It is read from the database once, in initialize, and then
    // counted up here for each new node.
    int m_sortCounter = 0;
    QMap<QString, int> m_idCache;
};

class ZRBASE_EXPORT ZrMdMaterial_Unit : public ZrCsvImportFilter
{
    Q_OBJECT

public:
    using ZrCsvImportFilter::ZrCsvImportFilter;

    ZrSqlVariant translate(const QStringList &line, const ZrSqlVariant &value) override;
    QString internalName() const override;
    QString displayName() const override;
    void initialize(QMap<QString, QSet<QString>> &requests) override;

private:
    std::unique_ptr<ZrSqlStatement> m_lookupStatement;
    std::unique_ptr<ZrSqlStatement> m_unitInsert;
    // Used as a set of known unit names; the ids in it are not read.
    QMap<QString, int> m_idCache;
};

// Overrides setStatementParams and not translate, because one text such as an amount with a
// currency sign fills two parameters.
class ZRBASE_EXPORT ZrMdMatPrice_Price : public ZrCsvImportFilter
{
    Q_OBJECT

public:
    using ZrCsvImportFilter::ZrCsvImportFilter;

    bool setStatementParams(const QStringList &line, ZrCsvImportFilterParamMode mode, ZrCsvImportDbInfo &info,
                            ZrCsvImportDbTable &table, const ZrCsvImportDbField &field,
                            const ZrSqlVariant &value) override;
    QString internalName() const override;
    QString displayName() const override;
    void initialize(QMap<QString, QSet<QString>> &requests) override;

private:
    std::unique_ptr<ZrSqlStatement> m_lookupStatement;
};

} // namespace ZrCsvImportFiltersImpl
