/*
 * Provides a window with a vertical layout, an optional toolbar with stock and help buttons, an
 * info area and a modal run that returns whether the user accepted. accept() and reject() ask
 * their callbacks, record the outcome in m_result and close the window. Closing hides it, and
 * setVisible() then ends the event loop that execModal() is waiting in, so m_result must be set
 * before the close. showEvent() prepares each show: it sets the button texts, clears m_result,
 * sizes the toolbar and places the window. The static ExecWidgetModal functions wrap a caller's
 * widget in a temporary window of this kind and give it back afterwards.
 */
#include "ZrBaseWindow.h"

#include "ZrBaseWindowDebugInformationExtension.h"
#include "ZrControlUtils.h"
#include "ZrHelpAction.h"
#include "ZrHighDpi.h"
#include "ZrInfoAreaWidget.h"
#include "ZrStockIcon.h"
#include "ZrToolBarButton.h"
#include "ZrVBoxLayout.h"
#include "ZrWidgetToolBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>

namespace {

// Holds untranslated source texts, so that tr() can look them up in the language in force when a
// button is labelled.
struct StockEntry
{
    const char *text;
    const char *toolTip;
    ZrIcon (*icon)(ZrIconSize);
};

// Indexed by ZrBaseWindow::ZrStockButton.
const StockEntry s_stockButtons[] = {
    {QT_TRANSLATE_NOOP("ZrBaseWindow", "OK"), QT_TRANSLATE_NOOP("ZrBaseWindow", "Close the dialog and save the changes"),
     &ZrStockIcon::action_ok},
    {QT_TRANSLATE_NOOP("ZrBaseWindow", "Cancel"), QT_TRANSLATE_NOOP("ZrBaseWindow", "Close the dialog without saving"),
     &ZrStockIcon::action_cancel},
    {QT_TRANSLATE_NOOP("ZrBaseWindow", "Close"), QT_TRANSLATE_NOOP("ZrBaseWindow", "Close the dialog"),
     &ZrStockIcon::action_ok},
    {QT_TRANSLATE_NOOP("ZrBaseWindow", "New"), QT_TRANSLATE_NOOP("ZrBaseWindow", "Creates a new record"),
     &ZrStockIcon::action_new},
    {QT_TRANSLATE_NOOP("ZrBaseWindow", "Open"), QT_TRANSLATE_NOOP("ZrBaseWindow", "Opens a record"),
     &ZrStockIcon::folder_open_16},
    {QT_TRANSLATE_NOOP("ZrBaseWindow", "Save"), QT_TRANSLATE_NOOP("ZrBaseWindow", "Saves the record"),
     &ZrStockIcon::action_save},
    {QT_TRANSLATE_NOOP("ZrBaseWindow", "Save as"), QT_TRANSLATE_NOOP("ZrBaseWindow", "Saves the record as"),
     &ZrStockIcon::action_save_as},
    {QT_TRANSLATE_NOOP("ZrBaseWindow", "Delete"), QT_TRANSLATE_NOOP("ZrBaseWindow", "Delete the record"),
     &ZrStockIcon::action_delete},
    {QT_TRANSLATE_NOOP("ZrBaseWindow", "Copy"), QT_TRANSLATE_NOOP("ZrBaseWindow", "Copy the record to another"),
     &ZrStockIcon::action_copy},
    {QT_TRANSLATE_NOOP("ZrBaseWindow", "Edit"), QT_TRANSLATE_NOOP("ZrBaseWindow", "Edit the record"),
     &ZrStockIcon::action_edit},
    {QT_TRANSLATE_NOOP("ZrBaseWindow", "Refresh"), QT_TRANSLATE_NOOP("ZrBaseWindow", "Refreches the list"),
     &ZrStockIcon::action_refresh},
    {QT_TRANSLATE_NOOP("ZrBaseWindow", "Filter"), QT_TRANSLATE_NOOP("ZrBaseWindow", "Open the filter dialog"),
     &ZrStockIcon::action_filter},
};

// Gives null for a value outside the table, so callers have to test the result before they read
// it.
const StockEntry *stockEntry(ZrBaseWindow::ZrStockButton button)
{
    const int index = int(button);
    if (index < 0 || index >= int(sizeof(s_stockButtons) / sizeof(s_stockButtons[0])))
        return nullptr;
    return &s_stockButtons[index];
}

// The widget's parent when that is a widget, to give it back after a modal run.
QWidget *widgetParent(QWidget &widget)
{
    return widget.parentWidget();
}

} // namespace

