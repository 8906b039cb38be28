/*
 * Checks the text, cause chain and copying of the ZrException classes, and the extra fields of
 * ZrFormatException. A cause given to a constructor is copied into the new exception, and what()
 * renders the chain from the outermost exception inwards, one line each, separated by CRLF. That
 * text is made at the first call and kept, so a message changed afterwards shows in getMessage()
 * but not in what().
 */
#include "ZrException.h"
#include "ZrFormatException.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <ctime>
#include <stdexcept>

namespace {

// Cuts at the first CRLF, which leaves the outermost exception without its causes.
QString firstLine(const char *text)
{
    return QString::fromUtf8(text).section(QStringLiteral("\r\n"), 0, 0);
}

// Exposes the protected parts that subclasses use.
class ProbeException : public ZrException
{
public:
    ProbeException()
        : ZrException("f.cpp", 1)
    {
    }
    using ZrException::format;
    using ZrException::setMessage;
};

} // namespace

TEST(ZrException, WhatRendersClassTimeSourceAndMessage)
{
    const ZrException e("f.cpp", 12, "Value %d of %s", 5, "x");
    // Only the time varies between runs, so it is matched by digits. A constructor without a
    // function name still prints the Function field, empty.
    const QRegularExpression pattern(QStringLiteral(
        R"(^class ZrException \[Time: \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d, Source: "f.cpp", Line: 12, Function: "", Message: "Value 5 of x"\]$)"));
    EXPECT_TRUE(pattern.match(QString::fromUtf8(e.what())).hasMatch()) << e.what();
    EXPECT_EQ(e.getMessage(), "Value 5 of x");
    EXPECT_EQ(e.getFunction(), "");
    EXPECT_EQ(e.getLine(), 12);
    EXPECT_EQ(e.getParent(), nullptr);

    const ZrException withFunction("A::b", "g.cpp", 3, QStringLiteral("Grüße"));
    // The literal is split after \x9F because a hex escape takes in all hex digits that follow,
    // and the letter e is one. The message comes back as UTF-8.
    EXPECT_EQ(withFunction.getMessage(), "Gr\xC3\xBC\xC3\x9F" "e");
    EXPECT_TRUE(firstLine(withFunction.what()).endsWith(R"(Function: "A::b", Message: "Grüße"])"));
}

TEST(ZrException, EachClassRendersItsOwnName)
{
    struct Case
    {
        // Throws the concrete class, while the loop catches the base by reference; the name in the
        // text must therefore come from the object's real type.
        std::function<void()> raise;
        const char *name;
    } cases[] = {
        {[] { throw ZrIOException("f", 1, "m"); }, "class ZrIOException ["},
        {[] { throw ZrBufferOverflowException("f", 1, "m"); }, "class ZrBufferOverflowException ["},
        {[] { throw ZrBufferUnderflowException("f", 1, "m"); }, "class ZrBufferUnderflowException ["},
        {[] { throw ZrFileNotFoundException("f", 1, "m"); }, "class ZrFileNotFoundException ["},
        {[] { throw ZrIllegalArgumentException("f", 1, "m"); }, "class ZrIllegalArgumentException ["},
        {[] { throw ZrServiceException("f", 1, "m"); }, "class ZrServiceException ["},
    };
    for (const Case &c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << "nothing thrown";
        } catch (const ZrException &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.name))) << e.what();
        }
    }
    // Code that handles ZrIOException also catches buffer underflows.
    EXPECT_THROW(throw ZrBufferUnderflowException("f", 1, "m"), ZrIOException);
}

TEST(ZrException, CauseChainGivesOneLinePerException)
{
    const ZrBufferOverflowException overflow("buffer.cpp", 7, "Overflow | Size: %d", 9);
    const ZrIOException io("stream.cpp", 20, overflow, "Write failed");
    const ZrException top("A::b", "top.cpp", 30, io, "Save failed");

    ASSERT_NE(io.getParent(), nullptr);
    // Succeeds only if the copy kept its own class and was not cut down to ZrException.
    EXPECT_NE(dynamic_cast<const ZrBufferOverflowException *>(io.getParent()), nullptr);
    EXPECT_NE(io.getParent(), &overflow) << "the cause is copied, not referenced";

    const QStringList lines = QString::fromUtf8(top.what()).split(QStringLiteral("\r\n"));
    // One line each for top, io and overflow. Every cause starts with the same three dots however
    // deep it lies, and every line but the last ends in "caused by".
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("class ZrException [") && lines[0].endsWith("] caused by"));
    EXPECT_TRUE(lines[1].startsWith("...class ZrIOException [") && lines[1].endsWith("] caused by"));
    EXPECT_TRUE(lines[2].startsWith("...class ZrBufferOverflowException ["));
    EXPECT_TRUE(lines[2].endsWith(R"(Message: "Overflow | Size: 9"])"));
}

