#pragma once

#include "ZrControlsExport.h"

#include <QList>
#include <QMenu>
#include <QPointer>

#include <memory>
#include <tuple>

class QAction;
class ZrOpenableWindows;
class ZrOpenWindow;
class ZrOpenWindows;

Q_DECLARE_METATYPE(std::shared_ptr<ZrOpenWindow>)

// The "&Windows" menu: actions that open the suite's standard windows, program-specific entries
// and a numbered list of the suite's open windows, rebuilt whenever the menu is about to show;
// the window that owns the menu is checked, choosing an entry brings its window to the front.
class ZRCONTROLS_EXPORT ZrWindowMenu : public QMenu
{
    Q_OBJECT

public:
    ZrWindowMenu(const std::shared_ptr<ZrOpenWindows> &openWindows,
                 const std::shared_ptr<ZrOpenableWindows> &openableWindows, QWidget *parent);
    ZrWindowMenu(const std::tuple<std::shared_ptr<ZrOpenWindows>, std::shared_ptr<ZrOpenableWindows>> &windows,
                 QWidget *parent);
    ~ZrWindowMenu() override;

protected:
    // Program-specific entries, made with the given parent; called at every update.
    virtual void addCustomActions(QObject *parent);

private slots:
    void updateMenu();
    void activateOpenWindowByAction();

private:
    std::shared_ptr<ZrOpenWindows> m_openWindows;
    std::shared_ptr<ZrOpenableWindows> m_openableWindows;
    QPointer<QObject> m_updateParent;
    QWidget *m_actionHost;
    QList<QAction *> m_moduleActions;
    QList<QAction *> m_windowListActions;
};