ZrBaseWindow::ZrBaseWindow(QWidget *parent, Qt::WindowFlags flags, bool hasToolBar, bool toolbarSetHighestWidth)
    : ZrWidget(parent, flags)
    , m_hasToolBar(hasToolBar)
    , m_toolbarSetHighestWidth(toolbarSetHighestWidth)
{
    m_helpAction = new ZrHelpAction(static_cast<QObject *>(this), this);
    m_mainLayout = new ZrVBoxLayout(this);
    m_mainLayout->setContentsMargins(QMargins());
    m_mainLayout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(0, this));
    if (hasToolBar) {
        m_helpButton = new ZrToolBarButton(this);
        m_helpButton->setDefaultAction(m_helpAction);
        ZrHelpAction::AttachInternalHelpToolsMenu(m_helpButton);
        m_toolBar = new ZrWidgetToolBar(this);
        // The help button goes in first because addToolBarButton() inserts before the last entry,
        // which keeps help at the end.
        m_toolBar->addWidget(m_helpButton);
        m_mainLayout->addWidget(m_toolBar);
    }
    // A screen that is removed or resized can leave the window outside the visible area, so these
    // changes trigger a new check.
    if (auto *desktop = QApplication::desktop()) {
        connect(desktop, SIGNAL(resized(int)), this, SLOT(ensureWindowVisible()));
        connect(desktop, SIGNAL(screenCountChanged(int)), this, SLOT(ensureWindowVisible()));
        connect(desktop, SIGNAL(workAreaResized(int)), this, SLOT(ensureWindowVisible()));
    }
    new ZrBaseWindowDebugInformationExtension(this);
}

// The records of the stock buttons are plain heap objects without a Qt parent and have to be
// deleted by hand.
ZrBaseWindow::~ZrBaseWindow()
{
    hideInfoWidget();
    clearStockToolButtonList();
}

ZrVBoxLayout *ZrBaseWindow::formLayout() const
{
    return m_mainLayout;
}

void ZrBaseWindow::addWidget(QWidget *widget, int stretch, Qt::Alignment alignment)
{
    m_mainLayout->addWidget(widget, stretch, alignment);
}

void ZrBaseWindow::insertWidget(int index, QWidget *widget, int stretch, Qt::Alignment alignment)
{
    m_mainLayout->insertWidget(index, widget, stretch, alignment);
}

void ZrBaseWindow::addLayout(QLayout *layout, int stretch)
{
    m_mainLayout->addLayout(layout, stretch);
}

void ZrBaseWindow::setCentralWidget(QWidget *widget)
{
    addWidget(widget);
    // Focus given to the window passes on to the central widget, so it can be typed into at once.
    setFocusProxy(widget);
}

bool ZrBaseWindow::hasToolBar() const
{
    return m_toolBar != nullptr;
}

void ZrBaseWindow::addToolBarButton(ZrToolBarButton *button)
{
    // Inserts before the last entry. Buttons added one after another therefore keep their order
    // and stand ahead of the help button, unless addToolBarWidget() or addToolBarSpacerItem() has
    // put something behind it.
    if (m_toolBar)
        m_toolBar->insertWidget(m_toolBar->count() - 1, button);
}

void ZrBaseWindow::insertToolBarButton(int index, ZrToolBarButton *button)
{
    if (m_toolBar)
        m_toolBar->insertWidget(index, button);
}

void ZrBaseWindow::addToolBarWidget(QWidget *widget)
{
    if (m_toolBar)
        m_toolBar->addWidget(widget);
}

void ZrBaseWindow::addToolBarSpacerItem(QSpacerItem *item)
{
    if (m_toolBar)
        m_toolBar->addSpacerItem(item);
}

