#pragma once

#include "ZrBaseExport.h"

#include <QColor>
#include <QList>
#include <QString>

// A node of the protocol group tree: main groups, their subgroups and the subgroups' titles under
// a root. It owns its children; a copy holds deep copies of the activated ones only.
class ZRBASE_EXPORT ZrProtGroup
{
public:
    enum ZrProtGroupType { MainGroup = 0, SubGroup = 1, Title = 2, Root = 3 };

    ZrProtGroup();
    // The node does not add itself to the parent.
    ZrProtGroup(ZrProtGroupType type, int id, const QString &name, const QColor &color, ZrProtGroup *parent);
    ZrProtGroup(const ZrProtGroup &other);
    ZrProtGroup &operator=(const ZrProtGroup &other);
    ~ZrProtGroup();

    ZrProtGroupType type() const { return m_type; }
    int id() const { return m_id; }
    const QString &name() const { return m_name; }
    const QColor &color() const { return m_color; }
    bool isActivated() const { return m_activated; }
    bool isCustom() const { return m_custom; }
    ZrProtGroup *parent() const { return m_parent; }

    int count() const { return m_children.size(); }
    ZrProtGroup *at(int i) const;
    int index(const ZrProtGroup *child) const;

    void setName(const QString &name) { m_name = name; }
    void setActivated(bool on) { m_activated = on; }
    void setCustom(bool on) { m_custom = on; }

    void append(ZrProtGroup *child);
    // Takes the child out without deleting it.
    void remove(int i);
    // Takes the child out and deletes it.
    void remove(ZrProtGroup *child);
    void clear();
    void assign(const ZrProtGroup &other);

    // Switching on activates every ancestor too.
    void activate(bool on);
    void activate(int id, ZrProtGroupType type, bool on);
    // The activated nodes that are not custom, in pre-order.
    void activated(QList<ZrProtGroup *> &nodes) const;
    // Stops below main groups.
    void setAll(bool on);

private:
    ZrProtGroupType m_type = Root;
    int m_id = -1;
    QString m_name;
    QColor m_color;
    bool m_activated = false;
    bool m_custom = false;
    ZrProtGroup *m_parent = nullptr;
    QList<ZrProtGroup *> m_children;
};
