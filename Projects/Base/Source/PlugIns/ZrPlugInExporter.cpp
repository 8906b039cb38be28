/*
 * Exports database rows chosen by a definition file into a binary plug-in file, with an add-on
 * package for the files those rows name. ZrPlugInExporter::execute reads the definition into
 * tables and keys, links them, builds their SELECTs and writes headers, records and a closing
 * string table. Records start from the tables with a filter; ZrExportKey::follow and
 * ZrExportTable::writeSubTables then call each other to reach dependent rows. Sets of ids already
 * written or expanded end that recursion. All queries share one read transaction, and the output
 * gets its final name only when complete.
 */
#include "ZrPlugInExporter.h"

#include "ZrAddOnManager.h"
#include "ZrBaseImporterPrivate.h"
#include "ZrCoreApplication.h"
#include "ZrDatabaseConfigurations.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrError.h"
#include "ZrIBPPUtils.h"
#include "ZrLogWin.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrPlugInFileFormat.h"
#include "ZrProgMeter.h"
#include "ZrProgressWin.h"
#include "ZrTextHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QTextStream>

#include <cstdio>
#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ZrPlugInExporter", text);
}

// The text is stored as Latin-1, and the handlers in writeRecord and execute decode it as Latin-1;
// both sides must change together.
ZrError error(const QString &text)
{
    return ZrError(text.toLatin1().toStdString());
}

// Thrown after a failing row was reported: the export stops.
struct RowFailed
{
};

QTextCodec *windows1252()
{
    return QTextCodec::codecForName("Windows-1252");
}

int columnOf(IBPP::Statement &statement, const char *name)
{
    return statement->ColumnNum(name);
}

// Decides in ZrExportKey::follow whether a key value is passed on as a 64-bit integer or as a
// string.
bool isIntegerType(IBPP::SDT type)
{
    return type == IBPP::sdSmallint || type == IBPP::sdInteger || type == IBPP::sdLargeint;
}

// The 16 bytes of a UUID in memory: the first three fields little-endian.
QByteArray guidBytes(const QUuid &id)
{
    // A data1 of 0x11223344 goes out as 44 33 22 11, while the eight bytes of data4 keep their
    // order.
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((id.data1 >> (8 * i)) & 0xFF);
    for (int i = 0; i < 2; ++i)
        bytes += char((id.data2 >> (8 * i)) & 0xFF);
    for (int i = 0; i < 2; ++i)
        bytes += char((id.data3 >> (8 * i)) & 0xFF);
    bytes += QByteArray(reinterpret_cast<const char *>(id.data4), 8);
    return bytes;
}

// Turns a failed write into a ZrError. Callers pass the name of the final plug-in file, so the
// message does not show the temporary one.
void ensureWritten(bool written, const QString &path)
{
    if (!written)
        throw error(tr("Failed to write file '%1'.").arg(path));
}

} // namespace

ZrExportKey::ZrExportKey(ZrExportTable *table, ZrKeyType keyType)
    : ownTable(table)
    , type(keyType)
{ }

// Reads COLUMN=TABLE.COLUMN, optionally followed by WHERE and a condition. ID_A=TAB_B.ID WHERE X=1
// gives the own column ID_A, the referenced table TAB_B, its column ID and the condition X=1; the
// split is at the first equals sign, so the one in the condition survives.
void ZrExportKey::parse(const QString &definition)
{
    // The name is copied here, so in a [TABLE] section the NAME line has to come before the key
    // lines.
    ownTableName = ownTable->name;
    QString key;
    QString rest;
    if (!ZrPlugInExporter::splitDefinitionLine(definition, key, rest))
        return;
    ownColumn = key;
    if (ownColumn.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
        throw error(tr("Column ID could not be a referencing key!"));
    const int dot = rest.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    referencedTableName = rest.left(dot).toUpper();
    rest = rest.mid(dot + 1);
    const int blank = rest.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        referencedColumn = rest.toUpper();
        return;
    }
    referencedColumn = rest.left(blank).toUpper();
    const QString after = rest.mid(blank + 1);
    // Skips the six characters of the word WHERE and its blank; other text after the column is
    // ignored.
    if (after.startsWith(QLatin1String("WHERE "), Qt::CaseInsensitive))
        condition = after.mid(6);
}

// Builds the query that gives the target rows for one parent row, with one placeholder for the
// parent's value. A referencing key goes from the parent's Id through its own column to the
// referenced row; the other kinds select the rows of the own table whose column equals the value.
// Only the latter apply the table's restriction. selectText must exist already, so genTableSql
// runs first.
IBPP::Statement ZrExportKey::prepareStatement()
{
    ZrPlugInExporter *exporter = ownTable->exporter;
    IBPP::Statement statement
        = IBPP::StatementFactory(exporter->database(), exporter->transaction());
    QString sql;
    if (type == ReferencingKey) {
        sql = QStringLiteral("%1 WHERE Id = (SELECT %2 FROM %3 WHERE Id = ? %4)")
                  .arg(referencedTable->selectText, ownColumn, ownTableName,
                       condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
    } else {
        QString extra;
        if (!condition.isEmpty())
            extra += QStringLiteral(" AND ") + condition;
        if (!ownTable->restriction.isEmpty())
            extra += QStringLiteral(" AND ") + ownTable->restriction;
        sql = QStringLiteral("%1 WHERE %2 = ? %3").arg(ownTable->selectText, ownColumn, extra);
    }
    exporter->prepare(statement, sql);
    return statement;
}

// Writes the rows that hang on the parent's rows through this key, then descends from them. The
// parent statement is executed again with the parameter it still has, because an earlier pass has
// used up its cursor. sub belongs to this call alone, so the recursion can come back to the same
// key without disturbing a cursor in use further up.
void ZrExportKey::follow(ZrPlugInFile &file, IBPP::Statement &parent, int &depth)
{
    IBPP::Statement sub = prepareStatement();
    parent->Execute();
    const bool referencing = type == ReferencingKey;
    ZrExportTable *target = referencing ? referencedTable : ownTable;
    // A referencing key is looked up by the parent's ID, a foreign key by the value of the column
    // it refers to, which may be a string.
    const int parentColumn
        = columnOf(parent, referencing ? "ID" : referencedColumn.toUtf8().constData());
    const bool integer = isIntegerType(parent->ColumnType(parentColumn));
    while (parent->Fetch()) {
        // A null key value refers to no row.
        if (parent->IsNull(parentColumn))
            continue;
        if (integer) {
            int64_t value = 0;
            parent->Get(parentColumn, value);
            sub->Set(1, value);
        } else {
            std::string value;
            parent->Get(parentColumn, value);
            sub->Set(1, value);
        }
        sub->Execute();
        int idColumn = 0;
        bool written = false;
        while (sub->Fetch()) {
            if (idColumn == 0) {
                // The column is looked up at the first row, and a table without ID is reported by
                // its name instead of by the library's own message.
                try {
                    idColumn = sub->ColumnNum("ID");
                } catch (const IBPP::LogicException &) {
                    throw error(tr("Table '%1' has no Id field").arg(target->name));
                }
            }
            int64_t id = 0;
            sub->Get(idColumn, id);
            // The id is marked before the record goes out, so a row met again through another key
            // or parent is not repeated.
            if (!target->markWritten(id)) {
                if (target->writeRecord(file, sub) != 0)
                    throw RowFailed();
                written = true;
            }
        }
        // When all rows found were known already, there is nothing new below them; this also ends
        // cycles between tables.
        if (!written)
            continue;
        int64_t parentId = 0;
        parent->Get(columnOf(parent, "ID"), parentId);
        // If parent 7 yields the new rows 70 and 71, both are written first; then writeSubTables
        // runs sub again, still bound to 7, and descends from the two. The mark on 7 prevents a
        // second descent through this key.
        if (!markExpanded(parentId))
            target->writeSubTables(file, sub, depth);
    }
}

// The order of the five strings is part of the file format: the referenced side, the own side,
// then the condition, which may be empty.
void ZrExportKey::writeHeaderTo(ZrPlugInFile &file)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrExportKey::writeHeaderTo",
           QStringLiteral("%1(%2) -> %3(%4)  [%5]"), ownTableName, ownColumn, referencedTableName,
           referencedColumn, condition);
    file.writeHdrString(referencedTableName);
    file.writeHdrString(referencedColumn);
    file.writeHdrString(ownTableName);
    file.writeHdrString(ownColumn);
    file.writeHdrString(condition);
}

