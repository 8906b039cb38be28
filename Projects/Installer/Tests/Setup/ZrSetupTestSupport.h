#pragma once

#include "ZrFileExtractor.h"
#include "ZrTestSupport.h"
#include "ZrSetupDataLocation.h"
#include "ZrTarFileExtractor.h"
#include "../Tools/ZrToolsTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <utility>

namespace ZrSetupTest {

// The wizard's table of texts, with the extractor's entries filled.
inline const QString *wizardTexts()
{
    static QString texts[27];
    texts[13] = "File size error.\nfile name: %1\nsection name: %2";
    texts[14] = "Invalid link type.\nlink type: %1\nsection name: %4";
    texts[15] = "Invalid file name.\nfile name: %1\nsection name: %2";
    texts[16] = "File can't be created.\nfile name: %1\nsection name: %2";
    texts[17] = "Error writing to file.\nfile name: %1\nsection name: %2";
    texts[18] = "Invalid crc.\nsection name: %1\nPlease request a new version.";
    return texts;
}

// Runs a program with arguments (no shell) and returns its exit code; output is kept.
inline int run(const QString &program, const QStringList &arguments, const QString &folder = QString(),
               QByteArray *output = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(300000);
    const QByteArray err = process.readAllStandardError();
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << ": " << err.toStdString();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// GNU tar of members inside folder, as the package tooling makes it; gzip -n when asked.
inline QString gnuTar(const QString &out, const QString &folder, const QStringList &members, bool compress)
{
    run("tar", QStringList {"--format=gnu", "--sort=name", "--owner=0", "--group=0", "--numeric-owner",
                            "--mtime=@0", "-cf", out, "-C", folder}
                   + members);
    if (!compress)
        return out;
    run("gzip", {"-n", "-f", out});
    return out + ".gz";
}

// A tar file written by Python's tarfile (GNU format) from a list literal of
// (name, kind, data) with kind "file", "dir" or "sym" (data the link target).
inline QString pyTar(const QString &out, const QString &entries)
{
    static const char script[] = R"(
import io, sys, tarfile
with tarfile.open(sys.argv[1], 'w', format=tarfile.GNU_FORMAT) as t:
    for name, kind, data in eval(sys.argv[2]):
        i = tarfile.TarInfo(name)
        if kind == 'dir':
            i.type = tarfile.DIRTYPE
            t.addfile(i)
        elif kind == 'sym':
            i.type = tarfile.SYMTYPE
            i.linkname = data
            t.addfile(i)
        else:
            i.size = len(data)
            t.addfile(i, io.BytesIO(data))
)";
    run(ZrTest::python3(), {"-c", script, out, entries});
    return out;
}

// Points Setup.dat's folder at folder and writes there a Setup.dat of filler bytes with the
// Setup.md5 that md5sum's digits make of it: enough for the wizard's start check, no archive.
inline void useCheckedSetupData(const QString &folder)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    setSetupDataFolderForTests(folder);
    QFile data(folder + "/Setup.dat");
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    ASSERT_EQ(data.write(QByteArray(70000, 'x')), 70000);
    data.close();
    QByteArray output;
    ASSERT_EQ(run("md5sum", {data.fileName()}, QString(), &output), 0);
    QFile digits(folder + "/Setup.md5");
    ASSERT_TRUE(digits.open(QIODevice::WriteOnly));
    ASSERT_EQ(digits.write(output.left(32)), 32);
}

// Setup.dat from (name, archive file) pairs through the package tooling's packer
// (ZrSetupTestSupport.cpp: the packer's path reaches that source alone).
void pack(const QString &out, const QList<std::pair<QString, QString>> &archives);

// What an extractor reported.
struct Reports
{
    QStringList errors;
    QList<std::pair<QString, int>> extracting;
    QList<int> progress;
    QList<int> limits;
    int progressSum() const
    {
        int sum = 0;
        for (int value : progress)
            sum += value;
        return sum;
    }
};

inline void listen(ZrFileExtractor &extractor, Reports &reports)
{
    QObject::connect(&extractor, &ZrFileExtractor::error, [&](const QString &text) { reports.errors << text; });
    QObject::connect(&extractor, &ZrFileExtractor::extracting,
                     [&](const QString &name, int state) { reports.extracting.append({name, state}); });
    QObject::connect(&extractor, &ZrFileExtractor::progMeter, [&](int value) { reports.progress << value; });
    QObject::connect(&extractor, &ZrFileExtractor::setLimit, [&](int value) { reports.limits << value; });
}

// A sandbox: Setup.dat's folder points into it for the test's time.
class SetupDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrToolsTest::application();
        ASSERT_TRUE(m_dir.isValid());
        for (const char *folder : {"setup", "stage", "work/target"})
            ASSERT_TRUE(QDir().mkpath(path(folder)));
        setSetupDataFolderForTests(path("setup"));
    }
    void TearDown() override { setSetupDataFolderForTests(QString()); }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString setupData() const { return path("setup/Setup.dat"); }
    QString target() const { return path("work/target"); }

    // Opens Setup.dat and extracts one archive; the result and what was reported.
    int extract(const QString &archive, const QString &target, Reports &reports, int mode = 0,
                const QStringList &excluded = {})
    {
        ZrTarFileExtractor extractor(wizardTexts());
        listen(extractor, reports);
        if (extractor.open())
            return -1;
        extractor.setMode(mode);
        for (const QString &prefix : excluded)
            extractor.addExcludedPrefix(prefix);
        return extractor.extract(archive, target);
    }

    QTemporaryDir m_dir;
};

} // namespace ZrSetupTest
