/*
 * Checks how the layouts place children, scale their settings and get emptied. The clearing tests
 * turn on ownership: taking an item out of a layout, deleting a nested layout and deleting a
 * widget are separate steps, and QPointer members show which has happened. Widgets are deleted
 * through the event queue, so these tests look both before and after flushDeferredDeletes().
 */
#include "ZrAspectRatioBoxLayout.h"
#include "ZrControlsTestSupport.h"
#include "ZrFormLayout.h"
#include "ZrGridLayout.h"
#include "ZrHBoxLayout.h"
#include "ZrLayoutClearing.h"
#include "ZrListLayout.h"
#include "ZrVBoxLayout.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

using ZrLayoutsTest = ZrWidgetTest;

// No event loop runs in these tests, so deleteLater() would have no effect until the pending
// deletions are delivered by hand.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A button, a nested box layout holding a label, and a stretch.
struct Mixed
{
    // Declared first because the other members use it as their parent, and it is destroyed last.
    // It owns whatever a clear leaves alive; the QPointers turn null for what was deleted.
    QWidget host;
    ZrVBoxLayout *layout = new ZrVBoxLayout(&host);
    QPointer<QPushButton> button = new QPushButton(&host);
    QPointer<QLabel> label = new QLabel(&host);
    QPointer<QHBoxLayout> nested = new QHBoxLayout;

    Mixed()
    {
        layout->addWidget(button);
        nested->addWidget(label);
        layout->addLayout(nested);
        layout->addStretch();
    }
};

} // namespace

TEST_F(ZrLayoutsTest, AspectRatioLayoutUsesTheCentredSquare)
{
    struct Case
    {
        QRect given;
        // The side is the shorter edge and the rest is split in two: 100x50 leaves 50, so x is 25;
        // 40x80 at y 10 leaves 40, so y is 30. With 101x50 the 51 spare pixels cannot be halved,
        // and the square starts at 26.
        QRect square;
    } cases[] = {
        {{0, 0, 100, 50}, {25, 0, 50, 50}},
        {{10, 10, 40, 80}, {10, 30, 40, 40}},
        {{0, 0, 60, 60}, {0, 0, 60, 60}},
        {{0, 0, 101, 50}, {26, 0, 50, 50}},
    };
    for (const Case &c : cases) {
        QWidget host;
        auto *layout = new ZrAspectRatioBoxLayout(QBoxLayout::LeftToRight, &host);
        auto *child = new QWidget(&host);
        child->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Without this the default margins would make the child smaller than the square.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
        layout->setGeometry(c.given);
        EXPECT_EQ(layout->geometry(), c.square) << c.given.width() << "x" << c.given.height();
        EXPECT_EQ(child->geometry(), c.square);
    }
}

TEST_F(ZrLayoutsTest, ListLayoutIsEdgeToEdgeAndOthersKeepQtDefaults)
{
    // Set first to show that the defaults are not scaled: the form must match a plain QFormLayout
    // even at factor 2.
    useDoubleDpi();
    QWidget host;
    ZrListLayout list(&host);
    EXPECT_EQ(list.spacing(), 0);
    EXPECT_EQ(list.contentsMargins(), QMargins(0, 0, 0, 0));
    QWidget a, b;
    ZrFormLayout form(&a);
    QFormLayout plainForm(&b);
    EXPECT_EQ(form.spacing(), plainForm.spacing());
    EXPECT_EQ(form.contentsMargins(), plainForm.contentsMargins());
    // The form layout has meta-object data of its own, while ZrVBoxLayout reports the name of its
    // Qt base class.
    EXPECT_STREQ(form.metaObject()->className(), "ZrFormLayout");
    EXPECT_STREQ(ZrVBoxLayout().metaObject()->className(), "QVBoxLayout");
}