// Returns whether the id was marked before and marks it if not. The set belongs to this one key,
// so the same parent can still be expanded through other keys.
bool ZrExportKey::markExpanded(qint64 id)
{
    if (expandedIds.contains(id))
        return true;
    expandedIds.insert(id);
    return false;
}

ZrExportTable::ZrExportTable(ZrPlugInExporter *owner, short position)
    : exporter(owner)
    , index(position)
{ }

// One statement object serves the table in turn, first for the column list of the header and later
// for the filtered main rows; preparing it again replaces the earlier query.
void ZrExportTable::prepareMain(const QString &sql)
{
    if (!mainStatement)
        mainStatement = IBPP::StatementFactory(exporter->database(), exporter->transaction());
    exporter->prepare(mainStatement, sql);
}

// Takes the settings of a [TABLE] section other than the name and the keys, and returns false for
// an unknown one. Variables are replaced while reading, so setVariable has to be called before
// execute.
bool ZrExportTable::setKeyValue(const QString &key, const QString &value)
{
    if (key == QLatin1String("RESTRICTION")) {
        restriction = StrDequote(exporter->replaceVariables(value));
    } else if (key == QLatin1String("FILTER")) {
        filter = StrDequote(exporter->replaceVariables(value));
        // ALL is kept as an asterisk, which buildSelectText treats as no WHERE clause. A filter
        // that is not empty makes the table a starting point of the export; without one its rows
        // are reached through keys.
        if (filter.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0)
            filter = QStringLiteral("*");
        isStartTable = !filter.isEmpty();
    } else if (key == QLatin1String("SETCOLUMN")) {
        // The value is itself a definition line: SETCOLUMN=ID_A=5 arrives as ID_A=5 and is split
        // once more into the column ID_A, in upper case, and the constant 5.
        QString column;
        QString constant;
        if (ZrPlugInExporter::splitDefinitionLine(value, column, constant))
            setColumns.insert(column, exporter->replaceVariables(StrDequote(constant)));
    } else if (key == QLatin1String("UNIQUEKEYS")) {
        uniqueKeys.insert(QStringLiteral("UNIQUEKEYS"), value);
    } else if (key == QLatin1String("ADDONCOLUMN")) {
        QString column;
        QString target;
        if (ZrPlugInExporter::splitDefinitionLine(value, column, target))
            addOnColumns.insert(column, target);
    } else if (key == QLatin1String("FUNCTION")) {
        function = value.toUpper();
    } else {
        return false;
    }
    return true;
}

// Tables of the same name share one record set, so a row reached by key in one section is not
// written again when a key leads to it in another.
void ZrExportTable::setName(const QString &tableName, ZrExportRecords *recordSet)
{
    name = tableName;
    records = recordSet;
}

// The filter stays out of selectText because the keys append a WHERE clause of their own to it.
// The parentheses keep an OR within the filter together.
void ZrExportTable::buildSelectText()
{
    selectText = QStringLiteral("SELECT * FROM ") + name;
    whereText.clear();
    if (!filter.isEmpty() && filter != QLatin1String("*"))
        whereText = QStringLiteral(" WHERE (") + filter + QLatin1Char(')');
}

// Describes the table to the reader: name, unique keys, relations, then name, type code, size and
// constant of each column. Records hold no column names, so the column order of this SELECT must
// be the one writeRecord meets, which holds as both read SELECT * from the same table.
void ZrExportTable::writeHeaderTo(ZrPlugInFile &file)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrExportTable::writeHeaderTo", QStringLiteral("TABLE %1"),
           name);
    file.writeHdrString(name);
    file.writeHdrString(uniqueKeys.value(QStringLiteral("UNIQUEKEYS")));
    file.writeHdrInt16(short(keys.size()));
    // Blind keys are in the list too: they are described here although writeSubTables does not
    // follow them.
    for (ZrExportKey *key : keys)
        key->writeHeaderTo(file);
    // The query runs only for its column data; no row is fetched.
    prepareMain(selectText);
    mainStatement->Execute();
    const int columns = mainStatement->Columns();
    file.writeHdrInt16(short(columns));
    for (int column = 1; column <= columns; ++column) {
        const QString columnName = QString::fromUtf8(mainStatement->ColumnName(column));
        file.writeHdrString(columnName);
        file.writeHdrInt16(exporter->columnTypeCode(mainStatement, column, name));
        file.writeHdrInt16(short(mainStatement->ColumnSize(column)));
        file.writeHdrString(setColumns.value(columnName.toUpper()));
    }
    mainStatement->Close();
}

