/*
 * Checks the tool bar that searches an item view, along with the combo box that picks the column
 * to search. A caption model turns the header of a source model into rows, and the combo box puts
 * "All" in front of them, can narrow them by a header role, and reports the choice as a source
 * column. An extension turns that choice into a list of header attributes. The tool bar tests
 * combine these with a proxy filter and a table view, so typing a text or choosing a column can be
 * followed down to the rows that remain.
 */
#include "ZrControlsTestSupport.h"
#include "ZrHeaderCaptionItemModel.h"
#include "ZrHeaderSelectionComboBox.h"
#include "ZrHeaderSelectionComboBoxAttributesChangedExtension.h"
#include "ZrItemTableView.h"
#include "ZrItemViewToolbar.h"
#include "ZrModelContract.h"
#include "ZrSearchInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>
#include <QToolBar>

namespace ItemViewToolbarTests {

const int TargetRole = Qt::UserRole + 50;
const int AttributeRole = Qt::UserRole + 51;

// Name, City, Zip; City and Zip carry the target role; attributes 4, 0 (none) and 7.
void fill(QStandardItemModel &model)
{
    model.clear();
    model.setHorizontalHeaderLabels({"Name", "City", "Zip"});
    const QStringList rows[] = {{"Ann", "Paris", "75001"}, {"Bob", "Berlin", "10115"}, {"Cid", "Bern", "3011"}};
    for (const QStringList &row : rows)
        model.appendRow({new QStandardItem(row[0]), new QStandardItem(row[1]), new QStandardItem(row[2])});
    model.setHeaderData(1, Qt::Horizontal, true, TargetRole);
    model.setHeaderData(2, Qt::Horizontal, true, TargetRole);
    // City gets no attribute on purpose: reading it as a number gives 0, which the attribute test
    // expects in its lists.
    model.setHeaderData(0, Qt::Horizontal, 4, AttributeRole);
    model.setHeaderData(2, Qt::Horizontal, 7, AttributeRole);
}

// Lists the rows of the combo box's own model, so the leading "All" is counted as well.
QStringList entries(const ZrHeaderSelectionComboBox &comboBox)
{
    QStringList result;
    for (int row = 0; row < comboBox.model()->rowCount(); ++row)
        result << comboBox.model()->index(row, 0).data().toString();
    return result;
}

using HeaderSelectionTest = ZrWidgetTest;

TEST_F(HeaderSelectionTest, ListsTheCaptionsAndReportsTheChosenSourceColumn)
{
    QStandardItemModel model;
    fill(model);
    ZrHeaderSelectionComboBox all(&model, nullptr);
    ZrHeaderSelectionComboBox targets(TargetRole, &model, nullptr);
    EXPECT_EQ(entries(all), QStringList({"All", "Name", "City", "Zip"}));
    EXPECT_EQ(entries(targets), QStringList({"All", "City", "Zip"}));

    QSignalSpy keys(&all, &ZrHeaderSelectionComboBox::keyColumnChanged);
    // Entry 2 is City, which is source column 1 since "All" takes the first place. Going back to
    // "All" reports -1, meaning no particular column.
    all.setCurrentIndex(2);
    all.setCurrentIndex(0);
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 1);
    EXPECT_EQ(keys.at(1).at(0).toInt(), -1);

    // Zip is source column 2, whatever its place in the filtered list.
    targets.setCurrentIndex(2);
    EXPECT_EQ(targets.keyColumn(), 2);
    EXPECT_EQ(targets.property("keyColumn").toInt(), 2);

    all.setCurrentIndex(3);
    keys.clear();
    // The new column shifts the ones behind it, so the old choice no longer fits. The combo box
    // falls back to "All" and reports -1, then lists five entries: "All" and four columns.
    model.insertColumn(1);
    EXPECT_EQ(all.currentIndex(), 0);
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_EQ(keys.last().at(0).toInt(), -1);
    EXPECT_EQ(entries(all).size(), 5);

