#pragma once

// Project filter options as one line of JSON, read the same way by the tests and by the probe
// that runs the filter under a logged-in user, and the ids the filter's statement returns.
// Keys: ids, deletion, free, mode, number, numberExact, doc, docExact, label, states, address,
// addressIds, editors, from (ISO date and time), include, exclude, editorAlias, base, order.

#include "ZrProjectFilter.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace ZrProjectFilterRun {

inline QSet<int> idSet(const QJsonValue &value)
{
    QSet<int> ids;
    for (const QJsonValue &id : value.toArray())
        ids.insert(id.toInt());
    return ids;
}

inline void apply(ZrProjectFilter &filter, const QJsonObject &options)
{
    if (options.contains(QLatin1String("ids")))
        filter.setIds(idSet(options.value(QLatin1String("ids"))));
    filter.setDeletionStates(ZrPrjDeletionStates(options.value(QLatin1String("deletion")).toInt()));
    filter.setFreeSearch(options.value(QLatin1String("free")).toString());
    filter.setSearchMode(ZrSqlSearchMode(options.value(QLatin1String("mode")).toInt()));
    filter.setNumber(options.value(QLatin1String("number")).toString(), options.value(QLatin1String("numberExact")).toBool());
    filter.setDocumentNumber(options.value(QLatin1String("doc")).toString(), options.value(QLatin1String("docExact")).toBool());
    filter.setLabel(options.value(QLatin1String("label")).toString());
    if (options.contains(QLatin1String("states"))) {
        QStringList states;
        for (const QJsonValue &state : options.value(QLatin1String("states")).toArray())
            states << state.toString();
        filter.setStates(states);
    }
    filter.setAddress(options.value(QLatin1String("address")).toString());
    filter.setAddressIds(idSet(options.value(QLatin1String("addressIds"))));
    filter.setEditors(idSet(options.value(QLatin1String("editors"))));
    filter.setDateFrom(QDateTime::fromString(options.value(QLatin1String("from")).toString(), Qt::ISODate));
    filter.setIncludeIds(idSet(options.value(QLatin1String("include"))));
    filter.setExcludeIds(idSet(options.value(QLatin1String("exclude"))));
    if (options.contains(QLatin1String("editorAlias")))
        filter.joinEditor(options.value(QLatin1String("editorAlias")).toString());
    filter.setBaseSql(options.value(QLatin1String("base")).toString());
}

// The ids in the statement's order, joined by ","; "error: ..." when the statement fails.
inline QString run(ZrSqlDatabase &database, const QByteArray &json)
{
    const QJsonObject options = QJsonDocument::fromJson(json).object();
    ZrProjectFilter filter;
    apply(filter, options);
    const QString order = options.value(QLatin1String("order")).toString();
    const QString sql = filter.sql(QStringLiteral("p.id"), QString(), order.isEmpty() ? nullptr : &order);
    QStringList ids;
    try {
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(database, transaction);
        statement.executeWaiting(sql, filter.params());
        ZrSqlVariantList row;
        while (statement.fetchRow(row))
            ids << row.at(0).asString();
        transaction.commitWaiting();
    } catch (const ZrSqlException &e) {
        return QStringLiteral("error: %1 in %2").arg(e.detailedMessage(), sql);
    }
    return ids.join(QLatin1Char(','));
}

} // namespace ZrProjectFilterRun
