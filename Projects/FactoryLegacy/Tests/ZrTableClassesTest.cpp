// The library's table classes: their catalogue entries, the accessors of their departures and
// the edge cases of their values. Their agreement with the product schema is in
// ZrTableClassesSchemaTest.cpp.

#include "ZrColumn.h"
#include "ZrTableClassList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>

namespace {

// Keeps definition order, so comparing the result with a literal list checks the order and number
// of the columns as well as their names.
QStringList columnNames(const std::shared_ptr<ZrEntityColumns> &columns)
{
    QStringList names;
    for (auto it = columns->constBegin(); it != columns->constEnd(); ++it)
        names << (*it)->getName();
    return names;
}

// Collects each column flagged as a key instead of stopping at the first, so that a second key in
// a definition shows up in the size of the result.
QStringList keyNames(const std::shared_ptr<ZrEntityColumns> &columns)
{
    QStringList names;
    for (auto it = columns->constBegin(); it != columns->constEnd(); ++it) {
        if ((*it)->isPrimaryKey())
            names << (*it)->getName();
    }
    return names;
}

} // namespace

// Walks the catalogue and the expected rows side by side by index, so the order of the catalogue
// is part of the expectation. A class added to the catalogue needs its row here at the same
// position, and one added among the first 16 also changes the column total checked at the end.
TEST(ZrTableClasses, CatalogueEntries)
{
    struct Case
    {
        const char *name;
        int columns;
        // Counts from 0, as columnAt does: ZrLogCampaignAttachments has 4 because ID is the last
        // of its five columns.
        int keyIndex; // -1: no key
    };
    const Case cases[] = {
        {"ZrAddContact", 29, 0},          {"ZrAddMain", 41, -1},          {"ZrAddProtocol", 27, 0},
        {"ZrProtMaingroups", 15, 0},      {"ZrProtProperties", 10, 0},    {"ZrProtSubgroups", 14, 0},
        {"ZrCalCalendars", 9, 0},         {"ZrCalProperties", 10, 0},     {"ZrCalTodos", 33, 0},
        {"ZrEmlAccountUsers", 14, 0},     {"ZrEmlAccounts", 21, 0},       {"ZrPjProject", 42, 0},
        {"ZrLogCampaign", 21, 0},         {"ZrLogCampaignAttachments", 5, 4}, {"ZrLogMailing", 21, 0},
        {"ZrLogMailingData", 9, 0},       {"ZrSearchTemplateContent", 3, 0}, {"ZrSysAddExport", 47, 0},
        {"ZrSysAddExportProt", 21, 0},    {"ZrSysAddExportProtUsers", 3, 0}, {"ZrSysEmlCertificates", 7, 0},
        {"ZrSysMaItem", 12, 0},           {"ZrSysMaItemOption", 12, 0},   {"ZrSysMaReceiver", 5, 0},
        {"ZrSysMaAttachment", 4, -1},     {"ZrSysMaLog", 5, 0},           {"ZrSysMaItemNotify", 4, 0},
        {"ZrSysMaConvert", 2, 0},         {"ZrSysSettingGroups", 7, 0},   {"ZrSysSettingNames", 13, 0},
        {"ZrSysSettingValues", 14, 0},    {"ZrSysUsers", 12, 0},          {"ZrSysUsergroups", 11, 0},
        {"ZrSysWorkstations", 9, 0},      {"ZrSysVideoresolutions", 7, 0}, {"ZrVCalEmlTransit", 15, -1},
    };
    const auto &classes = ZrTableClasses::all();
    // Must stop the test on a mismatch, because the loop uses the catalogue's index to read the
    // expected rows and would run past their end if the catalogue were longer.
    ASSERT_EQ(classes.size(), std::size(cases));
    int total = 0;
    for (size_t i = 0; i < classes.size(); ++i) {
        const ZrTableClass &tableClass = classes[i];
        const Case &expected = cases[i];
        SCOPED_TRACE(tableClass.name);
        // Ends the test at the first wrong name: from there on each class would be compared with
        // the row of another one and the failures would mislead.
        ASSERT_STREQ(tableClass.name, expected.name);
        const auto columns = tableClass.columns();
        EXPECT_EQ(columns->count(), expected.columns);
        // Compares shared pointers, not contents: two calls must hand out the same definition
        // object. The entity checks below rely on this when they compare their columns with this
        // pointer.
        EXPECT_EQ(columns, tableClass.columns());
        const QStringList keys = keyNames(columns);
        if (expected.keyIndex < 0) {
            EXPECT_TRUE(keys.isEmpty());
        } else {
            // The two checks belong together: one key in total, and the column at the expected
            // index is a key, so no other column can be one.
            EXPECT_EQ(keys.size(), 1);
            EXPECT_TRUE(columns->columnAt(expected.keyIndex)->isPrimaryKey());
        }
        // The class's table name on a new object and on info, exactly as written.
        const auto poco = tableClass.make();
        EXPECT_EQ(poco->entity()->getTableName(), tableClass.table);
        // QString treats a null and an empty string as equal, so the comparison above cannot tell
        // a class without a table name from one with an empty name. This one does.
        EXPECT_EQ(poco->entity()->getTableName().isNull(), tableClass.table.isNull());
        EXPECT_EQ(poco->entity()->getColumns(), columns);
        // A class may leave info empty, and calling it then would fail. Where it exists, repeated
        // calls must return the same object, and it must share the column definition with new
        // objects.
        if (tableClass.info) {
            EXPECT_EQ(tableClass.info(), tableClass.info());
            EXPECT_EQ(tableClass.info()->getTableName(), tableClass.table);
            EXPECT_EQ(tableClass.info()->getColumns(), columns);
        }
        // Sums the first 16 entries, ZrAddContact to ZrLogMailingData: 97 + 39 + 52 + 77 + 47 for
        // the first five rows of three, then 9, which makes 321.
        if (i < 16)
            total += columns->count();
    }
    EXPECT_EQ(total, 321);

    // These two definitions are compared in full because their order is not obvious: the key ID
    // comes last in the first and first in the second.
    EXPECT_EQ(columnNames(POCO::ZrLogCampaignAttachments::getColumnDefinition()),
              (QStringList {"FILE_SIZE_UNCOMPRESSED", "ID_LOG", "FILENAME", "FILES$ID_FILE", "ID"}));
    EXPECT_EQ(columnNames(POCO::ZrSysMaAttachment::getColumnDefinition()),
              (QStringList {"ID", "ID_FILE", "ID_MA_ITEM", "FILE_SIZE_UNCOMPRESSED"}));
    const auto option = POCO::ZrSysMaItemOption::getColumnDefinition();
    // Positions count from 0, so 7 is the eighth column and 11 the last of the twelve.
    EXPECT_EQ(option->columnAt(7)->getName(), QStringLiteral("TITLE"));
    EXPECT_EQ(option->columnAt(11)->getName(), QStringLiteral("ID_FOR_USER"));
    EXPECT_EQ(columnNames(POCO::ZrAddMain::getColumnDefinition()).at(4), QStringLiteral("COMMENTS"));
    EXPECT_EQ(POCO::ZrPjProject::getColumnDefinition()->columnAt(20)->getType(), ZrSqlType::Blob);
    // Shared names, separate definitions.
    EXPECT_NE(POCO::ZrLogCampaign::getColumnDefinition(), POCO::ZrLogMailing::getColumnDefinition());
}

