/*
 * Runs CSV imports against a test database and compares the stored rows, the line and row counters
 * and the recorded errors with expected text. The fixture seeds lookup rows, writes each CSV text
 * to a temporary file and reads results back through SQL. A typical test opens a reader, builds an
 * import on it, describes columns, fixed values and keys, then runs it; the reader has to be open
 * and the description complete before the run. Further tests drive the filter registry directly
 * and check which names pass as identifiers.
 */
#include "ZrBaseTestSupport.h"

#include "ZrCsvImport.h"
#include "ZrCsvImportFilters.h"
#include "ZrCsvImportFiltersImpl.h"
#include "ZrCsvReader.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"
#include "ZrSqlTransaction.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace {

// Shared by the readers in this file. With a semicolon as separator, a price with a decimal comma
// such as 1,5 can stand unquoted.
const QChar csvSeparator(QLatin1Char(';'));
const QChar csvQuote(QLatin1Char('"'));

// Throws on the value "THROW"; registered for md_material.name by the tests that need it.
class ThrowingFilter : public ZrCsvImportFilter
{
public:
    using ZrCsvImportFilter::ZrCsvImportFilter;

    // Raises only on the exact text THROW. Other values take the base class's path, so the lines
    // before the failing one go through the import as usual.
    ZrSqlVariant translate(const QStringList &line, const ZrSqlVariant &value) override
    {
        if (value.asString() == QLatin1String("THROW"))
            throw std::runtime_error("filter failed");
        return ZrCsvImportFilter::translate(line, value);
    }
    // The registry test recognises the registered filter by this name.
    QString internalName() const override { return QStringLiteral("Throwing"); }
};

// Joins the recorded messages with line feeds; streamed behind an assertion, so that an import
// that returns false shows its reasons in the test log.
std::string errorsOf(const ZrCsvImport &import)
{
    QStringList messages;
    for (const ZrCsvImportError &error : import.errors())
        messages.append(error.message);
    return messages.join(QLatin1Char('\n')).toStdString();
}

// Passed to registerFilter as the factory; each call makes a new filter for the import, database
// and file it is given.
ZrCsvImportFilter *createThrowing(ZrCsvImport &import, ZrSqlDatabase &database, const QString &fileName)
{
    return new ThrowingFilter(import, database, fileName);
}

class ZrCsvImportTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        // A fatal assertion leaves only the function it stands in, so after each helper SetUp has
        // to ask for the failure itself before it goes on.
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // Catalogue list 5, currencies 1 and 2 and discount group RG7 are the ids and codes the
        // tests expect to find again. USD is marked inactive, yet a price with a dollar sign is
        // still expected to get currency 2.
        other(QStringLiteral("insert into md_cataloglist (id, name) values (5, 'Supplier list');\n"
                             "insert into sys_currency (id, currency, isactive) values (1, 'EUR', 'T');\n"
                             "insert into sys_currency (id, currency, isactive) values (2, 'USD', 'F');\n"
                             "insert into md_discountgroups (id, discountgroup, text) values (1, 'RG7', 'Cables');"));
        // The rows are in place before the connection is made, and a failed script leaves the
        // fixture unconnected.
        if (!HasFatalFailure())
            connectData();
    }

    // Dereferences the pointer unchecked, so call it only after SetUp has got through connectData.
    ZrSqlDatabase &database() { return *GetDatabaseData(); }

    // Returns the path of a new file that holds exactly these bytes. The local QFile is closed
    // when the function returns, so the content is on disk before a reader opens it.
    QString writeFile(const QByteArray &bytes)
    {
        // Counting up first gives import1.csv, import2.csv and so on, so a second file in a test
        // never overwrites one that an earlier reader may still hold open.
        const QString path = m_dir.filePath(QStringLiteral("import%1.csv").arg(++m_files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The description of a material import with prices of type 101 into catalogue 5.
    static void describeMaterial(ZrCsvImport &import)
    {
        import.mapField(QStringLiteral("Nummer"), QStringLiteral("md_material.number"));
        import.mapField(QStringLiteral("Name"), QStringLiteral("md_material.name"));
        import.mapField(QStringLiteral("Preis"), QStringLiteral("md_matprice.price"));
        import.setFixedValue(QStringLiteral("md_matprice.id_pricetype"), QStringLiteral("101"));
        import.setFixedValue(QStringLiteral("md_material.id_cataloglist"), QStringLiteral("5"));
        import.setFilterParam(QStringLiteral("IdCatalogList"), QStringLiteral("5"));
        import.setKeyField(QStringLiteral("md_material.number"));
        import.setKeyField(QStringLiteral("md_matprice.id_pricetype"));
        import.setFixedKeyField(QStringLiteral("md_material.id_cataloglist"), QStringLiteral("5"));
    }

    // Meant for queries that give one value. To check several rows, the tests let list() pack them
    // into one text, separated by blanks, and cast it to varchar.
    QString rows(const QString &sql) { return m_databases.value(sql); }

    // Every table an import or its filters write, as isql-fb shows it.
    QString dump()
    {
        // Ordering by id makes two dumps of the same rows equal as text, which is what the
        // comparison before and after a failed run relies on.
        QString all;
        for (const char *table : {"md_material", "md_matprice", "add_main", "add_supplier", "md_categories",
                                  "sys_ppunits", "md_catalog"}) {
            bool ok = false;
            // The flag matters: two queries that fail in the same way would give equal texts, and
            // the comparison would pass without having seen the table.
            all += m_databases.isql(QStringLiteral("select * from %1 order by id;").arg(QLatin1String(table)), &ok);
            EXPECT_TRUE(ok) << table;
        }
        return all;
    }

    // Deleted together with its files when the fixture is destroyed, which happens after each
    // test.
    QTemporaryDir m_dir;
    // Number of files written so far; part of the next file's name.
    int m_files = 0;
};

TEST_F(ZrCsvImportTest, UpdatesEveryMatchInsertsTheRestAndChainsMasterIds)
{
    // DUP exists twice in list 5, so one CSV line has to update two rows. The A1 in list 6 shares
    // its number with row 1 and must stay untouched, because the list is part of the key. With the
    // generator at 9 the first inserted material gets id 10.
    other(QStringLiteral("insert into md_material (id, number, id_cataloglist, name) values (1, 'A1', 5, 'Alpha');\n"
                         "insert into md_material (id, number, id_cataloglist, name) values (2, 'DUP', 5, 'one');\n"
                         "insert into md_material (id, number, id_cataloglist, name) values (3, 'DUP', 5, 'two');\n"
                         "insert into md_material (id, number, id_cataloglist, name) values (4, 'A1', 6, 'other list');\n"
                         "set generator md_material_gen to 9;"));
    // Mixes CR LF with bare line feeds, a quoted price with decimal comma and euro sign, an
    // unquoted one with point and dollar sign, and one without currency. The line of empty fields
    // must create nothing, and C3 has a number only.
    const QString path = writeFile("Nummer;Name;Preis\r\n"
                                   "A1;Alpha new;\"12,50 \xe2\x82\xac\"\r\n"
                                   "B2;Beta;3.10 $\n"
                                   ";;\n"
                                   "DUP;Dup new;7\n"
                                   "C3;;\n");
    ZrCsvReader reader;
    ASSERT_TRUE(reader.open(path, true, csvSeparator, csvQuote, QStringLiteral("UTF-8")));
    // The reader is passed by reference and the database by pointer, because an import may also be
    // built without a database and be given one later.
    ZrCsvImport import(reader, &database());
    describeMaterial(import);
    // Starting at -1 shows that the import sets both counters itself.
    int lines = -1;
    int imported = -1;
    ASSERT_TRUE(import.import(lines, imported)) << errorsOf(import);
    // The header is not counted, but the line of empty fields is: A1, B2, the empty one, DUP and
    // C3 make five.
    EXPECT_EQ(lines, 5);
    // A1's price, B2 and its price, DUP's price, C3 (no price: its price column is empty).
    EXPECT_EQ(imported, 5);
    EXPECT_TRUE(import.errors().isEmpty());

    // Row 4 keeps its name, both DUP rows carry the new one, and B2 and C3 follow as 10 and 11. C3
    // ends in an empty text rather than <null>, so its empty name column was stored as an empty
    // string.
    EXPECT_QEQ(rows(QStringLiteral("select cast(list(id || ':' || number || ':' || id_cataloglist || ':' || coalesce(name, "
                                  "'<null>'), ' ') as varchar(8000)) from (select * from md_material order by id);")),
              QStringLiteral("1:A1:5:Alpha new 2:DUP:5:Dup new 3:DUP:5:Dup new 4:A1:6:other list 10:B2:5:Beta "
                             "11:C3:5:"));
    // Rows 2 and 3 are left out here and checked together below. The euro sign leads to currency 1
    // and the dollar sign to 2; the decimal comma in 12,50 and the point in 3.10 both read as
    // decimal marks.
    EXPECT_QEQ(rows(QStringLiteral("select cast(list(id_material || ':' || id_pricetype || ':' || price || ':' || "
                                  "id_currency, ' ') as varchar(8000)) from (select * from md_matprice where id_material<>2 and "
                                  "id_material<>3 order by id);")),
              QStringLiteral("1:101:12.50000000000000:1 10:101:3.100000000000000:2"));
    // The detail of the matched pair hangs on the last row the select fetched.
    EXPECT_QEQ(rows(QStringLiteral("select count(*) || ':' || min(price) || ':' || min(id_currency) from md_matprice "
                                  "where id_material in (2, 3);")),
              QStringLiteral("1:7.000000000000000:0"));

    // A second run updates the price of the same type.
    const QString second = writeFile("Nummer;Preis\nA1;13.75 \xe2\x82\xac\n");
    ZrCsvReader secondReader;
    ASSERT_TRUE(secondReader.open(second, true, csvSeparator, csvQuote, QStringLiteral("UTF-8")));
    ZrCsvImport update(secondReader, &database());
    // Maps Name as well, although this file has no such column; a mapped column that the header
    // lacks does not make the import fail.
    describeMaterial(update);
    ASSERT_TRUE(update.import(lines, imported)) << errorsOf(update);
    // The counter covers inserted rows only. This run changes A1 and its price but adds no row, so
    // it is 0 although a line was imported.
    EXPECT_EQ(imported, 0);
    // A single value in the list proves that the price row was found by its type 101 and changed;
    // a second row would show up as a second price.
    EXPECT_QEQ(rows(QStringLiteral("select cast(list(price, ' ') as varchar(8000)) from md_matprice where id_material=1;")),
              QStringLiteral("13.75000000000000"));
}

TEST_F(ZrCsvImportTest, FixedValuesSortAsTextAndHeaderlessReadersWriteNothing)
{
    const QString path = writeFile("Nummer\nF1\n");
    ZrCsvReader reader;
    ASSERT_TRUE(reader.open(path, true, csvSeparator, csvQuote, QStringLiteral("UTF-8")));
    // The list is the first fixed value, so in the loop below i is also the number each name value
    // gets. No key field is set, so the line simply becomes a new material.
    ZrCsvImport import(reader, &database());
    import.mapField(QStringLiteral("Nummer"), QStringLiteral("md_material.number"));
    import.setFixedValue(QStringLiteral("md_material.id_cataloglist"), QStringLiteral("5"));
    // Two to ten all name the same field: "ZrFixed10" comes before "ZrFixed2" and feeds it.
    for (int i = 2; i <= 10; ++i)
        import.setFixedValue(QStringLiteral("md_material.name"), QStringLiteral("fixed %1").arg(i));
    ASSERT_TRUE(import.import()) << errorsOf(import);
    // As text the numbers sort 10, 2, 3 up to 9. The value set last wins only because its number
    // sorts first, not because it was set last.
    EXPECT_QEQ(rows(QStringLiteral("select name from md_material where number='F1';")), QStringLiteral("fixed 10"));
    // A parameter that was never set comes back as an invalid QVariant, which a caller can tell
    // from a value that was set.
    EXPECT_EQ(import.filterParam(QStringLiteral("never set")), QVariant());

    // Without a header no field has a column: lines are counted, nothing is written.
    ZrCsvReader headerless;
    // With false for the header, F2 is already data, so the mapped name Nummer matches no column.
    ASSERT_TRUE(headerless.open(writeFile("F2\nF3\n"), false, csvSeparator, csvQuote, QStringLiteral("UTF-8")));
    ZrCsvImport none(headerless, &database());
    none.mapField(QStringLiteral("Nummer"), QStringLiteral("md_material.number"));
    int lines = 0;
    int imported = 0;
    ASSERT_TRUE(none.import(lines, imported)) << errorsOf(none);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(imported, 0);
    // The one row is F1 from the import above; F2 and F3 added nothing.
    EXPECT_QEQ(rows(QStringLiteral("select count(*) from md_material;")), QStringLiteral("1"));
}

TEST_F(ZrCsvImportTest, RefusesBeforeStartingAndNamesOnlyPlainIdentifiers)
{
    // These odd names are stored in the translation tables themselves, so refusing them cannot
    // rest on the name being unknown; it has to come from the form of the identifier.
    other(QStringLiteral("insert into db_transtables values (240, 'md_material;', 'Hostile', '');\n"
                         "insert into db_transfields values (24001, 240, 'name', 'Name', '');\n"
                         "insert into db_transfields values (23090, 230, 'name or 1=1', 'Name', '');"));
    const QString path = writeFile("Nummer;Name\nX;Y\n");
    // Stays unopened on purpose, for the case that needs a closed reader.
    ZrCsvReader closed;
    ZrCsvReader reader;
    ASSERT_TRUE(reader.open(path, true, csvSeparator, csvQuote, QStringLiteral("UTF-8")));
    struct Case
    {
        // Each case names the database and reader to use, what it adds to the description and the
        // exact message expected. The database may be null.
        const char *name;
        ZrSqlDatabase *database;
        ZrCsvReader *reader;
        // Runs after the common mapping of Nummer, so a case adds to that mapping or replaces it.
        std::function<void(ZrCsvImport &)> describe;
        const char *message;
    };
    // For the cases where the reason to refuse lies in the database or the reader and not in the
    // description.
    const auto nothing = [](ZrCsvImport &) {};
    // The last case maps Nummer a second time. The message it expects shows that the later mapping
    // replaces the earlier one: md_material.number is gone, and md_matprice is left without its
    // master table 230.
    const Case cases[] = {
        {"no database", nullptr, &reader, nothing, "No database has been set before starting the csv-import."},
        {"reader closed", &database(), &closed, nothing, "The reader has not been opened before starting the csv-import."},
        {"unknown field", &database(), &reader,
         [](ZrCsvImport &import) { import.mapField(QStringLiteral("Name"), QStringLiteral("md_material.nosuchfield")); },
         "Could not resolve database field."},
        {"hostile table name", &database(), &reader,
         [](ZrCsvImport &import) { import.mapField(QStringLiteral("Name"), QStringLiteral("md_material;.name")); },
         "Could not resolve database field."},
        {"hostile field name", &database(), &reader,
         [](ZrCsvImport &import) { import.setKeyField(QStringLiteral("md_material.name or 1=1")); },
         "Could not resolve database field."},
        {"detail without its master", &database(), &reader,
         [](ZrCsvImport &import) { import.mapField(QStringLiteral("Nummer"), QStringLiteral("md_matprice.orderno")); },
         "Could not find parent table with ID 230."},
    };
    for (const Case &c : cases) {
        // Each case gets a new import, so its error list starts empty; the open reader is shared,
        // since the runs end before a line is counted.
        ZrCsvImport import(*c.reader, c.database);
        import.mapField(QStringLiteral("Nummer"), QStringLiteral("md_material.number"));
        c.describe(import);
        int lines = -1;
        int imported = -1;
        EXPECT_FALSE(import.import(lines, imported)) << c.name;
        // 0 and not the -1 from above: the line counter is reset even when the run is refused.
        EXPECT_EQ(lines, 0) << c.name;
        // Has to be fatal, because the next lines read the first entry and an empty list has none.
        ASSERT_EQ(import.errors().size(), 1) << c.name;
        EXPECT_EQ(import.errors().at(0).message, QLatin1String(c.message)) << c.name;
        EXPECT_EQ(import.errors().at(0).errorKind, 1) << c.name;
        EXPECT_EQ(import.errors().at(0).errorLine, 0u) << c.name;
    }
    // The same object is run twice. The database can be handed in after a refused run, and errors
    // pile up over the runs: the first run's entry stays at index 0 and the new one follows at
    // index 1.
    ZrCsvImport twice(reader, nullptr);
    EXPECT_FALSE(twice.import());
    twice.setDatabase(database());
    twice.mapField(QStringLiteral("Name"), QStringLiteral("md_matprice.unit"));
    EXPECT_FALSE(twice.import());
    ASSERT_EQ(twice.errors().size(), 2);
    EXPECT_EQ(twice.errors().at(1).message, QStringLiteral("Could not find parent table with ID 230."));
    EXPECT_EQ(twice.errors().at(1).errorKind, 1);
    EXPECT_EQ(twice.errors().at(1).errorLine, 0u);
    EXPECT_QEQ(rows(QStringLiteral("select count(*) from md_material;")), QStringLiteral("0"));
}

TEST_F(ZrCsvImportTest, FailedRunsLeaveEveryTableAsItWas)
{
    // The rows give the dump some content that has to survive, and the generators stand at the ids
    // already used. CSV_NOGEN has no sequence for new ids. CSV_TWOMASTERS has one, but
    // db_relations names both 230 and 231 as its master. Both are entered in the translation
    // tables, so that their fields resolve and the run gets as far as the intended failure.
    other(QStringLiteral("insert into md_material (id, number, id_cataloglist, name) values (1, 'M1', 5, 'old');\n"
                         "insert into add_main (id, sortstring, name1) values (1, 'Old supplier', 'Old supplier');\n"
                         "insert into sys_ppunits (id, name) values (1, 'Pc');\n"
                         "set generator md_material_gen to 1;\n"
                         "set generator add_main_gen to 1;\n"
                         "set generator sys_ppunits_gen to 1;\n"
                         "create table csv_nogen (id integer not null primary key, note varchar(20));\n"
                         "create table csv_twomasters (id integer not null primary key, note varchar(20));\n"
                         "create sequence csv_twomasters_gen;\n"
                         "insert into db_transtables values (240, 'CSV_NOGEN', 'No generator', '');\n"
                         "insert into db_transfields values (24001, 240, 'NOTE', 'Note', '');\n"
                         "insert into db_transtables values (241, 'CSV_TWOMASTERS', 'Two masters', '');\n"
                         "insert into db_transfields values (24101, 241, 'NOTE', 'Note', '');\n"
                         "insert into db_relations values (230, 241, 'ID', 'ID_MATERIAL', 3, '');\n"
                         "insert into db_relations values (231, 241, 'ID', 'ID_PRICE', 3, '');"));
    // The last argument decides whether the filter starts disabled. With false it runs at once, as
    // the THROW case needs; the registry test passes true and finds the slot switched off.
    ZrCsvImportFilters::registerFilter(database(), QStringLiteral("md_material.name"), createThrowing, false);
    // Taken once for all cases. That works because each run has to restore this very state, so the
    // next case starts from it again.
    const QString before = dump();

    // Lines that make master data through every creating filter before the failing one.
    auto file = [](int count, int failAt, const QByteArray &failing) {
        // Builds the header and count data lines, with the line numbered failAt replaced by the
        // given bytes. Counting starts at 1, so failAt 0 replaces none, for the cases that fail
        // through their description.
        QByteArray bytes("Nummer;Name;Einheit;Lieferant;Hauptwarengruppe;Warengruppe;Preis\n");
        for (int i = 1; i <= count; ++i) {
            if (i == failAt) {
                bytes += failing + '\n';
                continue;
            }
            bytes += QStringLiteral("M%1;Name %1;Unit%2;Supplier %3;Main %4;Sub %5;%1,5 \u20ac\n")
                         .arg(i)
                         .arg(i % 3)
                         .arg(i % 4)
                         .arg(i % 2)
                         .arg(i % 5)
                         .toUtf8();
        }
        return bytes;
    };
    struct Case
    {
        const char *name;
        QByteArray bytes;
        std::function<void(ZrCsvImport &)> describe;
        // A run can fail in two ways: an exception passes out of import, or import returns false
        // and records an error. The flag says which one the case expects.
        bool throws;
        const char *message; // the recorded message, or a part of the exception's
    };
    const auto nothing = [](ZrCsvImport &) {};
    const Case cases[] = {
        {"value too long at line 500", file(500, 500, "M500;" + QByteArray(300, 'x') + ";Pc;;;;1"), nothing, true,
         "string right truncation"},
        {"undecodable byte at line 700", file(700, 700, "M700;Name \xff;Pc;;;;1"), nothing, false,
         "Line 701 of the CSV file could not be read"},
        {"over-long record", file(40, 30, "M30;" + QByteArray(1024 * 1024 + 1, 'y')), nothing, false,
         "Line 31 of the CSV file could not be read"},
        {"missing generator", file(20, 0, QByteArray()),
         [](ZrCsvImport &import) { import.mapField(QStringLiteral("Name"), QStringLiteral("csv_nogen.note")); },
         true, ""},
        {"table with two masters", file(20, 0, QByteArray()),
         [](ZrCsvImport &import) { import.mapField(QStringLiteral("Name"), QStringLiteral("csv_twomasters.note")); },
         false, "Unexpected error: Table CSV_TWOMASTERS has multiple parents."},
        {"throwing filter", file(60, 45, "M45;THROW;Pc;;;;1"), nothing, true, "filter failed"},
        {"catalogue filter without its list", file(20, 0, QByteArray()),
         [](ZrCsvImport &import) {
             import.setFilterParam(QStringLiteral("IdCatalogList"), QVariant());
             import.setFixedValue(QStringLiteral("md_material.id_catalog"), QStringLiteral("3"), true);
         },
         true, "did not find the id of the catalog-list"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZrCsvReader reader;
        ASSERT_TRUE(reader.open(writeFile(c.bytes), true, csvSeparator, csvQuote, QStringLiteral("UTF-8")));
        // MainCategoryColumn below is the index of Hauptwarengruppe counted from 0: Nummer is 0,
        // Name 1, Einheit 2, Lieferant 3, so it is 4.
        ZrCsvImport import(reader, &database());
        import.mapField(QStringLiteral("Nummer"), QStringLiteral("md_material.number"));
        import.mapField(QStringLiteral("Name"), QStringLiteral("md_material.name"));
        import.mapField(QStringLiteral("Einheit"), QStringLiteral("md_material.vkunit"));
        import.mapField(QStringLiteral("Lieferant"), QStringLiteral("md_material.id_mainsupplier"));
        import.mapField(QStringLiteral("Hauptwarengruppe"), QStringLiteral("md_material.maincat"));
        import.mapField(QStringLiteral("Warengruppe"), QStringLiteral("md_material.category"));
        import.mapField(QStringLiteral("Preis"), QStringLiteral("md_matprice.price"));
        import.setFixedValue(QStringLiteral("md_matprice.id_pricetype"), QStringLiteral("101"));
        import.setFixedValue(QStringLiteral("md_material.id_cataloglist"), QStringLiteral("5"));
        import.setFilterParam(QStringLiteral("IdCatalogList"), QStringLiteral("5"));
        import.setFilterParam(QStringLiteral("MainCategoryColumn"), 4);
        import.setKeyField(QStringLiteral("md_material.number"));
        import.setKeyField(QStringLiteral("md_matprice.id_pricetype"));
        // Runs last, so a case can override what was set above: one clears IdCatalogList again,
        // others point the Name column at a different table.
        c.describe(import);
        bool threw = false;
        bool result = true;
        std::string what;
        // The exception is caught here and judged further down, so that the tables are compared
        // after both kinds of failure.
        try {
            result = import.import();
        } catch (const std::exception &e) {
            threw = true;
            what = e.what();
        }
        if (!c.throws) {
            EXPECT_FALSE(threw) << what;
            EXPECT_FALSE(result);
            // Fatal, because last() must not be called on an empty list.
            ASSERT_FALSE(import.errors().isEmpty());
            EXPECT_TRUE(import.errors().last().message.startsWith(QLatin1String(c.message)))
                << qPrintable(import.errors().last().message);
        } else {
            EXPECT_TRUE(threw);
            // Searching for an empty text succeeds at position 0, so the case with the empty
            // message accepts an exception with any wording.
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
        // The dump holds rows only. Firebird does not take generator values back with a
        // transaction, so ids used up by a failed run do not disturb the comparison.
        EXPECT_QEQ(dump(), before);
    }
}

TEST_F(ZrCsvImportTest, MaterialFiltersTranslateLookUpAndCreateOnce)
{
    // The generator stands at 99, so the first address an import creates gets id 100 and is easy
    // to tell from the known supplier 1.
    other(QStringLiteral("insert into add_main (id, sortstring, name1) values (1, 'Known supplier', 'Known');\n"
                         "set generator add_main_gen to 99;"));
    // The second line repeats supplier, main category and unit in capitals to show that they are
    // matched without regard to case. The third uses the supplier that exists already, and the
    // empty fields must not create master data.
    const QString path = writeFile(
        "Nummer;Rabatt;Lieferant;Hersteller;Hauptwarengruppe;Warengruppe;Einheit;Preis\n"
        "N1;cables;New supplier;77;Electrical parts;Cables and wires;Roll;\"12,50 \xe2\x82\xac\"\n"
        "N2;RG9;NEW SUPPLIER;;ELECTRICAL PARTS;Cables and wires;ROLL;4\n"
        "N3;;known supplier;;;;;5.25 $\n"
        "N4;;;;Tools;Hammers;;1\n");
    ZrCsvReader reader;
    ASSERT_TRUE(reader.open(path, true, csvSeparator, csvQuote, QStringLiteral("UTF-8")));
    // No list id is set as a fixed value here; the filters get it from IdCatalogList.
    // MainCategoryColumn is again counted from 0, so 4 is Hauptwarengruppe, which the sub category
    // filter needs to find its main category in the same line.
    ZrCsvImport import(reader, &database());
    import.mapField(QStringLiteral("Nummer"), QStringLiteral("md_material.number"));
    import.mapField(QStringLiteral("Rabatt"), QStringLiteral("md_material.discountgroup"));
    import.mapField(QStringLiteral("Lieferant"), QStringLiteral("md_material.id_mainsupplier"));
    import.mapField(QStringLiteral("Hersteller"), QStringLiteral("md_material.id_manufact"));
    import.mapField(QStringLiteral("Hauptwarengruppe"), QStringLiteral("md_material.maincat"));
    import.mapField(QStringLiteral("Warengruppe"), QStringLiteral("md_material.category"));
    import.mapField(QStringLiteral("Einheit"), QStringLiteral("md_material.vkunit"));
    import.mapField(QStringLiteral("Preis"), QStringLiteral("md_matprice.price"));
    import.setFixedValue(QStringLiteral("md_matprice.id_pricetype"), QStringLiteral("101"));
    import.setFilterParam(QStringLiteral("IdCatalogList"), QStringLiteral("5"));
    import.setFilterParam(QStringLiteral("MainCategoryColumn"), 4);
    import.setFilterParam(QStringLiteral("SupplierCountryCode"), QStringLiteral("DE"));
    import.setKeyField(QStringLiteral("md_material.number"));
    int lines = 0;
    int imported = 0;
    ASSERT_TRUE(import.import(lines, imported)) << errorsOf(import);
    EXPECT_EQ(lines, 4);
    // Four materials and four prices. The address, supplier, category and unit rows that the
    // filters create are not counted.
    EXPECT_EQ(imported, 8);

    // Columns that are null are written as <null>, so they can be told from empty texts; without
    // coalesce one null would turn the whole joined text into null.
    const QString material = QStringLiteral(
        "select cast(list(number || '|' || coalesce(discountgroup, '<null>') || '|' || coalesce(id_mainsupplier, '<null>') "
        "|| '|' || coalesce(id_manufact, '<null>') || '|' || coalesce(maincat, '<null>') || '|' || "
        "coalesce(category, '<null>') || '|' || coalesce(vkunit, '<null>'), ' ') as varchar(8000)) from (select * from md_material "
        "order by number);");
    // The text cables finds group RG7, while the unknown RG9 is kept as it is. The number 77 is
    // taken over as the manufacturer's id. New categories appear as their text cut to 3 and 10
    // characters, Ele and Cables and; N2 gets Ele as well, from the spelling N1 used. The unit
    // keeps the spelling of its own line, and where it is empty an empty text is stored, while the
    // other empty fields become null.
    EXPECT_QEQ(rows(material), QStringLiteral("N1|RG7|100|77|Ele|Cables and|Roll "
                                             "N2|RG9|100|<null>|Ele|Cables and|ROLL "
                                             "N3|<null>|1|<null>|<null>|<null>| "
                                             "N4|<null>|<null>|<null>|Too|Hammers|"));
    // One address and one plain supplier record for the name in two spellings.
    EXPECT_QEQ(rows(QStringLiteral("select cast(list(id || '|' || supno || '|' || sortstring || '|' || name1 || '|' || "
                                  "countrycode || '|' || toplevel, ' ') as varchar(8000)) from add_main where id>1;")),
              QStringLiteral("100|1|New supplier|New supplier|DE|T"));
    // The supplier created from the name is marked as supplier only and has no short name for a
    // manufacturer.
    EXPECT_QEQ(rows(QStringLiteral("select cast(list(id_main || '|' || issupplier || '|' || ismanufacturer || '|' || "
                                  "coalesce(manufshortname, '<null>'), ' ') as varchar(8000)) from add_supplier;")),
              QStringLiteral("100|T|F|<null>"));
    // Codes are the upper-cased texts; sub categories hang on their main category's code.
    EXPECT_QEQ(rows(QStringLiteral("select cast(list(coalesce(maincategory, '<null>') || '|' || coalesce(category, "
                                  "'<null>') || '|' || text || '|' || id_cataloglist, ' ') as varchar(8000)) from (select * from "
                                  "md_categories order by id);")),
              QStringLiteral("ELECTRICAL PARTS|<null>|Electrical parts|5 ELECTRICAL PARTS|CABLES AND WIRES|Cables "
                             "and wires|5 TOOLS|<null>|Tools|5 TOOLS|HAMMERS|Hammers|5"));
    // The unit is made known once; empty units make nothing.
    EXPECT_QEQ(rows(QStringLiteral("select cast(list(name, ' ') as varchar(8000)) from sys_ppunits;")), QStringLiteral("Roll"));
    // Without a currency sign the price gets currency 0, as for N2 and N4.
    EXPECT_QEQ(rows(QStringLiteral("select cast(list(m.number || '|' || p.price || '|' || p.id_currency, ' ') as varchar(8000)) from "
                                  "(select * from md_matprice order by id) p join md_material m on "
                                  "m.id=p.id_material;")),
              QStringLiteral("N1|12.50000000000000|1 N2|4.000000000000000|0 N3|5.250000000000000|2 "
                             "N4|1.000000000000000|0"));

    // A later run finds what the first one made: the stored codes, no second address.
    const QString again = writeFile("Nummer;Lieferant;Hersteller;Hauptwarengruppe;Warengruppe\n"
                                    "N5;New Supplier;Maker;electrical parts;cables and wires\n");
    ZrCsvReader secondReader;
    ASSERT_TRUE(secondReader.open(again, true, csvSeparator, csvQuote, QStringLiteral("UTF-8")));
    // A new import has to find the master data in the tables. IdCatalogList is given as a number
    // this time and as text above; both are accepted. This file has no Rabatt column, so
    // Hauptwarengruppe moves to index 3.
    ZrCsvImport second(secondReader, &database());
    second.mapField(QStringLiteral("Nummer"), QStringLiteral("md_material.number"));
    second.mapField(QStringLiteral("Lieferant"), QStringLiteral("md_material.id_mainsupplier"));
    second.mapField(QStringLiteral("Hersteller"), QStringLiteral("md_material.id_manufact"));
    second.mapField(QStringLiteral("Hauptwarengruppe"), QStringLiteral("md_material.maincat"));
    second.mapField(QStringLiteral("Warengruppe"), QStringLiteral("md_material.category"));
    second.setFilterParam(QStringLiteral("IdCatalogList"), 5);
    second.setFilterParam(QStringLiteral("MainCategoryColumn"), 3);
    second.setFilterParam(QStringLiteral("ManufacturerByShortText"), true);
    ASSERT_TRUE(second.import()) << errorsOf(second);
    // Supplier 100 is found under a third spelling. The manufacturer is now looked up by short
    // text and, being unknown, created as 101. The categories come back as the full codes in
    // capitals, unlike the cut texts of the run that created them.
    EXPECT_QEQ(rows(QStringLiteral("select id_mainsupplier || '|' || id_manufact || '|' || maincat || '|' || category "
                                  "from md_material where number='N5';")),
              QStringLiteral("100|101|ELECTRICAL PARTS|CABLES AND WIRES"));
    // The short text that was searched for is stored as manufshortname, next to the manufacturer
    // flag.
    EXPECT_QEQ(rows(QStringLiteral("select cast(list(id_main || '|' || ismanufacturer || '|' || coalesce(manufshortname, "
                                  "'<null>'), ' ') as varchar(8000)) from add_supplier where id_main=101;")),
              QStringLiteral("101|T|Maker"));
    // Still the two main and two sub categories of the first run, so the lower-case spellings
    // created no new ones.
    EXPECT_QEQ(rows(QStringLiteral("select count(*) from md_categories;")), QStringLiteral("4"));
}

TEST_F(ZrCsvImportTest, RegistryDispatchesEnablesAndRegistersByField)
{
    const QString path = writeFile("Nummer\nX\n");
    ZrCsvReader reader;
    ASSERT_TRUE(reader.open(path, true, csvSeparator, csvQuote, QStringLiteral("UTF-8")));
    ZrCsvImport import(reader, &database());
    // Registered before the filter set below is built, so that the set contains it, and disabled
    // by the last argument. The mixed case of the field name does not matter; dbField gives it
    // back in capitals.
    ZrCsvImportFilters::registerFilter(database(), QStringLiteral("md_material.Name"), createThrowing, true);
    // A field that cannot be resolved is refused on registration, not silently left without
    // effect.
    EXPECT_THROW(ZrCsvImportFilters::registerFilter(database(), QStringLiteral("md_material.nothing"),
                                                    createThrowing, false),
                 std::runtime_error);

    // Started before it is handed on. It is declared ahead of the filters and the statement that
    // use it, so it is destroyed after them.
    ZrSqlTransaction transaction(database(), ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    transaction.startWaiting();
    ZrCsvImportFilters filters(import, database(), path, transaction);
    struct Case
    {
        // Per field, the expected filter names and, at the same index, whether each one is enabled
        // at the start.
        const char *specifier;
        QStringList names;
        QList<bool> enabled;
    };
    // FindCatalog is the built-in filter that starts disabled. FindSupplierShortText serves a
    // field in each of two tables, and md_material.number has no filter at all.
    const Case cases[] = {
        {"md_material.id_catalog", {"FindCatalog"}, {false}},
        {"md_material.discountgroup", {"FindDiscountGroup"}, {true}},
        {"md_material.maincat", {"FindMainCategory"}, {true}},
        {"md_material.category", {"FindSubCategory"}, {true}},
        {"md_material.id_manufact", {"FindManufact"}, {true}},
        {"md_material.id_mainsupplier", {"FindSupplierShortText"}, {true}},
        {"md_material.vkunit", {"Units"}, {true}},
        {"md_matprice.id_supplier", {"FindSupplierShortText"}, {true}},
        {"md_matprice.price", {"ParsePrice"}, {true}},
        {"md_material.name", {"Throwing"}, {false}},
        {"md_material.number", {}, {}},
    };
    ZrDbStructure structure(database());
    // Maps field ids to the names used above. The filter set is asked by id, so the checks below
    // search this map backwards with key().
    QMap<int, QString> fieldIds;
    for (const Case &c : cases) {
        ZrTransTable table;
        ZrTransField field;
        ASSERT_TRUE(structure.resolveField(QLatin1String(c.specifier), table, field)) << c.specifier;
        fieldIds.insert(field.idField(), QLatin1String(c.specifier));
        const QVector<ZrCsvImportFilterSlot> found = filters.filtersOf(field.idField());
        // Fatal, because the loop below uses the same index for the expected names and flags and
        // would run past their end.
        ASSERT_EQ(found.size(), c.names.size()) << c.specifier;
        for (int i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found.at(i).filter->internalName(), c.names.at(i)) << c.specifier;
            EXPECT_EQ(found.at(i).enabled, c.enabled.at(i)) << c.specifier;
        }
    }
    EXPECT_EQ(filters.filtersOf(fieldIds.key(QStringLiteral("md_material.name"))).first().filter->dbField(),
              QStringLiteral("MD_MATERIAL.NAME"));
    EXPECT_EQ(filters.filtersOf(fieldIds.key(QStringLiteral("md_matprice.price"))).first().filter->displayName(),
              QStringLiteral("Parse price value"));

    // The price filter asks for the currency; the disabled catalogue filter is initialised too.
    import.setFilterParam(QStringLiteral("IdCatalogList"), 5);
    // The result lists, by table, further fields the filters want to write. A price text may carry
    // a currency sign, so the price filter asks for ID_CURRENCY too. The list id is set beforehand
    // because the catalogue filter throws without it, enabled or not.
    const QMap<QString, QSet<QString>> requests =
        filters.initializeFilters(fieldIds.key(QStringLiteral("md_matprice.price")));
    EXPECT_EQ(requests.value(QStringLiteral("MD_MATPRICE")), QSet<QString>({QStringLiteral("ID_CURRENCY")}));
    EXPECT_TRUE(filters.initializeFilters(fieldIds.key(QStringLiteral("md_material.id_catalog"))).isEmpty());
    EXPECT_TRUE(filters.initializeFilters(fieldIds.key(QStringLiteral("md_material.number"))).isEmpty());

    // Enabling works as an exclusive choice: FindCatalog goes on and the filters that were on
    // before go off, which the loop checks slot by slot.
    EXPECT_TRUE(filters.enableFilter(QStringLiteral("FindCatalog")));
    for (auto it = fieldIds.constBegin(); it != fieldIds.constEnd(); ++it) {
        for (const ZrCsvImportFilterSlot &slot : filters.filtersOf(it.key()))
            EXPECT_EQ(slot.enabled, slot.filter->internalName() == QLatin1String("FindCatalog")) << qPrintable(it.value());
    }
    // An unknown name returns false but still switches everything off, so a caller cannot count on
    // the earlier selection after a failed call.
    EXPECT_FALSE(filters.enableFilter(QStringLiteral("NoSuchFilter")));
    for (auto it = fieldIds.constBegin(); it != fieldIds.constEnd(); ++it) {
        for (const ZrCsvImportFilterSlot &slot : filters.filtersOf(it.key()))
            EXPECT_FALSE(slot.enabled) << qPrintable(it.value());
    }

    // The default filter binds at the field's own position and nothing for 0 or -1.
    ZrCsvImportDbInfo info(database());
    // One statement serves as both insert and update, so a value bound by mistake in update mode
    // would overwrite the parameter that is checked at the end.
    ZrCsvImportDbTable table;
    table.insertStatement = std::make_shared<ZrSqlStatement>(database(), transaction);
    // The cast gives the parameter a type, which Firebird cannot work out for a bare question mark
    // in a select list.
    table.insertStatement->prepareWaiting(QStringLiteral("select cast(? as varchar(10)) from rdb$database"));
    table.updateStatement = table.insertStatement;
    ZrCsvImportDbField field;
    // Positions in the field count from 1, whereas param counts from 0, so insert position 1 is
    // read back as param(0).
    field.insertIndex = 1;
    field.updateIndex = -1;
    const QStringList line;
    EXPECT_TRUE(filters.setStatementParams(line, 0, ZrCsvImportFilterParamMode::Insert, info, table, field,
                                           ZrSqlVariant(QStringLiteral("bound"))));
    // Only the insert call may change this value; the two calls that follow still return true but
    // bind nothing.
    EXPECT_EQ(table.insertStatement->param(0).asString(), QStringLiteral("bound"));
    EXPECT_TRUE(filters.setStatementParams(line, 0, ZrCsvImportFilterParamMode::Update, info, table, field,
                                           ZrSqlVariant(QStringLiteral("not bound"))));
    // The select position was not set above, so the field keeps its default and this mode has
    // nothing to bind to.
    EXPECT_TRUE(filters.setStatementParams(line, 0, ZrCsvImportFilterParamMode::Select, info, table, field,
                                           ZrSqlVariant(QStringLiteral("not bound"))));
    EXPECT_EQ(table.insertStatement->param(0).asString(), QStringLiteral("bound"));
}

TEST(ZrCsvImportValues, PlainIdentifiers)
{
    // A name may start with a letter or underscore and go on with digits or a dollar sign. A
    // leading digit, an empty name, blanks and punctuation are refused, and so are letters outside
    // ASCII and the dot that separates table and field.
    const struct
    {
        const char *name;
        bool plain;
    } cases[] = {{"MD_MATERIAL", true}, {"rdb$database", true}, {"_x1", true},     {"1abc", false},
                 {"", false},           {"a b", false},         {"a;drop", false}, {"a\"b", false},
                 {"ä", false},          {"a.b", false}};
    // The names are decoded as UTF-8, so that the umlaut arrives as one letter and is refused as
    // such, not as two stray bytes.
    for (const auto &c : cases)
        EXPECT_EQ(ZrCsvImport::isPlainIdentifier(QString::fromUtf8(c.name)), c.plain) << c.name;
}

} // namespace
