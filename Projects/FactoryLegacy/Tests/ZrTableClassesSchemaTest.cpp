// The library's table classes against a database made from the product schema on the fixture's
// server: columns and types agree, every class makes the round trip through a repository, and
// the mail agent's database rules hold.

#include "ZrColumn.h"
#include "ZrFactoryLegacyFixture.h"
#include "ZrNeoSqlDatabaseRepository.h"
#include "ZrSqlEvents.h"
#include "ZrTableClassList.h"

#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A column as the database describes it.
struct Field
{
    int type = 0; // RDB$FIELD_TYPE: 7 smallint, 8 integer, 27 double, 35 timestamp, 37 varchar, 261 blob
    // Matters for blobs only: fits() expects 0 for bytes and 1 for text. A null in the catalog is
    // read as 0.
    int subType = 0;
    // Stays 0 for a column that has no character length in the catalog. The round trip cuts its
    // sample strings to this length.
    int length = 0; // characters of a text column
};

// The blob columns that the classes carry as bytes; every other blob column is text.
const QSet<QString> &byteBlobs()
{
    // The keys are RELATION.COLUMN in upper case and the lookup is case-sensitive, so a caller has
    // to convert the table name first: "add_Main" with column COMMENTS is found only as
    // "ADD_MAIN.COMMENTS".
    static const QSet<QString> names {
        "ADD_MAIN.COMMENTS", "ADD_PROTOCOL.TEXT", "CAL_TODOS.TEXT", "LOG_CAMPAIGN.DATASETHEADER",
        "LOG_CAMPAIGN.DATASET", "LOG_MAILING_DATA.DATASET", "PJ_PROJECT.COMMENT", "SYS_ADD_EXPORT_PROT.TEXT",
        "SYS_MA_CONVERT.CONVERT_CONTENT_RESULT", "SYS_MA_ITEM.MAIL_CONTENT", "SYS_SETTING_VALUES.VALUE_BINARY",
        "V_CAL_EML_TRANSIT.LINKED_ADDRESSES"};
    return names;
}

// Tells whether a class's column type can be stored in the column the database reports. The bytes
// flag comes from byteBlobs() and only affects blobs: with bytes set, field type 261 needs sub
// type 0, and a varchar is refused; without it, 261 with sub type 1 or a varchar will do.
bool fits(ZrSqlType type, bool bytes, const Field &field)
{
    switch (type) {
    case ZrSqlType::Integer:
        return field.type == 8;
    case ZrSqlType::Smallint:
        return field.type == 7;
    case ZrSqlType::Double:
        return field.type == 27;
    case ZrSqlType::Timestamp:
        return field.type == 35;
    case ZrSqlType::String:
        return field.type == 37 || field.type == 14;
    case ZrSqlType::Blob:
        // A text blob may stay a text column: the SQL layer binds by the parameter's type.
        return (field.type == 261 && field.subType == (bytes ? 0 : 1)) || (!bytes && field.type == 37);
    // A column type without a case of its own counts as a mismatch, so the test fails until the
    // type is added here.
    default:
        return false;
    }
}

// Gives each test its own repository on a database that already holds the product schema.
// GoogleTest makes a new fixture object per test, so rows held in members never carry over from
// one test to the next.
class ZrTableClassesSchema : public ZrFactoryLegacyFixture
{
protected:
    void SetUp() override
    {
        ZrFactoryLegacyFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, not this one. Without the
        // check the script would run against a fixture that isn't ready.
        if (HasFatalFailure())
            return;
        QString error;
        ASSERT_TRUE(ZrTest::runSqlScript(m_path, m_server, ZrTest::productSchemaScript(), &error))
            << qPrintable(error);
        // Comes after the script has succeeded, so the repository never opens on a database
        // without its tables.
        m_repository = ZrNeoSqlDatabaseRepository::factory(settings(), ZrSqlWriteTransaction);
    }

    void TearDown() override
    {
        // The repository is released before the base class takes the fixture down. GoogleTest
        // calls TearDown even after a failed SetUp, when the pointer is still null; resetting it
        // then does nothing.
        m_repository.reset();
        ZrFactoryLegacyFixture::TearDown();
    }

