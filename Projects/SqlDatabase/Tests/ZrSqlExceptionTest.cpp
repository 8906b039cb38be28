/*
 * Checks that the exception's QString message and the bytes returned by what() stay in step. The
 * tests set, clear, copy, move and raise exceptions and then read both forms. Conversion between
 * the two goes through the locale codec, which is a process-wide setting, so a scoped helper
 * installs a codec before the exception is built and restores the previous one afterwards.
 */
#include "ZrSqlException.h"

#include <QTextCodec>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Switches the local 8-bit encoding for one test and restores it.
class ScopedLocaleCodec
{
public:
    explicit ScopedLocaleCodec(const char *name)
        : m_previous(QTextCodec::codecForLocale())
    {
        QTextCodec::setCodecForLocale(QTextCodec::codecForName(name));
    }
    ~ScopedLocaleCodec() { QTextCodec::setCodecForLocale(m_previous); }

private:
    // Not owned: it is only handed back to Qt when the scope ends.
    QTextCodec *m_previous;
};

} // namespace

TEST(ZrSqlException, EmptyExceptionHasNoMessageAndDoesNotRaise)
{
    const ZrSqlException empty;
    EXPECT_FALSE(empty.hasMessage());
    EXPECT_TRUE(empty.detailedMessage().isEmpty());
    EXPECT_STREQ(empty.what(), "");
    // Raising an exception without a message is a plain return, so callers may call raise()
    // without asking hasMessage() first.
    EXPECT_NO_THROW(empty.raise());

    ZrSqlException cleared(QStringLiteral("failure"));
    EXPECT_TRUE(cleared.setExceptionMessage(QString()));
    EXPECT_FALSE(cleared.hasMessage());
    EXPECT_NO_THROW(cleared.raise());
    EXPECT_TRUE(cleared.setExceptionMessage(""));
    EXPECT_NO_THROW(cleared.raise());
}

TEST(ZrSqlException, WhatFollowsTheLatestMessage)
{
    ZrSqlException e("first");
    EXPECT_STREQ(e.what(), "first");
    // This compares pointers, not text: a second call must return the buffer of the first.
    EXPECT_EQ(e.what(), e.what()) << "converted once, kept while unchanged";
    EXPECT_TRUE(e.setExceptionMessage(QStringLiteral("second")));
    EXPECT_STREQ(e.what(), "second");
    EXPECT_TRUE(e.setExceptionMessage("third"));
    EXPECT_EQ(e.detailedMessage(), QStringLiteral("third"));
    EXPECT_STREQ(e.what(), "third");
    // Read through the base class to show that what() is overridden, as a handler for
    // std::exception would see it.
    const std::exception &base = e;
    EXPECT_STREQ(base.what(), "third");
}

TEST(ZrSqlException, WhatIsTheMessageInTheLocalEncoding)
{
    const QString message = QString::fromUtf8("Fehler: Größe \u65E5\u672C");
    struct Case
    {
        const char *codec;
        // Characters missing from the codec turn into question marks, two here for the two
        // Japanese ones. The literals are split after \xDF because the hex escape would otherwise
        // take the e as another digit.
        QByteArray what;
    } cases[] = {
        {"UTF-8", message.toUtf8()},
        {"ISO-8859-1", QByteArray("Fehler: Gr\xF6\xDF" "e ??")},
    };
    for (const Case &c : cases) {
        // Declared before the exception, so the codec is in force for the construction as well as
        // for what().
        ScopedLocaleCodec codec(c.codec);
        const ZrSqlException e(message);
        EXPECT_EQ(e.detailedMessage(), message) << c.codec;
        EXPECT_EQ(QByteArray(e.what()), c.what) << c.codec;
    }
}

TEST(ZrSqlException, CStringIsDecodedFromTheLocalEncoding)
{
    struct Case
    {
        const char *codec;
        const char *bytes;
        QString message;
    } cases[] = {
        {"UTF-8", "Gr\xC3\xB6\xC3\x9F" "e", QString::fromUtf8("Größe")},
        {"ISO-8859-1", "Gr\xF6\xDF" "e", QString::fromUtf8("Größe")},
    };
    for (const Case &c : cases) {
        ScopedLocaleCodec codec(c.codec);
        const ZrSqlException e(c.bytes);
        EXPECT_EQ(e.detailedMessage(), c.message) << c.codec;
        EXPECT_STREQ(e.what(), c.bytes) << c.codec;
    }
}

TEST(ZrSqlException, RaiseThrowsAnIndependentCopy)
{
    auto *original = new ZrSqlException(QStringLiteral("lock conflict on no wait transaction"));
    try {
        original->raise();
        FAIL() << "raise did not throw";
    } catch (const ZrSqlException &caught) {
        original->setExceptionMessage(QStringLiteral("changed"));
        // Deleting the original inside the handler proves that the caught object shares nothing
        // with it.
        delete original;
        EXPECT_EQ(caught.detailedMessage(), QStringLiteral("lock conflict on no wait transaction"));
        EXPECT_STREQ(caught.what(), "lock conflict on no wait transaction");
    }
}

TEST(ZrSqlException, CopiesAndMoves)
{
    ZrSqlException source(QStringLiteral("text"));
    // Fills the converted text first, so that copying and moving are tested with that buffer
    // present.
    source.what();
    ZrSqlException copy(source);
    EXPECT_EQ(copy.detailedMessage(), source.detailedMessage());
    EXPECT_STREQ(copy.what(), "text");

    ZrSqlException moved(std::move(source));
    EXPECT_STREQ(moved.what(), "text");
    EXPECT_FALSE(source.hasMessage());
    EXPECT_STREQ(source.what(), "");

    ZrSqlException assigned;
    assigned = copy;
    EXPECT_STREQ(assigned.what(), "text");
    ZrSqlException target(QStringLiteral("old"));
    target = std::move(assigned);
    EXPECT_STREQ(target.what(), "text");
    EXPECT_FALSE(assigned.hasMessage());
    // Self-assignment must not clear the message.
    target = target;
    EXPECT_STREQ(target.what(), "text");
}
