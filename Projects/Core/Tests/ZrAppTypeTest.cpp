/*
 * Pins the text and the success flag that AppTypeToString gives for the application type numbers
 * from 0 to 18 and for -1.
 */
#include "ZrAppType.h"

#include <gtest/gtest.h>

namespace {

TEST(ZrAppType, TextsAndResultsOfEveryNumber)
{
    // The text is written on failure too: 12, 18 and -1 give Invalid with false, while 16 has a
    // text of its own, Unknown, and still gives false.
    struct Case {
        int number;
        const char *text;
        bool result;
    } cases[] = {
        {0, "None", true}, {1, "Roradi", true}, {2, "Cad", true}, {3, "Notifier", true},
        {4, "Installer", true}, {5, "BackupManager", true}, {6, "SessionManager", true},
        {7, "PluginManager", true}, {8, "CadConverter", true}, {9, "HelpBrowser", true},
        {10, "EntryConverter", true}, {11, "PasswordGenerator", true}, {12, "Invalid", false},
        {13, "Service", true}, {14, "ErpImporter", true}, {15, "CRMImporter", true},
        {16, "Unknown", false}, {17, "V-Orerizoz Uvuvazo", true}, {18, "Invalid", false},
        {-1, "Invalid", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        QString text;
        EXPECT_EQ(AppTypeToString(text, static_cast<ZrAppType>(c.number)), c.result);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
}

} // namespace
