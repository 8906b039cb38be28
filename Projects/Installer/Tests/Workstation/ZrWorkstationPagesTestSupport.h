#pragma once

#include "ZrRegistryStore.h"
#include "ZrTestSupport.h"
#include "ZrVersionResource.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <map>

namespace ZrWorkstationPagesTest {

inline const QString &uninstallKey()
{
    static const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
    return key;
}

// An uninstall entry with string values; "Services/<name>" goes to its Services key.
inline void writeEntry(const QString &keyName, const std::map<QString, QString> &values)
{
    using namespace ZrRegistryStore;
    for (const auto &[name, value] : values) {
        const bool service = name.startsWith(QLatin1String("Services/"));
        Key key = 0;
        ASSERT_EQ(createKey(LocalMachine, uninstallKey() + keyName + (service ? QStringLiteral("\\Services") : QString()),
                            KeyAllAccess, &key),
                  0u);
        const QByteArray data(reinterpret_cast<const char *>(value.utf16()), (value.size() + 1) * 2);
        EXPECT_EQ(setValue(key, service ? name.mid(9) : name, String, data), 0u);
        closeKey(key);
    }
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A file with the version resource given ("7.4.1.2"); null writes none.
inline void writeVersionedFile(const QString &path, const char *version)
{
    writeFile(path, "program");
    if (!version)
        return;
    ZrVersionResource resource;
    const QStringList parts = QString::fromLatin1(version).split(QLatin1Char('.'));
    for (int i = 0; i < parts.size() && i < 4; ++i)
        resource.fileVersion[size_t(i)] = parts[i].toUShort();
    ASSERT_EQ(ZrVersionResource::write(path, resource), 0u);
}

// A server's program share as a workstation sees it: the core files, "Workstation.ini" naming
// the databases and the AppData folder, and the program of the version given.
inline void writeShare(const QString &share, const char *programVersion = "7.4.0.1")
{
    writeFile(share + QStringLiteral("/libZrCore.so"), "core");
    writeFile(share + QStringLiteral("/libZrControls.so"), "controls");
    writeFile(share + QStringLiteral("/Workstation.ini"),
              "[Directories]\r\nDocuments=server/3051:/srv/db/Data.fdb\r\nFiles=server/3051:/srv/db/Files.fdb\r\n"
              "AppData=" + QFile::encodeName(share) + "/AppData\r\n");
    writeVersionedFile(share + QStringLiteral("/CorvellaRoradi"), programVersion);
}

// Runs one test of this binary in a new process with the variable set, so that it starts
// without the state of this process (its application object, caches read once).
inline void runChildTest(const char *testName, const char *variable, const QString &value)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(variable), value);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                {QStringLiteral("--gtest_filter=") + QLatin1String(testName)});
    ASSERT_TRUE(child.waitForFinished(120000)) << testName << " did not end within 120 s: " << child.readAll().toStdString();
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace ZrWorkstationPagesTest
