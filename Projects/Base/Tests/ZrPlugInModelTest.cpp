#include "ZrBaseTestSupport.h"
#include "ZrPlugInTestSupport.h"

#include "ZrPlugInInfo.h"
#include "ZrPlugInModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace {

void writeModelPlugIn(const QString &path, std::initializer_list<QJsonArray> pairs, const QString &key = QString(),
                 const QJsonObject &extra = QJsonObject())
{
    QJsonArray strings;
    for (const QJsonArray &p : pairs)
        strings.append(p);
    QJsonObject document {{"key", key}, {"strings", strings}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        document.insert(it.key(), it.value());
    QString error;
    ASSERT_TRUE(ZrPlugInTest::encodeFile(path, QJsonDocument(document), &error)) << qPrintable(error);
}

QJsonArray pair(const char *key, const QString &value)
{
    return QJsonArray {QString::fromLatin1(key), value};
}

QString relative(const QTemporaryDir &dir, const QString &path)
{
    return QDir(dir.path()).relativeFilePath(path);
}

} // namespace

// The files of a folder (subfolders at their place, by name without case) grouped by ">"-paths.
TEST(ZrPlugInModel, GroupsFilesOfAFolderAndListsTheCheckedOnesInTreeOrder)
{
    ZrBaseTest::application();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a")));
    const QString oak = QStringLiteral("Katalog>Holz>Eiche");
    writeModelPlugIn(dir.filePath(QStringLiteral("a/b.pli")), {pair("NAME", QStringLiteral("Bretter")), pair("GROUP", oak)});
    writeModelPlugIn(dir.filePath(QStringLiteral("A.pli")),
                {pair("NAME", QStringLiteral("Äste")), pair("GROUP", oak), pair("DESCRIPTION", QStringLiteral("Holz"))},
                QStringLiteral("Key"));
    writeModelPlugIn(dir.filePath(QStringLiteral("c.pli")), {});
    writeModelPlugIn(dir.filePath(QStringLiteral("d.pli")), {pair("GROUP", QStringLiteral(">x>y"))});
    writeModelPlugIn(dir.filePath(QStringLiteral("e.pli")), {pair("GROUP", QStringLiteral("Tür>"))});
    writeModelPlugIn(dir.filePath(QStringLiteral("f.pli")), {pair("SWITCHABLE", QStringLiteral("FALSE"))});
    writeModelPlugIn(dir.filePath(QStringLiteral("g.pli")), {pair("GROUP", QStringLiteral("Katalog"))});
    writeModelPlugIn(dir.filePath(QStringLiteral("h.pli")), {pair("GROUP", QStringLiteral("Katalog"))}, QStringLiteral("k"));
    writeModelPlugIn(dir.filePath(QStringLiteral("bad.pli")), {}, QString(), {{"magic", "ZRPLUGIM"}});
    writeModelPlugIn(dir.filePath(QStringLiteral("gen.pli")), {}, QString(), {{"generation", 1}});
    writeModelPlugIn(dir.filePath(QStringLiteral("short.pli")), {}, QString(), {{"truncate", 18}});
    writeModelPlugIn(dir.filePath(QStringLiteral("other.txt")), {});

    ZrPlugInModel model(dir.path() + QStringLiteral("/./"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Group rows in order of first appearance; a leading ">" does not split, a trailing one is dropped.
    QStringList top;
    for (int row = 0; row < model.rowCount(); ++row)
        top.append(model.index(row, 0).data().toString());
    EXPECT_EQ(top, (QStringList {"Katalog", "Sonstige", ">x>y", "Tür"}));
    const QModelIndex katalog = model.index(0, 0);
    const QModelIndex eiche = model.index(0, 0, model.index(0, 0, katalog));
    EXPECT_EQ(eiche.data().toString(), QStringLiteral("Eiche"));
    EXPECT_EQ(model.rowCount(eiche), 2);
    EXPECT_EQ(model.index(1, 0, eiche).data(Qt::ToolTipRole).toString(), QStringLiteral("Holz"));
    EXPECT_FALSE(katalog.data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));

    auto listed = [&] {
        QList<ZrPlugInInfo *> infos;
        model.collect(infos, true);
        QStringList files;
        for (ZrPlugInInfo *info : infos)
            files.append(relative(dir, info->file()));
        return files;
    };
    // A blank key in the group "Katalog" starts unchecked.
    EXPECT_EQ(listed(), (QStringList {"a/b.pli", "A.pli", "h.pli", "c.pli", "f.pli", "d.pli", "e.pli"}));

    const QModelIndex sonstige = model.index(1, 0);
    const QModelIndex c = model.index(0, 0, sonstige);
    const QModelIndex f = model.index(1, 0, sonstige);
    EXPECT_EQ(c.data().toString(), QStringLiteral("c"));
    EXPECT_EQ(f.data().toString(), QStringLiteral("f"));
    EXPECT_FALSE(model.setData(f, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(c, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(c.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(model.setData(sonstige, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(listed(), (QStringList {"a/b.pli", "A.pli", "h.pli", "f.pli", "d.pli", "e.pli"}));
    EXPECT_EQ(f.data(Qt::DecorationRole).value<QIcon>().cacheKey() == c.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
              false);
}

TEST(ZrPlugInInfo, ReadsTheHeaderAndTheStringTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.pli"));
    writeModelPlugIn(path,
                {pair("GUID", QStringLiteral("00112233445566778899aabbccddeeff")), pair("NAME", QStringLiteral("Fenster")),
                 pair("OTHER", QStringLiteral("skip")), pair("GROUP", QStringLiteral("G")),
                 pair("SWITCHABLE", QStringLiteral("false"))},
                QStringLiteral("Schlüssel"),
                {{"tables", QJsonArray {QJsonObject {{"name", "T"}, {"fields", QJsonArray {QJsonArray {"ID", 496, 4, ""}}}}}},
                 {"records", QJsonArray {QJsonArray {0, QJsonArray {1}}, QJsonArray {0, QJsonArray {2}}}}});
    std::unique_ptr<ZrPlugInInfo> info(GetPlugInInfo(path, 1));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name(), QStringLiteral("Fenster"));
    EXPECT_EQ(info->group(), QStringLiteral("G"));
    EXPECT_EQ(info->headerKey(), QStringLiteral("Schlüssel"));
    EXPECT_FALSE(info->switchable());
    EXPECT_EQ(info->tableCount(), 1);
    EXPECT_EQ(info->recordCount(), 2);
    EXPECT_EQ(info->formatVersion(), 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&info->identifier()), 16).toHex(),
              "00112233445566778899aabbccddeeff");
    EXPECT_FALSE(GetPlugInInfo(dir.filePath(QStringLiteral("missing.pli")), 1));
}
