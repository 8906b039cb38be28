#include "ZrBaseTestSupport.h"
#include "ZrTestSupport.h"
#include "ZrPlugInTestSupport.h"

#include "ZrAddOnManager.h"
#include "ZrIBPPUtils.h"
#include "ZrPlugInExporter.h"
#include "ZrPlugInImporter.h"
#include "ZrProgMeter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

#include <sys/resource.h>

using ZrBaseTest::Databases;

namespace {

// Catalogues 1 to 3; materials of catalogue 1 (10, 11, 13) and 3 (12); parts of the materials,
// one without material and one of a material that does not exist; derivations of 10, 11, 12, 13.
const char *const s_seed = R"DEF(
INSERT INTO md_cataloglist VALUES (1, 'Main', 'PIN-1', 'T');
INSERT INTO md_cataloglist VALUES (2, 'Origin', 'PIN-2', 'F');
INSERT INTO md_cataloglist VALUES (3, 'Other', 'PIN-3', 'F');
INSERT INTO md_material (id, number, id_cataloglist, name, price, weight, amount, pieces, created, validfrom,
                         starttime, isactive, notes, picture) VALUES (10, 'M-10', 1, 'Chair', 12.5, 1.25, 5000000000, 3, '2024-02-29 13:30:15', '2024-02-29',
                                '13:30:15', 'T', 'Notiz ' || _UTF8 'ä', x'00FF10');
INSERT INTO md_material (id, number, id_cataloglist, name, pieces, isactive) VALUES (11, 'M-11', 1, 'Table', 4, 'F');
INSERT INTO md_material (id, number, id_cataloglist, name, pieces) VALUES (12, 'M-12', 3, 'Lamp', 7);
INSERT INTO md_material (id, number, id_cataloglist, name, pieces) VALUES (13, 'M-13', 1, 'Shelf', 3);
INSERT INTO md_parts VALUES (100, 1, 10, 'P-a', 2);
INSERT INTO md_parts VALUES (101, 1, 10, 'P-b', 1);
INSERT INTO md_parts VALUES (102, 1, NULL, 'P-none', 1);
INSERT INTO md_parts VALUES (103, 1, 999, 'P-gone', 1);
INSERT INTO md_parts VALUES (104, 1, 11, 'P-c', 5);
INSERT INTO md_derivated VALUES (200, 10, 'D-10', 2, 11);
INSERT INTO md_derivated VALUES (201, 11, 'D-11', -4, NULL);
INSERT INTO md_derivated VALUES (202, 12, 'D-12', 2, 10);
INSERT INTO md_derivated VALUES (203, 13, 'D-13', 0, NULL);
CREATE TABLE t_cabinet (id INTEGER NOT NULL PRIMARY KEY, param_macro BLOB SUB_TYPE 1, library VARCHAR(10),
                        symbol VARCHAR(20), path VARCHAR(50));
)DEF";

class CountingMeter : public ZrProgMeter
{
public:
    void notify(const char *text) override { notes.append(QString::fromLatin1(text)); }
    void setLimit(int) override { }
    void start(const char *, int) override { }
    void progMeter() override { ++steps; }
    QStringList notes;
    int steps = 0;
};

// Keeps the warnings instead of showing them; exposes the parser.
class Exporter : public ZrPlugInExporter
{
public:
    using ZrPlugInExporter::parseFile;
    using ZrPlugInExporter::ZrPlugInExporter;
    QStringList warnings;

protected:
    void showWarning(const QString &text) override { warnings.append(text); }
};

