/*
 * Tests the colour selection from the single square up through the grid of squares to the whole
 * dialog. Palettes are generated, so a colour's index tells where its square must be: sixteen go
 * to a row, and index 20 lands in row 1, column 4. Most checks depend on keyboard focus, so a
 * window is made active first and focus changes are waited for. The system colour picker is modal
 * and is answered by a driver set up before the button is clicked.
 */
#include "ZrBaseTestSupport.h"

#include "ZrBaseColorSelectionDialog.h"
#include "ZrBaseColors.h"
#include "ZrColorRect.h"
#include "ZrColorSelectionGroupWidget.h"
#include "ZrToolBarButton.h"

#include <QColorDialog>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Serves a fixed palette from memory and counts how often it is read.
class ListColors : public ZrBaseColors
{
public:
    explicit ListColors(const QList<QColor> &aColors) : colors(aColors) {}
    QList<QColor> asList() const override
    {
        ++calls;
        return colors;
    }
    QList<QColor> colors;
    // Mutable because asList() is const and still has to count.
    mutable int calls = 0;
};

void showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    // A failed assertion leaves only this helper, and the calling test goes on. The void return
    // type is what allows a fatal assertion here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
}

QList<QColor> palette(int count)
{
    QList<QColor> colors;
    // The value grows by 5 with each index, so no two colours are equal even where hues come
    // close. It reaches 255 at index 41; a palette of more than 42 would contain invalid colours.
    for (int i = 0; i < count; ++i)
        colors.append(QColor::fromHsv((i * 17) % 360, 200, 50 + i * 5));
    return colors;
}

// Answers the colour picker: picks the colour and accepts.
ZrTest::ModalDriver::Step pickColour(const QColor &color, bool *seen)
{
    // The step writes through seen when the picker opens, so the flag has to outlive the driver
    // that holds the step.
    return ZrTest::ModalDriver::Step(
        [color, seen](QWidget *modal) {
            auto *picker = qobject_cast<QColorDialog *>(modal);
            if (!picker)
                return false;
            *seen = true;
            picker->setCurrentColor(color);
            picker->accept();
            return true;
        },
        QStringLiteral("the colour picker"));
}

} // namespace

