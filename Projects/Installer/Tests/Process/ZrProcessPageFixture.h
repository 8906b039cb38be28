/*
 * Gives the process tests a run page over its own settings and install log, with the platform root
 * set to a path in a temporary folder. SetUp makes the first page, and a test calls makePage for
 * another setup type or an empty log. What lies in the sandbox survives that call.
 */
#pragma once

#include "ZrBaseProcessPage.h"

#include "../Tools/ZrToolsTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include "SetupZrSettings.h"
#include "ZrInstallLog.h"

#include <ZrTestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace ZrProcessTest {

// A run page with nothing of its own.
class TestPage : public ZrBaseProcessPage
{
public:
    using ZrBaseProcessPage::ZrBaseProcessPage;
    using ZrBaseProcessPage::removeDirTree;
    void showPage() override {}
    bool saveSettings() override { return true; }
    void retranslateUi() override { retranslateDetailButton(); }
};

// A page over its own wizard state and install log, in a sandbox of the platform's folders,
// registry and services.
class ProcessPageTest : public ::testing::Test
{
protected:
    ProcessPageTest() { ZrToolsTest::application(); }

    void makePage(ZrSetupType setupType = stInstall)
    {
        // The old page has to go first, since it was given plain pointers to the settings and the
        // log replaced below.
        m_page.reset();
        m_settings = std::make_unique<Setup::ZrSettings>(setupType);
        m_log = std::make_unique<ZrInstallLog>(QStringLiteral("test"));
        m_page = std::make_unique<TestPage>(true, m_settings.get(), m_texts, m_log.get(), QStringLiteral("Title"),
                                            QStringLiteral("Subtitle"));
        m_page->retranslateUi();
    }
    void SetUp() override { makePage(); }

    QString box(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? m_box : m_box + QLatin1Char('/') + relative;
    }

    // Lets queued display calls run.
    static void settle()
    {
        // Further rounds reach calls that were queued by calls of an earlier round.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    QString m_box = m_dir.filePath(QStringLiteral("box"));
    // Takes its value from m_box, so it must follow it, and stands before m_page so that it is
    // destroyed after the page.
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_box)};
    QString m_texts[8] = {QString(), QString(), QString(), QStringLiteral("All done")};
    std::unique_ptr<Setup::ZrSettings> m_settings;
    std::unique_ptr<ZrInstallLog> m_log;
    std::unique_ptr<TestPage> m_page;
};

} // namespace ZrProcessTest
