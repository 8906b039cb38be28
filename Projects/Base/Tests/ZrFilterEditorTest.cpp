/*
 * Exercises the filter editor window together with the editor areas placed in it. A small filter
 * and an area of spin boxes stand at the two ends: saving moves the box values into the filter,
 * and the filter's change signal makes the window load them back. The area counts its calls, so
 * the tests can tell one pass from two, also for nested areas. The last test needs a database,
 * because it follows the window geometry through the stored settings.
 */
#include "ZrBaseTestSupport.h"

#include "ZrAbstractGridFilter.h"
#include "ZrFilterEditorWin.h"
#include "ZrFilterEditorWindow.h"
#include "ZrIntegerTimeFrameEdit.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrStatusBar.h"
#include "ZrTimeFrameEdit.h"
#include "ZrToolBarButton.h"
#include "ZrVBoxLayout.h"

#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

// The smallest concrete filter. Its conditions are empty texts, so the tests rest on the stored
// values and the changed signal, not on SQL.
class PlainFilter : public ZrAbstractGridFilter
{
public:
    PlainFilter()
        : ZrAbstractGridFilter(nullptr)
    {
    }
    QString tableName() const override { return QStringLiteral("add_contact"); }
    QString tableAlias() const override { return QStringLiteral("c"); }

protected:
    QString idSqlTemplate(bool, bool) override { return QStringLiteral("select c.id from add_contact c %1 where %2"); }
    QString buildCondition(int, const QVariant &, ZrSqlVariantList &, int &) override { return QString(); }
};

// An area of spin boxes, one per filter index; 0 means no value. It counts its calls.
class SpinArea : public ZrFilterEditorWindow
{
public:
    SpinArea(QList<int> indexes, QWidget *parent = nullptr)
        : ZrFilterEditorWindow(parent)
        , m_indexes(std::move(indexes))
    {
        setLayout(new ZrVBoxLayout);
        // Runs over the member, because the parameter has been moved from by now.
        for (int index : m_indexes) {
            auto *spin = new QSpinBox(this);
            spin->setPrefix(QStringLiteral("Value %1: ").arg(index));
            m_spins << spin;
            addWidget(spin);
        }
    }

    // A box at 0 clears its index instead of storing 0. The base call at the end passes the filter
    // on to nested areas; without it they would not be saved.
    void save(ZrAbstractGridFilter *filter) const override
    {
        ++saves;
        for (int i = 0; i < m_indexes.size(); ++i) {
            if (m_spins.at(i)->value() != 0)
                filter->setValue(m_indexes.at(i), m_spins.at(i)->value());
            else
                filter->clearValue(m_indexes.at(i));
        }
        ZrFilterEditorWindow::save(filter);
    }

    // An index without a value reads as 0, which save() turns into clearValue() again, so loading
    // and saving leaves an absent value absent.
    void load(const ZrAbstractGridFilter *filter) override
    {
        ++loads;
        for (int i = 0; i < m_indexes.size(); ++i)
            m_spins.at(i)->setValue(filter->value(m_indexes.at(i)).toInt());
        ZrFilterEditorWindow::load(filter);
    }

    void retranslateUi() override
    {
        ++translations;
        ZrFilterEditorWindow::retranslateUi();
    }

    // These two let a test hand a range straight to the base class helpers, with the integer frame
    // fixed to hours.
    void loadFrame(QPair<int, int> range, ZrIntegerTimeFrameEdit *edit) { laodIntFrame(range, edit, ZrTimeModeHours); }
    void loadDates(const QPair<QDateTime, QDateTime> &range, ZrTimeFrameEdit *edit) { loadTimeFrameData(range, edit); }

    QSpinBox *spin(int i) const { return m_spins.at(i); }
    // Mutable because save() is const and still has to count.
    mutable int saves = 0;
    int loads = 0;
    int translations = 0;

private:
    QList<int> m_indexes;
    // Runs parallel to m_indexes: the box at position i edits the filter index at position i.
    QList<QSpinBox *> m_spins;
};

} // namespace