TEST_F(ZrLayoutsTest, LayoutSettersScaleValuesButNotIndexes)
{
    for (bool doubled : {false, true}) {
        ZrHighDpi::setDpiCorrectionEnabled(doubled, 96, doubled ? 192 : 0);
        const int f = doubled ? 2 : 1;
        QWidget host;
        auto *box = new ZrVBoxLayout(&host);
        box->setDpiAwareSpacing(5);
        EXPECT_EQ(box->spacing(), 5 * f);
        box->setDpiAwareMargin(3);
        EXPECT_EQ(box->contentsMargins(), QMargins(3 * f, 3 * f, 3 * f, 3 * f));
        box->addWidget(new QWidget(&host));
        box->addWidget(new QWidget(&host));
        // Index 1 lies between the two widgets. If the index were doubled as well, the spacer
        // would land behind them, and item 1 would be a widget with no spacer item.
        box->insertDpiAwareSpacing(1, 10);
        ASSERT_NE(box->itemAt(1)->spacerItem(), nullptr);
        EXPECT_EQ(box->itemAt(1)->sizeHint().height(), 10 * f);
        QWidget gridHost;
        auto *grid = new ZrGridLayout(&gridHost);
        // The first argument is a column and stays 2; the second is a width and becomes 80 at
        // factor 2.
        grid->setDpiAwareColumnMinimumWidth(2, 40);
        grid->setDpiAwareRowMinimumHeight(1, 30);
        grid->setDpiAwareVerticalSpacing(4);
        EXPECT_EQ(grid->columnMinimumWidth(2), 40 * f);
        EXPECT_EQ(grid->rowMinimumHeight(1), 30 * f);
        EXPECT_EQ(grid->verticalSpacing(), 4 * f);
    }
}

TEST_F(ZrLayoutsTest, ClearLayoutTakesItemsAndDeletesNothing)
{
    QWidget host;
    ZrHBoxLayout layout(&host);
    QPointer<QPushButton> buttons[3];
    for (auto &button : buttons) {
        button = new QPushButton(&host);
        layout.addWidget(button);
    }
    layout.clear();
    // Delivers any deletion that clear() might have queued, so that the checks below would notice
    // it.
    flushDeferredDeletes();
    EXPECT_EQ(layout.count(), 0);
    for (auto &button : buttons) {
        ASSERT_FALSE(button.isNull());
        EXPECT_EQ(button->parentWidget(), &host);
    }
    // Clearing an empty layout must do no harm.
    layout.clear();
    EXPECT_EQ(layout.count(), 0);
}

TEST_F(ZrLayoutsTest, ClearCorrectlyDeletesDirectWidgetsLaterAndKeepsNestedOnes)
{
    Mixed mixed;
    mixed.layout->clearCorrectly();
    EXPECT_EQ(mixed.layout->count(), 0);
    // The nested layout is gone at once, whereas the button waits for the event queue. The label
    // sat in the nested layout and survives as a child of the host.
    EXPECT_TRUE(mixed.nested.isNull());
    EXPECT_FALSE(mixed.button.isNull());
    flushDeferredDeletes();
    EXPECT_TRUE(mixed.button.isNull());
    EXPECT_FALSE(mixed.label.isNull());
}

TEST_F(ZrLayoutsTest, RecursiveClearDeletesWidgetsAtEveryDepth)
{
    Mixed mixed;
    // Differs from clearCorrectly() in going down into the nested layout, so the label is deleted
    // along with the button.
    clearLayoutAndDeleteWidgetsRecursive(mixed.layout);
    EXPECT_EQ(mixed.layout->count(), 0);
    EXPECT_TRUE(mixed.nested.isNull());
    flushDeferredDeletes();
    EXPECT_TRUE(mixed.button.isNull());
    EXPECT_TRUE(mixed.label.isNull());
}

TEST_F(ZrLayoutsTest, ClearCorrectlyEndsWhenTheLayoutHandsOutNothing)
{
    // A layout that reports an item it never gives out.
    class Stubborn : public QVBoxLayout
    {
    public:
        int count() const override { return 1; }
        QLayoutItem *takeAt(int) override { return nullptr; }
    } stubborn;
    // The count never drops to 0, so a loop relying on it alone would run forever; it has to stop
    // when takeAt() returns null. Coming back from this call is the whole check.
    ClearLayoutCorrectly(&stubborn);
    SUCCEED();
}
