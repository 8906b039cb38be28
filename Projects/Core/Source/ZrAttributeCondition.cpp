#include "ZrAttributeCondition.h"

namespace {

// Walks a copy of the children: if the visitor drops the tree meanwhile, the children stay
// alive for their visits and the loop never reads the freed node. The caller must not touch
// its node afterwards either.
void acceptChildren(const ZrAttributeCondition::Conditions children,
                    ZrAttributeCondition::Visitor *visitor)
{
    for (const auto &child : children) {
        if (child)
            child->accept(visitor);
    }
}

} // namespace

ZrAttributeCondition::Condition::~Condition() = default;

ZrAttributeCondition::Visitor::~Visitor() = default;

ZrAttributeCondition::Contains::Contains(int attribute, const QString &text)
    : m_attribute(attribute)
    , m_text(text)
{
}

void ZrAttributeCondition::Contains::accept(Visitor *visitor) const
{
    visitor->visitContains(this);
}

ZrAttributeCondition::Equals::Equals(int attribute, const QVariant &value)
    : m_attribute(attribute)
    , m_value(value)
{
}

void ZrAttributeCondition::Equals::accept(Visitor *visitor) const
{
    visitor->visitEquals(this);
}

ZrAttributeCondition::And::And(const Conditions &conditions)
    : m_conditions(conditions)
{
}

ZrAttributeCondition::And::And(const ConditionPtr &first, const ConditionPtr &second)
    : And(Conditions {first, second})
{
}

void ZrAttributeCondition::And::accept(Visitor *visitor) const
{
    visitor->visitAnd();
    acceptChildren(m_conditions, visitor);
    visitor->visitAndEnd();
}

ZrAttributeCondition::Or::Or(const Conditions &conditions)
    : m_conditions(conditions)
{
}

ZrAttributeCondition::Or::Or(const ConditionPtr &first, const ConditionPtr &second)
    : Or(Conditions {first, second})
{
}

void ZrAttributeCondition::Or::accept(Visitor *visitor) const
{
    visitor->visitOr();
    acceptChildren(m_conditions, visitor);
    visitor->visitOrEnd();
}

void ZrAttributeCondition::True::accept(Visitor *visitor) const
{
    visitor->visitTrue();
}
