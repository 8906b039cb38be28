/*
 * Imports a plug-in file into a Firebird database. The fixed header is read first, then the table
 * descriptions, then the records. Inserting the records, rewriting their references, replacing
 * catalogues and raising number ranges share one transaction, which a refusal or a database error
 * rolls back. A record names its table by position in m_tables, so the descriptions must be
 * complete before the first record. After the commit the same file goes through the add-on
 * importer and the index statistics are refreshed, and the result stays 0 whatever those two
 * report.
 */
#include "ZrPlugInImporter.h"

#include "ZrAddOnImporterPrivate.h"
#include "ZrBaseImporterPrivate.h"
#include "ZrIBPPUtils.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrPlugInCatalogs.h"
#include "ZrPlugInCondition.h"
#include "ZrPlugInFile.h"
#include "ZrPlugInInfo.h"
#include "ZrPlugInTable.h"
#include "ZrProgMeter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextCodec>

#include <memory>
#include <stdexcept>
#include <vector>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ZrPlugInImporter", text);
}

void critical(const QString &text)
{
    ZrCritical(nullptr, QString(), text, Zr::Ok);
}

// A failure already shown to the user, carrying the import's result.
struct Refused
{
    int result;
};

} // namespace

class ZrPlugInImporterPrivate : public ZrBaseImporterPrivate
{
public:
    ZrPlugInImporterPrivate(IBPP::Database database, bool usePlugInName)
        : ZrBaseImporterPrivate(std::move(database)), m_usePlugInName(usePlugInName)
    {
    }
    ~ZrPlugInImporterPrivate() override { reset(); }

    int execute(const QString &fileName, ZrPluginAddonImporterBase::MessageMode mode) override;
    void reset() override;

private:
    int readPlugInHeader(ZrPlugInFile &file, const QString &fileName);
    void readStringTable(ZrPlugInFile &file);
    void readTables(ZrPlugInFile &file);
    void attachReferences();
    void readRecords(ZrPlugInFile &file);
    void recreateReferences();
    void replaceCatalogs();
    void raiseNumberRanges();
    void refreshStatistics();
    void start(const QString &text, int value);

    bool m_usePlugInName;
    // The position here is the table index that precedes each record in the file. ZrSubRef holds
    // plain pointers to these objects, so they must live until the references are rewritten.
    std::vector<std::unique_ptr<ZrPlugInTable>> m_tables;
    int m_tableCount = 0;
    // Sizes the progress display only; the record loop ends at a marker in the file, not at this
    // count.
    int m_recordCount = 0;
    QString m_plugInName;
    QString m_headerKey;
    ZrID m_identifier {};
};

void ZrPlugInImporterPrivate::reset()
{
    m_tables.clear();
    m_tableCount = 0;
    m_recordCount = 0;
    m_plugInName.clear();
    m_transaction.clear();
}

void ZrPlugInImporterPrivate::start(const QString &text, int value)
{
    if (m_progMeter)
        m_progMeter->start(ZrProgMeterText(text).constData(), value);
}

// Returns 0 on success, 1 for a file that cannot be read, 10 for a database error, or the code a
// table gave when preparing or inserting. The order of the steps matters: references can be
// rewritten only once the records have their new ids.
int ZrPlugInImporterPrivate::execute(const QString &fileName, ZrPluginAddonImporterBase::MessageMode mode)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlugInImporterPrivate::execute",
           QStringLiteral("enter ZrPlugInImporterPrivate::execute(filename=\"%1\" ...)"), fileName);
    reset();
    ZrPlugInFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    start(tr("Import Plug-in %1").arg(fileName), 0);
    const int header = readPlugInHeader(file, fileName);
    if (header != 0)
        return header;
    try {
        readTables(file);
        // One step per record plus two per table: 500 records in 10 tables give a limit of 520.
        if (m_progMeter)
            m_progMeter->setLimit(m_recordCount + 2 * m_tableCount);
        attachReferences();
        m_transaction = IBPP::TransactionFactory(m_database, IBPP::amWrite, IBPP::ilConcurrency, IBPP::lrWait);
        m_transaction->Start();
        readRecords(file);
        recreateReferences();
        replaceCatalogs();
        raiseNumberRanges();
        m_transaction->Commit();
    } catch (const Refused &refused) {
        // The pointer is still null when readTables refused the file, since the transaction is
        // created after it.
        if (m_transaction && m_transaction->Started())
            m_transaction->Rollback();
        m_transaction.clear();
        return refused.result;
    } catch (const IBPP::Exception &error) {
        if (m_transaction && m_transaction->Started())
            m_transaction->Rollback();
        m_transaction.clear();
        critical(QString::fromUtf8(error.what()));
        return 10;
    }
    m_transaction.clear();
    // The add-on of the same file, in transactions of its own; its result does not count.
    ZrAddOnImporterPrivate addOn(m_database);
    addOn.setProgMeter(m_progMeter);
    addOn.setAbortPtr(m_abort);
    const int addOnResult = addOn.execute(fileName, mode);
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlugInImporterPrivate::execute", QStringLiteral("Add-on result: %1"), addOnResult);
    // The import is already committed here, so an error is shown but does not change the result.
    try {
        refreshStatistics();
    } catch (const IBPP::Exception &error) {
        critical(QString::fromUtf8(error.what()));
    }
    return 0;
}

