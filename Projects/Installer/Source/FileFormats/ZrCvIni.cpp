/*
 * Builds the CAD module's cv.ini in memory and later moves the paths stored in it to another
 * folder. Creation fills one zero-padded byte array per record id, then lays the arrays out behind
 * a directory of size, offset and id. Rebasing walks that directory, picks the path records by id
 * and patches them in place, so sizes and offsets stay valid. Both write through
 * ZrReplaceFileContent, and only once the whole content is ready.
 */
#include "ZrCvIni.h"

#include "ZrReplaceFile.h"

#include <QByteArray>
#include <QFile>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int kPathField = 260;
constexpr int kNameField = 13;
// Ids run from 1 to this number; with 6 bytes per entry the directory ends at 4 + 79 * 6 = 478,
// where the first record starts.
constexpr int kRecordCount = 79;
constexpr int kFormat = 450;

// Low byte first, so 450 (0x01C2) becomes C2 01. The record must already reach to offset + 2;
// higher bits of the value are dropped.
void putWord(QByteArray &record, int offset, int value)
{
    record[offset] = char(value & 0xFF);
    record[offset + 1] = char((value >> 8) & 0xFF);
}

void putLong(QByteArray &record, int offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        record[offset + i] = char((value >> (8 * i)) & 0xFF);
}

void putFloat(QByteArray &record, int offset, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putLong(record, offset, bits);
}

// Neither checks the room nor adds a closing zero: the text must fit behind offset, and the zero
// comes from the record's zero fill.
void putText(QByteArray &record, int offset, const QByteArray &text)
{
    std::memcpy(record.data() + offset, text.constData(), size_t(text.size()));
}

// Cuts the value to size - 1 bytes so that the last byte stays zero and closes the text.
QByteArray text(const QByteArray &value, int size)
{
    QByteArray record(size, '\0');
    putText(record, 0, value.left(size - 1));
    return record;
}

QByteArray words(std::initializer_list<int> values, int size)
{
    QByteArray record(size, '\0');
    int offset = 0;
    for (const int value : values) {
        putWord(record, offset, value);
        offset += 2;
    }
    return record;
}

// Each pair is a byte offset and its word, so {64, 2} fills bytes 64 and 65; the other bytes stay
// zero.
QByteArray wordsAt(int size, std::initializer_list<std::pair<int, int>> values)
{
    QByteArray record(size, '\0');
    for (const auto &value : values)
        putWord(record, value.first, value.second);
    return record;
}

// The two blocks, records 59 and 60, differ only in the word at byte 58.
QByteArray viewBlock(bool second)
{
    QByteArray record(62, '\0');
    putText(record, 0, QByteArray::fromHex("0100000000000100010000000100A041"));
    putText(record, 16, "P2ZM");
    putFloat(record, 26, 2.5f);
    putLong(record, 34, 584);
    putFloat(record, 42, 1.25f);
    putWord(record, 52, 1);
    if (second)
        putWord(record, 58, 1);
    putWord(record, 60, 1);
    return record;
}

QByteArray chopSeparator(QByteArray directory)
{
    if (directory.endsWith('\\') || directory.endsWith('/'))
        directory.chop(1);
    return directory;
}

QByteArray cvIniPath(const char *directory)
{
    return chopSeparator(directory) + "/cv.ini";
}

// Ids whose records the rebasing may change. The libraries are stored twice, as 8 with 34 to 40
// and as 62 to 69, so both sets belong here. Record 10 has a path's size too but holds the fixed
// Notepad path. A new path record in CreateCvIni needs its id here, or it keeps the old folder.
bool isPathRecord(int id)
{
    static const int ids[] = {2, 7, 8, 9, 17, 34, 35, 36, 37, 38, 39, 40, 53, 55, 62, 63, 64, 65, 66, 67, 68, 69, 73, 77};
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Sign-extends: FF FF reads as -1, and a size or offset above 32767 turns negative, which
// RebaseCvIniPaths rejects.
int readWord(const QByteArray &bytes, int offset)
{
    return int16_t(uint8_t(bytes[offset]) | (uint8_t(bytes[offset + 1]) << 8));
}

} // namespace