std::string json(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

QJsonArray ids(const QJsonObject &doc)
{
    QJsonArray out;
    for (const QJsonValue &record : doc.value("records").toArray()) {
        const QJsonArray pair = record.toArray();
        out.append(QJsonArray{pair.at(0), pair.at(1).toArray().at(0)});
    }
    return out;
}

// Loads the add-on library from its build folder while it lives.
struct AddOnLibrary
{
    AddOnLibrary()
    {
        setAddOnLibraryFolderForTests(QString::fromUtf8(ZR_ADDON_LIBRARY_FOLDER));
        AddOnManagerClose();
    }
    ~AddOnLibrary()
    {
        AddOnManagerClose();
        setAddOnLibraryFolderForTests(QString());
    }
};

class ZrPlugInExport : public ZrPlugInTest::DatabaseTest
{
protected:
    static void SetUpTestSuite()
    {
        DatabaseTest::SetUpTestSuite();
        if (!s_error.isEmpty())
            return;
        bool ok = false;
        const QString output = s_databases->isql(QString::fromUtf8(s_seed), &ok);
        if (!ok)
            s_error = output;
    }

    QString write(const QString &name, const QString &text)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        return path;
    }

    // Exports with the definition; the peer's decoding of the file (empty when none was written).
    QJsonObject exportWith(const QString &definition, int *result,
                           const QString &key = QStringLiteral("Key"),
                           QStringList *warnings = nullptr, CountingMeter *meter = nullptr,
                           const QString &catalogName = QStringLiteral("Cat"), qint64 catalogId = 1)
    {
        const QString pli = m_dir.filePath(QStringLiteral("e%1.pli").arg(++m_files));
        Exporter exporter(m_database);
        exporter.setProgMeter(meter);
        *result = exporter.execute(write(QStringLiteral("e%1.def").arg(m_files), definition), pli,
                                   catalogId, catalogName, key);
        if (warnings)
            *warnings = exporter.warnings;
        m_lastFile = pli;
        if (!QFile::exists(pli))
            return QJsonObject();
        QString error;
        const QJsonDocument doc = ZrPlugInTest::decodeFile(pli, &error);
        EXPECT_FALSE(doc.isNull()) << qPrintable(error);
        return doc.object();
    }

    QString m_lastFile;
};

const char *const s_walk = R"DEF(
[PLUGIN]
NAME="Sample $$(CATALOGNAME)"
GROUP=Tests>Export
DESCRIPTION=Rows of catalogue $$(CATALOGID)
GUID={5b0c1d2e-3f40-4152-8364-75869708a9bc}
SWITCHABLE=false
[TABLE]
NAME=md_cataloglist
FILTER='Id = $$(CATALOGID)'
UNIQUEKEYS=CATALOGPIN
[TABLE]
NAME=MD_MATERIAL
FOREIGNKEY=ID_CATALOGLIST=MD_CATALOGLIST.ID
// the parts twice: the second section reaches the same rows
[TABLE]
NAME=MD_PARTS
FOREIGNKEY=ID_MATERIAL=MD_MATERIAL.ID WHERE PARTNO <> 'P-x'
REFERENCINGKEY=ID_MATERIAL=MD_MATERIAL.ID
[TABLE]
NAME=MD_PARTS
FOREIGNKEY=ID_MATERIAL=MD_MATERIAL.ID
REFERENCINGKEY=ID_MATERIAL=MD_MATERIAL.ID
; described, never reached
[TABLE]
NAME=MD_DUMMY
BLINDKEY=ID_CATALOGLIST=MD_CATALOGLIST.ID
)DEF";

} // namespace

