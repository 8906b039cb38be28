#include "ZrEmbeddedWindowFocusExtension.h"
#include "ZrEmbeddedWindowFocusExtensionPauseGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// An active top-level window holding an embedded window with two line edits.
class ZrEmbeddedWindowFocusExtensionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&m_window);
        m_embedded = new QWidget;
        layout->addWidget(m_embedded);
        auto *inner = new QVBoxLayout(m_embedded);
        m_first = new QLineEdit;
        m_second = new QLineEdit;
        inner->addWidget(m_first);
        inner->addWidget(m_second);
        m_outside = new QLineEdit;
        layout->addWidget(m_outside);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_outside->setFocus();
    }

    // The extension's signals in order: "+" activated, "-" deactivated, "f:<name>" a new last
    // focus widget (its object name, or "null").
    void record(ZrEmbeddedWindowFocusExtension *extension)
    {
        QObject::connect(extension, &ZrEmbeddedWindowFocusExtension::activeStateChanged,
                         [this](bool active) { m_log << (active ? "true" : "false"); });
        QObject::connect(extension, &ZrEmbeddedWindowFocusExtension::activated,
                         [this] { m_log << "+"; });
        QObject::connect(extension, &ZrEmbeddedWindowFocusExtension::deactivated,
                         [this] { m_log << "-"; });
        QObject::connect(extension, &ZrEmbeddedWindowFocusExtension::focusWidgetChanged,
                         [this](QWidget *widget) {
                             m_log << (widget ? "f:" + widget->objectName()
                                              : QStringLiteral("f:null"));
                         });
    }

    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
    QStringList m_log;
    QWidget m_window;
    QWidget *m_embedded = nullptr;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
    QLineEdit *m_outside = nullptr;
};

} // namespace

TEST_F(ZrEmbeddedWindowFocusExtensionTest,
       AFocusMoveInsideDeactivatesThenActivatesAndRemembersTheWidget)
{
    auto *extension = new ZrEmbeddedWindowFocusExtension(m_embedded);
    EXPECT_EQ(ZrEmbeddedWindowFocusExtension::GetFocusExtension(m_embedded), extension);
    EXPECT_EQ(m_embedded->focusPolicy(), static_cast<Qt::FocusPolicy>(14));
    m_first->setObjectName(QStringLiteral("first"));
    m_second->setObjectName(QStringLiteral("second"));
    record(extension);
    m_first->setFocus();
    EXPECT_EQ(m_log, QStringList({"f:first", "true", "+"}));
    m_log.clear();
    m_second->setFocus();
    EXPECT_EQ(m_log, QStringList({"false", "-", "f:second", "true", "+"}));
    EXPECT_EQ(m_embedded->focusProxy(), m_second);
    m_log.clear();
    m_outside->setFocus();
    EXPECT_EQ(m_log, QStringList({"false", "-"}));
    EXPECT_FALSE(extension->isActive());
}

TEST_F(ZrEmbeddedWindowFocusExtensionTest, WhilePausedFocusInIsIgnoredButFocusOutStillDeactivates)
{
    auto *extension = new ZrEmbeddedWindowFocusExtension(m_embedded);
    {
        ZrEmbeddedWindowFocusExtensionPauseGuard pause;
        ZrEmbeddedWindowFocusExtensionPauseGuard nested;
        EXPECT_TRUE(ZrEmbeddedWindowFocusExtensionPauseGuard::IsPaused());
        m_first->setFocus();
        EXPECT_FALSE(extension->isActive());
        EXPECT_EQ(m_embedded->focusProxy(), nullptr);
    }
    EXPECT_FALSE(ZrEmbeddedWindowFocusExtensionPauseGuard::IsPaused());
    m_second->setFocus();
    EXPECT_TRUE(extension->isActive());
    ZrEmbeddedWindowFocusExtensionPauseGuard pause;
    m_outside->setFocus();
    EXPECT_FALSE(extension->isActive());
}

TEST_F(ZrEmbeddedWindowFocusExtensionTest,
       AClickOnlyWidgetActivatesWithoutBecomingTheLastFocusWidget)
{
    auto *extension = new ZrEmbeddedWindowFocusExtension(m_embedded);
    m_first->setFocusPolicy(Qt::ClickFocus);
    m_first->setFocus();
    EXPECT_TRUE(extension->isActive());
    EXPECT_EQ(m_embedded->focusProxy(), nullptr);
}