// Reads the fixed header in file order: 2 bytes that must be zero, 14 of signature and data
// version, 2 of format version, 16 of key, 8 of string table offset, 2 of table count, 4 of record
// count and 4 of extension length, 52 in all. Returns 0, or 1 after showing a message.
int ZrPlugInImporterPrivate::readPlugInHeader(ZrPlugInFile &file, const QString &fileName)
{
    showMessage(tr("Reading Plug-in header"));
    if (file.readInt16() != 0) {
        critical(tr("This Plug-in Version could not be imported with the current Application Version"));
        return 1;
    }
    char magic[14];
    if (file.readRaw(magic, 14) != 14 || QByteArray(magic, 8) != "ZRPLUGIN") {
        critical(tr("Invalid Plug-in file."));
        return 1;
    }
    const QByteArray version(magic + 8, 6);
    const int formatVersion = file.readInt8();
    const int formatRevision = file.readInt8();
    char key[16];
    if (file.readRaw(key, 16) != 16) {
        critical(tr("Invalid Plug-in file."));
        return 1;
    }
    m_headerKey = ZrPlugInFile::GetDefaultFileCodec()->toUnicode(key, 16).trimmed();
    // Read ahead of the version checks so that their messages can show the plug-in's name.
    readStringTable(file);
    bool majorOk = false, minorOk = false;
    // Two digits per part: "060400" gives 6 and 4 and is accepted, "060300" is refused. The last
    // two characters are not evaluated.
    const int major = version.mid(0, 2).toInt(&majorOk);
    const int minor = version.mid(2, 2).toInt(&minorOk);
    const QString display = m_usePlugInName ? m_plugInName : fileName;
    if (!majorOk || !minorOk) {
        critical(tr("Could not get the data version of the Plug-in '%1'").arg(display));
        return 1;
    }
    if (major < 6 || (major == 6 && minor < 4)) {
        critical(tr("'%1' was created with version %2.%3. Since version 6.4 it's only possible to import plug-ins "
                    "that have been created with Corvella Roradi version 6.4.0 or newer.")
                     .arg(display)
                     .arg(major)
                     .arg(minor));
        return 1;
    }
    m_tableCount = file.readInt16();
    m_recordCount = file.readInt32();
    if (formatVersion != 1 || formatRevision != 0) {
        critical(tr("Incompatible Version"));
        return 1;
    }
    const int extension = file.readInt32();
    // The read error stays set, so this one check covers both counts and the extension length. The
    // content of the extension is skipped.
    if (file.readError() || extension < 0 || !file.seek(file.pos() + extension) || m_tableCount < 0) {
        critical(tr("Invalid Plug-in file."));
        return 1;
    }
    return 0;
}

