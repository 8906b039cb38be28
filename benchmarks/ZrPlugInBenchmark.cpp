// Importing 100k records of one table from a plug-in file against isql-fb running a script of the
// same rows as INSERTs with one COMMIT, over the loopback server whose folder
// ZR_BENCH_FIREBIRD_SERVER names (as `make bench` starts it); skipped without one.
#include "ZrIBPPUtils.h"
#include "ZrPlugInFile.h"
#include "ZrPlugInImporter.h"
#include "ZrProductDatabaseBench.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

using namespace ZrFirebirdBench;

namespace {

// Times two ways of loading the same rows into one temporary product database. The first benchmark
// to ask for the Setup singleton has it create the database, then the plug-in file, then the SQL
// script; if any of these fails, both benchmarks are skipped. The import runs over a connection
// opened beforehand, while the script goes through isql. Nothing empties the table between
// iterations, so later ones work on a fuller database.
constexpr int kRecords = 100000;

class Setup
{
public:
    static Setup &instance()
    {
        static Setup setup;
        return setup;
    }
    bool ready() const { return m_ready; }
    QString plugIn() const { return m_folder.filePath(QStringLiteral("rows.pli")); }
    QString connect() const { return m_connect; }
    ZrDatabaseConnectionSettings settings() const { return m_settings; }

    // Runs an isql script after the CONNECT line; true on success.
    bool isql(const QString &body) const
    {
        // The three-argument arg() substitutes in one pass, so a percent sign inside a value is
        // not taken for another placeholder.
        const QString script = QStringLiteral("CONNECT %1 USER %2 PASSWORD %3;\n")
                                   .arg(sqlLiteral(m_connect), sqlLiteral(m_user), sqlLiteral(m_password))
                               + body;
        return runIsql(QStringLiteral(ZR_ISQL), script).isEmpty();
    }

private:
    // m_ready turns true only as the last step, so every early exit leaves the object in its
    // not-ready state.
    Setup()
    {
        const std::optional<ProductDatabase> database = createProductDatabase(m_folder, QStringLiteral("plugin.fdb"));
        if (!database)
            return;
        m_user = database->server.user;
        m_password = database->server.password;
        m_connect = database->server.connectString(database->path);
        m_settings = database->settings();
        m_ready = writePlugIn() && writeScript();
    }

    // The order of the writes is the file layout: fixed fields, the header with the table and its
    // fields, the records, then an end mark.
    bool writePlugIn() const
    {
        ZrPlugInFile f(plugIn());
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.writeInt16(0);
        // The length counts the 14 characters without the terminating null and must change with
        // the text.
        f.write("ZRPLUGIN070400", 14);
        f.writeInt8(1);
        f.writeInt8(0);
        f.write(ZrPlugInFile::headerKeyField(QString()).constData(), 16);
        f.writeInt64(0);
        f.writeInt16(1);
        // Must equal the number of records the loop below writes.
        f.writeInt32(kRecords);
        f.writeInt32(0);
        f.clearHeader();
        f.writeHdrString(QStringLiteral("MD_MATERIAL"));
        f.writeHdrString(QString());
        f.writeHdrInt16(0);
        // The number of entries in the fields array below; both must change together.
        f.writeHdrInt16(4);
        // The order matters: each record writes its values in this sequence, without names.
        const std::pair<const char *, short> fields[] = {{"ID", 496}, {"NUMBER", 452}, {"PRICE", 480}, {"CREATED", 510}};
        for (const auto &field : fields) {
            f.writeHdrString(QString::fromLatin1(field.first));
            f.writeHdrInt16(field.second);
            f.writeHdrInt16(8);
            f.writeHdrString(QString());
        }
        // The writeHdr calls since clearHeader() describe the table, so this has to follow the
        // last of them and precede the first record.
        f.writeHeader(QString());
        const ZrPlugInTimestamp created(IBPP::Timestamp(2024, 2, 29, 13, 30, 15));
        // A 0 precedes each record and the -1 after the loop ends the list. Record 3 holds 3,
        // "N3", 1.5 and the common timestamp, the same number, price and time as the third INSERT
        // of the script.
        for (int i = 1; i <= kRecords; ++i) {
            f.writeInt16(0);
            f.writeVarInt(quint64(i), false);
            f.writeString(QStringLiteral("N%1").arg(i), false);
            f.writeDouble(i * 0.5, false);
            f.writeTimestamp(created, false);
        }
        return f.writeInt16(-1);
    }

    bool writeScript()
    {
        QFile file(m_folder.filePath(QStringLiteral("rows.sql")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        for (int i = 1; i <= kRecords; ++i)
            file.write(QStringLiteral("INSERT INTO md_material (id, number, price, created) VALUES "
                                      "(gen_id(md_material_gen, 1), 'N%1', %2, '2024-02-29 13:30:15');\n")
                           .arg(i)
                           .arg(i * 0.5)
                           .toUtf8());
        file.write("COMMIT;\n");
        // The path is absolute because the temporary folder is, so isql finds the file from any
        // working directory. Leaving this method closes the file and flushes the buffered rows.
        m_script = file.fileName();
        return true;
    }

public:
    QString m_script;

private:
    // Lives as long as the static Setup object; its destructor removes the database, the plug-in
    // file and the script together.
    QTemporaryDir m_folder {QStringLiteral("/tmp/zr-bench-plugin-XXXXXX")};
    QString m_connect;
    QString m_user;
    QString m_password;
    ZrDatabaseConnectionSettings m_settings;
    bool m_ready = false;
};

void BM_Import(benchmark::State &state)
{
    Setup &setup = Setup::instance();
    if (!readyOrSkipped(setup.ready(), state))
        return;
    IBPP::Database database = ZrIBPPUtils::DatabaseFactory(setup.settings());
    database->Connect();
    for (auto _ : state) {
        ZrPlugInImporter importer(database, false);
        // A result of 0 means success.
        if (importer.execute(setup.plugIn(), ZrPluginAddonImporterBase::MessageModeDefault) != 0)
            state.SkipWithError("import failed");
    }
    database->Disconnect();
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_IsqlScript(benchmark::State &state)
{
    Setup &setup = Setup::instance();
    if (!readyOrSkipped(setup.ready(), state))
        return;
    // The CONNECT that isql() puts before the body runs inside the timed loop, unlike the
    // connection in BM_Import.
    for (auto _ : state) {
        if (!setup.isql(QStringLiteral("INPUT %1;\n").arg(sqlLiteral(setup.m_script))))
            state.SkipWithError("isql failed");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

} // namespace

// A fixed count spares the library's trial runs for finding one, each of which would load another
// 100,000 records.
BENCHMARK(BM_Import)->Name("PlugInImport/ours")->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsqlScript)->Name("PlugInImport/reference")->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
