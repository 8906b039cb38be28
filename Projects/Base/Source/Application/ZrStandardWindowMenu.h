#pragma once

#include "ZrBaseExport.h"
#include "ZrWindowMenu.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <tuple>

class QAction;

// The window menu of the suite's programs: the windows of the main program and of the CAD
// program over IPC, with the program's own actions and a separator before the window list.
// Each menu registers two IPC objects of its own; they belong to the application object.
class ZRBASE_EXPORT ZrStandardWindowMenu : public ZrWindowMenu
{
    Q_OBJECT
public:
    explicit ZrStandardWindowMenu(QWidget *parent);
    ~ZrStandardWindowMenu() override;

    // Not owned: an action deleted by its owner is left out.
    void addCustomAction(QAction *action);
    void addCustomActions(const QList<QAction *> &actions);

    // The open and openable windows over two new IPC objects (main program, CAD program),
    // registered with the application object.
    static std::tuple<std::shared_ptr<ZrOpenWindows>, std::shared_ptr<ZrOpenableWindows>> BuildDependencies();

protected:
    void addCustomActions(QObject *parent) override;

private:
    QList<QPointer<QAction>> m_customActions;
};
