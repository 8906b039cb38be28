#pragma once

// The link list shared by the user and group records: positions, names and the visible index
// map kept in the links' ref indices.

#include "ZrGroup.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace ZrUserAndGroup {
namespace Links {

inline int indexById(const QList<ZrGroup *> &list, int id)
{
    for (int i = 0; i < list.count(); ++i) {
        if (list.at(i)->id() == id)
            return i;
    }
    return -1;
}

inline int indexByName(const QList<ZrGroup *> &list, const QString &name)
{
    const QString wanted = name.toUpper();
    for (int i = 0; i < list.count(); ++i) {
        if (list.at(i)->name().toUpper() == wanted)
            return i;
    }
    return -1;
}

// Positions of the links not marked removed.
inline QList<int> detectRefs(const QList<ZrGroup *> &list, int &visibleCount)
{
    QList<int> refs;
    for (int i = 0; i < list.count(); ++i) {
        if (list.at(i)->state() != ItemRemoved)
            refs.append(i);
    }
    visibleCount = refs.count();
    return refs;
}

inline void setRefs(const QList<ZrGroup *> &list, const QList<int> &refs)
{
    for (int i = 0; i < refs.count() && i < list.count(); ++i)
        list.at(i)->setRefIndex(refs.at(i));
}

inline int refFromIndex(const QList<ZrGroup *> &list, int visibleIndex)
{
    if (visibleIndex < 0 || visibleIndex >= list.count())
        return -1;
    return list.at(visibleIndex)->refIndex();
}

// Stable order by upper-cased name, compared by UTF-16 code units.
inline void sortByName(QList<ZrGroup *> &list)
{
    QStringList names;
    for (const ZrGroup *link : list)
        names.append(link->name().toUpper());
    std::sort(names.begin(), names.end());
    QList<ZrGroup *> aside = list;
    list.clear();
    for (const QString &name : qAsConst(names)) {
        const int found = indexByName(aside, name);
        list.append(aside.takeAt(found));
    }
}

inline QList<ZrGroup *> deepCopy(const QList<ZrGroup *> &list)
{
    QList<ZrGroup *> copy;
    for (const ZrGroup *link : list)
        copy.append(new ZrGroup(*link));
    return copy;
}

// Drops a new link and marks a stored one removed; false for a position outside the list.
inline bool removeAt(QList<ZrGroup *> &list, int position)
{
    if (position < 0 || position >= list.count())
        return false;
    ZrGroup *link = list.at(position);
    if (link->state() == ItemNew)
        delete list.takeAt(position);
    else
        link->setState(ItemRemoved);
    return true;
}

inline bool sameLinks(const QList<ZrGroup *> &a, const QList<ZrGroup *> &b)
{
    if (a.count() != b.count())
        return false;
    for (int i = 0; i < a.count(); ++i) {
        if (a.at(i) != b.at(i) && !(*a.at(i) == *b.at(i)))
            return false;
    }
    return true;
}

} // namespace Links
} // namespace ZrUserAndGroup
