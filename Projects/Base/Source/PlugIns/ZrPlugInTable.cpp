/*
 * Imports one table of a plug-in file into the database table of the same name. readHeader reads
 * keys, references and fields, prepareSql matches them with the catalogue and prepares the
 * statements, then setFieldValue binds the values of a record and insertRecord looks for an
 * existing row or inserts a new one. Along the way a list of old and new ids grows, through which
 * other tables translate their references. Methods with a status return 0 for success, 1 for
 * unusable definitions and 10 for a client-library error.
 */
#include "ZrPlugInTable.h"

#include "ZrBaseImporterPrivate.h"
#include "ZrIBPPUtils.h"
#include "ZrMessageBox.h"
#include "ZrProgMeter.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextCodec>

#include <limits>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ZrPlugInTable", text);
}

void critical(const QString &text)
{
    ZrCritical(nullptr, QString(), text, Zr::Ok);
}

QString exceptionText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

std::string sqlText(const IBPP::Database &database, const QString &sql)
{
    return ZrIBPPUtils::EncodeString(database, sql).toStdString();
}

// Expects the lowest bit to be cleared, so only even codes are listed; -1 means that no field type
// corresponds.
int typeOfCode(int code)
{
    switch (code) {
    case 448:
    case 452:
        return ZrPlugInField::String;
    case 480:
        return ZrPlugInField::Double;
    case 482:
        return ZrPlugInField::Float;
    case 496:
        return ZrPlugInField::Integer;
    case 500:
        return ZrPlugInField::Smallint;
    case 510:
        return ZrPlugInField::Timestamp;
    case 520:
        return ZrPlugInField::Blob;
    case 540:
        return ZrPlugInField::Array;
    case 560:
        return ZrPlugInField::Time;
    case 570:
        return ZrPlugInField::Date;
    case 580:
        return ZrPlugInField::Bigint;
    case 1024:
        return ZrPlugInField::Boolean;
    }
    return -1;
}

// Smallest sizes of a reference entry and a field entry in the header block.
constexpr int MinReferenceBytes = 5 * 4;
// Name, code, size and function, in the order readHeader takes them, with at least 4 bytes for a
// string: 12 bytes in total.
constexpr int MinFieldBytes = 4 + 2 + 2 + 4;

} // namespace

// Starts with the empty date, which getTimestamp reports as no value for dates and timestamps.
ZrPlugInField::ZrPlugInField()
{
    m_timestamp.setEmptyDate(true);
}

int ZrPlugInField::readHeader(ZrPlugInFile &file)
{
    m_codec = file.getFileCodec();
    m_name = file.readHdrString().toUpper();
    // Clears the lowest bit, so 497 is treated like 496.
    const int code = file.readHdrInt16() & ~1;
    const int type = code > 1024 ? -1 : typeOfCode(code);
    if (type < 0)
        return 1;
    m_type = type;
    m_size = file.readHdrInt16();
    // The string is read for each field, even if it names no function, because the next field
    // entry starts right behind it.
    if (file.readHdrString().toUpper() == QLatin1String("@ADDMAXVAL"))
        m_function = ZrFieldFuncAddMaxVal;
    return 0;
}

// Takes exactly one value from the file, so fields must be read in header order. Integers of all
// widths share one encoding, and whether the number fits the column is checked only when it is
// written. An Array field passes readHeader but has no case here, so it returns 1 without moving
// the file position.
int ZrPlugInField::read(ZrPlugInFile &file)
{
    switch (m_type) {
    case Blob:
        file.readBlob(m_blobBytes, &m_null);
        return 0;
    case Date:
    case Time:
    case Timestamp:
        file.readTimestamp(m_timestamp, &m_null);
        return 0;
    case String:
        m_value = file.readString(&m_null);
        return 0;
    case Smallint:
    case Integer:
    case Bigint:
        m_value = file.readVarInt(&m_null);
        return 0;
    case Float:
    case Double:
        m_value = file.readDouble(&m_null);
        return 0;
    case Boolean:
        m_value = file.readBool(&m_null);
        return 0;
    }
    return 1;
}