void ZrBaseWindow::setToolbarSetHighestWidth(bool highestWidth)
{
    // Takes effect at the next show, when showEvent() reads the flag.
    if (m_toolBar)
        m_toolbarSetHighestWidth = highestWidth;
}

// A given slot replaces the built-in action and must be a SLOT() string naming a slot of this
// window. Without one, OK, Cancel and Close are wired to accept(), reject() and close(); other
// kinds stay unconnected, and the caller connects the returned button. An unknown kind gives null.
ZrToolBarButton *ZrBaseWindow::addStockToolButton(ZrStockButton button, const char *slot)
{
    const StockEntry *entry = stockEntry(button);
    if (!entry)
        return nullptr;
    ZrToolBarButton *toolButton = createStockToolButton(entry->icon(16));
    insertStockToolButton(toolButton, button);
    if (slot) {
        connect(toolButton, SIGNAL(clicked()), this, slot);
    } else if (button == sbOk) {
        connect(toolButton, &QAbstractButton::clicked, this, &ZrBaseWindow::accept);
    } else if (button == sbCancel) {
        connect(toolButton, &QAbstractButton::clicked, this, &ZrBaseWindow::reject);
    } else if (button == sbClose) {
        connect(toolButton, &QAbstractButton::clicked, this, &QWidget::close);
    }
    return toolButton;
}

void ZrBaseWindow::useStandardToolBar()
{
    // The leading 1 is what Qt's SLOT() macro puts before a signature. Such a string is resolved
    // at run time, so renaming accept() or reject() would break these connections without a
    // compile error.
    addStockToolButton(sbOk, "1accept()");
    addStockToolButton(sbCancel, "1reject()");
}

ZrToolBarButton *ZrBaseWindow::stockToolButton(ZrStockButton button) const
{
    // If a kind was added more than once, the button added first is found.
    for (const ZrStockToolButton *record : m_stockToolButtons) {
        if (record && record->stockButton() == button)
            return record->toolButton();
    }
    return nullptr;
}

ZrToolBarButton *ZrBaseWindow::setStockToolTip(ZrStockButton button, const QString &toolTip)
{
    // A null string restores the stock text, while an empty but non-null one is kept as a custom
    // tooltip and shows nothing. The entry is stored even if no such button exists yet;
    // retranslateUi() applies it later.
    if (toolTip.isNull())
        m_customToolTips.remove(int(button));
    else
        m_customToolTips.insert(int(button), toolTip);
    ZrToolBarButton *toolButton = stockToolButton(button);
    if (toolButton)
        toolButton->setToolTip(this->toolTip(button));
    return toolButton;
}

ZrHelpAction *ZrBaseWindow::helpAction() const
{
    return m_helpAction;
}

ZrToolBarButton *ZrBaseWindow::helpButton() const
{
    return m_helpButton;
}

void ZrBaseWindow::setHelpActionVisible(bool visible)
{
    m_helpAction->setVisible(visible);
}

void ZrBaseWindow::showHelpButton(bool show)
{
    // Just stores the wish; firstShowEvent() combines it with the visibility of the help action.
    m_helpButtonEnabled = show;
}

void ZrBaseWindow::showHelp()
{
    m_helpAction->trigger();
}

QString ZrBaseWindow::helpContext() const
{
    return m_helpAction->context();
}

void ZrBaseWindow::setCustomHelpContext(const QString &context)
{
    m_helpAction->setContext(context);
}

void ZrBaseWindow::addHelpButtonMenu()
{
    m_helpMenu = new QMenu(this);
    auto *about = new QAction(ZrStockIcon::action_help_about(16), tr("About the program"), this);
    connect(about, &QAction::triggered, this, &ZrBaseWindow::showAboutProgram);
    m_helpMenu->addAction(m_helpAction);
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(about);
    m_helpMenu->addSeparator();
    m_helpAction->addInternalHelpToolActions(m_helpMenu);
    // Without a toolbar the constructor made no help button. The one created here is put in no
    // layout; helpButton() hands it out for placing.
    if (!m_helpButton)
        m_helpButton = new ZrToolBarButton(this);
    m_helpButton->setDefaultAction(m_helpAction);
    m_helpButton->setMenu(m_helpMenu);
}

