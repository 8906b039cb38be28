/*
 * Checks the layout visitors and size rules of the widget utilities, the composed window title,
 * and the frame that puts a caption, labels and buttons around a line edit. The frame tests work
 * on real widgets and read the outcome back from the child widgets, not only from the frame's
 * getters. Sizes are given for single DPI and doubled after useDoubleDpi(), so the order of that
 * call and the checks matters. Several checks depend on visibility or on child order, which ties
 * them to how the frame builds its contents.
 */
#include "ZrAction.h"
#include "ZrCheckBox.h"
#include "ZrComboBox.h"
#include "ZrControlsTestSupport.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrLineEditFrame.h"
#include "ZrSpinBox.h"
#include "ZrStandardActions.h"
#include "ZrToolButton.h"
#include "ZrVBoxLayout.h"
#include "ZrWidgetFrame.h"
#include "ZrWidgetUtils.h"
#include "ZrWindowTitle.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

namespace {

using ZrWidgetFrameTest = ZrWidgetTest;
using ZrWidgetUtilsTest = ZrWidgetTest;

// Searches the whole child tree, so buttons in nested containers are found too. The stock action
// test relies on the list following the order in which the buttons were added.
QList<ZrToolButton *> buttons(const ZrWidgetFrame &frame)
{
    return frame.findChildren<ZrToolButton *>();
}

} // namespace

// A visitor returns true to go on and false to stop, and the walk hands back false only when it
// was stopped. Only direct items of the layout count: the label in the nested layout is not
// visited, and the plain QLabel is no ZrLabel.
TEST_F(ZrWidgetUtilsTest, VisitsSkipNestedLayoutsAndFollowRemovals)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *nested = new QHBoxLayout;
    auto *hidden = new ZrLabel("nested", nullptr);
    nested->addWidget(hidden);
    layout->addLayout(nested);
    QList<ZrLabel *> labels;
    for (int i = 0; i < 4; ++i) {
        labels.append(new ZrLabel(QString::number(i), nullptr));
        layout->addWidget(labels.last());
    }
    layout->addWidget(new QLabel("plain"));
    layout->addStretch();

    QStringList seen;
    EXPECT_TRUE(ZrWidgetUtils::ForEachLabelInLayout(layout, [&](ZrLabel &label) {
        seen << label.text();
        return true;
    }));
    EXPECT_EQ(seen, QStringList({"0", "1", "2", "3"}));

    // Each visit deletes the next two labels: the walk ends at the shrunken count.
    seen.clear();
    EXPECT_TRUE(ZrWidgetUtils::ForEachLabelInLayout(layout, [&](ZrLabel &label) {
        seen << label.text();
        if (label.text() == "0") {
            delete labels[1];
            delete labels[2];
        }
        return true;
    }));
    // Deleting a widget takes its item out of the layout. The items were nested, 0, 1, 2, 3, plain
    // and stretch; after the first visit they are nested, 0, 3, plain and stretch, so the next
    // position already holds label 3.
    EXPECT_EQ(seen, QStringList({"0", "3"}));

    int visits = 0;
    // The first visit gives 1 < 2 and goes on, the second gives 2 < 2 and stops, although three
    // widgets are still in the layout.
    EXPECT_FALSE(ZrWidgetUtils::ForEachWidgetInLayout(layout, [&](QWidget &) { return ++visits < 2; }));
    EXPECT_EQ(visits, 2);
    // An empty visitor and a null layout both count as a completed walk. In the null case the
    // visitor would return false, so the true result shows that it is not called.
    EXPECT_TRUE(ZrWidgetUtils::ForEachWidgetInLayout(layout, {}));
    EXPECT_TRUE(ZrWidgetUtils::ForEachItemInLayout(nullptr, [](QLayoutItem &) { return false; }));
    EXPECT_FALSE(ZrWidgetUtils::ForEachWidgetInLayout(layout, [](QWidget &) { return false; }));
}

