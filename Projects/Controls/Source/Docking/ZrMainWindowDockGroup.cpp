/*
 * Keeps two ordered lists of docks, parents and children, each dock paired with its closing flags.
 * The add methods return the group itself so that calls can be chained, and the queries build
 * plain dock lists from the pairs. Visibility is read from the parent docks at the time of the
 * call, not stored.
 */
#include "ZrMainWindowDockGroup.h"

#include <QDockWidget>
#include <QMainWindow>

namespace {

// Drops the flags and keeps the order in which the docks were added.
QList<QDockWidget *>
docksOf(const QList<QPair<QDockWidget *, ZrMainWindowDockGroup::ZrDockClosingFlags>> &entries)
{
    QList<QDockWidget *> docks;
    for (const auto &entry : entries)
        docks << entry.first;
    return docks;
}

} // namespace

ZrMainWindowDockGroup::ZrMainWindowDockGroup(const QIcon &icon, const QString &name,
                                             QMainWindow *mainWindow)
    : QObject(mainWindow)
    , m_icon(icon)
    , m_name(name)
{ }

ZrMainWindowDockGroup::ZrMainWindowDockGroup(const QString &name, QMainWindow *mainWindow)
    : ZrMainWindowDockGroup(QIcon(), name, mainWindow)
{ }

// Nothing checks for duplicates, so a dock added twice is listed twice. The group stores a plain
// pointer and takes no ownership.
ZrMainWindowDockGroup &ZrMainWindowDockGroup::addParent(QDockWidget *dock, ZrDockClosingFlags flags)
{
    m_parents.append({dock, flags});
    return *this;
}

ZrMainWindowDockGroup &ZrMainWindowDockGroup::addChild(QDockWidget *dock, ZrDockClosingFlags flags)
{
    m_children.append({dock, flags});
    return *this;
}

ZrMainWindowDockGroup &ZrMainWindowDockGroup::addChilds(const QList<QDockWidget *> &docks,
                                                        ZrDockClosingFlags flags)
{
    for (QDockWidget *dock : docks)
        m_children.append({dock, flags});
    return *this;
}

QList<QDockWidget *> ZrMainWindowDockGroup::allParentDocks() const
{
    return docksOf(m_parents);
}

QList<QDockWidget *> ZrMainWindowDockGroup::allChildDocks() const
{
    return docksOf(m_children);
}

QList<QDockWidget *> ZrMainWindowDockGroup::allDocks() const
{
    return allParentDocks() + allChildDocks();
}

bool ZrMainWindowDockGroup::hasParentDocks() const
{
    return !m_parents.isEmpty();
}

bool ZrMainWindowDockGroup::hasChildDocks() const
{
    return !m_children.isEmpty();
}

// Child docks do not count, and a group without parent docks is hidden. Parent docks must be
// non-null and still alive here.
bool ZrMainWindowDockGroup::isGroupVisible() const
{
    for (const auto &entry : m_parents) {
        if (entry.first->isVisible())
            return true;
    }
    return false;
}

bool ZrMainWindowDockGroup::isGroupHidden() const
{
    return !isGroupVisible();
}

QMainWindow *ZrMainWindowDockGroup::mainWindow() const
{
    // The main window is simply the QObject parent; the result is null without one.
    return qobject_cast<QMainWindow *>(parent());
}

void ZrMainWindowDockGroup::setMainWindow(QMainWindow *mainWindow)
{
    // Reparenting also moves ownership: the new main window deletes the group with itself.
    setParent(mainWindow);
}

void ZrMainWindowDockGroup::showGroup() { }

void ZrMainWindowDockGroup::hideGroup() { }

void ZrMainWindowDockGroup::setGroupVisibility(bool) { }