    QList<ZrSqlVariantList> query(const QString &sql, const ZrSqlVariantList &params = ZrSqlVariantList())
    {
        QList<ZrSqlVariantList> rows;
        // The callback fills a local list by reference, so the rows have to be delivered before
        // execute returns.
        m_repository->execute(sql, params, [&rows](const ZrSqlVariantList &row) {
            rows << row;
            return true;
        });
        return rows;
    }

    // Reads the column descriptions of a table or view from Firebird's system tables, keyed by
    // column name. An unknown relation gives an empty hash rather than an error, which is why the
    // column test asserts that it isn't empty.
    QHash<QString, Field> fields(const QString &relation)
    {
        QHash<QString, Field> found;
        // System names are padded with blanks, so trim is needed for the keys to equal the names
        // the classes use. Unquoted identifiers are stored in upper case, hence toUpper() on the
        // parameter.
        const auto rows = query(QStringLiteral(
            "select trim(rf.rdb$field_name), f.rdb$field_type, coalesce(f.rdb$field_sub_type, 0), "
            "coalesce(f.rdb$character_length, 0) from rdb$relation_fields rf "
            "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = ?"),
            {ZrSqlVariant(relation.toUpper())});
        for (const ZrSqlVariantList &row : rows)
            found.insert(row[0].asString(), {row[1].asInt32(0), row[2].asInt32(0), row[3].asInt32(0)});
        return found;
    }

    // SYS_USERGROUPS as isql-fb lists it, one "NAME value" line per column.
    QString isqlList(const QString &sql)
    {
        QString input;
        QTextStream out(&input);
        // isql opens a connection of its own, so it sees only what the repository has already
        // committed.
        out << "CONNECT " << ZrTest::sqlLiteral(m_server.connectionString(m_path)) << " USER "
            << ZrTest::sqlLiteral(m_server.user) << " PASSWORD " << ZrTest::sqlLiteral(m_server.password) << ";\n"
            << "SET LIST ON;\n"
            << sql << ";\n";
        // The stream buffers its output, so input may be incomplete until it is flushed.
        out.flush();
        QString output;
        // An ASSERT can't be used here because it returns void from a function that returns a
        // QString. After a failure the output is still returned and the caller's own checks run on
        // it.
        EXPECT_EQ(ZrTest::runFirebirdTool(ZrTest::isqlProgram(), {QStringLiteral("-q")}, input.toUtf8(), &output), 0)
            << qPrintable(output);
        return output;
    }

    QSharedPointer<ZrDatabaseRepository> m_repository;
};

} // namespace

// Checks from the class to the database: each column a class declares has to exist there with a
// type that fits. A column that only the database has doesn't fail the test. Views are included,
// as the catalog lists their columns as well.
TEST_F(ZrTableClassesSchema, EveryColumnExistsWithAFittingType)
{
    for (const ZrTableClass &tableClass : ZrTableClasses::all()) {
        if (tableClass.table.isNull())
            continue;
        SCOPED_TRACE(tableClass.name);
        const QString relation = tableClass.table.toUpper();
        const QHash<QString, Field> found = fields(relation);
        // A missing relation or column ends the whole test, while a wrong type is only recorded,
        // so one run can report several type mismatches.
        ASSERT_FALSE(found.isEmpty()) << qPrintable(relation);
        const auto columns = tableClass.columns();
        for (auto it = columns->constBegin(); it != columns->constEnd(); ++it) {
            const QString name = (*it)->getName();
            ASSERT_TRUE(found.contains(name)) << qPrintable(relation + '.' + name);
            // For the class with table "add_Main" and its column COMMENTS the key is
            // "ADD_MAIN.COMMENTS", which is in the set, so the blob has to have sub type 0.
            const bool bytes = byteBlobs().contains(relation + '.' + name);
            EXPECT_TRUE(fits((*it)->getType(), bytes, found.value(name)))
                << qPrintable(relation + '.' + name) << " type " << found.value(name).type << " sub type "
                << found.value(name).subType;
        }
    }
}

