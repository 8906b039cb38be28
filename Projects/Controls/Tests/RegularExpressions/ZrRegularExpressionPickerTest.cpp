/*
 * Runs the regular expression picker and tester both as bare widgets and inside the modal windows
 * that an edit opens through its shortcuts. The fixture swaps the window data store for a map, so
 * a shape saved when one window closes can be read back when the next one opens within the same
 * test. For the modal cases a driver step is prepared first, then an action is triggered; the step
 * works inside the window, and the test checks the edit and the map after the window has closed.
 * Fields of the tester are found by their grid position, and catalogue entries by their fixed
 * order.
 */
#include "ZrAction.h"
#include "ZrBaseWindow.h"
#include "ZrComboBox.h"
#include "ZrControlsTestSupport.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrModalDriver.h"
#include "ZrRegularExpressionEdit.h"
#include "ZrRegularExpressionPicker.h"
#include "ZrRegularExpressionTester.h"
#include "ZrSearchInput.h"
#include "ZrToolButton.h"
#include "ZrTreeView.h"
#include "ZrWindowDataStore.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Upper limit for a wait, not a delay: qWaitFor returns as soon as its condition holds, so the
// full ten seconds pass just when a condition stays false.
constexpr int kPickerWaitMs = 10000;

// The window data store kept in memory, so that no test touches the user's INI file.
class ZrRegularExpressionPickerTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        // An unknown key gives the empty QByteArray that QMap::value returns by default, so a
        // first opening finds no stored shape.
        ZrWindowDataStore::SetFunctions([this](const QString &key) { return m_store.value(key); },
                                        [this](const QString &key, const QByteArray &blob) {
                                            // Insert replaces an earlier blob under the same key,
                                            // so a later closing overwrites the shape of the one
                                            // before.
                                            m_store.insert(key, blob);
                                            return true;
                                        });
    }
    void TearDown() override
    {
        // Both functions capture this fixture. They have to be replaced before it is destroyed, or
        // the store would go on calling into a dead object.
        ZrWindowDataStore::SetFunctions({}, {});
        ZrWidgetTest::TearDown();
    }

    // GoogleTest builds a new fixture for each test, so the map starts empty and no shape leaks
    // from one test to the next.
    QMap<QString, QByteArray> m_store;
};

using ZrRegularExpressionTesterTest = ZrRegularExpressionPickerTest;

// An edit in a shown window; its actions run the picker and the tester modally.
class ModalEditHost
{
public:
    ModalEditHost()
    {
        window.resize(420, 120);
        auto *layout = new QVBoxLayout(&window);
        edit = new ZrRegularExpressionEdit(&window);
        layout->addWidget(edit);
        window.show();
    }

    // Returns the first action whose shortcut equals the given key sequence, or null if there is
    // none; callers assert the result before they trigger it.
    QAction *action(const char *shortcut) const
    {
        for (QAction *candidate : edit->actions()) {
            if (candidate->shortcut() == QKeySequence(shortcut))
                return candidate;
        }
        return nullptr;
    }

    // A step that runs the check once inside the modal base window once it is shown, then
    // closes the window if the check left it open.
    static ZrTest::ModalDriver::Step whenModal(std::function<void(ZrBaseWindow &)> check)
    {
        // The lambda is stored by copy and runs after this function has returned. A shared flag
        // outlives the call and is common to the copies, which a captured local bool would not be.
        auto checked = std::make_shared<bool>(false);
        return ZrTest::ModalDriver::Step(
            [check, checked](QWidget *modal) {
                auto *window = qobject_cast<ZrBaseWindow *>(modal);
                // Another kind of modal widget is left alone, and false tells the caller that this
                // step has not handled it.
                if (!window)
                    return false;
                // The flag is set before the check starts, because the check processes events
                // while it waits; a second call arriving meanwhile must not run it again.
                if (!*checked) {
                    *checked = true;
                    // ASSERT macros leave a function with a plain return, which does not compile
                    // in a lambda that returns bool. The inner void lambda gives them a place to
                    // return from, and a failed assertion still reaches the closing code below.
                    [&] {
                        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
                        // The tool bar lays out its buttons once the posted layout requests are
                        // handled; only the screenshots need that.
                        QWidget *ok = window->stockToolButton(ZrBaseWindow::sbOk);
                        QWidget *cancel = window->stockToolButton(ZrBaseWindow::sbCancel);
                        // Buttons not yet laid out overlap, so separate rectangles show that the
                        // layout has run. A timeout does not fail the test; the check goes ahead
                        // anyway.
                        const bool laidOut = QTest::qWaitFor(
                            [ok, cancel] { return !ok->geometry().intersects(cancel->geometry()); }, kPickerWaitMs);
                        Q_UNUSED(laidOut);
                        check(*window);
                    }();
                }
                // A check that ended early leaves the window open. Without reject() the modal loop
                // would keep running and the trigger() call that started it would not return.
                if (window->isVisible())
                    window->reject();
                return true;
            },
            QStringLiteral("a modal base window"));
    }

