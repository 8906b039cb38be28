/*
 * Opens popups over a shown window and checks where they land, how they close and who holds the
 * content afterwards. ZrPopupWindow::Popup returns only once the popup has closed, so a test
 * queues a zero-delay timer first; it fires inside that call, looks at the popup and closes it,
 * and the test reads the captured values after the return. The fixture supplies the anchor field
 * and a content widget that belongs to a separate holder, so a hand-back shows as a parent
 * comparison. The calendar is the exception: its popup call returns at once.
 */
#include "ZrControlsTestSupport.h"
#include "ZrPopupCalendarWidget.h"
#include "ZrPopupWindow.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>

namespace {

// A window with a field at the given screen point; the content a fixed-size widget.
class ZrPopupWindowTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        m_window.resize(400, 300);
        m_field = new QLineEdit(&m_window);
        m_field->setGeometry(50, 40, 200, 24);
        // The holder is kept apart from the window, so content that was handed back can be told
        // from content left in the popup or moved to the anchor's window.
        m_content = new QWidget(&m_holder);
        m_content->setFixedSize(150, 80);
    }

    // A timeout here marks the test as failed but returns from this function only; the calling
    // test still runs on.
    void placeWindow(const QPoint &topLeft)
    {
        m_window.move(topLeft);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // QRect's right() and bottom() are the last pixels inside. With the window's client area at
    // (100, 100) the field covers (150, 140) to (349, 163), not (350, 164).
    QRect fieldOnScreen() const { return QRect(m_field->mapToGlobal(QPoint(0, 0)), m_field->size()); }

    // Runs the check while the popup is open, then closes it the given way.
    static void whileOpen(std::function<void(QWidget *popup)> check)
    {
        // Call this before the blocking Popup call, or nothing would close the popup. The check is
        // captured by value because whileOpen has returned by the time the timer fires.
        QTimer::singleShot(0, [check] {
            QWidget *popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            check(popup);
            // The check may have closed the popup already. Otherwise it is closed here, which lets
            // the blocked Popup call return.
            if (popup->isVisible())
                popup->close();
        });
    }

    QWidget m_window;
    QWidget m_holder;
    QLineEdit *m_field = nullptr;
    QWidget *m_content = nullptr;
};

} // namespace

TEST_F(ZrPopupWindowTest, BottomRightDownLeftOpensRightBelowTheFieldWithRightEdgesAligned)
{
    for (const double factor : {1.0, 2.0}) {
        if (factor == 2.0)
            useDoubleDpi();
        placeWindow(QPoint(100, 100));
        QRect seen;
        // Capturing seen by reference is sound because the timer fires while Popup below still
        // blocks, so the variable is alive.
        whileOpen([&seen](QWidget *popup) {
            seen = popup->frameGeometry();
            grab(*popup, "PopupWindow");
        });
        ZrPopupWindow::Popup(m_field, m_content, BottomRight, DownLeft);
        const QRect field = fieldOnScreen();
        // The popup starts on the field's last pixel row rather than below it. Its right edge
        // matches the field's: with the field ending at 349, a popup 150 wide starts at 200.
        EXPECT_EQ(seen.top(), field.bottom()) << factor;
        EXPECT_EQ(seen.right(), field.right()) << factor;
        EXPECT_EQ(seen.size(), QSize(150, 80)) << factor;
        EXPECT_EQ(m_content->parentWidget(), &m_holder);
    }
}

TEST_F(ZrPopupWindowTest, NearTheScreensBottomThePopupMovesUpIntoTheWorkArea)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The field begins 40 below the window's top and is 24 high, so its last row is about 17 above
    // the work area's end, too little room for 80 rows of content.
    placeWindow(QPoint(100, work.bottom() - 80));
    const QRect field = fieldOnScreen();
    // Guards the premise: were the window placed higher than asked, the popup would fit and the
    // test would prove nothing.
    ASSERT_GT(field.bottom() + 80, work.bottom());
    QRect seen;
    whileOpen([&seen](QWidget *popup) { seen = popup->frameGeometry(); });
    ZrPopupWindow::Popup(m_field, m_content, BottomRight, DownLeft);
    EXPECT_EQ(seen.bottom(), work.bottom());
    EXPECT_EQ(seen.right(), field.right());
}