// Fills each column of a new object with a value derived from the column's index, creates it,
// reads it back by ID and compares column by column. Because neighbouring columns of one type get
// different values, a mix-up between them shows.
TEST_F(ZrTableClassesSchema, EveryTableClassMakesTheRoundTrip)
{
    // The foreign key of SYS_SETTING_VALUES needs its setting.
    m_repository->execute(QStringLiteral("insert into sys_setting_names (id, name) values (?, ?)"),
                          {ZrSqlVariant(99), ZrSqlVariant(QStringLiteral("round.trip"))});
    // Each character here exists in Latin-1 but lies outside ASCII where it counts, so a wrong
    // character set conversion changes the text.
    const QString latin1 = QStringLiteral("Gr\u00fc\u00dfe \u00bd \u00ff \u00c0");
    // A leap day with a fraction of a second: a column type or binding that drops the milliseconds
    // makes the comparison fail. Column 3, for example, gets 13:14:18.120.
    const QDateTime stamp(QDate(2024, 2, 29), QTime(13, 14, 15, 120));
    // Above the ids of the rows the product schema registers.
    const int id = 7007;
    for (const ZrTableClass &tableClass : ZrTableClasses::all()) {
        // Views are not written to; the transit view has a test of its own that fills the tables
        // behind it.
        if (tableClass.table.isNull() || tableClass.table.startsWith(QLatin1String("V_")))
            continue;
        SCOPED_TRACE(tableClass.name);
        const QString relation = tableClass.table.toUpper();
        const QHash<QString, Field> found = fields(relation);
        const auto poco = tableClass.make();
        const auto columns = tableClass.columns();
        for (int i = 0; i < columns->count(); ++i) {
            const auto &column = columns->columnAt(i);
            const QString name = column->getName();
            ZrSqlVariant value;
            switch (column->getType()) {
            case ZrSqlType::Integer:
                // The fixed id is what the filter searches for after the create. Other integers
                // follow the index, so column 3 gets 103.
                value = ZrSqlVariant(name == QLatin1String("ID") ? id : 100 + i);
                break;
            case ZrSqlType::Smallint:
                value = ZrSqlVariant(short(10 + i));
                break;
            case ZrSqlType::Double:
                // A quarter plus a small whole number has an exact binary form, so the value read
                // back can be compared with ==.
                value = ZrSqlVariant(0.25 + i);
                break;
            case ZrSqlType::Timestamp:
                value = ZrSqlVariant(stamp.addSecs(i));
                break;
            case ZrSqlType::String: {
                const int length = found.value(name).length;
                // The index goes in front so that cutting to the column's length keeps it: column
                // 2, called NAME, gives "2NAME", or "2NA" at length 3. A column of a single
                // character gets "T" instead.
                value = ZrSqlVariant(length == 1 ? QStringLiteral("T") : (QString::number(i) + name).left(length));
                break;
            }
            case ZrSqlType::Blob:
                // The explicit length 3 is needed because the data starts with a zero byte, at
                // which a QByteArray made from a plain C string would end. Bytes that were treated
                // as text on the way would come back changed or cut.
                if (byteBlobs().contains(relation + '.' + name))
                    value = ZrSqlVariant(QByteArray("\x00\xff\x7f", 3) + name.toLatin1());
                else if (found.value(name).type == 261)
                    value = ZrSqlVariant(latin1 + name);
                else
                    value = ZrSqlVariant(name); // a text column of the database keeps to ASCII
                break;
            default:
                FAIL() << "no value for " << qPrintable(name);
            }
            poco->row()->setValueForKey(name, value);
        }
        // Replaces the value of the form 100 + i set in the loop with the id of the setting
        // inserted at the start; otherwise the foreign key would refuse the row.
        if (relation == QLatin1String("SYS_SETTING_VALUES"))
            poco->row()->setValueForKey(QStringLiteral("ID_SETTING_NAME"), ZrSqlVariant(99));
        // Shows that each column received a value and that no two shared a key. The replacement
        // above must not have added a new key either.
        ASSERT_EQ(poco->row()->values().size(), columns->count());

        m_repository->create(poco);
        // A second, empty object tells the repository which class to read, so nothing of the
        // written object can leak into the result.
        const auto rows = m_repository->filter(tableClass.make(), QStringLiteral("where ID = ?"), {ZrSqlVariant(id)});
        ASSERT_EQ(rows.size(), 1);
        const auto back = tableClass.fromRow(*rows.front());
        // Compared in the list's own spelling, not in the upper-case form used for the catalog.
        EXPECT_EQ(back->entity()->getTableName(), tableClass.table);
        for (auto it = columns->constBegin(); it != columns->constEnd(); ++it) {
            const QString name = (*it)->getName();
            const ZrSqlVariant &wrote = poco->row()->valueForKey(name);
            const ZrSqlVariant &read = back->row()->valueForKey(name);
            EXPECT_TRUE(read == wrote) << qPrintable(name) << ": wrote \"" << qPrintable(wrote.asString())
                                       << "\", read \"" << qPrintable(read.asString()) << "\"";
        }
    }
}

