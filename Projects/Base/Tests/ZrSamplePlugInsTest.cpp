/*
 * Runs the shell script that makes the sample plug-ins, then reads the files it wrote and imports
 * them into the test database. The script's exit and the exact file list are asserted first, so
 * the loop works on three known files. Each file is read for its group and name and then imported;
 * the collected names and the resulting rows are compared after the loop.
 */
#include "ZrBaseTestSupport.h"
#include "ZrPlugInTestSupport.h"

#include "ZrPlugInImporter.h"
#include "ZrPlugInInfo.h"

#include <QDir>
#include <QProcess>

namespace {

using ZrSamplePlugIns = ZrPlugInTest::DatabaseTest;

} // namespace

// The sample plug-ins the setup package ships: made by the script through plugin-export, read
// by the plug-in list and imported with their rows.
TEST_F(ZrSamplePlugIns, ScriptWritesPlugInsThatImport)
{
    const QString out = m_dir.filePath(QStringLiteral("Plug-ins"));
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"),
                 {QString::fromUtf8(ZR_SAMPLE_PLUGINS_SCRIPT), QString::fromUtf8(ZR_BUILD_DIR), out});
    // The limit is 300000 ms, five minutes. The answer is also false when bash can't be started,
    // so the output below comes from a process that has run and ended.
    ASSERT_TRUE(script.waitForFinished(300000));
    const QString output = QString::fromLocal8Bit(script.readAll());
    // An exit code has a meaning only after a normal exit, so a crash is ruled out before the code
    // is compared.
    ASSERT_EQ(script.exitStatus(), QProcess::NormalExit) << qPrintable(output);
    ASSERT_EQ(script.exitCode(), 0) << qPrintable(output);
    const QStringList files
        = QDir(out).entryList({QStringLiteral("*.pli")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files,
              (QStringList{"Sample Addresses.pli", "Sample Kitchen.pli", "Sample Office.pli"}))
        << qPrintable(output);

    QStringList names;
    for (const QString &file : files) {
        SCOPED_TRACE(qPrintable(file));
        ZrPlugInInfo info;
        // The two calls report success differently: reading answers 1, importing answers 0.
        EXPECT_EQ(info.fromFile(QDir(out).filePath(file)), 1);
        names.append(info.group() + QLatin1Char('|') + info.name());
        ZrPlugInTest::BoxCatcher catcher;
        ZrPlugInImporter importer(m_database, false);
        EXPECT_EQ(importer.execute(QDir(out).filePath(file),
                                   ZrPluginAddonImporterBase::MessageModeDefault),
                  0)
            << qPrintable(catcher.texts.join('|'));
    }
    EXPECT_EQ(names,
              (QStringList{"Samples|Sample addresses",
                           "Samples>Catalogues|Sample catalogue Sample Kitchen",
                           "Samples>Catalogues|Sample catalogue Sample Office"}));
    EXPECT_EQ(
        rows(QStringLiteral("select c.catalogpin, m.number, p.partno, p.quantity from md_parts p "
                            "join md_material m on m.id = "
                            "p.id_material join md_cataloglist c on c.id = m.id_cataloglist and "
                            "c.id = p.id_cataloglist "
                            "order by m.number, p.partno;")),
        QStringLiteral(
            "SAMPLE-KITCHEN K-100 Shelf 2.000000000000000 SAMPLE-KITCHEN K-100 Side panel "
            "2.000000000000000 SAMPLE-KITCHEN K-110 Door 1.000000000000000 SAMPLE-OFFICE O-200 Leg "
            "4.000000000000000 SAMPLE-OFFICE O-200 Top 1.000000000000000 SAMPLE-OFFICE O-210 "
            "Drawer "
            "3.000000000000000"));
    // The query above shows four material numbers, K-100, K-110, O-200 and O-210, so the count of
    // five tells more than the join does.
    EXPECT_EQ(rows(QStringLiteral(
                  "select count(*) from md_material; select name from add_main order by name;")),
              QStringLiteral("5 Sample Customer Ltd. Sample Supplier Inc."));
}
