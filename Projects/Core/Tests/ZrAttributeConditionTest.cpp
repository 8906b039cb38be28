/*
 * Checks how a tree of conditions leads a visitor through itself: a group is announced, its
 * children are walked in the order given, and the group is closed, while a leaf is a single call.
 * The tests build small trees from shared pointers, let a recording visitor walk them from the
 * root and compare the recorded lines with the expected ones. Empty groups, null and shared
 * children, copies and a tree released during its own walk are covered as well.
 */
#include "ZrAttributeCondition.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

using Condition = ZrAttributeCondition;

// Writes every call as one line, naming the leaves' contents, so a walk reads as a text.
class RecordingVisitor : public ZrAttributeCondition::Visitor
{
public:
    void visitOr() override { calls << "Or"; }
    void visitOrEnd() override { calls << "OrEnd"; }
    void visitAnd() override { calls << "And"; }
    void visitAndEnd() override { calls << "AndEnd"; }
    void visitContains(const ZrAttributeCondition::Contains *condition) override
    {
        calls << QStringLiteral("Contains(%1,%2)").arg(condition->attribute()).arg(condition->text());
        nodes << condition;
    }
    void visitEquals(const ZrAttributeCondition::Equals *condition) override
    {
        calls << QStringLiteral("Equals(%1,%2)")
                     .arg(condition->attribute())
                     .arg(condition->value().toString());
        nodes << condition;
    }
    void visitTrue() override { calls << "True"; }

    QStringList calls;
    // Addresses of the Contains and Equals leaves in the order visited, for checks of identity.
    // They own nothing and may outlive the tree, so they must only be compared, not followed.
    QList<const void *> nodes;
};

QStringList walk(const ZrAttributeCondition::Condition &condition)
{
    RecordingVisitor visitor;
    condition.accept(&visitor);
    return visitor.calls;
}

} // namespace

TEST(ZrAttributeCondition, WalkAnnouncesInnerNodesBeforeTheirChildrenAndClosesThemAfter)
{
    auto equals = std::make_shared<Condition::Equals>(1, QVariant(7));
    auto contains = std::make_shared<Condition::Contains>(2, QStringLiteral("abc"));
    auto orNode = std::make_shared<Condition::Or>(contains, std::make_shared<Condition::True>());
    const Condition::And tree(equals, orNode);

    EXPECT_EQ(walk(tree), (QStringList {"And", "Equals(1,7)", "Or", "Contains(2,abc)", "True",
                                        "OrEnd", "AndEnd"}));
}

TEST(ZrAttributeCondition, EmptyGroupsAndTheTwoConstructorFormsWalkAlike)
{
    auto first = std::make_shared<Condition::Equals>(1, QVariant(QStringLiteral("x")));
    auto second = std::make_shared<Condition::Contains>(3, QStringLiteral("y"));
    // Used by both And rows, so the form with two arguments and the form with a list are held to
    // the same walk.
    const QStringList pair {"Equals(1,x)", "Contains(3,y)"};

    // The Or row lists its children swapped and expects attribute 3 before attribute 1: the order
    // given counts, not the attribute number.
    struct Case
    {
        const char *name;
        std::shared_ptr<Condition::Condition> condition;
        QStringList expected;
    } cases[] = {
        {"And()", std::make_shared<Condition::And>(), {"And", "AndEnd"}},
        {"Or({})", std::make_shared<Condition::Or>(Condition::Conditions {}), {"Or", "OrEnd"}},
        {"And(a, b)", std::make_shared<Condition::And>(first, second),
         QStringList {"And"} + pair + QStringList {"AndEnd"}},
        {"And({a, b})", std::make_shared<Condition::And>(Condition::Conditions {first, second}),
         QStringList {"And"} + pair + QStringList {"AndEnd"}},
        {"Or({b, a})", std::make_shared<Condition::Or>(Condition::Conditions {second, first}),
         {"Or", "Contains(3,y)", "Equals(1,x)", "OrEnd"}},
        {"True", std::make_shared<Condition::True>(), {"True"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(walk(*c.condition), c.expected) << c.name;
}

TEST(ZrAttributeCondition, SharedChildIsVisitedOncePerOccurrenceAndCopiesShareTheirChildren)
{
    // One leaf hangs below two And nodes. The test compares addresses, because equal texts would
    // also fit two separate leaves.
    auto leaf = std::make_shared<Condition::Equals>(4, QVariant(1));
    auto left = std::make_shared<Condition::And>(leaf, std::make_shared<Condition::True>());
    const Condition::Or both(left, std::make_shared<Condition::And>(Condition::Conditions {leaf}));

    RecordingVisitor visitor;
    both.accept(&visitor);
    EXPECT_EQ(visitor.nodes, (QList<const void *> {leaf.get(), leaf.get()}));

    // Copying a group copies the pointers to its children, so the copy reports the same leaf
    // addresses.
    const Condition::Or copy(both);
    RecordingVisitor copyVisitor;
    copy.accept(&copyVisitor);
    EXPECT_EQ(copyVisitor.nodes, visitor.nodes);
    EXPECT_EQ(copyVisitor.calls, visitor.calls);
}

TEST(ZrAttributeCondition, NullChildIsSkippedByTheWalk)
{
    // The group is still opened and closed around the one child that is left.
    const Condition::And tree(nullptr, std::make_shared<Condition::True>());
    EXPECT_EQ(walk(tree), (QStringList {"And", "True", "AndEnd"}));
}

TEST(ZrAttributeCondition, WalkSurvivesTheVisitorDroppingTheWholeTree)
{
    // The visitor holds the only owner of the tree and releases it in the middle of the walk.
    struct DroppingVisitor : RecordingVisitor
    {
        void visitTrue() override
        {
            // Records the call before the owner goes; from the reset on, the walk itself must keep
            // alive the nodes it still needs.
            RecordingVisitor::visitTrue();
            owner.reset();
        }
        std::shared_ptr<Condition::Condition> owner;
    };
    DroppingVisitor visitor;
    visitor.owner = std::make_shared<Condition::And>(Condition::Conditions {
        std::make_shared<Condition::Or>(std::make_shared<Condition::True>(),
                                        std::make_shared<Condition::Contains>(1, "z")),
        std::make_shared<Condition::Equals>(2, QVariant(3))});
    // A raw pointer on purpose: a second shared_ptr here would keep the tree alive and the test
    // would prove nothing.
    Condition::Condition *root = visitor.owner.get();
    root->accept(&visitor);
    EXPECT_FALSE(visitor.owner);
    // True is the third call, and four more follow it, two of them reading the contents of leaves
    // after the owner was reset.
    EXPECT_EQ(visitor.calls, (QStringList {"And", "Or", "True", "Contains(1,z)", "OrEnd",
                                           "Equals(2,3)", "AndEnd"}));
}
