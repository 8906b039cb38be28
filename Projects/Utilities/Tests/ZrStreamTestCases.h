/*
 * Supplies shared data and helpers for tests of the typed stream functions. typedCases() pairs
 * each value with its writer, its reader and its expected bytes, so one loop can cover the listed
 * types in either byte order. expectThrowWithMessage() checks failures and hands back the message
 * of the cause.
 */
#pragma once

#include "ZrException.h"
#include "ZrInputStream.h"
#include "ZrOutputStream.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace ZrStreamTest {

// One typed value: how to write it, how to read it back and check it, and its bytes in each
// byte order as a converting stream stores them.
struct TypedCase
{
    const char *name;
    std::function<void(ZrOutputStream &)> write;
    std::function<void(ZrInputStream &)> readAndExpect;
    QByteArray little;
    QByteArray big;
    bool isWideCharacter;
};

// T is named explicitly by the callers, since a literal such as 258 would deduce int and clash
// with the member function types.
template <typename T>
TypedCase typedCase(const char *name, T value, ZrOutputStream &(ZrOutputStream::*write)(T),
                    T (ZrInputStream::*read)(), const char *little, const char *big)
{
    // The lambdas capture by value because they outlive this call. For name that copies just the
    // pointer, so it must point to text that lives on, such as a literal.
    return {name,
            [=](ZrOutputStream &stream) { (stream.*write)(value); },
            [=](ZrInputStream &stream) { EXPECT_EQ((stream.*read)(), value) << name; },
            QByteArray::fromHex(little),
            QByteArray::fromHex(big),
            std::is_same_v<T, char16_t>};
}

inline std::vector<TypedCase> typedCases()
{
    using I = ZrInputStream;
    using O = ZrOutputStream;
    // For example 258 is 0x0102, stored as 02 01 in little and 01 02 in big order; -2 as 16 bits
    // is 0xFFFE, giving fe ff and ff fe.
    return {
        typedCase<char>("Char", 'A', &O::writeChar, &I::readChar, "41", "41"),
        typedCase<char16_t>("WChar", u'A', &O::writeWChar, &I::readWChar, "4100", "0041"),
        typedCase<uint8_t>("UInt8", 0xFE, &O::writeUInt8, &I::readUInt8, "fe", "fe"),
        typedCase<int8_t>("Int8", -2, &O::writeInt8, &I::readInt8, "fe", "fe"),
        typedCase<uint16_t>("UInt16", 258, &O::writeUInt16, &I::readUInt16, "0201", "0102"),
        typedCase<int16_t>("Int16", -2, &O::writeInt16, &I::readInt16, "feff", "fffe"),
        typedCase<uint32_t>("UInt32", 1, &O::writeUInt32, &I::readUInt32, "01000000", "00000001"),
        typedCase<int32_t>("Int32", 0x01020304, &O::writeInt32, &I::readInt32, "04030201", "01020304"),
        typedCase<uint64_t>("UInt64", 0x0102030405060708ULL, &O::writeUInt64, &I::readUInt64,
                            "0807060504030201", "0102030405060708"),
        typedCase<int64_t>("Int64", -2, &O::writeInt64, &I::readInt64, "feffffffffffffff",
                           "fffffffffffffffe"),
        typedCase<float>("Float", 1.0f, &O::writeFloat, &I::readFloat, "0000803f", "3f800000"),
        typedCase<double>("Double", 1.0, &O::writeDouble, &I::readDouble, "000000000000f03f",
                          "3ff0000000000000"),
    };
}

// Runs the call and expects an exception of type E with that message; returns its cause's
// message, or an empty string when it has none.
template <typename E, typename F>
std::string expectThrowWithMessage(F &&call, const std::string &message)
{
    try {
        call();
        ADD_FAILURE() << "nothing thrown, expected: " << message;
    } catch (const E &e) {
        // This handler must precede the std::exception one, which would otherwise catch an E
        // derived from it.
        EXPECT_EQ(e.getMessage(), message);
        return e.getParent() ? e.getParent()->getMessage() : std::string();
    } catch (const std::exception &e) {
        ADD_FAILURE() << "other exception: " << e.what() << ", expected: " << message;
    }
    // Reached after a recorded failure; the empty string alone does not tell this from an
    // exception without a cause.
    return {};
}

} // namespace ZrStreamTest
