#pragma once

#include "ZrControlsExport.h"

#include <QMap>
#include <QString>

#include <memory>

class QMainWindow;
class ZrDockContainer;
class ZrDockContainerLayout;
class ZrDockContainerPlaceholder;
class ZrSettingsStore;

// Fluent value builder of a dock container: name (also its settings key), settings store, main
// window and named layouts. Every setter returns a changed copy.
class ZRCONTROLS_EXPORT ZrDockContainerBuilder
{
public:
    ZrDockContainerBuilder() = default;
    ZrDockContainerBuilder(const ZrDockContainerBuilder &) = default;
    ZrDockContainerBuilder(ZrDockContainerBuilder &&) = default;
    ZrDockContainerBuilder &operator=(const ZrDockContainerBuilder &) = default;
    ZrDockContainerBuilder &operator=(ZrDockContainerBuilder &&) = default;

    static ZrDockContainerBuilder ADockContainer();

    // The layout gets the display name and the key as object name; a second layout under the
    // same key replaces the first.
    ZrDockContainerBuilder addNamedLayout(const QString &name, const QString &key,
                                          ZrDockContainerLayout *layout);
    ZrDockContainerBuilder forMainWindow(QMainWindow *mainWindow);
    ZrDockContainerBuilder withObjectName(const QString &name);
    ZrDockContainerBuilder withSettingsStore(std::shared_ptr<ZrSettingsStore> store);
    // Names every splitter "splitter_<n>", counting over all layouts in key order, then makes
    // the container.
    ZrDockContainer *build();

private:
    ZrDockContainerPlaceholder *placeholderForLayout(const QString &name, const QString &key) const;

    QMap<QString, ZrDockContainerLayout *> m_layouts;
    QString m_objectName;
    std::shared_ptr<ZrSettingsStore> m_settingsStore;
    QMainWindow *m_mainWindow = nullptr;
};
