/*
 * Declares a window whose three setters replace the contents of three equally built groups.
 */
#pragma once

#include "ZrBaseExport.h"

#include "ZrWindow.h"

#include <QList>
#include <QString>
#include <QVariant>

class ZrListWidget;
class ZrTextEdit;

// Shows a grid query's id, child and data statements, each with its parameter values.
class ZRBASE_EXPORT ZrGridDebugWin : public ZrWindow
{
    Q_OBJECT

public:
    explicit ZrGridDebugWin(QWidget *parent = nullptr);
    ~ZrGridDebugWin() override;

    void setId(const QString &sql, const QList<QVariant> &values);
    void setChild(const QString &sql, const QList<QVariant> &values);
    void setData(const QString &sql, const QList<QVariant> &values);

private:
    // The two widgets of one group; both pointers are null until makeGroup has run for it.
    struct Group
    {
        ZrTextEdit *statement = nullptr;
        ZrListWidget *values = nullptr;
    };

    // Returns the box to be placed in a layout and sets the group's pointers, which fill uses
    // without a check.
    QWidget *makeGroup(const QString &title, Group &group);
    static void fill(Group &group, const QString &sql, const QList<QVariant> &values);

    Group m_id;
    Group m_child;
    Group m_data;
};