// Writes the filtered rows in a first pass. writeSubTables then hands the same statement to the
// keys, and each of them executes it again to walk the same rows.
int ZrExportTable::writeMainRecords(ZrPlugInFile &file)
{
    prepareMain(selectText + QLatin1Char(' ') + whereText + QLatin1Char(' '));
    exporter->notify(tr("Writing main record"));
    mainStatement->Execute();
    while (mainStatement->Fetch()) {
        if (writeRecord(file, mainStatement) != 0)
            throw RowFailed();
    }
    exporter->notify(tr("Writing sub tables"));
    int depth = 0;
    writeSubTables(file, mainStatement, depth);
    return 0;
}

// Writes the table's index and then the fields in column order. A ZrError is shown here and
// becomes the result 1, for which callers throw RowFailed so that the message does not appear
// twice; client-library errors pass through to execute.
int ZrExportTable::writeRecord(ZrPlugInFile &file, IBPP::Statement &statement)
{
    exporter->progMeter();
    exporter->incRecCount();
    try {
        const QString path = exporter->m_plugInFileName;
        ensureWritten(file.writeInt16(index), path);
        const int columns = statement->Columns();
        for (int column = 1; column <= columns; ++column) {
            const QString columnName = QString::fromUtf8(statement->ColumnName(column)).toUpper();
            // A set column replaces the database value, either by a constant or by the result of a
            // function when the text begins with @. The continue means that such a column adds no
            // file to the add-on.
            if (setColumnsActive && setColumns.contains(columnName)) {
                const QString constant = setColumns.value(columnName);
                if (constant.startsWith(QLatin1Char('@')))
                    ensureWritten(evaluateColumnFunction(constant, file, statement, column), path);
                else
                    ensureWritten(file.writeX(constant, statement->ColumnType(column)), path);
                continue;
            }
            ensureWritten(file.writeField(statement, column), path);
            if (addOnColumns.contains(columnName))
                exporter->addFileToAddOn(statement, column, addOnColumns.value(columnName));
        }
        if (function == QLatin1String("SYMREFADDONCOLUM"))
            collectSymbolReference(statement);
        else if (function == QLatin1String("CADINFOADDONCOLUM"))
            collectCabinetSymbols(statement);
    } catch (const ZrError &failure) {
        exporter->showWarning(QString::fromLatin1(failure.description()));
        return 1;
    }
    return 0;
}

// Follows the table's keys from the rows of the given statement. depth serves only the log, which
// is indented by three characters a level: 3 for the first, 6 for the second.
void ZrExportTable::writeSubTables(ZrPlugInFile &file, IBPP::Statement &statement, int &depth)
{
    ++depth;
    LoggerSetSpacing(3 * depth);
    for (ZrExportKey *key : keys) {
        if (key->type == BlindKey)
            continue;
        exporter->progMeter();
        key->follow(file, statement, depth);
    }
    --depth;
    LoggerSetSpacing(3 * depth);
}

// Returns whether the id was there before and adds it if not, so the caller that gets false has to
// write the record.
bool ZrExportTable::markWritten(qint64 id)
{
    if (records->writtenIds.contains(id))
        return true;
    records->writtenIds.insert(id);
    return false;
}

// Writes one field computed by the named function instead of the stored value. The functions read
// other columns of the row, such as ID or PRICE, which must therefore exist in the table. An
// unknown name throws, which writeRecord reports as a failed row.
bool ZrExportTable::evaluateColumnFunction(const QString &constant, ZrPlugInFile &file,
                                           IBPP::Statement &statement, int column)
{
    const QString function = constant.toUpper();
    if (function == QLatin1String("@GETORGCATALOG")) {
        int64_t id = 0;
        statement->Get(columnOf(statement, "ID"), id);
        bool found = false;
        // The lookup also queues the catalogue it finds for writeCatalogs, so the record's
        // catalogue can follow in the same file. An item without an original keeps its own
        // catalogue.
        const qint64 catalog = exporter->getOriginalCatalogId(id, &found);
        if (found)
            return file.writeVarInt(quint64(catalog), false);
        int64_t own = 0;
        const bool isNull = statement->Get(columnOf(statement, "ID_CATALOGLIST"), own);
        return file.writeVarInt(quint64(own), isNull);
    }
    // Same pattern for the item number: the original's number if there is one, otherwise the own
    // number decoded from the database's character set.
    if (function == QLatin1String("@GETORGNUMBER")) {
        int64_t id = 0;
        statement->Get(columnOf(statement, "ID"), id);
        bool found = false;
        const QString number = exporter->getOriginalCatalogNumber(id, &found);
        if (found)
            return file.writeString(number, false);
        std::string bytes;
        const bool isNull = statement->Get(columnOf(statement, "NUMBER"), bytes);
        QString own;
        if (!isNull)
            ZrIBPPUtils::DecodeString(statement, bytes, own);
        return file.writeString(own, isNull);
    }
    // The stored value goes out unchanged; the function text itself stands with the column in the
    // table header.
    if (function.startsWith(QLatin1String("@ADDMAXVAL")))
        return file.writeField(statement, column);
    if (function.startsWith(QLatin1String("@SETZEROIFEQUAL"))) {
        int32_t value = 0;
        if (statement->Get(column, value))
            value = 0;
        // The argument begins at index 16, after the name and the parenthesis, and ends before the
        // closing one. @SETZEROIFEQUAL(25) has 19 characters, which leaves 2 for the argument 25:
        // a value of 25 becomes 0 and 30 stays 30. A null value is written as 0.
        const int length = function.size() - 1 - 16;
        const int argument = length > 0 ? function.mid(16, length).toInt() : 0;
        return file.writeVarInt(quint64(qint64(value == argument ? 0 : value)), false);
    }
    if (function.startsWith(QLatin1String("@SETPPRICEASSPRICE"))) {
        double price = 0;
        bool isNull = statement->Get(columnOf(statement, "PRICE"), price);
        int32_t priceType = 0;
        // Rows of price type 101 take the price found by getSalesPrice. If that finds none, or the
        // type differs or is null, the row's own price is written, null included.
        if (!statement->Get(columnOf(statement, "ID_PRICETYPE"), priceType) && priceType == 101) {
            int32_t material = 0;
            statement->Get(columnOf(statement, "ID_MATERIAL"), material);
            double salesPrice = 0;
            if (exporter->getSalesPrice(material, &salesPrice)) {
                price = salesPrice;
                isNull = false;
            }
        }
        return file.writeDouble(price, isNull);
    }
    throw error(tr("Invalid name for function '%1'").arg(function));
}