// Jumps to the string table elsewhere in the file and then returns to the fixed header. An offset
// of zero or less means that there is no table.
void ZrPlugInImporterPrivate::readStringTable(ZrPlugInFile &file)
{
    const qint64 offset = file.readInt64();
    const qint64 position = file.pos();
    if (offset > 0 && file.seek(offset)) {
        // Entries are a key followed by its value, and a null key ends the list. The value of an
        // unknown key must still be read, or the next pass would take it for a key.
        for (;;) {
            bool isNull = true;
            const QString key = file.readString(&isNull);
            if (isNull)
                break;
            if (key == QLatin1String("NAME"))
                m_plugInName = file.readString(&isNull);
            else if (key == QLatin1String("GUID")) {
                if (!file.readGuid(m_identifier))
                    break;
            } else
                file.readString(&isNull);
        }
    }
    // Damage in the string table does not stop the import. Without this call the error would stay
    // set and fail the check at the end of the fixed header.
    file.clearReadError();
    file.seek(position);
}

void ZrPlugInImporterPrivate::readTables(ZrPlugInFile &file)
{
    try {
        if (!file.readHeader(m_headerKey)) {
            critical(tr("Invalid Plug-in file."));
            throw Refused {1};
        }
        for (int i = 0; i < m_tableCount; ++i) {
            auto table = std::make_unique<ZrPlugInTable>(m_database, m_progMeter);
            if (table->readHeader(file) != 0) {
                if (!table->failureShown())
                    critical(tr("Invalid Plug-in file."));
                throw Refused {1};
            }
            m_tables.push_back(std::move(table));
        }
    } catch (const std::runtime_error &) {
        // Refused does not derive from std::runtime_error, so the refusals thrown above pass by
        // without a second message.
        critical(tr("Invalid Plug-in file."));
        throw Refused {1};
    }
    file.clearHeader();
}

// Turns the table names of the references into pointers. Only the candidate's name is upper-cased,
// so a reference must hold its names in upper case to match. If two tables share a name, the first
// one wins. A name without a table in this file leaves the pointer null, and recreateReferences
// skips that reference.
void ZrPlugInImporterPrivate::attachReferences()
{
    for (const auto &table : m_tables) {
        for (unsigned short i = 0; i < table->countSubTables(); ++i) {
            ZrSubRef *reference = table->getSubRef(i);
            for (const auto &candidate : m_tables) {
                const QString name = candidate->getName().toUpper();
                if (!reference->masterTable && name == reference->masterTableName)
                    reference->masterTable = candidate.get();
                if (!reference->refTable && name == reference->refTableName)
                    reference->refTable = candidate.get();
            }
            if (reference->masterTable && reference->refTable)
                reference->refTable->setMasterRef(reference->refField, reference->masterTable, reference);
        }
        stepProgress();
    }
}

void ZrPlugInImporterPrivate::readRecords(ZrPlugInFile &file)
{
    showMessage(tr("Reading database records"));
    for (;;) {
        const short index = file.readInt16();
        // Must come before the index is used: a read past the end gives 0, which would pass for
        // the first table.
        if (file.readError()) {
            critical(tr("Invalid Plug-in file."));
            throw Refused {1};
        }
        // The top bit marks the end of the records; 0xFFFF, for example, is read as -1 and stops
        // the loop. An index that gets past this is not negative, so only the upper limit is
        // checked below.
        if (index & 0x8000)
            return;
        if (index >= m_tableCount) {
            critical(tr("Invalid Table Index! Plug-in is demaged."));
            throw Refused {1};
        }
        ZrPlugInTable *table = m_tables[size_t(index)].get();
        // The whole record is read before the insert, so a truncated one is refused without
        // reaching the table.
        for (unsigned short i = 0; i < table->countFields(); ++i)
            table->getField(i)->read(file);
        if (file.readError()) {
            critical(tr("Invalid Plug-in file."));
            throw Refused {1};
        }
        if (!table->isPrepared()) {
            const int prepared = table->prepareSql(m_transaction);
            if (prepared != 0)
                throw Refused {prepared};
        }
        for (unsigned short i = 0; i < table->countFields(); ++i) {
            if (table->getField(i)->isValid())
                table->setFieldValue(i);
        }
        const int inserted = table->insertRecord();
        if (inserted != 0)
            throw Refused {inserted};
        stepProgress();
    }
}

