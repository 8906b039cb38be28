/*
 * Keeps the pages of a QTabWidget and their ZrRegister records in step. The add and insert
 * overloads end in addRegisteredTab, which creates the tab first and then ties the record to it;
 * removal goes through removeTabAndRecord, which undoes both. Overloads without a record create
 * one through addOwnTab, and m_ownRegisters lists exactly those, so it decides what is deleted
 * here.
 */
#include "ZrTabWidget.h"

#include "ZrRegister.h"
#include "ZrTabBar.h"

#include <memory>

ZrTabWidget::ZrTabWidget(QWidget *parent)
    : QTabWidget(parent)
    , m_tabBar(new ZrTabBar(this))
{
    // QTabWidget requires its bar to be replaced before the first tab is added.
    setTabBar(m_tabBar);
}

ZrTabWidget::~ZrTabWidget()
{
    // The bar is a child widget and outlives this body, so its list is emptied before the records
    // it points to are deleted.
    m_tabBar->m_registers.clear();
    qDeleteAll(m_ownRegisters);
}

ZrTabBar *ZrTabWidget::tabBar() const
{
    return m_tabBar;
}

int ZrTabWidget::addTab(QWidget *widget, const QIcon &icon, const QString &text)
{
    return addOwnTab(-1, widget, icon, 0, text, false);
}

int ZrTabWidget::addTab(QWidget *widget, const QIcon &icon, int id, QString &text)
{
    return addOwnTab(-1, widget, icon, id, text, false);
}

int ZrTabWidget::addTab(QWidget *widget, const QString &text)
{
    return addOwnTab(-1, widget, QIcon(), 0, text, false);
}

int ZrTabWidget::addTab(QWidget *widget, ZrRegister *reg)
{
    return addRegisteredTab(-1, widget, reg, false);
}

int ZrTabWidget::insertTab(int index, QWidget *widget, const QIcon &icon, const QString &text)
{
    return addOwnTab(index, widget, icon, 0, text, true);
}

int ZrTabWidget::insertTab(int index, QWidget *widget, const QIcon &icon, int id, const QString &text)
{
    return addOwnTab(index, widget, icon, id, text, true);
}

int ZrTabWidget::insertTab(int index, QWidget *widget, const QString &text)
{
    return addOwnTab(index, widget, QIcon(), 0, text, true);
}

int ZrTabWidget::insertTab(int index, QWidget *widget, ZrRegister *reg)
{
    return addRegisteredTab(index, widget, reg, true);
}

int ZrTabWidget::addOwnTab(int index, QWidget *widget, const QIcon &icon, int id, const QString &text, bool insert)
{
    auto reg = std::make_unique<ZrRegister>();
    reg->id = id;
    reg->text = text;
    reg->icon = icon;
    // The smart pointer keeps the record until a tab exists; if the insertion fails, it is freed
    // on return.
    const int tab = addRegisteredTab(index, widget, reg.get(), insert);
    if (tab >= 0)
        m_ownRegisters.append(reg.release());
    return tab;
}

int ZrTabWidget::addRegisteredTab(int index, QWidget *widget, ZrRegister *reg, bool insert)
{
    if (!reg)
        return -1;
    // The returned position counts, not the requested one: Qt appends when the index is out of
    // range, so index 9 with three tabs gives 3. A null widget gives -1, and the record is left
    // untouched.
    const int tab = insert ? QTabWidget::insertTab(index, widget, reg->icon, reg->text)
                           : QTabWidget::addTab(widget, reg->icon, reg->text);
    if (tab < 0)
        return tab;
    reg->index = tab;
    reg->sortId = tab;
    m_tabBar->attach(tab, reg);
    if (insert)
        m_tabBar->insertRegister(tab, *reg);
    else
        m_tabBar->addRegister(*reg);
    return tab;
}

void ZrTabWidget::removeTab(int index, bool force)
{
    const ZrRegister *reg = m_tabBar->getRegisterByIndex(index);
    // A tab without a record counts as removable.
    if (!force && reg && !reg->removable)
        return;
    removeTabAndRecord(index);
}

void ZrTabWidget::clear()
{
    // Runs backwards so that a removal doesn't shift the positions still to come: three tabs go as
    // 2, 1, 0.
    for (int i = count() - 1; i >= 0; --i)
        removeTabAndRecord(i);
}

void ZrTabWidget::removeTabAndRecord(int index)
{
    // The record must be fetched first, since the tab's data goes with the tab and the index then
    // means the next one.
    ZrRegister *reg = m_tabBar->getRegisterByIndex(index);
    QTabWidget::removeTab(index);
    if (!reg)
        return;
    m_tabBar->detach(reg);
    // A caller's record is only detached. The page widget is not deleted in either case.
    if (m_ownRegisters.removeOne(reg))
        delete reg;
}

void ZrTabWidget::setCurrentIndexById(int id)
{
    // Tabs added without an id share id 0, so 0 need not name a single tab.
    const int tab = m_tabBar->tabIndexOf(m_tabBar->getRegisterById(id));
    if (tab >= 0)
        setCurrentIndex(tab);
}

void ZrTabWidget::setTabIcon(int index, const QIcon &icon)
{
    QTabWidget::setTabIcon(index, icon);
    if (ZrRegister *reg = m_tabBar->getRegisterByIndex(index))
        reg->icon = icon;
}

void ZrTabWidget::setTabText(int index, const QString &text)
{
    QTabWidget::setTabText(index, text);
    if (ZrRegister *reg = m_tabBar->getRegisterByIndex(index))
        reg->text = text;
}

void ZrTabWidget::setTabMoveable(int index, bool moveable)
{
    // Only the flag in the record changes; the bar is not notified from here.
    if (ZrRegister *reg = m_tabBar->getRegisterByIndex(index))
        reg->moveable = moveable;
}
