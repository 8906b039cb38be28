#pragma once

// Base of the search filters: the select fields, custom where conditions with their values, a
// search mode, a default order-by text and a batched change signal; subclasses supply the
// select text through buildSql and buildBaseSql. Field, condition and order texts come from
// code, never from user input; user values reach the statement only as '?' values.

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlFieldInfo.h"
#include "ZrSqlSearchMode.h"
#include "ZrSqlVariant.h"
#include "ZrSqlVariantList.h"
#include "ZrSqlWhereInfos.h"

#include <QList>
#include <QObject>
#include <QString>

class ZRSQLDATABASE_EXPORT ZrAbstractSqlFilter : public QObject
{
    Q_OBJECT
public:
    explicit ZrAbstractSqlFilter(QObject *parent = nullptr);

    virtual QString baseSql(const ZrSqlWhereInfos &wheres, const QString *orderBy);
    virtual void setFilterByName(const QString &name, const ZrSqlVariant &value);
    virtual void setFilterAll(const ZrSqlVariant &value);

    void addField(const ZrSqlFieldInfo &field);
    // position lies in 0 .. number of fields.
    void insertField(int position, const ZrSqlFieldInfo &field);
    bool removeField(const QString &name);
    void clearFields();
    // Comma-separated names, each trimmed; empty parts are skipped. Reports one change.
    void addFields(const QString &names, QFlags<ZrSqlFieldState> state);
    const QList<ZrSqlFieldInfo> &fields() const;

    void addCustomCondition(const QString &condition, const ZrSqlVariant &value, const QString &logicalOperator);
    void addCustomCondition(const QString &condition, const ZrSqlVariantList &values,
                            const QString &logicalOperator);
    const ZrSqlVariantList &wheresParameters() const;

    const ZrSqlVariantList &params() const;
    int paramCount() const;
    // Null outside the parameters.
    ZrSqlVariant param(int i);

    void setOrderBy(const QString &orderBy);
    const QString &orderBy() const;
    void setBaseSql(const QString &sql);
    const QString &baseSql() const;

    // Emits changed at once, also inside a batch.
    void setSearchMode(const ZrSqlSearchMode &mode);
    const ZrSqlSearchMode &searchMode() const;
    // " containing " becomes " starting with " or " like " by the search mode.
    QString modifySearch(QString &sql);

    // Batches nest: the outermost endChanges emits once when anything changed inside;
    // hideChanges closes a level silently. Either without an open batch does nothing.
    void beginChanges();
    void endChanges();
    void hideChanges();
    bool isChanged() const;

    // The select of all fields; cached until a change or a setter that alters the text.
    QString sql();
    QString sql(const QString &fields, const QString &where, const QString *orderBy);
    QString sql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy);
    QString baseSql(const QString &fields, const QString &where, const QString *orderBy) const;

signals:
    void changed();

public slots:
    // Empties the custom conditions' values (their entries stay) and reports a change.
    virtual void clear();

protected:
    // The complete select for the fields (", "-joined), the where entries and the order (null:
    // the default).
    virtual QString buildSql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy) = 0;
    // The select list and from clause for the fields.
    virtual QString buildBaseSql(const QString &fields) const = 0;

    void change();
    // "(Upper(field) containing Upper(?) or ...)", one condition and one string value per word of
    // text; empty for no words.
    QString buildFragmentConditions(const QString &field, const QString &text, ZrSqlVariantList &params) const;
    // The values bound to the build's text: those of the stored conditions it writes, then its
    // own (its search words, its ids) in place of any earlier build's.
    void replaceBuildParams(const ZrSqlVariantList &values);
    // For a build that writes the stored conditions once: from the next build on they are gone
    // with their values; this build's values stay.
    void dropCustomConditions();

    ZrSqlVariantList m_params;
    ZrSqlWhereInfos m_customConditions;

private:
    QString fieldsToSeparated(const QString &separator) const;

    bool m_changed = false;
    bool m_changePending = false;
    int m_batchDepth = 0;
    ZrSqlSearchMode m_searchMode = SearchContaining;
    QString m_cachedSql;
    // The stored conditions' values in their order, and those of the conditions the running build
    // writes.
    ZrSqlVariantList m_customValues;
    ZrSqlVariantList m_builtCustomValues;
    QList<ZrSqlFieldInfo> m_fields;
    QString m_orderBy;
    QString m_baseSql;
};
