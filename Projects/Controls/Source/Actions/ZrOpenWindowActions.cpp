/*
 * Defines ready-made actions that each open one window of the application. Every constructor
 * stores the shared ZrOpenableWindows and lets a ZrActionBuilder write text, icon and, where
 * given, shortcut and status tip into the action itself. The same builder call connects
 * triggered() to the action's own open(), which forwards to one method of the shared object. The
 * actions hold no window and no state of their own beyond that, so how a window is opened is
 * decided behind ZrOpenableWindows.
 */
#include "ZrOpenWindowActions.h"

#include "ZrActionBuilder.h"
#include "ZrOpenableWindows.h"

ZrOpenStartCenterAction::ZrOpenStartCenterAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    // The builder's parent matters only to build(). Here the action exists already and got its
    // parent from the QAction constructor, so null is passed and applyTo() fills this object.
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("Start-Center"))
        .withStockIcon(QStringLiteral("startcenter"))
        .withShortCut(QStringLiteral("STRG+SHIFT+F3"))
        .withStatusTip(tr("Opens the Start-Center"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

ZrOpenStartCenterAction::~ZrOpenStartCenterAction() = default;

void ZrOpenStartCenterAction::open()
{
    // The pointer is used unchecked here and in the other open() slots, so the constructors must
    // be given a ZrOpenableWindows that is not null.
    m_windows->openStartCenter();
}

ZrOpenProjectsAction::ZrOpenProjectsAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    // The shortcuts in these constructors all differ, and a new one must too: when two enabled
    // actions share a key sequence in the same context, Qt reports it as ambiguous and triggers
    // neither.
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("Projects"))
        .withStockIcon(QStringLiteral("masterdata-projects"))
        .withShortCut(QStringLiteral("STRG+SHIFT+P"))
        .withStatusTip(tr("Opens the Project window"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

// The action is both sender and receiver of its connection, so there is nothing to disconnect
// here.
ZrOpenProjectsAction::~ZrOpenProjectsAction() = default;

void ZrOpenProjectsAction::open()
{
    m_windows->openProjects();
}

ZrOpenAdressesAction::ZrOpenAdressesAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    // SLOT(open()) is only text, "1open()", looked up when connect() runs. If the slot is renamed,
    // the compiler stays silent and the connection fails at run time.
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("Addresses"))
        .withStockIcon(QStringLiteral("masterdata-addresses"))
        .withShortCut(QStringLiteral("STRG+SHIFT+A"))
        .withStatusTip(tr("Opens the Address window"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

ZrOpenAdressesAction::~ZrOpenAdressesAction() = default;

void ZrOpenAdressesAction::open()
{
    m_windows->openAddresses();
}

ZrOpenGlobalHistoryAction::ZrOpenGlobalHistoryAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    // tr() runs once, during construction, so the translator has to be installed before the action
    // is created.
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("History"))
        .withStockIcon(QStringLiteral("entry-protocol"))
        .withShortCut(QStringLiteral("STRG+SHIFT+H"))
        .withStatusTip(tr("Opens the History window"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

ZrOpenGlobalHistoryAction::~ZrOpenGlobalHistoryAction() = default;

void ZrOpenGlobalHistoryAction::open()
{
    m_windows->openGlobalHistory();
}

ZrOpenGlobalEventsAction::ZrOpenGlobalEventsAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    // Uses D because SHIFT+E belongs to the dossier action further down.
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("Events"))
        .withStockIcon(QStringLiteral("entry-event"))
        .withShortCut(QStringLiteral("STRG+SHIFT+D"))
        .withStatusTip(tr("Opens the Event window"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

ZrOpenGlobalEventsAction::~ZrOpenGlobalEventsAction() = default;

void ZrOpenGlobalEventsAction::open()
{
    m_windows->openGlobalEvents();
}

ZrOpenGlobalTodosAction::ZrOpenGlobalTodosAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("Todos"))
        .withStockIcon(QStringLiteral("entry-todo"))
        .withShortCut(QStringLiteral("STRG+SHIFT+T"))
        .withStatusTip(tr("Opens the Todo window"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

ZrOpenGlobalTodosAction::~ZrOpenGlobalTodosAction() = default;

void ZrOpenGlobalTodosAction::open()
{
    m_windows->openGlobalTodos();
}

ZrOpenGlobalEmailInboxAction::ZrOpenGlobalEmailInboxAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    // Has neither shortcut nor status tip; the builder writes both as empty, so the action is
    // reached through the menu or tool bar that shows it.
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("E-Mail Inbox"))
        .withStockIcon(QStringLiteral("email"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

ZrOpenGlobalEmailInboxAction::~ZrOpenGlobalEmailInboxAction() = default;

void ZrOpenGlobalEmailInboxAction::open()
{
    m_windows->openGlobalEMailInbox();
}

ZrOpenGlobalEmailOutboxAction::ZrOpenGlobalEmailOutboxAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    // Shares its icon with the inbox and in-transit actions, so in a bar that shows icons only,
    // the tool tip taken from the text tells them apart.
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("E-Mail Outbox"))
        .withStockIcon(QStringLiteral("email"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

ZrOpenGlobalEmailOutboxAction::~ZrOpenGlobalEmailOutboxAction() = default;

void ZrOpenGlobalEmailOutboxAction::open()
{
    m_windows->openGlobalEMailOutbox();
}

ZrOpenGlobalEmailsInTransitAction::ZrOpenGlobalEmailsInTransitAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("E-Mails in transit"))
        .withStockIcon(QStringLiteral("email"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

ZrOpenGlobalEmailsInTransitAction::~ZrOpenGlobalEmailsInTransitAction() = default;

void ZrOpenGlobalEmailsInTransitAction::open()
{
    // This method is spelled with Emails, while the inbox and outbox calls use EMail.
    m_windows->openGlobalEmailsInTransit();
}

ZrOpenCalendarAction::ZrOpenCalendarAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    // The user reads "Scheduler" where class and method say calendar; the shortcut letter S fits
    // the displayed name, and C is taken by the CAD action.
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("Scheduler"))
        .withStockIcon(QStringLiteral("calendar-normal"))
        .withShortCut(QStringLiteral("STRG+SHIFT+S"))
        .withStatusTip(tr("Opens the Scheduler window"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

ZrOpenCalendarAction::~ZrOpenCalendarAction() = default;

void ZrOpenCalendarAction::open()
{
    m_windows->openCalendar();
}

ZrOpenDossierAction::ZrOpenDossierAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    // connect() finds the slot through metaObject(), which inside this constructor is the one of
    // this class, so the open() connected here is the one defined below.
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("Dossier"))
        .withStockIcon(QStringLiteral("keynote"))
        .withShortCut(QStringLiteral("STRG+SHIFT+E"))
        .withStatusTip(tr("Opens the dossier window"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

ZrOpenDossierAction::~ZrOpenDossierAction() = default;

void ZrOpenDossierAction::open()
{
    m_windows->openDossier();
}

ZrOpenNotifierAction::ZrOpenNotifierAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    // Has a status tip but no shortcut, so no key sequence is reserved for it.
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("Notifier"))
        .withStockIcon(QStringLiteral("logo-notifier"))
        .withStatusTip(tr("Opens the notifier"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

ZrOpenNotifierAction::~ZrOpenNotifierAction() = default;

void ZrOpenNotifierAction::open()
{
    m_windows->openNotifier();
}

ZrOpenCadAction::ZrOpenCadAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    // The status tip speaks of an application and not of a window; the action still takes the same
    // path through the shared object as the others.
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("Corvella CAD"))
        .withStockIcon(QStringLiteral("logo-corvella-cad"))
        .withShortCut(QStringLiteral("STRG+SHIFT+C"))
        .withStatusTip(tr("Opens the Corvella CAD application"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

ZrOpenCadAction::~ZrOpenCadAction() = default;

void ZrOpenCadAction::open()
{
    m_windows->openCad();
}

ZrOpenWindowListAction::ZrOpenWindowListAction(const std::shared_ptr<ZrOpenableWindows> &windows, QObject *parent)
    : QAction(parent)
    , m_windows(windows)
{
    // The short text "List" also becomes the tool tip; only the status tip says that a list of
    // windows is meant.
    ZrActionBuilder::anAction(nullptr)
        .withText(tr("List"))
        .withStockIcon(QStringLiteral("window-list"))
        .withShortCut(QStringLiteral("STRG+SHIFT+L"))
        .withStatusTip(tr("Opens the window list"))
        .withReceiver(this, SLOT(open()))
        .applyTo(this);
}

ZrOpenWindowListAction::~ZrOpenWindowListAction() = default;

void ZrOpenWindowListAction::open()
{
    m_windows->openWindowList();
}