void ZrPlugInField::prepare(IBPP::Database database, IBPP::Transaction transaction)
{
    // One blob object per field serves all records; getBlob saves new contents into it each time.
    if (m_type == Blob)
        m_blob = IBPP::BlobFactory(database, transaction);
    // Marks that the table has a column for this field; prepareSql leaves fields that are not
    // valid out of the insert.
    m_valid = 1;
}

// Sends one value to the insert and, for a key field, to the lookup as well, so both statements
// speak of the same record. An empty set means NULL. withNullParam has to agree with isNumeric(),
// by which prepareSql decides whether the lookup contains a second marker for this field.
void ZrPlugInField::bind(IBPP::Statement &insert, IBPP::Statement &lookup,
                         const std::function<void(IBPP::Statement &, int)> &set, bool withNullParam)
{
    const bool key = m_params[KeyParam] != 0 && lookup;
    if (set) {
        set(insert, m_params[InsertParam]);
        if (key) {
            set(lookup, m_params[KeyParam]);
            if (withNullParam)
                set(lookup, m_params[KeyNullParam]);
        }
        return;
    }
    insert->SetNull(m_params[InsertParam]);
    if (key) {
        // In SQL a comparison with NULL is never true, so a record with a null key finds no
        // existing row and is inserted.
        lookup->SetNull(m_params[KeyParam]);
        if (withNullParam)
            lookup->SetNull(m_params[KeyNullParam]);
    }
}

// Chooses the conversion by field type and binds the result; a getter that returns 0 leads to
// NULL. The setters capture local variables by reference, which works because bind calls them
// before write returns and does not keep them.
int ZrPlugInField::write(IBPP::Statement &insert, IBPP::Statement &lookup)
{
    using Setter = std::function<void(IBPP::Statement &, int)>;
    switch (m_type) {
    case Array:
    case Blob: {
        // Only text blobs are converted to the character set of the database; other subtypes are
        // written byte for byte.
        const bool text = insert->ParameterSubtype(m_params[InsertParam]) == 1;
        IBPP::Blob blob = m_blob;
        const bool present = getBlob(blob, text ? ZrIBPPUtils::GetCodec(insert) : nullptr);
        bind(insert, lookup, present ? Setter([&](IBPP::Statement &s, int p) { s->Set(p, blob); }) : Setter(), false);
        return 1;
    }
    case String: {
        std::string value;
        const bool present = getString(value, ZrIBPPUtils::GetCodec(insert));
        bind(insert, lookup, present ? Setter([&](IBPP::Statement &s, int p) { s->Set(p, value); }) : Setter(), false);
        return 1;
    }
    case Smallint: {
        short value = 0;
        // A number outside the range becomes NULL and is not cut off: 40000 exceeds 32767, so
        // getInt16 returns 0 and bind receives no setter.
        const bool present = getInt16(value);
        bind(insert, lookup, present ? Setter([&](IBPP::Statement &s, int p) { s->Set(p, int16_t(value)); }) : Setter(),
             true);
        return 1;
    }
    case Integer: {
        int value = 0;
        const bool present = getInt32(value);
        bind(insert, lookup, present ? Setter([&](IBPP::Statement &s, int p) { s->Set(p, int32_t(value)); }) : Setter(),
             true);
        return 1;
    }
    case Bigint: {
        qint64 value = 0;
        const bool present = getInt64(value);
        bind(insert, lookup, present ? Setter([&](IBPP::Statement &s, int p) { s->Set(p, int64_t(value)); }) : Setter(),
             true);
        return 1;
    }
    case Float: {
        float value = 0;
        const bool present = getFloat(value);
        bind(insert, lookup, present ? Setter([&](IBPP::Statement &s, int p) { s->Set(p, value); }) : Setter(), false);
        return 1;
    }
    case Double: {
        double value = 0;
        const bool present = getDouble(value);
        bind(insert, lookup, present ? Setter([&](IBPP::Statement &s, int p) { s->Set(p, value); }) : Setter(), false);
        return 1;
    }
    case Boolean: {
        std::string value;
        // The result is not needed: getBool does not look at the null mark and always delivers T
        // or F, so this column never receives NULL.
        getBool(value);
        bind(insert, lookup, [&](IBPP::Statement &s, int p) { s->Set(p, value); }, false);
        return 1;
    }
    case Timestamp:
    case Date:
    case Time: {
        IBPP::Timestamp value;
        const bool present = getTimestamp(value);
        // The casts choose the overload of Set, so a DATE column receives only the date part and a
        // TIME column only the time of day.
        Setter set;
        if (present && m_type == Timestamp)
            set = [&](IBPP::Statement &s, int p) { s->Set(p, value); };
        else if (present && m_type == Date)
            set = [&](IBPP::Statement &s, int p) { s->Set(p, static_cast<const IBPP::Date &>(value)); };
        else if (present)
            set = [&](IBPP::Statement &s, int p) { s->Set(p, static_cast<const IBPP::Time &>(value)); };
        bind(insert, lookup, set, false);
        return 1;
    }
    }
    return 0;
}

