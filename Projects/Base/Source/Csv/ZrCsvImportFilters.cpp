/*
 * Passes the values of an import through filters chosen by field id before they are bound to a
 * statement. The constructor of ZrCsvImportFilters builds a filter object for each static
 * registration and then adds the standard ones; import() next lets the filters request extra
 * fields through initializeFilters() and calls setStatementParams() for the fields of each line. A
 * field without an enabled filter goes to the default filter, which binds the value unchanged. The
 * filters share the run's transaction, which they receive after construction.
 */
#include "ZrCsvImportFilters.h"

#include "ZrCsvImportFiltersImpl.h"
#include "ZrDbStructure.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

#include <stdexcept>

namespace {

struct Registration
{
    ZrCsvImportFilterFactory factory;
    bool disabled;
    QString specifier;
};

// Filled by the static registerFilter overloads before any run; only grows.
QMap<int, QVector<Registration>> &registrations()
{
    static QMap<int, QVector<Registration>> table;
    return table;
}

// Throws where import() would record an error. While a run sets up its filters, the exception also
// leaves import(), and the transaction is dropped without commit.
int resolveFilterField(ZrDbStructure &structure, const QString &specifier)
{
    ZrTransTable table;
    ZrTransField field;
    if (!structure.resolveField(specifier, table, field))
        throw std::runtime_error(QStringLiteral("Failed to register a filter for field %1.").arg(specifier).toStdString());
    return field.idField();
}

template<class Filter>
ZrCsvImportFilter *create(ZrCsvImport &import, ZrSqlDatabase &database, const QString &fileName)
{
    return new Filter(import, database, fileName);
}

} // namespace

ZrCsvImportFilter::ZrCsvImportFilter(ZrCsvImport &import, ZrSqlDatabase &database, const QString &fileName)
    : m_import(import), m_database(database), m_fileName(fileName)
{
}

ZrCsvImportFilter::~ZrCsvImportFilter() = default;

// Hook for filters that only change the value: the base setStatementParams() binds what this
// returns. The whole line is passed so that the result can depend on other cells.
ZrSqlVariant ZrCsvImportFilter::translate(const QStringList &line, const ZrSqlVariant &value)
{
    Q_UNUSED(line)
    return value;
}

bool ZrCsvImportFilter::setStatementParams(const QStringList &line, ZrCsvImportFilterParamMode mode,
                                           ZrCsvImportDbInfo &info, ZrCsvImportDbTable &table,
                                           const ZrCsvImportDbField &field, const ZrSqlVariant &value)
{
    Q_UNUSED(info)
    const int position = getParamIndex(mode, field);
    // Positions count from 1 but setParam() from 0, so position 3 goes to parameter 2. Neither 0,
    // for a field not in the statement, nor -1, for an insert-only field in an update, binds
    // anything.
    if (position >= 1) {
        const std::shared_ptr<ZrSqlStatement> statement = findStatement(mode, table);
        if (statement)
            statement->setParam(position - 1, translate(line, value));
    }
    return true;
}

QString ZrCsvImportFilter::internalName() const
{
    return QStringLiteral("DefaultFilter");
}

QString ZrCsvImportFilter::displayName() const
{
    return tr("Default filter");
}

void ZrCsvImportFilter::initialize(QMap<QString, QSet<QString>> &requests)
{
    Q_UNUSED(requests)
}

void ZrCsvImportFilter::setDbField(const QString &specifier)
{
    m_dbField = specifier.toUpper();
}

int ZrCsvImportFilter::getParamIndex(ZrCsvImportFilterParamMode mode, const ZrCsvImportDbField &field)
{
    switch (mode) {
    case ZrCsvImportFilterParamMode::Select:
        return field.selectIndex;
    case ZrCsvImportFilterParamMode::Update:
        return field.updateIndex;
    default:
        return field.insertIndex;
    }
}

std::shared_ptr<ZrSqlStatement> ZrCsvImportFilter::findStatement(ZrCsvImportFilterParamMode mode,
                                                                 const ZrCsvImportDbTable &table)
{
    switch (mode) {
    case ZrCsvImportFilterParamMode::Select:
        return table.selectStatement;
    case ZrCsvImportFilterParamMode::Update:
        return table.updateStatement;
    default:
        return table.insertStatement;
    }
}

// The transaction is set only after the factory has built the filter, so a filter's constructor
// must not call this or prepare().
ZrSqlTransaction &ZrCsvImportFilter::transaction() const
{
    if (!m_transaction)
        throw std::logic_error("A CSV import filter was used without the run's transaction.");
    return *m_transaction;
}

// Works in the run's own transaction and so sees rows written earlier in the run. The caller owns
// the statement and must release it before the transaction object goes; members of a filter do, as
// import() declares the filters later.
std::unique_ptr<ZrSqlStatement> ZrCsvImportFilter::prepare(const QString &sql) const
{
    auto statement = std::make_unique<ZrSqlStatement>(m_database, transaction());
    statement->prepareWaiting(sql);
    return statement;
}

ZrCsvImportFilters::ZrCsvImportFilters(ZrCsvImport &import, ZrSqlDatabase &database, const QString &fileName,
                                       ZrSqlTransaction &transaction)
    : m_import(import)
    , m_database(database)
    , m_fileName(fileName)
    , m_transaction(transaction)
    , m_defaultFilter(import, database, fileName)
{
    m_defaultFilter.setTransaction(&m_transaction);
    try {
        // Registered filters are added before the standard ones, so on a shared field they also
        // run first.
        const QMap<int, QVector<Registration>> &table = registrations();
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            for (const Registration &registration : it.value()) {
                ZrCsvImportFilter *filter = registration.factory(m_import, m_database, m_fileName);
                filter->setTransaction(&m_transaction);
                filter->setDbField(registration.specifier);
                m_filters[it.key()].append(ZrCsvImportFilterSlot {filter, !registration.disabled});
            }
        }
        registerStandardFilters();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the filters
        // stored so far are deleted here.
        for (const QVector<ZrCsvImportFilterSlot> &fieldSlots : qAsConst(m_filters)) {
            for (const ZrCsvImportFilterSlot &slot : fieldSlots)
                delete slot.filter;
        }
        throw;
    }
}

