#pragma once

#include "ZrControlsExport.h"

#include <QObject>
#include <QString>

#include <memory>

class QMainWindow;
class ZrSettingsStore;

// Keeps a main window's geometry and its dock and tool bar arrangement in a settings store:
// restored when the window is shown (maximised when nothing is stored), saved when it closes or
// hides, and the window kept on the desktop when its state changes. A child of the window.
class ZRCONTROLS_EXPORT ZrMainWindowSettingsStoreExtension : public QObject
{
    Q_OBJECT
public:
    enum ZrTriggerMode : qint32 { onFirstShowAndClose = 0, onEveryShowAndHide = 1 };

    ZrMainWindowSettingsStoreExtension(QMainWindow *window, std::shared_ptr<ZrSettingsStore> store,
                                       const QString &stateKey, const QString &geometryKey, ZrTriggerMode mode);

signals:
    void saveRequired();
    void restoreRequired();

public slots:
    void saveSettings();
    void restoreSettings();
    void ensureVisible();

private:
    std::shared_ptr<ZrSettingsStore> m_settingsStore;
    QMainWindow *m_window;
    QString m_stateKey;
    QString m_geometryKey;
};
