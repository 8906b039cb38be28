#pragma once

#include "ZrCoreExport.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// Conditions over the attributes of items, independent of any query language. A data source
// turns a tree of them into its own query by walking it with a Visitor. Nodes never change
// after construction and may be shared by several parents and trees.
class ZRCORE_EXPORT ZrAttributeCondition
{
public:
    class Visitor;

    class ZRCORE_EXPORT Condition
    {
    public:
        Condition() = default;
        Condition(const Condition &) = default;
        Condition &operator=(const Condition &) = default;
        virtual ~Condition();

        virtual void accept(Visitor *visitor) const = 0;
    };

    using ConditionPtr = std::shared_ptr<Condition>;
    using Conditions = std::vector<ConditionPtr>;

    // The attribute's text contains the text.
    class ZRCORE_EXPORT Contains : public Condition
    {
    public:
        Contains(int attribute, const QString &text);

        int attribute() const { return m_attribute; }
        const QString &text() const { return m_text; }

        void accept(Visitor *visitor) const override;

    private:
        const int m_attribute;
        const QString m_text;
    };

    // The attribute equals the value.
    class ZRCORE_EXPORT Equals : public Condition
    {
    public:
        Equals(int attribute, const QVariant &value);

        int attribute() const { return m_attribute; }
        const QVariant &value() const { return m_value; }

        void accept(Visitor *visitor) const override;

    private:
        const int m_attribute;
        const QVariant m_value;
    };

    // A null child is kept in the vector but skipped by the walk.
    class ZRCORE_EXPORT And : public Condition
    {
    public:
        And(const Conditions &conditions = Conditions());
        And(const ConditionPtr &first, const ConditionPtr &second);

        void accept(Visitor *visitor) const override;

    private:
        const Conditions m_conditions;
    };

    class ZRCORE_EXPORT Or : public Condition
    {
    public:
        Or(const Conditions &conditions);
        Or(const ConditionPtr &first, const ConditionPtr &second);

        void accept(Visitor *visitor) const override;

    private:
        const Conditions m_conditions;
    };

    // Every item qualifies.
    class ZRCORE_EXPORT True : public Condition
    {
    public:
        True() = default;

        void accept(Visitor *visitor) const override;
    };

    // Receives a depth-first walk: an inner node is announced before its children and closed
    // after them; no separators are sent between children.
    class ZRCORE_EXPORT Visitor
    {
    public:
        Visitor() = default;
        Visitor(const Visitor &) = default;
        Visitor &operator=(const Visitor &) = default;
        virtual ~Visitor();

        virtual void visitOr() = 0;
        virtual void visitOrEnd() = 0;
        virtual void visitAnd() = 0;
        virtual void visitAndEnd() = 0;
        virtual void visitContains(const Contains *condition) = 0;
        virtual void visitEquals(const Equals *condition) = 0;
        virtual void visitTrue() = 0;
    };
};
