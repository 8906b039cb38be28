/*
 * Registers row-change notifications through stored procedures and turns the posted events back
 * into callbacks. The callback overloads register first, store the callback under the returned id
 * and then listen for that id's event. An arriving event leads through handleEvent to
 * resolveAsync, which reads the recorded changes and calls the callback for each row. Releasing a
 * Scope goes through remove, which undoes the local part before the database part. The callbacks
 * and the event listener live in the private object, which scopes watch through a QPointer. The
 * remaining helpers check texts before they reach the database and write values as SQL literals
 * for replaceParams.
 */
#include "ZrSqlNotifications.h"

#include "ZrSqlDatabase.h"
#include "ZrSqlEvents.h"
#include "ZrSqlNotifications_p.h"
#include "ZrSqlStatement.h"
#include "ZrSqlText_p.h"
#include "ZrSqlTransaction.h"

#include "ZrLogger.h"

#include <QRegularExpression>
#include <QVector>

#include <cmath>
#include <charconv>
#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

namespace {

// The id must stay the second part between underscores, because handleEvent splits the name there;
// a prefix with an underscore of its own would break that.
const QString s_eventTemplate = QStringLiteral("notification_%1");

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toLatin1().toStdString());
}

void validateTable(const QString &table)
{
    // A letter, then letters, digits, "_" or "$": "ORDERS_2" passes, "2_ORDERS" and a quoted or
    // dotted name do not. An empty name skips this check.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (table.size() > 255)
        fail(QStringLiteral("Your table name ist too long: %1").arg(table));
    if (!table.isEmpty() && !identifier.match(table).hasMatch())
        fail(QStringLiteral("Something went wrong with your table name: %1").arg(table));
}

void validateSimpleCondition(const QString &condition)
{
    if (condition.size() > 255)
        fail(QStringLiteral("Your sql condition ist too long, consider using the complex variant: %1").arg(condition));
    // A plain substring search in any letter case, so a column whose name merely contains "where"
    // is refused too.
    if (condition.contains(QStringLiteral("where"), Qt::CaseInsensitive))
        fail(QStringLiteral("Your sql condition ist contains a where clause. This is not allowed in the simple form. "
                            "Consider using addComplex()"));
}

void validateComplexCondition(const QString &condition, const QString &replaceString)
{
    // Without a condition the replace string is not looked at, and addComplex sends null for both.
    if (condition.isEmpty())
        return;
    // The condition travels as text inside a procedure argument, so a "?" in it would have no
    // value bound to it. The search also finds a "?" inside a string literal.
    if (condition.contains(QLatin1Char('?')))
        fail(QStringLiteral("No sql parameters allowed in your statement! Use ZrSqlNotifications::replaceParams() "
                            "for this purpose."));
    if (!condition.contains(replaceString))
        fail(QStringLiteral("Your condition expression should contain the replace string: %1").arg(replaceString));
}

// Builds the letters in fixed order, whatever the order of the flags: Delete | Create gives "CD",
// no flags give an empty text.
QString typeText(QFlags<ZrSqlNotifications::Type> types)
{
    QString text;
    if (types.testFlag(ZrSqlNotifications::Create))
        text += QLatin1Char('C');
    if (types.testFlag(ZrSqlNotifications::Update))
        text += QLatin1Char('U');
    if (types.testFlag(ZrSqlNotifications::Delete))
        text += QLatin1Char('D');
    return text;
}

ZrSqlNotifications::Type typeOf(const QString &text)
{
    if (text == QLatin1String("U"))
        return ZrSqlNotifications::Update;
    if (text == QLatin1String("D"))
        return ZrSqlNotifications::Delete;
    // Any text other than "U" and "D" counts as a creation.
    return ZrSqlNotifications::Create;
}

ZrSqlVariant sessionValue(int sessionId)
{
    return sessionId > 0 ? ZrSqlVariant(sessionId) : ZrSqlVariant();
}

ZrSqlVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? ZrSqlVariant() : ZrSqlVariant(text);
}

// Runs a register procedure and answers its first output value.
int registerWith(ZrSqlDatabase &database, const QString &sql, const ZrSqlVariantList &params)
{
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(sql);
    statement.setParams(params);
    statement.executeWaiting();
    ZrSqlVariantList row;
    statement.getValues(row);
    // The id is read before the commit, while the statement's transaction is still open.
    const int id = row.at(0).asInt32(0);
    transaction.commitWaiting();
    return id;
}

