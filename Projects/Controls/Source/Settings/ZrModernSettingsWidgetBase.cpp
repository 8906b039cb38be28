/*
 * Turns a JSON structure into a two-level navigation tree and a stack of pages, joined by one
 * running number. That number is a page's position in the stack, the Qt::UserRole data of its tree
 * item and the id of its link on the category page. The concrete window registers its factories
 * before the first show, which triggers the build. From then on a selection in the view arrives at
 * onCurrentIndexChanged(), which reads the number and switches the stack. A reload empties model,
 * stack and maps together, because they are valid only as a set.
 */
#include "ZrModernSettingsWidgetBase.h"

#include "ZrEmbeddedScrollWidget.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLogger.h"
#include "ZrModernSettingsLinkWidget.h"
#include "ZrModernSettingsWidgetPage.h"
#include "ZrScrollArea.h"
#include "ZrStackedWidget.h"
#include "ZrVBoxLayout.h"
#include "ZrWidgetFirstShownExtension.h"

#include <QAbstractProxyModel>
#include <QBoxLayout>
#include <QMessageBox>
#include <QScrollBar>
#include <QStandardItemModel>
#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

namespace {

// The translation for the language, else for "en_US", else the identifier; a value that is no
// string gives an empty name.
QString displayName(const QJsonObject &translation, const QString &language, const QString &identifier)
{
    if (translation.contains(language))
        return translation.value(language).toString();
    if (translation.contains(QStringLiteral("en_US")))
        return translation.value(QStringLiteral("en_US")).toString();
    return identifier;
}

QStandardItemModel *sourceModelOf(QAbstractProxyModel *proxy)
{
    return proxy ? qobject_cast<QStandardItemModel *>(proxy->sourceModel()) : nullptr;
}

// The link widget inside the page's scroll widget, or null for a page built otherwise.
ZrModernSettingsLinkWidget *linkWidgetOf(QWidget *page)
{
    // Each step passes a null on, so the single test below covers a page of another type, content
    // without the scroll widget and a scroll widget that holds something else.
    auto *settingsPage = qobject_cast<ZrModernSettingsWidgetPage *>(page);
    auto *scroll = settingsPage ? qobject_cast<ZrEmbeddedScrollWidget *>(settingsPage->contentWidget()) : nullptr;
    auto *links = scroll ? qobject_cast<ZrModernSettingsLinkWidget *>(scroll->widget()) : nullptr;
    if (!links && s_logger.canLog(ZrLogger::Warning))
        s_logger.log(ZrLogger::Warning, "ZrModernSettingsWidgetBase::linkWidgetOf", __LINE__,
                     QStringLiteral("Category page without a link widget, Title: %1")
                         .arg(settingsPage ? settingsPage->getTitleBarTitle() : QString()));
    return links;
}

} // namespace

ZrModernSettingsWidgetBase::ZrModernSettingsWidgetBase(const QString &language, QWidget *parent,
                                                       Qt::WindowFlags flags)
    : ZrWidget(parent, flags)
    , m_language(language)
{
    auto *layout = new ZrVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, this));
    m_contentLayout = new ZrHBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, this));
    layout->addLayout(m_contentLayout, 0);
    m_stackedWidget = new ZrStackedWidget(this);
    m_contentLayout->addWidget(m_stackedWidget, 0);

    // The build has to wait for the first show: it calls pure virtual methods, which cannot be
    // reached while this constructor runs, and it needs the factories that the derived class
    // registers afterwards.
    auto *firstShown = new ZrWidgetFirstShownExtension(this, this);
    connect(firstShown, &ZrWidgetFirstShownExtension::firstShown, this,
            &ZrModernSettingsWidgetBase::initializeSettingsTree);

    // The default type. A page entry whose categoryType is missing or is no string yields an empty
    // name and so ends up at this factory.
    registerCategoryType(QString(), [](QString name) {
        return CreateSettingsWidgetPage(name, new ZrModernSettingsLinkWidget, 0);
    });
}

ZrModernSettingsWidgetBase::~ZrModernSettingsWidgetBase() = default;

