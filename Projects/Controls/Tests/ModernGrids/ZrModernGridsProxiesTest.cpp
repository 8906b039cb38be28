/*
 * Tests how column specs reach real views, how the locale-aware proxy filters and sorts, and how
 * the extension reports filter changes made through it. For the views, specs are stacked on a
 * source model, and ItemViewColumnDefaults reads the result to hide, resize and sort columns. The
 * proxy tests store typed values and filter with text as a German user would type it. The
 * extension forwards its setters to the proxy and signals only changes made through itself, so the
 * test drives both objects and compares one ordered log.
 */
#include "ZrModernGridsTestSupport.h"

#include "ZrModernGridsDataSpecs.h"
#include "ZrModernGridsItemViewColumnDefaults.h"
#include "ZrModernGridsLocaleAwareSortFilterProxyModel.h"
#include "ZrModernGridsObservableSortFilterProxyModelExtension.h"

#include <QDateTime>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeView>

using namespace ZrModernGrids;
using namespace ZrGridsTest;

namespace {

// A header of n columns whose specs come from the case.
QAbstractItemModel *withSpecs(QStandardItemModel &source, const QList<std::shared_ptr<Model>> &specs)
{
    // Each spec wraps the result of the one before, so the returned model is the outermost layer
    // and still depends on the source. With no specs the source itself is returned.
    QAbstractItemModel *model = &source;
    for (int column = 0; column < specs.size(); ++column)
        model = specs.at(column)->model(column, model);
    return model;
}

} // namespace

TEST_F(ZrModernGridsTest, ColumnDefaultsHideResizeAndSort)
{
    struct Case
    {
        const char *name;
        QList<std::shared_ptr<Model>> specs;
        std::vector<bool> hidden;
        std::vector<int> widths;
        // The expected sort calls in column order. A model without any default order still gets
        // one call, for column 0 ascending.
        QList<QPair<int, Qt::SortOrder>> sorts;
    } cases[] = {
        {"no defaults", {IdentityModel(), IdentityModel(), IdentityModel(), IdentityModel()},
         {false, false, false, false}, {77, 77, 77, 77}, {{0, Qt::AscendingOrder}}},
        {"hidden and widths", {Hidden(), Resized(0), Column({Hidden(), Resized(55)}), IdentityModel()},
         {true, false, true, false}, {77, 0, 55, 77}, {{0, Qt::AscendingOrder}}},
        {"orders in columns 1 and 3", {IdentityModel(), DefaultSorted(Qt::DescendingOrder), IdentityModel(), DefaultSorted()},
         {false, false, false, false}, {77, 77, 77, 77},
         {{1, Qt::DescendingOrder}, {3, Qt::AscendingOrder}}},
        {"no columns", {}, {}, {}, {{0, Qt::AscendingOrder}}},
    };
    for (const Case &c : cases) {
        QStandardItemModel source(2, c.specs.size());
        QAbstractItemModel *model = withSpecs(source, c.specs);
        QTableView view;
        view.setModel(model);
        QHeaderView *header = view.horizontalHeader();
        // Without this the header could enlarge the column that asks for width 0 to its own
        // minimum.
        header->setMinimumSectionSize(0);
        if (c.specs.size() == 4)
            header->hideSection(3); // never unhidden by the defaults
        QList<QPair<int, Qt::SortOrder>> sorts;
        // The width 77 goes to columns without a width of their own. This overload hands the sort
        // orders to the callback, so several columns can ask for one: descending for column 1,
        // then ascending for column 3.
        ItemViewColumnDefaults(model, 77).applyTo(header, [&](int column, Qt::SortOrder order) {
            sorts.append({column, order});
        });
        EXPECT_EQ(sorts, c.sorts) << c.name;
        for (int column = 0; column < c.specs.size(); ++column) {
            // Column 3 was hidden by hand above, so it is expected to be hidden whatever the case
            // says.
            EXPECT_EQ(header->isSectionHidden(column), c.hidden.at(column) || column == 3) << c.name << column;
            // Qt reports size 0 for a hidden section, so it has to be shown before its width can
            // be read. Column 2 of the second case is hidden and still has 55 waiting.
            header->showSection(column); // hidden sections are resized too
            EXPECT_EQ(header->sectionSize(column), c.widths.at(column)) << c.name << column;
        }
    }
}