// Adds the symbol to the add-on as library:symbol; if either column is null the row adds nothing.
void ZrExportTable::collectSymbolReference(IBPP::Statement &statement)
{
    std::string library;
    std::string symbol;
    if (statement->Get(columnOf(statement, "LIBRARY"), library)
        || statement->Get(columnOf(statement, "SYMBOL"), symbol))
        return;
    exporter->addFileToAddOn(QByteArray::fromStdString(library + ":" + symbol),
                             QByteArrayLiteral("mod"));
}

// Reads the cabinet section of the macro text in PARAM_MACRO and adds the symbols named there to
// the add-on. A null column or a text without that section adds nothing.
void ZrExportTable::collectCabinetSymbols(IBPP::Statement &statement)
{
    if (!blob)
        blob = IBPP::BlobFactory(exporter->database(), exporter->transaction());
    if (statement->Get(columnOf(statement, "PARAM_MACRO"), blob))
        return;
    std::string data;
    blob->Load(data);
    const QByteArray text = QByteArray::fromStdString(data);
    // toLower keeps the length, so the position found in the lower-case copy also fits the
    // original text.
    const int section = text.toLower().indexOf("[cabinet parameter]");
    if (section < 0)
        return;
    // The scan starts on the section's own heading; first keeps that line from being taken for the
    // next section, which ends the loop.
    int lineStart = section;
    bool first = true;
    while (lineStart < text.size()) {
        const int lineFeed = text.indexOf('\n', lineStart);
        const int lineEnd = lineFeed < 0 ? text.size() : lineFeed;
        const QByteArray line = text.mid(lineStart, lineEnd - lineStart);
        if (!first && line.startsWith('['))
            break;
        first = false;
        const int equals = line.indexOf('=');
        // The key must be sym followed directly by a digit: Sym1=ABC adds ABC, while symbol=ABC is
        // passed over. Values that are empty or longer than 15 bytes are skipped.
        if (equals >= 0 && line.size() > 3 && line.left(3).toLower() == "sym" && line.at(3) >= '0'
            && line.at(3) <= '9') {
            const QByteArray value = line.mid(equals + 1);
            if (!value.isEmpty() && value.size() <= 15)
                exporter->addFileToAddOn(value, QByteArrayLiteral("mod"));
        }
        if (lineFeed < 0)
            break;
        lineStart = lineFeed + 1;
    }
}

ZrPlugInExporter::ZrPlugInExporter(IBPP::Database database)
    : m_database(std::move(database))
{ }

// Owns tables, keys and record sets; the pointers between them are plain links. The statements go
// first, because they work in the transaction that is rolled back at the end.
ZrPlugInExporter::~ZrPlugInExporter()
{
    releaseStatements();
    qDeleteAll(m_tables);
    qDeleteAll(m_keys);
    qDeleteAll(m_recordSets);
    discardTemporaryFile();
    // A run that ended early leaves no add-on definition behind.
    if (m_addOnDefinition) {
        AddOnCloseDefinition(&m_addOnDefinition);
        QFile::remove(addOnBase() + QStringLiteral(".def"));
    }
    if (m_transaction && m_transaction->Started()) {
        // An exception must not leave a destructor, so a failing rollback is dropped.
        try {
            m_transaction->Rollback();
        } catch (const IBPP::Exception &) { }
    }
}

// Has to run before the transaction ends. The lookup statements are created again on demand, as
// each user checks for an empty one.
void ZrPlugInExporter::releaseStatements()
{
    m_catalogIdStatement.clear();
    m_catalogNumberStatement.clear();
    m_salesPriceStatement.clear();
    m_domainStatement.clear();
    for (ZrExportTable *table : qAsConst(m_tables)) {
        table->mainStatement.clear();
        table->blob.clear();
    }
}

// After the final rename the stored name is empty, so this merely closes the file and leaves the
// finished plug-in alone.
void ZrPlugInExporter::discardTemporaryFile()
{
    m_file.close();
    if (!m_temporaryFileName.isEmpty())
        QFile::remove(m_temporaryFileName);
    m_temporaryFileName.clear();
}

void ZrPlugInExporter::showWarning(const QString &text)
{
    ZrWarning(nullptr, QString(), text, Zr::Ok);
}

void ZrPlugInExporter::notify(const QString &text)
{
    if (m_progMeter)
        m_progMeter->notify(ZrProgMeterText(text).constData());
}

void ZrPlugInExporter::progMeter()
{
    if (m_progMeter)
        m_progMeter->progMeter();
}

// SQL text is put into the character set of the database, as names and filters from the definition
// may hold characters beyond ASCII.
void ZrPlugInExporter::prepare(IBPP::Statement &statement, const QString &sql) const
{
    statement->Prepare(ZrIBPPUtils::EncodeString(m_database, sql).toStdString());
}

// Runs the whole export and returns 0 or 1. Errors raised between reading the definition and
// writing the add-on are shown here and not passed on; a failure to start the transaction does
// reach the caller.
int ZrPlugInExporter::execute(const QString &definitionFile, const QString &plugInFile,
                              qint64 catalogId, const QString &catalogName, QString headerKey)
{
    m_plugInFileName = plugInFile;
    m_catalogId = catalogId;
    m_catalogName = catalogName;
    m_headerKey = headerKey;
    // The reader trims the key of the fixed header and sees at most 16 characters of it.
    if (headerKey.size() > ZrPlugInFileFormat::HeaderKeySize || headerKey.trimmed() != headerKey) {
        showWarning(tr("The header key '%1' has more than 16 characters or blanks at its ends.")
                        .arg(headerKey));
        return 1;
    }
    // Concurrency isolation gives a stable snapshot. The export executes the same queries several
    // times, and each pass has to see the same rows.
    m_transaction
        = IBPP::TransactionFactory(m_database, IBPP::amRead, IBPP::ilConcurrency, IBPP::lrWait);
    m_transaction->Start();
    int result = 1;
    try {
        // Keys may name tables that come later in the definition, so they are linked after the
        // whole file is read. The SELECT texts must be ready before writePlugIn, and the add-on
        // comes last because its files are collected while records are written.
        parseFile(definitionFile);
        attachForeignKeys();
        genTableSql();
        result = writePlugIn();
        writeAddOn();
        notify(QStringLiteral("---"));
    } catch (const RowFailed &) {
        // writeRecord has already shown the reason, so no second message appears.
        result = 1;
    } catch (const ZrError &failure) {
        showWarning(QString::fromLatin1(failure.description()));
        result = 1;
    } catch (const IBPP::Exception &failure) {
        showWarning(QString::fromUtf8(failure.what()));
        result = 1;
    } catch (const std::exception &failure) {
        showWarning(QString::fromUtf8(failure.what()));
        result = 1;
    }
    // On success the temporary name is empty by now, otherwise the partial file is deleted.
    // Statements are released before the rollback, which loses nothing as the transaction only
    // reads.
    discardTemporaryFile();
    releaseStatements();
    try {
        if (m_transaction->Started())
            m_transaction->Rollback();
    } catch (const IBPP::Exception &) { }
    m_transaction.clear();
    return result == 1 ? 1 : 0;
}

