/*
 * Drives a complete settings window from small JSON structures and checks the tree, the page
 * stack, the links and the message boxes that result. The first show or an explicit reload builds
 * the window: registered factories supply the pages, and their entries go into an item model that
 * the tree sees through a proxy. An entry's index, kept under Qt::UserRole, is also its page's
 * place in the stacked widget, so one number joins model, tree and stack. Selecting an entry, by
 * code or by a link, changes the tree's current index, and that signal switches the page.
 */
#include "ZrControlsTestSupport.h"
#include "ZrHBoxLayout.h"
#include "ZrHyperlinkLabel.h"
#include "ZrModalDriver.h"
#include "ZrModernSettingsLinkWidget.h"
#include "ZrModernSettingsWidgetBase.h"
#include "ZrModernSettingsWidgetPage.h"

#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>
#include <QTreeView>
#include <stdexcept>

namespace {

// Pages A (C1), B (C2), C (C1), D (C2); C1 has a German name, C2 is not listed.
const char *const settingsStructure = R"({
  "categories": [
    42,
    {"name": "C1", "translation": {"de_DE": "Kategorie 1", "en_US": "Category 1"}},
    {"name": "C1", "translation": {"de_DE": "ignored"}}
  ],
  "pages": [
    {"name": "A", "category": "C1", "translation": {"de_DE": "Seite A", "en_US": "Page A"}},
    {"name": "B", "category": "C2", "translation": {"en_US": "Page B"}},
    "no object",
    {"name": "skipped", "category": "C1"},
    {"name": "C", "category": "C1", "translation": {"fr_FR": "Page C"}, "categoryType": "unknown"},
    {"name": "D", "category": "C2", "translation": {"de_DE": 5}}
  ]
})";

// Text that does not parse, or whose root is no object, gives an empty object, so a typing error
// in a test's JSON shows up as an empty tree and not as a parse error.
QJsonObject structureOf(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The smallest usable settings window: it supplies the structure, the model, the proxy and the
// tree, and leaves the building and the page switching to the base class. The structure is a
// public member, so a test can exchange it and reload.
class SettingsWindow : public ZrModernSettingsWidgetBase
{
public:
    explicit SettingsWindow(const QJsonObject &structure)
        : ZrModernSettingsWidgetBase(QStringLiteral("de_DE"))
        , structure(structure)
        , model(new QStandardItemModel(this))
        , proxy(new QSortFilterProxyModel(this))
        , tree(new QTreeView(this))
    {
        proxy->setSourceModel(model);
        tree->setModel(proxy);
        tree->setHeaderHidden(true);
        tree->setFixedWidth(160);
        getContentLayout()->insertWidget(0, tree);
        // setModel gives the tree a new selection model, so this connection has to come after it.
        // Without it a selection would move in the tree while the shown page stayed the same.
        connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &ZrModernSettingsWidgetBase::onCurrentIndexChanged);
        // This only stores the factories; they run when the tree is built, and the counter shows
        // how often. Names other than these four are unknown to the window.
        for (const char *name : {"A", "B", "C", "D"})
            registerPage(QString::fromLatin1(name), [this](QString title) {
                ++created;
                auto *content = new QWidget;
                auto *rows = new QVBoxLayout(content);
                auto *label = new QLabel(QStringLiteral("Settings of %1").arg(title));
                label->setObjectName(QStringLiteral("content"));
                rows->addWidget(label);
                return CreateSettingsWidgetPage(title, content, 0);
            });
    }

    QJsonObject getSettingsStructure() override { return structure; }
    QAbstractProxyModel *getProxyModel() override { return withProxy ? proxy : nullptr; }
    QModelIndex getCurrentIndex() override { return tree->currentIndex(); }
    void onLinkClicked(int pageIndex) override { selectItemByIndex(pageIndex); }
    // Items belong to the source model while the tree works with proxy indexes, so the index is
    // mapped before it becomes current.
    void selectItem(const QModelIndex &index) override { tree->setCurrentIndex(proxy->mapFromSource(index)); }
    // When no item is found for the index, the selection stays as it is.
    void selectItemByIndex(int index) override
    {
        if (QStandardItem *item = getItemByIndex(index))
            selectItem(item->index());
    }

    // Returns 0 also when nothing is selected, because an invalid index gives an empty variant. A
    // test that expects 0 therefore cannot tell the first entry from no entry by this value alone.
    int currentEntry() const { return tree->currentIndex().data(Qt::UserRole).toInt(); }
    // Takes an entry index, as the stack holds the pages in the order of the entries. The result
    // is null for a widget of another type, and the callers here use it unchecked.
    ZrModernSettingsWidgetPage *pageAt(int index) const
    {
        return qobject_cast<ZrModernSettingsWidgetPage *>(findChild<QStackedWidget *>()->widget(index));
    }
    QList<ZrHyperlinkLabel *> linkLabelsOf(int index) const
    {
        return pageAt(index)->findChildren<ZrHyperlinkLabel *>();
    }
    // The texts come in the order in which the labels were added to the page, so a comparison with
    // a list also checks the order of the links.
    QStringList linksOf(int index) const
    {
        QStringList texts;
        for (ZrHyperlinkLabel *label : pageAt(index)->findChildren<ZrHyperlinkLabel *>())
            texts.append(label->text());
        return texts;
    }

    using ZrModernSettingsWidgetBase::addCategory;
    using ZrModernSettingsWidgetBase::addSettingPage;
    using ZrModernSettingsWidgetBase::registerCategoryType;
    using ZrModernSettingsWidgetBase::registerPage;
    using ZrModernSettingsWidgetBase::reloadSettingsTree;

    QJsonObject structure;
    QStandardItemModel *model;
    QSortFilterProxyModel *proxy;
    QTreeView *tree;
    // Set to false, it makes getProxyModel return null, which lets a test reach the base class's
    // handling of a missing proxy.
    bool withProxy = true;
    int created = 0;
};

