#pragma once

#include "ZrBaseExport.h"

#include "ZrAbstractSqlFilter.h"

#include <QDateTime>
#include <QFlags>
#include <QSet>
#include <QString>
#include <QStringList>

// Which deletion states a project list shows; none set shows the not-deleted projects.
enum ZrPrjDeletionState : int {
    PrjNotDeleted = 1,
    PrjArchived = 2,
    PrjDeleted = 4,
};
Q_DECLARE_FLAGS(ZrPrjDeletionStates, ZrPrjDeletionState)
Q_DECLARE_OPERATORS_FOR_FLAGS(ZrPrjDeletionStates)

// The search over pj_project (alias "p"): ids, deletion states, free words, number, document
// number, label, states, address words and ids, editors and a first project date, always limited
// to the projects the logged-in user may see. Search words and ids reach the statement only as
// values; params() holds them in the order of their placeholders after each build.
class ZRBASE_EXPORT ZrProjectFilter : public ZrAbstractSqlFilter
{
    Q_OBJECT

public:
    explicit ZrProjectFilter(QObject *parent = nullptr);
    ~ZrProjectFilter() override;

    static QString alias() { return QStringLiteral("p"); }

    // Both do nothing: the filter is set through its own setters.
    void setFilterByName(const QString &name, const ZrSqlVariant &value) override;
    void setFilterAll(const ZrSqlVariant &value) override;

    void setId(int id);
    void setIds(const QSet<int> &ids);
    const QSet<int> &ids() const { return m_ids; }
    void setDeletionStates(ZrPrjDeletionStates states);
    ZrPrjDeletionStates deletionStates() const { return m_deletionStates; }
    void setFreeSearch(const QString &text);
    const QString &freeSearch() const { return m_freeSearch; }
    void setNumber(const QString &number, bool exact);
    const QString &number() const { return m_number; }
    bool isNumberExact() const { return m_numberExact; }
    void setDocumentNumber(const QString &number, bool exact);
    const QString &documentNumber() const { return m_documentNumber; }
    bool isDocumentNumberExact() const { return m_documentNumberExact; }
    void setLabel(const QString &label);
    const QString &label() const { return m_label; }
    void setState(const QString &state);
    void setStates(const QStringList &states);
    const QStringList &state() const { return m_states; }
    void setAddress(const QString &text);
    const QString &address() const { return m_address; }
    // 0 clears.
    void setAddressId(int id);
    void setAddressIds(const QSet<int> &ids);
    const QSet<int> &addressIds() const { return m_addressIds; }
    // 0 clears.
    void setEditor(int id);
    void setEditors(const QSet<int> &ids);
    const QSet<int> &editors() const { return m_editors; }
    // An invalid time sets no limit.
    void setDateFrom(const QDateTime &from);
    const QDateTime &dateFrom() const { return m_dateFrom; }
    // Listed besides the matches (when the user may see them); 0 clears.
    void setIncludeId(int id);
    void setIncludeIds(const QSet<int> &ids);
    const QSet<int> &includeId() const { return m_includeIds; }
    // Never listed; 0 clears.
    void setExcludeId(int id);
    void setExcludeIds(const QSet<int> &ids);
    // Joins the editor's sys_users row under the alias; empty when not joined.
    void joinEditor(const QString &alias);
    void unjoinEditor();
    const QString &editorAlias() const { return m_editorAlias; }

    // Appends "tableAlias.column in (?,...)" joined by "and": one placeholder per element, and the
    // elements to params() in the container's order. Built for a set of ints and a list of texts;
    // the container must not be empty.
    template <typename Container>
    void appendInCondition(const Container &values, ZrSqlWhereInfos &whereInfos, const QString &column,
                           const QString &tableAlias);

public slots:
    // Keeps the include and exclude ids, the editor join and the exact flags.
    void clear() override;

protected:
    // A base statement with "order by" gets the conditions in front of that clause; an order
    // given here replaces the clause.
    QString buildSql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy) override;
    QString buildBaseSql(const QString &fields) const override;

private:
    // "(", one "?" per id joined by the separator, ")"; the ids become values.
    QString placeholders(const QSet<int> &ids, const QString &separator);

    QSet<int> m_ids;
    ZrPrjDeletionStates m_deletionStates;
    QString m_freeSearch;
    bool m_numberExact = false;
    bool m_documentNumberExact = false;
    QString m_number;
    QString m_documentNumber;
    QString m_label;
    QStringList m_states;
    QString m_address;
    QSet<int> m_addressIds;
    QSet<int> m_editors;
    QDateTime m_dateFrom;
    QSet<int> m_includeIds;
    QSet<int> m_excludeIds;
    QString m_editorAlias;
};
