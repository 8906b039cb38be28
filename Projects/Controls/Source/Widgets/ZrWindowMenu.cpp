/*
 * Fills a menu in two stages. The constructor makes the standing actions once, under a hidden host
 * widget; each aboutToShow signal then runs updateMenu(), which empties the menu, puts the
 * standing actions back and makes fresh entries for the open windows. What is made for one showing
 * belongs to m_updateParent and goes with it at the next update. A window entry carries its window
 * as a shared pointer in the action's data, where activateOpenWindowByAction() finds it.
 */
#include "ZrWindowMenu.h"

#include "ZrAction.h"
#include "ZrActionBuilder.h"
#include "ZrIcon.h"
#include "ZrOpenWindow.h"
#include "ZrOpenWindowActions.h"
#include "ZrOpenWindows.h"
#include "ZrProcessWindows.h"
#include "ZrSeperatorAction.h"

#include <QActionGroup>

namespace {

const int openWindowMetaType = qRegisterMetaType<std::shared_ptr<ZrOpenWindow>>("std::shared_ptr<ZrOpenWindow>");

} // namespace

ZrWindowMenu::ZrWindowMenu(const std::shared_ptr<ZrOpenWindows> &openWindows,
                           const std::shared_ptr<ZrOpenableWindows> &openableWindows, QWidget *parent)
    : QMenu(tr("&Windows"), parent)
    , m_openWindows(openWindows)
    , m_openableWindows(openableWindows)
    , m_actionHost(new QWidget(this))
{
    Q_UNUSED(openWindowMetaType);
    // The host only owns the actions. As a child widget it would appear inside the menu if it were
    // not hidden explicitly.
    m_actionHost->hide();

    auto *entries = new QMenu(tr("&Entries"), m_actionHost);
    entries->setIcon(ZrIcon::FromStock(QStringLiteral("entries"), 16));
    entries->addAction(new ZrOpenGlobalHistoryAction(m_openableWindows, m_actionHost));
    entries->addAction(new ZrOpenGlobalEventsAction(m_openableWindows, m_actionHost));
    entries->addAction(new ZrOpenGlobalTodosAction(m_openableWindows, m_actionHost));
    entries->addAction(new ZrOpenGlobalEmailInboxAction(m_openableWindows, m_actionHost));
    entries->addAction(new ZrOpenGlobalEmailsInTransitAction(m_openableWindows, m_actionHost));
    entries->addAction(new ZrOpenGlobalEmailOutboxAction(m_openableWindows, m_actionHost));

    m_moduleActions << new ZrOpenStartCenterAction(m_openableWindows, m_actionHost)
                    << new ZrSeperatorAction(m_actionHost)
                    << new ZrOpenProjectsAction(m_openableWindows, m_actionHost)
                    << new ZrOpenAdressesAction(m_openableWindows, m_actionHost) << entries->menuAction()
                    << new ZrOpenCalendarAction(m_openableWindows, m_actionHost)
                    << new ZrOpenDossierAction(m_openableWindows, m_actionHost)
                    << new ZrOpenNotifierAction(m_openableWindows, m_actionHost)
                    << new ZrOpenCadAction(m_openableWindows, m_actionHost);
    m_windowListActions << new ZrOpenWindowListAction(m_openableWindows, m_actionHost);

    connect(this, &QMenu::aboutToShow, this, &ZrWindowMenu::updateMenu);
}

ZrWindowMenu::ZrWindowMenu(
    const std::tuple<std::shared_ptr<ZrOpenWindows>, std::shared_ptr<ZrOpenableWindows>> &windows, QWidget *parent)
    : ZrWindowMenu(std::get<0>(windows), std::get<1>(windows), parent)
{
}

ZrWindowMenu::~ZrWindowMenu() = default;

void ZrWindowMenu::addCustomActions(QObject *)
{
}

void ZrWindowMenu::updateMenu()
{
    // QMenu::clear() deletes the actions the menu itself owns, here the separators. The standing
    // actions belong to m_actionHost and the window entries to m_updateParent, so those are merely
    // detached.
    clear();
    // Destroys the window entries and the group of the previous showing. At the first update the
    // pointer is null, which delete accepts.
    delete m_updateParent;
    m_updateParent = new QObject(this);

    addActions(m_moduleActions);
    addSeparator();
    addCustomActions(m_updateParent);
    addActions(m_windowListActions);
    addSeparator();

    const QList<std::shared_ptr<ZrOpenWindow>> windows =
        m_openWindows ? m_openWindows->asList() : QList<std::shared_ptr<ZrOpenWindow>>();
    auto *group = new QActionGroup(m_updateParent);
    QWidget *owner = nativeParentWidget();
    const HWND menuHandle = GetHWNDForWidget(owner);

    for (int i = 0; i < windows.size(); ++i) {
        const std::shared_ptr<ZrOpenWindow> &window = windows.at(i);
        const QString name = window->name();
        // A first window named Plan reads "&1. Plan", which makes 1 its mnemonic. The name is
        // filled in last, so a percent sign in it is not taken for a placeholder.
        QAction *action = ZrActionBuilder::anAction(m_updateParent)
                              .withText(QStringLiteral("&%1. %2").arg(i + 1).arg(name))
                              .withStatusTip(tr("Activates the window %1").arg(name))
                              .withData(QVariant::fromValue(window))
                              .withReceiver(this, SLOT(activateOpenWindowByAction()))
                              .build();
        addAction(action);
        action->setCheckable(true);
        // Listed ids are window-table numbers of this process's windows, when they are ours.
        const QWidget *widget = menuHandle ? GetWidgetForWindowId(window->winId()) : nullptr;
        // Compares native handles rather than widgets. Without a menu handle, or when no widget is
        // found for the listed id, widget is null and the entry stays unchecked.
        action->setChecked(widget && GetHWNDForWidget(widget) == menuHandle);
        group->addAction(action);
    }
}

void ZrWindowMenu::activateOpenWindowByAction()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    // The data keeps the window object alive until the entry is destroyed; data of another type
    // would yield a null pointer, which is skipped.
    const auto window = action->data().value<std::shared_ptr<ZrOpenWindow>>();
    if (window)
        window->activate();
}
