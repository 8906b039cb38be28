/*
 * Pins the Windows error table down from three sides: the raw text of a code, the std::error_code
 * category built on it, and the translation from errno. The raw texts carry a line end while
 * category messages do not, so both forms are checked. The last test covers the stored last error,
 * which each thread keeps for itself.
 */
#include "ZrWindowsError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <thread>

TEST(ZrWindowsError, KnownCodesHaveTheSystemTextWithLineEnd)
{
    struct Case
    {
        uint32_t code;
        const char *text;
    } cases[] = {
        {0, "The operation completed successfully.\r\n"},
        {2, "The system cannot find the file specified.\r\n"},
        {5, "Access is denied.\r\n"},
        {1060, "The specified service does not exist as an installed service.\r\n"},
        {11004, "The requested name is valid, but no data of the requested type was found.\r\n"},
    };
    for (const Case &c : cases) {
        ASSERT_NE(ZrWindowsError::message(c.code), nullptr) << c.code;
        EXPECT_STREQ(ZrWindowsError::message(c.code), c.text);
    }
}

TEST(ZrWindowsError, UnknownCodesHaveNoText)
{
    for (uint32_t code : {7u, 1000u, 99999u, 0xffffffffu})
        EXPECT_EQ(ZrWindowsError::message(code), nullptr) << code;
}

TEST(ZrWindowsError, EveryTextEndsWithCarriageReturnAndLineFeed)
{
    for (uint32_t code = 0; code < 12000; ++code) {
        if (const char *text = ZrWindowsError::message(code)) {
            const size_t n = std::strlen(text);
            // At least three characters means some text before the line end, and it keeps text + n
            // - 2 inside the string.
            ASSERT_GE(n, 3u);
            EXPECT_STREQ(text + n - 2, "\r\n") << code;
        }
    }
}

TEST(ZrWindowsError, CategoryMessagesComeFromTheTable)
{
    EXPECT_EQ(ZrWindowsError::makeErrorCode(5).message(), "Access is denied.");
    // A code without text still gets a message, made from its number.
    EXPECT_EQ(ZrWindowsError::makeErrorCode(424242).message(), "ErrorNr: 424242");
    EXPECT_STREQ(ZrWindowsError::category().name(), "windows");
    EXPECT_EQ(ZrWindowsError::makeErrorCode(2), std::errc::no_such_file_or_directory);
    // Equal numbers are not enough: error codes also compare their category.
    EXPECT_NE(ZrWindowsError::makeErrorCode(2), std::error_code(2, std::system_category()));
}

TEST(ZrWindowsError, ErrnoOfRealCallsMapsToTheNearestWindowsCode)
{
    struct Case
    {
        int errnum;
        uint32_t code;
    } cases[] = {
        {0, 0}, {ENOENT, 2}, {ENOTDIR, 3}, {EACCES, 5}, {EPERM, 5}, {EEXIST, 183},
        {ENOTEMPTY, 145}, {ENOSPC, 112}, {EINVAL, 87}, {EXDEV, 17}, {12345, 1},
    };
    // The last case, 12345, shows an errno without its own mapping giving 1.
    for (const Case &c : cases)
        EXPECT_EQ(ZrWindowsError::fromErrno(c.errnum), c.code) << c.errnum;
    EXPECT_EQ(ZrWindowsError::fromErrnoCode(EACCES), ZrWindowsError::makeErrorCode(5));
}

TEST(ZrWindowsError, LastErrorBelongsToTheThread)
{
    ZrWindowsError::setLastError(1060);
    // Starts at 99 so that a 0 afterwards proves the thread wrote it.
    uint32_t seenByOther = 99;
    std::thread([&] { seenByOther = ZrWindowsError::getLastError(); }).join();
    EXPECT_EQ(seenByOther, 0u);
    EXPECT_EQ(ZrWindowsError::getLastError(), 1060u);
}