int CreateCvIni(const char *targetDirectory, const char *dataDirectory, const char *startProject,
                int32_t applicationType)
{
    if (!targetDirectory || !*targetDirectory || !dataDirectory || !*dataDirectory)
        return 1;
    const QByteArray data = chopSeparator(dataDirectory);
    auto path = [&](const char *rest) { return data + '\\' + rest; };
    const QByteArray projects = path("Projects");
    const QByteArray awfInf = path("AwfInf");
    // Slots 5 and 6 stay empty but keep their place, because the slot number decides the record id
    // further down.
    const QByteArray libraries[8] = {path("Libraries\\EModMac"), path("Libraries\\PModMac"), path("Libraries\\HModMac"),
                                     path("Libraries\\IModMac"), path("Libraries\\SModMac"), QByteArray(),
                                     QByteArray(),               path("Libraries\\1ModMac")};
    // A path cut to its field would name another folder.
    for (const QByteArray &text : {projects, awfInf, libraries[0], libraries[1], libraries[2], libraries[3],
                                   libraries[4], libraries[7]}) {
        // The longest tail, "\Libraries\EModMac", has 18 bytes, so a data folder of 241 bytes
        // still passes (259) and one of 242 is refused (260).
        if (text.size() >= kPathField)
            return 1;
    }
    // Not part of the length check above: a longer project text is cut to 259 bytes by text().
    const QByteArray project = startProject && *startProject ? QByteArray(startProject) : QByteArray("Wendeschuetzschaltung");

    // One slot more than there are records, so that the index equals the id; slot 0 is not written
    // to the file.
    QVector<QByteArray> records(kRecordCount + 1);
    records[1] = wordsAt(100, {{64, 2}, {76, 1}, {78, 2}, {80, 1}, {82, 31}, {84, 7}, {86, 1}, {88, 1}});
    records[2] = text(project, kPathField);
    records[3] = text("standard.awf", kNameField);
    records[4] = text("vpla3a16.ruv", kNameField);
    records[5] = text("usrb3a16.ruv", kNameField);
    records[6] = text("tera4a16.ruv", kNameField);
    records[7] = text(projects, kPathField);
    records[8] = text(libraries[0], kPathField);
    records[9] = QByteArray(kPathField, '\0');
    // There is no Windows folder here: the drive of an empty one.
    records[10] = text("C:\\Windows\\Notepad.exe", kPathField);
    records[11] = QByteArray(21, '\0');
    records[12] = QByteArray(1, '\2');
    {
        QByteArray printer(64, '\0');
        putText(printer, 0, "HP Deskjet 500");
        putWord(printer, 42, 5);
        putLong(printer, 50, 0x3F73F7CFu);
        putLong(printer, 54, 0x3F73F7CFu);
        putWord(printer, 58, 8);
        putWord(printer, 60, 89);
        records[13] = printer;
    }
    {
        QByteArray printer(260, '\0');
        putText(printer, 0, "HP Laserjet IIIP Laser Drucker");
        putWord(printer, 42, 5);
        putText(printer, 50, "PW");
        putText(printer, 55, "\x1b&l1O\x1b%0BDF;IN;LA1,4,2,4;SC-264,11897,103,7924;WU1;SP1;");
        // The literal is split after \x1b because E is a hex digit and would otherwise be read
        // into the escape.
        putText(printer, 156, "PG;\x1b" "E\x1b&l0O");
        putWord(printer, 258, 1);
        records[14] = printer;
    }
    records[15] = words({0, 1, 3800, 2600, 0, 0}, 12);
    {
        QByteArray screen = wordsAt(270, {{14, 1},  {18, 256}, {22, 1},  {24, 350}, {30, 1},  {32, 25},  {48, 1},
                                          {54, 1},  {64, 1},   {66, 1},  {70, 15},  {72, 15}, {74, 5},   {76, 1},
                                          {78, 11}, {80, 11},  {82, 11}, {88, 1},   {90, 25}, {98, 1},   {110, 1},
                                          {118, 40}, {122, 2}, {124, 1}, {182, 1},  {184, 350}, {188, 25}, {190, 1},
                                          {202, 1}, {214, 245}, {242, 1}, {244, 1}, {246, 5}, {248, 1},  {250, 1},
                                          {252, 1}, {254, 1},  {256, 5}, {262, 1},  {264, 4}});
        // Texts and 32-bit values go into gaps the word list leaves free: 150000 and 400000 exceed
        // a word and fill bytes 56 to 63.
        putText(screen, 0, "cvvgagr.drv");
        putText(screen, 130, "B3 Bmk 3,5mm");
        putLong(screen, 56, 150000);
        putLong(screen, 60, 400000);
        putFloat(screen, 204, 1.0f);
        putFloat(screen, 208, 1.0f);
        records[16] = screen;
    }
    records[17] = QByteArray(kPathField, '\0');
    records[18] = words({8}, 2);
    records[19] = QByteArray(100, '\0');
    const char *names[] = {"idxa4a16.ruv", "prob3a16.ruv", "comb3a16.ruv", "ordb3a16.ruv",
                           "parb3a16.ruv", "bmka4a.ruv",   "klla4a.ruv",   "klna4a.ruv"};
    for (int i = 0; i < 8; ++i)
        records[20 + i] = text(names[i], kNameField);
    records[28] = words({30}, 2);
    records[29] = words({5}, 2);
    records[30] = words({158}, 2);
    records[31] = words({0}, 2);
    // An empty record still keeps its directory entry, with size and offset 0.
    records[32] = QByteArray();
    records[33] = QByteArray(14, '\0');
    for (int i = 1; i <= 7; ++i)
        records[33 + i] = text(libraries[i], kPathField);
    records[41] = words({1, 1, 1, 1, 1, 0}, 12);
    records[42] = words({4, 1000, 1, 0}, 8);
    records[43] = text("std.tbs", kNameField);
    records[44] = text("caba4a16.ruv", kNameField);
    records[45] = text("casa4a16.ruv", kNameField);
    records[46] = text("wira4a16.ruv", kNameField);
    records[47] = QByteArray(kNameField, '\0');
    records[48] = words({15}, 2);
    {
        QByteArray printer = wordsAt(254, {{44, 64}, {46, 5}, {48, 1}});
        putText(printer, 0, "HP Laserjet");
        putText(printer, 52, ".E.&l0O.(10U.(s12H.&l1X");
        putText(printer, 153, ".E");
        records[49] = printer;
    }
    records[50] = words({1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 1, 1}, 30);
    {
        QByteArray textSlots(45, '\0');
        const char *texts[] = {"0ptl", "0ptr", "0pto", "0ptu", "0p"};
        for (int i = 0; i < 5; ++i)
            putText(textSlots, 9 * i, texts[i]);
        records[51] = textSlots;
    }
    {
        QByteArray values(70, '\0');
        putLong(values, 4, 288);
        putLong(values, 8, 1);
        records[52] = values;
    }
    records[53] = QByteArray(kPathField, '\0');
    records[54] = QByteArray(20, '\0');
    records[55] = QByteArray(kPathField, '\0');
    records[56] = words({1, 1, 0, 0, 1, 1}, 12);
    records[57] = words({0}, 2);
    records[58] = words({1}, 2);
    records[59] = viewBlock(false);
    records[60] = viewBlock(true);
    records[61] = words({0}, 2);
    for (int i = 0; i < 8; ++i)
        records[62 + i] = text(libraries[i], kPathField);
    records[70] = words({1}, 2);
    records[71] = words({1}, 2);
    records[72] = QByteArray(kPathField, '\0');
    records[73] = text(awfInf, kPathField);
    records[74] = words({0}, 2);
    records[75] = QByteArray(kPathField, '\0');
    records[76] = words({0}, 2);
    records[77] = text(projects, kPathField);
    records[78] = QByteArray(4, '\0');
    putLong(records[78], 0, 1);
    records[79] = QByteArray(4, '\0');
    putLong(records[79], 0, uint32_t(applicationType));

    QByteArray file(4 + kRecordCount * 6, '\0');
    putWord(file, 0, kFormat);
    putWord(file, 2, kRecordCount);
    // file.size() is the offset of the record about to be appended, so the entry is written before
    // the append: record 1 (100 bytes) lies at 478, record 2 (260 bytes) at 578, record 3 at 838.
    for (int id = 1; id <= kRecordCount; ++id) {
        const QByteArray &record = records[id];
        const int entry = 4 + (id - 1) * 6;
        putWord(file, entry, record.size());
        putWord(file, entry + 2, record.isEmpty() ? 0 : file.size());
        putWord(file, entry + 4, id);
        file += record;
    }
    return ZrReplaceFileContent(cvIniPath(targetDirectory), file) ? 0 : 2;
}