TEST(ZrFilterEditor, ApplyOkCancelAndResetThroughTheWindow)
{
    ZrBaseTest::application();
    PlainFilter filter;
    ZrFilterEditorWin window;
    // Without editor or filter nothing happens.
    window.accept();
    auto *editor = new SpinArea({1, 2, 3});
    editor->setTitle(QStringLiteral("Contacts"));
    window.setFilterEditor(editor);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    EXPECT_EQ(editor->translations, 1);
    EXPECT_EQ(editor->loads, 0);
    // Setting the filter on the shown window does not load the editor; the count below is still 1
    // after the first change.
    window.setFilter(&filter);
    QSignalSpy changed(&filter, &ZrAbstractGridFilter::changed);

    editor->spin(0)->setValue(4);
    editor->spin(1)->setValue(5);
    editor->spin(2)->setValue(6);
    QList<ZrToolBarButton *> buttons = window.findChildren<ZrToolBarButton *>();
    ZrToolBarButton *apply = nullptr;
    ZrToolBarButton *reset = nullptr;
    for (ZrToolBarButton *button : buttons) {
        if (button->text() == QStringLiteral("Apply"))
            apply = button;
        else if (button->text() == QStringLiteral("Reset"))
            reset = button;
    }
    ASSERT_TRUE(apply && reset);
    ZrBaseTest::screenshot(window, "DataLists/FilterWindow");
    // Three values are saved in one go, yet the filter reports a single change.
    apply->click();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(editor->loads, 1); // the change reloads the editor
    EXPECT_EQ(filter.value(2).toInt(), 5);

    // Reset empties the filter without saving the editor; the boxes return to 0 through the reload
    // that follows the change.
    reset->click();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(filter.hasConditions());
    EXPECT_EQ(editor->spin(1)->value(), 0);

    // Cancel closes without applying.
    editor->spin(1)->setValue(7);
    // Index 2 was emptied by the reset, so finding it there now would mean that the 7 had been
    // saved on cancelling.
    window.stockToolButton(ZrBaseWindow::sbCancel)->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(filter.containsValue(2));
    EXPECT_EQ(changed.count(), 2);

    window.show();
    // Entered after show(), so that a load on showing could not wipe it.
    editor->spin(1)->setValue(7);
    window.stockToolButton(ZrBaseWindow::sbOk)->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(filter.value(2).toInt(), 7);
    EXPECT_EQ(changed.count(), 3);
    // Apply and Ok saved once each; Reset and Cancel did not.
    EXPECT_EQ(editor->saves, 2);
}

TEST(ZrFilterEditor, EditorsTitleAndReplacement)
{
    ZrBaseTest::application();
    ZrFilterEditorWin window;
    ZrStatusBar *title = window.findChild<ZrStatusBar *>();
    ASSERT_TRUE(title);
    // A QPointer turns null when its object is destroyed. That shows that the window owns its
    // editor and deletes it before setFilterEditor() returns, whether another editor or null takes
    // its place.
    QPointer<SpinArea> first = new SpinArea({1});
    first->setTitle(QStringLiteral("First"));
    window.setFilterEditor(first);
    EXPECT_EQ(title->text(), QStringLiteral("First"));
    // A title changed after the editor was handed over must still reach the bar.
    first->setTitle(QStringLiteral("Renamed"));
    EXPECT_EQ(title->text(), QStringLiteral("Renamed"));
    QPointer<SpinArea> second = new SpinArea({2});
    window.setFilterEditor(second);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(second->parentWidget(), &window);
    window.setFilterEditor(nullptr);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(window.filterEditor(), nullptr);
}

