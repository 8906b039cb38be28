/*
 * Resolves the configured columns, fixed values and keys to database fields, prepares statements
 * for each table and runs the CSV lines through them inside one transaction. In import(),
 * resolveEntry() groups the fields by table id, addTableAndField() merges them into shared table
 * and field objects, createStatements() numbers the parameters, and the line loop binds the values
 * through the filters. A parent table is handled before its children, because they take their
 * reference from its currentId. Mappings, keys and the database must be set before import() is
 * called.
 */
#include "ZrCsvImport.h"

#include "ZrCsvImportFilters.h"
#include "ZrCsvReader.h"
#include "ZrDbRelation.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

namespace {

const int registeredErrorType = qRegisterMetaType<ZrCsvImportError>("ZrCsvImportError");

// Matches no CSV header: a field named only as a key has no column.
const QString noColumn(QChar(0xFFFF));

} // namespace

ZrCsvImportDbInfo::ZrCsvImportDbInfo(ZrSqlDatabase &database) : structure(database) {}

ZrCsvImportDbInfo::~ZrCsvImportDbInfo() = default;

std::shared_ptr<ZrCsvImportDbField> ZrCsvImportDbInfo::fieldById(int fieldId) const
{
    for (const std::shared_ptr<ZrCsvImportDbField> &field : fields) {
        if (field->idField() == fieldId)
            return field;
    }
    return {};
}

// Caches the field id and not the pointer, so a field that resolves but is not yet part of the run
// gives null now and is found once it has been added. Spellings that differ only in case share one
// look-up.
std::shared_ptr<ZrCsvImportDbField> ZrCsvImportDbInfo::findField(const QString &specifier)
{
    const QString key = specifier.toUpper();
    auto it = m_resolved.constFind(key);
    if (it == m_resolved.constEnd()) {
        ZrTransTable table;
        ZrTransField field;
        // 0 stands for a specifier that did not resolve; storing it keeps the failed look-up from
        // being repeated.
        const int id = structure.resolveField(specifier, table, field) ? field.idField() : 0;
        it = m_resolved.insert(key, id);
    }
    return it.value() ? fieldById(it.value()) : std::shared_ptr<ZrCsvImportDbField>();
}

ZrCsvImport::ZrCsvImport(ZrCsvReader &reader, ZrSqlDatabase *database, QObject *parent)
    : QObject(parent), m_reader(reader), m_database(database)
{
    Q_UNUSED(registeredErrorType)
}

ZrCsvImport::~ZrCsvImport() = default;

void ZrCsvImport::setDatabase(ZrSqlDatabase &database)
{
    m_database = &database;
}

// A second call for the same column replaces the first. Two columns may name the same field;
// addTableAndField() then keeps the one that sorts first.
void ZrCsvImport::mapField(const QString &column, const QString &dbField)
{
    m_mappings.insert(column, ZrCsvImportMapping {dbField, false, false, QString()});
}

void ZrCsvImport::setFixedValue(const QString &dbField, const QString &value, bool insertOnly)
{
    // Fixed values share the map with real columns, so the counter gives each its own key:
    // ZrFixed1, ZrFixed2 and so on.
    ++m_fixedCount;
    m_mappings.insert(QStringLiteral("ZrFixed%1").arg(m_fixedCount), ZrCsvImportMapping {dbField, true, insertOnly, value});
}

void ZrCsvImport::setKeyField(const QString &dbField)
{
    m_keyFields.append(ZrCsvImportMapping {dbField, false, false, QString()});
}

// A field that is only a fixed key narrows the search for existing rows but is not written to an
// inserted one, because createStatements() gives it no insert position.
void ZrCsvImport::setFixedKeyField(const QString &dbField, const QString &value)
{
    m_keyFields.append(ZrCsvImportMapping {dbField, true, false, value});
}

void ZrCsvImport::setFilterParam(const QString &name, const QVariant &value)
{
    m_filterParams.insert(name, value);
}

QVariant ZrCsvImport::filterParam(const QString &name) const
{
    return m_filterParams.value(name);
}

const QVector<ZrCsvImportError> &ZrCsvImport::errors() const
{
    return m_errors;
}

// Names are joined into the SQL text, where parameters cannot stand, so this check decides what
// gets there. Only ASCII letters, digits, _ and $ pass, with no digit in front: MD_MATPRICE
// passes, while 1ST, A-B and an empty name do not.
bool ZrCsvImport::isPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || name.at(0).isDigit())
        return false;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                           u == '$';
        if (!plain)
            return false;
    }
    return true;
}