// Replaces ids taken from the plug-in with the ids their rows received in this database. It runs
// after all inserts because a row may refer to one that comes later in the file. For each
// reference, the imported rows of the referencing table are looked up by their new id, and the
// stored value is passed through the master table's getNewId. If row 7 of the file became 112, a
// stored 7 is updated to 112.
void ZrPlugInImporterPrivate::recreateReferences()
{
    int total = 0;
    for (const auto &table : m_tables)
        total += table->countSubTables();
    start(tr("Recreating internal references"), 0);
    if (m_progMeter)
        m_progMeter->setLimit(1 + total);
    for (const auto &table : m_tables) {
        for (unsigned short r = 0; r < table->countSubTables(); ++r) {
            stepProgress();
            const ZrSubRef *reference = table->getSubRef(r);
            ZrPlugInTable *referencing = reference->refTable;
            if (!reference->masterTable || !referencing || reference->masterField != QLatin1String("ID")
                || referencing->countIdList() == 0)
                continue;
            const QString id = referencing->columnOf(QStringLiteral("ID"));
            const QString field = referencing->columnOf(reference->refField);
            ZrPlugInCondition condition;
            const bool conditionOk = reference->condition.isEmpty()
                                     || condition.parse(reference->condition, [&](const QString &name) {
                                            return referencing->columnOf(name);
                                        });
            if (id.isEmpty() || field.isEmpty() || !conditionOk) {
                critical(tr("Invalid Plug-in file."));
                throw Refused {1};
            }
            QString select = QStringLiteral("select %1, %2 from %3 where %1 = ?")
                                 .arg(ZrPlugInTable::quoted(id), ZrPlugInTable::quoted(field),
                                      ZrPlugInTable::quoted(referencing->tableName()));
            if (!condition.sql.isEmpty())
                select += QLatin1String(" AND (") + condition.sql + QLatin1Char(')');
            IBPP::Statement query = IBPP::StatementFactory(m_database, m_transaction);
            query->Prepare(ZrIBPPUtils::EncodeString(m_database, select).toStdString());
            IBPP::Statement update = IBPP::StatementFactory(m_database, m_transaction);
            update->Prepare(QStringLiteral("UPDATE %1 SET %2 = ? where %3 = ?")
                                .arg(ZrPlugInTable::quoted(referencing->tableName()), ZrPlugInTable::quoted(field),
                                     ZrPlugInTable::quoted(id))
                                .toStdString());
            for (int i = 0; i < referencing->countIdList(); ++i) {
                query->Set(1, int32_t(referencing->getIdItem(unsigned(i))->newId));
                for (int p = 0; p < condition.parameters.size(); ++p) {
                    const QVariant &value = condition.parameters.at(p);
                    // Parameter 1 is the row id, so the condition's values start at 2: p = 0 goes
                    // to parameter 2.
                    const int parameter = p + 2;
                    switch (query->ParameterType(parameter)) {
                    case IBPP::sdSmallint:
                    case IBPP::sdInteger:
                    case IBPP::sdLargeint:
                        query->Set(parameter, int64_t(value.toLongLong()));
                        break;
                    case IBPP::sdFloat:
                    case IBPP::sdDouble:
                        query->Set(parameter, value.toDouble());
                        break;
                    default:
                        query->Set(parameter, ZrIBPPUtils::EncodeString(m_database, value.toString()).toStdString());
                    }
                }
                query->Execute();
                int32_t rowId = 0;
                int32_t value = 0;
                // Get returns true for a null column, hence the negation. A row that does not meet
                // the condition is not fetched, and a null reference has nothing to map; both are
                // skipped.
                const bool found = query->Fetch() && !query->Get(1, rowId);
                const bool hasValue = found && !query->Get(2, value);
                query->Close();
                if (!found || !hasValue)
                    continue;
                const int mapped = reference->masterTable->getNewId(value);
                if (mapped != value) {
                    update->Set(1, int32_t(mapped));
                    update->Set(2, rowId);
                    update->Execute();
                }
            }
        }
    }
}

// Works through the new ids of the rows imported into MD_CATALOGLIST and does nothing if the
// plug-in lacks that table. It runs before the commit, so a failure also takes back the inserted
// records.
void ZrPlugInImporterPrivate::replaceCatalogs()
{
    for (const auto &table : m_tables) {
        if (table->getName() != QLatin1String("MD_CATALOGLIST"))
            continue;
        for (int i = 0; i < table->countIdList(); ++i) {
            const int result = ReplaceCatalogWithSamePin(m_database, m_transaction, table->getIdItem(unsigned(i))->newId);
            if (result != 0)
                throw Refused {10};
        }
        return;
    }
}

