#include "ZrWindowsError.h"

#include <gtest/gtest.h>

#include <cstring>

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
            ASSERT_GE(n, 3u);
            EXPECT_STREQ(text + n - 2, "\r\n") << code;
        }
    }
}
