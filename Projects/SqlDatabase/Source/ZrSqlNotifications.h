#pragma once

// Row-change notifications kept in the database: a registration names a table, the kinds of
// change and optionally an SQL condition; the database posts "notification_<id>" for each
// matching change and the callback runs once per changed row, on the thread that made this
// object. A registration lasts as long as its Scope. The table and condition texts come from
// code, never from user input; embed values with replaceParams.

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlVariantList.h"

#include <QFlags>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include <functional>

class ZrSqlDatabase;
class ZrSqlNotificationsPrivate;

class ZRSQLDATABASE_EXPORT ZrSqlNotifications
{
public:
    enum Type { Create = 1, Update = 2, Delete = 4 };

    struct Result
    {
        int id;
        int idRef;
        Type type;
    };

    using Callback = std::function<void(const Result &)>;

    // Keeps one registration: releasing the last reference unregisters it. A scope released
    // after its ZrSqlNotifications does nothing, and the registration stays in the database.
    class ZRSQLDATABASE_EXPORT Scope
    {
    public:
        static QSharedPointer<Scope> factory(ZrSqlNotifications *notifications, int id);
        ~Scope();
        Scope &operator=(const Scope &other);
        int getId() const;

    private:
        Scope(ZrSqlNotifications *notifications, int id);
        Scope(const Scope &) = delete;

        QPointer<ZrSqlNotificationsPrivate> m_notifications;
        int m_id;
    };

    // No database work; aSessionId goes with every registration (none when 0 or less).
    ZrSqlNotifications(ZrSqlDatabase *aDatabase, int aSessionId);
    // Leaves the registrations in the database.
    ~ZrSqlNotifications();
    ZrSqlNotifications(const ZrSqlNotifications &) = delete;
    ZrSqlNotifications &operator=(const ZrSqlNotifications &) = delete;

    // Validation failures throw std::runtime_error before any database work; database failures
    // throw ZrSqlException.
    int add(const QString &table, QFlags<Type> types, const QString &condition, int extra);
    QSharedPointer<Scope> add(const QString &table, QFlags<Type> types, const Callback &callback,
                              const QString &condition, int extra);
    // The condition holds the replace string where the row id goes; no "?" and no length limit.
    int addComplex(const QString &table, QFlags<Type> types, const QString &condition, const QString &replaceString,
                   int extra);
    QSharedPointer<Scope> addComplex(const QString &table, QFlags<Type> types, const Callback &callback,
                                     const QString &condition, const QString &replaceString, int extra);
    int addSingle(const QString &table, int rowId, QFlags<Type> types, int extra);
    QSharedPointer<Scope> addSingle(const QString &table, int rowId, QFlags<Type> types, const Callback &callback,
                                    int extra);

    // Stops listening for the id, then unregisters it in the database.
    void remove(int id);
    // The recorded changes of the registration, handed out once.
    QList<Result> resolve(int id);
    // Calls the callback once per changed row before it returns.
    void resolveAsync(int id, const Callback &callback);

    // Replaces each "?" in turn by the literal of the next value: strings quoted with their quotes
    // doubled, null as NULL, dates and times as casts. A "?" inside a literal, a quoted identifier
    // or a comment is no placeholder. Blobs, NaN, infinities and a count of values other than the
    // count of placeholders throw std::invalid_argument.
    static QString replaceParams(const QString &sql, const ZrSqlVariantList &values);

    void initEvents();

private:
    friend class ZrSqlNotificationsPrivate;
    ZrSqlNotificationsPrivate *d;
};