// Sets two columns and proves that create leaves the other nine null. isql lists the stored row,
// so the result doesn't pass through the table class again.
TEST_F(ZrTableClassesSchema, InternalGroupHoldsExactlyItsTwoColumns)
{
    const auto group = POCO::ZrSysUsergroups::create(nullptr);
    group->setId(42);
    group->setIssystem(QStringLiteral("t"));
    m_repository->create(group);

    const QString output = isqlList(QStringLiteral("select * from SYS_USERGROUPS where ID = 42"));
    QStringList filled;
    int listed = 0;
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // simplified() reduces the padding between name and value to one blank. Lines that don't
        // then split into exactly two words are skipped, so a value containing a blank would be
        // missing from the count.
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        if (words.size() != 2)
            continue;
        ++listed;
        if (words[1] != QLatin1String("<null>"))
            filled << words[0] + '=' + words[1];
    }
    // Null columns are counted too, which shows that the whole row was listed and that the short
    // list of filled ones isn't due to lines being skipped.
    EXPECT_EQ(listed, 11) << qPrintable(output);
    EXPECT_EQ(filled, (QStringList {QStringLiteral("ID=42"), QStringLiteral("ISSYSTEM=t")})) << qPrintable(output);
}

// For these three classes update throws even when ID has a value, and drop finds its rows by
// comparing the column values instead of a key.
TEST_F(ZrTableClassesSchema, ObjectsWithoutAKeyAreNotUpdatedAndDeletedByAllColumns)
{
    const std::shared_ptr<ZrPoco> keyless[] = {POCO::ZrAddMain::create(nullptr), POCO::ZrSysMaAttachment::create(nullptr),
                                               POCO::ZrVCalEmlTransit::create(nullptr)};
    for (const auto &poco : keyless) {
        poco->row()->setValueForKey(QStringLiteral("ID"), ZrSqlVariant(1));
        EXPECT_THROW(m_repository->update(poco), std::runtime_error) << qPrintable(poco->entity()->getTableName());
    }

    // Makes rows that are equal except for the size, so that only a comparison of all columns can
    // tell them apart.
    const auto attachment = [](int size) {
        const auto made = POCO::ZrSysMaAttachment::create(nullptr);
        made->setId(1);
        made->setId_file(2);
        made->setId_ma_item(3);
        made->setFile_size_uncompressed(size);
        return made;
    };
    m_repository->create(attachment(4));
    m_repository->create(attachment(5));
    const auto count = [this] { return scalar(QStringLiteral("select count(*) from SYS_MA_ATTACHMENT")); };

    // A null value matches no row.
    const auto partial = POCO::ZrSysMaAttachment::create(nullptr);
    // Only ID is set. The other columns would be compared with null, which is never true in SQL,
    // so both rows stay although their ID is 1 as well.
    partial->setId(1);
    m_repository->drop(partial);
    EXPECT_EQ(count(), 2);

    // A newly made object with equal values is enough to delete the stored row. The row of size 4
    // goes and the one of size 5 stays.
    m_repository->drop(attachment(4));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select FILE_SIZE_UNCOMPRESSED from SYS_MA_ATTACHMENT")), 5);
}

