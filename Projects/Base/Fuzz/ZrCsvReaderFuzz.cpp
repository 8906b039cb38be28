// libFuzzer target for the CSV classes. The first byte picks the mode.
// Read mode: the rest is a file, opened with or without header in a character set picked by
// the first byte and read through with both readLine forms.
// Round-trip mode: the rest is split into rows (0x1E) and fields (0x1F), written through
// ZrCsvExport; the reader must give back every line the export accepted.
#include "ZrCsvExport.h"
#include "ZrCsvReader.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdint>
#include <cstdlib>

namespace {

const QChar semicolon(QLatin1Char(';'));
const QChar doubleQuote(QLatin1Char('"'));

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void readThrough(const QString &path, uint8_t mode)
{
    static const char *const codecs[] = {"UTF-8", "ISO-8859-1", "Windows-1252", "no-such-set"};
    const bool hasHeader = mode & 2;
    const QString codec = QString::fromLatin1(codecs[(mode >> 2) % 4]);

    ZrCsvReader reader;
    if (!reader.open(path, hasHeader, semicolon, doubleQuote, codec))
        return;
    QStringList fields;
    while (reader.readLine(fields))
        check(static_cast<unsigned int>(fields.size()) >= reader.columnCount());
    check(!reader.hasError() || reader.errorLine() >= 1);

    ZrCsvReader byName;
    if (!byName.open(path, hasHeader, semicolon, doubleQuote, codec))
        return;
    QMap<QString, QString> values;
    while (byName.readLine(values))
        check(values.size() <= byName.columns().size());
    check(reader.hasError() == byName.hasError());
}

void roundTrip(const QByteArray &data, QTemporaryFile &file)
{
    QList<QStringList> rows;
    for (const QByteArray &row : data.split('\x1e')) {
        QStringList fields;
        for (const QByteArray &field : row.split('\x1f'))
            fields.append(QString::fromLatin1(field));
        rows.append(fields);
    }
    const int columns = rows.first().size();
    QStringList names;
    for (int i = 0; i < columns; ++i)
        names.append(QStringLiteral("c%1").arg(i));

    QList<QStringList> accepted;
    {
        ZrCsvExport csv(file, semicolon, doubleQuote, QStringLiteral("\"\""));
        csv.setColumns(names);
        check(csv.writeHeader());
        for (int r = 1; r < rows.size(); ++r) {
            QStringList fields = rows.at(r).mid(0, columns);
            while (fields.size() < columns)
                fields.append(QString());
            for (int i = 0; i < columns; ++i) {
                csv.setIsText(static_cast<unsigned int>(i), (r + i) % 2 == 0);
                csv.setField(static_cast<unsigned int>(i), fields.at(i));
            }
            if (csv.writeLine())
                accepted.append(fields);
        }
    }
    file.flush();

    ZrCsvReader reader;
    check(reader.open(file.fileName(), true, semicolon, doubleQuote, QStringLiteral("Windows-1252")));
    check(reader.columns() == names);
    QStringList fields;
    for (const QStringList &expected : accepted) {
        check(reader.readLine(fields));
        check(fields == expected);
    }
    check(!reader.readLine(fields));
    check(!reader.hasError());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));
    QTemporaryFile file;
    if (!file.open())
        std::abort();
    if (mode & 1) {
        roundTrip(rest, file);
    } else {
        file.write(rest);
        file.flush();
        readThrough(file.fileName(), mode);
    }
    return 0;
}