// Splits at the first equals sign and puts the key, but not the value, in upper case. Name=a=b
// gives NAME and a=b; a line without the sign, such as [Table], is all key. Runs of blanks shrink
// to one, also inside values. Returns false for empty lines and for comments, which begin with a
// semicolon or two slashes.
bool ZrPlugInExporter::splitDefinitionLine(const QString &line, QString &key, QString &value)
{
    const QString text = line.simplified();
    if (text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1String("//")))
        return false;
    const int equals = text.indexOf(QLatin1Char('='));
    if (equals < 0) {
        key = text.toUpper();
        value.clear();
    } else {
        key = text.left(equals).toUpper();
        value = text.mid(equals + 1);
    }
    return true;
}

// Reads the definition line by line; the last heading decides whether a line belongs to the
// plug-in or to the current table. A setting before the first heading is an error.
void ZrPlugInExporter::parseFile(const QString &definitionFile)
{
    QFile file(definitionFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    progMeter();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    enum { None, PlugIn, Table } state = None;
    ZrExportTable *current = nullptr;
    short tableCount = 0;
    while (!stream.atEnd()) {
        QString key;
        QString value;
        if (!splitDefinitionLine(stream.readLine(), key, value))
            continue;
        if (key == QLatin1String("[TABLE]")) {
            // The running number becomes the table's index, which precedes each of its records in
            // the file. It equals the position in m_tables and so the order of the table headers.
            current = addTable(new ZrExportTable(this, tableCount++));
            state = Table;
        } else if (key == QLatin1String("[PLUGIN]")) {
            state = PlugIn;
        } else if (state == PlugIn) {
            addProperty(key, StrDequote(value));
        } else if (state == Table) {
            if (key == QLatin1String("NAME")) {
                const QString upper = value.toUpper();
                // Upper case makes findTable match the names in keys, and columnTypeCode passes
                // the same spelling to the system tables.
                current->setName(upper, findRecords(upper));
            } else if (key == QLatin1String("FOREIGNKEY")) {
                addForeignKey(current, value, ForeignKey);
            } else if (key == QLatin1String("REFERENCINGKEY")) {
                addForeignKey(current, value, ReferencingKey);
            } else if (key == QLatin1String("BLINDKEY")) {
                addForeignKey(current, value, BlindKey);
            } else {
                current->setKeyValue(key, value);
            }
        } else {
            throw error(tr("Invalid input!"));
        }
    }
}

ZrExportTable *ZrPlugInExporter::addTable(ZrExportTable *table)
{
    m_tables.append(table);
    return table;
}

// Returns false for an unknown key. Variables are replaced in the name alone, and any SWITCHABLE
// value other than false means true.
bool ZrPlugInExporter::addProperty(const QString &key, const QString &value)
{
    if (key == QLatin1String("GUID"))
        m_guid = QUuid(value);
    else if (key == QLatin1String("NAME"))
        m_name = replaceVariables(value);
    else if (key == QLatin1String("DESCRIPTION"))
        m_description = value;
    else if (key == QLatin1String("GROUP"))
        m_group = value;
    else if (key == QLatin1String("SWITCHABLE"))
        m_switchable = value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    else
        return false;
    return true;
}

bool ZrPlugInExporter::addForeignKey(ZrExportTable *table, const QString &definition,
                                     ZrKeyType type)
{
    // parse can throw, so the key is held by a smart pointer until m_keys takes it over.
    auto key = std::make_unique<ZrExportKey>(table, type);
    key->parse(definition);
    m_keys.append(key.release());
    return true;
}

// Finds or creates the record set of a name; the sets belong to the exporter, not to the tables
// that share them.
ZrExportRecords *ZrPlugInExporter::findRecords(const QString &name)
{
    for (ZrExportRecords *records : qAsConst(m_recordSets)) {
        if (records->name == name)
            return records;
    }
    auto *records = new ZrExportRecords;
    records->name = name;
    m_recordSets.append(records);
    return records;
}

// With several sections of one name the first is returned, so foreign keys that refer to this name
// attach to that one.
ZrExportTable *ZrPlugInExporter::findTable(const QString &name) const
{
    for (ZrExportTable *table : m_tables) {
        if (table->name == name)
            return table;
    }
    return nullptr;
}

// Letter case in the variable name does not matter. With catalogue id 12, X=$$(CatalogId) becomes
// X=12.
QString ZrPlugInExporter::replaceVariables(const QString &text) const
{
    QString result = text;
    result.replace(QLatin1String("$$(CATALOGNAME)"), m_catalogName, Qt::CaseInsensitive);
    result.replace(QLatin1String("$$(CATALOGID)"), QString::number(m_catalogId),
                   Qt::CaseInsensitive);
    for (auto it = m_variables.constBegin(); it != m_variables.constEnd(); ++it)
        result.replace(it.key(), it.value(), Qt::CaseInsensitive);
    return result;
}

// The name is given without the surrounding $$( and ), which are added here. Setting the same name
// again replaces its value.
void ZrPlugInExporter::setVariable(const QString &name, const QString &value)
{
    m_variables.insert(QStringLiteral("$$(") + name + QLatin1Char(')'), value);
}

// Hangs each key on the table from whose rows it is followed: a referencing key on its own table,
// as that row holds the reference, and a foreign or blind key on the referenced table, whose rows
// are pointed to. writeSubTables relies on this, because follow reads the parent's columns
// accordingly.
void ZrPlugInExporter::attachForeignKeys()
{
    for (ZrExportKey *key : qAsConst(m_keys)) {
        ZrExportTable *referenced = findTable(key->referencedTableName);
        if (!referenced)
            throw error(tr("Referenced table '%1' not found").arg(key->referencedTableName));
        key->referencedTable = referenced;
        if (key->type == ReferencingKey)
            key->ownTable->keys.append(key);
        else
            referenced->keys.append(key);
    }
}

void ZrPlugInExporter::genTableSql()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlugInExporter::genTableSql",
           QStringLiteral("\nBEGIN SQL"));
    for (ZrExportTable *table : qAsConst(m_tables)) {
        table->buildSelectText();
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlugInExporter::genTableSql", QStringLiteral("%1%2"),
               table->selectText, table->whereText);
    }
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlugInExporter::genTableSql", QStringLiteral("END SQL\n"));
}

