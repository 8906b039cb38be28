#pragma once

#include "SetupZrSettings.h"
#include "ZrInstallLog.h"
#include "ZrRegistryReader.h"
#include "ZrTestSupport.h"
#include "ZrWorkstationInstallPage.h"

#include "../Sync/SyncTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace ZrWorkstationTest {

namespace fs = std::filesystem;

inline fs::path path(const QString &text)
{
    return fs::path(QFile::encodeName(text).toStdString());
}

// A value of an uninstall entry of the sandbox's registry, without creating the entry; nothing
// when the entry is missing.
inline std::optional<QString> uninstallValue(const QString &keyName, const wchar_t *name)
{
    const std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + keyName.toStdWString();
    try {
        ZrRegistryKey entry(ZrRegistryStore::LocalMachine, key.c_str(), ZrRegistryStore::KeyRead);
        const ZrRegistryValue *value = entry.value(name);
        const auto *textValue = value ? std::get_if<std::wstring>(value) : nullptr;
        return textValue ? QString::fromStdWString(*textValue) : QString();
    } catch (const registry_exception &) {
        return std::nullopt;
    }
}

// The output of a program run with an argument vector, and whether it exited with 0.
inline bool runProgram(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    if (output)
        *output = process.readAll();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A workstation install page over its own wizard state and install log in a platform sandbox,
// with a server share beside the sandbox.
class WorkstationPageTest : public ::testing::Test
{
protected:
    WorkstationPageTest() { ZrToolsTest::application(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(m_box);
        QDir().mkpath(m_share);
        makePage();
    }

    void makePage()
    {
        m_page.reset();
        m_settings = std::make_unique<Setup::ZrSettings>(stWorkstationsInstall);
        m_settings->setServerShare(m_share);
        m_settings->setWorkstationLocalPath(QString());
        m_log = std::make_unique<ZrInstallLog>(QStringLiteral("test"));
        m_page = std::make_unique<ZrWorkstationInstallPage>(m_settings.get(), m_texts, m_log.get());
        m_page->retranslateUi();
    }

    // Shows the page, answering every box; the boxes seen.
    QList<ZrTest::SeenBox> run()
    {
        ZrTest::ModalDriver driver;
        m_page->showPage();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(driver.timedOut());
        m_boxes = driver.boxes();
        return m_boxes;
    }

    // The texts of the boxes of the last run: every one, and the errors.
    QStringList messages() const
    {
        QStringList all;
        for (const ZrTest::SeenBox &seen : m_boxes)
            all << seen.text;
        return all;
    }
    QStringList errors() const
    {
        QStringList all;
        for (const ZrTest::SeenBox &seen : m_boxes) {
            if (seen.icon == QMessageBox::Critical)
                all << seen.text;
        }
        return all;
    }

    QString box(const QString &relative = QString()) const { return relative.isEmpty() ? m_box : m_box + '/' + relative; }
    QString share(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? m_share : m_share + '/' + relative;
    }
    void writeShareFile(const QString &relative, const std::string &content)
    {
        SyncTest::writeFile(path(share(relative)), content);
    }

    // The default local program directory of installation number 0.
    QString localProgram() const { return box(QStringLiteral("Documents/CorvellaRoradi.org/Program")); }

    QTemporaryDir m_dir;
    QString m_box = m_dir.filePath(QStringLiteral("box"));
    QString m_share = m_dir.filePath(QStringLiteral("share"));
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_box)};
    QString m_texts[8];
    std::unique_ptr<Setup::ZrSettings> m_settings;
    std::unique_ptr<ZrInstallLog> m_log;
    std::unique_ptr<ZrWorkstationInstallPage> m_page;
    QList<ZrTest::SeenBox> m_boxes;
};

} // namespace ZrWorkstationTest