// Uses the import's transaction because other transactions cannot see the inserted rows before the
// commit, and the maxima must include them.
void ZrPlugInImporterPrivate::raiseNumberRanges()
{
    SyncNumberRangeWithMaximum(m_database, m_transaction, 1, QStringLiteral("select max(custno) from add_main"));
    SyncNumberRangeWithMaximum(m_database, m_transaction, 2, QStringLiteral("select max(supno) from add_main"));
    UpdateMaterialNumberRange(m_database, m_transaction);
    UpdateBillsOfQuantNumberRange(m_database, m_transaction);
    UpdateDummyNumberRange(m_database, m_transaction);
}

// Recomputes the selectivity of the user-defined indexes, which Firebird does not keep current as
// rows are inserted. One transaction keeps the list of names open while the other runs the
// statements.
void ZrPlugInImporterPrivate::refreshStatistics()
{
    IBPP::Transaction read = IBPP::TransactionFactory(m_database, IBPP::amRead);
    IBPP::Transaction write = IBPP::TransactionFactory(m_database, IBPP::amWrite);
    read->Start();
    write->Start();
    IBPP::Statement names = IBPP::StatementFactory(m_database, read);
    names->Execute("select count(rdb$index_name) from rdb$indices where (rdb$system_flag is null or "
                   "rdb$system_flag = 0)");
    int32_t count = 0;
    if (names->Fetch())
        names->Get(1, count);
    names->Close();
    if (m_progMeter)
        m_progMeter->setLimit(count);
    start(tr("Optimize indexes"), 0);
    // Foreign key indexes have rdb$foreign_key set and so come last. The system table pads names
    // with blanks, which trim keeps out of the quoted name.
    names->Execute("select trim(rdb$index_name) from rdb$indices where (rdb$system_flag is null or "
                   "rdb$system_flag = 0) order by rdb$foreign_key nulls first");
    IBPP::Statement statistics = IBPP::StatementFactory(m_database, write);
    while (names->Fetch()) {
        std::string name;
        names->Get(1, name);
        stepProgress();
        statistics->Execute("SET STATISTICS INDEX " + ZrPlugInTable::quoted(QString::fromStdString(name)).toStdString());
    }
    read->Commit();
    write->Commit();
}

ZrPlugInImporter::ZrPlugInImporter(IBPP::Database database, bool usePlugInName)
    : d(new ZrPlugInImporterPrivate(std::move(database), usePlugInName))
{
}

ZrPlugInImporter::~ZrPlugInImporter()
{
    delete d;
}

int ZrPlugInImporter::execute(const QString &fileName, MessageMode mode)
{
    return d->execute(fileName, mode);
}

// The info changes only after success, so a failed file keeps its check mark and its installed
// state.
int ZrPlugInImporter::execute(ZrPlugInInfo *info, MessageMode mode)
{
    const int result = d->execute(info->file(), mode);
    if (result == 0) {
        info->setInstalled(true);
        info->setChecked(false);
    }
    return result;
}

// Imports in list order and stops at the first failure or abort. The caller's list is replaced by
// the infos that succeeded: if the third of five fails, it holds two and 2 is returned. Those two
// stay imported, as each file has its own transaction.
int ZrPlugInImporter::execute(QList<ZrPlugInInfo *> &infos, MessageMode mode)
{
    QList<ZrPlugInInfo *> imported;
    for (ZrPlugInInfo *info : infos) {
        if (execute(info, mode) != 0)
            break;
        imported.append(info);
        // Looked at after the append, so a file that was imported before the abort took effect
        // still counts.
        if (d->abortPtr() && *d->abortPtr())
            break;
    }
    infos = imported;
    return imported.size();
}

void ZrPlugInImporter::setProgMeter(ZrProgMeter *meter)
{
    d->setProgMeter(meter);
}

void ZrPlugInImporter::setAbortPtr(bool *abort)
{
    d->setAbortPtr(abort);
}
