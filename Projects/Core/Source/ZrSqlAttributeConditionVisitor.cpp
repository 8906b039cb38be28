/*
 * Builds a condition text from the visit calls of a condition tree, using a stack of clause lists
 * whose last entry belongs to the innermost open group. A start call pushes an empty list,
 * conditions append to the last list, and the matching end call folds that list into a single
 * clause one level down. Parameters go into one flat list in visiting order, so a subclass must
 * pass its values in the order of its placeholders.
 */
#include "ZrSqlAttributeConditionVisitor.h"

#include "ZrLogger.h"

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

ZrSqlAttributeConditionVisitor::ZrSqlAttributeConditionVisitor()
    : m_clauses(1)
{ }

ZrSqlAttributeConditionVisitor::ZrSqlAttributeConditionVisitor(
    const ZrSqlAttributeConditionVisitor &other)
    = default;
// A moved-from visitor is fresh again, so it stays usable.
ZrSqlAttributeConditionVisitor::ZrSqlAttributeConditionVisitor(
    ZrSqlAttributeConditionVisitor &&other) noexcept
    : m_clauses(1)
{
    m_clauses.swap(other.m_clauses);
    m_params.swap(other.m_params);
}
ZrSqlAttributeConditionVisitor &
ZrSqlAttributeConditionVisitor::operator=(const ZrSqlAttributeConditionVisitor &other)
    = default;
ZrSqlAttributeConditionVisitor &
ZrSqlAttributeConditionVisitor::operator=(ZrSqlAttributeConditionVisitor &&other) noexcept
{
    // Without this check, the reset of other below would empty the visitor on self-assignment.
    if (this != &other) {
        m_clauses.swap(other.m_clauses);
        m_params.swap(other.m_params);
        other.m_clauses.assign(1, QStringList());
        other.m_params.clear();
    }
    return *this;
}
ZrSqlAttributeConditionVisitor::~ZrSqlAttributeConditionVisitor() = default;

void ZrSqlAttributeConditionVisitor::visitOr()
{
    m_clauses.emplace_back();
}

void ZrSqlAttributeConditionVisitor::visitOrEnd()
{
    // No alternative at all matches nothing.
    closeGroup(QStringLiteral(" or "), QStringLiteral("1=0"));
}

void ZrSqlAttributeConditionVisitor::visitAnd()
{
    m_clauses.emplace_back();
}

void ZrSqlAttributeConditionVisitor::visitAndEnd()
{
    // No requirement at all matches everything.
    closeGroup(QStringLiteral(" and "), QStringLiteral("1=1"));
}

void ZrSqlAttributeConditionVisitor::visitContains(const ZrAttributeCondition::Contains *) { }

void ZrSqlAttributeConditionVisitor::visitEquals(const ZrAttributeCondition::Equals *) { }

void ZrSqlAttributeConditionVisitor::visitTrue()
{
    m_clauses.back().append(QStringLiteral("1=1"));
}

// Call it once the groups are closed: inside an open group the text covers just that group, while
// the parameters cover the whole visit. With no clauses the text is empty.
QPair<QString, QList<QVariant>> ZrSqlAttributeConditionVisitor::sqlAndParams() const
{
    return qMakePair(m_clauses.back().join(QStringLiteral(" and ")), m_params);
}

// The text needs one placeholder per value and its own parentheses around an "or", because it is
// joined to its neighbours as it stands.
void ZrSqlAttributeConditionVisitor::addCondition(const QString &sql, const QList<QVariant> &values)
{
    m_params.append(values);
    m_clauses.back().append(sql);
}

void ZrSqlAttributeConditionVisitor::addCondition(const QString &sql, const QVariant &value)
{
    addCondition(sql, QList<QVariant>{value});
}

QString ZrSqlAttributeConditionVisitor::containsSql(const QString &columnExpression)
{
    return QStringLiteral("%1 COLLATE UNICODE_CI containing ?").arg(columnExpression);
}

void ZrSqlAttributeConditionVisitor::closeGroup(const QString &separator,
                                                const QString &emptyClause)
{
    // The initial level is never closed: an unbalanced end would lose every clause so far.
    if (m_clauses.size() < 2) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlAttributeConditionVisitor::closeGroup",
               "End of a group without its start ignored");
        return;
    }
    // Moved out first because pop_back destroys the list. The parentheses keep the precedence when
    // groups nest: "a = ?" and "b = ?" closed by visitOrEnd become "(a = ? or b = ?)".
    const QStringList group = std::move(m_clauses.back());
    m_clauses.pop_back();
    m_clauses.back().append(group.isEmpty()
                                ? emptyClause
                                : QLatin1Char('(') + group.join(separator) + QLatin1Char(')'));
}
