/*
 * Checks where a settings structure is looked up by its name: first as a JSON file in the Files
 * folder of the query's directory, then as a resource. The tests write files into a temporary
 * directory, call load and reduce the result to its "source" string, which tells the copies apart.
 * An absent document comes back as an empty optional, a broken one as a null document.
 */
#include "ZrModernSettingsStructureQuery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// A failed assertion leaves this helper but not the test that called it. The file is closed when
// the function returns, so a load right after it sees the complete bytes.
void writeStructureFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QString sourceOf(const std::optional<QJsonDocument> &document)
{
    return document ? document->object().value(QStringLiteral("source")).toString() : QStringLiteral("<none>");
}

} // namespace

// The test program carries the resource ":/Files/a.json" with the source "resource".
TEST(ZrModernSettingsStructureQuery, FileBeforeResource)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const ZrModernSettingsStructureQuery query(directory.path());
    EXPECT_EQ(sourceOf(query.load(QStringLiteral("a"))), QStringLiteral("resource")) << "no file yet";

    writeStructureFile(directory.filePath(QStringLiteral("Files/a.json")), R"({"source": "file"})");
    EXPECT_EQ(sourceOf(query.load(QStringLiteral("a"))), QStringLiteral("file"));
    // A copy that lost the directory would answer "resource" here.
    const ZrModernSettingsStructureQuery copy = query;
    EXPECT_EQ(sourceOf(copy.load(QStringLiteral("a"))), QStringLiteral("file"));

    // A file that opens but is no JSON: a null document, no fallback.
    writeStructureFile(directory.filePath(QStringLiteral("Files/a.json")), "{\"source\": ");
    const auto broken = query.load(QStringLiteral("a"));
    ASSERT_TRUE(broken.has_value());
    EXPECT_TRUE(broken->isNull());

    EXPECT_FALSE(query.load(QStringLiteral("none")).has_value());
}

TEST(ZrModernSettingsStructureQuery, EmptyDirectoryReachesTheResource)
{
    // An empty directory joined with "/Files/a.json" would name this path at the root, so a file
    // there could answer in place of the resource.
    ASSERT_FALSE(QFile::exists(QStringLiteral("/Files/a.json")));
    EXPECT_EQ(sourceOf(ZrModernSettingsStructureQuery(QString()).load(QStringLiteral("a"))), QStringLiteral("resource"));
}

TEST(ZrModernSettingsStructureQuery, NamesStayInsideTheFilesFolder)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    writeStructureFile(directory.filePath(QStringLiteral("outside.json")), R"({"source": "outside"})");
    writeStructureFile(directory.filePath(QStringLiteral("Files/sub/inner.json")), R"({"source": "inner"})");
    writeStructureFile(directory.filePath(QStringLiteral("Files/b.c.json")), R"({"source": "dotted"})");
    // This is the name ".." followed by ".json", an ordinary file inside the folder, so the name
    // ".." has to find it.
    writeStructureFile(directory.filePath(QStringLiteral("Files/...json")), R"({"source": "dots"})");
    const ZrModernSettingsStructureQuery query(directory.path());
    // A name with a slash or backslash is refused even where the path would end inside the folder,
    // as "sub/inner" and "../Files/b.c" do. The name "/a" must not reach the resource that "a"
    // finds.
    const struct
    {
        const char *name;
        const char *source;
    } cases[] = {
        {"../outside", "<none>"},      {"..\\outside", "<none>"}, {"sub/inner", "<none>"},
        {"sub/../../outside", "<none>"}, {"../Files/b.c", "<none>"}, {"/a", "<none>"},
        {"b.c", "dotted"},             {"..", "dots"},            {"a", "resource"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sourceOf(query.load(QString::fromUtf8(c.name))), QString::fromUtf8(c.source)) << c.name;
}
