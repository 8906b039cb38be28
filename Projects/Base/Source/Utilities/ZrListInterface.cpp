/*
 * Hands int and string lists to callers of a plain C interface, and rewrites the texts of the
 * start center's default widgets through the translation lookup. Lists are created and deleted in
 * pairs here, so allocation and release stay in the same library. The text update is independent
 * of the lists: it reads the default widgets, finds title and description by widget type, and
 * stores them in one transaction.
 */
#include "ZrListInterface.h"

#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QCoreApplication>
#include <QVariant>

#include <utility>

// The header declares these instantiations extern, so their members are generated here; a new
// extern declaration there needs its counterpart here, or linking fails.
template class ZrListInterface<int>;
template class ZrListInterface<ZrString>;
template class ZrListInterface<ZrString *>;

ZrIntListInterface::~ZrIntListInterface() = default;
ZrStringListInterface::~ZrStringListInterface() = default;

// The caller owns the list and gives it back to ZrIntListInterfaceDelete, since a host may run on
// another heap and could not free it itself.
ZrIntListInterface *ZrIntListInterfaceCreate()
{
    return new ZrIntListInterface;
}

void ZrIntListInterfaceDelete(ZrListInterface<int> *list)
{
    // Deleting through the base class works because the destructor is virtual; null does nothing.
    delete list;
}

ZrListInterface<ZrString> *ZrStringListInterfaceCreate()
{
    return new ZrListInterface<ZrString>;
}

void ZrStringListInterfaceDelete(ZrListInterface<ZrString> *list)
{
    delete list;
}

namespace {

// Title and description of a start-center widget type; false for a type without texts.
bool startCenterTexts(int type, QString &title, QString &description)
{
    // The position is the widget type minus one, so entries must keep their order and new ones go
    // at the end. The macro only marks the literals for translation; the lookup itself happens on
    // each call.
    static const std::pair<const char *, const char *> texts[] = {
        {QT_TRANSLATE_NOOP("QObject", "Projects"), QT_TRANSLATE_NOOP("QObject", "Your recently changed projects.")},
        {QT_TRANSLATE_NOOP("QObject", "Addresses"), QT_TRANSLATE_NOOP("QObject", "Your recently changed addresses.")},
        {QT_TRANSLATE_NOOP("QObject", "Information"),
         QT_TRANSLATE_NOOP("QObject", "Default Corvella Roradi information")},
        {QT_TRANSLATE_NOOP("QObject", "History-entries"),
         QT_TRANSLATE_NOOP("QObject", "Your recently changed history-entries.")},
        {QT_TRANSLATE_NOOP("QObject", "Events"), QT_TRANSLATE_NOOP("QObject", "Your recently changed events.")},
        {QT_TRANSLATE_NOOP("QObject", "Todos"), QT_TRANSLATE_NOOP("QObject", "Your recently changed todos.")},
        {QT_TRANSLATE_NOOP("QObject", "Histroy overview %1"), QT_TRANSLATE_NOOP("QObject", "History statistic")},
        {QT_TRANSLATE_NOOP("QObject", "Events overview of %1"), QT_TRANSLATE_NOOP("QObject", "Events statistic")},
        {QT_TRANSLATE_NOOP("QObject", "Weekly overview"), QT_TRANSLATE_NOOP("QObject", "Default Weekly overview")},
        {QT_TRANSLATE_NOOP("QObject", "Keynotes"), QT_TRANSLATE_NOOP("QObject", "Your recently changed keynotes.")},
        {QT_TRANSLATE_NOOP("QObject", "Corvella news"), QT_TRANSLATE_NOOP("QObject", "News about Corvella")},
        {QT_TRANSLATE_NOOP("QObject", "Documentations"), QT_TRANSLATE_NOOP("QObject", "Documentations")},
    };
    // Twelve entries make types 1 to 12 valid: type 1 reads texts[0], type 12 texts[11]. For other
    // types title and description stay untouched.
    if (type < 1 || type > static_cast<int>(std::size(texts)))
        return false;
    // A %1 in a title is not filled in here; types 7 and 8 return it as it stands.
    title = QCoreApplication::translate("QObject", texts[type - 1].first);
    description = QCoreApplication::translate("QObject", texts[type - 1].second);
    return true;
}

} // namespace

void TranslateStartCenter(ZrSqlDatabase &database, QWidget *, const QVector<QVariant> &)
{
    try {
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        // The widgets are collected first, and the inner block ends the select before the updates
        // run in the same transaction.
        QVector<std::pair<int, int>> widgets;
        {
            ZrSqlStatement select(database, transaction);
            select.executeWaiting(QStringLiteral(
                "select w.id, w.id_type from sys_startcenter_widgets w where upper(isdefault) = 'T'"));
            ZrSqlVariantList row;
            while (select.fetchRow(row))
                widgets.append({row.at(0).asInt32(0), row.at(1).asInt32(0)});
        }
        ZrSqlStatement update(database, transaction);
        // Prepared once and executed per widget; the values follow the question marks: title,
        // description, id.
        update.prepareWaiting(
            QStringLiteral("update sys_startcenter_widgets w set w.title = ?, w.description = ? where w.id = ?"));
        for (const auto &[id, type] : qAsConst(widgets)) {
            QString title;
            QString description;
            // A type without texts keeps what it has.
            if (!startCenterTexts(type, title, description))
                continue;
            update.executeWaiting(ZrSqlVariantList {ZrSqlVariant(title), ZrSqlVariant(description), ZrSqlVariant(id)});
        }
        transaction.commitWaiting();
    } catch (const ZrSqlException &) {
        // Dropped: the texts stay as they were.
    }
}