    QWidget window;
    // Owned by the window through its Qt parent, so it must not be deleted separately.
    ZrRegularExpressionEdit *edit = nullptr;
};

// Looks a widget up by grid cell. The tests rely on row 1 for the pattern literal, 3 for the match
// index, 4 for its length and 5 to 14 for captures 0 to 9, with labels in column 0 and values in
// column 1. Moving a row in the tester means changing these numbers. Null if the layout is no grid
// or the cell holds no widget.
QWidget *testerField(QWidget &tester, int row, int column = 1)
{
    auto *grid = qobject_cast<QGridLayout *>(tester.layout());
    QLayoutItem *item = grid ? grid->itemAtPosition(row, column) : nullptr;
    return item ? item->widget() : nullptr;
}

QString testerFieldText(QWidget &tester, int row)
{
    auto *line = qobject_cast<ZrLineEdit *>(testerField(tester, row));
    return line ? line->text() : QStringLiteral("<none>");
}

ZrComboBox *sampleBox(ZrRegularExpressionTester &tester)
{
    return tester.findChild<ZrComboBox *>();
}

// Picks the tool button that shares its parent widget with the sample box, which tells it apart
// from tool buttons elsewhere in the tester.
ZrToolButton *sampleAddButton(ZrRegularExpressionTester &tester)
{
    for (ZrToolButton *button : tester.findChildren<ZrToolButton *>()) {
        if (button->parentWidget() == sampleBox(tester)->parentWidget())
            return button;
    }
    return nullptr;
}

// Copies the texts in list order, so comparing two results checks the order as well as the
// content.
QStringList comboItems(ZrComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

} // namespace

TEST_F(ZrRegularExpressionPickerTest, DefaultEntriesAreValidAndReadTheirValues)
{
    const std::vector<ZrRegularExpressionPicker::ZrEntry> entries = ZrRegularExpressionPicker::GetDefaultEntries();
    // Asserted rather than expected, since the code below indexes up to entry 13.
    ASSERT_EQ(entries.size(), 14u);
    for (const auto &entry : entries)
        EXPECT_TRUE(QRegularExpression(entry.pattern).isValid()) << entry.name.toStdString();
    EXPECT_EQ(entries[0].name, "Any text");
    EXPECT_EQ(entries[13].pattern, "^\\*+$");

    // Entry number (from 1), sample, expected first capture; empty: no match.
    const struct {
        int entry;
        QString sample;
        QString capture;
    } cases[] = {
        {3, "Total: - 12.50", "- 12.50"},
        {4, QString("3.150,00 ") + QChar(0x20AC), "3.150,00"},
        {5, "Due 26.02.2025", "26.02.2025"},
        {6, "26.02.25", "26.02.25"},
        {6, "26.02.2025", ""},
        {7, "2/6/2025", "2/6/2025"},
        {8, "on February 26, 2025", "February 26, 2025"},
        {9, "2025-02-26", "2025-02-26"},
        {10, "Label :  DE 99 ", "DE 99"},
        {12, "", ""},
        {13, "____", ""},
        {14, "***", ""},
    };
    for (const auto &c : cases) {
        const QRegularExpressionMatch match =
            QRegularExpression(entries[size_t(c.entry - 1)].pattern).match(c.sample);
        // Entries from 12 on match whole lines and are expected to match with an empty first
        // capture, so an empty capture does not mean "no match" for them. Entry 14 on "***" must
        // match although its pattern has no group: captured(1) is then a null string, which
        // compares equal to "". Entry 6 on "26.02.2025" is below 12 with an empty capture, so no
        // match is expected.
        const bool wholeLineEntry = c.entry >= 12;
        EXPECT_EQ(match.hasMatch(), wholeLineEntry || !c.capture.isEmpty()) << c.entry << " " << c.sample.toStdString();
        EXPECT_EQ(match.captured(1), c.capture) << c.entry << " " << c.sample.toStdString();
    }
    // The euro entry's unit group takes the euro sign.
    EXPECT_EQ(QRegularExpression(entries[3].pattern).match(QString("5 ") + QChar(0x20AC)).captured(2),
              QString(QChar(0x20AC)));
}