// Foreign keys pull rows in, a referencing key points back at rows already written, a row reached
// by two sections of one table is written once, and the peer re-encodes the file to its bytes.
TEST_F(ZrPlugInExport, WalksKeysAndWritesEachRowOnce)
{
    int result = -1;
    QStringList warnings;
    CountingMeter meter;
    const QJsonObject doc
        = exportWith(QString::fromUtf8(s_walk), &result, QStringLiteral("Key"), &warnings, &meter);
    ASSERT_EQ(result, 0) << qPrintable(warnings.join('|'));
    EXPECT_EQ(
        json(ids(doc)),
        json(QJsonArray{QJsonArray{0, 1}, QJsonArray{1, 10}, QJsonArray{1, 11}, QJsonArray{1, 13},
                        QJsonArray{2, 100}, QJsonArray{2, 101}, QJsonArray{2, 104}}));
    // 7 records, follows: catalogue -> material 1, material -> both part sections 2, parts of
    // materials 10 and 11 -> material 2 (the second section found nothing new), plus 5.
    EXPECT_EQ(meter.steps, 7 + 5 + 5);
    EXPECT_TRUE(meter.notes.contains(QStringLiteral("The Plug-in was created successfully")));

    const QJsonArray tables = doc.value("tables").toArray();
    ASSERT_EQ(tables.size(), 5);
    EXPECT_EQ(tables.at(0).toObject().value("keys").toString(), QStringLiteral("CATALOGPIN"));
    EXPECT_EQ(
        json(tables.at(0).toObject().value("references").toArray()),
        json(QJsonArray{QJsonArray{"MD_CATALOGLIST", "ID", "MD_MATERIAL", "ID_CATALOGLIST", ""},
                        QJsonArray{"MD_CATALOGLIST", "ID", "MD_DUMMY", "ID_CATALOGLIST", ""}}));
    EXPECT_EQ(json(tables.at(2).toObject().value("references").toArray()),
              json(QJsonArray{QJsonArray{"MD_MATERIAL", "ID", "MD_PARTS", "ID_MATERIAL", ""}}));
    EXPECT_EQ(tables.at(4).toObject().value("name").toString(), QStringLiteral("MD_DUMMY"));
    EXPECT_EQ(json(doc.value("strings").toArray()),
              json(QJsonArray{QJsonArray{"GUID", "2e1d0c5b403f5241836475869708a9bc"},
                              QJsonArray{"NAME", "Sample Cat"}, QJsonArray{"GROUP", "Tests>Export"},
                              QJsonArray{"DESCRIPTION", "Rows of catalogue $$(CATALOGID)"},
                              QJsonArray{"SWITCHABLE", "false"}}));

    // Every column type as the database holds it.
    QJsonArray fields;
    for (const QJsonValue &field : tables.at(1).toObject().value("fields").toArray())
        fields.append(QJsonArray{field.toArray().at(0), field.toArray().at(1)});
    EXPECT_EQ(json(fields),
              json(QJsonArray{QJsonArray{"ID", 496}, QJsonArray{"NUMBER", 452},
                              QJsonArray{"ID_CATALOGLIST", 496}, QJsonArray{"NAME", 452},
                              QJsonArray{"PRICE", 480}, QJsonArray{"WEIGHT", 482},
                              QJsonArray{"AMOUNT", 580}, QJsonArray{"PIECES", 500},
                              QJsonArray{"CREATED", 510}, QJsonArray{"VALIDFROM", 570},
                              QJsonArray{"STARTTIME", 560}, QJsonArray{"ISACTIVE", 1024},
                              QJsonArray{"NOTES", 520}, QJsonArray{"PICTURE", 520},
                              QJsonArray{"SHORTTEXT1", 452}, QJsonArray{"SHORTTEXT2", 452},
                              QJsonArray{"MATCHCODE", 452}, QJsonArray{"LONGTEXT", 520},
                              QJsonArray{"ID_MANUFACT", 496}, QJsonArray{"EAN", 452},
                              QJsonArray{"ID_MAINSUPPLIER", 496}, QJsonArray{"MANUFNUMBER", 452},
                              QJsonArray{"DISCOUNTGROUP", 452}, QJsonArray{"MAINCAT", 452},
                              QJsonArray{"CATEGORY", 452}, QJsonArray{"VKUNIT", 452},
                              QJsonArray{"ID_CATALOG", 496}}));
    const QJsonArray chair = doc.value("records").toArray().at(1).toArray().at(1).toArray();
    EXPECT_EQ(json(chair),
              json(QJsonArray{
                  10, "M-10", 1, "Chair", 12.5, 1.25, 5000000000.0, 3, QJsonArray{45350, 486150000},
                  QJsonArray{45350, 0}, QJsonArray{-15019, 486150000}, "T",
                  QJsonObject{{"hex", "4e6f74697a20e4"}}, QJsonObject{{"hex", "00ff10"}}, QJsonValue(), QJsonValue(),
                  QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(),
                  QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue()}));

    // The peer writes the same bytes from its decoding.
    const QString copy = m_dir.filePath(QStringLiteral("copy.pli"));
    QString error;
    ASSERT_TRUE(ZrPlugInTest::encodeFile(copy, QJsonDocument(doc), &error)) << qPrintable(error);
    EXPECT_EQ(ZrPlugInTest::readAll(copy).toHex(), ZrPlugInTest::readAll(m_lastFile).toHex());
}

