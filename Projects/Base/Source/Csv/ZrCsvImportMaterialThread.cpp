/*
 * Imports materials and their prices from a CSV file on a worker thread. The exec method stores
 * the settings and starts the thread; run then calls runImport and turns whatever it throws into
 * an error signal. runImport opens the file, maps the columns it finds to database fields, sets
 * fixed values, filter parameters and key fields, and hands over to ZrCsvImport. Only after a
 * successful import does ensurePriceInfos add missing price type rows, in a transaction of its
 * own.
 */
#include "ZrCsvImportMaterialThread.h"

#include "ZrCsvImport.h"
#include "ZrCsvReader.h"
#include "ZrLogger.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QDate>
#include <QStringList>
#include <QVector>

#include <exception>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// Column name mapped for the long text when the file has no plain Langtext column. Spaces and
// digits are part of the name: 8 letters, 33 spaces and 40 digits, 81 characters in all.
const QString longTextRuler = QStringLiteral("Langtext") + QString(33, QLatin1Char(' '))
                              + QStringLiteral("1234567890123456789012345678901234567890");

// Columns of md_material mapped when the file has them, in mapping order; the long text and the
// manufacturer, which have fallbacks, come between the two lists.
struct ColumnField
{
    const char *column;
    const char *field;
};

const ColumnField leadingMaterialColumns[] = {
    {"nummer", "md_material.number"},
    {"kurztext 1", "md_material.shorttext1"},
    {"kurztext 2", "md_material.shorttext2"},
    {"matchcode", "md_material.matchcode"},
};

const ColumnField trailingMaterialColumns[] = {
    {"EAN", "md_material.ean"},
    {"Hauptlieferant", "md_material.id_mainsupplier"},
    {"Herstellernummer", "md_material.manufnumber"},
    {"Rabattgruppe", "md_material.discountgroup"},
    {"Hauptwarengruppe", "md_material.maincat"},
    {"Warengruppe", "md_material.category"},
    {"Einheit", "md_material.vkunit"},
};

} // namespace

ZrCsvImportMaterialThread::ZrCsvImportMaterialThread(QObject *parent) : QThread(parent) {}

ZrCsvImportMaterialThread::~ZrCsvImportMaterialThread()
{
    // A QThread must not be destroyed while it runs. Nothing here asks the import to stop, so this
    // blocks until it has finished.
    wait();
}

// Hides QThread::exec and starts no event loop; the thread ends when the import does. Call it only
// while the thread is not running, because run reads the settings written here.
void ZrCsvImportMaterialThread::exec(const ZrCsvImportMaterialSettings &settings)
{
    m_parsedLines = 0;
    m_importedDatasets = 0;
    m_settings = settings;
    start(QThread::InheritPriority);
}

int ZrCsvImportMaterialThread::parsedLines() const
{
    return m_parsedLines;
}

int ZrCsvImportMaterialThread::importedDatasets() const
{
    return m_importedDatasets;
}

void ZrCsvImportMaterialThread::emitError(const QString &message)
{
    emit error(message);
}

void ZrCsvImportMaterialThread::run()
{
    // Nothing may leave the thread: an exception there would end the program.
    try {
        runImport();
    } catch (const std::exception &e) {
        const QString message = QString::fromLocal8Bit(e.what());
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrCsvImportMaterialThread::run", QStringLiteral("Error: %1").arg(message));
        // The translated text already ends in a line break, so the second one leaves an empty line
        // before the message.
        emitError(tr("The import failed:\n") + QLatin1Char('\n') + message);
    } catch (...) {
        emitError(tr("The import failed:\n"));
    }
}