ZrModernSettingsWidgetPage *ZrModernSettingsWidgetBase::CreateSettingsWidgetPage(const QString &name, QWidget *content,
                                                                                 int flag)
{
    auto *page = new ZrModernSettingsWidgetPage(name);
    ZrEmbeddedScrollWidget *scroll = ZrEmbeddedScrollWidget::make(content);
    scroll->layout()->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(7, 7, 7, 0, scroll->layout()));
    page->addContentWidget(scroll, 0);

    // Content without a box layout gets neither the spacer nor the margin handling and keeps the
    // layout it came with.
    if (auto *box = qobject_cast<QBoxLayout *>(content->layout())) {
        if (flag == 0)
            box->addSpacerItem(new QSpacerItem(-1, -1, QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding));
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(ZrHighDpi::getDpiAdjustedHeight(7));
        // Keeps the content off the scroll bar while the page can scroll.
        connect(scroll->scrollArea()->verticalScrollBar(), &QScrollBar::rangeChanged, content,
                [content, box](int, int max) {
                    // A maximum of 0 means everything fits and the right margin is 0; with a
                    // maximum of 40 the page scrolls and the margin becomes 7, adjusted for the
                    // DPI.
                    box->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(0, 0, max > 0 ? 7 : 0, 0, content));
                });
    }
    page->setContentLayoutDpiAwareContentsMargins(QMargins(0, 0, 0, 0));
    return page;
}

QString ZrModernSettingsWidgetBase::getActivePageName() const
{
    // Categories are not entered in this map, so the lookup falls back to an empty string for
    // them.
    return m_pageNamesByIndex.value(m_stackedWidget->currentIndex());
}

void ZrModernSettingsWidgetBase::setInitialPage(const QString &pageName)
{
    // Only stored here. initializeSettingsTree() reads it, so it has to be set before the first
    // show; reloadSettingsTree() ignores it and restores the previous selection instead.
    m_initialPage = pageName;
}

void ZrModernSettingsWidgetBase::onCurrentIndexChanged(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The role was filled by createItem() and is read through whichever model the index belongs
    // to, so no mapping to the source model is needed.
    setActiveSettingsWidget(index.data(Qt::UserRole).toInt());
}

ZrHBoxLayout *ZrModernSettingsWidgetBase::getContentLayout() const
{
    return m_contentLayout;
}

void ZrModernSettingsWidgetBase::registerCategoryType(const QString &typeName, PageFactory factory)
{
    // A second registration under the same name replaces the first.
    m_categoryTypes.insert(typeName, std::move(factory));
}

void ZrModernSettingsWidgetBase::registerPage(const QString &pageName, PageFactory factory)
{
    m_pageTypes.insert(pageName, std::move(factory));
}

int ZrModernSettingsWidgetBase::addCategory(ZrModernSettingsWidgetPage *page)
{
    QAbstractProxyModel *proxy = getProxyModel();
    if (!proxy)
        throw std::runtime_error("Proxy is null");
    QStandardItemModel *model = sourceModelOf(proxy);
    if (!model)
        throw std::runtime_error("Model is null");

    // This number must equal the position the page gets in the stack, because
    // setActiveSettingsWidget() passes it on as a stack index. Each number taken here or in
    // addSettingPage() therefore goes with exactly one addWidget(), and counting from 0 relies on
    // a stack that is empty at that time.
    const int index = m_nextIndex;
    model->appendRow(createItem(page->getTitleBarTitle(), index));
    m_stackedWidget->addWidget(page);
    if (ZrModernSettingsLinkWidget *links = linkWidgetOf(page))
        connect(links, &ZrModernSettingsLinkWidget::linkClicked, this, &ZrModernSettingsWidgetBase::onLinkClicked);
    ++m_nextIndex;
    return index;
}