// Value functions and constants replace column values; the original catalogues found on the way
// (not 0, not negative, each once) follow as catalogue rows, which keep their own values.
TEST_F(ZrPlugInExport, ValueFunctionsAndCatalogueRows)
{
    const QString definition = QStringLiteral(R"DEF(
[TABLE]
NAME=MD_MATERIAL
FILTER=Id IN (10, 11, 12, 13)
SETCOLUMN=ID_CATALOGLIST=@GETORGCATALOG
SETCOLUMN=NUMBER=@getorgnumber
SETCOLUMN=PIECES=@SETZEROIFEQUAL(3)
SETCOLUMN=NAME='$$(CATALOGNAME)'
SETCOLUMN=PRICE=7.5
SETCOLUMN=AMOUNT=@ADDMAXVAL
[TABLE]
NAME=MD_CATALOGLIST
SETCOLUMN=NAME=Changed
)DEF");
    int result = -1;
    QStringList warnings;
    const QJsonObject doc = exportWith(definition, &result, QString(), &warnings, nullptr,
                                       QStringLiteral("Cat $$(catalogid)"), 1);
    ASSERT_EQ(result, 0) << qPrintable(warnings.join('|'));
    QJsonArray rows;
    for (const QJsonValue &record : doc.value("records").toArray()) {
        const QJsonArray values = record.toArray().at(1).toArray();
        if (record.toArray().at(0).toInt() == 0)
            rows.append(QJsonArray{values.at(0), values.at(1), values.at(2), values.at(3),
                                   values.at(4), values.at(6), values.at(7)});
        else
            rows.append(QJsonArray{values.at(0), values.at(1)});
    }
    EXPECT_EQ(json(rows),
              json(QJsonArray{QJsonArray{10, "M-11", 2, "Cat 1", 7.5, 5000000000.0, 0},
                              QJsonArray{11, "M-11", -4, "Cat 1", 7.5, QJsonValue(), 4},
                              QJsonArray{12, "M-10", 2, "Cat 1", 7.5, QJsonValue(), 7},
                              QJsonArray{13, "M-13", 1, "Cat 1", 7.5, QJsonValue(), 0},
                              QJsonArray{2, "Origin"}}));
    const QJsonArray fields
        = doc.value("tables").toArray().at(0).toObject().value("fields").toArray();
    EXPECT_EQ(fields.at(2).toArray().at(3).toString(), QStringLiteral("@GETORGCATALOG"));
    EXPECT_EQ(fields.at(6).toArray().at(3).toString(), QStringLiteral("@ADDMAXVAL"));
}

// An error inside a row stops the export: no file, an older plug-in file untouched, no leftovers.
TEST_F(ZrPlugInExport, FailingRowLeavesNoFile)
{
    const QString pli = m_dir.filePath(QStringLiteral("old.pli"));
    QFile old(pli);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older plug-in");
    old.close();
    const QString definition = write(QStringLiteral("bad.def"),
                                     QStringLiteral("[TABLE]\nNAME=MD_MATERIAL\nFILTER=ALL\n"
                                                    "SETCOLUMN=NAME=@NOSUCH\n"));
    Exporter exporter(m_database);
    EXPECT_EQ(exporter.execute(definition, pli, 1, QStringLiteral("Cat"), QStringLiteral("Key")),
              1);
    EXPECT_EQ(exporter.warnings,
              QStringList{QStringLiteral("Invalid name for function '@NOSUCH'")});
    EXPECT_EQ(ZrPlugInTest::readAll(pli), QByteArray("older plug-in"));
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("old.pli*")}, QDir::Files),
              QStringList{"old.pli"});
}

// Failures outside rows: each shown once, result 1, no file.
TEST_F(ZrPlugInExport, RefusedDefinitionsAndKeys)
{
    const struct
    {
        const char *name;
        const char *definition;
        QString key;
        const char *warning;
    } cases[] = {
        {"key of 16", "[TABLE]\nNAME=MD_DUMMY\n", QStringLiteral("0123456789abcdef"), nullptr},
        {"key of 17", "[TABLE]\nNAME=MD_DUMMY\n", QStringLiteral("0123456789abcdefg"),
         "more than 16 characters"},
        {"key of 20", "[TABLE]\nNAME=MD_DUMMY\n", QStringLiteral("0123456789abcdefghij"),
         "more than 16 characters"},
        {"blank before key", "[TABLE]\nNAME=MD_DUMMY\n", QStringLiteral(" Key"),
         "blanks at its ends"},
        {"blank after key", "[TABLE]\nNAME=MD_DUMMY\n", QStringLiteral("Key "),
         "blanks at its ends"},
        {"line before a section", "NAME=X\n[TABLE]\n", QStringLiteral("Key"), "Invalid input!"},
        {"own column ID", "[TABLE]\nNAME=MD_PARTS\nFOREIGNKEY=id=MD_MATERIAL.ID\n",
         QStringLiteral("Key"), "Column ID could not be a referencing key!"},
        {"unknown referenced table",
         "[TABLE]\nNAME=MD_PARTS\nREFERENCINGKEY=ID_MATERIAL=MATERIAL.ID\n", QStringLiteral("Key"),
         "Referenced table 'MATERIAL' not found"},
        {"no dot", "[TABLE]\nNAME=MD_PARTS\nREFERENCINGKEY=ID_PARENT=PARENT\n",
         QStringLiteral("Key"), "Referenced table '' not found"},
        {"no Id column",
         "[TABLE]\nNAME=MD_CATALOGLIST\nFILTER=Id = 1\n[TABLE]\nNAME=RDB$RELATIONS\n"
         "FOREIGNKEY=RDB$RELATION_ID=MD_CATALOGLIST.ID\n",
         QStringLiteral("Key"), "Table 'RDB$RELATIONS' has no Id field"},
        {"database error", "[TABLE]\nNAME=NO_SUCH_TABLE\n", QStringLiteral("Key"), "NO_SUCH_TABLE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int result = -1;
        QStringList warnings;
        const QJsonObject doc
            = exportWith(QString::fromUtf8(c.definition), &result, c.key, &warnings);
        if (!c.warning) {
            EXPECT_EQ(result, 0) << qPrintable(warnings.join('|'));
            EXPECT_EQ(doc.value("key").toString(), c.key);
            EXPECT_EQ(doc.value("tables").toArray().size(), 1);
            continue;
        }
        EXPECT_EQ(result, 1);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings.first().contains(QString::fromUtf8(c.warning)))
            << qPrintable(warnings.first());
        EXPECT_FALSE(QFile::exists(m_lastFile));
        EXPECT_EQ(
            QDir(m_dir.path()).entryList({QFileInfo(m_lastFile).fileName() + "*"}, QDir::Files),
            QStringList());
    }
}

