/*
 * Gives grids a shared way to describe which rows to show and to get the SQL for them. A subclass
 * names its table, registers joins and translates each indexed value into a condition; users set
 * values and listen to changed(). The SQL getters build on demand, and the caller fetches params()
 * right after the statement they belong to. Several changes can be bundled with a ChangesLocker or
 * with paired begin and end calls.
 */
#pragma once

#include "ZrBaseExport.h"
#include "ZrSqlVariantList.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>

// Base of the grid filters: values by field index, joins, select list, custom condition and
// ordering; builds the id, data and child-count statements and the WHERE parameters.
class ZRBASE_EXPORT ZrAbstractGridFilter : public QObject
{
    Q_OBJECT
public:
    using JoinProducer = std::function<QString(const ZrAbstractGridFilter &)>;

    // Opens a change batch; its destruction closes it.
    class ZRBASE_EXPORT ChangesLocker
    {
    public:
        explicit ChangesLocker(ZrAbstractGridFilter &filter);
        ChangesLocker(ChangesLocker &&other) noexcept;
        ChangesLocker(const ChangesLocker &) = delete;
        ChangesLocker &operator=(const ChangesLocker &) = delete;
        ~ChangesLocker();

    private:
        // Not owned, and null after a move. The filter must outlive the locker, whose destructor
        // calls into it.
        ZrAbstractGridFilter *m_filter;
    };

    explicit ZrAbstractGridFilter(QObject *parent = nullptr);
    ~ZrAbstractGridFilter() override;

    virtual QString tableName() const = 0;
    virtual QString tableAlias() const = 0;

    void setValue(int index, const QVariant &value);
    QVariant value(int index) const;
    bool containsValue(int index) const;
    void clearValue(int index);
    bool hasConditions() const { return !m_values.isEmpty(); }
    void printKeys() const;

    void beginChanges();
    void endChanges();
    // Takes the place of endChanges() for a begun batch; calling both would close two levels.
    void hideChanges();
    ChangesLocker getChangesLocker();
    // True from a value change until the next WHERE text is built, whether or not a signal was
    // sent. Fields, joins, ordering and custom condition do not affect it.
    bool isChanged() const { return m_changed; }

    void addField(const QString &field);
    void setFields(const QStringList &fields);
    void setCustomWhere(const QString &where);
    const QString &customWhere() const { return m_customWhere; }
    void setOrderBy(const QString &field, QList<int> joins);
    const QString &orderByField() const { return m_orderByField; }
    const QList<int> &orderByJoins() const { return m_orderByJoins; }
    // Holds the values for the placeholders of the last WHERE text, in their order. Any later
    // getIdSql(), getChildCountSql(), getWhereSql() or hasSameConditions() call replaces them.
    const ZrSqlVariantList &params() const { return m_params; }

    QString getJoin(int join) const;
    QString getJoinAlias(int join) const;
    QString bindAlias(QStringView field, int join = -1) const;

    QString getIdSql(const QStringList &conditions);
    QString getDataSql();
    QString getChildCountSql(const QStringList &conditions);
    QString getWhereSql(const QStringList &conditions);
    QString getJoinSql(bool all);
    bool hasSameConditions(ZrAbstractGridFilter *other);

public slots:
    void clear();
    virtual void reset();

signals:
    void changed();

protected:
    // Returns the id or child-count statement with two place markers, joins first and conditions
    // second.
    virtual QString idSqlTemplate(bool childCount, bool hasJoins) = 0;
    // Returns the condition for one value, or blank text for none, and appends one parameter per
    // "?" in order. A non-zero orGroup moves it into the shared "or" bracket. A condition with its
    // own top-level "or" must bring its own brackets, as it is joined with "and" unchanged.
    virtual QString buildCondition(int index, const QVariant &value, ZrSqlVariantList &params, int &orGroup) = 0;
    virtual bool isJoinRequired(int join);
    // Tells whether the value at the given index needs the given join.
    virtual bool isJoinRequired(int index, int join);

    void change();
    void setJoin(int join, const JoinProducer &sql, const QString &alias, bool always, bool leftJoin);
    void setJoin(int join, const QString &sql, const QString &alias, bool always, bool leftJoin);

    QString addBetween(ZrSqlVariantList &params, const ZrSqlVariant &from, const ZrSqlVariant &to,
                       const QString &field, const QString &alias = QString()) const;
    QString addBetween(ZrSqlVariantList &params, const QDateTime &from, const QDateTime &to, const QString &field,
                       const QString &alias = QString()) const;
    QString addBetween(ZrSqlVariantList &params, int from, int to, const QString &field,
                       const QString &alias = QString()) const;
    QString addInlineIn(const QList<int> &ids, const QString &field, const QString &alias = QString()) const;
    QString buildFragmentSearch(const QVariant &value, ZrSqlVariantList &params, const QString &field);

private:
    struct Join
    {
        JoinProducer sql;
        QString alias;
        bool always = false;
        bool leftJoin = false;
    };

    // Sorted by index, which fixes the order of conditions and parameters.
    QMap<int, QVariant> m_values;
    bool m_changed = false;
    // A change has occurred in the current batch and its signal is still owed.
    bool m_pending = false;
    // Number of open batches; changed() is held back while it is above 0.
    int m_changeDepth = 0;
    QString m_where;
    // Ordered by join number, so the same filter always gives the same SQL text.
    QMap<int, Join> m_joins;
    QStringList m_fields;
    ZrSqlVariantList m_params;
    QList<int> m_orderByJoins;
    QString m_orderByField;
    QString m_customWhere;
};
