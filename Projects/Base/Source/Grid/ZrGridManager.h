#pragma once

#include "ZrBaseExport.h"

#include <QObject>
#include <QString>

#include <memory>

class ZrGridManagerPrivate;
class ZrHeaderView;

// One SQL grid's header-layout persistence and its manual sort mode.
class ZRBASE_EXPORT ZrGridManager : public QObject
{
    Q_OBJECT

public:
    explicit ZrGridManager(QObject *parent = nullptr);
    ~ZrGridManager() override;

    bool isSortModeAllowed() const;
    bool isSortModeEnabled() const;
    void setHeaderSetting(const QString &name);
    // Not owned; a header destroyed before the manager is skipped.
    void setHeaderView(ZrHeaderView *view);
    void setSaveHeaderSettingsOnClose(bool on);

    ZrGridManagerPrivate *d_func() { return d.get(); }
    const ZrGridManagerPrivate *d_func() const { return d.get(); }

signals:
    void allowingSortModeChanged(bool aAllowed);
    void sortModeChanged(bool aEnabled);
    void sortingStarted();
    void sortingEnded();

public slots:
    void saveHeaderSettings();
    // True when a stored layout was restored; unreadable text keeps the current layout.
    bool loadHeaderSettings();
    void setAllowSortMode(bool aMode);
    void setEnableSortMode(bool aActivate);
    void setEnableHeaderSettings(bool aEnabled);

private:
    std::unique_ptr<ZrGridManagerPrivate> d;
};