    QStandardItemModel empty;
    // Watches the combo box's first model: it has to be gone as soon as another source is set, so
    // that replaced models do not pile up.
    QPointer<QAbstractItemModel> first = all.model();
    all.setSource(&empty);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(entries(all), QStringList({"All"}));
}

TEST_F(HeaderSelectionTest, CaptionModelFollowsTheSourceColumns)
{
    QStandardItemModel model;
    fill(model);
    ZrHeaderCaptionItemModel captions(&model, nullptr);
    // Kept in a variable so that it lives until the end of the test, through the column changes
    // below.
    const auto contract = ZrTest::expectModelContract(&captions);
    EXPECT_EQ(captions.rowCount(), 3);
    EXPECT_EQ(captions.index(1, 0).data().toString(), "City");
    // The captions form a flat list, so a caption has no rows beneath it.
    EXPECT_EQ(captions.rowCount(captions.index(0, 0)), 0);
    // The header becomes Id, Name, City, Zip; removing column 3 then takes away Zip. Three
    // captions are left, as before, but the first one has changed.
    model.insertColumn(0);
    model.setHeaderData(0, Qt::Horizontal, "Id");
    model.removeColumn(3);
    EXPECT_EQ(captions.rowCount(), 3);
    EXPECT_EQ(captions.index(0, 0).data().toString(), "Id");
}

TEST_F(HeaderSelectionTest, AttributesOfAllColumnsOrOfTheChosenOne)
{
    QStandardItemModel model;
    fill(model);
    for (bool withRole : {false, true}) {
        ZrHeaderSelectionComboBox comboBox(nullptr);
        withRole ? comboBox.setSource(TargetRole, &model) : comboBox.setSource(&model);
        QList<QList<int>> forwarded;
        ZrHeaderSelectionComboBoxAttributesChangedExtension extension(
            AttributeRole, &comboBox, [&](const QList<int> &attributes) { forwarded << attributes; }, nullptr);
        QSignalSpy changed(&extension, &ZrHeaderSelectionComboBoxAttributesChangedExtension::attributesChanged);
        // With "All" chosen, the listed columns are collected in order: 4, 0, 7 without a filter,
        // and only City and Zip, 0 and 7, with it.
        extension.initalitzeAttributes();
        // The last entry is Zip in both passes, whether it stands at index 3 or at index 2 in the
        // filtered list.
        comboBox.setCurrentIndex(comboBox.model()->rowCount() - 1);
        ASSERT_EQ(forwarded.size(), 2);
        EXPECT_EQ(forwarded.at(0), withRole ? QList<int>({0, 7}) : QList<int>({4, 0, 7}));
        // Zip's attribute, also through the role filter.
        EXPECT_EQ(forwarded.at(1), QList<int>({7}));
        // The signal has to fire as often as the callback: once for the initial attributes and
        // once for the choice.
        EXPECT_EQ(changed.count(), 2);
    }
}

// A table of people behind a filter proxy, with its tool bar.
class ToolbarTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        fill(model);
        proxy.setSourceModel(&model);
        // -1 makes the proxy match against every column, in line with "All" as the starting choice
        // of the combo box.
        proxy.setFilterKeyColumn(-1);
        view.setModel(&proxy);
    }

    void type(ZrItemViewToolbar &bar, const QString &text)
    {
        auto *edit = bar.findChild<ZrSearchInput *>()->findChild<QLineEdit *>();
        // The spy has to exist before the text is set, otherwise a signal sent at once would be
        // lost. If none has come yet, the helper waits up to five seconds.
        QSignalSpy changed(&bar, &ZrItemViewToolbar::filterChanged);
        edit->setText(text);
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(changed.count() > 0 || changed.wait(5000));
    }

    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex &index : view.selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    }

    QStandardItemModel model;
    QSortFilterProxyModel proxy;
    ZrItemTableView view;
};