TEST_F(ZrRegularExpressionPickerTest, SearchFiltersNamesDescriptionsAndPatterns)
{
    ZrRegularExpressionPicker picker;
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    EXPECT_EQ(picker.windowTitle(), "Pick a regular expression");
    auto *view = picker.findChild<ZrTreeView *>();
    auto *search = picker.findChild<ZrSearchInput *>();
    ASSERT_TRUE(view && search);
    ASSERT_EQ(view->model()->rowCount(), 14);
    EXPECT_EQ(view->model()->columnCount(), 3);
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal).toString(), "Pattern");
    EXPECT_FALSE(picker.hasSelectedPattern());
    EXPECT_EQ(picker.getSelectedPattern(), QString());
    grab(picker, "ZrRegularExpressionPicker");

    // The two spellings of "date" must find the same five rows, so case does not count. The empty
    // search comes last and restores all 14 rows, which the row lookup after the loop depends on.
    const struct {
        const char *search;
        int rows;
    } cases[] = {{"date", 5}, {"DATE", 5}, {"\\d{4}", 4}, {"anchors", 2}, {"", 14}};
    for (const auto &c : cases) {
        // With the old text selected, the first key typed replaces it instead of adding to it.
        search->lineEdit()->selectAll();
        QTest::keyClicks(search->lineEdit(), c.search);
        // Typing an empty string sends no keys and would leave the previous search in place, so it
        // is cleared explicitly.
        if (QString(c.search).isEmpty())
            search->clearSearch();
        // Polling the row count works whether the filter is applied at once or after a delay.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == c.rows; }, kPickerWaitMs))
            << c.search << " shows " << view->model()->rowCount();
    }

    // A selected row gives its pattern, whatever the column clicked.
    const QModelIndex description = view->model()->index(8, 1);
    // The index lies in the description column and the Rows flag extends the selection to the
    // whole row. Row 8 is the ninth entry, the ISO date, as long as no filter is active.
    view->selectionModel()->select(description, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(picker.getSelectedPattern(), "(\\d{4}-\\d{2}-\\d{2})");

    // Replaces the list instead of extending it: 14 rows become one.
    picker.setEntries({{"One", "The first", "1+"}});
    EXPECT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(picker.getEntries().size(), 1u);
    EXPECT_EQ(view->model()->index(0, 0).data(Qt::ToolTipRole).toString(), "The first");
}

