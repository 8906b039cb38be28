/*
 * Checks the text an error carries for each way of building it, and that this text survives
 * copying, assignment and throwing.
 */
#include "ZrError.h"

#include "ZrString.h"

#include <gtest/gtest.h>

#include <string>

TEST(ZrError, DescriptionsOfEachConstructor)
{
    // A bare code gives no text, and a single text is kept as it is, with ZrString converted to
    // Latin-1 (ä becomes \xe4). Context plus printf-style format gives a block in which an empty
    // context or message loses its whole line.
    struct Case
    {
        const char *name;
        ZrError error;
        std::string description;
    } cases[] = {
        {"code", ZrError(42), ""},
        {"text", ZrError(std::string("plain text")), "plain text"},
        {"latin-1", ZrError(ZrString(QString::fromUtf8("Spalte \xc3\xa4"))), "Spalte \xe4"},
        {"context and message", ZrError(std::string("Import::column"), "invalid column %d: %s", 3, "Name"),
         "ZrError\nContext: Import::column\nMessage: invalid column 3: Name\n\n"},
        {"no context", ZrError(std::string(), "only %s", "message"), "ZrError\nMessage: only message\n\n"},
        {"empty message", ZrError(std::string("where"), "%s", ""), "ZrError\nContext: where\n\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.error.description(), c.description) << c.name;
}

TEST(ZrError, LongMessagesAreCutAndCopiesKeepTheText)
{
    // Of the 3000 characters only 1023 remain; the limit applies to the formatted message, not to
    // the heading and context around it.
    const std::string long_(3000, 'x');
    const ZrError error(std::string("ctx"), "%s", long_.c_str());
    EXPECT_EQ(error.description(), "ZrError\nContext: ctx\nMessage: " + std::string(1023, 'x') + "\n\n");

    ZrError copy(7);
    copy = error;
    EXPECT_STREQ(copy.description(), error.description());
    try {
        throw ZrError(std::string("thrown"));
    } catch (const ZrError &caught) {
        EXPECT_STREQ(caught.description(), "thrown");
    }
}
