/*
 * Checks the string class and the C-style functions that hand it across an interface as a
 * ZrStringHandle. The handle variable itself is the string: the tests cast the address of a handle
 * to ZrString * and read the object in place, and the functions take that same address to read,
 * edit, copy or compare it. StringDelete takes the handle by value instead. What StringCreate
 * returns is released by one StringDelete, which the helper struct issues from its destructor.
 */
#include "ZrString.h"
#include "ZrStringInterface.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString text(ZrStringHandle *handle)
{
    // The returned count, not a terminator, bounds the text. QString copies the characters, so the
    // result stays valid when the handle is edited later.
    const char16_t *data = nullptr;
    const int count = StringGetData(handle, &data);
    return QString(reinterpret_cast<const QChar *>(data), count);
}

// Owns a handle the way a host does.
struct Handle
{
    // A length of -1 takes the text up to its terminator.
    explicit Handle(const char16_t *text, int length = -1)
        : value(StringCreate(text, length))
    {
    }
    ~Handle() { StringDelete(value); }
    ZrStringHandle value;
};

} // namespace

TEST(ZrString, ConstructorsDecodeEachSource)
{
    const QString umlaut = QString::fromUtf8("\xC3\xA4"); // ä
    // Has no terminator, so the length in ZrCString must stop the decoding: 2 takes 'a' and 0xE4,
    // the Latin-1 code of ä, and leaves 'z' out.
    const char latin1[] = {'a', char(0xE4), 'z'};
    const QChar chars[] = {QLatin1Char('x'), QLatin1Char('y'), QLatin1Char('z')};

    EXPECT_TRUE(ZrString().isNull());
    EXPECT_EQ(ZrString(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(ZrString(ZrCString {latin1, 2}), QStringLiteral("a") + umlaut);
    EXPECT_EQ(ZrString(chars, 2), QStringLiteral("xy"));
    EXPECT_EQ(ZrString(L"wide\u00e4", 5), QStringLiteral("wide") + umlaut);
    // The round trip needs a local 8-bit encoding that contains ä.
    EXPECT_EQ(ZrString(QString(umlaut).toLocal8Bit()), umlaut);
    EXPECT_EQ(ZrString(QString(umlaut).toLocal8Bit().constData()), umlaut);

    ZrString assigned;
    // The temporary byte array dies at the end of this statement, so the string must hold its own
    // decoded copy by then.
    assigned = QString(umlaut).toLocal8Bit().constData();
    EXPECT_EQ(assigned, umlaut);
    assigned = QStringLiteral("q");
    EXPECT_EQ(assigned, QStringLiteral("q"));
}

TEST(ZrString, CopiesShareTheCharacterData)
{
    const ZrString original(QStringLiteral("shared"));
    const ZrString copy = original;
    EXPECT_EQ(copy.constData(), original.constData());
}

TEST(ZrStringInterface, CreateDistinguishesNullAndEmpty)
{
    // With null text the length decides: -1 gives an empty but non-null string, while 0 and -2
    // give a null one.
    struct Case
    {
        const char16_t *text;
        int length;
        bool isNull;
        QString expected;
    } cases[] = {
        {nullptr, -1, false, QString()},
        {nullptr, 0, true, QString()},
        {nullptr, -2, true, QString()},
        {u"abc", -1, false, QStringLiteral("abc")},
        {u"abc", 2, false, QStringLiteral("ab")},
        {u"", -1, false, QString()},
    };
    for (const Case &c : cases) {
        Handle handle(c.text, c.length);
        // Nullness has to be read from the object, because text() compares equal to QString() for
        // null and empty strings alike.
        EXPECT_EQ(reinterpret_cast<ZrString *>(&handle.value)->isNull(), c.isNull)
            << c.length;
        EXPECT_EQ(text(&handle.value), c.expected);
        if (c.expected.isEmpty()) {
            EXPECT_EQ(StringCloneData(&handle.value), nullptr);
        }
    }
}

TEST(ZrStringInterface, EditsAndClonesTheText)
{
    Handle handle(u"world");
    StringInsertData(&handle.value, 0, u"hello ", -1);
    StringAppendData(&handle.value, u"!?", 1);
    EXPECT_EQ(text(&handle.value), QStringLiteral("hello world!"));
    // Six characters from index 5 are " world", which leaves "hello!".
    EXPECT_EQ(StringRemoveData(&handle.value, 5, 6), &handle.value);
    EXPECT_EQ(text(&handle.value), QStringLiteral("hello!"));

    // A text taken from the string itself stays valid while it grows.
    const char16_t *own = nullptr;
    StringGetData(&handle.value, &own);
    StringAppendData(&handle.value, own, -1);
    EXPECT_EQ(text(&handle.value), QStringLiteral("hello!hello!"));

    char16_t *clone = StringCloneData(&handle.value);
    ASSERT_NE(clone, nullptr);
    // No length is passed, so the clone must be terminated. It belongs to the caller, who releases
    // it with free().
    EXPECT_EQ(QString::fromUtf16(clone), QStringLiteral("hello!hello!"));
    std::free(clone);

    StringSetData(&handle.value, nullptr, 3);
    EXPECT_TRUE(reinterpret_cast<ZrString *>(&handle.value)->isNull());
    StringSetData(&handle.value, u"new", -1);
    EXPECT_EQ(text(&handle.value), QStringLiteral("new"));
}

TEST(ZrStringInterface, CopySharesAndTheLastDeleteFrees)
{
    Handle source(u"payload");
    ZrStringHandle destination = StringCreate(u"old", -1);
    EXPECT_EQ(StringCopy(&destination, &source.value), &destination);
    EXPECT_EQ(reinterpret_cast<ZrString *>(&destination)->constData(),
              reinterpret_cast<ZrString *>(&source.value)->constData());
    // The buffer must survive this, as source still refers to it.
    StringDelete(destination);
    EXPECT_EQ(text(&source.value), QStringLiteral("payload"));
    StringDelete(nullptr); // left alone
}

TEST(ZrStringInterface, CompareHonoursTheCaseFlag)
{
    Handle upper(u"Abc");
    Handle lower(u"abc");
    EXPECT_EQ(StringCompare(&upper.value, &lower.value, 1), 0);
    EXPECT_NE(StringCompare(&upper.value, &lower.value, 0), 0);
    // With case counted, 'A' (0x41) sorts before 'a' (0x61), hence a negative result.
    EXPECT_LT(StringCompare(&upper.value, &lower.value, 0), 0);
}