TEST_F(ToolbarTest, InMemorySearchFiltersTheChosenColumn)
{
    ZrItemViewToolbar bar(&view, nullptr);
    bar.focusSearch();
    bar.addInMemorySearch(&proxy, TargetRole);
    QSignalSpy terms(&bar, &ZrItemViewToolbar::searchTermChanged);
    QSignalSpy active(&bar, &ZrItemViewToolbar::filterActivated);

    // All columns are searched, and "Ber" matches Berlin and Bern, so Bob and Cid remain.
    type(bar, "Ber");
    EXPECT_EQ(terms.count(), 1);
    EXPECT_EQ(proxy.rowCount(), 2);
    ASSERT_FALSE(active.isEmpty());
    EXPECT_TRUE(active.last().at(0).toBool());
    // Nothing was selected: the first row became current.
    EXPECT_TRUE(view.currentIndex().isValid());

    // Zip (source column 2) searched, not the second listed column.
    auto *comboBox = bar.findChild<ZrHeaderSelectionComboBox *>();
    comboBox->setCurrentIndex(2);
    EXPECT_EQ(proxy.filterKeyColumn(), 2);
    // Only Ann's zip code 75001 contains "75", so one row is left.
    type(bar, "75");
    EXPECT_EQ(proxy.rowCount(), 1);

    type(bar, "");
    EXPECT_FALSE(active.last().at(0).toBool());
    EXPECT_EQ(proxy.rowCount(), 3);
}

TEST_F(ToolbarTest, AHiddenSelectedRowLeavesNoSelection)
{
    ZrItemViewToolbar bar(&view, nullptr);
    bar.addInMemorySearch(&proxy, std::nullopt);
    // Ann is selected, and "Ber" then filters her out. The selection must end up empty instead of
    // jumping to one of the rows that remain.
    view.selectIndexes({proxy.index(0, 0)});
    type(bar, "Ber");
    EXPECT_TRUE(selectedRows().isEmpty());

    // The view now shows the source model directly; the combo box still offers "All" and the three
    // columns.
    view.setModel(&model);
    EXPECT_EQ(entries(*bar.findChild<ZrHeaderSelectionComboBox *>()).size(), 4);
}

TEST_F(ToolbarTest, SearchTargetsAndCentreSizes)
{
    for (bool doubled : {false, true}) {
        if (doubled)
            useDoubleDpi();
        // The expected pixel sizes scale with the resolution: a height of 25 becomes 50, a spacing
        // of 7 becomes 14 and a width of 23 becomes 46.
        const int factor = doubled ? 2 : 1;
        ZrItemViewToolbar bar(&view, nullptr);
        QStandardItemModel targets;
        targets.appendColumn({new QStandardItem("a"), new QStandardItem("b"), new QStandardItem("c")});
        bar.addSearchWithTargets(&targets);
        QSignalSpy target(&bar, &ZrItemViewToolbar::searchTargetChanged);
        bar.findChild<QComboBox *>()->setCurrentIndex(2);
        ASSERT_EQ(target.count(), 1);
        // The signal carries an index of the caller's own target model, so the receiver can use it
        // there without converting it.
        EXPECT_EQ(target.at(0).at(0).toModelIndex(), targets.index(2, 0));

        auto *centre = bar.findChild<QToolBar *>();
        EXPECT_EQ(centre->height(), 25 * factor);
        EXPECT_TRUE(centre->styleSheet().contains(QString("spacing: %1px").arg(7 * factor)));
        EXPECT_TRUE(centre->styleSheet().contains(QString("max-width: %1px").arg(23 * factor)));
        // The tool bar is the parent of both actions, so they are deleted with it at the end of
        // each pass.
        bar.addActionAtCenter(new QAction("Centre", &bar));
        bar.addActionAtStart(new QAction("Start", &bar));
        bar.resize(500, 40);
        bar.show();
        grab(bar, doubled ? "ItemViews/ItemViewToolbar@2x" : "ItemViews/ItemViewToolbar");
    }
}

} // namespace ItemViewToolbarTests
