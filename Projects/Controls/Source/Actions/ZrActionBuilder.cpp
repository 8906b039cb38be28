/*
 * Gathers an action's properties through chained calls and writes them out in one place. Each
 * with-call stores its value and returns the same builder. build() creates a ZrAction and fills it
 * through applyTo(), which also serves actions that exist already.
 */
#include "ZrActionBuilder.h"

#include "ZrAction.h"
#include "ZrIcon.h"

#include <QMenu>
#include <QToolBar>

ZrActionBuilder::ZrActionBuilder(QObject *parent)
    : m_parent(parent)
{
}

ZrActionBuilder ZrActionBuilder::anAction(QObject *parent)
{
    return ZrActionBuilder(parent);
}

ZrActionBuilder &ZrActionBuilder::withText(const QString &text)
{
    m_text = text;
    return *this;
}

ZrActionBuilder &ZrActionBuilder::withIcon(const QIcon &icon)
{
    m_icon = icon;
    return *this;
}

ZrActionBuilder &ZrActionBuilder::withStockIcon(const QString &name)
{
    m_icon = ZrIcon::FromStock(name, 16);
    return *this;
}

ZrActionBuilder &ZrActionBuilder::withBitmapIcon(int index, const QVector<QIcon> &icons)
{
    if (index >= 0 && index < icons.size())
        m_icon = icons.at(index);
    return *this;
}

ZrActionBuilder &ZrActionBuilder::withStatusTip(const QString &tip)
{
    m_statusTip = tip;
    return *this;
}

ZrActionBuilder &ZrActionBuilder::withToolTip(const QString &tip)
{
    m_toolTip = tip;
    return *this;
}

ZrActionBuilder &ZrActionBuilder::withShortCut(const QString &shortcut)
{
    m_shortcut = QKeySequence(shortcut, QKeySequence::NativeText);
    return *this;
}

ZrActionBuilder &ZrActionBuilder::withData(const QVariant &data)
{
    m_data = data;
    return *this;
}

ZrActionBuilder &ZrActionBuilder::withCheckable()
{
    m_checkable = true;
    return *this;
}

ZrActionBuilder &ZrActionBuilder::withReceiver(QObject *receiver, const char *slot)
{
    m_receiver = receiver;
    // The slot name is copied, but the receiver stays a bare pointer and must be alive when
    // applyTo() runs.
    m_slot = QByteArray(slot);
    return *this;
}

ZrAction *ZrActionBuilder::build()
{
    // The parent owns the new action; with a null parent the caller has to delete it.
    auto *action = new ZrAction(m_parent);
    applyTo(action);
    return action;
}

ZrAction *ZrActionBuilder::buildAndAddTo(QMenu *menu)
{
    ZrAction *action = build();
    // Adding does not transfer ownership: the action still belongs to the builder's parent. With a
    // null menu it is built and returned all the same.
    if (menu)
        menu->addAction(action);
    return action;
}

ZrAction *ZrActionBuilder::buildAndAddTo(QToolBar *toolBar)
{
    ZrAction *action = build();
    if (toolBar)
        toolBar->addAction(action);
    return action;
}

void ZrActionBuilder::applyTo(QAction *action)
{
    action->setText(m_text);
    action->setIcon(m_icon);
    action->setStatusTip(m_statusTip);
    action->setToolTip(m_toolTip);
    action->setShortcut(m_shortcut);
    action->setData(m_data);
    action->setCheckable(m_checkable);
    // The leading 2 is what SIGNAL() puts before a signature, as SLOT() puts 1. Each applyTo()
    // connects anew, so applying twice to one action runs the slot twice per trigger.
    if (m_receiver)
        QObject::connect(action, "2triggered()", m_receiver, m_slot.constData());
}