TEST(ZrException, ForeignCauseBecomesAPlainExceptionWithTheFixedTypeText)
{
    const ZrIOException e("f.cpp", 1, std::runtime_error("x"), "outer");
    ASSERT_NE(e.getParent(), nullptr);
    // typeid asks for exactly ZrException; a dynamic_cast would also accept a subclass.
    EXPECT_EQ(typeid(*e.getParent()), typeid(ZrException));
    // The prefix names std::exception although a std::runtime_error was passed; only the text
    // after the colon comes from the cause.
    EXPECT_EQ(e.getParent()->getMessage(), "class std::exception const *: x");
}

TEST(ZrException, CopyKeepsTimeAndOwnsItsOwnChain)
{
    ZrIOException original("f.cpp", 1, ZrIllegalArgumentException("g.cpp", 2, "bad"), "outer");
    const ZrIOException copy(original);
    EXPECT_EQ(copy.getTime(), original.getTime());
    ASSERT_NE(copy.getParent(), nullptr);
    EXPECT_NE(copy.getParent(), original.getParent());
    EXPECT_NE(dynamic_cast<const ZrIllegalArgumentException *>(copy.getParent()), nullptr);
    // what() is first called after copying, so the texts match only because the copy took over the
    // time and the whole chain.
    EXPECT_STREQ(copy.what(), original.what());

    const ZrIOException other("h.cpp", 3, "plain");
    original = other;
    // Assignment replaces the chain too: other has no cause, so the old one must not remain.
    EXPECT_EQ(original.getParent(), nullptr);
    EXPECT_EQ(original.getFile(), "h.cpp");
    EXPECT_EQ(firstLine(original.what()), firstLine(other.what()));
    // Self-assignment must not release the object's data before copying it.
    original = original;
    EXPECT_EQ(original.getFile(), "h.cpp");
}

TEST(ZrException, WhatIsMadeOnceAndKept)
{
    ProbeException e;
    const char *first = e.what();
    e.setMessage(std::string("changed"));
    // Compares the addresses, not the texts: a pointer from what() has to stay valid after
    // setMessage().
    EXPECT_EQ(e.what(), first);
    EXPECT_EQ(e.getMessage(), "changed");
}

TEST(ZrException, EmptyFormatResultLeavesTheMessageEmpty)
{
    // The format is not empty but its result is, so a formatted length of 0 must be handled as a
    // normal outcome.
    const ZrException e("f.cpp", 1, "%s", "");
    EXPECT_EQ(e.getMessage(), "");
    EXPECT_EQ(ProbeException::format("%d-%s", 4, "long text that does not fit a small buffer"),
              "4-long text that does not fit a small buffer");
}

TEST(ZrException, TimeIsShownInLocalTimeDayFirst)
{
    // In POSIX notation the sign is reversed, so XYZ-14 is 14 hours ahead of UTC. A time rendered
    // in UTC would differ and fail.
    ZrTest::ScopedEnvironment zone("TZ", "XYZ-14");
    // Makes the C library read the changed TZ; localtime_r is not required to do so itself.
    tzset();
    const ZrException e("f.cpp", 1, "m");
    // Uses the exception's own time and not the current one, so a second passing in between does
    // no harm.
    const std::time_t time = static_cast<std::time_t>(e.getTime());
    std::tm local {};
    localtime_r(&time, &local);
    char expected[32];
    std::strftime(expected, sizeof expected, "[Time: %d.%m.%Y %H:%M:%S,", &local);
    EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what() << " / " << expected;
    tzset();
}

TEST(ZrFormatException, CarriesKindAndFileName)
{
    const ZrFormatException none;
    // Without arguments the kind is 0 and the file name empty.
    EXPECT_EQ(none.formatExceptionType(), 0);
    EXPECT_TRUE(none.fileName().isEmpty());
    const ZrFormatException e(ZrFormatExceptionInvalidFormat, QStringLiteral("a.zro"));
    EXPECT_EQ(e.formatExceptionType(), ZrFormatExceptionInvalidFormat);
    EXPECT_EQ(e.fileName(), QStringLiteral("a.zro"));
}