// The result is always false, so a failing step can record its message and leave in one return
// statement.
bool ZrCsvImport::setError(const QString &message, unsigned int errorLine, int errorKind)
{
    m_errors.append(ZrCsvImportError {errorLine, errorKind, message});
    return false;
}

bool ZrCsvImport::import()
{
    int lines = 0;
    int imported = 0;
    return import(lines, imported);
}

bool ZrCsvImport::resolveEntry(ZrDbStructure &structure, const ZrCsvImportMapping &mapping, const QString &columnName,
                               bool isKey, bool filterField, QMap<int, QList<ZrCsvImportEntry>> &entries)
{
    ZrTransTable table;
    ZrTransField field;
    if (!structure.resolveField(mapping.dbField, table, field) || !isPlainIdentifier(table.tableName()) ||
        !isPlainIdentifier(field.fieldName()))
        return setError(tr("Could not resolve database field."));
    ZrCsvImportEntry entry;
    entry.table = ZrCsvImportDbTable(table);
    entry.field = ZrCsvImportDbField(field);
    entry.columnName = columnName;
    entry.isKey = isKey;
    entry.filterField = filterField;
    entry.fixed = mapping.fixed;
    entry.insertOnly = mapping.insertOnly;
    entry.fixedValue = mapping.fixedValue;
    entries[table.idTable()].append(entry);
    return true;
}

// aLines counts the lines read, even those that change nothing; aImported counts inserted rows
// over all tables and leaves out updates. One line that adds a new parent and a new child gives 1
// and 2.
bool ZrCsvImport::import(int &aLines, int &aImported)
{
    aLines = 0;
    aImported = 0;
    if (!m_database)
        return setError(tr("No database has been set before starting the csv-import."));
    if (!m_database->isOpen())
        return setError(tr("The database was not connected when starting the csv-import."));
    if (!m_reader.isOpen())
        return setError(tr("The reader has not been opened before starting the csv-import."));

    // Declared first so that the statements of the run and of its filters go before it; dropped
    // without commit it leaves no change behind.
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    transaction.startWaiting();
    ZrCsvImportDbInfo info(*m_database);
    info.structure.startTransaction();
    ZrCsvImportFilters filters(*this, *m_database, m_reader.fileName(), transaction);

    QMap<int, QList<ZrCsvImportEntry>> entries;
    for (auto it = m_mappings.constBegin(); it != m_mappings.constEnd(); ++it) {
        if (!resolveEntry(info.structure, it.value(), it.key(), false, false, entries))
            return false;
    }
    // Keys follow the mappings so that a field that is both keeps the column or fixed value of its
    // mapping; the first entry decides in addTableAndField().
    for (const ZrCsvImportMapping &keyField : qAsConst(m_keyFields)) {
        if (!resolveEntry(info.structure, keyField, noColumn, true, false, entries))
            return false;
    }

    // Requests are gathered first because resolveEntry() adds to entries, which must not change
    // while it is being iterated. Fields added this way are not asked for requests of their own.
    QVector<ZrCsvImportMapping> requested;
    for (const QList<ZrCsvImportEntry> &tableEntries : qAsConst(entries)) {
        for (const ZrCsvImportEntry &entry : tableEntries) {
            const QMap<QString, QSet<QString>> requests = filters.initializeFilters(entry.field.idField());
            for (auto it = requests.constBegin(); it != requests.constEnd(); ++it) {
                for (const QString &fieldName : it.value())
                    requested.append(ZrCsvImportMapping {it.key() + QLatin1Char('.') + fieldName, false, false, QString()});
            }
        }
    }
    for (const ZrCsvImportMapping &request : qAsConst(requested)) {
        if (!resolveEntry(info.structure, request, noColumn, false, true, entries))
            return false;
    }

    // The map runs in ascending table id, and addTableAndField() looks for a parent only among the
    // tables added so far, so a parent needs a lower id than its children.
    for (const QList<ZrCsvImportEntry> &tableEntries : qAsConst(entries)) {
        for (const ZrCsvImportEntry &entry : tableEntries) {
            if (!addTableAndField(info.structure, m_reader.column(entry.columnName), info.tables, info.fields, entry))
                return false;
        }
    }
    createStatements(info.tables, transaction);

    QStringList line;
    while (m_reader.readLine(line)) {
        ++aLines;
        for (const std::shared_ptr<ZrCsvImportDbTable> &table : qAsConst(info.tables)) {
            bool allEmpty = true;
            for (const std::shared_ptr<ZrCsvImportDbField> &field : qAsConst(table->fields)) {
                // Left to the filter that asked for the field; it does not count for the empty
                // check either.
                if (field->filterField)
                    continue;
                QString text;
                if (field->column >= 0 && field->column < line.size())
                    text = line.at(field->column);
                // Tested before the fixed value is put in, so a table whose CSV cells are all
                // empty is skipped even if it has fixed values.
                if (!text.isEmpty())
                    allEmpty = false;
                if (field->fixed)
                    text = field->fixedValue;
                const ZrSqlVariant value(text);
                if (table->selectStatement) {
                    if (field->selectIndex != 0)
                        filters.setStatementParams(line, field->idField(), ZrCsvImportFilterParamMode::Select, info,
                                                   *table, *field, value);
                    if (field->updateIndex != 0)
                        filters.setStatementParams(line, field->idField(), ZrCsvImportFilterParamMode::Update, info,
                                                   *table, *field, value);
                }
                if (field->insertIndex != 0)
                    filters.setStatementParams(line, field->idField(), ZrCsvImportFilterParamMode::Insert, info,
                                               *table, *field, value);
            }
            if (allEmpty)
                continue;

            bool matched = false;
            if (table->selectStatement) {
                if (table->parent)
                    table->selectStatement->setParam(0, ZrSqlVariant(table->parent->currentId));
                table->selectStatement->executeWaiting();
                // All ids are read before the first update, so no row changes while the select is
                // still being fetched.
                QVector<int> ids;
                ZrSqlVariantList row;
                while (table->selectStatement->fetchRow(row))
                    ids.append(row.at(0).asInt32(0));
                for (const int id : qAsConst(ids)) {
                    // With several matches each row is updated, and child rows then refer to the
                    // last id.
                    table->currentId = id;
                    table->updateStatement->setParam(table->updateParamCount - 1, ZrSqlVariant(id));
                    table->updateStatement->executeWaiting();
                }
                matched = !ids.isEmpty();
            }
            if (!matched) {
                // The id is drawn before the insert because child tables need it as their
                // reference. The table must have a generator named after it with the suffix _gen.
                table->currentId = m_database->genId(table->tableName() + QLatin1String("_gen"), 1);
                table->insertStatement->setParam(0, ZrSqlVariant(table->currentId));
                if (table->parent)
                    table->insertStatement->setParam(1, ZrSqlVariant(table->parent->currentId));
                table->insertStatement->executeWaiting();
                ++aImported;
            }
        }
    }
    // A read error ends the loop just as the end of the data does, so this check must come before
    // the commit; returning here also drops the rows of the good lines.
    if (m_reader.hasError()) {
        return setError(tr("Line %1 of the CSV file could not be read: %2")
                            .arg(m_reader.errorLine())
                            .arg(m_reader.errorString()));
    }
    transaction.commitWaiting();
    return true;
}