QString floatingLiteral(double value)
{
    // QString::number would write "nan" or "inf" here, which are not numeric literals in SQL.
    if (!std::isfinite(value))
        throw std::invalid_argument("Only finite numbers can be embedded in sql statements.");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The shortest text that reads back to the same float, as a double.
double shortestFloat(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length comes from the returned end pointer.
    return QByteArray(buffer, int(result.ptr - buffer)).toDouble();
}

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Index just past the end of the quoted text opened at aFrom, or the text's size when it is not
// closed; a doubled closing character stands for itself.
int endOfQuoted(const QString &aSql, int aFrom, QChar aClose)
{
    const int size = aSql.size();
    for (int i = aFrom; i < size; ++i) {
        if (aSql.at(i) != aClose)
            continue;
        if (i + 1 < size && aSql.at(i + 1) == aClose) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return size;
}

// Positions of the "?" placeholders: a "?" inside a string literal, a quoted identifier or a
// comment is none.
QVector<int> placeholders(const QString &aSql)
{
    QVector<int> marks;
    const int size = aSql.size();
    int i = 0;
    while (i < size) {
        const QChar c = aSql.at(i);
        const QChar next = i + 1 < size ? aSql.at(i + 1) : QChar();
        if (c == QLatin1Char('?')) {
            marks.append(i++);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = endOfQuoted(aSql, i + 1, c);
        } else if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && next == QLatin1Char('\'')
                   && i + 2 < size && (i == 0 || !isIdentifierChar(aSql.at(i - 1)))) {
            // Alternative quoting: q'<d>text<d>' with matching brackets.
            const QChar close = ZrSqlQuoteClosing(aSql.at(i + 2));
            i += 3;
            // A single quote inside the text does not end it; only the closing character directly
            // followed by a quote does, so q'{it's ?}' is skipped whole.
            while (i < size
                   && !(aSql.at(i) == close && i + 1 < size && aSql.at(i + 1) == QLatin1Char('\'')))
                ++i;
            // Steps over the closing pair; when none was found, i already equals size and must not
            // pass it.
            i = qMin(i + 2, size);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const int end = aSql.indexOf(QLatin1Char('\n'), i + 2);
            i = end < 0 ? size : end + 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = aSql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? size : end + 2;
        } else {
            ++i;
        }
    }
    return marks;
}

QString literal(const ZrSqlVariant &value)
{
    switch (value.getType()) {
    case ZrSqlType::Null:
        return QStringLiteral("NULL");
    case ZrSqlType::Blob:
        throw std::invalid_argument("Blob types are not supported when embedding paremters in sql statements.");
    case ZrSqlType::Date:
        return QStringLiteral("cast('%1' as date)").arg(value.asDate().toString(QStringLiteral("yyyy-MM-dd")));
    case ZrSqlType::Time:
        return QStringLiteral("cast('%1' as time)").arg(value.asTime().toString(QStringLiteral("hh:mm:ss.z")));
    case ZrSqlType::Timestamp:
        return QStringLiteral("cast('%1' as timestamp)")
            .arg(value.asDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.z")));
    case ZrSqlType::String: {
        QString text = value.asString();
        // Doubling keeps a quote in the value from ending the literal: O'Brien becomes 'O''Brien'.
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    case ZrSqlType::Smallint:
    case ZrSqlType::Integer:
    case ZrSqlType::Largeint:
        return QString::number(value.asInt64(0));
    case ZrSqlType::Float: {
        const float number = value.asFloat(0);
        // Infinities and NaN skip the text round trip and go straight to floatingLiteral, which
        // throws for them.
        return std::isfinite(number) ? floatingLiteral(shortestFloat(number)) : floatingLiteral(double(number));
    }
    case ZrSqlType::Double:
        return floatingLiteral(value.asDouble(0));
    }
    return QString();
}

} // namespace

ZrSqlNotifications::Scope::Scope(ZrSqlNotifications *notifications, int id)
    : m_notifications(notifications ? notifications->d : nullptr), m_id(id)
{
}

QSharedPointer<ZrSqlNotifications::Scope> ZrSqlNotifications::Scope::factory(ZrSqlNotifications *notifications,
                                                                              int id)
{
    return QSharedPointer<Scope>(new Scope(notifications, id));
}

ZrSqlNotifications::Scope::~Scope()
{
    // The pointer is null once the private object is deleted, so a scope may outlive its
    // ZrSqlNotifications.
    if (!m_notifications)
        return;
    // A destructor must not let an exception out, or the program terminates; remove does database
    // work that can throw, so failures are only logged.
    try {
        m_notifications->q->remove(m_id);
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlNotifications::Scope::~Scope",
               QStringLiteral("Unable to unregister the notification. Id: %1, Error: %2"), m_id,
               QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlNotifications::Scope::~Scope",
               QStringLiteral("Unable to unregister the notification. Id: %1, Error: %2"), m_id,
               QStringLiteral("unknown"));
    }
}

ZrSqlNotifications::Scope &ZrSqlNotifications::Scope::operator=(const Scope &other)
{
    m_notifications = other.m_notifications;
    m_id = other.m_id;
    return *this;
}

int ZrSqlNotifications::Scope::getId() const
{
    return m_id;
}

ZrSqlNotifications::ZrSqlNotifications(ZrSqlDatabase *aDatabase, int aSessionId)
    : d(new ZrSqlNotificationsPrivate(this, aDatabase, aSessionId))
{
}

ZrSqlNotifications::~ZrSqlNotifications()
{
    // Deleting the private object also clears the QPointer in each remaining scope.
    delete d;
}

int ZrSqlNotifications::add(const QString &table, QFlags<Type> types, const QString &condition, int extra)
{
    validateTable(table);
    validateSimpleCondition(condition);
    // The values follow the procedure's argument order: session, table, condition, extra, change
    // letters. An absent session or condition is sent as null.
    return registerWith(*d->database, QStringLiteral("execute procedure sys_events_register (?, ?, ?, ?, ?)"),
                        {sessionValue(d->sessionId), ZrSqlVariant(table), textOrNull(condition), ZrSqlVariant(extra),
                         ZrSqlVariant(typeText(types))});
}

QSharedPointer<ZrSqlNotifications::Scope> ZrSqlNotifications::add(const QString &table, QFlags<Type> types,
                                                                   const Callback &callback,
                                                                   const QString &condition, int extra)
{
    const int id = add(table, types, condition, extra);
    // The callback is stored before listening starts, because handleEvent stops listening for an
    // id that has no callback.
    d->callbacks.insert(id, callback);
    initEvents();
    d->events->add(s_eventTemplate.arg(id));
    return Scope::factory(this, id);
}

int ZrSqlNotifications::addComplex(const QString &table, QFlags<Type> types, const QString &condition,
                                   const QString &replaceString, int extra)
{
    validateTable(table);
    validateComplexCondition(condition, replaceString);
    return registerWith(*d->database,
                        QStringLiteral("execute procedure sys_events_register_complex (?, ?, ?, ?, ?, ?)"),
                        {sessionValue(d->sessionId), ZrSqlVariant(table), textOrNull(condition),
                         condition.isEmpty() ? ZrSqlVariant() : ZrSqlVariant(replaceString), ZrSqlVariant(extra),
                         ZrSqlVariant(typeText(types))});
}

QSharedPointer<ZrSqlNotifications::Scope> ZrSqlNotifications::addComplex(const QString &table, QFlags<Type> types,
                                                                          const Callback &callback,
                                                                          const QString &condition,
                                                                          const QString &replaceString, int extra)
{
    // The same order as in the callback form of add: register, store the callback, then listen.
    const int id = addComplex(table, types, condition, replaceString, extra);
    d->callbacks.insert(id, callback);
    initEvents();
    d->events->add(s_eventTemplate.arg(id));
    return Scope::factory(this, id);
}

int ZrSqlNotifications::addSingle(const QString &table, int rowId, QFlags<Type> types, int extra)
{
    // Row 7 gives the simple condition "id=7", so the table needs a column named id.
    return add(table, types, QStringLiteral("id=%1").arg(rowId), extra);
}

QSharedPointer<ZrSqlNotifications::Scope> ZrSqlNotifications::addSingle(const QString &table, int rowId,
                                                                         QFlags<Type> types,
                                                                         const Callback &callback, int extra)
{
    return add(table, types, callback, QStringLiteral("id=%1").arg(rowId), extra);
}

void ZrSqlNotifications::remove(int id)
{
    // Done first so that no callback runs for this id any more, even when the database work below
    // throws.
    d->dropLocally(id);
    ZrSqlTransaction transaction(*d->database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*d->database, transaction);
    statement.prepareWaiting(QStringLiteral("execute procedure sys_events_unregister (?)"));
    statement.setParam(0, ZrSqlVariant(id));
    statement.executeWaiting();
    transaction.commitWaiting();
}

QList<ZrSqlNotifications::Result> ZrSqlNotifications::resolve(int id)
{
    QList<Result> results;
    // Capturing the local list by reference works because resolveAsync makes its calls before it
    // returns.
    resolveAsync(id, [&results](const Result &result) { results.append(result); });
    return results;
}

void ZrSqlNotifications::resolveAsync(int id, const Callback &callback)
{
    // A write transaction with a commit although the statement is a select: the recorded changes
    // are handed out once, so reading them has to take effect in the database.
    ZrSqlTransaction transaction(*d->database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*d->database, transaction);
    statement.prepareWaiting(QStringLiteral("select o_id_ref, o_type from sys_events_resolve (?)"));
    statement.setParam(0, ZrSqlVariant(id));
    statement.executeWaiting();
    ZrSqlVariantList row;
    while (statement.fetchRow(row))
        callback(Result {id, row.at(0).asInt32(0), typeOf(row.at(1).asString())});
    transaction.commitWaiting();
}

QString ZrSqlNotifications::replaceParams(const QString &sql, const ZrSqlVariantList &values)
{
    const QVector<int> marks = placeholders(sql);
    if (unsigned(marks.size()) != values.size())
        throw std::invalid_argument("The number of values differs from the number of placeholders.");
    QString result;
    int copied = 0;
    int index = 0;
    // For "a = ? and b = ?" with 5 and "x" the marks are 4 and 14. The first round copies "a = "
    // and adds 5, the second copies " and b = " and adds 'x', giving "a = 5 and b = 'x'". The
    // marks refer to the original text, so a "?" inside an inserted value is left alone.
    for (const ZrSqlVariant &value : values) {
        const int mark = marks.at(index++);
        result += sql.midRef(copied, mark - copied);
        result += literal(value);
        copied = mark + 1;
    }
    // The text after the last mark, or the whole statement when there are no placeholders.
    result += sql.midRef(copied);
    return result;
}

void ZrSqlNotifications::initEvents()
{
    // Repeated calls keep the one listener; a second connection would run the handler twice for
    // each event.
    if (d->events)
        return;
    d->events = new ZrSqlEvents(*d->database, d);
    QObject::connect(d->events, &ZrSqlEvents::eventRaised, d, &ZrSqlNotificationsPrivate::handleEvent);
}

void ZrSqlNotificationsPrivate::dropLocally(int id)
{
    // Before initEvents has run there is no listener to stop, so the call does nothing.
    if (!events)
        return;
    callbacks.remove(id);
    events->drop(s_eventTemplate.arg(id));
}

// The count is unused because one resolve reads all rows the procedure returns, however many posts
// led to the event.
void ZrSqlNotificationsPrivate::handleEvent(QString aEvent, int)
{
    const QStringList parts = aEvent.split(QLatin1Char('_'));
    bool ok = false;
    // "notification_42" splits into "notification" and "42", giving id 42. A name without a second
    // part, or with one that is no positive number, is ignored.
    const int id = parts.size() > 1 ? parts.at(1).toInt(&ok, 10) : 0;
    if (!ok || id < 1)
        return;
    const auto found = callbacks.constFind(id);
    // An event can still arrive after its registration was dropped; listening for it ends here.
    if (found == callbacks.constEnd()) {
        dropLocally(id);
        return;
    }
    // A copy, because the callback may release its own Scope: that removes the entry from the hash
    // while the function is still running.
    const ZrSqlNotifications::Callback callback = found.value();
    try {
        q->resolveAsync(id, callback);
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlNotificationsPrivate::handleEvent",
               QStringLiteral("Unable to handle the notification. Event: %1, Error: %2"), aEvent,
               QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // A callback may throw anything; none of it may reach the event loop.
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlNotificationsPrivate::handleEvent",
               QStringLiteral("Unable to handle the notification. Event: %1, Error: %2"), aEvent,
               QStringLiteral("unknown"));
    }
}
