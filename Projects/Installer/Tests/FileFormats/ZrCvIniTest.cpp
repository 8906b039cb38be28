/*
 * Checks the binary cv.ini that CreateCvIni writes and RebaseCvIniPaths edits. Each test works in
 * its own temporary folder: it creates or hand-builds a file, calls the code under test and
 * compares return codes and content. Files from CreateCvIni are decoded by a separate Python
 * script that hands back JSON, so a layout mistake in the C++ code cannot cancel itself out.
 * Refused or failed calls have to leave the former file as it was.
 */
#include "ZrCvIni.h"

#include "ZrFileFormatsTestSupport.h"

#include <QJsonObject>
#include <QTemporaryDir>

using namespace ZrFileFormatsTest;

namespace {

// An independent reader of the file: header, directory, every record's text (Latin-1 up to its
// first zero) and a few numeric fields.
QJsonObject readWithPython(const QString &file)
{
    // The fixed offsets below need records such as 13 to 16 and 79, so this suits files made by
    // CreateCvIni; a missing record ends the script with an error, which runPython reports.
    // Zero-sized entries are left out of the contiguity check because their offset is 0. The zero
    // list takes records that have bytes, all of them 0, and so tells them apart from records
    // without any.
    const QByteArray output = runPython(QStringLiteral(R"(
import json, struct, sys
data = open(sys.argv[1], 'rb').read()
form, count = struct.unpack_from('<hh', data, 0)
entries = [list(struct.unpack_from('<hhh', data, 4 + 6 * i)) for i in range(count)]
used = [e for e in entries if e[0]]
records = {}
for size, offset, ident in entries:
    records[ident] = data[offset:offset + size] if size else b''
def text(ident):
    return records[ident].split(b'\0')[0].decode('latin-1')
result = {
    'length': len(data), 'format': form, 'count': count, 'entries': entries,
    'texts': {str(i): text(i) for i in records},
    'zero': [i for i in records if records[i] and not any(records[i])],
    'contiguous': all(a[1] + a[0] == b[1] for a, b in zip(used, used[1:])) and used[-1][1] + used[-1][0] == len(data),
    'apptype': struct.unpack('<i', records[79])[0], 'rec78': struct.unpack('<i', records[78])[0],
    'rec15': list(struct.unpack('<6h', records[15])),
    'printer': [records[13][0:14].decode(), struct.unpack_from('<f', records[13], 50)[0]],
    'start': records[14][55:records[14].index(b'\0', 55)].decode('latin-1'),
    'end': records[14][156:records[14].index(b'\0', 156)].decode('latin-1'),
    'screen': [struct.unpack_from('<ii', records[16], 56)[0], struct.unpack_from('<ii', records[16], 56)[1],
               struct.unpack_from('<f', records[16], 204)[0], struct.unpack_from('<h', records[16], 264)[0]],
    'view': [records[60][0:16].hex(), records[60][16:20].decode(), struct.unpack_from('<f', records[60], 26)[0],
             struct.unpack_from('<i', records[60], 34)[0], struct.unpack_from('<h', records[60], 58)[0],
             struct.unpack_from('<h', records[59], 58)[0]],
    'slots': [records[51][9 * i:9 * i + 9].split(b'\0')[0].decode() for i in range(5)],
}
json.dump(result, sys.stdout)
)"),
                                           QByteArray(), {file});
    return QJsonDocument::fromJson(output).object();
}

class ZrCvIniTest : public ::testing::Test
{
protected:
    QString cvIni() const { return m_dir.filePath("cv.ini"); }
    QByteArray target() const { return QFile::encodeName(m_dir.path()); }
    // An id the file lacks gives an empty string too, so an empty result alone does not prove that
    // the record exists.
    QString text(const QJsonObject &file, int id) const { return file.value("texts").toObject().value(QString::number(id)).toString(); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ZrCvIniTest, WritesTheRecordFile)
{
    // The old file is longer than the 9170 bytes expected below, so a tail left from it would show
    // in the length.
    writeFile(cvIni(), QByteArray(20000, 'x'));
    ASSERT_EQ(CreateCvIni(target() + "/", "\\\\server\\AppData\\", nullptr, 3), 0);
    const QJsonObject file = readWithPython(cvIni());
    EXPECT_EQ(file.value("length").toInt(), 9170);
    EXPECT_EQ(file.value("format").toInt(), 450);
    EXPECT_EQ(file.value("count").toInt(), 79);
    const QJsonArray entries = file.value("entries").toArray();
    ASSERT_EQ(entries.size(), 79);
    for (int i = 0; i < 79; ++i)
        EXPECT_EQ(entries.at(i).toArray().at(2).toInt(), i + 1);
    // Header and directory take 4 + 79 * 6 = 478 bytes, so record 1 starts there and its 100 bytes
    // put record 2 at 578.
    EXPECT_EQ(entries.at(0).toArray(), (QJsonArray{100, 478, 1}));
    EXPECT_EQ(entries.at(1).toArray(), (QJsonArray{260, 578, 2}));
    EXPECT_EQ(entries.at(31).toArray(), (QJsonArray{0, 0, 32}));
    EXPECT_EQ(entries.at(78).toArray(), (QJsonArray{4, 9166, 79}));
    EXPECT_TRUE(file.value("contiguous").toBool());

    const QString data = "\\\\server\\AppData";
    EXPECT_EQ(text(file, 2), "Wendeschuetzschaltung");
    EXPECT_EQ(text(file, 3), "standard.awf");
    EXPECT_EQ(text(file, 7), data + "\\Projects");
    EXPECT_EQ(text(file, 77), text(file, 7));
    EXPECT_EQ(text(file, 73), data + "\\AwfInf");
    EXPECT_EQ(text(file, 10), "C:\\Windows\\Notepad.exe");
    const char *libraries[] = {"EModMac", "PModMac", "HModMac", "IModMac", "SModMac", nullptr, nullptr, "1ModMac"};
    // Each library path is stored twice: in records 62 to 69, and in record 8 followed by 34 to
    // 40. The null entries at i = 5 and 6 expect empty texts in 67, 68, 38 and 39.
    for (int i = 0; i < 8; ++i) {
        const QString expected = libraries[i] ? data + "\\Libraries\\" + libraries[i] : QString();
        EXPECT_EQ(text(file, 62 + i), expected) << i;
        EXPECT_EQ(text(file, i == 0 ? 8 : 33 + i), expected) << i;
    }
    const QJsonArray zero = file.value("zero").toArray();
    for (const int id : {9, 17, 38, 39, 53, 55, 67, 68, 72, 75})
        EXPECT_TRUE(zero.contains(id)) << id;
    EXPECT_EQ(file.value("apptype").toInt(), 3);
    EXPECT_EQ(file.value("rec78").toInt(), 1);
    EXPECT_EQ(file.value("rec15").toArray(), (QJsonArray{0, 1, 3800, 2600, 0, 0}));
    EXPECT_EQ(file.value("printer").toArray().at(0).toString(), "HP Deskjet 500");
    // The file holds a 32-bit float, which cannot represent 0.953 exactly; 1.0 and 2.5 below it
    // can, so they are compared directly.
    EXPECT_NEAR(file.value("printer").toArray().at(1).toDouble(), 0.953, 1e-6);
    EXPECT_EQ(file.value("start").toString(), "\x1b&l1O\x1b%0BDF;IN;LA1,4,2,4;SC-264,11897,103,7924;WU1;SP1;");
    // The literal is split after the escape because E is a hex digit and would otherwise become
    // part of it.
    EXPECT_EQ(file.value("end").toString(), "PG;\x1b" "E\x1b&l0O");
    EXPECT_EQ(file.value("screen").toArray(), (QJsonArray{150000, 400000, 1.0, 4}));
    EXPECT_EQ(file.value("view").toArray(), (QJsonArray{"0100000000000100010000000100a041", "P2ZM", 2.5, 584, 1, 0}));
    EXPECT_EQ(file.value("slots").toArray(), (QJsonArray{"0ptl", "0ptr", "0pto", "0ptu", "0p"}));
    EXPECT_FALSE(QFile::exists(cvIni() + ".$$$"));
}

// One trailing slash or backslash is dropped before the subfolder is joined on with a backslash.
// Of two, one stays, so the result shows a doubled separator.
TEST_F(ZrCvIniTest, DataDirectoryLosesOneSeparator)
{
    const struct Case
    {
        const char *data;
        const char *projects;
    } cases[] = {{"D:\\Data", "D:\\Data\\Projects"},
                 {"D:\\Data\\", "D:\\Data\\Projects"},
                 {"D:\\Data\\\\", "D:\\Data\\\\Projects"},
                 {"/srv/data/", "/srv/data\\Projects"}};
    for (const Case &c : cases) {
        ASSERT_EQ(CreateCvIni(target(), c.data, "Start", 0), 0) << c.data;
        const QJsonObject file = readWithPython(cvIni());
        EXPECT_EQ(text(file, 7), QString::fromLatin1(c.projects)) << c.data;
        EXPECT_EQ(text(file, 2), "Start");
    }
    // Record 2 has 260 bytes, so 259 of the 300 characters and a closing zero fit. A long project
    // text is cut, whereas a path that is too long makes the call fail.
    const QByteArray longProject(300, 'p');
    ASSERT_EQ(CreateCvIni(target(), "D:", longProject.constData(), 0), 0);
    EXPECT_EQ(text(readWithPython(cvIni()), 2), QString(259, 'p'));
}

TEST_F(ZrCvIniTest, RefusalsLeaveTheOldFile)
{
    writeFile(cvIni(), "old");
    // 1 stands for arguments that are turned down, 2 for a file that could not be written. The
    // 245-character folder below grows to 263 once \Libraries\EModMac is added.
    EXPECT_EQ(CreateCvIni("", "D:\\Data", nullptr, 0), 1);
    EXPECT_EQ(CreateCvIni(target(), "", nullptr, 0), 1);
    // A path that does not fit its field.
    EXPECT_EQ(CreateCvIni(target(), QByteArray(245, 'd').constData(), nullptr, 0), 1);
    EXPECT_EQ(readFile(cvIni()), "old");
    EXPECT_EQ(CreateCvIni(target() + "/missing", "D:\\Data", nullptr, 0), 2);
    // The limit lies below the 9170 bytes of a complete file, so the write breaks off part-way.
    EXPECT_EQ(runWithFileSizeLimit(4096, [&] { return CreateCvIni(target(), "D:\\Data", nullptr, 0); }), 2);
    EXPECT_EQ(readFile(cvIni()), "old");
    EXPECT_FALSE(QFile::exists(cvIni() + ".$$$"));
}

// The beginning is matched without regard to case, as d:\DATA against D:\Data shows. One that
// matches nothing still returns 0, and an empty one matches each non-empty path, so the new text
// is put in front.
TEST_F(ZrCvIniTest, RebaseReplacesPathBeginnings)
{
    const struct Case
    {
        const char *oldBeginning;
        const char *newBeginning;
        const char *projects;
        const char *editor;
    } cases[] = {
        {"d:\\DATA", "\\\\srv\\share", "\\\\srv\\share\\Projects", "C:\\Windows\\Notepad.exe"},
        {"E:\\Other", "X:", "D:\\Data\\Projects", "C:\\Windows\\Notepad.exe"},
        {"", "Z:\\", "Z:\\D:\\Data\\Projects", "C:\\Windows\\Notepad.exe"},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(CreateCvIni(target(), "D:\\Data", "Start", 0), 0);
        ASSERT_EQ(RebaseCvIniPaths(target().constData(), c.oldBeginning, c.newBeginning), 0) << c.oldBeginning;
        const QJsonObject file = readWithPython(cvIni());
        EXPECT_EQ(file.value("length").toInt(), 9170);
        EXPECT_EQ(text(file, 7), QString::fromLatin1(c.projects)) << c.oldBeginning;
        EXPECT_EQ(text(file, 77), QString::fromLatin1(c.projects)) << c.oldBeginning;
        // Record 10 is no path record; empty paths stay empty.
        EXPECT_EQ(text(file, 10), QString::fromLatin1(c.editor));
        EXPECT_EQ(text(file, 67), QString());
        EXPECT_TRUE(file.value("zero").toArray().contains(67));
    }
    ASSERT_EQ(CreateCvIni(target(), "D:\\Data", "Start", 0), 0);
    // A rebased text that would not fit its record is left as it was.
    EXPECT_EQ(RebaseCvIniPaths(target().constData(), "D:", QByteArray(250, 'n').constData()), 0);
    // After D: there are 14 characters, and 250 + 14 = 264 is too long; the call still returned 0.
    EXPECT_EQ(text(readWithPython(cvIni()), 7), "D:\\Data\\Projects");
}

TEST_F(ZrCvIniTest, RebaseRefusesBrokenFiles)
{
    EXPECT_EQ(RebaseCvIniPaths(nullptr, "a", "b"), 1);
    EXPECT_EQ(RebaseCvIniPaths(target().constData(), "a", "b"), 2);
    EXPECT_FALSE(QFile::exists(cvIni()));
    // The header promises 79 entries, thus a directory up to byte 478, but the file ends after
    // 104.
    writeFile(cvIni(), QByteArray::fromHex("c2014f00") + QByteArray(100, '\0'));
    EXPECT_EQ(RebaseCvIniPaths(target().constData(), "", "b"), 4);
    // A record whose offset lies outside the file is skipped.
    QByteArray outside = QByteArray::fromHex("c2010200" "0400" "ff7f" "0700" "0800" "1000" "4d00") + "D:\\x";
    outside += QByteArray(4, '\0');
    writeFile(cvIni(), outside);
    EXPECT_EQ(RebaseCvIniPaths(target().constData(), "d:", "E:"), 0);
    EXPECT_EQ(readFile(cvIni()).mid(16), QByteArray("E:\\x") + QByteArray(4, '\0'));
}