TEST_F(ZrWidgetUtilsTest, DefaultHeightsAndTheReadOnlyRule)
{
    QLineEdit plain;
    ZrLineEdit own;
    // A plain QLineEdit gets the fixed 24 pixels, while the Zr widgets get the height of their own
    // size hint. The DPI-aware variant with true gives 24 for a ZrLineEdit as well.
    EXPECT_EQ(ZrWidgetUtils::GetDefaultHeight(&plain), 24);
    EXPECT_EQ(ZrWidgetUtils::GetDefaultHeight(&own), ZrLineEdit().sizeHint().height());
    ZrSpinBox spin;
    EXPECT_EQ(ZrWidgetUtils::GetDefaultHeight(&spin), ZrSpinBox().sizeHint().height());
    EXPECT_EQ(ZrWidgetUtils::GetDpiAwareDefaultHeight(true, &own), 24);
    EXPECT_EQ(ZrWidgetUtils::GetDpiAwareDefaultContentsMargins(true, &own), QMargins(7, 0, 7, 0));
    EXPECT_EQ(ZrWidgetUtils::GetDpiAwareDefaultContentsMargins(false, &own), QMargins());
    // From here on the factor is 2: the height 24 becomes 48 and the side margins 7 become 14.
    useDoubleDpi();
    EXPECT_EQ(ZrWidgetUtils::GetDefaultHeight(&plain), 48);
    EXPECT_EQ(ZrWidgetUtils::GetDpiAwareDefaultContentsMargins(true, &own), QMargins(14, 0, 14, 0));

    QLabel label;
    ZrCheckBox box;
    // The rule depends on the widget type. A ZrLineEdit stays enabled and turns read-only, a plain
    // QLineEdit and a check box are disabled, and a label is left alone. The last column matters
    // only where the cast to QLineEdit succeeds.
    struct Case {
        QWidget *widget;
        bool enabledAfter;
        bool readOnlyAfter;
    } cases[] = {{&plain, false, false}, {&own, true, true}, {&label, true, false}, {&box, false, false}};
    for (const Case &c : cases) {
        ZrWidgetUtils::SetWidgetReadOnlyOrDisabled(c.widget, true);
        EXPECT_EQ(c.widget->isEnabled(), c.enabledAfter) << c.widget->metaObject()->className();
        if (auto *edit = qobject_cast<QLineEdit *>(c.widget))
            EXPECT_EQ(edit->isReadOnly(), c.readOnlyAfter);
        // The getter reports true for either form, read-only or disabled, so only the untouched
        // label gives false.
        EXPECT_EQ(ZrWidgetUtils::GetWidgetReadOnlyOrDisabled(c.widget), c.widget != &label);
    }
    ZrWidgetUtils::SetWidgetReadOnlyOrDisabled(nullptr, true);
    EXPECT_FALSE(ZrWidgetUtils::GetWidgetReadOnlyOrDisabled(nullptr));
}

TEST_F(ZrWidgetUtilsTest, WindowTitleComposesAndKeepsTheWidgetCurrent)
{
    ZrWindowTitle title("Projects");
    EXPECT_EQ(title.asString(), "Projects");
    QWidget window;
    title.apply(&window);
    // Applying the title to the same window twice is allowed. The window then follows later
    // changes without another apply().
    title.apply(&window);
    QSignalSpy titles(&title, &ZrWindowTitle::titleChanged);
    QSignalSpy data(&title, &ZrWindowTitle::dataChanged);
    title.setDataName("Main roradi");
    title.setDataName("Main roradi");
    title.setDataHasChanged();
    // One signal comes from the new name and one from the change mark; repeating the same name
    // sends none. Only the name counts as a data change, hence 1 in the next check.
    EXPECT_EQ(titles.count(), 2);
    EXPECT_EQ(data.count(), 1);
    EXPECT_EQ(window.windowTitle(), "Projects [Main roradi]*");
    title.resetDataHasChanged();
    EXPECT_EQ(window.windowTitle(), "Projects [Main roradi]");
}