// The texts of the message boxes the driver closed, in order.
QStringList closedBoxTexts(const ZrTest::ModalDriver &driver)
{
    QStringList texts;
    for (const ZrTest::SeenBox &box : driver.boxes())
        texts.append(box.text);
    return texts;
}

using ZrModernSettingsWidgetTest = ZrWidgetTest;

} // namespace

// Entries are numbered as the pages are read, a category just before its first page. A needs C1,
// so C1 is 0 and A is 1; B brings C2 as 2 and is 3 itself; C goes back to C1 and still gets 4.
// Index 4 is therefore row 1 below C1. The entry "skipped" has no translation and takes no number.
TEST_F(ZrModernSettingsWidgetTest, BuildsTheTreeThePagesAndTheLinksInPageOrder)
{
    SettingsWindow window(structureOf(settingsStructure));
    ZrTest::ModalDriver closer; // the category type counts only on the page that creates the category
    QSignalSpy pageChanged(&window, &ZrModernSettingsWidgetBase::activePageChanged);
    EXPECT_EQ(window.model->rowCount(), 0) << "nothing before the first show";
    window.resize(500, 300);
    window.show();

    // C1 = 0, A = 1, C2 = 2, B = 3, C = 4, D = 5.
    QStandardItemModel &model = *window.model;
    ASSERT_EQ(model.rowCount(), 2);
    QStandardItem *c1 = model.item(0);
    QStandardItem *c2 = model.item(1);
    EXPECT_EQ(c1->text(), QStringLiteral("Kategorie 1"));
    EXPECT_EQ(c2->text(), QStringLiteral("C2"));
    // The texts show the choice of the language for de_DE: A has a German title, B falls back to
    // en_US, and C, with French only, falls back to its name. D has a German entry that is a
    // number, which reads as an empty string and does not fall back.
    struct Case
    {
        QStandardItem *item;
        int index;
        const char *text;
    } cases[] = {{c1, 0, "Kategorie 1"}, {c1->child(0), 1, "Seite A"}, {c2, 2, "C2"},
                 {c2->child(0), 3, "Page B"}, {c1->child(1), 4, "C"}, {c2->child(1), 5, ""}};
    for (const Case &c : cases) {
        ASSERT_TRUE(c.item) << c.text;
        EXPECT_EQ(c.item->data(Qt::UserRole).toInt(), c.index) << c.text;
        EXPECT_EQ(c.item->text(), QString::fromUtf8(c.text)) << c.index;
        // Comparing the whole set of flags also rules out editing, dragging and dropping.
        EXPECT_EQ(c.item->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    EXPECT_EQ(window.pageAt(1)->getTitleBarTitle(), QStringLiteral("Kategorie 1 \u00bb Seite A"));
    EXPECT_EQ(window.pageAt(0)->getTitleBarTitle(), QStringLiteral("Kategorie 1"));
    EXPECT_EQ(window.linksOf(0), (QStringList {QStringLiteral("Seite A"), QStringLiteral("C")}));
    EXPECT_EQ(window.linksOf(2), (QStringList {QStringLiteral("Page B"), QString()}));

    // The first entry, a category, is shown first, its links laid out beside the tree.
    EXPECT_EQ(window.currentEntry(), 0);
    ASSERT_GE(pageChanged.count(), 1);
    // The signal carries the page name, and a category reports an empty one.
    EXPECT_EQ(pageChanged.last().at(0).toString(), QString());
    const QList<ZrHyperlinkLabel *> links = window.linkLabelsOf(0);
    ASSERT_EQ(links.size(), 2);
    // The geometry checks below need a finished layout, and the picture needs painted widgets, so
    // the test first waits for the last link to have a visible area.
    ASSERT_TRUE(QTest::qWaitFor([&] { return links.at(1)->isVisible() && !links.at(1)->visibleRegion().isEmpty(); },
                                10000));
    QStackedWidget *stack = window.findChild<QStackedWidget *>();
    EXPECT_EQ(window.tree->geometry().topLeft(), QPoint(7, 7));
    EXPECT_EQ(window.tree->height(), stack->height());
    EXPECT_LT(window.tree->geometry().right(), stack->geometry().left());
    EXPECT_GE(stack->width(), 300);
    EXPECT_LT(links.at(0)->mapTo(&window, QPoint()).y(), links.at(1)->mapTo(&window, QPoint()).y());
    grab(window, "Settings/SettingsWindow");
    EXPECT_TRUE(closedBoxTexts(closer).isEmpty());

    // The spy has to exist before the link is followed, as the page reports its activation while
    // the selection changes.
    QSignalSpy activated(window.pageAt(4), &ZrMainWindow::activated);
    // Stands in for a click on the second link of C1. It leads through onLinkClicked(4) to
    // selectItemByIndex, and the changed tree selection then brings up page C.
    links.at(1)->linkActivated(QString());
    EXPECT_EQ(window.currentEntry(), 4);
    EXPECT_EQ(pageChanged.last().at(0).toString(), QStringLiteral("C"));
    EXPECT_EQ(window.getActivePageName(), QStringLiteral("C"));
    EXPECT_EQ(activated.count(), 1);
    QLabel *content = window.pageAt(4)->findChild<QLabel *>(QStringLiteral("content"));
    ASSERT_TRUE(content);
    ASSERT_TRUE(QTest::qWaitFor([&] { return content->isVisible() && !content->visibleRegion().isEmpty(); }, 10000));
    EXPECT_EQ(content->text(), QStringLiteral("Settings of C"));
    grab(window, "Settings/SettingsWindowPage");
}

// The entries are C1 = 0, A = 1, C2 = 2, B = 3 and the second B = 4, so "B" has to give 3. A
// category name, an unknown name and an empty one all end at entry 0, where no page name is
// active. The empty translation objects are enough for a page to count.
TEST_F(ZrModernSettingsWidgetTest, InitialPageSelectsTheFirstPageOfThatName)
{
    const char *duplicated = R"({"categories": [], "pages": [
        {"name": "A", "category": "C1", "translation": {}},
        {"name": "B", "category": "C2", "translation": {}},
        {"name": "B", "category": "C1", "translation": {}}]})";
    struct Case
    {
        const char *initial;
        int expected;
    } cases[] = {{"B", 3}, {"A", 1}, {"C1", 0}, {"missing", 0}, {"", 0}};
    for (const Case &c : cases) {
        SettingsWindow window(structureOf(duplicated));
        // The initial page has to be set before show, because the first show builds the tree and
        // selects the entry.
        window.setInitialPage(QString::fromUtf8(c.initial));
        window.show();
        EXPECT_EQ(window.currentEntry(), c.expected) << c.initial;
        EXPECT_EQ(window.created, 3) << "the same factory for both pages named B";
        EXPECT_EQ(window.getActivePageName(), c.expected == 0 ? QString() : QString::fromUtf8(c.initial)) << c.initial;
    }
}

