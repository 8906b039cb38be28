#pragma once

#include "ZrControlsExport.h"

#include <QObject>

#include <memory>

class QAbstractItemView;
class QHeaderView;
class ZrSettingsStore;

// Keeps the header state of an item view under a settings key: column menu, saving of every
// change, and loading once the view was first shown (after the model's column defaults).
class ZRCONTROLS_EXPORT ZrItemViewSettingsExtension : public QObject
{
    Q_OBJECT

public:
    ZrItemViewSettingsExtension(QAbstractItemView *rawView, QHeaderView *header,
                                std::shared_ptr<ZrSettingsStore> store);
    ~ZrItemViewSettingsExtension() override;

    // An empty key does nothing; another key replaces both header extensions.
    void setHeaderSettingKey(const QString &key, bool storeAsBinary, bool restoreDefaultSorting);

private slots:
    void scrollToShownColumn(int section);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
