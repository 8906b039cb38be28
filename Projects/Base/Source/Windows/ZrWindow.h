#pragma once

#include "ZrBaseExport.h"

#include "ZrBaseWindow.h"

#include <QString>

// The top-level window of the application base: a base window that can keep its geometry in a
// string setting, loaded at the first show and saved when the window is destroyed. The
// application's reset flag skips the load, its service mode the save.
class ZRBASE_EXPORT ZrWindow : public ZrBaseWindow
{
    Q_OBJECT

public:
    explicit ZrWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {}, bool hasToolBar = true,
                      bool toolbarSetHighestWidth = true);
    ~ZrWindow() override;

    void setGeometrySetting(const QString &name) { m_geometrySettingName = name; }
    void setLoadGeometryOnShow(bool on) { m_loadGeometryOnShow = on; }
    void setSaveGeometryOnClose(bool on) { m_saveGeometryOnClose = on; }
    // Name, load on show and save on close in one step.
    void useStandardForGeometrySettings(const QString &name);

public slots:
    void loadGeometrySetting();
    void saveGeometrySetting() const;

protected:
    void firstShowEvent(QShowEvent *event) override;

protected slots:
    void showAboutProgram() override;

private:
    QString m_geometrySettingName;
    bool m_saveGeometryOnClose = false;
    bool m_loadGeometryOnShow = false;
};

// The close question of an edit window: true at once while closing is allowed; a modified window
// asks whether its changes may be discarded and stays open unless the answer is Yes. When it may
// close, closing becomes allowed and the window is rejected, so the close that follows does not
// ask again.
ZRBASE_EXPORT bool ZrQueryCloseDiscardingChanges(ZrWindow &window, bool &closeAllowed);