int ZrModernSettingsWidgetBase::addSettingPage(int categoryIndex, ZrModernSettingsWidgetPage *page)
{
    QStandardItem *category = m_itemsByIndex.value(categoryIndex);
    // A top-level item has no parent(), so an item with one is a page. Refusing it keeps the tree
    // at two levels.
    if (!category || category->parent()) {
        if (s_logger.canLog(ZrLogger::Warning))
            s_logger.log(ZrLogger::Warning, "ZrModernSettingsWidgetBase::addSettingPage", __LINE__,
                         QStringLiteral("No category at the index, Index: %1").arg(categoryIndex));
        return -1;
    }

    const int index = m_nextIndex;
    // The item must take its text before the title is extended below: the tree and the link show
    // "Fonts", while the title bar shows a path such as "Editor » Fonts".
    QStandardItem *item = createItem(page->getTitleBarTitle(), index);
    category->appendRow(item);
    m_stackedWidget->addWidget(page);
    page->setTitleBarTitle(QStringLiteral("%1 %2 %3").arg(category->text(), QChar(0x00BB), page->title()),
                           QString());
    // The category's number doubles as its stack position, which leads back to its page. The link
    // carries the new page's number, and a click returns it through onLinkClicked().
    if (ZrModernSettingsLinkWidget *links = linkWidgetOf(m_stackedWidget->widget(categoryIndex)))
        links->addLink(index, item->text());
    ++m_nextIndex;
    return index;
}

QStandardItem *ZrModernSettingsWidgetBase::getItemByIndex(int index) const
{
    return m_itemsByIndex.value(index);
}

void ZrModernSettingsWidgetBase::initializeSettingsTree()
{
    m_nextIndex = 0;
    m_itemsByIndex.clear();
    m_pageNamesByIndex.clear();
    buildSettingsTree();

    if (!m_initialPage.isEmpty()) {
        // The map is ordered by number, so the search by value finds the earliest page of that
        // name.
        for (auto it = m_pageNamesByIndex.cbegin(); it != m_pageNamesByIndex.cend(); ++it) {
            if (it.value() != m_initialPage)
                continue;
            QStandardItem *item = it.key() >= 0 ? getItemByIndex(it.key()) : nullptr;
            if (item) {
                // item->index() belongs to the source model, which is what selectItem() expects.
                selectItem(item->index());
                return;
            }
            break;
        }
    }
    // Reached without an initial page or when its name was not built. Number 0 is the first
    // category, since a category is always added before its pages.
    selectItemByIndex(0);
}

void ZrModernSettingsWidgetBase::reloadSettingsTree()
{
    QAbstractProxyModel *proxy = getProxyModel();
    QStandardItemModel *model = sourceModelOf(proxy);
    if (!model)
        return;

    // The position is kept as plain numbers because clear() invalidates every model index. The
    // second page of the first category gives row 1 and parent row 0; a category gives its own row
    // and parent row -1.
    const QModelIndex current = proxy->mapToSource(getCurrentIndex());
    const int row = current.row();
    const int column = current.column();
    const int parentRow = current.parent().row();
    const int parentColumn = current.parent().column();

    // This deletes the items that m_itemsByIndex still points to, so the map must not be used
    // until it is cleared below.
    model->clear();
    // Going from the last position down keeps the positions still to be visited from shifting.
    for (int i = m_stackedWidget->count() - 1; i >= 0; --i) {
        QWidget *page = m_stackedWidget->widget(i);
        m_stackedWidget->removeWidget(page);
        page->hide();
    }
    m_nextIndex = 0;
    m_itemsByIndex.clear();
    m_pageNamesByIndex.clear();
    // With the old names left in place, buildSettingsCategory() would take the categories as
    // already built and pages would be added under outdated numbers.
    m_categoryIndexByName.clear();
    buildSettingsTree();

    // For a former category the parent row is -1, which yields an invalid parent, and that stands
    // for the root of the model. The position is restored, not the name: if the structure changed,
    // another entry may be there now.
    const QModelIndex parent = model->index(parentRow, parentColumn);
    selectItem(model->index(row, column, parent));
}

void ZrModernSettingsWidgetBase::setActiveSettingsWidget(int index)
{
    // The stack is switched first, so that the page is already current when it receives
    // activated() and when listeners hear of the change.
    m_stackedWidget->setCurrentIndex(index);
    if (auto *page = qobject_cast<ZrModernSettingsWidgetPage *>(m_stackedWidget->currentWidget()))
        emit page->activated();
    emit activePageChanged(m_pageNamesByIndex.value(index));
}

