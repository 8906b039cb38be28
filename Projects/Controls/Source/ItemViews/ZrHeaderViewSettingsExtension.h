#pragma once

#include "ZrControlsExport.h"

#include <QObject>

#include <memory>

class QHeaderView;
class ZrSetting;

// Binds a header to one setting: loads the stored column state, saves every later change, and
// can return to the state the header had before the first load.
class ZRCONTROLS_EXPORT ZrHeaderViewSettingsExtension : public QObject
{
    Q_OBJECT

public:
    // storeAsBinary: the XML is kept as its UTF-8 bytes. restoreDefaultSorting: every load ends
    // with the sort indicator the header had before the first load.
    ZrHeaderViewSettingsExtension(QHeaderView *header, const ZrSetting &setting, bool storeAsBinary,
                                  bool restoreDefaultSorting, QObject *parent = nullptr);
    ZrHeaderViewSettingsExtension(QHeaderView *header, const ZrSetting &setting, bool restoreDefaultSorting,
                                  QObject *parent = nullptr);
    ~ZrHeaderViewSettingsExtension() override;

public slots:
    // A stored text that cannot be read throws the reader's exception; the header is then left
    // unchanged and later changes are still saved.
    void loadSettings();
    void restoreDefaults();

private slots:
    void saveSettings();

private:
    void connectHeader();
    void disconnectHeader();

    struct Private;
    std::unique_ptr<Private> d;
};