TEST_F(ZrRegularExpressionPickerTest, EditTakesTheDoubleClickedPatternAndTheWindowRemembersItsShape)
{
    ModalEditHost host;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    // Pattern and option act as markers: cancelling must leave "old" in place, and taking a
    // pattern later must still leave the option "m" untouched.
    host.edit->setPattern("old");
    host.edit->setPatternOptionsStr("m");
    QAction *pick = host.action("Ctrl+P");
    ASSERT_NE(pick, nullptr);

    // First opening: OK is refused without a selection; the window is reshaped and cancelled.
    bool stayedOpen = false;
    QSize firstSize;
    {
        // The driver has to exist before trigger(), which returns only after the modal window has
        // closed. Results needed afterwards are therefore written to variables outside this scope.
        ZrTest::ModalDriver driver({ModalEditHost::whenModal([&](ZrBaseWindow &window) {
            EXPECT_EQ(window.windowTitle(), "Pick a regular expression");
            window.stockToolButton(ZrBaseWindow::sbOk)->click();
            stayedOpen = window.isVisible();
            // Moves the size away from the one the window opened with, so finding it again later
            // cannot be explained by the default size.
            window.resize(window.width() + 120, window.height() + 90);
            firstSize = window.size();
            auto *view = window.findChild<ZrTreeView *>();
            // A section in a stretching or content-fitting mode ignores resizeSection();
            // interactive mode lets the width of 260 take effect.
            view->header()->setSectionResizeMode(0, QHeaderView::Interactive);
            view->header()->resizeSection(0, 260);
            window.stockToolButton(ZrBaseWindow::sbCancel)->click();
        })});
        pick->trigger();
    }
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(host.edit->getPattern(), "old");
    // The shape is stored even though the window was cancelled. The second opening depends on both
    // keys, hence the assertions.
    ASSERT_TRUE(m_store.contains("RegularExpressionPicker/Geometry"));
    ASSERT_TRUE(m_store.contains("RegularExpressionPicker/Header"));

    // Second opening: the shape comes back; a double click takes the row's pattern.
    QSize secondSize;
    int sectionWidth = 0;
    {
        ZrTest::ModalDriver driver({ModalEditHost::whenModal([&](ZrBaseWindow &window) {
            secondSize = window.size();
            auto *view = window.findChild<ZrTreeView *>();
            sectionWidth = view->header()->sectionSize(0);
            grab(window, "ZrRegularExpressionPicker-Window");
            const QModelIndex iso = view->model()->index(8, 2);
            // visualRect() is in viewport coordinates, which is why the clicks go to the viewport
            // and not to the view.
            const QPoint where = view->visualRect(iso).center();
            // Qt item views report a double click only on the index that was pressed before, so a
            // plain click has to come first.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, where);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, where);
            // The wait lets the double click close the window by itself; whenModal would otherwise
            // reject a window that is still visible.
            EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }, kPickerWaitMs));
            EXPECT_TRUE(window.wasAccepted());
        })});
        pick->trigger();
    }
    EXPECT_EQ(secondSize, firstSize);
    EXPECT_EQ(sectionWidth, 260);
    EXPECT_EQ(host.edit->getPattern(), "(\\d{4}-\\d{2}-\\d{2})");
    EXPECT_EQ(host.edit->getPatternOptionsStr(), "m");
}