TEST_F(ZrModernSettingsWidgetTest, UndefinedCategoryTypesAndPagesAreReported)
{
    const char *structure = R"({"categories": [], "pages": [
        {"name": "A", "category": "X", "translation": {}, "categoryType": "fancy"},
        {"name": "B", "category": "X", "translation": {}, "categoryType": "fancy"},
        {"name": "Z", "category": "Y", "translation": {}}]})";
    SettingsWindow window(structureOf(structure));
    ZrTest::ModalDriver closer;
    window.show();
    const QString category = QStringLiteral("The category \"X\" is not defined in the structure definition file.");
    // X is reported twice: its type has no factory, so A does not create the category, and B finds
    // it missing again. Y has no type of its own and is created before Z turns out to be unknown.
    EXPECT_EQ(closedBoxTexts(closer), (QStringList {category, category,
                                          QStringLiteral("The page \"Z\" is not defined in the structure definition file.")}));
    ASSERT_EQ(window.model->rowCount(), 1) << "the category of an unknown page is created all the same";
    EXPECT_EQ(window.model->item(0)->text(), QStringLiteral("Y"));
    EXPECT_EQ(window.model->item(0)->rowCount(), 0);

    // A second registration replaces the first; a structure without both arrays builds nothing.
    int replaced = 0;
    window.registerCategoryType(QStringLiteral("fancy"), [&](QString name) {
        ++replaced;
        return ZrModernSettingsWidgetBase::CreateSettingsWidgetPage(name, new ZrModernSettingsLinkWidget, 1);
    });
    window.registerPage(QStringLiteral("A"), [&](QString name) {
        ++replaced;
        return new ZrModernSettingsWidgetPage(name);
    });
    window.reloadSettingsTree();
    // One call is for category X and one for page A. B finds X already there and still comes from
    // the constructor's factory, which makes the single created page below.
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(window.created, 1);
    // Three boxes come from the first build and one from the reload, so X is no longer reported.
    EXPECT_EQ(closedBoxTexts(closer).size(), 4) << "Z is still unknown";
    EXPECT_EQ(window.linksOf(0), (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
    // The "categories" array is missing here. The old entries have to go even though no new ones
    // follow.
    window.structure = structureOf(R"({"pages": []})");
    window.reloadSettingsTree();
    EXPECT_EQ(window.model->rowCount(), 0);
}

// The selection is restored by position and not by name. C was row 1 below C1, and after the
// reload that row holds B, with C1 = 0, D = 1 and B = 2.
TEST_F(ZrModernSettingsWidgetTest, ReloadFindsTheEntryByRowAndColumn)
{
    SettingsWindow window(structureOf(settingsStructure));
    window.show();
    window.selectItemByIndex(4); // C, second row under C1
    const int pagesBefore = window.findChild<QStackedWidget *>()->count();

    window.structure = structureOf(R"({"categories": [], "pages": [
        {"name": "D", "category": "C1", "translation": {}},
        {"name": "B", "category": "C1", "translation": {}}]})");
    window.reloadSettingsTree();
    EXPECT_EQ(pagesBefore, 6);
    // Category C1 and its two pages; the six pages of the first build have to leave the stack, or
    // the new indexes would not match it.
    EXPECT_EQ(window.findChild<QStackedWidget *>()->count(), 3);
    EXPECT_EQ(window.currentEntry(), 2);
    EXPECT_EQ(window.getActivePageName(), QStringLiteral("B"));
    EXPECT_EQ(window.linksOf(0), (QStringList {QStringLiteral("D"), QStringLiteral("B")}));
}