ZrCsvImportFilters::~ZrCsvImportFilters()
{
    for (const QVector<ZrCsvImportFilterSlot> &fieldSlots : qAsConst(m_filters)) {
        for (const ZrCsvImportFilterSlot &slot : fieldSlots)
            delete slot.filter;
    }
}

// Adds to this run only, unlike the static registerFilter() overloads, which store a factory for
// later runs. The slot owns the filter from here on, and the destructor deletes it.
void ZrCsvImportFilters::addFilter(ZrDbStructure &structure, const QString &specifier, ZrCsvImportFilterFactory factory,
                                   bool disabled)
{
    const int fieldId = resolveFilterField(structure, specifier);
    ZrCsvImportFilter *filter = factory(m_import, m_database, m_fileName);
    filter->setTransaction(&m_transaction);
    m_filters[fieldId].append(ZrCsvImportFilterSlot {filter, !disabled});
}

void ZrCsvImportFilters::registerFilter(const QString &specifier, ZrCsvImportFilterFactory factory, bool disabled)
{
    ZrDbStructure structure(m_database);
    addFilter(structure, specifier, factory, disabled);
}

void ZrCsvImportFilters::registerFilter(ZrDbStructure &structure, const QString &specifier,
                                        ZrCsvImportFilterFactory factory, bool disabled)
{
    // The id is resolved once here and reused by later runs, so it must mean the same field in
    // their databases.
    const int fieldId = resolveFilterField(structure, specifier);
    registrations()[fieldId].append(Registration {factory, disabled, specifier});
}

void ZrCsvImportFilters::registerFilter(ZrSqlDatabase &database, const QString &specifier,
                                        ZrCsvImportFilterFactory factory, bool disabled)
{
    ZrDbStructure structure(database);
    registerFilter(structure, specifier, factory, disabled);
}

void ZrCsvImportFilters::registerStandardFilters()
{
    using namespace ZrCsvImportFiltersImpl;
    // One catalogue transaction for the nine look-ups.
    ZrDbStructure structure(m_database);
    structure.startTransaction();
    // The last argument is the disabled flag: this filter stays idle until enableFilter() names
    // it. Each field listed here must resolve, even if the import does not use it, or the
    // constructor throws.
    addFilter(structure, QStringLiteral("md_material.id_catalog"), create<ZrMdMaterial_IdCatalog>, true);
    addFilter(structure, QStringLiteral("md_material.discountgroup"), create<ZrMdMatPrice_DiscountGroup>, false);
    addFilter(structure, QStringLiteral("md_material.maincat"), create<ZrMdMatPrice_MainCategory>, false);
    addFilter(structure, QStringLiteral("md_material.category"), create<ZrMdMatPrice_SubCategory>, false);
    addFilter(structure, QStringLiteral("md_material.id_manufact"), create<ZrMdMaterial_IdManufact>, false);
    addFilter(structure, QStringLiteral("md_material.id_mainsupplier"), create<ZrMdMatPrice_IdSupplier>, false);
    addFilter(structure, QStringLiteral("md_material.vkunit"), create<ZrMdMaterial_Unit>, false);
    addFilter(structure, QStringLiteral("md_matprice.id_supplier"), create<ZrMdMatPrice_IdSupplier>, false);
    addFilter(structure, QStringLiteral("md_matprice.price"), create<ZrMdMatPrice_Price>, false);
}

bool ZrCsvImportFilters::enableFilter(const QString &name)
{
    bool found = false;
    for (QVector<ZrCsvImportFilterSlot> &fieldSlots : m_filters) {
        for (ZrCsvImportFilterSlot &slot : fieldSlots) {
            // Assigns in both directions: the named filter goes on for each field that has it, and
            // the others go off. A name that matches none leaves only the default filter at work.
            slot.enabled = slot.filter->internalName() == name;
            found = found || slot.enabled;
        }
    }
    return found;
}

QMap<QString, QSet<QString>> ZrCsvImportFilters::initializeFilters(int fieldId)
{
    QMap<QString, QSet<QString>> requests;
    const auto it = m_filters.constFind(fieldId);
    if (it != m_filters.constEnd()) {
        for (const ZrCsvImportFilterSlot &slot : it.value())
            slot.filter->initialize(requests);
    }
    return requests;
}

// Enabled filters run in the order they were added, each with the original value and not its
// predecessor's result. The first to return false ends the chain, and the default filter is not
// tried.
bool ZrCsvImportFilters::setStatementParams(const QStringList &line, int fieldId, ZrCsvImportFilterParamMode mode,
                                            ZrCsvImportDbInfo &info, ZrCsvImportDbTable &table,
                                            const ZrCsvImportDbField &field, const ZrSqlVariant &value)
{
    bool ran = false;
    const auto it = m_filters.constFind(fieldId);
    if (it != m_filters.constEnd()) {
        for (const ZrCsvImportFilterSlot &slot : it.value()) {
            if (!slot.enabled)
                continue;
            ran = true;
            if (!slot.filter->setStatementParams(line, mode, info, table, field, value))
                return false;
        }
    }
    // A field whose filters are all disabled also falls through: md_material.id_catalog, with just
    // its standard filter switched off, has its text bound as it stands.
    if (ran)
        return true;
    return m_defaultFilter.setStatementParams(line, mode, info, table, field, value);
}