// Entries that name the same field share one object. The first sets the column, the fixed value
// and the filter and insert-only marks; later ones only add the key or value role, so a mapped key
// is both searched and written.
bool ZrCsvImport::addTableAndField(ZrDbStructure &structure, int column,
                                   QList<std::shared_ptr<ZrCsvImportDbTable>> &tables,
                                   QList<std::shared_ptr<ZrCsvImportDbField>> &fields, const ZrCsvImportEntry &entry)
{
    std::shared_ptr<ZrCsvImportDbTable> table = findTableById(tables, entry.table.idTable());
    if (!table) {
        table = std::make_shared<ZrCsvImportDbTable>(entry.table);
        table->currentId = 0;
        table->updateParamCount = 0;
        QVector<ZrDbRelation> relations;
        structure.findRelations(table->idTable(), relations, true);
        if (relations.size() > 1)
            return setError(tr("Unexpected error: Table %1 has multiple parents.").arg(table->tableName()));
        if (relations.size() == 1) {
            const std::shared_ptr<ZrCsvImportDbTable> master = findTableById(tables, relations.first().masterTable());
            if (!master)
                return setError(tr("Could not find parent table with ID %1.").arg(relations.first().masterTable()));
            // This name comes from the relation and not through resolveEntry(), yet it goes into
            // the SQL text as well.
            if (!isPlainIdentifier(relations.first().detailRefField()))
                return setError(tr("Could not resolve database field."));
            // A plain pointer holds because the list owns the table, and appending moves only the
            // shared pointers.
            table->parent = master.get();
            table->parentRefField = relations.first().detailRefField();
        }
        tables.append(table);
    }

    std::shared_ptr<ZrCsvImportDbField> field = findFieldById(fields, entry.field.idField());
    if (!field) {
        field = std::make_shared<ZrCsvImportDbField>(entry.field);
        field->column = column;
        field->table = table.get();
        field->fixed = entry.fixed;
        field->fixedValue = entry.fixedValue;
        field->filterField = entry.filterField;
        field->insertOnly = entry.insertOnly;
        fields.append(field);
        table->fields.append(field);
    }
    if (entry.isKey)
        field->isKey = true;
    else
        field->isValue = true;
    return true;
}