int ZrPlugInExporter::writePlugIn()
{
    // Written beside the plug-in file under a name of its own; renamed over it when complete.
    const QFileInfo target(m_plugInFileName);
    QTemporaryFile temporary(target.absolutePath() + QLatin1Char('/') + target.fileName()
                             + QStringLiteral(".part-XXXXXX"));
    // This object only reserves a unique name. m_file does the writing under it, and
    // discardTemporaryFile removes the file if the export fails.
    temporary.setAutoRemove(false);
    if (!temporary.open()) {
        notify(tr("Failed to open file '%1'.").arg(m_plugInFileName));
        return 1;
    }
    // Stored before anything is written, so the cleanup in execute finds the file however the
    // export ends.
    m_temporaryFileName = temporary.fileName();
    temporary.close();
    m_file.setFileName(m_temporaryFileName);
    m_file.setDatabase(m_database, m_transaction);
    if (!m_file.open(QIODevice::WriteOnly)) {
        discardTemporaryFile();
        notify(tr("Failed to open file '%1'.").arg(m_plugInFileName));
        return 1;
    }
    notify(tr("Create Plug-in %1").arg(m_plugInFileName));
    progMeter();
    ensureWritten(writePlugInHeader() == 0, m_plugInFileName);
    progMeter();
    writeTableHeader();
    progMeter();
    const int result = writeContent();
    progMeter();
    if (result != 0)
        return result;
    // Both calls go back to fill places in the fixed header, so they run after the content, when
    // the count and the end of the records are known.
    writeNumRecords();
    writeStringTable();
    const qint64 end = m_file.pos();
    // The string table is the last part, so the position after it must equal the file size; a
    // difference counts as a failed write.
    ensureWritten(m_file.size() == end, m_plugInFileName);
    m_file.close();
    // Temporary files are created for their owner alone; the finished plug-in shall be readable
    // for others too.
    QFile::setPermissions(m_temporaryFileName,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                              | QFileDevice::ReadOther);
    // On POSIX systems std::rename replaces an existing plug-in in one step, where QFile::rename
    // would refuse. Both names are in the same folder, so the file need not be copied.
    if (std::rename(QFile::encodeName(m_temporaryFileName).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        throw error(tr("Failed to write file '%1'.").arg(m_plugInFileName));
    // From here on the file belongs to the user; with the name cleared, discardTemporaryFile does
    // not touch it.
    m_temporaryFileName.clear();
    notify(tr("The Plug-in was created successfully"));
    return 0;
}

// Writes the fixed header with zeros where the string table offset and the record count belong.
// writeStringTable and writeNumRecords fill them in at the positions given by ZrPlugInFileFormat,
// so a change to the order or size of these fields must go along with those constants. Returns 1
// as soon as a write fails.
int ZrPlugInExporter::writePlugInHeader()
{
    bool ok = m_file.writeInt16(0);
    ok = ok && m_file.write("ZRPLUGIN", 8) == 8;
    ok = ok && m_file.write("070400", 6) == 6;
    ok = ok && m_file.writeInt8(1) && m_file.writeInt8(0);
    const QByteArray key = ZrPlugInFile::headerKeyField(m_headerKey);
    ok = ok && m_file.write(key.constData(), key.size()) == key.size();
    ok = ok && m_file.writeInt64(0) && m_file.writeInt16(short(m_tables.size()));
    ok = ok && m_file.writeInt32(0) && m_file.writeInt32(0);
    return ok ? 0 : 1;
}

// The table descriptions are first collected in the file object's header buffer, hence the
// clearing, and then written in one go with the header key.
void ZrPlugInExporter::writeTableHeader()
{
    m_file.clearHeader();
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlugInExporter::writeTableHeader",
           QStringLiteral("\nBEGIN HEADER"));
    for (ZrExportTable *table : qAsConst(m_tables))
        table->writeHeaderTo(m_file);
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlugInExporter::writeTableHeader",
           QStringLiteral("END HEADER\n"));
    ensureWritten(m_file.writeHeader(m_headerKey), m_plugInFileName);
}

// Writes the start tables in the order of the definition. The catalogues come after them, because
// the list of those needed fills up while items are written. An index of -1, in the place of a
// table index, ends the records.
int ZrPlugInExporter::writeContent()
{
    int result = 0;
    for (ZrExportTable *table : qAsConst(m_tables)) {
        if (!table->isStartTable)
            continue;
        result = table->writeMainRecords(m_file);
        if (result != 0)
            return result;
    }
    result = writeCatalogs();
    if (result == 0)
        ensureWritten(m_file.writeInt16(-1), m_plugInFileName);
    return result;
}

// Writes the catalogue rows queued by getOriginalCatalogId. A definition without MD_CATALOGLIST
// gets none, since there would be no table header to describe them; ids without a row or already
// written are skipped.
int ZrPlugInExporter::writeCatalogs()
{
    ZrExportTable *target = findTable(QStringLiteral("MD_CATALOGLIST"));
    if (!target || m_catalogsToWrite.isEmpty())
        return 0;
    IBPP::Statement statement = IBPP::StatementFactory(m_database, m_transaction);
    prepare(statement, QStringLiteral("SELECT * FROM Md_CatalogList WHERE Id = ?"));
    // These rows describe the original catalogues, so they keep their stored values; the constants
    // are meant for the catalogue being exported and apply again afterwards.
    target->setColumnsActive = false;
    for (int id : qAsConst(m_catalogsToWrite)) {
        statement->Set(1, int32_t(id));
        statement->Execute();
        if (!statement->Fetch())
            continue;
        int64_t rowId = 0;
        if (statement->Get(statement->ColumnNum("ID"), rowId) || target->markWritten(rowId))
            continue;
        if (target->writeRecord(m_file, statement) != 0)
            throw RowFailed();
    }
    target->setColumnsActive = true;
    return 0;
}

// Fills in the record count, catalogue rows included, and returns to the end of the file so that
// the string table is appended there.
void ZrPlugInExporter::writeNumRecords()
{
    const qint64 position = m_file.pos();
    bool ok
        = m_file.seek(ZrPlugInFileFormat::RecordCountPosition) && m_file.writeInt32(m_recordCount);
    ensureWritten(ok && m_file.seek(position), m_plugInFileName);
}