TEST(ZrColorSelection, SquarePaintsItsColourAndFrameAtEveryPixelRatio)
{
    ZrBaseTest::application();
    ZrColorRect defaulted;
    EXPECT_FALSE(defaulted.color().isValid());
    EXPECT_EQ(defaulted.size(), QSize(32, 32));
    EXPECT_EQ(defaulted.focusPolicy(), Qt::ClickFocus);

    ZrColorRect rect(QColor(200, 10, 10));
    for (const qreal ratio : {1.0, 2.0}) {
        for (const bool highlighted : {false, true}) {
            if (highlighted)
                rect.select();
            else
                rect.unselect();
            // At ratio 2 the image has 64 by 64 pixels but still measures 32 by 32 in widget
            // units, so the square fills it at either ratio.
            QImage image(QSize(32, 32) * ratio, QImage::Format_ARGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            rect.render(&image);
            // Takes widget units and scales them to pixels: (1.5, 16) reads pixel (1, 16) at ratio
            // 1 and (3, 32) at ratio 2.
            const auto at = [&](qreal x, qreal y) { return QColor(image.pixel(int(x * ratio), int(y * ratio))); };
            const QString where = QStringLiteral("ratio %1 highlighted %2").arg(ratio).arg(highlighted);
            EXPECT_EQ(at(16, 16), QColor(200, 10, 10)) << qPrintable(where);
            EXPECT_EQ(at(10, 10), QColor(200, 10, 10)) << qPrintable(where);
            // The frame of the square: black, grey while highlighted.
            const QColor frame = at(3, 16);
            // Lightness alone would not do: the red body has (200 + 10) / 2 = 105 and would pass
            // for grey. Its green of 10 is what the limit of 60 rules out.
            if (highlighted)
                EXPECT_TRUE(frame.lightness() >= 90 && frame.lightness() < 200 && frame.green() > 60)
                    << qPrintable(where) << qPrintable(frame.name());
            else
                EXPECT_LT(frame.lightness(), 90) << qPrintable(where) << qPrintable(frame.name());
            // Outside the square: the background, or the dotted focus frame on the edge.
            EXPECT_GT(at(1.5, 16).lightness(), 220) << qPrintable(where);
            int dark = 0;
            // Counts dark points along the left edge only. The focus frame is dotted, so more than
            // 4 of the 24 samples are asked for, not all of them.
            for (int y = 4; y < 28; ++y)
                dark += at(0, y).lightness() < 200 ? 1 : 0;
            if (highlighted)
                EXPECT_GT(dark, 4) << qPrintable(where);
            else
                EXPECT_EQ(dark, 0) << qPrintable(where);
        }
    }
}

TEST(ZrColorSelection, ArrowKeysWrapWithinRowsAndColumns)
{
    ZrBaseTest::application();
    // Twenty colours fill row 0 and put four in row 1, so columns 4 to 15 have a single square.
    // That is why Up from (0, 5) stays where it is, while Right from (1, 3) wraps to (1, 0).
    ZrColorSelectionGroupWidget group(palette(20), 16, 0);
    showActive(group);
    ASSERT_NE(group.rectAt(1, 3), nullptr);
    EXPECT_EQ(group.rectAt(1, 4), nullptr);

    struct Case
    {
        int row;
        int column;
        Qt::Key key;
        int toRow;
        int toColumn;
    };
    const Case cases[] = {
        {1, 3, Qt::Key_Right, 1, 0}, {1, 0, Qt::Key_Left, 1, 3},  {1, 2, Qt::Key_Down, 0, 2},
        {0, 2, Qt::Key_Up, 1, 2},    {0, 5, Qt::Key_Up, 0, 5},    {0, 15, Qt::Key_Right, 0, 0},
        {0, 0, Qt::Key_Left, 0, 15}, {0, 7, Qt::Key_Down, 0, 7},  {0, 3, Qt::Key_Down, 1, 3},
        {1, 1, Qt::Key_Up, 0, 1},    {0, 6, Qt::Key_Escape, 0, 6},
    };
    for (const Case &c : cases) {
        const QString name = QStringLiteral("(%1, %2) key %3").arg(c.row).arg(c.column).arg(int(c.key));
        ZrColorRect *from = group.rectAt(c.row, c.column);
        from->setFocus(Qt::MouseFocusReason);
        // The current square follows the focus, so the key is sent only after the group has taken
        // the new start over.
        ASSERT_TRUE(QTest::qWaitFor([&] { return group.currentRect() == from; }, 10000)) << qPrintable(name);
        // Created after the start square has its focus, so it counts only the change made by the
        // key.
        QSignalSpy changed(&group, &ZrColorSelectionGroupWidget::selectedColorChanged);
        // The key goes to the widget with the focus, as a real key press would, and not to the
        // group.
        QTest::keyClick(QApplication::focusWidget(), c.key);
        ZrColorRect *to = group.rectAt(c.toRow, c.toColumn);
        EXPECT_EQ(group.currentRect(), to) << qPrintable(name);
        EXPECT_TRUE(to->hasFocus()) << qPrintable(name);
        EXPECT_TRUE(to->isHighlighted()) << qPrintable(name);
        // When the key leads back to the same square, there is no old square to check and the
        // signal is left open.
        if (to != from) {
            EXPECT_FALSE(from->isHighlighted()) << qPrintable(name);
            ASSERT_EQ(changed.count(), 1) << qPrintable(name);
            EXPECT_EQ(changed.at(0).at(0).value<QColor>(), to->color()) << qPrintable(name);
        }
    }
    ZrBaseTest::screenshot(group, "Colors/ZrColorSelectionGroupWidget");

    // A seventeenth colour opens a second row; placeholders beyond the placed colours are not searched.
    ZrColorSelectionGroupWidget extra({}, 16, 16);
    EXPECT_NE(extra.rectAt(0, 15), nullptr);
    EXPECT_FALSE(extra.selectColor(Qt::white));
    for (const QColor &color : palette(17))
        extra.addColor(color);
    // The colour with index 16 is the first of row 1, since 16 / 16 = 1 with no remainder.
    EXPECT_NE(extra.rectAt(1, 0), nullptr);
    EXPECT_EQ(extra.rectAt(1, 0)->color(), palette(17).last());
    EXPECT_EQ(extra.rectAt(1, 1), nullptr);
}

TEST(ZrColorSelection, DefaultColourAmongTheBaseColoursIsFocused)
{
    ZrBaseTest::application();
    const auto base = std::make_shared<ListColors>(palette(40));
    ZrBaseColorSelectionDialog dialog(base, palette(40).at(20));
    showActive(dialog);
    ZrColorRect *square = dialog.baseGroup()->rectAt(1, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return square->hasFocus(); }, 10000));
    EXPECT_TRUE(square->isHighlighted());
    // The default was found among the base colours, so the row for extra colours is not needed.
    EXPECT_FALSE(dialog.extraGroup()->isVisible());
    EXPECT_EQ(dialog.selectedColor(), palette(40).at(20));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Color selection"));
    // The rest of the four rows stay white placeholders.
    EXPECT_EQ(dialog.baseGroup()->rectAt(3, 15)->color(), QColor(Qt::white));
    ZrBaseTest::screenshot(dialog, "Colors/ZrBaseColorSelectionDialog");
    // Showing the dialog a second time must not read the palette again.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(base->calls, 1);
}