TEST_F(ZrPopupWindowTest, EscapeAndAClickOutsideReturnToTheCallerWithTheContentHandedBack)
{
    placeWindow(QPoint(100, 100));
    struct Case {
        const char *name;
        std::function<void(QWidget *)> close;
    };
    const Case cases[] = {
        {"escape", [](QWidget *popup) { QTest::keyClick(popup, Qt::Key_Escape); }},
        {"click outside", [](QWidget *popup) { QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, -20)); }},
    };
    for (const Case &c : cases) {
        // Stays false if the timer finds no popup, because the assertion inside the lambda leaves
        // only the lambda; the check after Popup then fails too.
        bool wasOpen = false;
        QTimer::singleShot(0, [&] {
            QWidget *popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr) << c.name;
            wasOpen = popup->isVisible();
            c.close(popup);
        });
        ZrPopupWindow::Popup(m_field, m_content, BottomLeft, DownRight);
        EXPECT_TRUE(wasOpen) << c.name;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.name;
        EXPECT_EQ(m_content->parentWidget(), &m_holder) << c.name;
    }

    // Content without a parent is parentless again.
    QWidget loose;
    loose.setFixedSize(40, 40);
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape); });
    ZrPopupWindow::Popup(m_field, &loose, BottomLeft, DownRight);
    EXPECT_EQ(loose.parentWidget(), nullptr);
}

TEST_F(ZrPopupWindowTest, ClosePopupFromInsideEndsThePopupAndOutsideReportsNone)
{
    placeWindow(QPoint(100, 100));
    auto *layout = new QVBoxLayout(m_content);
    auto *button = new QPushButton("Close", m_content);
    layout->addWidget(button);
    bool closedFromInside = false;
    // ClosePopup gets a widget from inside the popup and finds the popup from it. Its result is
    // kept because it is given while Popup is still blocking.
    QObject::connect(button, &QPushButton::clicked, [&] { closedFromInside = ZrPopupWindow::ClosePopup(button); });
    QTimer::singleShot(0, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    ZrPopupWindow::Popup(m_field, m_content, BottomLeft, DownRight);
    EXPECT_TRUE(closedFromInside);
    EXPECT_FALSE(ZrPopupWindow::ClosePopup(m_field));
    EXPECT_FALSE(ZrPopupWindow::ClosePopup(nullptr));
}

TEST_F(ZrPopupWindowTest, UnknownPositionAndDirectionCentreThePopupOnTheAnchor)
{
    placeWindow(QPoint(100, 100));
    QRect seen;
    whileOpen([&seen](QWidget *popup) { seen = popup->frameGeometry(); });
    ZrPopupWindow::Popup(m_field, m_content, ZrPopupWindowPosition(17), ZrPopupWindowDirection(-3));
    const QPoint expected = fieldOnScreen().center();
    // center() works in whole pixels, so an odd difference in size can shift the two centres by
    // one.
    EXPECT_LE(std::abs(seen.center().x() - expected.x()), 1);
    EXPECT_LE(std::abs(seen.center().y() - expected.y()), 1);
}

TEST_F(ZrPopupWindowTest, WithoutAUsableAnchorThePopupStaysWhereItWas)
{
    ZrPopupWindow window;
    window.resize(60, 40);
    window.move(33, 44);
    window.reposition();
    EXPECT_EQ(window.pos(), QPoint(33, 44));

    // A top-level anchor gives no reference rectangle.
    placeWindow(QPoint(100, 100));
    QPoint seen;
    // The member popup call blocks as well, so the position is read and the window hidden from the
    // timer.
    QTimer::singleShot(0, [&] {
        seen = window.pos();
        window.hide();
    });
    window.popup(&m_window, BottomLeft, DownRight);
    // The test platform may add its frame margins once shown; no move towards the anchor.
    EXPECT_LE((seen - QPoint(33, 44)).manhattanLength(), 4);

    // An anchor destroyed while open is not used again.
    auto *field = new QLineEdit(&m_window);
    field->setGeometry(10, 10, 100, 20);
    field->show();
    // The field dies while the window is open on it. The move is recorded as a difference, so (0,
    // 0) means that reposition() left the window in place wherever it had opened.
    QTimer::singleShot(0, [&] {
        const QPoint before = window.pos();
        delete field;
        window.reposition();
        seen = window.pos() - before;
        window.close();
    });
    window.popup(field, BottomLeft, DownRight);
    EXPECT_EQ(seen, QPoint(0, 0));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ZrPopupWindowTest, CalendarPopsUpAtAScreenPointWithoutWaiting)
{
    ZrPopupCalendarWidget calendar;
    EXPECT_EQ(calendar.windowType(), Qt::Popup);
    calendar.popup(120, 130);
    EXPECT_TRUE(calendar.isVisible());
    // Within the test platform's frame margins.
    EXPECT_LE((calendar.pos() - QPoint(120, 130)).manhattanLength(), 4);
    grab(calendar, "PopupCalendar");
    calendar.close();
}