// Every departure, called by name: a missing accessor or a wrong value type fails the build.
TEST(ZrTableClasses, DepartureAccessors)
{
    // The calls inside decltype are not evaluated: declval needs no object, and a changed return
    // type stops the compilation instead of failing at run time.
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrProtProperties>().getProp_value()), QString>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrCalProperties>().getProp_value()), QString>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrCalTodos>().getText()), QByteArray>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrPjProject>().getSettings()), QString>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrPjProject>().getComment()), QByteArray>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrPjProject>().getBusinessyear()), short>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrLogCampaignAttachments>().getFilename()), QString>);
    // Two accessors have the same name in ZrLogMailing and ZrLogCampaign but different types: the
    // dataset header is QString here and QByteArray there, the e-mail account id int here and
    // QString there. Code for one class cannot be copied to the other unchanged.
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrLogMailing>().getDatasetheader()), QString>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrLogCampaign>().getDatasetheader()), QByteArray>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrLogCampaign>().getId_email_account()), QString>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrLogMailing>().getId_email_account()), int>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrAddMain>().getComments()), QByteArray>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrAddContact>().getBday_doj()), short>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrSysUsergroups>().getDescription()), QString>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrSysSettingValues>().getValue_binary()), QByteArray>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrSysSettingNames>().getDescription()), QString>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrVCalEmlTransit>().getLinkedAddresses()), QByteArray>);
    static_assert(std::is_same_v<decltype(std::declval<POCO::ZrVCalEmlTransit>().getField_to()), QString>);
    static_assert(std::is_same_v<decltype(POCO::ZrSearchTemplateContent::Create(nullptr)),
                                 std::shared_ptr<POCO::ZrSearchTemplateContent>>);

    // The accessor ends in an underscore, since private alone is a C++ keyword, but the row's key
    // is PRIVATE without it. Reading the row directly proves that the setter writes under the
    // column's name. Type_ and TYPE below follow the same pattern.
    POCO::ZrAddMain main;
    main.setPrivate_(QStringLiteral("T"));
    EXPECT_TRUE(main.hasPrivate_());
    EXPECT_EQ(main.getPrivate_(), QStringLiteral("T"));
    EXPECT_EQ(main.row()->valueForKey(QStringLiteral("PRIVATE")).asString(), QStringLiteral("T"));

    POCO::ZrSysSettingNames names;
    names.setType_(QStringLiteral("S"));
    EXPECT_TRUE(names.hasType_());
    EXPECT_EQ(names.getType_(), QStringLiteral("S"));
    EXPECT_EQ(names.row()->valueForKey(QStringLiteral("TYPE")).asString(), QStringLiteral("S"));

    POCO::ZrLogMailing mailing;
    // The dollar sign of the column FILES$ID_FILE_FAX becomes an underscore in the accessor, while
    // the row keeps the column's own spelling.
    mailing.setFiles_id_file_fax(5);
    EXPECT_TRUE(mailing.hasFiles_id_file_fax());
    EXPECT_EQ(mailing.row()->valueForKey(QStringLiteral("FILES$ID_FILE_FAX")).asInt32(0), 5);
    POCO::ZrLogCampaign campaign;
    campaign.setFiles_id_file(6);
    EXPECT_EQ(campaign.row()->valueForKey(QStringLiteral("FILES$ID_FILE")).asInt32(0), 6);
    // Delimeter and Custumorderno are the accessors' actual spellings; callers have to use them as
    // they stand.
    campaign.setDelimeter(QStringLiteral(";"));
    EXPECT_EQ(campaign.getDelimeter(), QStringLiteral(";"));
    POCO::ZrPjProject project;
    project.setCustumorderno(QStringLiteral("A-1"));
    EXPECT_EQ(project.getCustumorderno(), QStringLiteral("A-1"));

    // TITLE has no accessors but goes through the row; ID_FOR_USER is ForUserId.
    POCO::ZrSysMaItemOption option;
    // Here the accessor's name does not follow from the column's, so the row is read under
    // ID_FOR_USER to pin the link between the two.
    option.setForUserId(9);
    EXPECT_TRUE(option.hasForUserId());
    EXPECT_EQ(option.getForUserId(), 9);
    EXPECT_EQ(option.row()->valueForKey(QStringLiteral("ID_FOR_USER")).asInt32(0), 9);
    option.row()->setValueForKey(QStringLiteral("TITLE"), ZrSqlVariant(QStringLiteral("Subject")));
    EXPECT_EQ(option.row()->valueForKey(QStringLiteral("TITLE")).asString(), QStringLiteral("Subject"));

    POCO::ZrVCalEmlTransit transit;
    // The length is given explicitly because the first byte is zero: without it QByteArray would
    // stop there and the array would be empty. The comparison then shows that zero and high bytes
    // survive the round trip.
    const QByteArray bytes("\x00\xff\x10", 3);
    transit.setLinkedAddresses(bytes);
    EXPECT_EQ(transit.getLinkedAddresses(), bytes);
    EXPECT_EQ(transit.row()->valueForKey(QStringLiteral("LINKED_ADDRESSES")).asData(), bytes);
    // Fields that were not set still read as 0 and empty after another field of the same object
    // has been filled.
    EXPECT_EQ(transit.getMeta_status(), 0);
    EXPECT_TRUE(transit.getSender().isEmpty());

    const auto content = POCO::ZrSearchTemplateContent::Create(nullptr);
    content->setOid(3);
    // A null text leaves ONAME null in the row, although the setter was called.
    content->setOname(QString());
    EXPECT_EQ(content->getOid(), 3);
    EXPECT_TRUE(content->row()->valueForKey(QStringLiteral("ONAME")).isNull());
    EXPECT_TRUE(content->entity()->getTableName().isNull());
}

