#pragma once

#include "ZrBaseExport.h"

#include "ZrSqlType.h"

#include <QCoreApplication>
#include <QString>

// What a column variable holds; 1: the column names a user.
enum ZrSqlVarType : int { ZrSqlVarTypeNone = 0, ZrSqlVarTypeUser = 1 };

// The description of one grid column with its title, width and flags.
class ZRBASE_EXPORT ZrGridColumnInfo
{
    Q_DECLARE_TR_FUNCTIONS(ZrGridColumnInfo)

public:
    ZrGridColumnInfo() = default;
    ZrGridColumnInfo(const ZrGridColumnInfo &other) = default;
    ZrGridColumnInfo &operator=(const ZrGridColumnInfo &other) = default;

    // Back to the defaults.
    void clear();
    // "table.name", or the name without a table.
    QString fullName() const;
    // A column without table is variable; "V_USER" and "o_editor" name a user.
    void initVariable();

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString table() const { return m_table; }
    void setTable(const QString &table) { m_table = table; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString alias() const { return m_alias; }
    void setAlias(const QString &alias) { m_alias = alias; }
    bool isSortable() const { return m_sortable; }
    void setSortable(bool sortable) { m_sortable = sortable; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isMarked() const { return m_marked; }
    void setMarked(bool marked) { m_marked = marked; }
    bool isVariable() const { return m_variable; }
    void setVariable(bool variable) { m_variable = variable; }
    int orderNo() const { return m_orderNo; }
    void setOrderNo(int orderNo) { m_orderNo = orderNo; }
    int Width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    ZrSqlType sqlType() const { return m_sqlType; }
    void setSqlType(ZrSqlType type) { m_sqlType = type; }
    ZrSqlVarType varType() const { return m_varType; }
    void setVarType(ZrSqlVarType type) { m_varType = type; }

private:
    QString m_name;
    QString m_table;
    QString m_title;
    QString m_alias;
    bool m_reserved = false;
    bool m_sortable = false;
    bool m_visible = true;
    bool m_marked = false;
    bool m_variable = false;
    int m_orderNo = 0;
    int m_width = 200;
    ZrSqlType m_sqlType = ZrSqlType::Null;
    ZrSqlVarType m_varType = ZrSqlVarTypeNone;
};
