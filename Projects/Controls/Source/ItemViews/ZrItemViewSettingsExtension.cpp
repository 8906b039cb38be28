/*
 * Ties a header's column menu and its stored state to one settings key. setHeaderSettingKey()
 * builds both header extensions anew, links the menu's default action to the settings, and loads
 * the stored state either at once or when the view's initialization is signalled. When the menu
 * shows a column, the view scrolls to it in the current row.
 */
#include "ZrItemViewSettingsExtension.h"

#include "ZrHeaderViewContextMenuExtension.h"
#include "ZrHeaderViewSettingsExtension.h"
#include "ZrSetting.h"
#include "ZrSettingsStore.h"
#include "ZrWidgetInitializeDataExtension.h"

#include <QAbstractItemView>
#include <QHeaderView>

struct ZrItemViewSettingsExtension::Private
{
    ZrWidgetInitializeDataExtension *initializeData = nullptr;
    ZrHeaderViewContextMenuExtension *contextMenu = nullptr;
    ZrHeaderViewSettingsExtension *settings = nullptr;
    QAbstractItemView *rawView = nullptr;
    QHeaderView *header = nullptr;
    std::shared_ptr<ZrSettingsStore> store;
};

ZrItemViewSettingsExtension::ZrItemViewSettingsExtension(QAbstractItemView *rawView, QHeaderView *header,
                                                         std::shared_ptr<ZrSettingsStore> store)
    : QObject(rawView)
    , d(new Private)
{
    // Created with the extension rather than with the key, so that setHeaderSettingKey() can later
    // ask whether initialization has already happened.
    d->initializeData = new ZrWidgetInitializeDataExtension(rawView);
    d->rawView = rawView;
    d->header = header;
    d->store = std::move(store);
}

ZrItemViewSettingsExtension::~ZrItemViewSettingsExtension() = default;

void ZrItemViewSettingsExtension::setHeaderSettingKey(const QString &key, bool storeAsBinary,
                                                      bool restoreDefaultSorting)
{
    if (key.isEmpty())
        return;
    d->header->setSectionsMovable(true);
    // Deleting the old pair also cuts the connections made to and from it, so setting a second key
    // does not leave the first one still loading or restoring.
    delete d->settings;
    d->settings = nullptr;
    delete d->contextMenu;
    d->contextMenu = new ZrHeaderViewContextMenuExtension(d->header, d->rawView);
    // Queued, so the scroll runs from the event loop after the code that showed the column has
    // returned.
    connect(d->contextMenu, &ZrHeaderViewContextMenuExtension::columnShown, this,
            &ZrItemViewSettingsExtension::scrollToShownColumn, Qt::QueuedConnection);
    d->settings = new ZrHeaderViewSettingsExtension(d->header, ZrSetting(key, d->store), storeAsBinary,
                                                    restoreDefaultSorting, d->rawView);
    connect(d->contextMenu, &ZrHeaderViewContextMenuExtension::applyDefaultActivated, d->settings,
            &ZrHeaderViewSettingsExtension::restoreDefaults);
    // A key set late would miss the initialization signal, so the settings are loaded immediately
    // in that case.
    if (d->initializeData->hadInitialization())
        d->settings->loadSettings();
    else
        connect(d->initializeData, &ZrWidgetInitializeDataExtension::initializeRequired, d->settings,
                &ZrHeaderViewSettingsExtension::loadSettings);
}

void ZrItemViewSettingsExtension::scrollToShownColumn(int section)
{
    const QModelIndex current = d->rawView->currentIndex();
    // Keeps the row and changes the column: with the current cell at row 4, column 1, showing
    // section 3 leads to row 4, column 3. Without a current cell the sibling is invalid and the
    // view stays put.
    const QModelIndex sibling = current.sibling(current.row(), section);
    if (!sibling.isValid())
        return;
    d->rawView->scrollTo(sibling, QAbstractItemView::EnsureVisible);
    d->rawView->setCurrentIndex(sibling);
}