// Reads every column of a new object of each class by name, then the typed getters of a few
// classes, which must turn a missing value into 0, an empty value or an invalid date-time.
TEST(ZrTableClasses, NewObjectsGiveNullResults)
{
    for (const ZrTableClass &tableClass : ZrTableClasses::all()) {
        SCOPED_TRACE(tableClass.name);
        const auto poco = tableClass.make();
        const auto columns = tableClass.columns();
        for (auto it = columns->constBegin(); it != columns->constEnd(); ++it)
            EXPECT_TRUE(poco->row()->valueForKey((*it)->getName()).isNull());
        // Has to follow the reads above: it also shows that looking up a column without a value
        // does not create an entry for it.
        EXPECT_TRUE(poco->row()->values().isEmpty());
    }
    POCO::ZrSysSettingValues values;
    EXPECT_EQ(values.getValue_int(), 0);
    EXPECT_EQ(values.getValue_double(), 0.0);
    EXPECT_TRUE(values.getValue_string().isEmpty());
    EXPECT_TRUE(values.getValue_binary().isEmpty());
    EXPECT_FALSE(values.getCreationdate().isValid());
    // The getters return 0 for a missing number, which looks like a stored 0; the has methods are
    // what tells the two apart.
    EXPECT_FALSE(values.hasValue_int() || values.hasValue_double() || values.hasValue_binary());
    POCO::ZrCalTodos todo;
    EXPECT_EQ(todo.getPriority(), 0);
    EXPECT_FALSE(todo.hasPriority());
    POCO::ZrSysWorkstations workstation;
    EXPECT_TRUE(workstation.getLastlogin().isNull());
    EXPECT_TRUE(workstation.getSettings().isEmpty());
    // Reading added no entry.
    EXPECT_TRUE(values.row()->values().isEmpty() && todo.row()->values().isEmpty());
}

