/*
 * Imports plug-in files into a Firebird database through ZrPlugInTable and checks the rows and ids
 * that come out. A test describes tables and records as JSON with tableField and table; import has
 * the peer encode them into a file, and runFile reads that file back in the order it is laid out:
 * header, table descriptions, then records up to an end mark. The references between tables are
 * linked between the last description and the first record. The tables come back with the result,
 * so a test can compare the old and new ids they recorded with the database. The tests share one
 * pair of databases, so rows committed by one test are still there for the next.
 */
#include "ZrBaseTestSupport.h"
#include "ZrPlugInTestSupport.h"

#include "ZrBaseImporterPrivate.h"
#include "ZrIBPPUtils.h"
#include "ZrPlugInFile.h"
#include "ZrPlugInTable.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

using ZrBaseTest::Databases;
using ZrPlugInTest::BoxCatcher;

namespace {

// The order of the entries is name, type code, 8, constant. The 8 is the same for every field, so
// these tests do not vary that entry.
QJsonArray tableField(const char *name, int code, const char *constant = "")
{
    return QJsonArray {QString::fromLatin1(name), code, 8, QString::fromLatin1(constant)};
}

// Declared ahead because the overload below calls it with a finished array. The default for
// references stands here and may not be repeated at the definition.
QJsonObject table(const char *name, const char *keys, const QJsonArray &fields, const QJsonArray &references = {});

// Lets a test write its fields as a braced list. With a single field, braces around a QJsonArray
// could otherwise be taken as a copy of that field's array instead of an array that holds it.
QJsonObject table(const char *name, const char *keys, std::initializer_list<QJsonArray> fields,
                  const QJsonArray &references = {})
{
    QJsonArray list;
    for (const QJsonArray &f : fields)
        list.append(f);
    return table(name, keys, list, references);
}

QJsonObject table(const char *name, const char *keys, const QJsonArray &fields, const QJsonArray &references)
{
    return QJsonObject {{"name", QString::fromLatin1(name)}, {"keys", QString::fromLatin1(keys)},
                        {"references", references}, {"fields", fields}};
}

// Feeds a peer-written file's tables and records through ZrPlugInTable the way an import does,
// in one transaction that is committed only when every step succeeded.
struct ImportRun
{
    // Held by pointer, because the sub references keep raw addresses of these tables. The
    // addresses stay valid when the vector grows and when the run is returned.
    std::vector<std::unique_ptr<ZrPlugInTable>> tables;
    // 0 is success, 1 a refused file or description, 10 an exception; other values come unchanged
    // from prepareSql or insertRecord. The initial -1 is none of the codes that runFile sets
    // itself.
    int result = -1;
    QStringList messages;
};

ImportRun runFile(const IBPP::Database &database, const QString &path)
{
    ImportRun run;
    // Has to exist before the first read: the message box of a refused table is modal and would
    // wait for a click that never comes.
    BoxCatcher catcher;
    ZrPlugInFile file(path);
    file.open(QIODevice::ReadOnly);
    // The block in front of the header is read by hand. The values that are not used have to be
    // read as well, because each read moves the position for the next one.
    file.seek(16);
    file.readInt8();
    file.readInt8();
    char key[16];
    file.readRaw(key, 16);
    file.readInt64();
    const short count = file.readInt16();
    file.readInt32();
    const int extension = file.readInt32();
    // The skip counts from behind the length just read, so a length of 0 leaves the position where
    // it is.
    file.seek(file.pos() + extension);
    // The lambda lets each step leave with its code by a plain return, while the messages are
    // still gathered below in every case.
    run.result = [&] {
        try {
            // The key has a fixed width of 16 bytes and need not end with a zero, hence the
            // explicit length. trimmed() cuts the white space around a shorter key.
            if (!file.readHeader(QString::fromLatin1(QByteArray(key, 16)).trimmed()))
                return 1;
            for (int i = 0; i < count; ++i) {
                // The table joins the run before its header is read, so after a refusal the last
                // element is the table that was refused.
                run.tables.push_back(std::make_unique<ZrPlugInTable>(database, nullptr));
                if (run.tables.back()->readHeader(file) != 0)
                    return 1;
            }
            // Linking waits until all descriptions are read, since a reference may name a table
            // that comes later in the file. In the reference test below MD_PARTS is table 1 and
            // its master MD_CATALOGLIST is table 2.
            for (auto &t : run.tables) {
                for (unsigned short r = 0; r < t->countSubTables(); ++r) {
                    ZrSubRef *ref = t->getSubRef(r);
                    for (auto &m : run.tables) {
                        // Only the table's own name is put into upper case here, so the names in
                        // the reference have to be in upper case already. The null check makes the
                        // first of several tables with the same name win.
                        if (!ref->masterTable && m->getName().toUpper() == ref->masterTableName)
                            ref->masterTable = m.get();
                        if (!ref->refTable && m->getName().toUpper() == ref->refTableName)
                            ref->refTable = m.get();
                    }
                    // A reference is set up only when both of its tables are in the file;
                    // otherwise the referring field gets no master here.
                    if (ref->masterTable && ref->refTable)
                        ref->refTable->setMasterRef(ref->refField, ref->masterTable, ref);
                }
            }
            // Started after the last description was accepted, so a refused description returns
            // without having opened a transaction.
            IBPP::Transaction transaction = IBPP::TransactionFactory(database);
            transaction->Start();
            // A record is the index of its table followed by one value for each field of that
            // table. Records of different tables may alternate in any order.
            for (;;) {
                const short index = file.readInt16();
                // Tested before the value is used: a file that stops without an end mark gives 1
                // and is not committed.
                if (file.readError())
                    return 1;
                // A set top bit is the end mark: the bytes ffff are read as -1, and -1 & 0x8000 is
                // not 0. This has to come before the range check, because -1 >= count is false and
                // -1 would then be used as an index.
                if (index & 0x8000)
                    break;
                if (index >= count)
                    return 1;
                ZrPlugInTable *t = run.tables[size_t(index)].get();
                // Fields without a column in the target are read too. Their values are part of the
                // record, and skipping them would make the next index start in the middle of the
                // data.
                for (unsigned short f = 0; f < t->countFields(); ++f)
                    t->getField(f)->read(file);
                // Prepared with the first record of a table and used again for its later ones; a
                // table without records is never prepared.
                if (!t->isPrepared()) {
                    const int prepared = t->prepareSql(transaction);
                    if (prepared != 0)
                        return prepared;
                }
                // Values are set after the statement was prepared, and only for fields that have a
                // column. The others were read just to move on in the file.
                for (unsigned short f = 0; f < t->countFields(); ++f) {
                    if (t->getField(f)->isValid())
                        t->setFieldValue(f);
                }
                const int inserted = t->insertRecord();
                if (inserted != 0)
                    return inserted;
            }
            transaction->Commit();
            return 0;
        } catch (const std::exception &error) {
            run.messages.append(QString::fromUtf8(error.what()));
            return 10;
        }
    }();
    // The texts of the boxes come first, then the text of an exception if there was one.
    run.messages = catcher.texts + run.messages;
    return run;
}

class ZrPlugInTables : public ZrPlugInTest::DatabaseTest
{
protected:

    // Each call writes a new file, t1.pli, t2.pli and so on, so a test can import several times. A
    // failed encoding marks the test as failed, but the run still takes place.
    ImportRun import(const QJsonObject &document)
    {
        const QString path = m_dir.filePath(QStringLiteral("t%1.pli").arg(++m_files));
        QString error;
        EXPECT_TRUE(ZrPlugInTest::encodeFile(path, QJsonDocument(document), &error)) << qPrintable(error);
        return runFile(m_database, path);
    }
    QString value(const QString &sql) { return s_databases->value(sql); }

};

} // namespace

// Every value type reaches its column; file fields the target lacks are skipped, names match
// without case, booleans are always T or F, and the empty timestamp is null.
TEST_F(ZrPlugInTables, ValuesOfEveryTypeReachTheirColumns)
{
    // Number and price are not written in upper case, and NOT_THERE has no column. The records
    // below still carry a value for each of the 13 positions.
    const QJsonArray fields = {tableField("ID", 496),        tableField("Number", 452),    tableField("NOT_THERE", 452),
                               tableField("price", 480),     tableField("WEIGHT", 482),    tableField("AMOUNT", 581),
                               tableField("PIECES", 500),    tableField("CREATED", 510),   tableField("VALIDFROM", 570),
                               tableField("STARTTIME", 560), tableField("ISACTIVE", 1024), tableField("NOTES", 520),
                               tableField("PICTURE", 520)};
    // 29 February 2024 is day 45350; 13:30:15 is 486150000 units of 1/10000 s.
    const QJsonArray first = {7,    "M-1",  "skip", 2.5,  0.5,   "9007199254740993", -3, QJsonArray {45350, 486150000},
                              QJsonArray {45350, 0}, QJsonArray {-693595, 486150000}, "T", QJsonObject {{"hex", "4772fcdf65"}},
                              QJsonObject {{"hex", "00ff"}}};
    // A lower case "t" is not taken for true and becomes F. The date -693595 with time 0 is the
    // empty timestamp, and an empty blob arrives as null.
    const QJsonArray second = {8,    QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(),
                               QJsonArray {-693595, 0}, QJsonValue(), QJsonValue(), "t", QJsonObject {{"hex", ""}},
                               QJsonValue()};
    const ImportRun run = import({{"key", "k"},
                            {"tables", QJsonArray {table("md_material", "", fields)}},
                            {"records", QJsonArray {QJsonArray {0, first}, QJsonArray {0, second}}}});
    // Stops the test on failure, because the lines below use the first table and its id items,
    // which a failed run may not have.
    ASSERT_EQ(run.result, 0) << qPrintable(run.messages.join(QLatin1Char('|')));
    EXPECT_TRUE(run.messages.isEmpty());
    // The index counts the fields of the file, not the columns of the table: 2 is NOT_THERE, 1 is
    // Number.
    EXPECT_FALSE(run.tables[0]->getField(2)->isValid());
    EXPECT_EQ(run.tables[0]->getField(1)->column(), QStringLiteral("NUMBER"));

    const QString firstRow = rows(QStringLiteral(
        "select id, number, price, weight, amount, pieces, created, validfrom, starttime, isactive, "
        "cast(notes as varchar(20)), octet_length(picture) from md_material where id = %1;")
                                      .arg(run.tables[0]->getIdItem(0)->newId));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it goes through the JSON as a
    // string and has to arrive digit for digit. After CREATED with date and time, the date alone
    // is VALIDFROM and the time alone STARTTIME. The closing 2 is the length of the picture, whose
    // zero byte must not cut it short.
    EXPECT_EQ(firstRow, QStringLiteral("%1 M-1 2.500000000000000 0.50000000 9007199254740993 -3 2024-02-29 13:30:15.0000 "
                                       "2024-02-29 13:30:15.0000 T Grüße 2")
                            .arg(run.tables[0]->getIdItem(0)->newId));
    const QString secondRow = rows(QStringLiteral("select number, created, validfrom, isactive, notes from md_material "
                                                  "where id = %1;")
                                       .arg(run.tables[0]->getIdItem(1)->newId));
    EXPECT_EQ(secondRow, QStringLiteral("<null> <null> <null> F <null>"));
    EXPECT_EQ(run.tables[0]->getIdItem(0)->oldId, 7);
    EXPECT_TRUE(run.tables[0]->getIdItem(0)->isNew);
}

