/*
 * Checks a search field that reports its text once typing pauses, reports clearing separately, and
 * can pass arrow keys to a list. Both key presses and setText() lead to a searchChanged after the
 * pause, and a click on the clear button leads to two signals: searchCleared at once and
 * searchChanged later. The tests wait up to ten seconds for a signal and then check what arrived.
 */
#include "ZrControlsTestSupport.h"
#include "ZrLineEdit.h"
#include "ZrSearchInput.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

using ZrSearchInputTest = ZrWidgetTest;

} // namespace

TEST_F(ZrSearchInputTest, TwoQuickKeysGiveOneSearchAfterThePause)
{
    ZrSearchInput input;
    input.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&input));
    QSignalSpy searches(&input, &ZrSearchInput::searchChanged);

    QElapsedTimer sinceLastKey;
    QTest::keyClicks(input.lineEdit(), QStringLiteral("ab"));
    // Started after the last key, so the reading can only be shorter than the true pause, and
    // reaching 400 ms proves that the pause was at least that long.
    sinceLastKey.start();
    ASSERT_TRUE(searches.wait(10000));
    EXPECT_GE(sinceLastKey.elapsed(), 400);
    // No second report follows the first.
    EXPECT_FALSE(searches.wait(1500));
    ASSERT_EQ(searches.count(), 1);
    EXPECT_EQ(searches.first().first().toString(), QStringLiteral("ab"));
    EXPECT_EQ(input.text(), QStringLiteral("ab"));
    EXPECT_EQ(input.property("text").toString(), QStringLiteral("ab"));
    grab(input, "ZrSearchInput");
}

TEST_F(ZrSearchInputTest, ClearButtonAndClearSearch)
{
    ZrSearchInput input;
    input.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&input));
    input.setText(QStringLiteral("invoice"));
    QSignalSpy searches(&input, &ZrSearchInput::searchChanged);
    ASSERT_TRUE(searches.wait(10000));
    // The report for "invoice" must be out of the spy, or first() below would return it instead of
    // the empty text.
    searches.clear();

    QSignalSpy cleared(&input, &ZrSearchInput::searchCleared);
    QString textWhenCleared = QStringLiteral("unset");
    // Reading the text inside the signal shows that the field is already empty when searchCleared
    // is emitted.
    QObject::connect(&input, &ZrSearchInput::searchCleared, [&] { textWhenCleared = input.text(); });
    auto *button = input.findChild<QToolButton *>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(textWhenCleared, QString());
    ASSERT_TRUE(searches.wait(10000));
    EXPECT_EQ(searches.first().first().toString(), QString());

    // An empty field still reports the clearing.
    input.clearSearch();
    EXPECT_EQ(cleared.count(), 2);
}

TEST_F(ZrSearchInputTest, SelectSearchFocusesAndSelectsAndKeysGoToTheList)
{
    QWidget window;
    auto *input = new ZrSearchInput(&window);
    auto *list = new QListWidget(&window);
    list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list->move(0, 60);
    list->setCurrentRow(0);
    input->forwardUpDownKeyPressesTo(list);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();

    input->setText(QStringLiteral("order"));
    list->setFocus();
    input->selectSearch();
    EXPECT_TRUE(QTest::qWaitFor([&] { return input->lineEdit()->hasFocus(); }, 10000));
    EXPECT_EQ(input->lineEdit()->selectedText(), QStringLiteral("order"));
    EXPECT_EQ(input->focusProxy(), input->lineEdit());

    // The key is sent to the line edit, yet the list moves from row 0 to 1 and the focus stays
    // put.
    QTest::keyClick(input->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(input->lineEdit()->hasFocus());
}