TEST_F(ZrModernGridsTest, ColumnDefaultsOnTableAndTreeViews)
{
    // Only column 2 gets items, holding "0", "1" and "2" in ascending order, so that a descending
    // sort is visible in the source.
    QStandardItemModel source(3, 3);
    for (int row = 0; row < 3; ++row)
        source.setItem(row, 2, new QStandardItem(QString::number(row)));
    QAbstractItemModel *model = withSpecs(source, {Resized(40), Hidden(), DefaultSorted(Qt::DescendingOrder)});
    QTableView table;
    table.setModel(model);
    // Given a view instead of a header, the defaults do the sorting themselves and also set the
    // sort indicator.
    ItemViewColumnDefaults(model, 70).applyTo(&table);
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_TRUE(table.isColumnHidden(1));
    EXPECT_EQ(table.columnWidth(0), 40);
    EXPECT_EQ(table.columnWidth(2), 70);

    QTreeView tree;
    tree.setModel(model);
    ItemViewColumnDefaults(model, 70).applyTo(&tree);
    EXPECT_EQ(tree.header()->sortIndicatorSection(), 2);
    EXPECT_TRUE(tree.isColumnHidden(1));
    EXPECT_EQ(tree.columnWidth(0), 40);
    // Read from the source, not from the wrapped model: the sort went through the spec layers and
    // reordered the original rows.
    EXPECT_EQ(column(source, Qt::DisplayRole, 2), QStringList({"2", "1", "0"}));
}

TEST_F(ZrModernGridsTest, LocaleAwareProxyFiltersTheTextUsersSee)
{
    const QDateTime when(QDate(2026, 12, 13), QTime(14, 5));
    const QLocale german(QLocale::German, QLocale::Germany);
    QStandardItemModel source(0, 2);
    // Doubles, a date, a string and an integer are stored with their types, because the filter
    // text depends on the type: 2.5 is matched as "2,5", while the string "Text 2.5" is matched as
    // it stands.
    const QList<QVariant> values = {2.5, 123456.0, when, QString("Text 2.5"), 7};
    for (const QVariant &value : values) {
        auto *cell = new QStandardItem;
        cell->setData(value, Qt::DisplayRole);
        source.appendRow({cell, new QStandardItem("second")});
    }
    LocaleAwareSortFilterProxyModel proxy(german, nullptr);
    proxy.setSourceModel(&source);
    const auto contract = ZrTest::expectModelContract(&proxy);
    EXPECT_EQ(proxy.objectName(), "class ZrModernGrids::LocaleAwareSortFilterProxyModel");
    EXPECT_TRUE(proxy.isSortLocaleAware());
    EXPECT_EQ(proxy.sortCaseSensitivity(), Qt::CaseInsensitive);
    EXPECT_EQ(proxy.filterCaseSensitivity(), Qt::CaseInsensitive);
    proxy.setFilterKeyColumn(0);

    const QString narrow = german.toString(when, QLocale::NarrowFormat);
    struct Case
    {
        // Numbers are matched with the German decimal comma but without group separators, so
        // "123456" is found and "123.456" is not. A date is matched in the locale's narrow format;
        // its ISO form, 2026-12-13, finds nothing.
        QString filter;
        QStringList shown;
    } cases[] = {
        {"2,5", {"2.5"}},
        {"2.5", {"Text 2.5"}},
        {"123456", {"123456"}},
        {"123.456", {}},
        {narrow, {QVariant(when).toString()}},
        {when.toString(Qt::ISODate).left(10), {}},
        {"TEXT", {"Text 2.5"}},
        {"", {"2.5", "123456", QVariant(when).toString(), "Text 2.5", "7"}},
    };
    for (const Case &c : cases) {
        proxy.setFilterFixedString(c.filter);
        // Collects the source's plain text for the accepted rows, so the expected value is "2.5"
        // even where the filter was "2,5".
        QStringList shown;
        for (int row = 0; row < proxy.rowCount(); ++row)
            shown.append(proxy.mapToSource(proxy.index(row, 0)).data().toString());
        EXPECT_EQ(shown, c.shown) << c.filter.toStdString();
    }

    // This text is only in column 1, while the filter still looks at column 0.
    proxy.setFilterFixedString("second");
    EXPECT_EQ(proxy.rowCount(), 0);
    // In Qt, -1 makes the filter look at all columns, so each of the five rows matches through its
    // second cell.
    proxy.setFilterKeyColumn(-1);
    EXPECT_EQ(proxy.rowCount(), 5);
    // The source has no column 2, so a filter with text accepts no row, whereas the empty filter
    // set next accepts all five.
    proxy.setFilterKeyColumn(2);
    EXPECT_EQ(proxy.rowCount(), 0);
    proxy.setFilterFixedString("");
    EXPECT_EQ(proxy.rowCount(), 5);
}

