/*
 * Turns texts from a material CSV into the ids and codes the database stores. The initialize
 * methods prepare the statements on the run's transaction, so they have to run before the first
 * value arrives. The filters that create master data share one path: empty check, cache keyed by
 * upper-case text, look-up, and an insert if nothing was found. The manufacturer filter reuses the
 * supplier path with another select, and the sub category filter reuses the main category path by
 * overriding four of its steps. The price filter binds statement parameters itself instead of
 * returning one value.
 */
#include "ZrCsvImportFiltersImpl.h"

#include "ZrMoneyHelpers.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

#include <stdexcept>

namespace ZrCsvImportFiltersImpl {

namespace {

// A filter parameter as text; unset gives an empty text.
ZrSqlVariant textParam(const ZrCsvImport &import, const char *name)
{
    // An unset parameter is an invalid QVariant, whose toString is empty, so the columns filled
    // from here get an empty text and not null.
    return ZrSqlVariant(import.filterParam(QLatin1String(name)).toString());
}

} // namespace

// Discount groups.

ZrSqlVariant ZrMdMatPrice_DiscountGroup::translate(const QStringList &line, const ZrSqlVariant &value)
{
    Q_UNUSED(line)
    if (value.isNull() || value.asString().isEmpty())
        return ZrSqlVariant();
    // Nothing is cached here: each value that is not empty costs one query on the statement
    // prepared by initialize.
    m_lookupStatement->setParam(0, value);
    m_lookupStatement->executeWaiting();
    ZrSqlVariantList row;
    if (m_lookupStatement->fetchRow(row))
        return ZrSqlVariant(row.at(0).asString());
    // No group has this text as its full name, so the value goes through as it came. A file may
    // therefore hold short names already: with a group R1 named Rohre, the text "rohre" gives R1
    // by look-up, and "R1" stays R1 because no full name matches it.
    return value;
}

QString ZrMdMatPrice_DiscountGroup::internalName() const
{
    return QStringLiteral("FindDiscountGroup");
}

QString ZrMdMatPrice_DiscountGroup::displayName() const
{
    return tr("Resolve full discount groups names to shortnames");
}

void ZrMdMatPrice_DiscountGroup::initialize(QMap<QString, QSet<QString>> &requests)
{
    Q_UNUSED(requests)
    m_lookupStatement = prepare(QStringLiteral("select discountgroup from md_discountgroups where upper(text)=upper(?)"));
}

// Suppliers: an unknown name becomes an address with a supplier record.

ZrSqlVariant ZrMdMatPrice_IdSupplier::translate(const QStringList &line, const ZrSqlVariant &value)
{
    Q_UNUSED(line)
    const QString text = value.asString();
    // Null and empty texts both end here, so a line without a supplier never creates an address.
    if (value.isNull() || text.isEmpty())
        return ZrSqlVariant();
    // The look-up compares with upper(), so the cache key is folded the same way: Meyer and MEYER
    // share one entry and lead to one address.
    const QString key = text.toUpper();
    const auto cached = m_idCache.constFind(key);
    if (cached != m_idCache.constEnd())
        return ZrSqlVariant(cached.value());

    int id = 0;
    m_lookupStatement->setParam(0, value);
    m_lookupStatement->executeWaiting();
    ZrSqlVariantList row;
    if (m_lookupStatement->fetchRow(row)) {
        id = row.at(0).asInt32(0);
    } else {
        // The id is drawn before the insert because two rows need it: the address takes it as its
        // own id, and the supplier record refers to it through id_main.
        id = m_database.genId(QStringLiteral("add_main_gen"), 1);
        m_addressInsert->setParam(0, ZrSqlVariant(id));
        m_addressInsert->setParam(1, textParam(m_import, "SupplierCountryCode"));
        m_addressInsert->setParam(2, textParam(m_import, "SupplierCountry"));
        m_addressInsert->setParam(3, ZrSqlVariant(supNo()));
        // The name goes into sortstring, the column the supplier look-up searches, and again into
        // name1 as parameter 7. Without it in sortstring, a later import would not find this
        // address and would create another.
        m_addressInsert->setParam(4, value);
        m_addressInsert->setParam(5, textParam(m_import, "SupplierMainGroup"));
        m_addressInsert->setParam(6, textParam(m_import, "SupplierSubGroup"));
        m_addressInsert->setParam(7, value);
        m_addressInsert->executeWaiting();
        // A virtual call, so the manufacturer filter decides this for itself while sharing the
        // rest of the method.
        const bool manufacturer = isManufacturer();
        m_supplierInsert->setParam(0, ZrSqlVariant(id));
        m_supplierInsert->setParam(1, ZrSqlVariant(manufacturer ? QStringLiteral("T") : QStringLiteral("F")));
        // Only a manufacturer gets a short name; for others the column stays null.
        // ZrMdMaterial_IdManufact searches this column, so the records it creates are found again
        // by the same name.
        m_supplierInsert->setParam(2, manufacturer ? value : ZrSqlVariant());
        m_supplierInsert->executeWaiting();
    }
    // Found and created ids are both kept, so further lines with this name need neither a query
    // nor an insert.
    m_idCache.insert(key, id);
    return ZrSqlVariant(id);
}

QString ZrMdMatPrice_IdSupplier::internalName() const
{
    return QStringLiteral("FindSupplierShortText");
}

QString ZrMdMatPrice_IdSupplier::displayName() const
{
    return tr("Find supplier by shorttext");
}

void ZrMdMatPrice_IdSupplier::initialize(QMap<QString, QSet<QString>> &requests)
{
    Q_UNUSED(requests)
    m_addressInsert = prepare(QStringLiteral(
        "insert into add_main(id, toplevel, usercreated, userlastchanged, countrycode, country, supno, sortstring, "
        "maingroup, subgroup, name1) values (?, 'T', 1, 1, ?, ?, ?, ?, ?, ?, ?)"));
    // The record's own id comes from a generator inside the SQL, since nothing here needs it
    // afterwards. The first parameter is therefore id_main, the id of the address, which has to be
    // inserted before.
    m_supplierInsert = prepare(QStringLiteral(
        "insert into add_supplier(id, id_main, usercreated, userlastchanged, issupplier, ismanufacturer, "
        "manufshortname) values (gen_id(add_supplier_gen, 1), ?, 1, 1, 'T', ?, ?)"));
    m_lookupStatement = prepare(QStringLiteral("select id from add_main where upper(sortstring)=upper(?)"));
}

// An unset parameter converts to false, so new suppliers are marked as manufacturers only when the
// run asks for it.
bool ZrMdMatPrice_IdSupplier::isManufacturer() const
{
    return m_import.filterParam(QStringLiteral("SupplierIsManufacturer")).toBool();
}

// Bound to the supno column of each address the supplier path creates. The manufacturer filter has
// its own override, so a change here does not reach it.
int ZrMdMatPrice_IdSupplier::supNo() const
{
    return 1;
}

// Manufacturers: by short name when asked to, else the CSV holds the address id.

ZrSqlVariant ZrMdMaterial_IdManufact::translate(const QStringList &line, const ZrSqlVariant &value)
{
    if (value.isNull() || value.asString().isEmpty())
        return ZrSqlVariant();
    // The inherited call runs on the select that initialize put in place for manufacturers, and it
    // creates the address and the supplier record for an unknown name. Without the parameter no
    // query is made and the value is bound as it is.
    if (m_import.filterParam(QStringLiteral("ManufacturerByShortText")).toBool())
        return ZrMdMatPrice_IdSupplier::translate(line, value);
    return value;
}

QString ZrMdMaterial_IdManufact::internalName() const
{
    return QStringLiteral("FindManufact");
}

QString ZrMdMaterial_IdManufact::displayName() const
{
    return tr("Find manufacturer");
}

void ZrMdMaterial_IdManufact::initialize(QMap<QString, QSet<QString>> &requests)
{
    // The base call comes first: it prepares both inserts but also the supplier select, which the
    // next statement replaces. In the other order the search by manufacturer short name would be
    // lost.
    ZrMdMatPrice_IdSupplier::initialize(requests);
    // Searches the supplier record but returns the id of its address, because the inherited
    // translate expects an add_main id in the first column.
    m_lookupStatement = prepare(QStringLiteral("select m.id from add_supplier s left join add_main m on m.id=s.id_main "
                                               "where upper(s.manufshortname)=upper(?)"));
}

// Does not depend on SupplierIsManufacturer. The inherited insert stores the short name only when
// this is true, and the look-up of this class needs that name to find the record again.
bool ZrMdMaterial_IdManufact::isManufacturer() const
{
    return true;
}

int ZrMdMaterial_IdManufact::supNo() const
{
    return 1;
}

// Main categories: a full name becomes its short code.

ZrMdMatPrice_MainCategory::ZrMdMatPrice_MainCategory(ZrCsvImport &import, ZrSqlDatabase &database,
                                                     const QString &fileName)
    : ZrCsvImportFilter(import, database, fileName)
    , m_catalogListId(import.filterParam(QStringLiteral("IdCatalogList")).toInt())
{
}

// Holds the steps that both category filters share. What differs lies in the virtual methods
// prepareSelect, bindExtraParams, resultFromRow and createCategory, so a change to the order of
// calls here affects both.
ZrSqlVariant ZrMdMatPrice_MainCategory::translate(const QStringList &line, const ZrSqlVariant &value)
{
    const QString text = value.asString();
    if (value.isNull() || text.isEmpty())
        return ZrSqlVariant();
    const QString key = text.toUpper();
    const auto cached = m_shortCache.constFind(key);
    if (cached != m_shortCache.constEnd())
        return ZrSqlVariant(cached.value());

    QString code;
    // Parameters 0 and 1 mean the same in both selects. bindExtraParams adds those a subclass has
    // placed after them, and has to do so before the statement is executed.
    m_lookupStatement->setParam(0, ZrSqlVariant(m_catalogListId));
    m_lookupStatement->setParam(1, value);
    bindExtraParams(line);
    m_lookupStatement->executeWaiting();
    ZrSqlVariantList row;
    if (m_lookupStatement->fetchRow(row)) {
        code = resultFromRow(row);
    } else {
        // createCategory binds insert parameters 0 and 1, the main and the sub category, and
        // returns the text for the line. The name and the catalogue list are bound here, and only
        // then is the row written.
        code = createCategory(text, line);
        m_categoryInsert->setParam(2, ZrSqlVariant(text));
        m_categoryInsert->setParam(3, ZrSqlVariant(m_catalogListId));
        m_categoryInsert->executeWaiting();
    }
    m_shortCache.insert(key, code);
    return ZrSqlVariant(code);
}

QString ZrMdMatPrice_MainCategory::internalName() const
{
    return QStringLiteral("FindMainCategory");
}

QString ZrMdMatPrice_MainCategory::displayName() const
{
    return tr("Resolve full main category names to shortnames");
}

void ZrMdMatPrice_MainCategory::initialize(QMap<QString, QSet<QString>> &requests)
{
    // prepareSelect is called from here and not from the constructor, where a virtual call would
    // not yet reach the sub category's version.
    Q_UNUSED(requests)
    prepareSelect();
    m_categoryInsert = prepare(QStringLiteral(
        "insert into md_categories(id, maincategory, category, text, id_cataloglist, usercreated, userlastchanged) "
        "values (gen_id(md_categories_gen, 1), ?, ?, ?, ?, 1, 1)"));
}

void ZrMdMatPrice_MainCategory::prepareSelect()
{
    // A main category is a row whose category column is empty or null. The select returns both
    // code columns, as the one for sub categories does, so resultFromRow only has to choose
    // between them.
    m_lookupStatement = prepare(QStringLiteral("select maincategory, category from md_categories where id_cataloglist=? "
                                               "and upper(text)=upper(?) and (category='' or category is null)"));
}

void ZrMdMatPrice_MainCategory::bindExtraParams(const QStringList &line)
{
    Q_UNUSED(line)
}

QString ZrMdMatPrice_MainCategory::resultFromRow(const ZrSqlVariantList &row)
{
    return row.at(0).asString();
}

QString ZrMdMatPrice_MainCategory::createCategory(const QString &text, const QStringList &line)
{
    Q_UNUSED(line)
    m_categoryInsert->setParam(0, ZrSqlVariant(text.toUpper()));
    m_categoryInsert->setParam(1, ZrSqlVariant());
    return text.left(3);
}

// Sub categories, looked up under the line's main category.

ZrMdMatPrice_SubCategory::ZrMdMatPrice_SubCategory(ZrCsvImport &import, ZrSqlDatabase &database,
                                                   const QString &fileName)
    : ZrMdMatPrice_MainCategory(import, database, fileName)
    , m_mainCategoryColumn(import.filterParam(QStringLiteral("MainCategoryColumn")).toInt())
{
}

QString ZrMdMatPrice_SubCategory::internalName() const
{
    return QStringLiteral("FindSubCategory");
}

QString ZrMdMatPrice_SubCategory::displayName() const
{
    return tr("Resolve full sub category names to shortnames");
}

void ZrMdMatPrice_SubCategory::prepareSelect()
{
    // Replaces the base select without calling the base version. The catalogue list and the name
    // stay parameters 0 and 1, because the inherited translate binds them by position; the main
    // category follows as parameter 2.
    m_lookupStatement = prepare(QStringLiteral("select maincategory, category from md_categories where id_cataloglist=? "
                                               "and upper(text)=upper(?) and upper(maincategory)=upper(?)"));
    // Finds the code for a main category's full name, using the same test for main categories as
    // the base select.
    m_mainLookup = prepare(QStringLiteral("select maincategory from md_categories where id_cataloglist=? and "
                                          "upper(text)=upper(?) and (category='' or category is null)"));
}

ZrSqlVariant ZrMdMatPrice_SubCategory::mainCategory(const QStringList &line)
{
    // A line too short for the column has no main category.
    if (m_mainCategoryColumn < 0 || m_mainCategoryColumn >= line.size())
        return ZrSqlVariant();
    // The key is in upper case and serves as cache key, as look-up text and, if nothing matches,
    // as the code itself.
    const QString key = line.at(m_mainCategoryColumn).toUpper();
    const auto cached = m_mainCache.constFind(key);
    if (cached != m_mainCache.constEnd())
        return ZrSqlVariant(cached.value());
    m_mainLookup->setParam(0, ZrSqlVariant(m_catalogListId));
    m_mainLookup->setParam(1, ZrSqlVariant(key));
    m_mainLookup->executeWaiting();
    ZrSqlVariantList row;
    // A text that names no main category is taken as a code. With a row KAB named Kabel, the cell
    // "Kabel" gives KAB by look-up, while the cell "kab" matches no name and gives KAB as the
    // upper-case key.
    const QString code = m_mainLookup->fetchRow(row) ? row.at(0).asString().toUpper() : key;
    m_mainCache.insert(key, code);
    return ZrSqlVariant(code);
}

void ZrMdMatPrice_SubCategory::bindExtraParams(const QStringList &line)
{
    // For a line without a main category this binds null. In SQL a comparison with null is never
    // true, so the look-up then finds no row and translate goes on to create the category.
    m_lookupStatement->setParam(2, mainCategory(line));
}

QString ZrMdMatPrice_SubCategory::resultFromRow(const ZrSqlVariantList &row)
{
    // Both selects return the main code first and the sub code second; a sub category is known by
    // the second.
    return row.at(1).asString();
}

QString ZrMdMatPrice_SubCategory::createCategory(const QString &text, const QStringList &line)
{
    // Costs no further query: bindExtraParams has already asked for the same line's main category,
    // so the answer comes from the cache.
    m_categoryInsert->setParam(0, mainCategory(line));
    m_categoryInsert->setParam(1, ZrSqlVariant(text.toUpper()));
    return text.left(10);
}

// Catalogue nodes by name; runs only when enabled by name.

ZrSqlVariant ZrMdMaterial_IdCatalog::translate(const QStringList &line, const ZrSqlVariant &value)
{
    Q_UNUSED(line)
    const QString text = value.asString();
    if (value.isNull() || text.isEmpty())
        return ZrSqlVariant();
    const QString key = text.toUpper();
    const auto cached = m_idCache.constFind(key);
    if (cached != m_idCache.constEnd())
        return ZrSqlVariant(cached.value());
    m_lookupStatement->setParam(0, value);
    m_lookupStatement->executeWaiting();
    ZrSqlVariantList row;
    if (m_lookupStatement->fetchRow(row)) {
        m_idCache.insert(key, row.at(0).asInt32(0));
        return row.at(0);
    }
    const int id = m_database.genId(QStringLiteral("md_catalog_gen"), 1);
    // Raised before it is used: if the highest sort number was 7, the first new node gets 8 and
    // the next one 9.
    ++m_sortCounter;
    m_catalogInsert->setParam(0, ZrSqlVariant(id));
    m_catalogInsert->setParam(1, ZrSqlVariant(m_catalogListId));
    m_catalogInsert->setParam(2, ZrSqlVariant(m_sortCounter));
    m_catalogInsert->setParam(3, value);
    m_catalogInsert->executeWaiting();
    return ZrSqlVariant(id);
}

QString ZrMdMaterial_IdCatalog::internalName() const
{
    return QStringLiteral("FindCatalog");
}

QString ZrMdMaterial_IdCatalog::displayName() const
{
    return tr("Convert catalog-name into catalog-id");
}

void ZrMdMaterial_IdCatalog::initialize(QMap<QString, QSet<QString>> &requests)
{
    Q_UNUSED(requests)
    const QVariant catalogList = m_import.filterParam(QStringLiteral("IdCatalogList"));
    // The list id goes into each node this filter creates, so without the parameter the filter
    // throws here, before any line is translated.
    if (catalogList.isNull())
        throw std::runtime_error(
            "The CSV-import filter ZrMdMaterial_IdCatalog did not find the id of the catalog-list to import into");
    m_catalogListId = catalogList.toInt();
    // Finds the highest sort number among the list's top-level nodes, so that new nodes are placed
    // after them. An aggregate without grouping returns one row even for an empty list, with null
    // in it.
    const std::unique_ptr<ZrSqlStatement> sort = prepare(QStringLiteral(
        "select max(sortno) from md_catalog where (id_previous = 0 or id_previous is null) and id_cataloglist=?"));
    sort->setParam(0, ZrSqlVariant(m_catalogListId));
    sort->executeWaiting();
    ZrSqlVariantList row;
    m_sortCounter = sort->fetchRow(row) ? row.at(0).asInt32(0) : 0;
    m_lookupStatement = prepare(QStringLiteral("select id, id_cataloglist from md_catalog where upper(text)=upper(?)"));
    m_catalogInsert = prepare(QStringLiteral("insert into md_catalog(id, id_cataloglist, sortno, text) values(?, ?, ?, ?)"));
}

// Units: made known in sys_ppunits; the material keeps the name.

ZrSqlVariant ZrMdMaterial_Unit::translate(const QStringList &line, const ZrSqlVariant &value)
{
    Q_UNUSED(line)
    const QString text = value.asString();
    if (value.isNull() || text.isEmpty())
        return value;
    const QString key = text.toUpper();
    // The cache only records which names are known. Its ids are not read, because the material
    // keeps the name of the unit and not its id.
    if (m_idCache.contains(key))
        return value;
    m_lookupStatement->setParam(0, ZrSqlVariant(key));
    m_lookupStatement->executeWaiting();
    ZrSqlVariantList row;
    if (m_lookupStatement->fetchRow(row)) {
        m_idCache.insert(key, row.at(0).asInt32(0));
    } else {
        const int id = m_database.genId(QStringLiteral("sys_ppunits_gen"), 1);
        m_unitInsert->setParam(0, ZrSqlVariant(id));
        // The unit is stored as the first line spells it. If that was "Stk", a later "STK" counts
        // as the same unit, since cache and look-up ignore case.
        m_unitInsert->setParam(1, value);
        m_unitInsert->executeWaiting();
        m_idCache.insert(key, id);
    }
    return value;
}

QString ZrMdMaterial_Unit::internalName() const
{
    return QStringLiteral("Units");
}

QString ZrMdMaterial_Unit::displayName() const
{
    return tr("Material units");
}

void ZrMdMaterial_Unit::initialize(QMap<QString, QSet<QString>> &requests)
{
    Q_UNUSED(requests)
    m_lookupStatement = prepare(QStringLiteral("select id from sys_ppunits where upper(name)=upper(?)"));
    m_unitInsert = prepare(QStringLiteral("insert into sys_ppunits(id, name) values (?, ?)"));
}

// Prices: amount and currency from one text.

bool ZrMdMatPrice_Price::setStatementParams(const QStringList &line, ZrCsvImportFilterParamMode mode,
                                            ZrCsvImportDbInfo &info, ZrCsvImportDbTable &table,
                                            const ZrCsvImportDbField &field, const ZrSqlVariant &value)
{
    Q_UNUSED(line)
    Q_UNUSED(field)
    const std::pair<double, QString> money = ParseMoney(value.asString(), QChar());
    // The mode selects which of the table's statements is being filled, and the same mode has to
    // be used for the parameter positions below.
    const std::shared_ptr<ZrSqlStatement> statement = findStatement(mode, table);
    const std::shared_ptr<ZrCsvImportDbField> currencyField = info.findField(QStringLiteral("MD_MATPRICE.ID_CURRENCY"));
    // Positions count from 1 and 0 means that the field has no parameter, while setParam counts
    // from 0. A position of 4 is therefore bound as index 3.
    const int currencyPosition = currencyField ? getParamIndex(mode, *currencyField) : 0;
    if (currencyPosition < 1 || !statement)
        return true;

    QString currency = money.second;
    if (currency == QStringLiteral("€"))
        currency = QStringLiteral("EUR");
    else if (currency == QLatin1String("$"))
        currency = QStringLiteral("USD");
    else if (currency == QStringLiteral("¥"))
        currency = QStringLiteral("JPY");
    else if (currency == QStringLiteral("£"))
        currency = QStringLiteral("BPS");
    // The table is searched by currency code, so a sign such as € has been replaced by EUR before
    // this; a text that is no known sign is looked up unchanged. If no row matches, the id bound
    // is 0.
    m_lookupStatement->setParam(0, ZrSqlVariant(currency));
    m_lookupStatement->executeWaiting();
    ZrSqlVariantList row;
    const int currencyId = m_lookupStatement->fetchRow(row) ? row.at(0).asInt32(0) : 0;
    statement->setParam(currencyPosition - 1, ZrSqlVariant(currencyId));

    const std::shared_ptr<ZrCsvImportDbField> priceField = info.findField(QStringLiteral("MD_MATPRICE.PRICE"));
    const int pricePosition = priceField ? getParamIndex(mode, *priceField) : 0;
    if (pricePosition >= 1)
        statement->setParam(pricePosition - 1, ZrSqlVariant(money.first));
    return true;
}

QString ZrMdMatPrice_Price::internalName() const
{
    return QStringLiteral("ParsePrice");
}

QString ZrMdMatPrice_Price::displayName() const
{
    return tr("Parse price value");
}

void ZrMdMatPrice_Price::initialize(QMap<QString, QSet<QString>> &requests)
{
    // Asks for the currency column even if the import does not map it. Without a parameter for it,
    // setStatementParams returns before it binds anything, the price included.
    requests[QStringLiteral("MD_MATPRICE")].insert(QStringLiteral("ID_CURRENCY"));
    m_lookupStatement = prepare(QStringLiteral("select id from sys_currency where upper(currency)=upper(?)"));
}

} // namespace ZrCsvImportFiltersImpl
