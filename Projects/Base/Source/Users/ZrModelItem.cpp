/*
 * Implements a tree whose items own their children through raw pointers. appendChild is the step
 * that links both directions; the constructor's parent argument sets only the upward pointer, so
 * row() gives -1 until the parent has appended the item.
 */
#include "ZrModelItem.h"

#include <utility>

ZrModelItem::ZrModelItem(ZrModelItem *parent)
    : m_parent(parent)
{
}

ZrModelItem::ZrModelItem(const ZrModelItem &other)
{
    copyFrom(other);
}

ZrModelItem &ZrModelItem::operator=(const ZrModelItem &other)
{
    if (this != &other) {
        clearChildren();
        copyFrom(other);
    }
    return *this;
}

ZrModelItem::~ZrModelItem()
{
    clearChildren();
}

// Appends to the existing children, so assignment must clear them first. Each copied child first
// takes over the source's parent and is then pointed to this item by appendChild.
void ZrModelItem::copyFrom(const ZrModelItem &other)
{
    m_data = other.m_data;
    m_parent = other.m_parent;
    m_checked = other.m_checked;
    m_icon = other.m_icon;
    for (const ZrModelItem *child : other.m_children)
        appendChild(new ZrModelItem(*child));
}

bool ZrModelItem::checked() const
{
    return m_checked;
}

// A negative int passed as column wraps to a huge unsigned value and so also counts as out of
// range.
QString ZrModelItem::data(unsigned column)
{
    return column < unsigned(m_data.size()) ? m_data.at(int(column)) : QString();
}

void ZrModelItem::toggleChecked()
{
    m_checked = !m_checked;
}

// Takes ownership: the child must be non-null, created with new and not in another item's list, or
// it would be deleted twice.
void ZrModelItem::appendChild(ZrModelItem *child)
{
    child->m_parent = this;
    m_children.append(child);
}

void ZrModelItem::appendData(const QString &text)
{
    m_data.append(text);
}

ZrModelItem *ZrModelItem::child(int row) const
{
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

int ZrModelItem::childCount() const
{
    return m_children.size();
}

void ZrModelItem::clearChildren()
{
    // The list is emptied before the deletes, so it never holds pointers to deleted items while
    // destructors run.
    const QList<ZrModelItem *> children = std::exchange(m_children, {});
    qDeleteAll(children);
}

ZrModelItem *ZrModelItem::getChild(const QString &text) const
{
    for (ZrModelItem *child : m_children) {
        if (child->m_data.value(0) == text)
            return child;
    }
    return nullptr;
}

int ZrModelItem::row() const
{
    if (!m_parent)
        return 0;
    return m_parent->m_children.indexOf(const_cast<ZrModelItem *>(this));
}

void ZrModelItem::setChecked(bool checked, bool withChildren)
{
    m_checked = checked;
    if (withChildren) {
        for (ZrModelItem *child : m_children)
            child->setChecked(checked, true);
    }
}