TEST_F(ZrModernSettingsWidgetTest, MisuseIsRefusedWithoutACrash)
{
    SettingsWindow window(structureOf(R"({"categories": [], "pages": []})"));
    window.withProxy = false;
    // Returns the text of the exception, or an empty string if none was thrown. The page lives on
    // the stack, which works because the call is refused before the window takes the page over.
    auto message = [&] {
        ZrModernSettingsWidgetPage page(QStringLiteral("P"));
        try {
            window.addCategory(&page);
        } catch (const std::runtime_error &error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    };
    EXPECT_EQ(message(), QStringLiteral("Proxy is null"));
    window.reloadSettingsTree(); // returns quietly
    window.withProxy = true;
    QStringListModel list;
    // A string list model is a valid source for the proxy but no QStandardItemModel, so the window
    // cannot put its items into it.
    window.proxy->setSourceModel(&list);
    EXPECT_EQ(message(), QStringLiteral("Model is null"));
    // The calls below need the real model again.
    window.proxy->setSourceModel(window.model);

    // A category page without a link widget gets no links; unknown category indexes add nothing.
    const int category = window.addCategory(new ZrModernSettingsWidgetPage(QStringLiteral("Plain")));
    EXPECT_EQ(category, 0);
    // Categories and pages share one numbering, so the first page after category 0 is 1.
    const int page = window.addSettingPage(category, new ZrModernSettingsWidgetPage(QStringLiteral("Child")));
    EXPECT_EQ(page, 1);
    EXPECT_EQ(window.pageAt(1)->getTitleBarTitle(), QStringLiteral("Plain \u00bb Child"));
    ZrModernSettingsWidgetPage orphan(QStringLiteral("Orphan"));
    EXPECT_EQ(window.addSettingPage(7, &orphan), -1);
    // Index 1 exists but belongs to a page, and a page cannot take pages below it. The orphan
    // stays with the test in both calls, as the count of 2 confirms.
    EXPECT_EQ(window.addSettingPage(page, &orphan), -1);
    EXPECT_EQ(window.findChild<QStackedWidget *>()->count(), 2);
}