TEST_F(ZrRegularExpressionTesterTest, SampleFillsIndexLengthAndCaptureRows)
{
    ZrRegularExpressionTester tester;
    tester.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tester));
    EXPECT_EQ(tester.windowTitle(), "PCRE Tester");
    ZrComboBox *box = sampleBox(tester);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isEditable());
    // Connected before the first setPattern(), so the count below covers every pattern set in this
    // test.
    QSignalSpy patterns(&tester, &ZrRegularExpressionTester::patternChanged);

    const QString labelAndValue = ZrRegularExpressionPicker::GetDefaultEntries()[10].pattern;
    const struct {
        QString pattern;
        QString sample;
        QString index;
        QString length;
        QStringList captures;
    } cases[] = {
        {labelAndValue, "Invoice : 4711", "0", "14", {"Invoice : 4711", "Invoice", "4711"}},
        {labelAndValue, "no colon here", "-1", "0", {}},
        {"(\\d)(x)?", "ab7", "2", "1", {"7", "7"}},
    };
    // In the first case "Invoice : 4711" matches from 0 over all 14 characters, with the whole
    // match as capture 0. In the last, "(\d)(x)?" finds the 7 of "ab7" at index 2 with length 1;
    // the optional second group takes no part, so two capture rows are filled, not three. No match
    // shows as index -1 and length 0.
    for (const auto &c : cases) {
        tester.setPattern(c.pattern);
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), c.sample);
        EXPECT_EQ(box->currentText(), c.sample);
        EXPECT_EQ(testerFieldText(tester, 3), c.index) << c.sample.toStdString();
        EXPECT_EQ(testerFieldText(tester, 4), c.length) << c.sample.toStdString();
        // All ten capture rows are checked, so values left over from the previous sample would be
        // noticed: rows beyond the captures must be empty and disabled, label included.
        for (int i = 0; i < 10; ++i) {
            const bool shown = i < c.captures.size();
            EXPECT_EQ(testerField(tester, 5 + i)->isEnabled(), shown) << c.sample.toStdString() << " row " << i;
            EXPECT_EQ(testerField(tester, 5 + i, 0)->isEnabled(), shown) << c.sample.toStdString() << " row " << i;
            EXPECT_EQ(testerFieldText(tester, 5 + i), shown ? c.captures.at(i) : QString())
                << c.sample.toStdString() << " row " << i;
        }
        if (c.sample.startsWith("Invoice"))
            grab(tester, "ZrRegularExpressionTester");
    }
    // Capture rows start at 5 with capture 0, so row 7 belongs to capture 2.
    EXPECT_EQ(qobject_cast<ZrLabel *>(testerField(tester, 7, 0))->text(), "Capture: 2");
    // Three patterns were set but the second case repeats the first one, and setting an equal
    // pattern sends no signal.
    EXPECT_EQ(patterns.count(), 2);

    // The pattern as a C string literal: backslashes doubled, quotes left alone.
    tester.setPattern("\\d+\"x");
    EXPECT_EQ(testerFieldText(tester, 1), "\"\\\\d+\"x\"");
    EXPECT_FALSE(testerField(tester, 1)->isEnabled());
    EXPECT_EQ(patterns.count(), 3);
    EXPECT_EQ(patterns.last().first().toString(), "\\d+\"x");

    // Options reach the match and are passed on; a new tester starts case insensitive.
    QSignalSpy options(&tester, &ZrRegularExpressionTester::patternOptionsChanged);
    EXPECT_EQ(tester.getPatternOptionsStr(), "i");
    tester.setPattern("INVOICE");
    box->lineEdit()->setText("Invoice : 4711");
    // "INVOICE" finds "Invoice" at 0 thanks to the "i" option alone; dropping it turns the index
    // to -1 without the sample being touched.
    EXPECT_EQ(testerFieldText(tester, 3), "0");
    EXPECT_TRUE(tester.setPatternOptions({}));
    EXPECT_EQ(testerFieldText(tester, 3), "-1");
    // The options are already empty here, so the setter returns false and sends nothing. That is
    // why three setter calls give a count of two.
    EXPECT_FALSE(tester.setPatternOptionsStr(""));
    EXPECT_TRUE(tester.setPatternOptionsStr("i"));
    EXPECT_EQ(tester.getPatternOptions(), QRegularExpression::CaseInsensitiveOption);
    EXPECT_EQ(testerFieldText(tester, 3), "0");
    EXPECT_EQ(options.count(), 2);
}

TEST_F(ZrRegularExpressionTesterTest, AddedSamplesAreOfferedAgainByTheNextTester)
{
    QStringList kept;
    // currentIndex() uses -1 for "no item", so -2 cannot be mistaken for a real result.
    int keptIndex = -2;
    {
        ZrRegularExpressionTester first;
        first.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
        ZrComboBox *box = sampleBox(first);
        ZrToolButton *add = sampleAddButton(first);
        ASSERT_TRUE(box && add);
        box->lineEdit()->clear();
        EXPECT_FALSE(add->isEnabled());
        // The box may already hold samples, so the new ones are judged by what follows this list.
        const QStringList before = comboItems(*box);

        QTest::keyClicks(box->lineEdit(), "alpha line");
        EXPECT_TRUE(add->isEnabled());
        // The second click offers the same text again and must not add a duplicate.
        QTest::mouseClick(add, Qt::LeftButton);
        QTest::mouseClick(add, Qt::LeftButton);
        // Exact comparison: another case is another sample.
        box->lineEdit()->setText("Alpha line");
        QTest::mouseClick(add, Qt::LeftButton);
        box->lineEdit()->clear();
        EXPECT_FALSE(add->isEnabled());
        kept = comboItems(*box);
        EXPECT_EQ(kept.mid(before.size()), QStringList({"alpha line", "Alpha line"}));
        // The selection is left on the sample added before the last one, so the next tester has to
        // take over the index and not simply show the newest item.
        box->setCurrentIndex(kept.indexOf("alpha line"));
        keptIndex = box->currentIndex();
    }
    ZrRegularExpressionTester second;
    ZrComboBox *box = sampleBox(second);
    EXPECT_EQ(comboItems(*box), kept);
    EXPECT_EQ(box->currentIndex(), keptIndex);
    EXPECT_EQ(box->currentText(), "alpha line");
    // The taken-over sample is shown and can be added at once.
    EXPECT_TRUE(sampleAddButton(second)->isEnabled());
}

