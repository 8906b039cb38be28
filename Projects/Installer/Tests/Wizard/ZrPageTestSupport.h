#pragma once

#include "SetupZrSettings.h"
#include "ZrBasePage.h"
#include "ZrTestSupport.h"
#include "../Tools/ZrToolsTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace ZrPageTest {

// The wizard window's text table as far as the pages read it.
inline const QString *wizardTexts()
{
    static QString texts[27];
    texts[0] = "Website from Corvella Software";
    texts[3] = "&Complete";
    texts[4] = "Program";
    texts[5] = "Program data";
    texts[6] = "Database";
    texts[7] = "Firebird SQL Server";
    texts[11] = "Directories";
    return texts;
}

// Every test gets a platform sandbox of its own.
class PageTest : public ::testing::Test
{
protected:
    // The application object comes before any member that reads the command line.
    PageTest() { ZrToolsTest::application(); }

    void SetUp() override
    {
        ZrToolsTest::application();
        ASSERT_TRUE(m_dir.isValid());
    }

    QString root(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? m_dir.filePath(QStringLiteral("box"))
                                  : m_dir.filePath(QStringLiteral("box/") + relative);
    }

    // Saves what the widget shows under the test screenshots (ZrPageTestSupport.cpp: the folder of
    // this build reaches that source alone, the others stay alike in every clone).
    static void screenshot(QWidget &widget, const QString &name);

    // The text of the label with the object name, searched below the widget.
    static QString labelText(QWidget &widget, const char *objectName)
    {
        auto *label = widget.findChild<QLabel *>(QLatin1String(objectName));
        return label ? label->text() : QStringLiteral("<no label>");
    }

    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("box")))};
};

// Service calls that count and answer from a script instead of the service manager.
struct FakeServices
{
    QStringList installed;
    // Names that stop (or start) only after this many calls for them; -1 never.
    QMap<QString, int> callsUntilDone;
    QStringList startCalls;
    QStringList stopCalls;
    QList<QStringList> stopListCalls;
    QList<int> sleeps;

    bool done(const QString &name)
    {
        int &left = callsUntilDone[name];
        if (left < 0)
            return false;
        if (left == 0)
            return true;
        return --left == 0;
    }

    ZrPageServiceCalls calls()
    {
        ZrPageServiceCalls c;
        c.startServiceWithRetries = [this](const QString &name, int retries, int delay) {
            EXPECT_EQ(retries, 5);
            EXPECT_EQ(delay, 1000);
            startCalls << name;
            return done(name);
        };
        c.stopServiceWithRetries = [this](const QString &name, int, int) {
            stopCalls << name;
            return done(name);
        };
        c.getServiceNames = [this] { return installed; };
        c.stopServicesAndDependencies = [this](const QStringList &names, qint64 timeout) {
            EXPECT_EQ(timeout, -1);
            stopListCalls << names;
            QStringList stopped;
            for (const QString &name : names)
                if (done(name))
                    stopped << name;
            return stopped;
        };
        c.sleep = [this](int ms) { sleeps << ms; };
        return c;
    }
};

// Puts the fake in place for its lifetime.
class ScopedServiceCalls
{
public:
    explicit ScopedServiceCalls(const ZrPageServiceCalls &calls)
        : m_previous(ZrBasePage::setServiceCalls(calls))
    {
    }
    ~ScopedServiceCalls() { ZrBasePage::setServiceCalls(m_previous); }

private:
    ZrPageServiceCalls m_previous;
};

} // namespace ZrPageTest