TEST_F(ZrTableClassesSchema, MailItemWithoutIdGetsTheGeneratorsIdAndItsCreationDate)
{
    const auto item = POCO::ZrSysMaItem::create(nullptr);
    item->setMail_title(QStringLiteral("No id"));
    m_repository->create(item);
    const auto rows = m_repository->filter(POCO::ZrSysMaItem::create(nullptr), QStringLiteral("where MAIL_TITLE = ?"),
                                           {ZrSqlVariant(QStringLiteral("No id"))});
    ASSERT_EQ(rows.size(), 1);
    POCO::ZrSysMaItem back(*rows.front(), nullptr);
    EXPECT_TRUE(back.hasId());
    // gen_id with a step of 0 reads the generator without advancing it, so it still shows the last
    // number handed out, which has to be the new item's id.
    EXPECT_EQ(back.getId(), scalar(QStringLiteral("select gen_id(SYS_MA_ITEM_GEN, 0) from rdb$database")));
    EXPECT_TRUE(back.getCreationdate().isValid());
    // Creating an item sets its creation date only; the change date first appears with an update,
    // which the status test checks.
    EXPECT_FALSE(back.hasLastchangedate());

    // The log's own rules.
    const auto log = POCO::ZrSysMaLog::create(nullptr);
    log->setId_ma_item(back.getId());
    log->setContent(QStringLiteral("sent"));
    m_repository->create(log);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SYS_MA_LOG where ID is not null and CREATIONDATE is not null")),
              1);
}

TEST_F(ZrTableClassesSchema, StatusChangeNotifiesTheMainProgramsSessions)
{
    // Two sessions run the same program and the third another one. The third must get neither a
    // notice nor an event.
    run(QStringLiteral("insert into sys_logins (id, program) values (21, 'CorvellaRoradi.org')"));
    run(QStringLiteral("insert into sys_logins (id, program) values (22, 'CorvellaRoradi.org')"));
    run(QStringLiteral("insert into sys_logins (id, program) values (23, 'CorvellaOther')"));
    // Declared before events, so it outlives the object whose signal writes to it.
    QStringList raised;
    const auto database = threaded();
    ZrSqlEvents events(*database, nullptr);
    QObject::connect(&events, &ZrSqlEvents::eventRaised, [&raised](QString name, int) { raised << name; });
    events.add(QStringLiteral("sys_ma_item_notify_changed_21"));
    events.add(QStringLiteral("sys_ma_item_notify_changed_23"));
    QStringList names;
    events.list(names); // the adds have run when it returns

    const auto item = POCO::ZrSysMaItem::create(nullptr);
    // The id is fetched beforehand so that this object knows it: the update and the later lookups
    // need it, whereas an id filled in by the database would have to be read back.
    item->setId(m_repository->genId(QStringLiteral("SYS_MA_ITEM_GEN")));
    item->setMeta_status(1);
    m_repository->create(item);
    // From or to null announces nothing; a change from 1 to 2 does.
    item->setMeta_status(2);
    m_repository->update(item);

    // Events arrive asynchronously, so the test waits for the one for session 21 before it looks
    // at the rows and at what was not raised.
    ASSERT_TRUE(waitFor([&raised] { return raised.contains(QStringLiteral("sys_ma_item_notify_changed_21")); }));
    const auto rows = query(QStringLiteral("select ID_SESSION, META_STATUS from SYS_MA_ITEM_NOTIFY where ID_MA_ITEM = ? "
                                           "order by ID_SESSION"),
                            {ZrSqlVariant(item->getId())});
    // One row for each session of the matching program. Session 22 has one although the test
    // doesn't listen for its event, so the rows don't depend on listeners.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].asInt32(0), 21);
    EXPECT_EQ(rows[1][0].asInt32(0), 22);
    EXPECT_EQ(rows[1][1].asInt32(0), 2);
    EXPECT_FALSE(raised.contains(QStringLiteral("sys_ma_item_notify_changed_23")));
    EXPECT_TRUE(POCO::ZrSysMaItem(*m_repository->filterSingle(POCO::ZrSysMaItem::create(nullptr),
                                                              QStringLiteral("where ID = ?"),
                                                              {ZrSqlVariant(item->getId())}),
                                  nullptr)
                    .hasLastchangedate());

    // A session that ends takes its notices with it.
    run(QStringLiteral("delete from sys_logins where id = 21"));
    // Of the two notices the one for session 22 is left.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SYS_MA_ITEM_NOTIFY")), 1);
}