void ZrBaseWindow::setInfoText(const QString &text, bool closable)
{
    // The old info area goes first, so there is at most one, and an empty text serves to remove
    // it.
    hideInfoWidget();
    if (text.isEmpty())
        return;
    m_infoWidget = new ZrInfoAreaWidget(*this, text, closable);
    // With a toolbar at index 0, index 1 puts the info area directly below it.
    m_mainLayout->insertWidget(1, m_infoWidget);
}

void ZrBaseWindow::setInfoWidget(QWidget *widget, bool closable)
{
    hideInfoWidget();
    if (!widget)
        return;
    m_infoWidget = new ZrInfoAreaWidget(*this, widget, closable);
    m_mainLayout->insertWidget(1, m_infoWidget);
}

void ZrBaseWindow::hideInfoWidget()
{
    // Deferred deletion lets the info area finish an event it may be handling. Clearing the
    // pointer at once allows a new one to be installed straight away.
    if (m_infoWidget)
        m_infoWidget->deleteLater();
    m_infoWidget = nullptr;
}

// The callback can keep the window open by returning false; an empty function means no objection.
void ZrBaseWindow::setAcceptCallback(const std::function<bool()> &callback)
{
    m_acceptCallback = callback;
}

void ZrBaseWindow::setRejectCallback(const std::function<bool()> &callback)
{
    m_rejectCallback = callback;
}

// m_result is 1 after accept(), 2 after reject() and 0 from the moment of showing. A plain
// close(), as from the Close stock button, leaves it at 0, so the window then counts as neither
// accepted nor rejected.
bool ZrBaseWindow::wasAccepted() const
{
    return m_result == 1;
}

bool ZrBaseWindow::wasRejected() const
{
    return m_result == 2;
}

void ZrBaseWindow::setCanAccept(bool canAccept)
{
    m_canAccept = canAccept;
}

bool ZrBaseWindow::canAccept() const
{
    return m_canAccept;
}

void ZrBaseWindow::setAcceptRequested(bool requested)
{
    // The signal reports changes only. accept() sets the flag and nothing here clears it again, so
    // a listener that wants to hear of the next attempt has to reset it.
    if (m_acceptRequested == requested)
        return;
    m_acceptRequested = requested;
    emit acceptRequestedChanged();
}

bool ZrBaseWindow::acceptRequested() const
{
    return m_acceptRequested;
}

void ZrBaseWindow::setAcceptOnEnter(bool on)
{
    m_acceptOnEnter = on;
}

bool ZrBaseWindow::acceptOnEnter() const
{
    return m_acceptOnEnter;
}

void ZrBaseWindow::setAcceptOnReturn(bool on)
{
    m_acceptOnReturn = on;
}

bool ZrBaseWindow::acceptOnReturn() const
{
    return m_acceptOnReturn;
}

void ZrBaseWindow::setRejectOnEscape(bool on)
{
    m_rejectOnEscape = on;
}

bool ZrBaseWindow::rejectOnEscape() const
{
    return m_rejectOnEscape;
}