// An empty oldBeginning matches every non-empty path, which then gets newBeginning put in front if
// it fits.
int RebaseCvIniPaths(const char *directory, const char *oldBeginning, const char *newBeginning)
{
    if (!directory || !oldBeginning || !newBeginning)
        return 1;
    const QByteArray path = cvIniPath(directory);
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    QByteArray bytes = file.readAll();
    file.close();
    if (bytes.size() < 4)
        return 4;
    const int count = readWord(bytes, 2);
    // All entries must lie inside the file, as the loop reads them without a further check; 79
    // entries need 478 bytes.
    if (count < 0 || 4 + count * 6 > bytes.size())
        return 4;
    const QByteArray oldText(oldBeginning);
    const QByteArray newText(newBeginning);
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const int entry = 4 + i * 6;
        const int size = readWord(bytes, entry);
        const int offset = readWord(bytes, entry + 2);
        if (!isPathRecord(readWord(bytes, entry + 4)))
            continue;
        // Only the first 260 bytes of a larger record count as its path. A negative size passes
        // through here and is caught by the next test.
        const int length = std::min(size, kPathField);
        if (size <= 0 || offset < 0 || offset + length > bytes.size())
            continue;
        const QByteArray field = bytes.mid(offset, length);
        const QByteArray stored = field.left(field.indexOf('\0') < 0 ? length : field.indexOf('\0'));
        // The length is compared first, because mid() below relies on the stored text covering all
        // of oldText.
        if (stored.isEmpty() || stored.size() < oldText.size()
            || qstrnicmp(stored.constData(), oldText.constData(), uint(oldText.size())) != 0)
            continue;
        // With "C:\Old" and "D:\CV", a stored "c:\old\Projects" becomes "D:\CV\Projects".
        const QByteArray rebased = newText + stored.mid(oldText.size());
        // Equal length is refused too, since the closing zero needs a byte.
        if (rebased.size() >= length)
            continue;
        // Same length as the field, so later offsets hold, and zero-filled, so nothing of a longer
        // old path remains behind the new one.
        QByteArray replacement(length, '\0');
        putText(replacement, 0, rebased);
        bytes.replace(offset, length, replacement);
        changed = true;
    }
    // A file without a matching path is not rewritten and counts as done.
    if (changed && !ZrReplaceFileContent(path, bytes))
        return 2;
    return 0;
}