TEST_F(ZrTableClassesSchema, DeletingAnItemTakesItsLogAndOptionSet)
{
    const auto option = POCO::ZrSysMaItemOption::create(nullptr);
    // The option set comes first because the item refers to its id.
    option->setId(m_repository->genId(QStringLiteral("SYS_MA_ITEM_OPTION_GEN")));
    m_repository->create(option);
    const auto item = POCO::ZrSysMaItem::create(nullptr);
    item->setId(m_repository->genId(QStringLiteral("SYS_MA_ITEM_GEN")));
    item->setId_option(option->getId());
    m_repository->create(item);
    for (int code : {1, 2}) {
        const auto log = POCO::ZrSysMaLog::create(nullptr);
        log->setId_ma_item(item->getId());
        log->setLog_code(code);
        m_repository->create(log);
    }
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from SYS_MA_LOG")), 2);

    // Only the item is dropped through the repository. The two log rows and the option set have to
    // disappear by the database's own rules.
    m_repository->drop(item);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SYS_MA_ITEM")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SYS_MA_LOG")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SYS_MA_ITEM_OPTION")), 0);
}

// The rows are linked by id: option set 8 names account 4, item 5 names option set 8, and the
// receivers name item 5. The view has to follow these links to join sender, item and receivers in
// one row. The numbers differ from each other, so columns that were swapped would be noticed.
TEST_F(ZrTableClassesSchema, TransitViewRowReadsWithItsReceiversByKind)
{
    m_repository->execute(QStringLiteral("insert into sys_email_settings (ID, ADDRESS) values (?, ?)"),
                          {ZrSqlVariant(4), ZrSqlVariant(QStringLiteral("sender@example.org"))});
    const auto option = POCO::ZrSysMaItemOption::create(nullptr);
    option->setId(8);
    option->setId_account(4);
    option->setId_right(6);
    option->setId_maingroup(2);
    m_repository->create(option);
    const auto item = POCO::ZrSysMaItem::create(nullptr);
    item->setId(5);
    item->setId_option(8);
    item->setMail_title(QStringLiteral("Invitation"));
    item->setMeta_status(3);
    m_repository->create(item);
    // Two receivers of kind "to" make the view join addresses with a comma; the other kinds have
    // one each and have to stay out of that list.
    const struct
    {
        const char *address;
        const char *kind;
    } receivers[] = {{"a@example.org", "to"}, {"b@example.org", "to"}, {"c@example.org", "cc"}, {"d@example.org", "bcc"}};
    for (const auto &receiver : receivers) {
        const auto made = POCO::ZrSysMaReceiver::create(nullptr);
        made->setReceiver(QString::fromLatin1(receiver.address));
        made->setReceiver_type(QString::fromLatin1(receiver.kind));
        made->setId_ma_item(5);
        m_repository->create(made);
    }

    const auto row = m_repository->filterSingle(POCO::ZrVCalEmlTransit::create(nullptr), QStringLiteral("where ID = ?"),
                                                {ZrSqlVariant(5)});
    // Has to be fatal, since the next line dereferences the row.
    ASSERT_NE(row, nullptr);
    POCO::ZrVCalEmlTransit transit(*row, nullptr);
    QStringList to = transit.getField_to().split(QLatin1Char(','));
    // Sorted before the comparison so that the test doesn't depend on the order in which the
    // database joins the addresses.
    to.sort();
    EXPECT_EQ(to, (QStringList {QStringLiteral("a@example.org"), QStringLiteral("b@example.org")}));
    EXPECT_EQ(transit.getField_cc(), QStringLiteral("c@example.org"));
    EXPECT_EQ(transit.getField_bcc(), QStringLiteral("d@example.org"));
    // The address belongs to the settings row with ID 4, reached through the option set's account;
    // the item itself was given no sender.
    EXPECT_EQ(transit.getSender(), QStringLiteral("sender@example.org"));
    EXPECT_EQ(transit.getMail_title(), QStringLiteral("Invitation"));
    EXPECT_EQ(transit.getMeta_status(), 3);
    EXPECT_EQ(transit.getId_account(), 4);
    EXPECT_EQ(transit.getId_right(), 6);
    EXPECT_EQ(transit.getId_maingroup(), 2);
    EXPECT_TRUE(transit.getLinkedAddresses().isEmpty());
    // The test never set this date, so it shows the one the database gave the item on creation.
    EXPECT_TRUE(transit.getCreationdate().isValid());
}
