/*
 * Checks the filler text generator in two ways: by the form of its output, and word for word
 * against a sequence drawn with the same std::rand seed. Both compare with kWords, whose order
 * matters for the second check because the position in the list is the number drawn.
 */
#include "ZrLoremIpsum.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdlib>

namespace {

// The passage's words in order of first appearance; the generator picks index rand() % 64.
const QStringList kWords = QStringLiteral(
    "Lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut "
    "labore et dolore magna aliqua Ut enim ad minim veniam quis nostrud exercitation ullamco laboris "
    "nisi aliquip ex ea commodo consequat Duis aute irure in reprehenderit voluptate velit esse "
    "cillum eu fugiat nulla pariatur Excepteur sint occaecat cupidatat non proident sunt culpa qui "
    "officia deserunt mollit anim id est laborum").split(QLatin1Char(' '));

} // namespace

TEST(ZrLoremIpsum, CountsGiveThatManyWordsJoinedBySingleBlanks)
{
    // The second test indexes the list with values from 0 to 63, so a lost or doubled word must be
    // noticed here.
    ASSERT_EQ(kWords.size(), 64);
    for (int count : {0, -1, -100})
        EXPECT_TRUE(ZrLoremIpsum::Generate(count).isEmpty()) << count;

    const QString one = ZrLoremIpsum::Generate(1);
    EXPECT_FALSE(one.contains(QLatin1Char(' ')));
    EXPECT_TRUE(kWords.contains(one)) << one.toStdString();

    const QString five = ZrLoremIpsum::Generate(5);
    EXPECT_EQ(five.count(QLatin1Char(' ')), 4);
    const QStringList words = five.split(QLatin1Char(' '));
    ASSERT_EQ(words.size(), 5);
    for (const QString &word : words)
        EXPECT_TRUE(kWords.contains(word)) << word.toStdString();
}

TEST(ZrLoremIpsum, PicksTheWordAtRandModuloSixtyFourSoASeedRepeatsTheText)
{
    std::srand(4711);
    QStringList expected;
    for (int i = 0; i < 500; ++i)
        expected.append(kWords.at(std::rand() % 64));
    // Seeding again restarts the same sequence. The texts match only if Generate calls std::rand
    // exactly once per word, in word order, with no extra call before or between.
    std::srand(4711);
    EXPECT_EQ(ZrLoremIpsum::Generate(500), expected.join(QLatin1Char(' ')));
}
