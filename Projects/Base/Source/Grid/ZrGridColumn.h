#pragma once

#include "ZrBaseExport.h"

#include "ZrSqlType.h"

#include <QString>

// One column of a grid as the column manager derived it from the prepared SELECT; names are
// lower case.
class ZRBASE_EXPORT ZrGridColumn
{
public:
    // "alias.label" when both are set, else the name, else empty.
    QString getIdentifier() const;
    // The sort expression, or the identifier without one.
    QString getSort() const;
    bool isVisible() const { return visible; }

    int index = 0;
    QString name;
    QString table;
    QString alias;
    QString label;
    QString sort;
    ZrSqlType type = ZrSqlType::Null;
    int subType = 0;
    // False for the appended sort number column.
    bool queryColumn = true;
    bool visible = true;
    // Offered in the search bar and searched by free search.
    bool search = true;
};
