/*
 * Pins the spacing and margins that the preset layouts set up in their constructors, at normal and
 * raised DPI, and the structure of ZrEmbeddedScrollWidget, which puts a widget into a ZrScrollArea
 * behind a margin. Both scaling tests run the normal pass first and then switch the scale up, with
 * nothing in the loop to switch it back, so the order of the passes matters.
 */
#include "ZrControlsTestSupport.h"
#include "ZrEmbeddedScrollWidget.h"
#include "ZrPresetLayouts.h"
#include "ZrScrollArea.h"

#include <QLabel>
#include <QPointer>
#include <functional>
#include <memory>

using ZrPresetLayoutsTest = ZrWidgetTest;

TEST_F(ZrPresetLayoutsTest, SpacingAndMarginsAtBaseAndOneAndAHalfTimesTheDpi)
{
    // Expected pixels at 96 DPI and, with the suffix 144, at 144 DPI. The factor is 1.5 and the
    // fraction is dropped: 7 becomes 10.5 and is expected as 10, 1 becomes 1.5 and stays 1.
    struct Case
    {
        const char *name;
        std::function<QLayout *(QWidget *)> make;
        int spacing;
        int margin;
        int spacing144;
        int margin144;
    } cases[] = {
        {"EmbeddableGrid", [](QWidget *p) { return new ZrEmbeddableWidgetGridLayout(p); }, 7, 0, 10, 0},
        {"EmbeddableHBox", [](QWidget *p) { return new ZrEmbeddableWidgetHBoxLayout(p); }, 7, 0, 10, 0},
        {"EmbeddableVBox", [](QWidget *p) { return new ZrEmbeddableWidgetVBoxLayout(p); }, 7, 0, 10, 0},
        {"EmbeddingGrid", [](QWidget *p) { return new ZrEmbeddingGridLayout(p); }, 7, 7, 10, 10},
        {"EmbeddingHBox", [](QWidget *p) { return new ZrEmbeddingHBoxLayout(p); }, 7, 7, 10, 10},
        {"EmbeddingVBox", [](QWidget *p) { return new ZrEmbeddingVBoxLayout(p); }, 7, 7, 10, 10},
        {"Decoration", [](QWidget *p) { return new ZrDecorationLayout(p); }, 1, 0, 1, 0},
    };
    for (const bool forced : {false, true}) {
        if (forced)
            ZrHighDpi::setDpiCorrectionEnabled(true, 96, 144);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (forced ? " at 144 DPI" : " at 96 DPI"));
            QWidget parent;
            QLayout *layout = c.make(&parent);
            // Passing the parent to the constructor must also install the layout on it, which
            // makes the parent its owner.
            EXPECT_EQ(layout, parent.layout());
            const int margin = forced ? c.margin144 : c.margin;
            EXPECT_EQ(layout->spacing(), forced ? c.spacing144 : c.spacing);
            EXPECT_EQ(layout->contentsMargins(), QMargins(margin, margin, margin, margin));
            // Without a parent the values are converted for no widget: the same forced DPI.
            std::unique_ptr<QLayout> loose(c.make(nullptr));
            EXPECT_EQ(loose->spacing(), forced ? c.spacing144 : c.spacing);
            EXPECT_EQ(loose->contentsMargins(), QMargins(margin, margin, margin, margin));
        }
    }
}

TEST_F(ZrPresetLayoutsTest, PresetLayoutsHaveNoMetaObjectOfTheirOwn)
{
    ZrEmbeddingVBoxLayout vbox;
    ZrEmbeddableWidgetGridLayout grid;
    ZrDecorationLayout decoration;
    // className() names the nearest class with a meta-object, here the Qt base, so qobject_cast
    // cannot tell a preset layout from a plain one.
    EXPECT_STREQ(vbox.metaObject()->className(), "QVBoxLayout");
    EXPECT_STREQ(grid.metaObject()->className(), "QGridLayout");
    EXPECT_STREQ(decoration.metaObject()->className(), "QHBoxLayout");
}

TEST_F(ZrPresetLayoutsTest, EmbeddedScrollWidgetWrapsTheWidgetWithTheStandardMargin)
{
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "factor 2" : "factor 1");
        if (doubled)
            useDoubleDpi();
        const int margin = doubled ? 14 : 7;

        ZrEmbeddedScrollWidget bare;
        EXPECT_EQ(bare.widget(), nullptr);
        EXPECT_STREQ(bare.metaObject()->className(), "ZrEmbeddedScrollWidget");

        auto *content = new QLabel(QStringLiteral("content"));
        // The result has no parent, so the test has to own it; content then belongs to the widget
        // tree below it.
        std::unique_ptr<ZrEmbeddedScrollWidget> made(ZrEmbeddedScrollWidget::make(content));
        EXPECT_EQ(made->parentWidget(), nullptr);
        EXPECT_EQ(made->widget(), content);
        ZrScrollArea *area = made->scrollArea();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->parentWidget(), made.get());
        EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
        EXPECT_TRUE(area->widgetResizable());
        EXPECT_EQ(made->layout()->count(), 1);
        EXPECT_EQ(made->layout()->spacing(), 0);
        EXPECT_EQ(made->layout()->contentsMargins(), QMargins(margin, margin, margin, margin));

        // A widget set later replaces and deletes the first.
        QPointer<QLabel> first = content;
        made->setWidget(new QLabel(QStringLiteral("second")));
        // No event loop runs here, so pending deferred deletions are carried out by hand before
        // the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(first.isNull());

        std::unique_ptr<ZrEmbeddedScrollWidget> marginLess(ZrEmbeddedScrollWidget::makeMarginLess(new QLabel));
        EXPECT_EQ(marginLess->layout()->contentsMargins(), QMargins(0, 0, 0, 0));

        // Showing the widget and processing events lets the layout place the area. At factor 1
        // that leaves 200 - 14 = 186 by 120 - 14 = 106, at factor 2 172 by 92.
        made->resize(200, 120);
        made->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(area->geometry(), QRect(margin, margin, 200 - 2 * margin, 120 - 2 * margin));
        if (!doubled)
            grab(*made, "EmbeddedScrollWidget");
    }
}