TEST_F(ZrWidgetFrameTest, FatStyleHeightAndMarginsFollowTheDpi)
{
    // The single DPI pass has to come first, since nothing in the loop switches the doubling off
    // again.
    for (const bool doubleDpi : {false, true}) {
        if (doubleDpi)
            useDoubleDpi();
        const int scale = doubleDpi ? 2 : 1;
        ZrLineEditFrame frame;
        ZrLineEdit *edit = frame.getLineEdit();
        EXPECT_EQ(edit->minimumHeight(), 24 * scale);
        EXPECT_EQ(edit->maximumHeight(), 24 * scale);
        EXPECT_EQ(edit->textMargins(), QMargins(7 * scale, 0, 7 * scale, 0));
        ZrToolButton *button = frame.addActionButton(QIcon(), "tip");
        EXPECT_EQ(button->height(), 24 * scale);
        // The return value tells whether the style changed. A new frame is already fat, so true
        // changes nothing and false does.
        EXPECT_FALSE(frame.setFatStyle(true));
        EXPECT_TRUE(frame.setFatStyle(false));
        EXPECT_EQ(edit->textMargins(), QMargins());
        EXPECT_EQ(edit->maximumHeight(), ZrLineEdit::GetDefaultHeight());
        frame.setFatStyle(true);
        frame.setLabelText("Name");
        frame.resize(300 * scale, 30 * scale);
        grab(frame, doubleDpi ? "ZrWidgetFrame-2x" : "ZrWidgetFrame");
    }
    // A frame cannot be built without its widget: two null arguments make the constructor throw.
    EXPECT_THROW(ZrWidgetFrame(nullptr, nullptr), std::runtime_error);
}

TEST_F(ZrWidgetFrameTest, CaptionShowsOnlyWithText)
{
    QWidget window;
    auto *frame = new ZrLineEditFrame(&window);
    // isVisible() is false for any child of a hidden window, so the window must be shown before
    // the caption checks mean anything.
    window.show();
    auto *caption = frame->findChild<ZrLabel *>();
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->isVisible());
    frame->setLabelText("Caption");
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(frame->getLabelText(), "Caption");
    frame->setLabelText("");
    EXPECT_FALSE(caption->isVisible());
    EXPECT_EQ(frame->getLabelBorderColor(), QColor(226, 226, 226));
    EXPECT_EQ(frame->getLabelColor(), QColor(Qt::lightGray));
}