// An existing row found by the unique keys is reused (a numeric key 0 also finds a null key);
// "@ADDMAXVAL" adds the target's maximum.
TEST_F(ZrPlugInTables, KeysMatchExistingRowsAndAddMaxValAddsTheMaximum)
{
    // isql prints nothing when the inserts succeed, so any output is an error text and ends the
    // test.
    ASSERT_EQ(rows(QStringLiteral("insert into md_cataloglist (id, name, catalogpin) values (900, 'Old', 'PIN-1');"
                                  "insert into md_dummy (id, number, id_cataloglist) values (901, 'D', null);"
                                  "insert into add_main (id, custno, supno) values (902, 100, null);")),
              QString());
    // PIN-1 meets row 900 and PIN-2 meets none. The dummy record carries 0 where row 901 has null.
    // The constant is written once in lower and once in upper case, and both have to work.
    const ImportRun run = import(
        {{"tables", QJsonArray {table("MD_CATALOGLIST", "catalogpin", {tableField("ID", 496), tableField("NAME", 452), tableField("CATALOGPIN", 452)}),
                                table("MD_DUMMY", "NUMBER, ID_CATALOGLIST", {tableField("ID", 496), tableField("NUMBER", 452), tableField("ID_CATALOGLIST", 496)}),
                                table("ADD_MAIN", "", {tableField("ID", 496), tableField("CUSTNO", 496, "@addmaxval"), tableField("SUPNO", 496, "@ADDMAXVAL")})}},
         {"records", QJsonArray {QJsonArray {0, QJsonArray {1, "New", "PIN-1"}}, QJsonArray {0, QJsonArray {2, "Other", "PIN-2"}},
                                 QJsonArray {1, QJsonArray {3, "D", 0}}, QJsonArray {2, QJsonArray {4, 5, 5}},
                                 QJsonArray {2, QJsonArray {5, 1, 1}}}}});
    ASSERT_EQ(run.result, 0) << qPrintable(run.messages.join(QLatin1Char('|')));
    const ZrIdList *matched = run.tables[0]->getIdItem(0);
    EXPECT_EQ(matched->oldId, 1);
    EXPECT_EQ(matched->newId, 900);
    EXPECT_FALSE(matched->isNew);
    EXPECT_TRUE(run.tables[0]->getIdItem(1)->isNew);
    EXPECT_EQ(run.tables[1]->getIdItem(0)->newId, 901);
    // A matched row keeps its own values: the file's name "New" does not replace "Old".
    EXPECT_EQ(value(QStringLiteral("select count(*) || ' ' || min(name) from md_cataloglist where catalogpin = 'PIN-1';")),
              QStringLiteral("1 Old"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from md_dummy;")), QStringLiteral("1"));
    // The maximum is read once: 100 + 5 + 1 and 100 + 1 + 1; an empty column counts as 0.
    EXPECT_EQ(rows(QStringLiteral("select custno, supno from add_main where id <> 902 order by custno;")),
              QStringLiteral("102 2 106 6"));
}

// References: a master row already imported gives its new id, a later one or one with a condition
// the negated old id (rewritten later by the importer), a null reference 0.
TEST_F(ZrPlugInTables, ReferencesMapToNewIdsOrNegatedPlaceholders)
{
    const QJsonArray parts = {tableField("ID", 496), tableField("ID_MATERIAL", 496), tableField("ID_CATALOGLIST", 496), tableField("PARTNO", 452)};
    // Catalog 70 is imported first, yet both references to it stay -70, because that reference has
    // a condition. Material 50 comes between the two parts that name it, so "before" gets -50 and
    // "after" the new id.
    const ImportRun run = import(
        {{"tables", QJsonArray {table("MD_MATERIAL", "", {tableField("ID", 496), tableField("NUMBER", 452)}),
                                table("MD_PARTS", "", parts,
                                      QJsonArray {QJsonArray {"md_material", "id", "md_parts", "id_material", ""},
                                                  QJsonArray {"md_cataloglist", "id", "md_parts", "id_cataloglist", "PARTNO = 'x'"}}),
                                table("MD_CATALOGLIST", "", {tableField("ID", 496), tableField("NAME", 452)})}},
         {"records", QJsonArray {QJsonArray {2, QJsonArray {70, "C"}}, QJsonArray {1, QJsonArray {1, 50, 70, "before"}},
                                 QJsonArray {0, QJsonArray {50, "M-50"}}, QJsonArray {1, QJsonArray {2, 50, QJsonValue(), "after"}},
                                 QJsonArray {1, QJsonArray {3, QJsonValue(), 70, "null"}}}}});
    ASSERT_EQ(run.result, 0) << qPrintable(run.messages.join(QLatin1Char('|')));
    const int material = run.tables[0]->getIdItem(0)->newId;
    EXPECT_EQ(rows(QStringLiteral("select partno, id_material, id_cataloglist from md_parts order by id;")),
              QStringLiteral("before -50 -70 after %1 0 null 0 -70").arg(material));
    // getNewId takes the negated old id: -50 finds the material imported as 50. For -51 there is
    // no such record, and the value comes back unchanged.
    EXPECT_EQ(run.tables[0]->getNewId(-50), material);
    EXPECT_EQ(run.tables[0]->getNewId(-51), -51);
}

// Descriptions that do not fit the target are refused, with a message, before anything is written.
TEST_F(ZrPlugInTables, DescriptionsThatDoNotFitAreRefused)
{
    // A null message means that the run is refused without any box.
    const struct
    {
        const char *name;
        QJsonObject table;
        int result;
        const char *message;
    } cases[] = {
        {"unknown table", table("NO_SUCH", "", {tableField("ID", 496)}), 1, "Table definitions are different!"},
        {"quote in the name", table("md_material\" (id) values (1); --", "", {tableField("ID", 496)}), 1,
         "Table definitions are different!"},
        {"semicolon in the name", table("md_material;", "", {tableField("ID", 496)}), 1, "Table definitions are different!"},
        {"no field matches", table("MD_MATERIAL", "", {tableField("OTHER", 496)}), 1, "Table definitions are different!"},
        {"key that is no field", table("MD_MATERIAL", "NUMBER", {tableField("ID", 496)}), 1,
         "Tables are different, could not find the Key."},
        {"key the target lacks", table("MD_MATERIAL", "OTHER", {tableField("ID", 496), tableField("OTHER", 496)}), 1,
         "Tables are different, could not find the Key."},
        {"no generator", table("DB_INFO", "", {tableField("INFOTYPE", 496)}), 1, "Failed to initialize table"},
        {"unknown type code", table("MD_MATERIAL", "", {tableField("ID", 490)}), 1, nullptr},
        {"type code above 1024", table("MD_MATERIAL", "", {tableField("ID", 1026)}), 1, nullptr},
    };
    // Taken before the loop and compared after it, so a row left behind by any of the cases shows
    // up.
    const QString before = rows(QStringLiteral("select count(*) from md_material; select count(*) from db_info;"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray values;
        // One value for each described field, so that the record fits its description and the
        // refusal is due to the description alone.
        for (int i = 0; i < c.table.value("fields").toArray().size(); ++i)
            values.append(1);
        const ImportRun run = import({{"tables", QJsonArray {c.table}}, {"records", QJsonArray {QJsonArray {0, values}}}});
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.messages, c.message ? QStringList {QString::fromLatin1(c.message)} : QStringList());
    }
    EXPECT_EQ(rows(QStringLiteral("select count(*) from md_material; select count(*) from db_info;")), before);

    // Counts larger than the block holds end the description.
    const ImportRun run = import({{"rawBlock", "0200000041420000000001ff7f"}, {"tableCount", 1}, {"rawContent", "ffff"}});
    EXPECT_EQ(run.result, 1);
}

// The base of the importers' private parts takes one database reference and gives it back, the
// transaction's first: under the sanitizers a reference too many or too few shows as a leak or a
// use after free when the test's own handle, the last one, goes.
TEST_F(ZrPlugInTables, ImporterBaseTakesOneReferenceAndReleasesTheTransactionFirst)
{
    struct Importer : ZrBaseImporterPrivate
    {
        using ZrBaseImporterPrivate::ZrBaseImporterPrivate;
    };
    {
        // An empty handle has to be accepted as well: this importer is destroyed without a
        // database or a transaction.
        Importer empty {IBPP::Database()};
        EXPECT_FALSE(empty.database());
    }
    // A handle of its own instead of m_database, so that the importer is the only other holder of
    // a reference to it.
    IBPP::Database database = ZrIBPPUtils::DatabaseFactory(s_databases->dataSettings());
    database->Connect();
    {
        Importer importer(database);
        EXPECT_EQ(importer.database(), database);
        // An empty statement gives 0 although the test has not yet handed over a transaction.
        EXPECT_EQ(importer.execute(QString(), ZrPluginAddonImporterBase::MessageModeDefault), 0);
        // Left started on purpose of the check: the importer has to let go of an open transaction
        // while the database is still attached.
        importer.transaction() = IBPP::TransactionFactory(database);
        importer.transaction()->Start();
    }
    // The end of the importer must not close the connection, which the test's handle still uses.
    EXPECT_TRUE(database->Connected());
    database->Disconnect();
    database.clear();
}
