/*
 * Pins down how the in-memory store converts, replaces, copies and moves values, and how ZrSetting
 * ties one key to a shared store. An empty optional means that the key is missing, while a value
 * that does not convert gives the default of the requested type. Settings with the same key on one
 * store see each other's writes, and the store lives until the last of them lets go.
 */
#include "ZrInMemorySettingsStore.h"
#include "ZrSetting.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ZrInMemorySettingsStore, KeysAreCaseSensitiveAndMissingKeysGiveEmptyOptionals)
{
    ZrInMemorySettingsStore store({{"w", 100}});
    EXPECT_EQ(store.intValue("w"), 100);
    EXPECT_EQ(store.intValue("W"), std::nullopt);
    EXPECT_EQ(store.stringValue("none"), std::nullopt);
    EXPECT_EQ(store.booleanValue("none"), std::nullopt);
    EXPECT_EQ(store.binaryValue("none"), std::nullopt);
    EXPECT_EQ(store.doubleValue("none"), std::nullopt);
}

TEST(ZrInMemorySettingsStore, GettersConvertOrGiveTheTypesDefault)
{
    ZrInMemorySettingsStore store;
    store.setInt("n", 7);
    store.setBoolean("b", true);
    store.setString("twelve", "12");
    store.setString("abc", "abc");
    store.setString("true", "true");
    store.setDouble("d", 2.5);

    // "abc" read as a number gives 0 and not an empty optional, so callers cannot tell it from a
    // stored 0.
    EXPECT_EQ(store.stringValue("n"), QString("7"));
    EXPECT_EQ(store.doubleValue("n"), 7.0);
    EXPECT_EQ(store.stringValue("b"), QString("true"));
    EXPECT_EQ(store.intValue("twelve"), 12);
    EXPECT_EQ(store.intValue("abc"), 0);
    EXPECT_EQ(store.doubleValue("abc"), 0.0);
    EXPECT_EQ(store.booleanValue("true"), true);
    EXPECT_EQ(store.stringValue("d"), QString("2.5"));
}

TEST(ZrInMemorySettingsStore, SettersReplaceValuesOfAnyType)
{
    ZrInMemorySettingsStore store;
    // The length is needed because the first byte is zero, which would otherwise end the literal
    // at once.
    const QByteArray bytes("\x00\xff\x10", 3);
    store.setBinary("x", bytes);
    EXPECT_EQ(store.binaryValue("x"), bytes);
    store.setString("x", "abc");
    EXPECT_EQ(store.stringValue("x"), QString("abc"));
    EXPECT_EQ(store.binaryValue("x"), QByteArray("abc"));
}

TEST(ZrInMemorySettingsStore, CopiesAreIndependentAndMoveEmptiesTheSource)
{
    ZrInMemorySettingsStore original({{"k", 1}});
    ZrInMemorySettingsStore copy(original);
    copy.setInt("k", 2);
    EXPECT_EQ(original.intValue("k"), 1);
    EXPECT_EQ(copy.intValue("k"), 2);

    ZrInMemorySettingsStore moved(std::move(copy));
    EXPECT_EQ(moved.intValue("k"), 2);
    // A moved-from store stays usable and behaves like an empty one.
    EXPECT_EQ(copy.intValue("k"), std::nullopt);

    ZrInMemorySettingsStore assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.intValue("k"), 2);
    EXPECT_EQ(moved.intValue("k"), std::nullopt);
    assigned = original;
    EXPECT_EQ(assigned.intValue("k"), 1);
}

TEST(ZrSetting, SettingsOnOneStoreShareValuesAndKeepTheStoreAlive)
{
    auto store = std::make_shared<ZrInMemorySettingsStore>();
    std::weak_ptr<ZrSettingsStore> watch = store;
    ZrSetting first("geometry", store);
    auto second = std::make_unique<ZrSetting>("geometry", store);
    ZrSetting other("state", store);
    // From here on only the settings own the store; the weak pointer watches it without keeping it
    // alive.
    store.reset();

    first.setBinary("abc");
    EXPECT_EQ(second->binaryValue(), QByteArray("abc"));
    second->setInt(5);
    EXPECT_EQ(first.stringValue(), QString("5"));
    EXPECT_EQ(other.intValue(), std::nullopt);
    other.setBoolean(true);
    other.setDouble(1.5);
    EXPECT_EQ(other.doubleValue(), 1.5);
    other.setString("on");
    EXPECT_EQ(other.booleanValue(), true);

    // After the next two lines "moved" is the only owner left, so the store must still exist.
    ZrSetting moved(std::move(first));
    second.reset();
    other = ZrSetting();
    EXPECT_FALSE(watch.expired());
    ZrSetting copy = moved;
    moved = ZrSetting();
    EXPECT_EQ(copy.intValue(), 5);
    copy = ZrSetting();
    // "first" is still in scope, so this also shows that a moved-from setting holds no share in
    // the store.
    EXPECT_TRUE(watch.expired());
}