// Shows the window as a modal dialog and blocks in a nested event loop until it is hidden. True is
// returned only for an accepted run; rejecting and plain closing both give false.
bool ZrBaseWindow::execModal(QWidget *parent, WindowPosition position)
{
    m_modalParent = parent;
    m_windowPosition = position;
    QWidget *formerParent = parentWidget();
    // Qt::Dialog keeps the window a top-level one although it now has a parent.
    setParent(parent, windowFlags() | Qt::Dialog);
    // Both are remembered first: setting the modality also sets the attribute.
    const Qt::WindowModality formerModality = windowModality();
    const bool formerShowModal = testAttribute(Qt::WA_ShowModal);
    // With a parent only its window hierarchy is blocked, without one the whole application.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setAttribute(Qt::WA_ShowModal, true);
    // Qt applies a changed modality only when a window is shown anew, hence the hide before the
    // show. The show also runs showEvent(), which clears the result of an earlier run and uses the
    // parent and position stored above.
    setVisible(false);
    setVisible(true);

    // A parent deleted during the run would delete this window with its children: the window
    // leaves it first (a widget announces its end before it deletes its children) and the run
    // ends.
    QMetaObject::Connection parentGone;
    if (parent)
        parentGone = connect(parent, &QObject::destroyed, this, [this] {
            setParent(nullptr);
            hide();
        });

    QEventLoop loop;
    m_runningLoop = &loop;
    // A window already hidden again (rejected while showing) does not wait.
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    // The loop is a local object. If the pointer outlived it, the next hide would call exit() on a
    // dead loop.
    m_runningLoop = nullptr;
    disconnect(parentGone);

    setAttribute(Qt::WA_ShowModal, formerShowModal);
    setWindowModality(formerModality);
    setParent(formerParent);
    return m_result == 1;
}

bool ZrBaseWindow::ExecWidgetModal(QWidget &widget, QWidget *parent, QAbstractButton *okButton,
                                   QAbstractButton *cancelButton)
{
    // A guarded pointer: if the former parent is deleted during the run it becomes null, and the
    // widget is left without a parent.
    QPointer<QWidget> formerParent = widgetParent(widget);
    bool accepted = false;
    {
        // The toolbar is left out only when the caller supplies both buttons, since these already
        // offer both ways to finish.
        ZrBaseWindow window(nullptr, {}, !okButton || !cancelButton, true);
        window.addWidget(&widget);
        if (okButton)
            connect(okButton, &QAbstractButton::clicked, &window, &ZrBaseWindow::accept);
        if (cancelButton)
            connect(cancelButton, &QAbstractButton::clicked, &window, &ZrBaseWindow::reject);
        accepted = window.execModal(parent, wpParentCenter);
        // Has to happen before the block ends, because the window's destructor would delete the
        // widget along with its other children.
        widget.setParent(formerParent);
    }
    return accepted;
}

// Unlike ExecWidgetModal(), this supplies its own OK and Cancel in the toolbar, lets the callbacks
// veto either of them, and takes the window title from the widget.
bool ZrBaseWindow::ExecWidgetModalOkCancel(QWidget &widget, QWidget *parent,
                                           const std::function<bool()> &acceptCallback,
                                           const std::function<bool()> &rejectCallback, WindowPosition position)
{
    QPointer<QWidget> formerParent = widgetParent(widget);
    bool accepted = false;
    {
        ZrBaseWindow window(nullptr, {}, true, true);
        // The main layout has no margins, so that the toolbar reaches the edges; this inner layout
        // gives the widget its distance of 7.
        auto *layout = new ZrVBoxLayout();
        layout->setDpiAwareMargin(7);
        layout->setDpiAwareSpacing(7);
        layout->addWidget(&widget);
        window.setWindowTitle(widget.windowTitle());
        window.addLayout(layout);
        window.setHelpActionVisible(false);
        window.addStockToolButton(sbOk);
        window.addStockToolButton(sbCancel);
        window.setAcceptCallback(acceptCallback);
        window.setRejectCallback(rejectCallback);
        accepted = window.execModal(parent, position);
        // Taken out before the temporary window dies, for the same reason as in ExecWidgetModal().
        widget.setParent(formerParent);
    }
    return accepted;
}