TEST_F(ZrModernGridsTest, LocaleAwareProxySortsCaseInsensitively)
{
    QStandardItemModel source;
    // Lower case only: how case compares is the collation of the process's locale.
    for (const char *text : {"b", "c", "a", "b"})
        source.appendRow(new QStandardItem(text));
    LocaleAwareSortFilterProxyModel proxy(QLocale(QLocale::German, QLocale::Germany), nullptr);
    proxy.setSourceModel(&source);
    const auto contract = ZrTest::expectModelContract(&proxy);
    proxy.sort(0);
    EXPECT_EQ(column(proxy).join(""), "abbc");
    // Added after the sort and still expected in its sorted place between "a" and "b", so the
    // proxy keeps itself sorted.
    source.appendRow(new QStandardItem("a0"));
    EXPECT_EQ(column(proxy).join(" "), "a a0 b b c");

    // Without a locale the proxy keeps Qt's sorting defaults and gets no object name, but
    // filtering ignores case here too.
    LocaleAwareSortFilterProxyModel plain;
    EXPECT_TRUE(plain.objectName().isEmpty());
    EXPECT_FALSE(plain.isSortLocaleAware());
    EXPECT_EQ(plain.sortCaseSensitivity(), Qt::CaseSensitive);
    EXPECT_EQ(plain.filterCaseSensitivity(), Qt::CaseInsensitive);
}

TEST_F(ZrModernGridsTest, ObservableExtensionAnnouncesFilterChanges)
{
    QStandardItemModel source;
    for (const char *text : {"alpha", "beta"})
        source.appendRow(new QStandardItem(text));
    LocaleAwareSortFilterProxyModel proxy(QLocale::c(), nullptr);
    proxy.setSourceModel(&source);
    ObservableSortFilterProxyModelExtension extension(&proxy, &proxy);
    QStringList log;
    QObject::connect(&extension, &ObservableSortFilterProxyModelExtension::filterRegExpChanged,
                     [&](const QRegExp &regExp) { log.append("regexp " + regExp.pattern()); });
    QObject::connect(&extension, &ObservableSortFilterProxyModelExtension::filterFixedStringChanged,
                     [&](const QString &text) { log.append("fixed " + text); });
    QObject::connect(&extension, &ObservableSortFilterProxyModelExtension::filterActiveChanged,
                     [&](bool active) { log.append(active ? "active" : "inactive"); });

    extension.setFilterFixedString("al");
    // The same text again is no change, so the log below holds one set of signals and not two.
    extension.setFilterFixedString("al");
    EXPECT_EQ(log, QStringList({"regexp al", "fixed al", "active"}));
    EXPECT_EQ(proxy.rowCount(), 1);
    EXPECT_TRUE(extension.filterActive());
    EXPECT_TRUE(extension.property("filterActive").toBool());

    log.clear();
    // The pattern is still "al" but the syntax differs from the fixed string set before, which
    // counts as a change. No fixed-string signal is sent, and "active" is announced again although
    // the filter was active already.
    extension.setFilterRegExp(QRegExp("al", Qt::CaseInsensitive, QRegExp::RegExp));
    extension.setFilterRegExp(QRegExp("al", Qt::CaseInsensitive, QRegExp::RegExp));
    EXPECT_EQ(log, QStringList({"regexp al", "active"}));
    log.clear();
    // Going back to the fixed string changes the syntax once more, so all three signals follow
    // although the text is the same.
    extension.setFilterFixedString("al");
    EXPECT_EQ(log, QStringList({"regexp al", "fixed al", "active"}));
    EXPECT_EQ(proxy.filterRegExp().patternSyntax(), QRegExp::FixedString);
    log.clear();
    // An empty pattern counts as no filter: the state turns inactive and both rows return. The log
    // entries end in a space because the text after it is empty.
    extension.setFilterFixedString("");
    EXPECT_EQ(log, QStringList({"regexp ", "fixed ", "inactive"}));
    EXPECT_EQ(proxy.rowCount(), 2);

    // Properties and setters read and write the proxy; direct changes of the proxy are not announced.
    EXPECT_TRUE(extension.setProperty("sortRole", Qt::UserRole));
    EXPECT_EQ(proxy.sortRole(), int(Qt::UserRole));
    extension.setFilterKeyColumn(3);
    EXPECT_EQ(extension.property("filterKeyColumn").toInt(), 3);
    extension.setSortLocaleAware(false);
    EXPECT_FALSE(extension.property("isSortLocaleAware").toBool());
    extension.setDynamicSortFilter(false);
    EXPECT_FALSE(proxy.dynamicSortFilter());
    extension.setFilterCaseSensitivity(Qt::CaseSensitive);
    EXPECT_EQ(extension.filterCaseSensitivity(), Qt::CaseSensitive);
    // Sorted on the proxy directly; the extension's getters still give the current values.
    proxy.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(extension.sortColumn(), 0);
    EXPECT_EQ(extension.sortOrder(), Qt::DescendingOrder);
    log.clear();
    proxy.setFilterFixedString("x");
    EXPECT_TRUE(log.isEmpty());
}
