/*
 * Checks the lookup of Firebird error texts by the pair of SQLCODE and GDSCODE. Chosen pairs cover
 * hits and misses first; then the whole table is walked and each entry looked up by its own codes,
 * along with the order and uniqueness the table has to keep.
 */
#include "ZrFirebirdErrorText.h"

#include "ZrFirebirdErrorTable_p.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

TEST(ZrFirebirdErrorText, KnownAndUnknownCodes)
{
    struct Case
    {
        int sqlCode;
        int gdsCode;
        const char *text; // null: unknown
    } cases[] = {
        {101, 335544366, "segment Segment buffer length shorter than expected"},
        {100, 335544338, "from_no_match No match for first value expression"},
        {-999, 335544689, "ib_error Firebird error"},
        {-104, 335544440, "bad_msg_vec"},
        {-901, 335544731, "tra_must_sweep"},
        {-902, 335544448, "bad_sec_info"},
        {-902, 335544449, "invalid_sec_info"},
        {-803, 335544665, "unique_key_violation Violation of PRIMARY or UNIQUE KEY constraint \"@1\" on table \"@2\""},
        {-913, 335544336, "deadlock Deadlock"},
        {-901, 335544794, "cancelled Operation was cancelled"},
        // Placeholders of parameters stay.
        {-999, 335544436, "sqlerr SQL error code = @1"},
        // A known GDSCODE under another SQLCODE, unknown pairs, codes around the table's ends.
        {-104, 335544338, nullptr},
        {100, 335544689, nullptr},
        {0, 0, nullptr},
        {-1000, 335544689, nullptr},
        {1000, 335544366, nullptr},
        {-999, 1, nullptr},
    };
    for (const Case &c : cases) {
        const char *text = getFirebirdErrorText(c.sqlCode, c.gdsCode);
        if (!c.text) {
            // The message is built only on failure, when text is not null and can be printed.
            EXPECT_EQ(text, nullptr) << c.sqlCode << ", " << c.gdsCode << ": " << text;
            continue;
        }
        ASSERT_NE(text, nullptr) << c.sqlCode << ", " << c.gdsCode;
        EXPECT_STREQ(text, c.text);
    }
}

TEST(ZrFirebirdErrorText, EveryEntryIsFoundByItsOwnCodes)
{
    ASSERT_GT(zrFirebirdErrorCount, 1000);
    std::set<int> gdsCodes;
    for (int i = 0; i < zrFirebirdErrorCount; ++i) {
        const ZrFirebirdError &entry = zrFirebirdErrors[i];
        // insert reports false in second for a code already seen, so a GDSCODE may occur just once
        // in the table, even under different SQLCODEs.
        EXPECT_TRUE(gdsCodes.insert(entry.gdsCode).second) << "GDSCODE twice: " << entry.gdsCode;
        if (i > 0) {
            // SQLCODEs must not rise from one entry to the next; equal neighbours are allowed.
            EXPECT_GE(zrFirebirdErrors[i - 1].sqlCode, entry.sqlCode) << "order at " << i;
        }
        const char *text = getFirebirdErrorText(entry.sqlCode, entry.gdsCode);
        ASSERT_NE(text, nullptr) << entry.sqlCode << ", " << entry.gdsCode;
        EXPECT_STREQ(text, entry.text);
    }
    // With the descending order this makes -999 the lowest SQLCODE, so -1000 above lies past the
    // table's end.
    EXPECT_EQ(zrFirebirdErrors[zrFirebirdErrorCount - 1].sqlCode, -999);
}
