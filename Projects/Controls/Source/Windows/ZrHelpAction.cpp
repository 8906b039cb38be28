/*
 * Keeps a help context behind a provider function and hands it to the help functions. All
 * constructors end in the one taking a provider, and the slots call context() when they run, so a
 * replaced context counts from the next use. F1 in the watched parent takes the same path as
 * triggering the action.
 */
#include "ZrHelpAction.h"

#include "ZrContextualHelp.h"
#include "ZrHelpAlias.h"
#include "ZrStockIcon.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

ZrHelpAction::ZrHelpAction(std::function<QString()> provider, QObject *parent)
    : ZrAction(parent)
    , m_provider(std::move(provider))
{
    if (parent)
        parent->installEventFilter(this);
    setIcon(ZrStockIcon::info_question(16));
    setText(tr("Help"));
    setToolTip(tr("Shows context-sensitive help"));
    connect(this, &QAction::triggered, this, &ZrHelpAction::openHelp);
}

ZrHelpAction::ZrHelpAction(QObject *window, QObject *parent)
    : ZrHelpAction(
          [window = QPointer<QObject>(window)]() {
              // Read at call time, so an action made inside a base class constructor still gets
              // the final class name. QPointer turns null once the window is destroyed, which
              // gives an empty context.
              return window ? QString::fromLatin1(window->metaObject()->className()) : QString();
          },
          parent)
{
}

ZrHelpAction::ZrHelpAction(const QString &context, QObject *parent)
    : ZrHelpAction([context]() { return context; }, parent)
{
}

ZrHelpAction::~ZrHelpAction() = default;

QString ZrHelpAction::context() const
{
    // Calling an empty std::function would throw.
    return m_provider ? m_provider() : QString();
}

void ZrHelpAction::setContext(const QString &context)
{
    // Replaces the provider, so a window's class name is no longer followed.
    m_provider = [context]() { return context; };
}

QString ZrHelpAction::helpAlias() const
{
    return HelpAliasFromContext(context());
}

bool ZrHelpAction::addInternalHelpToolActions(QMenu *menu)
{
    if (!menu)
        return false;
    // The menu owns both tool actions, so they go when it does.
    auto *copy = new QAction(ZrStockIcon::action_copy(16), tr("Copy help alias"), menu);
    copy->setToolTip(tr("Copies the help alias of this window to the clipboard"));
    connect(copy, &QAction::triggered, this, &ZrHelpAction::copyHelpAlias);
    menu->addAction(copy);
    auto *administration =
        new QAction(ZrStockIcon::settings(16), tr("Open help alias in help administration"), menu);
    administration->setToolTip(tr("Opens the help administration on the alias of this window"));
    connect(administration, &QAction::triggered, this, &ZrHelpAction::openHelpAdministration);
    menu->addAction(administration);
    return true;
}

void ZrHelpAction::AttachInternalHelpToolsMenu(QToolButton *button)
{
    if (!button)
        return;
    auto *action = qobject_cast<ZrHelpAction *>(button->defaultAction());
    if (!action)
        return;
    // The button does not take ownership in setMenu; the parent frees the menu.
    auto *menu = new QMenu(button);
    menu->addAction(action);
    menu->addSeparator();
    action->addInternalHelpToolActions(menu);
    button->setMenu(menu);
    // A click on the button still triggers the help; only its arrow part opens the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
}

bool ZrHelpAction::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1)
        return false;
    // The press opens the help; the release is only kept from the watched object.
    if (event->type() == QEvent::KeyPress)
        openHelp();
    event->accept();
    return true;
}

void ZrHelpAction::openHelp()
{
    ZrContextualHelp().open(context());
}

void ZrHelpAction::copyHelpAlias()
{
    CopyHelpAliasToClipboard(context());
}

void ZrHelpAction::openHelpAdministration()
{
    OpenHelpAdministrationForAlias(context());
}
