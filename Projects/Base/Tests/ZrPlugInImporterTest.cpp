#include "ZrBaseTestSupport.h"
#include "ZrPlugInTestSupport.h"

#include "ZrIBPPUtils.h"
#include "ZrPlugInImporter.h"
#include "ZrPlugInInfo.h"

#include <QJsonArray>
#include <QJsonObject>

using ZrBaseTest::Databases;

namespace {

QJsonArray field(const char *name, int code)
{
    return QJsonArray {QString::fromLatin1(name), code, 8, QString()};
}

// Materials with a date and a time; parts that refer to a material later in the file, and with a
// condition to the catalogue list.
QJsonObject document()
{
    const QJsonArray material = {field("ID", 496), field("NUMBER", 452), field("VALIDFROM", 570), field("STARTTIME", 560),
                                 field("ISACTIVE", 1024)};
    const QJsonArray parts = {field("ID", 496), field("ID_MATERIAL", 496), field("ID_CATALOGLIST", 496), field("PARTNO", 452)};
    const QJsonArray catalogs = {field("ID", 496), field("NAME", 452), field("CATALOGPIN", 452)};
    QJsonArray records;
    records.append(QJsonArray {2, QJsonArray {5, "Cat", "PIN-X"}});
    records.append(QJsonArray {1, QJsonArray {1, 50, 5, "x"}});
    records.append(QJsonArray {1, QJsonArray {2, 50, 5, "y"}});
    records.append(QJsonArray {0, QJsonArray {50, "M-50", QJsonArray {45350, 0}, QJsonArray {-693595, 486150000}, "T"}});
    return {{"version", "060400"},
            {"key", "Plug"},
            {"tables", QJsonArray {QJsonObject {{"name", "MD_MATERIAL"}, {"keys", ""}, {"fields", material}},
                                   QJsonObject {{"name", "MD_PARTS"},
                                                {"keys", ""},
                                                {"references",
                                                 QJsonArray {QJsonArray {"MD_MATERIAL", "ID", "MD_PARTS", "ID_MATERIAL", ""},
                                                             QJsonArray {"MD_CATALOGLIST", "ID", "MD_PARTS", "ID_CATALOGLIST",
                                                                         "PARTNO = 'x' OR (partno IS NULL)"}}},
                                                {"fields", parts}},
                                   QJsonObject {{"name", "MD_CATALOGLIST"}, {"keys", ""}, {"fields", catalogs}}}},
            {"records", records},
            {"strings", QJsonArray {QJsonArray {"NAME", "Teile"}}}};
}

class ZrPlugInImport : public ZrPlugInTest::DatabaseTest
{
protected:
    int import(const QJsonObject &doc, QStringList *messages = nullptr)
    {
        const QString path = m_dir.filePath(QStringLiteral("i%1.pli").arg(++m_files));
        QString error;
        EXPECT_TRUE(ZrPlugInTest::encodeFile(path, QJsonDocument(doc), &error)) << qPrintable(error);
        ZrPlugInTest::BoxCatcher catcher;
        ZrPlugInImporter importer(m_database, false);
        const int result = importer.execute(path, ZrPluginAddonImporterBase::MessageModeDefault);
        if (messages)
            *messages = catcher.texts;
        return result;
    }
    QString counts()
    {
        return rows(QStringLiteral("select count(*) from md_material; select count(*) from md_parts; "
                                   "select count(*) from md_cataloglist;"));
    }
};

} // namespace

// A forward reference is rewritten to the new id; a conditioned one only where the condition holds.
TEST_F(ZrPlugInImport, ImportsRowsWithNewIdsAndRewritesForwardReferences)
{
    QStringList messages;
    ASSERT_EQ(import(document(), &messages), 0) << qPrintable(messages.join(QLatin1Char('|')));
    EXPECT_TRUE(messages.isEmpty());
    const QString material = rows(QStringLiteral("select id from md_material where number = 'M-50';"));
    const QString catalog = rows(QStringLiteral("select id from md_cataloglist where catalogpin = 'PIN-X';"));
    EXPECT_EQ(rows(QStringLiteral("select partno, id_material, id_cataloglist from md_parts order by partno;")),
              QStringLiteral("x %1 %2 y %1 -5").arg(material, catalog));
    EXPECT_EQ(rows(QStringLiteral("select validfrom, starttime, isactive from md_material where number = 'M-50';")),
              QStringLiteral("2024-02-29 13:30:15.0000 T"));
}