TEST_F(ZrWidgetFrameTest, ReadOnlyKeepsTheEditEnabledAndDisablesButtons)
{
    ZrLineEditFrame frame;
    ZrToolButton *button = frame.addActionButton(QIcon(), "act");
    ZrLabel *label = frame.addSecondaryLabel("unit", "", Qt::white);
    // Read-only acts differently on each part: the edit stays enabled, so its text can still be
    // selected and copied, the buttons are disabled, and labels are not touched.
    frame.setReadOnly(true);
    EXPECT_TRUE(frame.isReadOnly());
    EXPECT_TRUE(frame.getLineEdit()->isEnabled());
    EXPECT_TRUE(frame.getLineEdit()->isReadOnly());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    frame.setReadOnly(false);
    EXPECT_FALSE(frame.isReadOnly());
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(ZrWidgetFrameTest, CaptionWidthsAlignInALayout)
{
    QWidget form;
    auto *layout = new ZrVBoxLayout(&form);
    EXPECT_EQ(ZrWidgetFrame::UpdateWidthInLayout(layout), 0);
    auto *shortOne = new ZrLineEditFrame;
    shortOne->setLabelText("A");
    auto *longOne = new ZrLineEditFrame;
    longOne->setLabelText("A much longer caption");
    layout->addWidget(shortOne);
    layout->addWidget(longOne);
    // Applies the read-only state and both colours to the frames in the layout and returns the
    // common caption width, which is set by the longest caption.
    const int width = ZrLineEditFrame::UpdateStyleLayoutInLayout(layout, true, Qt::white, QColor("#ffebee"));
    EXPECT_GE(width, QFontMetrics(longOne->getLabelFont()).horizontalAdvance("A much longer caption"));
    EXPECT_EQ(shortOne->getLabelMinimumSizeHint().width(), longOne->getLabelMinimumSizeHint().width());
    EXPECT_EQ(width, longOne->getLabelMinimumSizeHint().width());
    EXPECT_TRUE(shortOne->isReadOnly());
    EXPECT_EQ(longOne->getLabelColor(), QColor(Qt::white));
    EXPECT_EQ(longOne->getValidatorColor(), QColor("#ffebee"));
    // The plain form widget in the list is no frame and does not alter the width.
    EXPECT_EQ(ZrWidgetFrame::UpdateWidthInWidgetList({shortOne, longOne, &form}), width);
}

TEST_F(ZrWidgetFrameTest, StockActionsAddButtons)
{
    ZrLineEditFrame frame;
    EXPECT_EQ(frame.addActionButton(static_cast<ZrAction *>(nullptr)), nullptr);
    ZrAction *first = frame.addStockAction(ZrWidgetFrame::ZrStockAction::Add);
    ZrAction *second = frame.addStockAction(ZrWidgetFrame::ZrStockAction::Add);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(qobject_cast<ZrAddAction *>(second), nullptr);
    // Adding the same kind twice makes two actions and two buttons, but the lookup returns the
    // later one.
    EXPECT_EQ(frame.getStockAction(ZrWidgetFrame::ZrStockAction::Add), second);
    EXPECT_EQ(frame.getStockAction(ZrWidgetFrame::ZrStockAction::Delete), nullptr);
    EXPECT_NE(qobject_cast<ZrMoveDownAction *>(frame.addStockAction(ZrWidgetFrame::ZrStockAction::MoveDown)), nullptr);
    // The value 8 gives no action and no button, so three buttons remain below: two for Add and
    // one for MoveDown.
    EXPECT_EQ(frame.addStockAction(static_cast<ZrWidgetFrame::ZrStockAction>(8)), nullptr);
    const QList<ZrToolButton *> made = buttons(frame);
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made[0]->defaultAction(), first);
    EXPECT_EQ(made[1]->defaultAction(), second);
    EXPECT_EQ(made[1]->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(made[1]->autoRaise());
}

TEST_F(ZrWidgetFrameTest, ClickedOnlyWithThePointingHand)
{
    ZrLineEditFrame frame;
    frame.resize(300, 30);
    frame.setLabelText("Caption");
    frame.show();
    QSignalSpy clicked(&frame, &ZrWidgetFrame::clicked);
    const QPoint onFrame(1, 1);
    QTest::mouseClick(&frame, Qt::LeftButton, {}, onFrame);
    EXPECT_EQ(clicked.count(), 0);
    // The pointing hand cursor is what makes the frame clickable; the same click sent before this
    // line emitted nothing.
    frame.setCursor(Qt::PointingHandCursor);
    QTest::mouseClick(&frame, Qt::LeftButton, {}, onFrame);
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseRelease(&frame, Qt::LeftButton, {}, onFrame);
    EXPECT_EQ(clicked.count(), 1) << "a release without a press is no click";
}

TEST_F(ZrWidgetFrameTest, AdditionsGoWhereAsked)
{
    ZrLineEditFrame frame;
    ZrLabel *primary = frame.addPrimaryLabel("P", "tip", Qt::white);
    ZrLabel *first = frame.addPrimaryLabel("F", "", Qt::white, true);
    QWidget *separator = frame.addPrimarySeparator();
    // The last argument is a sample text that fixes the width, so minimum and maximum agree
    // whatever the label shows.
    ZrLabel *sized = frame.addSecondaryLabel("1", "", Qt::white, "00000");
    EXPECT_EQ(primary->toolTip(), "tip");
    EXPECT_EQ(primary->font().pointSizeF(), frame.getLabelFont().pointSizeF() - 1.0);
    EXPECT_EQ(separator->objectName(), "primarySeparator");
    EXPECT_EQ(separator->width(), 1);
    EXPECT_EQ(sized->minimumWidth(), sized->maximumWidth());
    EXPECT_EQ(sized->text(), "1");
    // The first-inserted label sits before the caption.
    QLayout *labelLayout = first->parentWidget()->layout()->itemAt(0)->layout()->itemAt(0)->layout();
    // The path leads from the parent widget's layout down through two nested layouts, so a change
    // in the frame's nesting must be followed here.
    ASSERT_NE(labelLayout, nullptr);
    EXPECT_EQ(labelLayout->itemAt(0)->widget(), first);
    frame.setSecondaryLabelsVisible(false);
    // isHidden() is asked because the frame is not shown here, which makes isVisible() false for
    // its children in any case.
    EXPECT_TRUE(sized->isHidden());
    // Disabling is passed on to the contents while the frame itself stays enabled, so the frame's
    // isEnabled() does not reveal it.
    frame.setEnabled(false);
    EXPECT_FALSE(frame.getLineEdit()->isEnabled());
    EXPECT_TRUE(frame.isEnabled());
}
