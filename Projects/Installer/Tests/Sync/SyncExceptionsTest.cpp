/*
 * Checks what the exception types of Sync carry and how they can be caught: the text in message(),
 * the codes, paths and steps they give back, and the base classes they share. The tests build or
 * throw the exceptions directly, so the paths in them name no real files.
 */
#include "SyncExceptions.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Sync;

TEST(SyncExceptions, FilesystemMessageIsTheCodesTextAndUnknownValuesAreUnknownError)
{
    struct Case
    {
        int code;
        const wchar_t *message;
    };
    // Plain integers let the table hold values outside the enumeration's names: 18 and -1 must
    // give the same text as 0, while code() still returns the number unchanged.
    const Case cases[] = {
        {0, L"unknown_error"},  {1, L"no_such_file_or_directory"},
        {6, L"remove_failed"},  {11, L"rename_failed_destination_file_exists_and_not_accessible"},
        {14, L"permission"},    {17, L"base_path_does_not_match"},
        {18, L"unknown_error"}, {-1, L"unknown_error"},
    };
    for (const Case &c : cases) {
        const Exceptions::Filesystem e(static_cast<ErrorCode>(c.code), L"/a", L"/b");
        EXPECT_EQ(e.message(), c.message) << c.code;
        EXPECT_EQ(static_cast<int>(e.code()), c.code);
        EXPECT_EQ(e.path(), L"/a");
        EXPECT_EQ(e.secondPath(), L"/b");
    }
    // This form takes its text from the caller instead of deriving it from the code, and leaves
    // both paths empty.
    const Exceptions::Filesystem free(L"own text", ErrorCode::copy_failed);
    EXPECT_EQ(free.message(), L"own text");
    EXPECT_EQ(free.code(), ErrorCode::copy_failed);
    EXPECT_TRUE(free.path().empty());
    EXPECT_TRUE(free.secondPath().empty());
}

TEST(SyncExceptions, SynchronisationCarriesTheStepTextAndAWholeCopyOfItsCause)
{
    // The cause is a temporary that dies with this statement, so the checks below hold only if the
    // wrapper owns a copy, both paths included.
    Exceptions::Synchronisation wrapped(
        SynchronisationStep::copy_file_from_source_to_dest,
        Exceptions::Filesystem(ErrorCode::remove_failed, L"/t/x", L"/t/y"));
    EXPECT_EQ(wrapped.message(), L"copy_file_from_source_to_dest");
    EXPECT_EQ(wrapped.step(), SynchronisationStep::copy_file_from_source_to_dest);
    EXPECT_EQ(wrapped.cause().message(), L"remove_failed");
    EXPECT_EQ(wrapped.cause().path(), L"/t/x");
    EXPECT_EQ(wrapped.cause().secondPath(), L"/t/y");

    EXPECT_EQ(stepName(SynchronisationStep::build_dest_directory), L"build_dest_directory");
    EXPECT_EQ(stepName(static_cast<SynchronisationStep>(4)), L"unknown");
    EXPECT_EQ(Exceptions::InvalidSuffix(L".tmp").message(), L"Invalid file suffix.");
    EXPECT_EQ(Exceptions::InvalidSuffix(L".tmp").suffix(), L".tmp");
}

TEST(SyncExceptions, EveryClassIsCaughtAsSyncExceptionAndStdExceptionWithTheFixedNotice)
{
    const std::function<void()> throwers[] = {
        [] { throw Exception(L"plain"); },
        [] { throw Exceptions::Filesystem(ErrorCode::copy_failed, L"/a"); },
        [] { throw Exceptions::InvalidSuffix(L"a.b"); },
        [] {
            throw Exceptions::Synchronisation(SynchronisationStep::unknown,
                                              Exceptions::Filesystem(ErrorCode::permission, L"/a"));
        },
    };
    for (const auto &thrower : throwers) {
        bool caught = false;
        try {
            thrower();
        } catch (const Exception &e) {
            caught = !e.message().empty();
        }
        EXPECT_TRUE(caught);
        // Thrown a second time because the first handler has used up the exception. what() gives
        // one fixed notice, so a handler that knows only std::exception never sees the real text.
        try {
            thrower();
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::exception &e) {
            EXPECT_STREQ(e.what(), "Exception message is stored in message()!");
        }
    }
}
