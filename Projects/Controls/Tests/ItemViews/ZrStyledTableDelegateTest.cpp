/*
 * Checks the delegate by painting single cells into an off-screen image and reading two results:
 * the option and widget that reach the style, and the colours near the cell's left and right
 * edges. The fixture joins a model of three rows and three columns, a recording style and the
 * delegate to one view. The style's lists grow with every paint, so a test has to clear them
 * before it looks at the first entry. Only the screenshot test shows the view, and it does so
 * without the recording style.
 */
#include "ZrControlsTestSupport.h"
#include "ZrDelegates.h"
#include "ZrStyledTableDelegate.h"
#include "ZrStyledTreeDelegate.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

namespace {

// Records how items are handed to the style.
class ItemRecordingStyle : public QProxyStyle
{
public:
    ItemRecordingStyle()
        : QProxyStyle(QStringLiteral("fusion"))
    {
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // Only item drawing is recorded, but every element is passed on, because the tests also
        // read the pixels that the base style paints.
        if (element == CE_ItemViewItem) {
            states << option->state;
            widgets << widget;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // Mutable because drawControl is const. Entries at the same position in both lists belong to
    // the same draw call.
    mutable QList<QStyle::State> states;
    mutable QList<const QWidget *> widgets;
};

class StyledTableDelegateTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        for (int row = 0; row < 3; ++row)
            model.appendRow({new QStandardItem("a"), new QStandardItem("b"), new QStandardItem("c")});
        view.setModel(&model);
        view.setStyle(&style);
        // One known highlight in every colour group: the frame is its lighter form.
        QPalette palette = view.palette();
        palette.setColor(QPalette::Highlight, QColor(0, 0, 200));
        view.setPalette(palette);
        view.setItemDelegate(&delegate);
    }