TEST(ZrColorSelection, DefaultColourOutsideThePaletteBecomesAnOpaqueExtraColour)
{
    ZrBaseTest::application();
    const QColor translucent(10, 120, 30, 128);
    ZrBaseColorSelectionDialog dialog(std::make_shared<ListColors>(palette(3)), translucent);
    // Before the dialog is shown the default comes back as given, with its alpha of 128. Once
    // shown, the selection comes from the extra square, which holds the opaque colour.
    EXPECT_EQ(dialog.selectedColor(), translucent);
    showActive(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.extraGroup()->isVisible(); }, 10000));
    // The base group still has a current square of its own, although the selected colour comes
    // from the extra group.
    EXPECT_EQ(dialog.baseGroup()->currentRect(), dialog.baseGroup()->rectAt(0, 0));
    EXPECT_EQ(dialog.extraGroup()->rectAt(0, 0)->color(), QColor(10, 120, 30));
    EXPECT_EQ(dialog.selectedColor(), QColor(10, 120, 30));
    ZrBaseTest::screenshot(dialog, "Colors/ZrBaseColorSelectionDialogExtra");

    // An empty palette keeps the white squares, which are not searched.
    ZrBaseColorSelectionDialog empty(std::make_shared<ListColors>(QList<QColor>()), QColor(Qt::red));
    showActive(empty);
    EXPECT_EQ(empty.baseGroup()->rectAt(0, 0)->color(), QColor(Qt::white));
    EXPECT_EQ(empty.baseGroup()->rectAt(3, 15)->color(), QColor(Qt::white));
    EXPECT_TRUE(empty.extraGroup()->isVisible());
    EXPECT_EQ(empty.extraGroup()->rectAt(0, 0)->color(), QColor(Qt::red));
}

TEST(ZrColorSelection, PickerAddsNewColoursOnceAndDoubleClickAccepts)
{
    ZrBaseTest::application();
    ZrBaseColorSelectionDialog dialog(std::make_shared<ListColors>(palette(3)), QColor(1, 2, 3));
    showActive(dialog);
    ZrToolBarButton *more = nullptr;
    // The button is recognised by its tooltip; if several had the same one, the last would be
    // used.
    for (ZrToolBarButton *button : dialog.findChildren<ZrToolBarButton *>())
        more = button->toolTip() == QStringLiteral("Opens a color picker") ? button : more;
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), QStringLiteral("More Colors"));

    bool seen = false;
    {
        // The driver lives only for this block. The click returns once the picker is accepted, so
        // the result can be checked straight after it.
        ZrTest::ModalDriver driver({pickColour(QColor(0, 200, 100), &seen)});
        more->click();
    }
    EXPECT_TRUE(seen);
    // Square (0, 0) already holds the default (1, 2, 3), which is not in the palette, so the
    // picked colour goes next to it.
    EXPECT_EQ(dialog.extraGroup()->rectAt(0, 1)->color(), QColor(0, 200, 100));
    EXPECT_EQ(dialog.selectedColor(), QColor(0, 200, 100));

    // The same colour again: its square is focused, nothing is added.
    seen = false;
    {
        ZrTest::ModalDriver driver({pickColour(QColor(1, 2, 3), &seen)});
        more->click();
    }
    EXPECT_TRUE(seen);
    // The window is active again once the picker is gone.
    showActive(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.extraGroup()->rectAt(0, 0)->hasFocus(); }, 10000));
    // Still a white placeholder, so the second pick added no square.
    EXPECT_EQ(dialog.extraGroup()->rectAt(0, 2)->color(), QColor(Qt::white));
    EXPECT_EQ(dialog.selectedColor(), QColor(1, 2, 3));

    ZrColorRect *square = dialog.baseGroup()->rectAt(0, 1);
    // The single click moves the selection to palette index 1; the double click then accepts the
    // dialog with that colour.
    QTest::mouseClick(square, Qt::LeftButton);
    QTest::mouseDClick(square, Qt::LeftButton);
    EXPECT_TRUE(dialog.wasAccepted());
    EXPECT_EQ(dialog.selectedColor(), palette(3).at(1));
}
