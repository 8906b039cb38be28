/*
 * Keeps the column layout of a header view in the settings and tracks a manual sort mode. The
 * layout is written as UTF-8 text under the setting name and read back through the same name, so a
 * load or save has no stored effect until both the view and the name are set. The sort mode is
 * plain state whose changes are reported by signals.
 */
#include "ZrGridManager.h"

#include "ZrHeaderView.h"
#include "ZrLogger.h"
#include "ZrSettings.h"

#include <QPointer>

#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

class ZrGridManagerPrivate : public QObject
{
public:
    explicit ZrGridManagerPrivate(ZrGridManager *manager)
        : m_manager(manager)
    {
    }

    ZrGridManager *m_manager;
    QString m_headerSetting;
    bool m_saveHeaderSettingsOnClose = false;
    // Turns null by itself when the view is destroyed, which the save in the manager's destructor
    // relies on.
    QPointer<ZrHeaderView> m_headerView;
    bool m_sortModeAllowed = false;
    bool m_sortModeEnabled = false;
    bool m_headerSettingsEnabled = true;
};

ZrGridManager::ZrGridManager(QObject *parent)
    : QObject(parent)
    , d(new ZrGridManagerPrivate(this))
{
}

ZrGridManager::~ZrGridManager()
{
    if (d->m_saveHeaderSettingsOnClose)
        saveHeaderSettings();
}

bool ZrGridManager::isSortModeAllowed() const { return d->m_sortModeAllowed; }

bool ZrGridManager::isSortModeEnabled() const { return d->m_sortModeEnabled; }

void ZrGridManager::setHeaderSetting(const QString &name) { d->m_headerSetting = name; }

void ZrGridManager::setHeaderView(ZrHeaderView *view) { d->m_headerView = view; }

void ZrGridManager::setSaveHeaderSettingsOnClose(bool on) { d->m_saveHeaderSettingsOnClose = on; }

void ZrGridManager::saveHeaderSettings()
{
    if (!d->m_headerSettingsEnabled || !d->m_headerView || d->m_headerSetting.isEmpty())
        return;
    ZrSettings::write(d->m_headerSetting, d->m_headerView->saveColumnState().toUtf8());
}

bool ZrGridManager::loadHeaderSettings()
{
    ZrHeaderView *header = d->m_headerView;
    if (!header || !d->m_headerSettingsEnabled)
        return false;
    // The defaults are taken only while there are none, and before a stored layout is applied, so
    // that they describe the plain header with sections 100 pixels wide. This also happens without
    // a setting name.
    if (header->columnDefaults().isEmpty()) {
        for (int section = 0; section < header->count(); ++section)
            header->resizeSection(section, 100);
        header->saveColumnDefaults();
    }
    if (d->m_headerSetting.isEmpty())
        return false;
    const QString text = QString::fromUtf8(ZrSettings::instance()->readBinary(d->m_headerSetting));
    if (text.isEmpty())
        return false;
    try {
        header->loadColumnState(text, true);
    } catch (const std::exception &error) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrGridManager::loadHeaderSettings",
               QStringLiteral("Unreadable header layout kept out. Setting: %1, Error: %2")
                   .arg(d->m_headerSetting, QString::fromLocal8Bit(error.what())));
        return false;
    }
    return true;
}

void ZrGridManager::setAllowSortMode(bool aMode)
{
    if (aMode != d->m_sortModeAllowed) {
        d->m_sortModeAllowed = aMode;
        emit allowingSortModeChanged(aMode);
    }
    // Withdrawing the permission ends a running sort mode; listeners get
    // allowingSortModeChanged(false) before sortModeChanged(false) and sortingEnded().
    if (!d->m_sortModeAllowed)
        setEnableSortMode(false);
}

void ZrGridManager::setEnableSortMode(bool aActivate)
{
    // Repeating the current state emits nothing, so sortingStarted() and sortingEnded() strictly
    // alternate.
    if (aActivate == d->m_sortModeEnabled)
        return;
    d->m_sortModeEnabled = aActivate;
    emit sortModeChanged(aActivate);
    if (aActivate)
        emit sortingStarted();
    else
        emit sortingEnded();
}

void ZrGridManager::setEnableHeaderSettings(bool aEnabled) { d->m_headerSettingsEnabled = aEnabled; }