TEST(ZrTableClasses, EmptyAndNullValues)
{
    // An empty text stores null; an empty byte array and a null date-time are values.
    POCO::ZrSysAddExportProt prot;
    // The byte array is empty but counts as a value, so hasText is true while getText is empty.
    // The null string given to setSubject next has the opposite result.
    prot.setText(QByteArray());
    EXPECT_TRUE(prot.hasText());
    EXPECT_TRUE(prot.getText().isEmpty());
    prot.setSubject(QString());
    EXPECT_FALSE(prot.hasSubject());
    prot.setCreationdate(QDateTime());
    EXPECT_TRUE(prot.hasCreationdate());
    EXPECT_FALSE(prot.getCreationdate().isValid());

    struct Case
    {
        const char *what;
        // Each function builds its own object, stores an empty or null text and returns what the
        // has method says, so the cases share no state and differ in class and column.
        std::function<bool()> hasAfterEmptyText;
    };
    const Case cases[] = {
        {"string", [] { POCO::ZrSysEmlCertificates c; c.setCert_country_code(""); return c.hasCert_country_code(); }},
        {"text blob", [] { POCO::ZrSysMaItem c; c.setMail_dataset(""); return c.hasMail_dataset(); }},
        {"text blob of a protocol property", [] { POCO::ZrProtProperties c; c.setProp_value(""); return c.hasProp_value(); }},
        {"text blob of a log", [] { POCO::ZrSysMaLog c; c.setContent(QString()); return c.hasContent(); }},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(c.hasAfterEmptyText()) << c.what;

    // Latin-1 text through a text blob comes back unchanged and is held as bytes.
    const QString latin1 = QStringLiteral("Gr\u00fc\u00dfe \u00bd \u00ff, \u00c0 la carte");
    // Every character of the text lies at or below U+00FF, so Latin-1 holds each in one byte. The
    // accessors take and return QString although the row's value is a blob.
    POCO::ZrLogCampaignAttachments attachment;
    attachment.setFilename(latin1);
    EXPECT_EQ(attachment.getFilename(), latin1);
    EXPECT_EQ(attachment.row()->valueForKey(QStringLiteral("FILENAME")).getType(), ZrSqlType::Blob);
    POCO::ZrSysUsers user;
    user.setSettings(latin1);
    EXPECT_EQ(user.getSettings(), latin1);
}

TEST(ZrTableClasses, NanIsRejected)
{
    POCO::ZrSysSettingNames names;
    QStringList refused;
    // The callback receives the column's name for a refused value; collecting the names shows that
    // the refusal is reported once and under the right column.
    names.setValueForKeyValueIsInvalidCallback(
        [&refused](const QString &key, const ZrSqlVariant &) { refused << key; });
    names.setDefault_double(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(names.hasDefault_double());
    EXPECT_EQ(refused, QStringList {QStringLiteral("DEFAULT_DOUBLE")});
    // A refused value must not clear the one before it: after 1.25 and then NaN the getter still
    // returns 1.25. Had NaN been stored, the comparison would fail too, since NaN equals nothing.
    names.setDefault_double(1.25);
    names.setDefault_double(std::nan(""));
    EXPECT_EQ(names.getDefault_double(), 1.25);
}

// Builds an object of each class over a column list that differs from the class's own, then checks
// that copyEmpty takes over that list, the class and the table name, but neither the values nor
// the entity object.
TEST(ZrTableClasses, CopyEmptyKeepsACallersColumns)
{
    for (const ZrTableClass &tableClass : ZrTableClasses::all()) {
        SCOPED_TRACE(tableClass.name);
        const auto own = tableClass.columns();
        const auto columns = ZrEntityColumns::create();
        columns->append(own->columnAt(0));
        // EXTRA is not part of the class's definition, so a copy that fell back to the class's own
        // columns would be noticed.
        columns->append(ZrColumn::create(QStringLiteral("EXTRA"), ZrSqlType::Integer, false));
        const auto object = tableClass.over(columns);
        EXPECT_EQ(object->entity()->getTableName(), tableClass.table);
        object->row()->setValueForKey(QStringLiteral("EXTRA"), ZrSqlVariant(1));
        ASSERT_EQ(object->row()->values().size(), 1);

        const auto copy = object->copyEmpty();
        // typeid of the dereferenced pointers compares the dynamic types, so a copy created as a
        // common base class would fail here.
        EXPECT_EQ(typeid(*copy), typeid(*object));
        EXPECT_EQ(copy->entity()->getColumns(), columns);
        EXPECT_NE(copy->entity(), object->entity());
        EXPECT_EQ(copy->entity()->getTableName(), tableClass.table);
        EXPECT_TRUE(copy->row()->values().isEmpty());
        // Writes 2 to the copy and expects the original to keep its 1, which proves that the two
        // rows do not share storage even though they share the column list.
        copy->row()->setValueForKey(QStringLiteral("EXTRA"), ZrSqlVariant(2));
        EXPECT_EQ(object->row()->valueForKey(QStringLiteral("EXTRA")).asInt32(0), 1);
    }
}

namespace {
// Global because Qt's message handler is a plain function pointer and cannot carry a captured
// list.
QStringList g_messages;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}
} // namespace

// Captures what dump logs and checks both sides: ordinary values appear, while passwords are
// replaced by asterisks.
TEST(ZrTableClasses, DumpMasksPasswords)
{
    POCO::ZrEmlAccountUsers account;
    account.setUsername(QStringLiteral("mailer"));
    account.setPass(QStringLiteral("open-sesame"));
    POCO::ZrSysUsers user;
    user.setU_us(QStringLiteral("ABC"));
    user.setPasswd(QStringLiteral("hash-of-secret"));
    g_messages.clear();
    // Installed just before the dumps and restored before the checks, so that the list holds their
    // output and later messages go to the previous handler again.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    account.dump();
    user.dump();
    qInstallMessageHandler(previous);
    const QString all = g_messages.join(QLatin1Char('\n'));
    // Without this check a dump that printed nothing would pass the search for the passwords
    // below.
    EXPECT_TRUE(all.contains(QStringLiteral("mailer")) && all.contains(QStringLiteral("ABC"))) << qPrintable(all);
    EXPECT_FALSE(all.contains(QStringLiteral("open-sesame")) || all.contains(QStringLiteral("hash-of-secret")))
        << qPrintable(all);
    // Counts the messages that name a password column; searching for PASS also finds PASSWD. Two
    // are expected, one for each object, so leaving the column out of the dump fails as well as
    // printing it unmasked.
    int masked = 0;
    for (const QString &message : g_messages) {
        if (message.contains(QStringLiteral("PASS"))) {
            EXPECT_TRUE(message.contains(QStringLiteral("***"))) << qPrintable(message);
            ++masked;
        }
    }
    EXPECT_EQ(masked, 2);
}