// The screen positions use the screen of the reference's top-level window, the parent ones that
// window, and the parent widget ones the reference itself. Without a reference the placement falls
// back to a screen. An unlisted position leaves the window where it is.
void ZrBaseWindow::repositionWindow(const QWidget *reference, WindowPosition position)
{
    const QWidget *referenceWindow = reference ? reference->window() : nullptr;
    const int height = frameGeometry().height();
    switch (position) {
    case wpScreenCenter:
        if (referenceWindow)
            ZrControlUtils::CenterWidgetToScreenOfParent(this, referenceWindow);
        else
            ZrControlUtils::CenterWidgetToScreen(this);
        break;
    case wpScreenBottom:
        if (referenceWindow)
            alignAtBottom(height, referenceWindow);
        else
            alignAtBottom(height, -1);
        break;
    case wpParentCenter:
        if (reference)
            ZrControlUtils::CenterWidgetToParentWindow(this, reference);
        else
            ZrControlUtils::CenterWidgetToScreen(this);
        break;
    case wpParentBottom:
        if (referenceWindow)
            alignAtBottom(height, referenceWindow->frameGeometry());
        else
            alignAtBottom(height, -1);
        break;
    case wpParentWidgetCenter:
        if (reference)
            ZrControlUtils::CenterWidgetToParentWidget(this, reference);
        else
            ZrControlUtils::CenterWidgetToScreen(this);
        break;
    case wpParentWidgetBottom:
        if (reference) {
            QRect area = reference->frameGeometry();
            area.moveTopLeft(reference->mapToGlobal(area.topLeft()));
            alignAtBottom(height, area);
        } else {
            alignAtBottom(height, -1);
        }
        break;
    case wpFullScreen: showFullScreen(); break;
    case wpMaximized: showMaximized(); break;
    default: break;
    }
}

void ZrBaseWindow::alignAtBottom(int height, const QRect &area)
{
    // A negative height is a percentage of the area, limited to 90: with an area 1000 high, -50
    // gives 500 and -95 gives 900. Zero or more is taken as pixels. The window is then stretched
    // to the full width of the area.
    if (height < 0)
        height = int(area.height() * (-qMax(height, -90) / 100.0));
    move(area.left(), area.bottom() - height);
    resizeWithFrame(area.width(), height);
}

void ZrBaseWindow::alignAtBottom(int height, int screen)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // An index outside the list, such as the -1 passed by repositionWindow(), selects the primary
    // screen.
    QScreen *target = screen >= 0 && screen < screens.size() ? screens.at(screen) : QGuiApplication::primaryScreen();
    alignAtBottom(height, target ? target->availableGeometry() : QRect());
}

void ZrBaseWindow::alignAtBottom(int height, const QWidget *widget)
{
    QScreen *screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    alignAtBottom(height, screen ? screen->availableGeometry() : QRect());
}

void ZrBaseWindow::setIsInfoWin(bool infoWin)
{
    m_infoWin = infoWin;
    setBackgroundRole(infoWin ? QPalette::Base : QPalette::Window);
    setAutoFillBackground(true);
}

bool ZrBaseWindow::isInfoWin() const
{
    return m_infoWin;
}

void ZrBaseWindow::setWinEventCallback(const std::function<bool(MSG *, long *)> &callback)
{
    m_nativeEventCallback = callback;
}

void ZrBaseWindow::setVisible(bool visible)
{
    // Hiding and a successful close both pass through here, which makes it the one place to end a
    // modal run. exit() only marks the loop as finished; execModal() goes on after control returns
    // to the loop, when the window is already hidden.
    if (m_runningLoop && !visible)
        m_runningLoop->exit(0);
    ZrWidget::setVisible(visible);
}

void ZrBaseWindow::retranslateUi()
{
    ZrWidget::retranslateUi();
    // Stock buttons are created with just an icon. They get text and tooltip here, at the latest
    // from showEvent(), and again after a change of language.
    for (const ZrStockToolButton *record : qAsConst(m_stockToolButtons)) {
        if (!record || !record->toolButton())
            continue;
        record->toolButton()->setText(stockToolText(record->stockButton()));
        record->toolButton()->setToolTip(toolTip(record->stockButton()));
    }
}

void ZrBaseWindow::setForegroundWindow()
{
    raise();
    activateWindow();
}

void ZrBaseWindow::ensureWindowVisible()
{
    // A window embedded in another is placed by its parent; asking for its native handle would
    // only make it a native child.
    if (!isWindow())
        return;
    ZrControlUtils::EnsureWindowVisible(this);
    // Centring is the fallback if the first adjustment did not lead to a valid geometry.
    if (!ZrControlUtils::IsGeometryValid(this, false))
        ZrControlUtils::CenterWidgetToScreen(this);
}