// Stores the current end as the table's offset, then appends pairs of name and value up to the end
// of the file. The GUID value is 16 raw bytes, the others are strings. Empty texts are left out,
// and SWITCHABLE is written only when it is false.
void ZrPlugInExporter::writeStringTable()
{
    const qint64 position = m_file.pos();
    bool ok = m_file.seek(ZrPlugInFileFormat::StringTableOffsetPosition)
        && m_file.writeInt64(position) && m_file.seek(position);
    if (!m_guid.isNull()) {
        const QByteArray bytes = guidBytes(m_guid);
        ok = ok && m_file.writeString(QStringLiteral("GUID"), false)
            && m_file.write(bytes.constData(), 16) == 16;
    }
    const QPair<const char *, QString> texts[]
        = {{"NAME", m_name}, {"GROUP", m_group}, {"DESCRIPTION", m_description}};
    for (const auto &text : texts) {
        if (!text.second.isEmpty())
            ok = ok && m_file.writeString(QLatin1String(text.first), false)
                && m_file.writeString(text.second, false);
    }
    if (!m_switchable)
        ok = ok && m_file.writeString(QStringLiteral("SWITCHABLE"), false)
            && m_file.writeString(QStringLiteral("false"), false);
    ensureWritten(ok, m_plugInFileName);
}

// Path and name shared by the .def, .add and .adn files. baseName stops at the first dot, so
// Parts.v2.pli gives Parts.
QString ZrPlugInExporter::addOnBase() const
{
    const QFileInfo info(m_plugInFileName);
    return info.absolutePath() + QLatin1Char('/') + info.baseName();
}

namespace {

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(QDir::toNativeSeparators(path));
}

// Every line of a text file as read, empty lines included; none when it does not open.
QStringList readLines(const QString &path)
{
    QStringList lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream stream(&file);
    while (!stream.atEnd())
        lines.append(stream.readLine());
    return lines;
}

} // namespace

// Called for the first file that is added, so an export without files leaves no definition. On
// failure the handle is reset, which keeps the destructor from closing a definition that was not
// created.
void ZrPlugInExporter::createAddOnDefinition()
{
    AddOnManagerOpen();
    const QString path = addOnBase() + QStringLiteral(".def");
    if (AddOnCreateDefinition(&m_addOnDefinition, nativePath(path).constData()) != 0) {
        m_addOnDefinition = 0;
        throw error(tr("Could not create Add-on definition '%1'").arg(QDir::toNativeSeparators(path)));
    }
}

// Builds the add-on from the collected files. Without any collected file nothing is created, even
// if an .add file exists.
void ZrPlugInExporter::writeAddOn()
{
    if (!m_addOnDefinition)
        return;
    // Closed first, because the definition is read and rewritten below. The zero handle also tells
    // the destructor to keep the file.
    AddOnCloseDefinition(&m_addOnDefinition);
    m_addOnDefinition = 0;
    const QString base = addOnBase();
    const QString definitionPath = base + QStringLiteral(".def");
    const QString addOnPath = base + QStringLiteral(".adn");
    // Files listed by hand in the .add file join the definition.
    const QStringList extra = readLines(base + QStringLiteral(".add"));
    if (!extra.isEmpty()) {
        const QStringList lines = readLines(definitionPath) + extra;
        // The old definition stays in place until commit, so if the rewrite fails the add-on is
        // built from the collected files alone.
        QSaveFile file(definitionPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            QTextStream stream(&file);
            for (const QString &line : lines)
                stream << line << '\n';
            stream.flush();
            file.commit();
        }
    }
    notify(tr("Create Add-on '%1'").arg(QDir::toNativeSeparators(addOnPath)));
    AddOnCreate(nativePath(definitionPath).constData(), nativePath(addOnPath).constData(), m_progMeter);
}

// Ignores ids that are not positive and those queued before; the first mention sets the order in
// the file.
void ZrPlugInExporter::addCatalogToWrite(qint64 id)
{
    if (id <= 0 || m_catalogsToWrite.contains(int(id)))
        return;
    m_catalogsToWrite.append(int(id));
}

// Creates the definition when the first file arrives. That can throw, and during writeRecord the
// error then counts as a failed row.
void ZrPlugInExporter::addFileToAddOn(const QByteArray &source, const QByteArray &target)
{
    if (source.isEmpty())
        return;
    m_addOnFiles.append(qMakePair(source, target));
    if (!m_addOnDefinition)
        createAddOnDefinition();
    AddOnAddFile(&m_addOnDefinition, source.constData(), target.constData());
}

// Takes the file name from a string column; null values and columns of other types add nothing.
// The result is 0 in each case.
int ZrPlugInExporter::addFileToAddOn(IBPP::Statement &statement, int column, const QString &target)
{
    if (statement->ColumnType(column) != IBPP::sdString)
        return 0;
    std::string bytes;
    if (!statement->Get(column, bytes))
        addFileToAddOn(QByteArray::fromStdString(bytes), target.toLatin1());
    return 0;
}

// Gives the code under which the header stores a column's type. Booleans are recognised by their
// domain, as the storage type alone does not tell them from numbers or texts. A type without a
// code gives -1.
short ZrPlugInExporter::columnTypeCode(IBPP::Statement &statement, int column, const QString &table)
{
    if (!m_domainStatement) {
        m_domainStatement = IBPP::StatementFactory(m_database, m_transaction);
        prepare(m_domainStatement,
                QStringLiteral(
                    "SELECT rdb$field_source FROM rdb$relation_fields WHERE rdb$field_name=? and "
                    "rdb$relation_name=?"));
    }
    m_domainStatement->Set(1, std::string(statement->ColumnName(column)));
    m_domainStatement->Set(2, ZrIBPPUtils::EncodeString(m_database, table).toStdString());
    m_domainStatement->Execute();
    std::string source;
    // Comparing the first five characters accepts all domains beginning with TBOOL and ignores
    // blanks that pad the system table's names.
    if (m_domainStatement->Fetch() && !m_domainStatement->Get(1, source)
        && QByteArray::fromStdString(source).left(5) == "TBOOL") {
        m_domainStatement->Close();
        return 1024;
    }
    m_domainStatement->Close();
    switch (statement->ColumnType(column)) {
    case IBPP::sdArray:
        return 540;
    case IBPP::sdBlob:
        return 520;
    case IBPP::sdDate:
        return 570;
    case IBPP::sdTime:
        return 560;
    case IBPP::sdTimestamp:
        return 510;
    case IBPP::sdString:
        return 452;
    case IBPP::sdSmallint:
        return 500;
    case IBPP::sdInteger:
        return 496;
    case IBPP::sdLargeint:
        return 580;
    case IBPP::sdFloat:
        return 482;
    case IBPP::sdDouble:
        return 480;
    }
    return -1;
}

