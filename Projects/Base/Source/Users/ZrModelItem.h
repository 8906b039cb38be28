#pragma once

#include "ZrBaseExport.h"

#include <QIcon>
#include <QList>
#include <QStringList>

// A checkable tree item with one text per column. It owns its children; a copy copies them too.
class ZRBASE_EXPORT ZrModelItem
{
public:
    explicit ZrModelItem(ZrModelItem *parent = nullptr);
    ZrModelItem(const ZrModelItem &other);
    ZrModelItem &operator=(const ZrModelItem &other);
    virtual ~ZrModelItem();

    virtual bool checked() const;
    // Empty for a column out of range.
    virtual QString data(unsigned column);
    virtual void toggleChecked();

    void appendChild(ZrModelItem *child);
    void appendData(const QString &text);
    ZrModelItem *child(int row) const;
    int childCount() const;
    void clearChildren();
    // The first child whose column 0 is the text.
    ZrModelItem *getChild(const QString &text) const;
    ZrModelItem *parent() const { return m_parent; }
    // 0 without parent, -1 when the parent does not hold it.
    int row() const;
    void setChecked(bool checked, bool withChildren);

private:
    void copyFrom(const ZrModelItem &other);

    QList<ZrModelItem *> m_children;
    QStringList m_data;
    ZrModelItem *m_parent = nullptr;
    bool m_checked = false;
    QIcon m_icon;
};
