/*
 * Keeps the state of a QHeaderView in a ZrSetting: each move, resize or sort change writes the
 * whole state as XML, either as a string or as UTF-8 bytes. The constructor connects nothing, so
 * saving on changes starts with loadSettings or another call that connects. The first loadSettings
 * also captures the header as the defaults, so it should run before the columns are changed.
 * Loading and restoring cut the connections meanwhile, which keeps half-applied states out of the
 * setting.
 */
#include "ZrHeaderViewSettingsExtension.h"

#include "ZrHeaderViewSettings.h"
#include "ZrHeaderViewXmlSettings.h"
#include "ZrSetting.h"

#include <QHeaderView>
#include <QPointer>

struct ZrHeaderViewSettingsExtension::Private
{
    ZrSetting setting;
    QPointer<QHeaderView> header;
    // Empty until the first loadSettings. Restoring before that moves no column but sets the sort
    // indicator to section 0, ascending.
    ZrHeaderViewSettings defaults;
    bool defaultsCaptured = false;
    bool storeAsBinary = false;
    bool restoreDefaultSorting = false;
    // Kept so that only the connections made here are cut, not those of others to the same header.
    QList<QMetaObject::Connection> connections;
};

ZrHeaderViewSettingsExtension::ZrHeaderViewSettingsExtension(QHeaderView *header, const ZrSetting &setting,
                                                             bool storeAsBinary, bool restoreDefaultSorting,
                                                             QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->setting = setting;
    d->header = header;
    d->storeAsBinary = storeAsBinary;
    d->restoreDefaultSorting = restoreDefaultSorting;
}

ZrHeaderViewSettingsExtension::ZrHeaderViewSettingsExtension(QHeaderView *header, const ZrSetting &setting,
                                                             bool restoreDefaultSorting, QObject *parent)
    : ZrHeaderViewSettingsExtension(header, setting, false, restoreDefaultSorting, parent)
{
}

ZrHeaderViewSettingsExtension::~ZrHeaderViewSettingsExtension() = default;

void ZrHeaderViewSettingsExtension::connectHeader()
{
    // Dropping the old connections first keeps a second call from saving every change twice.
    disconnectHeader();
    if (!d->header)
        return;
    d->connections << connect(d->header, &QHeaderView::sectionMoved, this, &ZrHeaderViewSettingsExtension::saveSettings)
                   << connect(d->header, &QHeaderView::sectionResized, this,
                              &ZrHeaderViewSettingsExtension::saveSettings)
                   << connect(d->header, &QHeaderView::sortIndicatorChanged, this,
                              &ZrHeaderViewSettingsExtension::saveSettings);
}

void ZrHeaderViewSettingsExtension::disconnectHeader()
{
    for (const QMetaObject::Connection &connection : qAsConst(d->connections))
        disconnect(connection);
    d->connections.clear();
}

void ZrHeaderViewSettingsExtension::loadSettings()
{
    disconnectHeader();
    // Reconnected also when the stored text throws: one bad text must not stop every later save.
    struct Reconnect
    {
        ZrHeaderViewSettingsExtension *self;
        ~Reconnect() { self->connectHeader(); }
    } reconnect {this};

    // Must come before the stored text is applied, or the defaults would be the user's last state.
    // Later loads keep the first capture.
    if (!d->defaultsCaptured) {
        d->defaults = ZrHeaderViewSettings(d->header.data());
        d->defaultsCaptured = true;
    }
    // Stays empty when nothing is stored, and the header then keeps its columns.
    std::optional<QString> text;
    if (d->storeAsBinary) {
        if (const std::optional<QByteArray> bytes = d->setting.binaryValue())
            text = QString::fromUtf8(*bytes);
    } else {
        text = d->setting.stringValue();
    }
    // The text is turned into settings before applyTo starts, so a throw leaves the header
    // untouched and skips the sorting step below.
    if (text)
        ZrHeaderViewXmlSettings(*text).asSettings().applyTo(d->header.data());
    // Overrides the stored sorting with the captured one; stored order, widths and visibility
    // remain.
    if (d->restoreDefaultSorting)
        d->defaults.applySortingTo(d->header.data());
}

void ZrHeaderViewSettingsExtension::restoreDefaults()
{
    disconnectHeader();
    d->defaults.applyTo(d->header.data());
    connectHeader();
    // The header was disconnected while the defaults went in, so they are saved here, once.
    saveSettings();
}

void ZrHeaderViewSettingsExtension::saveSettings()
{
    const QString text = ZrHeaderViewXmlSettings(ZrHeaderViewSettings(d->header.data())).asXml();
    // loadSettings picks its reader by the same flag, so the two branches must stay in step.
    if (d->storeAsBinary)
        d->setting.setBinary(text.toUtf8());
    else
        d->setting.setString(text);
}