TEST_F(ZrRegularExpressionTesterTest, EditTakesPatternAndOptionsOnlyFromAValidTester)
{
    ModalEditHost host;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    // An unclosed group makes the pattern invalid, which is what OK must refuse.
    host.edit->setPattern("(a");
    QAction *test = host.action("Ctrl+T");
    ASSERT_NE(test, nullptr);

    bool refused = false;
    bool nestedTesterHidden = false;
    {
        ZrTest::ModalDriver driver({ModalEditHost::whenModal([&](ZrBaseWindow &window) {
            EXPECT_EQ(window.windowTitle(), "PCRE Tester");
            auto *tester = window.findChild<ZrRegularExpressionTester *>();
            ASSERT_NE(tester, nullptr);
            EXPECT_EQ(tester->getPattern(), "(a");
            EXPECT_EQ(tester->getPatternOptionsStr(), "i");
            auto *inner = tester->findChild<ZrRegularExpressionEdit *>();
            ASSERT_NE(inner, nullptr);
            // The tester contains an edit of its own. Its Ctrl+T action must be disabled, so that
            // a tester cannot open another one from inside.
            for (QAction *action : inner->actions()) {
                if (action->shortcut() == QKeySequence("Ctrl+T"))
                    nestedTesterHidden = !action->isEnabled();
            }
            grab(window, "ZrRegularExpressionTester-Window");
            window.stockToolButton(ZrBaseWindow::sbOk)->click();
            // Still visible after OK means refused. The same window then gets a valid pattern and
            // accepts it, so both outcomes are seen in one opening.
            refused = window.isVisible();
            tester->setPattern("(a)");
            tester->setPatternOptionsStr("ms");
            window.stockToolButton(ZrBaseWindow::sbOk)->click();
            EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }, kPickerWaitMs));
        })});
        test->trigger();
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(nestedTesterHidden);
    EXPECT_EQ(host.edit->getPattern(), "(a)");
    // Set as "ms" but read back as "sm": the order of the letters on output does not follow the
    // order of input.
    EXPECT_EQ(host.edit->getPatternOptionsStr(), "sm");
    EXPECT_TRUE(m_store.contains("RegularExpressionTester/Geometry"));
}

TEST_F(ZrRegularExpressionPickerTest, SizesFollowTheDpi)
{
    // Factor 1 has to come first, as the double DPI stays on once set. The widgets are built
    // inside the loop so that they take their sizes at the current DPI: the minimum of 700 by 400
    // becomes 1400 by 800, and margins of 7 become 14.
    for (int factor : {1, 2}) {
        if (factor == 2)
            useDoubleDpi();
        ZrRegularExpressionPicker picker;
        EXPECT_EQ(picker.minimumSize(), QSize(700, 400) * factor);
        EXPECT_EQ(picker.layout()->contentsMargins(), QMargins(7, 7, 7, 7) * factor);
        EXPECT_EQ(picker.layout()->spacing(), 7 * factor);
        ZrRegularExpressionTester tester;
        // The tester has no margins of its own at either DPI; its spacing is what scales.
        EXPECT_EQ(tester.layout()->contentsMargins(), QMargins());
        EXPECT_EQ(tester.layout()->spacing(), 7 * factor);
        if (factor == 2) {
            picker.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
            grab(picker, "ZrRegularExpressionPicker-2x");
        }
    }
}