void ZrCsvImportMaterialThread::runImport()
{
    ZrCsvReader reader;
    // The database is tested first, so without one the file is not touched; both cases give the
    // same message.
    if (!m_settings.database
        || !reader.open(m_settings.fileName, true, QLatin1Char(';'), QLatin1Char('"'), m_settings.charset)) {
        emitError(tr("Could not open file %1").arg(m_settings.fileName));
        return;
    }
    // Sent only once the file is open: a failure above reports an error without a start signal
    // before it.
    emit importStarted();
    ZrCsvImport import(reader, m_settings.database);
    // Price type 0 selects the EK columns and price type id 101; any other value selects the VK
    // columns and 102.
    const bool purchase = m_settings.priceType == 0;
    const auto mapIfPresent = [&](const QString &column, const QString &field) {
        // The reader finds a column in any letter case; the mapping keeps the name as written
        // here, so that the order of the fields does not depend on the file.
        if (reader.column(column) < 0)
            return false;
        import.mapField(column, field);
        return true;
    };

    for (const ColumnField &entry : leadingMaterialColumns)
        mapIfPresent(QLatin1String(entry.column), QLatin1String(entry.field));
    // The fallback is mapped without asking whether the file has it, unlike the optional columns.
    if (!mapIfPresent(QStringLiteral("Langtext"), QStringLiteral("md_material.longtext")))
        import.mapField(longTextRuler, QStringLiteral("md_material.longtext"));
    // A Hersteller column holds names, so the parameter tells the manufacturer filter to search by
    // short name. The fallback column holds address ids, which the filter passes on as they are.
    if (mapIfPresent(QStringLiteral("Hersteller"), QStringLiteral("md_material.id_manufact")))
        import.setFilterParam(QStringLiteral("ManufacturerByShortText"), true);
    else
        import.mapField(QStringLiteral("Hersteller Adressnummer CRM"), QStringLiteral("md_material.id_manufact"));
    for (const ColumnField &entry : trailingMaterialColumns)
        mapIfPresent(QLatin1String(entry.column), QLatin1String(entry.field));
    mapIfPresent(purchase ? QStringLiteral("Preis EK") : QStringLiteral("Preis VK"), QStringLiteral("md_matprice.price"));
    import.setFixedValue(QStringLiteral("md_matprice.id_pricetype"), purchase ? QStringLiteral("101") : QStringLiteral("102"));
    mapIfPresent(purchase ? QStringLiteral("Einheit EK") : QStringLiteral("Einheit VK"), QStringLiteral("md_matprice.unit"));
    // The general column wins over the one for the chosen price type. The second mapping is tried
    // only if the first fails, so the field is mapped at most once; with neither column the price
    // unit is fixed at 1.
    if (!mapIfPresent(QStringLiteral("Preiseinheit"), QStringLiteral("md_matprice.priceunit"))
        && !mapIfPresent(purchase ? QStringLiteral("Preiseinheit EK") : QStringLiteral("Preiseinheit VK"),
                         QStringLiteral("md_matprice.priceunit")))
        import.setFixedValue(QStringLiteral("md_matprice.priceunit"), QStringLiteral("1"));
    import.setFixedValue(QStringLiteral("md_matprice.id_currency"), QString::number(m_settings.currencyId));
    mapIfPresent(QStringLiteral("Lieferant"), QStringLiteral("md_matprice.id_supplier"));
    import.setFixedValue(QStringLiteral("md_matprice.validfrom"), ZrSqlVariant(QDate::currentDate()).asString());
    mapIfPresent(QStringLiteral("Bestellnummer"), QStringLiteral("md_matprice.orderno"));
    // The list id serves twice: as a parameter for the category look-ups and as a fixed value and
    // key of the material. The MainCategoryColumn parameter set below is negative if the file
    // lacks Hauptwarengruppe, and the sub category filter then works without a main category.
    const QString catalogList = QString::number(m_settings.catalogListId);
    import.setFilterParam(QStringLiteral("IdCatalogList"), catalogList);
    import.setFixedValue(QStringLiteral("md_material.id_cataloglist"), catalogList);
    import.setFixedValue(QStringLiteral("md_material.id_catalog"), QString::number(m_settings.catalogId), true);
    import.setFilterParam(QStringLiteral("MainCategoryColumn"), reader.column(QStringLiteral("Hauptwarengruppe")));
    import.setKeyField(QStringLiteral("md_material.number"));
    import.setKeyField(QStringLiteral("md_matprice.id_pricetype"));
    // The valid-from date is fixed to today above. With it in the key, a price from an earlier day
    // does not match, so it stays beside the new one.
    if (m_settings.keepPriceHistory)
        import.setKeyField(QStringLiteral("md_matprice.validfrom"));
    import.setFixedKeyField(QStringLiteral("md_material.id_cataloglist"), catalogList);

    // The thread object belongs to the thread that created it, so an automatic connection would
    // queue the signal there. A direct one passes progress on at once from the worker thread.
    connect(&import, &ZrCsvImport::progress, this, &ZrCsvImportMaterialThread::progress, Qt::DirectConnection);
    // Failures the import collects itself come back as false with a list of errors, joined here
    // into one message; exceptions go up to run instead.
    if (!import.import(m_parsedLines, m_importedDatasets)) {
        QStringList lines {tr("The import failed:\n")};
        for (const ZrCsvImportError &failure : import.errors())
            lines.append(failure.message);
        emitError(lines.join(QLatin1Char('\n')));
        return;
    }
    ensurePriceInfos();
}

void ZrCsvImportMaterialThread::ensurePriceInfos()
{
    ZrSqlTransaction transaction(*m_settings.database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    transaction.startWaiting();
    const QString catalogList = QString::number(m_settings.catalogListId);
    QVector<int> missing;
    {
        // The inner block ends the life of the select before the insert is prepared and the
        // transaction is committed.
        ZrSqlStatement select(*m_settings.database, transaction);
        select.prepareWaiting(
            QStringLiteral("select id from md_catapriceinfos where id_pricetype=? and id_cataloglist=?"));
        for (const int type : {101, 102}) {
            select.executeWaiting(ZrSqlVariantList {ZrSqlVariant(type), ZrSqlVariant(catalogList)});
            ZrSqlVariantList row;
            bool found = false;
            // Reads to the last row instead of stopping at the first, so the result is used up
            // before the statement is executed again for the next type.
            while (select.fetchRow(row))
                found = true;
            if (!found)
                missing.append(type);
        }
    }
    // Nothing has been written at this point, so there is nothing to commit.
    if (missing.isEmpty())
        return;
    ZrSqlStatement insert(*m_settings.database, transaction);
    insert.prepareWaiting(QStringLiteral(
        "insert into md_catapriceinfos(id, id_cataloglist, id_pricetype, usedcount, userlastchanged, usercreated)"
        "values(gen_id(md_catapriceinfos_gen, 1), ?, ?, ?, ?, ?)"));
    // If only 101 has a row, the list holds just 102 and one row is added. The catalogue list is
    // the first parameter here, whereas the select above takes the price type first.
    for (const int type : qAsConst(missing))
        insert.executeWaiting(ZrSqlVariantList {ZrSqlVariant(catalogList), ZrSqlVariant(type), ZrSqlVariant(0),
                                                ZrSqlVariant(0), ZrSqlVariant(0)});
    transaction.commitWaiting();
}