void ZrBaseWindow::accept()
{
    // Set before the checks, so that listeners learn of the attempt even if it is then refused.
    setAcceptRequested(true);
    if (!m_canAccept)
        return;
    if (m_acceptCallback && !m_acceptCallback())
        return;
    // Recorded before close(), because closing ends the modal loop and execModal() reads this
    // value as its result.
    m_result = 1;
    close();
    // A close event can be refused. The signal is sent only if the window has really gone, and in
    // a modal run it comes before execModal() returns.
    if (!isVisible())
        emit accepted();
}

void ZrBaseWindow::reject()
{
    // setCanAccept() has no influence here; only the callback can stop a rejection.
    if (m_rejectCallback && !m_rejectCallback())
        return;
    m_result = 2;
    close();
    if (!isVisible())
        emit rejected();
}

void ZrBaseWindow::forwardCloseEvent(QCloseEvent *aEvent)
{
    // Gives other code access to the protected handler. It runs the handler and so emits
    // notifyClose(), but does not itself hide the window.
    closeEvent(aEvent);
}

void ZrBaseWindow::showAboutProgram()
{
}

ZrToolBarButton *ZrBaseWindow::createStockToolButton(const ZrIcon &icon)
{
    auto *button = new ZrToolBarButton(this);
    button->setIcon(icon);
    addToolBarButton(button);
    return button;
}

void ZrBaseWindow::insertStockToolButton(ZrToolBarButton *button, ZrStockButton kind)
{
    if (button)
        m_stockToolButtons.append(new ZrStockToolButton(button, kind));
}

void ZrBaseWindow::clearStockToolButtonList()
{
    // The list keeps its length and holds nulls afterwards, which is why its readers test each
    // record.
    for (ZrStockToolButton *&record : m_stockToolButtons) {
        delete record;
        record = nullptr;
    }
}

QString ZrBaseWindow::stockToolText(ZrStockButton button)
{
    const StockEntry *entry = stockEntry(button);
    // The table marks its texts with the ZrBaseWindow context, the same one tr() searches here.
    return entry ? tr(entry->text) : QString();
}

QString ZrBaseWindow::stockToolTip(ZrStockButton button)
{
    const StockEntry *entry = stockEntry(button);
    return entry ? tr(entry->toolTip) : QString();
}

QString ZrBaseWindow::customToolTip(ZrStockButton button) const
{
    return m_customToolTips.value(int(button));
}

QString ZrBaseWindow::toolTip(ZrStockButton button) const
{
    // Searching for the key, rather than testing for an empty value, lets a deliberately blank
    // custom tooltip win over the stock text.
    const auto found = m_customToolTips.constFind(int(button));
    return found != m_customToolTips.constEnd() ? found.value() : stockToolTip(button);
}

void ZrBaseWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_rejectOnEscape)
        reject();
    else if (event->key() == Qt::Key_Enter && m_acceptOnEnter)
        accept();
    else if (event->key() == Qt::Key_Return && m_acceptOnReturn)
        accept();
    ZrWidget::keyPressEvent(event);
}

void ZrBaseWindow::closeEvent(QCloseEvent *event)
{
    ZrWidget::closeEvent(event);
    // Sent whether or not the base handler accepted the event, so it does not prove that the
    // window closed.
    emit notifyClose();
}

void ZrBaseWindow::showEvent(QShowEvent *event)
{
    // The texts come first, because the toolbar's button widths set below depend on them, and the
    // window is placed after that.
    retranslateUi();
    m_result = 0;
    if (m_toolBar) {
        if (m_toolbarSetHighestWidth)
            m_toolBar->setHighestWidth();
        else
            m_toolBar->setDpiAwareWidgetsMinimumWidth(60);
    }
    repositionWindow(m_modalParent, m_windowPosition);
    ZrWidget::showEvent(event);
    emit notifyShow();
}

void ZrBaseWindow::firstShowEvent(QShowEvent *event)
{
    if (m_helpButton)
        m_helpButton->setVisible(m_helpAction->isVisible() && m_helpButtonEnabled);
    ZrWidget::firstShowEvent(event);
    ensureWindowVisible();
}