// The definition grammar: sections, comments, keys, variables.
TEST_F(ZrPlugInExport, ParsesDefinitions)
{
    Exporter exporter(m_database);
    exporter.setVariable(QStringLiteral("A"), QStringLiteral("x$$(B)"));
    exporter.setVariable(QStringLiteral("B"), QStringLiteral("y"));
    exporter.setVariable(QStringLiteral("A"), QStringLiteral("a$$(b)"));
    EXPECT_EQ(exporter.replaceVariables(QStringLiteral("$$(a)|$$(B)$$(A)")),
              QStringLiteral("ay|yay"));
    exporter.setVariable(QStringLiteral("0"), QStringLiteral("<$$(A)>"));
    EXPECT_EQ(exporter.replaceVariables(QStringLiteral("$$(0)")), QStringLiteral("<ay>"));

    exporter.parseFile(write(QStringLiteral("p.def"), QStringLiteral(R"DEF(
  ; comment
// comment
[plugin]
Switchable = no
SWITCHABLE=no
name='$$(A)'
GUID=not a uuid
[Table]
name=Md_Parts
filter=all
RESTRICTION='Quantity > 1'
SETCOLUMN=NOTE='$$(A)'
SETCOLUMN=PARTNO
SETCOLUMN=; nothing
ADDONCOLUMN=PATH='t'
UNIQUEKEYS=PARTNO, ID_MATERIAL
function=symrefaddoncolum
FOREIGNKEY=ID_MATERIAL=Md_Material.Id WHERE PARTNO = 'a // b'
REFERENCINGKEY=ID_MATERIAL=MD_MATERIAL.ID and more
[TABLE]
NAME =X
FILTER=
[PLUGIN]
SWITCHABLE=FALSE
[TABLE]
NAME=md_parts
FILTER='Id > 5'
)DEF")));
    EXPECT_EQ(exporter.name(), QStringLiteral("ay"));
    EXPECT_FALSE(exporter.switchable());
    EXPECT_TRUE(exporter.guid().isNull());
    ASSERT_EQ(exporter.tables().size(), 3);
    const ZrExportTable *parts = exporter.tables().at(0);
    EXPECT_EQ(parts->name, QStringLiteral("MD_PARTS"));
    EXPECT_EQ(parts->filter, QStringLiteral("*"));
    EXPECT_TRUE(parts->isStartTable);
    EXPECT_EQ(parts->restriction, QStringLiteral("Quantity > 1"));
    EXPECT_EQ(parts->setColumns.value(QStringLiteral("NOTE")), QStringLiteral("ay"));
    EXPECT_TRUE(parts->setColumns.contains(QStringLiteral("PARTNO")));
    EXPECT_EQ(parts->setColumns.size(), 2);
    EXPECT_EQ(parts->addOnColumns.value(QStringLiteral("PATH")), QStringLiteral("'t'"));
    EXPECT_EQ(parts->uniqueKeys.value(QStringLiteral("UNIQUEKEYS")),
              QStringLiteral("PARTNO, ID_MATERIAL"));
    EXPECT_EQ(parts->function, QStringLiteral("SYMREFADDONCOLUM"));
    const ZrExportTable *unnamed = exporter.tables().at(1);
    EXPECT_TRUE(unnamed->name.isEmpty());
    EXPECT_FALSE(unnamed->isStartTable);
    EXPECT_EQ(exporter.tables().at(2)->filter, QStringLiteral("Id > 5"));
    EXPECT_EQ(exporter.tables().at(2)->records, parts->records);
    ASSERT_EQ(exporter.keys().size(), 2);
    const ZrExportKey *foreign = exporter.keys().at(0);
    EXPECT_EQ(foreign->type, ForeignKey);
    EXPECT_EQ(foreign->ownTableName, QStringLiteral("MD_PARTS"));
    EXPECT_EQ(foreign->ownColumn, QStringLiteral("ID_MATERIAL"));
    EXPECT_EQ(foreign->referencedTableName, QStringLiteral("MD_MATERIAL"));
    EXPECT_EQ(foreign->referencedColumn, QStringLiteral("ID"));
    EXPECT_EQ(foreign->condition, QStringLiteral("PARTNO = 'a // b'"));
    EXPECT_TRUE(exporter.keys().at(1)->condition.isEmpty());
    EXPECT_EQ(exporter.keys().at(1)->type, ReferencingKey);
}

// Files for the add-on package: record functions and add-on columns.
TEST_F(ZrPlugInExport, CollectsAddOnFiles)
{
    AddOnLibrary library;
    rows(QStringLiteral("DELETE FROM t_cabinet; "
                        "INSERT INTO t_cabinet VALUES (1, 'x' || ascii_char(10) || '[cabinet "
                        "PARAMETER]' || ascii_char(10) || "
                        "'Sym1=Handle01' || ascii_char(13) || ascii_char(10) || 'Symbol=X' || "
                        "ascii_char(10) || 'Sym2=' || ascii_char(10) "
                        "|| 'Sym3=0123456789abcdef' || ascii_char(10) || 'sym4=Knob' || "
                        "ascii_char(10) || '[Next]' || ascii_char(10) || "
                        "'Sym5=Late', 'L', 'S1', 'p/one'); "
                        "INSERT INTO t_cabinet VALUES (2, NULL, NULL, 'S2', 'p/two');"));
    const QString definition = write(QStringLiteral("a.def"), QStringLiteral(R"DEF(
[TABLE]
NAME=T_CABINET
FILTER=ALL
FUNCTION=CADINFOADDONCOLUM
ADDONCOLUMN=PATH=target
)DEF"));
    Exporter exporter(m_database);
    ASSERT_EQ(exporter.execute(definition, m_dir.filePath(QStringLiteral("a.pli")), 1,
                               QStringLiteral("Cat"), QStringLiteral("Key")),
              0);
    QList<QPair<QByteArray, QByteArray>> expected{
        {"p/one", "target"}, {"Handle01\r", "mod"}, {"Knob", "mod"}, {"p/two", "target"}};
    EXPECT_EQ(exporter.addOnFiles(), expected);

    const QString symbols = write(QStringLiteral("s.def"),
                                  QStringLiteral("[TABLE]\nNAME=T_CABINET\nFILTER=ALL\n"
                                                 "FUNCTION=SYMREFADDONCOLUM\n"));
    Exporter second(m_database);
    ASSERT_EQ(second.execute(symbols, m_dir.filePath(QStringLiteral("s.pli")), 1,
                             QStringLiteral("Cat"), QStringLiteral("Key")),
              0);
    expected = {{"L:S1", "mod"}};
    EXPECT_EQ(second.addOnFiles(), expected);
}

// The collected files, with the hand-written .add list, become the add-on package beside the
// plug-in; symbol references and missing files stay out of it.
TEST_F(ZrPlugInExport, BuildsTheAddOnPackage)
{
    AddOnLibrary library;
    for (const char *name : {"one.mac", "two.txt", "extra.dat"})
        write(QString::fromLatin1(name), QStringLiteral("content"));
    write(QStringLiteral("pk.add"), QStringLiteral("dat\textra.dat\n"));
    rows(QStringLiteral("DELETE FROM t_cabinet; "
                        "INSERT INTO t_cabinet VALUES (1, NULL, 'L', 'S1', 'one.mac'); "
                        "INSERT INTO t_cabinet VALUES (2, NULL, NULL, NULL, 'two.txt'); "
                        "INSERT INTO t_cabinet VALUES (3, NULL, NULL, NULL, 'missing.txt');"));
    const QString definition = write(QStringLiteral("pk-definition.txt"),
                                     QStringLiteral("[TABLE]\nNAME=T_CABINET\nFILTER=ALL\n"
                                                    "FUNCTION=SYMREFADDONCOLUM\nADDONCOLUMN=PATH=mod\n"));
    Exporter exporter(m_database);
    CountingMeter meter;
    exporter.setProgMeter(&meter);
    const int result = exporter.execute(definition, m_dir.filePath(QStringLiteral("pk.pli")), 1,
                                        QStringLiteral("Cat"), QStringLiteral("Key"));
    ASSERT_EQ(result, 0) << exporter.warnings.join('\n').toStdString();

    const QString addOn = m_dir.filePath(QStringLiteral("pk.adn"));
    EXPECT_TRUE(meter.notes.contains(QStringLiteral("Create Add-on '%1'").arg(addOn)));
    QFile def(m_dir.filePath(QStringLiteral("pk.def")));
    ASSERT_TRUE(def.open(QIODevice::ReadOnly));
    EXPECT_EQ(def.readAll(), QByteArray("mod\tone.mac\nmod\tL:S1\nmod\ttwo.txt\nmod\tmissing.txt\n"
                                        "dat\textra.dat\n"));
    QProcess python;
    python.start(ZrTest::python3(),
                 {QStringLiteral("-c"), QStringLiteral("import sys, tarfile; "
                                                       "print(sorted(tarfile.open(sys.argv[1]).getnames()))"),
                  addOn});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("['D/extra.dat', 'M/one.mac', 'M/two.txt']"));
}

// The importer loads an exported file into a second database with the same rows.
TEST_F(ZrPlugInExport, ExportThenImportGivesTheSameRows)
{
    const QString definition = QStringLiteral(R"DEF(
[PLUGIN]
NAME=Round trip
[TABLE]
NAME=MD_CATALOGLIST
FILTER=Id = 1
UNIQUEKEYS=CATALOGPIN
[TABLE]
NAME=MD_MATERIAL
FOREIGNKEY=ID_CATALOGLIST=MD_CATALOGLIST.ID
[TABLE]
NAME=MD_PARTS
FOREIGNKEY=ID_MATERIAL=MD_MATERIAL.ID
)DEF");
    int result = -1;
    QStringList warnings;
    exportWith(definition, &result, QStringLiteral("Round"), &warnings);
    ASSERT_EQ(result, 0) << qPrintable(warnings.join('|'));

    Databases target;
    QString error;
    ASSERT_TRUE(target.create(&error)) << qPrintable(error);
    IBPP::Database database = ZrIBPPUtils::DatabaseFactory(target.dataSettings());
    database->Connect();
    {
        ZrPlugInTest::BoxCatcher catcher;
        ZrPlugInImporter importer(database, false);
        EXPECT_EQ(importer.execute(m_lastFile, ZrPluginAddonImporterBase::MessageModeDefault), 0)
            << qPrintable(catcher.texts.join('|'));
    }
    database->Disconnect();
    const QString materials
        = QStringLiteral("select m.number, m.name, m.price, m.weight, m.amount, m.pieces, "
                         "m.created, m.validfrom, m.starttime, "
                         "m.isactive, cast(m.notes as varchar(100)), cast(m.picture as varchar(10) "
                         "character set octets), c.catalogpin "
                         "from md_material m join md_cataloglist c on c.id = m.id_cataloglist "
                         "where c.catalogpin = 'PIN-1' "
                         "order by m.number; select p.partno, m.number, p.quantity from md_parts p "
                         "join md_material m "
                         "on m.id = p.id_material join md_cataloglist c on c.id = m.id_cataloglist "
                         "where c.catalogpin = 'PIN-1' "
                         "order by p.partno; select name, catalogpin, isowncatalog from "
                         "md_cataloglist where catalogpin = 'PIN-1';");
    const QString source = s_databases->isql(materials).simplified();
    EXPECT_TRUE(source.contains(QStringLiteral("M-10 Chair"))) << qPrintable(source);
    EXPECT_EQ(target.isql(materials).simplified().toStdString(), source.toStdString());
}

// The C entry point refuses bad arguments before it touches a database.
TEST_F(ZrPlugInExport, ExportPlugInChecksItsArguments)
{
    const QString definition
        = write(QStringLiteral("c.def"), QStringLiteral("[TABLE]\nNAME=MD_DUMMY\n"));
    const QByteArray def = definition.toUtf8();
    const QByteArray dir = m_dir.path().toUtf8();
    const QByteArray connection
        = s_databases->server().connectionString(s_databases->dataPath()).toUtf8();
    qputenv("ZR_DEFAULT_DATABASE_PASSWORD", s_databases->server().password.toUtf8());
    const struct
    {
        const char *name;
        const char *definition;
        const char *destination;
        const char *catalogName;
        int result;
        const char *message;
    } cases[] = {
        {"no definition", "", dir.constData(), "Cat", -4,
         "Failed to open the configuration file ''!"},
        {"missing definition", "/nonexistent/x.def", dir.constData(), "Cat", -4,
         "Failed to open the configuration file 'x.def'!"},
        {"missing destination", def.constData(), "/nonexistent/out", "Cat", -5,
         "Failed to find the destination directory 'out'!"},
        {"slash", def.constData(), dir.constData(), "a/b", -5,
         "Failed to find the destination directory"},
        {"backslash", def.constData(), dir.constData(), "a\\b", -5,
         "Failed to find the destination directory"},
        {"dots", def.constData(), dir.constData(), "..", -5,
         "Failed to find the destination directory"},
        {"success", def.constData(), dir.constData(), "Sample \xe4", 0,
         "The Plug-in was created successfully."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZrPlugInTest::BoxCatcher catcher;
        EXPECT_EQ(ExportPlugIn(connection.constData(), c.definition, 1, c.destination, "Key",
                               c.catalogName),
                  c.result);
        ASSERT_EQ(catcher.texts.size(), 1);
        EXPECT_TRUE(catcher.texts.first().contains(QString::fromUtf8(c.message)))
            << qPrintable(catcher.texts.first());
        if (c.result == 0) {
            // The progress window names the run first, then logs the export.
            ASSERT_EQ(catcher.progressLogs.size(), 1);
            const QStringList lines = catcher.progressLogs.first().split(QLatin1Char('\n'));
            ASSERT_GE(lines.size(), 5);
            EXPECT_EQ(lines.mid(0, 4),
                      QStringList({QStringLiteral("Configuration file: ") + definition,
                                   QStringLiteral("Plug-in file: ") + m_dir.filePath(QStringLiteral("Sample ä.pli")),
                                   QStringLiteral("Plug-in name: Sample ä"), QStringLiteral("---")}));
        }
    }
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("Sample ä.pli"))));
    qunsetenv("ZR_DEFAULT_DATABASE_PASSWORD");

    // No server answers: the database error is shown and gives -2.
    ZrPlugInTest::BoxCatcher catcher;
    EXPECT_EQ(ExportPlugIn("127.0.0.1/1:/nowhere/none.fdb", def.constData(), 1, dir.constData(),
                           "Key", "None"),
              -2);
    EXPECT_EQ(catcher.texts.size(), 1);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("None.pli"))));
}