void ZrModernSettingsWidgetBase::buildSettingsTree()
{
    const QJsonObject root = getSettingsStructure();
    const QJsonValue categories = root.value(QStringLiteral("categories"));
    const QJsonValue pages = root.value(QStringLiteral("pages"));
    // An empty object fails this test as well, which leaves the tree without entries and shows no
    // message.
    if (!categories.isArray() || !pages.isArray())
        return;

    const QJsonArray pageArray = pages.toArray();
    for (const QJsonValue &value : pageArray) {
        const QJsonObject page = value.toObject();
        const QJsonValue name = page.value(QStringLiteral("name"));
        const QJsonValue category = page.value(QStringLiteral("category"));
        const QJsonValue translation = page.value(QStringLiteral("translation"));
        // An incomplete entry is skipped silently and the loop goes on with the next one.
        if (!name.isString() || !category.isString() || !translation.isObject())
            continue;
        // The type comes from the page entry, not from the category entry. The first page naming a
        // category decides its type, as later ones find the category already built.
        const QString categoryType = page.value(QStringLiteral("categoryType")).toString();

        // Categories come into being through their pages: they appear in the order in which pages
        // first name them, and one without a page is not shown.
        if (!buildSettingsCategory(category.toString(), categoryType, categories.toArray())) {
            QMessageBox::critical(this, tr("Error"),
                                  tr("The category \"%1\" is not defined in the structure definition file.")
                                      .arg(category.toString()),
                                  QMessageBox::Ok);
        } else if (!buildSettingsPage(category.toString(), name.toString(), translation.toObject())) {
            QMessageBox::critical(
                this, tr("Error"),
                tr("The page \"%1\" is not defined in the structure definition file.").arg(name.toString()),
                QMessageBox::Ok);
        }
    }
}

bool ZrModernSettingsWidgetBase::buildSettingsCategory(const QString &name, const QString &categoryType,
                                                       const QJsonArray &categories)
{
    if (m_categoryIndexByName.contains(name))
        return true;
    const auto factory = m_categoryTypes.constFind(categoryType);
    if (factory == m_categoryTypes.constEnd())
        return false;

    // A category missing from the array is still built, under its identifier. Only an unregistered
    // type makes this method fail.
    QString display = name;
    for (const QJsonValue &value : categories) {
        if (!value.isObject())
            continue;
        const QJsonObject object = value.toObject();
        if (object.value(QStringLiteral("name")) != QJsonValue(name))
            continue;
        const QJsonValue translation = object.value(QStringLiteral("translation"));
        if (translation.isObject())
            display = displayName(translation.toObject(), m_language, name);
        break;
    }

    ZrModernSettingsWidgetPage *page = (*factory)(display);
    // addCategory() may throw, and the name is recorded only after it has returned.
    m_categoryIndexByName.insert(name, addCategory(page));
    return true;
}

bool ZrModernSettingsWidgetBase::buildSettingsPage(const QString &category, const QString &pageName,
                                                   const QJsonObject &translation)
{
    // The category must have been built before; false also results when no factory is registered
    // for the page name.
    const auto categoryIndex = m_categoryIndexByName.constFind(category);
    const auto factory = m_pageTypes.constFind(pageName);
    if (categoryIndex == m_categoryIndexByName.constEnd() || factory == m_pageTypes.constEnd())
        return false;

    ZrModernSettingsWidgetPage *page = (*factory)(displayName(translation, m_language, pageName));
    const int index = addSettingPage(categoryIndex.value(), page);
    if (index >= 0)
        m_pageNamesByIndex.insert(index, pageName);
    return true;
}

QStandardItem *ZrModernSettingsWidgetBase::createItem(const QString &text, int index)
{
    auto *item = new QStandardItem(text);
    item->setData(QVariant(index), Qt::UserRole);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The map only refers to the item; the model owns it once the caller has appended it.
    m_itemsByIndex.insert(index, item);
    return item;
}