// Looks up the catalogue from which a derived item was taken and queues it for export. found is
// false without such an entry or when its catalogue is null or 0; the caller then uses the item's
// own.
qint64 ZrPlugInExporter::getOriginalCatalogId(qint64 id, bool *found)
{
    if (!m_catalogIdStatement) {
        m_catalogIdStatement = IBPP::StatementFactory(m_database, m_transaction);
        prepare(m_catalogIdStatement,
                QStringLiteral("SELECT Id_CatalogList FROM Md_Derivated WHERE Id_Derivated = ?"));
    }
    m_catalogIdStatement->Set(1, int64_t(id));
    m_catalogIdStatement->Execute();
    int64_t value = 0;
    qint64 result = 0;
    if (m_catalogIdStatement->Fetch() && !m_catalogIdStatement->Get(1, value)) {
        result = value;
        addCatalogToWrite(result);
    }
    m_catalogIdStatement->Close();
    if (found)
        *found = result != 0;
    return result;
}

// Goes from the derived item to its original and reads that one's number. An empty number counts
// as not found.
QString ZrPlugInExporter::getOriginalCatalogNumber(qint64 id, bool *found)
{
    if (!m_catalogNumberStatement) {
        m_catalogNumberStatement = IBPP::StatementFactory(m_database, m_transaction);
        prepare(
            m_catalogNumberStatement,
            QStringLiteral(
                "SELECT Number FROM Md_Material WHERE Id = (SELECT Id_Material FROM Md_Derivated "
                "WHERE Id_Derivated = ?)"));
    }
    m_catalogNumberStatement->Set(1, int64_t(id));
    m_catalogNumberStatement->Execute();
    QString result;
    std::string bytes;
    if (m_catalogNumberStatement->Fetch() && !m_catalogNumberStatement->Get(1, bytes))
        ZrIBPPUtils::DecodeString(m_catalogNumberStatement, bytes, result);
    m_catalogNumberStatement->Close();
    if (found)
        *found = !result.isEmpty();
    return result;
}

// Asks the stored procedure for the material's price of type 102. Its output is read straight
// after Execute, without Fetch. When the result is null, price keeps its value and false is
// returned.
bool ZrPlugInExporter::getSalesPrice(int materialId, double *price)
{
    if (!m_salesPriceStatement) {
        m_salesPriceStatement = IBPP::StatementFactory(m_database, m_transaction);
        prepare(m_salesPriceStatement,
                QStringLiteral("execute procedure md_getpricebytype(?, 102)"));
    }
    m_salesPriceStatement->Set(1, int32_t(materialId));
    m_salesPriceStatement->Execute();
    double value = 0;
    const bool isNull
        = m_salesPriceStatement->Get(m_salesPriceStatement->ColumnNum("O_PRICE"), value);
    if (!isNull && price)
        *price = value;
    return !isNull;
}

// C entry point for one export, showing its own messages and progress window. The two paths arrive
// as UTF-8, the other texts as Windows-1252; null pointers count as empty. Returns 0 on success,
// -1 without a connection, -2 after a client-library error, -3 when the export failed, -4 for a
// missing definition file and -5 for an unusable destination or name.
extern "C" int ExportPlugIn(const char *connectionString, const char *definitionFile, int catalogId,
                            const char *destinationDirectory, const char *headerKey,
                            const char *catalogName)
{
    QTextCodec *codec = windows1252();
    const QString definition = definitionFile ? QString::fromUtf8(definitionFile) : QString();
    if (definition.isEmpty() || !QFileInfo(definition).isFile()) {
        ZrWarning(
            nullptr, QString(),
            tr("Failed to open the configuration file '%1'!").arg(QFileInfo(definition).fileName()),
            Zr::Ok);
        return -4;
    }
    const QString destination
        = destinationDirectory ? QString::fromUtf8(destinationDirectory) : QString();
    const QString name = catalogName ? codec->toUnicode(catalogName) : QString();
    // The catalogue name becomes the file name: it must stay inside the destination folder.
    const bool plainName = !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String(".."));
    if (destination.isEmpty() || !QFileInfo(destination).isDir() || !plainName) {
        ZrWarning(
            nullptr, QString(),
            tr("Failed to find the destination directory '%1'!").arg(QDir(destination).dirName()),
            Zr::Ok);
        return -5;
    }
    int result = 0;
    try {
        ZrIEnvironment *environment = nullptr;
        if (ZrCoreApplication *application = ZrCoreApplication::instance())
            environment = application->environment();
        // Inside the application its environment supplies the connection settings; without a
        // running application an empty configuration takes its place.
        ZrDatabaseEnvironment databaseEnvironment = environment
            ? ZrDatabaseEnvironment(environment, QString(), QString())
            : ZrDatabaseEnvironment(std::shared_ptr<ZrDatabaseConfigurations>(), QString(),
                                    QString());
        const ZrDatabaseConnectionSettings settings
            = databaseEnvironment.databaseConnectionSettings(
                connectionString ? codec->toUnicode(connectionString) : QString());
        IBPP::Database database = ZrIBPPUtils::DatabaseFactory(settings);
        database->Connect();
        if (!database->Connected())
            return -1;
        {
            // The inner block destroys the exporter, with its statements and transaction, before
            // the database is disconnected.
            ZrPlugInExporter exporter(database);
            const QString plugInFile = QDir(destination).filePath(name + QStringLiteral(".pli"));
            ZrProgressWin window;
            window.setLimit(0);
            exporter.setProgMeter(&window);
            window.show();
            window.notify(ZrProgMeterText(tr("Configuration file: %1").arg(definition)).constData());
            window.notify(ZrProgMeterText(tr("Plug-in file: %1").arg(plugInFile)).constData());
            window.notify(ZrProgMeterText(tr("Plug-in name: %1").arg(name)).constData());
            window.notify("---");
            const int executed
                = exporter.execute(definition, plugInFile, catalogId, name,
                                   headerKey ? codec->toUnicode(headerKey) : QString());
            if (executed == 0) {
                ZrInformation(nullptr, QString(), tr("The Plug-in was created successfully."),
                              Zr::Ok);
                result = 0;
            } else {
                ZrWarning(nullptr, QString(),
                          tr("Failed to create the plug-in! (%1)").arg(executed), Zr::Ok);
                result = -3;
            }
        }
        database->Disconnect();
    } catch (const IBPP::Exception &failure) {
        ZrWarning(nullptr, QString(), QString::fromUtf8(failure.what()), Zr::Ok);
        return -2;
    }
    return result;
}