TEST(ZrFilterEditor, NestedAreasAreReachedOnceEachThroughTheirNearestArea)
{
    ZrBaseTest::application();
    // An area passes a call to its nearest areas, and these pass it on. If outer called all areas
    // below it directly, innermost would be reached through outer and again through inner, and its
    // counts would be 2.
    SpinArea outer({1});
    auto *plain = new QWidget(&outer);
    auto *inner = new SpinArea({2}, plain); // below a plain widget, still a direct child area
    auto *innermost = new SpinArea({3}, inner);
    auto *sibling = new SpinArea({4}, &outer);
    PlainFilter filter;
    filter.setValue(3, 33);
    outer.load(&filter);
    outer.save(&filter);
    outer.retranslateUi();
    for (SpinArea *area : {inner, innermost, sibling}) {
        EXPECT_EQ(area->loads, 1);
        EXPECT_EQ(area->saves, 1);
        EXPECT_EQ(area->translations, 1);
    }
    EXPECT_EQ(innermost->spin(0)->value(), 33);
}

TEST(ZrFilterEditor, TimeFramesLoadedOrCleared)
{
    ZrBaseTest::application();
    SpinArea area({});
    ZrIntegerTimeFrameEdit frame;
    // The range is in seconds and the edit in hours: 3600 becomes 1 and 25200 becomes 7.
    area.loadFrame({3600, 7 * 3600}, &frame);
    double from = 0;
    double to = 0;
    EXPECT_EQ(frame.values(from, to), ZrTimeModeHours);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 7);
    EXPECT_TRUE(frame.isChecked());
    // One negative end clears both. The valid range loaded first in each round makes sure that the
    // zeros come from clearing and are not left from the round before.
    for (QPair<int, int> range : {qMakePair(-1, 7200), qMakePair(3600, -5)}) {
        area.loadFrame({3600, 7200}, &frame);
        area.loadFrame(range, &frame);
        frame.values(from, to);
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, 0);
        EXPECT_FALSE(frame.isChecked());
    }

    ZrTimeFrameEdit dates;
    const QDateTime start(QDate(2024, 3, 1), QTime(8, 0));
    // Here one valid end is enough to keep the frame checked; it takes two null ends to uncheck
    // it.
    area.loadDates({start, QDateTime()}, &dates);
    EXPECT_TRUE(dates.isChecked());
    area.loadDates({QDateTime(), QDateTime()}, &dates);
    EXPECT_FALSE(dates.isChecked());
}

namespace {

class ZrFilterEditorSettings : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        ZrBaseTest::application();
        DatabaseTest::SetUp();
        if (!HasFatalFailure())
            connectData();
    }
};

} // namespace

TEST_F(ZrFilterEditorSettings, GeometryStoredUnderItsNameOnly)
{
    const QString name = QStringLiteral("test.filter.geometry");
    ZrSettings::instance()->useSetting(name, ZrSettings::User, QString(), QString());
    {
        // The first window is gone at the end of this block, so the next one can get 420 by 310
        // from the stored text alone.
        ZrFilterEditorWin window;
        window.setGeometrySetting(name);
        window.resize(420, 310);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
        window.close();
    }
    const QString stored = ZrSettings::instance()->readString(name);
    ASSERT_FALSE(stored.isEmpty());
    {
        ZrFilterEditorWin window;
        window.setGeometrySetting(name);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
        EXPECT_EQ(window.size(), QSize(420, 310));
    }

    // An empty stored text leaves the geometry as it is; an empty name reads and writes nothing.
    ZrSettings::write(name, QString());
    {
        ZrFilterEditorWin window;
        window.setGeometrySetting(name);
        window.resize(390, 280);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
        EXPECT_EQ(window.size(), QSize(390, 280));
    }
    // Emptied again, since the window above carried the name and may have stored its geometry on
    // the way out.
    ZrSettings::write(name, QString());
    {
        ZrFilterEditorWin window;
        window.resize(380, 270);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
        window.close();
    }
    EXPECT_TRUE(ZrSettings::instance()->readString(name).isEmpty());
}
