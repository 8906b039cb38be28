#pragma once

#include "ZrBaseExport.h"

#include "ZrSqlVariantList.h"

#include <QString>

// One statement of an SQL grid as the grid stores it: the text and its parameters and, on the id
// statement, a search condition and a show-deleted condition, each with its own parameters.
// Values reach the SQL only as parameters; the conditions are texts the grid and its bar build.
class ZRBASE_EXPORT ZrSqlGridStatement
{
public:
    // A text that is not empty with as many '?' as parameters.
    bool isValid() const;
    // The text with each condition that is set appended in parentheses, after " where" while
    // the text has no WHERE of its own yet, else after " and".
    QString statementSql() const;
    // The parameters, then those of the search and of the deleted condition when these are set.
    ZrSqlVariantList statementParameters() const;

    // Whether the text has a WHERE of its own: sub-selects in parentheses, quoted texts and
    // comments do not count, nor names that merely contain the word.
    static bool hasWhereClause(const QString &sql);

    QString sql;
    ZrSqlVariantList parameters;
    QString searchCondition;
    ZrSqlVariantList searchParameters;
    QString deletedCondition;
    ZrSqlVariantList deletedParameters;
};