    // Paints one 100 x 22 cell on white.
    QImage paintCell(ZrStyledTableDelegate &painterDelegate, const QModelIndex &index, QStyle::State state)
    {
        QImage image(100, 22, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        // initFrom also takes the rectangle and state from the view. Both are replaced below, so
        // focus or pointer flags of the real widget can't leak into a case.
        option.initFrom(&view);
        option.rect = image.rect();
        option.state = state | QStyle::State_Enabled;
        QPainter painter(&image);
        painterDelegate.paint(&painter, option, index);
        return image;
    }

    // lighter(200) doubles the HSV value: 200 becomes 400, which is 145 over the limit of 255, and
    // that excess comes off the saturation. The result is a pale blue, distinct from both white
    // and the grid grey.
    QColor hoverColour() const { return QColor(0, 0, 200).lighter(200); }

    // The style and model are declared before the view so that they are destroyed after it. The
    // delegate follows the view because it is built with the view's address.
    ItemRecordingStyle style;
    QStandardItemModel model;
    QTableView view;
    ZrStyledTableDelegate delegate {&view};
};

} // namespace

TEST_F(StyledTableDelegateTest, HoverSelectionAndFocus)
{
    const QColor grid(224, 224, 224);
    struct Case {
        const char *name;
        int column;
        QStyle::State state;
        bool hovered;
        bool drawnMouseOver;
        bool drawnActive;
        QColor left;  // pixel (1, 11)
        QColor right; // pixel (99, 11); invalid: not checked
        bool rightIsHover;
    };
    // An unselected hovered row is expected to reach the style with the mouse-over flag. A
    // selected one gets the active flag instead, plus a frame around the whole row: its left side
    // shows in column 0, its right side in column 2, and neither in column 1.
    const Case cases[] = {
        {"plain", 1, {}, false, false, false, QColor(), grid, false},
        {"hovered", 1, {}, true, true, false, QColor(), grid, false},
        {"selected hovered, first column", 0, QStyle::State_Selected, true, false, true, hoverColour(), QColor(),
         false},
        {"selected hovered, middle column", 1, QStyle::State_Selected, true, false, true, QColor(), QColor(), false},
        {"selected hovered, last column", 2, QStyle::State_Selected, true, false, true, QColor(), hoverColour(),
         true},
    };
    for (const Case &c : cases) {
        // The hovered index is in column 0 whichever column is painted, so hovering has to be
        // matched by row.
        delegate.setHoveredRow(c.hovered ? model.index(1, 0) : QModelIndex());
        style.states.clear();
        style.widgets.clear();
        const QImage image = paintCell(delegate, model.index(1, c.column), c.state);
        // Fatal, because first() below needs an entry.
        ASSERT_EQ(style.states.size(), 1) << c.name;
        EXPECT_EQ(style.states.first().testFlag(QStyle::State_MouseOver), c.drawnMouseOver) << c.name;
        EXPECT_EQ(style.states.first().testFlag(QStyle::State_Active), c.drawnActive) << c.name;
        // The item is drawn as in a tree view.
        ASSERT_NE(qobject_cast<const QTreeView *>(style.widgets.first()), nullptr) << c.name;
        if (c.left.isValid()) {
            EXPECT_EQ(image.pixelColor(1, 11), c.left) << c.name;
        }
        if (c.right.isValid()) {
            EXPECT_EQ(image.pixelColor(99, 11), c.right) << c.name;
        }
        // Keeps the frame's right side out of the columns before the last one.
        if (!c.rightIsHover && c.column != 2) {
            EXPECT_NE(image.pixelColor(99, 11), hoverColour()) << c.name;
        }
        if (c.column != 0) {
            EXPECT_NE(image.pixelColor(1, 11), hoverColour()) << c.name;
        }
    }

    // Another row under the pointer leaves this one alone.
    delegate.setHoveredRow(model.index(2, 0));
    // Without this, first() would be the entry of an earlier paint, and the check would pass
    // without looking at the new one.
    style.states.clear();
    paintCell(delegate, model.index(1, 1), {});
    EXPECT_FALSE(style.states.first().testFlag(QStyle::State_MouseOver));

    // A focused cell has its frame instead of grid lines.
    const QImage focused = paintCell(delegate, model.index(1, 1), QStyle::State_HasFocus);
    EXPECT_NE(focused.pixelColor(99, 11), grid);
}

TEST_F(StyledTableDelegateTest, WithoutModelNoColumnIsLast)
{
    // The delegate's own view has no model, while the painted index comes from the fixture's
    // model. Column 2 is the last one there, yet no right frame side may appear.
    QTableView empty;
    ZrStyledTableDelegate lonely(&empty);
    lonely.setHoveredRow(model.index(1, 0));
    const QImage image = paintCell(lonely, model.index(1, 2), QStyle::State_Selected);
    EXPECT_NE(image.pixelColor(99, 11), hoverColour());

    // There is nothing to compare here; the call with a null painter only has to return.
    lonely.paint(nullptr, QStyleOptionViewItem(), model.index(0, 0));
}

TEST_F(StyledTableDelegateTest, SizeHintHasTheDefaultRowHeight)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    const QSize hint = delegate.sizeHint(option, model.index(0, 0));
    // The hint is fed back in as the base size, so this checks that applying CalcSizeHint once
    // more changes nothing.
    EXPECT_EQ(hint, ZrDelegates::CalcSizeHint(option, model.index(0, 0), hint));

    ZrStyledTreeDelegate tree;
    EXPECT_NE(qobject_cast<ZrStyledItemDelegate *>(&tree), nullptr);
}

TEST_F(StyledTableDelegateTest, Screenshot)
{
    // A null style puts the view back on the application's style, which keeps the recorder out of
    // the picture.
    view.setStyle(nullptr);
    view.setShowGrid(false);
    view.resize(320, 140);
    view.selectRow(1);
    delegate.setHoveredRow(model.index(1, 0));
    view.show();
    grab(view, "ZrStyledTableDelegate");
}
