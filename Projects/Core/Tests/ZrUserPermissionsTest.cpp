/*
 * Checks that the full access and edit only permission sets give fixed answers, and that copying,
 * assigning or sharing them through the base class changes nothing. Every object is asked the same
 * six questions by one helper, and the answers are compared as a whole.
 */
#include "ZrEditOnlyUserPermissions.h"
#include "ZrFullAccessUserPermissions.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// Takes the base class by reference so that one function serves every set. The order of the calls
// must match the order of the expected values in the test's table.
std::array<bool, 6> answers(const ZrUserPermissions &permissions)
{
    return {permissions.canAdd(),      permissions.canEdit(),  permissions.canRemove(),
            permissions.canReadOnly(), permissions.canWrite(), permissions.canDoCriticalOperations()};
}

} // namespace

TEST(ZrUserPermissions, FixedSetsAndTheirCopiesAnswerConstantly)
{
    const ZrFullAccessUserPermissions full;
    const ZrEditOnlyUserPermissions editOnly;
    const ZrFullAccessUserPermissions fullCopy(full);
    // Default constructed first and then assigned, so that assignment is covered as well as copy
    // construction.
    ZrEditOnlyUserPermissions editOnlyCopy;
    editOnlyCopy = editOnly;
    const std::shared_ptr<const ZrUserPermissions> shared =
        std::make_shared<ZrEditOnlyUserPermissions>();

    struct Case
    {
        const char *name;
        // A reference keeps the derived object intact where a copy would slice it, so the objects
        // above must outlive the table.
        const ZrUserPermissions &permissions;
        std::array<bool, 6> expected; // add, edit, remove, read only, write, critical
    } cases[] = {
        {"full access", full, {true, true, true, true, true, true}},
        {"copy of full access", fullCopy, {true, true, true, true, true, true}},
        {"edit only", editOnly, {false, true, false, false, false, false}},
        {"assigned edit only", editOnlyCopy, {false, true, false, false, false, false}},
        {"shared edit only", *shared, {false, true, false, false, false, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(answers(c.permissions), c.expected) << c.name;
}