// Positions must match the order in which the SQL text is put together. For a child table with
// parent reference P, key K, values A and B and insert-only C, the select has P=1, K=2, the insert
// Id=1, P=2, A=3, B=4, C=5, and the update A=1, B=2 and the row id as 3.
void ZrCsvImport::createStatements(QList<std::shared_ptr<ZrCsvImportDbTable>> &tables, ZrSqlTransaction &transaction)
{
    for (const std::shared_ptr<ZrCsvImportDbTable> &table : qAsConst(tables)) {
        // First key position in the select, after a parent reference if there is one. Insert
        // values start one later because Id comes first, hence the different increments below.
        const int base = table->parent ? 2 : 1;
        int keyCount = 0;
        int insertCount = 0;
        int updateCount = 0;
        QStringList where;
        QStringList insertColumns;
        QStringList update;
        for (const std::shared_ptr<ZrCsvImportDbField> &field : qAsConst(table->fields)) {
            if (field->isKey) {
                field->selectIndex = base + keyCount++;
                where.append(field->fieldName() + QLatin1String("=?"));
            }
            if (field->isValue) {
                field->insertIndex = base + ++insertCount;
                insertColumns.append(field->fieldName());
                if (field->insertOnly) {
                    // Not being 0, it still lets import() call the field's filters in Update mode;
                    // the default binding ignores positions below 1.
                    field->updateIndex = -1;
                } else {
                    update.append(field->fieldName() + QLatin1String("=?"));
                    field->updateIndex = ++updateCount;
                }
            }
        }
        const QString &name = table->tableName();
        // Without key fields there is nothing to search by, so import() finds no select statement
        // and inserts a row instead.
        if (!where.isEmpty()) {
            if (table->parent)
                where.prepend(table->parentRefField + QLatin1String("=?"));
            table->selectStatement = std::make_shared<ZrSqlStatement>(*m_database, transaction);
            table->selectStatement->prepareWaiting(QLatin1String("select id from ") + name + QLatin1String(" where ") +
                                                   where.join(QLatin1String(" and ")));
            table->updateStatement = std::make_shared<ZrSqlStatement>(*m_database, transaction);
            table->updateParamCount = update.size() + 1;
            table->updateStatement->prepareWaiting(QLatin1String("update ") + name + QLatin1String(" set ") +
                                                   update.join(QLatin1String(", ")) + QLatin1String(" where id=?"));
        }
        // Prepended before Id is, which leaves the order Id, parent reference, values that
        // import() relies on.
        if (table->parent)
            insertColumns.prepend(table->parentRefField);
        insertColumns.prepend(QStringLiteral("Id"));
        QStringList marks;
        for (int i = 0; i < insertColumns.size(); ++i)
            marks.append(QStringLiteral("?"));
        table->insertStatement = std::make_shared<ZrSqlStatement>(*m_database, transaction);
        table->insertStatement->prepareWaiting(QLatin1String("insert into ") + name + QLatin1Char('(') +
                                               insertColumns.join(QLatin1String(", ")) + QLatin1String(") values (") +
                                               marks.join(QLatin1String(", ")) + QLatin1Char(')'));
    }
}

std::shared_ptr<ZrCsvImportDbTable> ZrCsvImport::findTableById(const QList<std::shared_ptr<ZrCsvImportDbTable>> &tables,
                                                                int id)
{
    for (const std::shared_ptr<ZrCsvImportDbTable> &table : tables) {
        if (table->idTable() == id)
            return table;
    }
    return {};
}

std::shared_ptr<ZrCsvImportDbField> ZrCsvImport::findFieldById(const QList<std::shared_ptr<ZrCsvImportDbField>> &fields,
                                                                int id)
{
    for (const std::shared_ptr<ZrCsvImportDbField> &field : fields) {
        if (field->idField() == id)
            return field;
    }
    return {};
}