// A definition that cannot be opened defines nothing: a plug-in file without tables.
TEST_F(ZrPlugInExport, MissingDefinitionWritesAnEmptyPlugIn)
{
    const QString pli = m_dir.filePath(QStringLiteral("empty.pli"));
    Exporter exporter(m_database);
    CountingMeter meter;
    exporter.setProgMeter(&meter);
    ASSERT_EQ(exporter.execute(m_dir.filePath(QStringLiteral("none.def")), pli, 1,
                               QStringLiteral("Cat"), QString()),
              0)
        << qPrintable(exporter.warnings.join('|'));
    EXPECT_EQ(meter.steps, 4);
    QString error;
    const QJsonObject doc = ZrPlugInTest::decodeFile(pli, &error).object();
    EXPECT_TRUE(doc.value("tables").toArray().isEmpty()) << qPrintable(error);
    EXPECT_TRUE(doc.value("records").toArray().isEmpty());
}

// A write that fails (here the file-size limit) fails the export instead of leaving a cut file.
TEST_F(ZrPlugInExport, FailedWriteFailsTheExport)
{
    const QString definition = write(QStringLiteral("w.def"), QString::fromUtf8(s_walk));
    const QString pli = m_dir.filePath(QStringLiteral("w.pli"));
    Exporter exporter(m_database);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result
        = exporter.execute(definition, pli, 1, QStringLiteral("Cat"), QStringLiteral("Key"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(exporter.warnings.size(), 1);
    EXPECT_TRUE(exporter.warnings.first().startsWith(QStringLiteral("Failed to write file")))
        << qPrintable(exporter.warnings.first());
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("w.pli*")}, QDir::Files), QStringList());
}