TEST_F(ZrEmbeddedWindowFocusExtensionTest,
       ActivateWindowPicksTheNextFocusWidgetOnceAndIgnoresAnActiveWindow)
{
    auto *extension = new ZrEmbeddedWindowFocusExtension(m_embedded);
    m_first->setObjectName(QStringLiteral("first"));
    record(extension);
    extension->activateWindow();
    EXPECT_EQ(m_log, QStringList({"f:first", "true", "+"}));
    EXPECT_TRUE(m_first->hasFocus());
    m_log.clear();
    m_second->setFocus();
    m_log.clear();
    extension->activateWindow();
    EXPECT_TRUE(m_log.isEmpty());
    EXPECT_TRUE(m_second->hasFocus());
    m_outside->setFocus();
    m_log.clear();
    extension->activateWindow();
    EXPECT_TRUE(m_second->hasFocus()) << "the remembered widget gets the focus back";
    EXPECT_EQ(m_log, QStringList({"true", "+"}));
}

TEST_F(ZrEmbeddedWindowFocusExtensionTest, ANestedExtensionOwnsItsSubtree)
{
    struct Case
    {
        const char *name;
        bool outerFirst;
    };
    // A nested window one level deeper than the outer one takes its subtree from an outer
    // extension made before it; an outer extension made later does not descend into it.
    for (const Case &c : {Case{"outer first", true}, Case{"nested first", false}}) {
        SCOPED_TRACE(c.name);
        auto *container = new QWidget(m_embedded);
        auto *nested = new QWidget(container);
        auto *nestedEdit = new QLineEdit(nested);
        ZrEmbeddedWindowFocusExtension *outer
            = c.outerFirst ? new ZrEmbeddedWindowFocusExtension(m_embedded) : nullptr;
        auto *inner = new ZrEmbeddedWindowFocusExtension(nested);
        if (!outer)
            outer = new ZrEmbeddedWindowFocusExtension(m_embedded);
        EXPECT_EQ(ZrEmbeddedWindowFocusExtension::GetNextFocusExtensionInParents(nestedEdit),
                  inner);
        EXPECT_EQ(ZrEmbeddedWindowFocusExtension::GetNextFocusExtensionInParents(nested), outer);
        EXPECT_EQ(ZrEmbeddedWindowFocusExtension::GetNextFocusExtensionInParents(nullptr), nullptr);
        container->show();
        nestedEdit->setFocus();
        EXPECT_TRUE(inner->isActive());
        EXPECT_FALSE(outer->isActive());
        auto *later = new QLineEdit(nested);
        later->show();
        m_outside->setFocus();
        later->setFocus();
        EXPECT_TRUE(inner->isActive());
        EXPECT_FALSE(outer->isActive());
        m_outside->setFocus();
        delete outer;
        delete container;
    }
}

TEST_F(ZrEmbeddedWindowFocusExtensionTest, NamedChildrenAreSkippedUntilAddedLater)
{
    m_first->setObjectName(QStringLiteral("named"));
    auto *extension = new ZrEmbeddedWindowFocusExtension(m_embedded);
    m_first->setFocus();
    EXPECT_FALSE(extension->isActive());
    auto *added = new QLineEdit(m_embedded);
    added->setObjectName(QStringLiteral("added"));
    added->show();
    added->setFocus();
    EXPECT_TRUE(extension->isActive());
    EXPECT_EQ(m_embedded->focusProxy(), added);
}

TEST_F(ZrEmbeddedWindowFocusExtensionTest,
       DestroyingTheExtensionStopsWatchingAndClearsTheFocusProxy)
{
    auto *extension = new ZrEmbeddedWindowFocusExtension(m_embedded);
    m_first->setFocus();
    ASSERT_EQ(m_embedded->focusProxy(), m_first);
    bool activatedAfterDeath = false;
    QObject::connect(extension, &ZrEmbeddedWindowFocusExtension::activated,
                     [&] { activatedAfterDeath = true; });
    delete extension;
    EXPECT_EQ(m_embedded->focusProxy(), nullptr);
    EXPECT_EQ(ZrEmbeddedWindowFocusExtension::GetFocusExtension(m_embedded), nullptr);
    m_second->setFocus();
    EXPECT_FALSE(activatedAfterDeath);
}

TEST_F(ZrEmbeddedWindowFocusExtensionTest, AChildLeavingTheWindowTakesTheLastFocusWidgetWithIt)
{
    auto *extension = new ZrEmbeddedWindowFocusExtension(m_embedded);
    record(extension);
    m_first->setFocus();
    m_outside->setFocus();
    m_log.clear();
    m_first->setParent(&m_window);
    EXPECT_EQ(m_embedded->focusProxy(), nullptr);
    EXPECT_TRUE(m_log.contains(QStringLiteral("f:null")));
    m_first->show();
    m_first->setFocus();
    EXPECT_FALSE(extension->isActive());
}