// Binds a translated reference in place of the value from the file. Returns 0 with nothing bound
// when the field is not numeric.
int ZrPlugInField::write(IBPP::Statement &insert, IBPP::Statement &lookup, int value)
{
    if (!isNumeric())
        return 0;
    bind(insert, lookup, [&](IBPP::Statement &s, int p) { s->Set(p, int32_t(value)); }, true);
    return 1;
}

int ZrPlugInField::getBlob(IBPP::Blob &blob, const QTextCodec *codec)
{
    // Empty contents count as absent, so the column becomes NULL and no empty blob is stored.
    if (m_null || !blob || m_blobBytes.isEmpty())
        return 0;
    QByteArray bytes = m_blobBytes;
    // Decodes with the character set of the file and encodes with that of the database.
    if (codec && m_codec)
        bytes = codec->fromUnicode(m_codec->toUnicode(m_blobBytes));
    blob->Save(bytes.toStdString());
    return 1;
}

int ZrPlugInField::getString(std::string &value, const QTextCodec *codec) const
{
    const QString text = m_value.toString();
    // An empty text is treated like null, so the column receives NULL.
    if (m_null || text.isEmpty())
        return 0;
    value = codec ? codec->fromUnicode(text).toStdString() : text.toStdString();
    return 1;
}

int ZrPlugInField::getBool(std::string &value) const
{
    value = m_value.toBool() ? "T" : "F";
    return 1;
}

// Reads the value in 64 bits first, so the range can be tested before narrowing. On failure the
// argument keeps its old value, which callers use as their default.
int ZrPlugInField::getInt16(short &value) const
{
    qint64 wide = 0;
    if (!getInt64(wide) || wide < std::numeric_limits<short>::min() || wide > std::numeric_limits<short>::max())
        return 0;
    value = short(wide);
    return 1;
}