// Damaged or hostile files: refused with a message, every table as before.
TEST_F(ZrPlugInImport, DamagedFilesAreRefusedAndLeaveNothing)
{
    const QString before = counts();
    auto with = [](std::function<void(QJsonObject &)> change) {
        QJsonObject doc = document();
        change(doc);
        return doc;
    };
    auto table = [](QJsonObject &doc, int index, std::function<void(QJsonObject &)> change) {
        QJsonArray tables = doc.value("tables").toArray();
        QJsonObject t = tables.at(index).toObject();
        change(t);
        tables[index] = t;
        doc["tables"] = tables;
    };
    QJsonArray many;
    for (int i = 1; i <= 130; ++i)
        many.append(QJsonArray {0, QJsonArray {1000 + i, i == 130 ? QString(60, 'x') : QStringLiteral("N%1").arg(i),
                                               QJsonValue(), QJsonValue(), "F"}});
    const struct
    {
        const char *name;
        QJsonObject doc;
        int result;
        const char *message;
    } cases[] = {
        {"bad magic", with([](QJsonObject &d) { d["magic"] = "ZRPLUGIX"; }), 1, "Invalid Plug-in file."},
        {"generation 1", with([](QJsonObject &d) { d["generation"] = 1; }), 1,
         "This Plug-in Version could not be imported with the current Application Version"},
        {"version 06.03", with([](QJsonObject &d) { d["version"] = "060300"; }), 1, "'"},
        {"version digits", with([](QJsonObject &d) { d["version"] = "0x0400"; }), 1,
         "Could not get the data version of the Plug-in '"},
        {"format 2", with([](QJsonObject &d) { d["formatVersion"] = 2; }), 1, "Incompatible Version"},
        {"negative count", with([](QJsonObject &d) { d["rawBlock"] = "ffffffff"; }), 1, "Invalid Plug-in file."},
        {"block past the end", with([](QJsonObject &d) { d["truncate"] = 70; }), 1, "Invalid Plug-in file."},
        {"unknown type", with([&](QJsonObject &d) {
             table(d, 2, [](QJsonObject &t) { t["fields"] = QJsonArray {field("ID", 490)}; });
         }),
         1, "Invalid Plug-in file."},
        {"missing key", with([&](QJsonObject &d) { table(d, 0, [](QJsonObject &t) { t["keys"] = "NOPE"; }); }), 1,
         "Tables are different, could not find the Key."},
        {"bad table index", with([](QJsonObject &d) { d["rawContent"] = "0500ffff"; }), 1,
         "Invalid Table Index! Plug-in is demaged."},
        {"truncated content", with([](QJsonObject &d) {
             d["noEnd"] = true;
             d["strings"] = QJsonArray();
         }),
         1, "Invalid Plug-in file."},
        {"content running into the string table", with([](QJsonObject &d) { d["noEnd"] = true; }), 1,
         "Invalid Table Index! Plug-in is demaged."},
        {"quote in a name",
         with([&](QJsonObject &d) { table(d, 2, [](QJsonObject &t) { t["name"] = "MD_CATALOGLIST\" --"; }); }), 1,
         "Table definitions are different!"},
        {"semicolon in a name",
         with([&](QJsonObject &d) { table(d, 2, [](QJsonObject &t) { t["name"] = "MD_CATALOGLIST;"; }); }), 1,
         "Table definitions are different!"},
        {"unsupported condition", with([&](QJsonObject &d) {
             table(d, 1, [](QJsonObject &t) {
                 t["references"] = QJsonArray {QJsonArray {"MD_MATERIAL", "ID", "MD_PARTS", "ID_MATERIAL",
                                                           "1=1); delete from md_material; --"}};
             });
         }),
         1, "Invalid Plug-in file."},
        {"failing 130th record", with([&](QJsonObject &d) { d["records"] = many; }), 10, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList messages;
        EXPECT_EQ(import(c.doc, &messages), c.result);
        ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join(QLatin1Char('|')));
        if (c.message) {
            EXPECT_TRUE(messages.first().startsWith(QString::fromLatin1(c.message))) << qPrintable(messages.first());
        }
        EXPECT_EQ(counts(), before);
    }
}

// The list form stops at the first failing file and keeps the imported infos; an imported info is
// marked installed and unchecked. A file without string table imports as well.
TEST_F(ZrPlugInImport, ListFormStopsAtTheFirstFailure)
{
    auto file = [&](const QJsonObject &doc) {
        const QString path = m_dir.filePath(QStringLiteral("l%1.pli").arg(++m_files));
        QString error;
        EXPECT_TRUE(ZrPlugInTest::encodeFile(path, QJsonDocument(doc), &error)) << qPrintable(error);
        return GetPlugInInfo(path, 1);
    };
    QJsonObject first = document();
    first["strings"] = QJsonArray();
    first["stringTableOffset"] = 0;
    QJsonObject second = document();
    second["version"] = "060300";
    std::unique_ptr<ZrPlugInInfo> infos[] = {std::unique_ptr<ZrPlugInInfo>(file(first)),
                                             std::unique_ptr<ZrPlugInInfo>(file(second)),
                                             std::unique_ptr<ZrPlugInInfo>(file(document()))};
    QList<ZrPlugInInfo *> list {infos[0].get(), infos[1].get(), infos[2].get()};
    const int before = rows(QStringLiteral("select count(*) from md_material;")).toInt();
    ZrPlugInTest::BoxCatcher catcher;
    ZrPlugInImporter importer(m_database, true);
    EXPECT_EQ(importer.execute(list, ZrPluginAddonImporterBase::MessageModeDefault), 1);
    EXPECT_EQ(list, QList<ZrPlugInInfo *> {infos[0].get()});
    EXPECT_TRUE(infos[0]->installed());
    EXPECT_FALSE(infos[0]->checked());
    EXPECT_FALSE(infos[1]->installed());
    // With the plug-in name flag the message names the plug-in.
    ASSERT_EQ(catcher.texts.size(), 1);
    EXPECT_TRUE(catcher.texts.first().startsWith(QStringLiteral("'Teile' was created with version 6.3."))) << qPrintable(catcher.texts.first());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from md_material;")).toInt(), before + 1);
}
