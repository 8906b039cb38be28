#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// A reference condition of a plug-in file made safe: comparisons "column op literal" and
// "column IS [NOT] NULL" joined by AND and OR with parentheses. Columns are resolved through the
// given function (empty: unknown) and written as quoted identifiers; literals become parameters.
struct ZrPlugInCondition
{
    QString sql;
    QVariantList parameters;

    // False for anything else.
    bool parse(const QString &text, const std::function<QString(const QString &)> &resolveColumn);
};
