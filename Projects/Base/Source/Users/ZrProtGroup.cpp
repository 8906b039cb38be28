/*
 * Maintains a tree of nodes with an activated flag: child list handling, copying, and passing the
 * flag up or down. Children are raw pointers deleted by clear, which the destructor also runs, so
 * a child taken out by position becomes the caller's to delete or to append elsewhere. append sets
 * the child's parent link.
 */
#include "ZrProtGroup.h"

#include <utility>

ZrProtGroup::ZrProtGroup() = default;

ZrProtGroup::ZrProtGroup(ZrProtGroupType type, int id, const QString &name, const QColor &color,
                         ZrProtGroup *parent)
    : m_type(type), m_id(id), m_name(name), m_color(color), m_parent(parent)
{
}

ZrProtGroup::ZrProtGroup(const ZrProtGroup &other)
{
    assign(other);
}

ZrProtGroup &ZrProtGroup::operator=(const ZrProtGroup &other)
{
    if (this != &other)
        assign(other);
    return *this;
}

ZrProtGroup::~ZrProtGroup()
{
    clear();
}

ZrProtGroup *ZrProtGroup::at(int i) const
{
    return i >= 0 && i < m_children.size() ? m_children.at(i) : nullptr;
}

int ZrProtGroup::index(const ZrProtGroup *child) const
{
    return m_children.indexOf(const_cast<ZrProtGroup *>(child));
}

void ZrProtGroup::append(ZrProtGroup *child)
{
    child->m_parent = this;
    m_children.append(child);
}

void ZrProtGroup::remove(int i)
{
    if (i >= 0 && i < m_children.size())
        m_children.removeAt(i);
}

void ZrProtGroup::remove(ZrProtGroup *child)
{
    // A node that is not a direct child here is left alone and not deleted.
    if (m_children.removeOne(child))
        delete child;
}

void ZrProtGroup::clear()
{
    m_id = 0;
    m_name.clear();
    m_parent = nullptr;
    // The list is emptied before the children go, so it never holds pointers to deleted nodes.
    // Type, colour and both flags keep their values.
    const QList<ZrProtGroup *> children = std::exchange(m_children, {});
    qDeleteAll(children);
}

void ZrProtGroup::assign(const ZrProtGroup &other)
{
    // A copy of the children first: other may lie inside this node's own subtree.
    QList<ZrProtGroup *> children;
    for (const ZrProtGroup *child : other.m_children) {
        // The copy constructor comes back to assign, so the filter applies on each level: an
        // activated title below a subgroup that is not activated is lost.
        if (child->m_activated)
            children.append(new ZrProtGroup(*child));
    }
    const ZrProtGroupType type = other.m_type;
    const int id = other.m_id;
    const QString name = other.m_name;
    const QColor color = other.m_color;
    const bool activated = other.m_activated;
    const bool custom = other.m_custom;
    ZrProtGroup *parent = other.m_parent;
    clear();
    m_type = type;
    m_id = id;
    m_name = name;
    m_color = color;
    m_activated = activated;
    m_custom = custom;
    m_parent = parent;
    for (ZrProtGroup *child : children)
        append(child);
}

void ZrProtGroup::activate(bool on)
{
    // Switching off changes this node alone; ancestors and children keep their state.
    if (on && m_parent)
        m_parent->activate(true);
    m_activated = on;
}

void ZrProtGroup::activate(int id, ZrProtGroupType type, bool on)
{
    // Id and type must both match, because a main group and a title may carry the same number.
    if (m_id == id && m_type == type) {
        activate(on);
        return;
    }
    for (ZrProtGroup *child : m_children)
        child->activate(id, type, on);
}

void ZrProtGroup::activated(QList<ZrProtGroup *> &nodes) const
{
    if (m_activated && !m_custom)
        nodes.append(const_cast<ZrProtGroup *>(this));
    for (const ZrProtGroup *child : m_children)
        child->activated(nodes);
}

void ZrProtGroup::setAll(bool on)
{
    m_activated = on;
    if (m_type == MainGroup)
        return;
    for (ZrProtGroup *child : m_children)
        child->setAll(on);
}