int ZrPlugInField::getInt32(int &value) const
{
    qint64 wide = 0;
    if (!getInt64(wide) || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return 0;
    value = int(wide);
    return 1;
}

// Returns 0 for null and for contents that are no number, leaving value untouched in both cases.
int ZrPlugInField::getInt64(qint64 &value) const
{
    if (m_null)
        return 0;
    bool ok = false;
    const qint64 converted = m_value.toLongLong(&ok);
    if (ok)
        value = converted;
    return ok;
}

int ZrPlugInField::getFloat(float &value) const
{
    double wide = 0;
    if (!getDouble(wide))
        return 0;
    value = float(wide);
    return 1;
}

int ZrPlugInField::getDouble(double &value) const
{
    if (m_null)
        return 0;
    bool ok = false;
    const double converted = m_value.toDouble(&ok);
    if (ok)
        value = converted;
    return ok;
}

int ZrPlugInField::getTimestamp(IBPP::Timestamp &value) const
{
    if (m_null)
        return 0;
    // A time of day needs no date; the empty date has no column value.
    if (m_type != Time && m_timestamp.isEmptyDate())
        return 0;
    value = m_timestamp;
    return 1;
}

// Treats the number in the file as an offset behind the largest value of the table, which keeps
// the order of the records: with a maximum of 40, the values 0, 1 and 2 become 41, 42 and 43. A
// null value counts as 0.
qint64 ZrPlugInField::getMaxVal() const
{
    qint64 value = 0;
    getInt64(value);
    return m_maxValue + value + 1;
}

// getNewMasterVal follows both pointers for each record, so table and reference must stay alive
// while records are written.
void ZrPlugInField::setMasterRef(ZrPlugInTable *table, ZrSubRef *reference)
{
    m_masterTable = table;
    m_masterRef = reference;
}

ZrPlugInTable::ZrPlugInTable(IBPP::Database database, ZrProgMeter *meter)
    : m_progMeter(meter), m_database(std::move(database))
{
}

// Releases the statements and the blobs held by the fields before the transaction and the
// connection they were created with.
ZrPlugInTable::~ZrPlugInTable()
{
    m_insert.clear();
    m_lookup.clear();
    m_generator.clear();
    m_fields.clear();
    m_transaction.clear();
    m_database.clear();
}

// Reads the entries in file order: name, key names, references, fields. The result 1 means a
// damaged header, an unknown field type or a key that no field provides; the caller must then not
// go on to prepareSql.
int ZrPlugInTable::readHeader(ZrPlugInFile &file)
{
    m_name = file.readHdrString();
    m_commitDirect = m_name == QLatin1String("ADD_MAIN");
    QStringList keys = file.readHdrList();
    const short referenceCount = file.readHdrInt16();
    // Compares the count with the bytes left before looping: 3 references need at least 3 * 20 =
    // 60 bytes.
    if (referenceCount < 0 || referenceCount * MinReferenceBytes > file.hdrRemaining())
        return 1;
    for (int i = 0; i < referenceCount; ++i) {
        auto reference = std::make_unique<ZrSubRef>();
        reference->masterTableName = file.readHdrString().toUpper();
        reference->masterField = file.readHdrString().toUpper();
        reference->refTableName = file.readHdrString().toUpper();
        reference->refField = file.readHdrString().toUpper();
        reference->condition = file.readHdrString();
        m_references.push_back(std::move(reference));
    }
    const short fieldCount = file.readHdrInt16();
    if (fieldCount < 0 || fieldCount * MinFieldBytes > file.hdrRemaining())
        return 1;
    for (int i = 0; i < fieldCount; ++i) {
        auto field = std::make_unique<ZrPlugInField>();
        if (field->readHeader(file) != 0)
            return 1;
        // Each key found is struck off the list, so whatever remains afterwards has no field. The
        // plain pointer stays valid when m_fields grows, because only the unique_ptr is moved.
        if (keys.removeOne(field->getName()))
            m_keyFields.push_back(field.get());
        m_fields.push_back(std::move(field));
    }
    if (!keys.isEmpty()) {
        // Records that the user has already seen a message; the other failures in this method are
        // silent.
        m_failureShown = true;
        critical(tr("Tables are different, could not find the Key."));
        return 1;
    }
    return 0;
}

// Doubles embedded quotes, so that A"B becomes "A""B" and stays one identifier.
QString ZrPlugInTable::quoted(const QString &identifier)
{
    QString text = identifier;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Returns the catalogue's spelling of a table name, or an empty string if there is no such table
// or the name would need quotes: a letter, then at most 30 letters, digits, _ or $. Firebird
// stores unquoted names in capitals, so add_main is looked up as ADD_MAIN.
QString ZrPlugInTable::resolveTable(const IBPP::Database &database, const IBPP::Transaction &transaction,
                                    const QString &name)
{
    static const QRegularExpression unquoted(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    if (!unquoted.match(name).hasMatch())
        return QString();
    IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
    statement->Prepare("select trim(rdb$relation_name) from rdb$relations where rdb$relation_name = ?");
    statement->Set(1, name.toUpper().toStdString());
    statement->Execute();
    std::string found;
    // Get returns true when the column is null, which counts as not found here.
    if (!statement->Fetch() || statement->Get(1, found))
        return QString();
    return QString::fromStdString(found);
}

// Delivers the columns in the order of their position in the table; the names pass through the
// database's character set both ways because quoted identifiers may contain more than ASCII.
QStringList ZrPlugInTable::tableColumns(const IBPP::Database &database, const IBPP::Transaction &transaction,
                                        const QString &table)
{
    IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
    statement->Prepare("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ? "
                       "order by rdb$field_position");
    statement->Set(1, ZrIBPPUtils::EncodeString(database, table).toStdString());
    statement->Execute();
    QStringList columns;
    while (statement->Fetch()) {
        std::string column;
        statement->Get(1, column);
        QString text;
        ZrIBPPUtils::DecodeString(database, column, text);
        columns.append(text);
    }
    return columns;
}

// Ignores case but returns the column's own spelling, which is what a quoted identifier needs.
QString ZrPlugInTable::columnOf(const QString &fieldName) const
{
    for (const QString &column : m_columns) {
        if (column.compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    return QString();
}

// Matches the file's fields with the real table, then builds the insert, the id query and, if
// there are keys, the lookup. Must run after readHeader, with a started transaction, and before
// the first record. Except for the catalogue queries, the statements belong to the given
// transaction, so their work is committed or rolled back with it.
int ZrPlugInTable::prepareSql(IBPP::Transaction transaction)
{
    m_transaction = transaction;
    m_databaseCodec = ZrIBPPUtils::GetCodec(m_database);
    IBPP::Transaction local;
    QString generator;
    try {
        // The catalogue is read in a short read-only transaction of its own, which is closed again
        // on success and on failure.
        local = IBPP::TransactionFactory(m_database, IBPP::amRead, IBPP::ilConcurrency, IBPP::lrWait);
        local->Start();
        m_tableName = resolveTable(m_database, local, m_name);
        if (!m_tableName.isEmpty())
            m_columns = tableColumns(m_database, local, m_tableName);
        IBPP::Statement statement = IBPP::StatementFactory(m_database, local);
        statement->Prepare("select trim(rdb$generator_name) from rdb$generators where rdb$generator_name = ?");
        // The generator must be named after the table: ADD_MAIN needs ADD_MAIN_GEN. Without it the
        // import of the table stops further down, even if the file has no ID field.
        statement->Set(1, ZrIBPPUtils::EncodeString(m_database, m_tableName + QLatin1String("_GEN")).toStdString());
        statement->Execute();
        std::string name;
        if (!m_tableName.isEmpty() && statement->Fetch() && !statement->Get(1, name))
            generator = QString::fromStdString(name);
        // Releases the statement before the transaction it runs in ends.
        statement.clear();
        local->Commit();
    } catch (const IBPP::Exception &error) {
        if (local && local->Started())
            local->Rollback();
        critical(exceptionText(error));
        return 10;
    }

    int matches = 0;
    // Each column takes the first field of its name. Fields without a column are left out of the
    // insert, and columns without a field are not mentioned in it. Only a complete lack of matches
    // is an error, which also covers a missing table, since m_columns is then empty.
    for (const QString &column : m_columns) {
        for (const auto &field : m_fields) {
            if (field->getName().compare(column, Qt::CaseInsensitive) == 0) {
                field->prepare(m_database, m_transaction);
                field->setColumn(column);
                ++matches;
                break;
            }
        }
    }
    if (matches == 0) {
        critical(tr("Table definitions are different!"));
        return 1;
    }
    // The lookup compares each key field with its column, so unlike other fields a key may not be
    // left out.
    for (ZrPlugInField *key : m_keyFields) {
        if (!key->isValid()) {
            critical(tr("Tables are different, could not find the Key."));
            return 1;
        }
    }
    if (generator.isEmpty() || !m_database->Connected() || !m_transaction || !m_transaction->Started()) {
        critical(tr("Failed to initialize table"));
        return 1;
    }

    QStringList columns;
    for (const auto &field : m_fields) {
        if (field->isValid()) {
            columns.append(quoted(field->column()));
            // The size after appending is the parameter number, counted from 1 as IBPP expects.
            field->setParam(ZrPlugInField::InsertParam, (unsigned short)columns.size());
        }
    }
    // Three columns give Values( ?,?,?): one fixed marker and two repeated ones. At least one
    // match is certain here, so the repeat count cannot be negative. The three texts are inserted
    // in a single arg call, so a percent sign in a name is not taken for a placeholder.
    const QString insert = QStringLiteral("Insert into %1 (%2) Values( ?%3)")
                               .arg(quoted(m_tableName), columns.join(QLatin1Char(',')),
                                    QString(QStringLiteral(",?")).repeated(columns.size() - 1));
    try {
        m_insert = IBPP::StatementFactory(m_database, m_transaction);
        m_generator = IBPP::StatementFactory(m_database, m_transaction);
        m_insert->Prepare(sqlText(m_database, insert));
        m_generator->Prepare(sqlText(m_database, QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(quoted(generator))));
        // Without key fields m_lookup stays empty, and insertRecord then inserts each record
        // without searching.
        if (!m_keyFields.empty()) {
            // The lookup delivers the existing id for the translation of references; a table
            // without an ID column just returns 1 as a sign that the row exists.
            const QString id = columnOf(QStringLiteral("ID"));
            QString lookup = QStringLiteral("SELECT %1 FROM %2 WHERE (").arg(id.isEmpty() ? QStringLiteral("1") : quoted(id),
                                                                           quoted(m_tableName));
            unsigned short parameter = 0;
            bool first = true;
            for (ZrPlugInField *key : m_keyFields) {
                if (!first)
                    lookup += QLatin1String(" AND (");
                first = false;
                const QString column = quoted(key->column());
                lookup += column + QLatin1String(" = ?");
                key->setParam(ZrPlugInField::KeyParam, ++parameter);
                // A numeric key of 0 also finds a row whose column is NULL. A text key NAME and a
                // numeric key KIND give ("NAME" = ?) AND ("KIND" = ? OR ? = 0 AND "KIND" IS NULL),
                // with parameter 1 for NAME and 2 and 3 for KIND.
                if (key->isNumeric()) {
                    lookup += QStringLiteral(" OR ? = 0 AND %1 IS NULL) ").arg(column);
                    key->setParam(ZrPlugInField::KeyNullParam, ++parameter);
                } else {
                    lookup += QLatin1Char(')');
                }
            }
            m_lookup = IBPP::StatementFactory(m_database, m_transaction);
            m_lookup->Prepare(sqlText(m_database, lookup));
        }
    } catch (const IBPP::Exception &error) {
        // Drops all three statements, so that no partly prepared set remains.
        m_insert.clear();
        m_lookup.clear();
        m_generator.clear();
        critical(exceptionText(error));
        return 10;
    }
    return 0;
}

// Binds one field of the current record, and the first matching rule wins: a new id, a translated
// reference, a number behind the maximum, or the plain value. Only fields matched in prepareSql
// have a parameter number to bind to. IBPP exceptions are not caught here and reach the caller.
void ZrPlugInTable::setFieldValue(unsigned short index)
{
    ZrPlugInField *field = m_fields.at(index).get();
    if (field->getName() == QLatin1String("ID")) {
        int old = 0;
        field->getInt32(old);
        m_insert->Set(field->getParam(ZrPlugInField::InsertParam), int32_t(genId(old)));
        // Tells insertRecord that the last entry of m_idItems belongs to this record.
        m_recordHasIdItem = true;
    } else if (field->hasMasterRef()) {
        int value = 0;
        // A null or unreadable reference is written as 0, which lets the lookup match rows where
        // the column is NULL.
        const int mapped = field->getInt32(value) ? getNewMasterVal(field, value) : 0;
        field->write(m_insert, m_lookup, mapped);
    } else if (field->getFieldFunction() == ZrFieldFuncAddMaxVal) {
        // The maximum is fetched when a record first needs it, then kept in the field.
        if (!field->hasMaxVal())
            calcMaxVal(field);
        m_insert->Set(field->getParam(ZrPlugInField::InsertParam), int64_t(field->getMaxVal()));
    } else {
        field->write(m_insert, m_lookup);
    }
}

// Finishes a record after its fields were bound. An existing row with the same keys counts as
// success and is left unchanged.
int ZrPlugInTable::insertRecord()
{
    const bool hasIdItem = m_recordHasIdItem;
    // Reset before anything can fail, so that the mark does not carry over to the next record.
    m_recordHasIdItem = false;
    try {
        if (m_lookup) {
            m_lookup->Execute();
            int32_t existing = 0;
            const bool found = m_lookup->Fetch() && !m_lookup->Get(1, existing);
            // Closes the cursor so that the statement can be executed again for the next record.
            m_lookup->Close();
            if (found) {
                if (hasIdItem && !m_idItems.empty()) {
                    // Redirects the old id to the existing row: if 7 was just given the new id 120
                    // but the row is there as 45, references to 7 become 45 and 120 stays unused.
                    m_idItems.back()->newId = existing;
                    m_idItems.back()->isNew = false;
                }
                return 0;
            }
        }
        m_insert->Execute();
    } catch (const IBPP::Exception &error) {
        critical(exceptionText(error));
        return 10;
    }
    return 0;
}

// Runs in the import's transaction and therefore also sees rows that it has inserted but not yet
// committed.
void ZrPlugInTable::calcMaxVal(ZrPlugInField *field)
{
    IBPP::Statement statement = IBPP::StatementFactory(m_database, m_transaction);
    statement->Execute(sqlText(m_database, QStringLiteral("select MAX(%1) from %2")
                                               .arg(quoted(field->column()), quoted(m_tableName))));
    int64_t max = 0;
    // MAX over an empty table is NULL, so numbering then starts from 0.
    if (!statement->Fetch() || statement->Get(1, max))
        max = 0;
    field->setMaxVal(max);
}

// Draws the next number from the generator and notes the pair of old and new id, before it is
// known whether the row will be inserted. Firebird generators work outside transactions, so a
// rollback leaves a gap in the numbers.
int ZrPlugInTable::genId(int oldId)
{
    m_generator->Execute();
    int32_t id = 0;
    m_generator->Fetch();
    m_generator->Get(1, id);
    m_generator->Close();
    auto item = std::make_unique<ZrIdList>();
    item->oldId = oldId;
    item->newId = id;
    item->isNew = true;
    m_idItems.push_back(std::move(item));
    return id;
}

// Translates a reference at once if the master table already has the old id in its list. Otherwise
// the negated value marks it as open: with 7 mapped to 120 the result is 120, without an entry it
// is -7. References with a condition are always left open.
int ZrPlugInTable::getNewMasterVal(ZrPlugInField *field, int value) const
{
    const ZrSubRef *reference = field->getMasterRef();
    ZrPlugInTable *master = field->getMasterTable();
    if (!master || (reference && !reference->condition.isEmpty()))
        return -value;
    for (const auto &item : master->m_idItems) {
        if (item->oldId == value)
            return item->newId;
    }
    return -value;
}

// The counterpart for open references: -7 finds the entry with the old id 7 and returns its new
// id. Values without an entry come back unchanged.
int ZrPlugInTable::getNewId(int value) const
{
    for (const auto &item : m_idItems) {
        if (item->oldId == -value)
            return item->newId;
    }
    return value;
}

// Only the first field with exactly this name is linked; an unknown name has no effect.
void ZrPlugInTable::setMasterRef(const QString &fieldName, ZrPlugInTable *master, ZrSubRef *reference)
{
    for (const auto &field : m_fields) {
        if (field->getName() == fieldName) {
            field->setMasterRef(master, reference);
            return;
        }
    }
}

void ZrPlugInTable::progNotify(const QString &text)
{
    // The meter is optional; without one the text is dropped.
    if (m_progMeter)
        m_progMeter->notify(ZrProgMeterText(text).constData());
}

// An unknown name gives 0, just like a field that is not numeric.
int ZrPlugInTable::fieldIsNumeric(const QString &name) const
{
    for (const auto &field : m_fields) {
        if (field->getName() == name)
            return field->isNumeric();
    }
    return 0;
}
