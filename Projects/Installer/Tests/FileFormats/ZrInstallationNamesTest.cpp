/*
 * Checks how installation numbers appear in names and which numbers existing uninstall entries
 * occupy. The second test creates registry keys under a temporary root and then asks whether a
 * number is still free, given a list of entries to ignore.
 */
#include "ZrInstallationNames.h"

#include "ZrRegistryStore.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// Number 0 stands for the installation without a suffix; other numbers are appended after a
// hyphen.
TEST(ZrInstallationNames, NamesCarryTheNumber)
{
    EXPECT_EQ(InstallationDisplayName(0), "Corvella Roradi");
    EXPECT_EQ(InstallationKeyName(0), "CorvellaRoradi.org");
    EXPECT_EQ(InstallationDisplayName(12), "Corvella Roradi-12");
    EXPECT_EQ(InstallationKeyName(12), "CorvellaRoradi.org-12");
}

TEST(ZrInstallationNames, NumbersTakenByUninstallEntries)
{
    using namespace ZrRegistryStore;
    // Both the key name and the display name occupy a number. The suffix is read as a number, so
    // "-007" takes 7 and "-0" takes 0, while "-2a" takes none. 4294967296 is 2 to the 32nd and
    // would become 0 if cut to 32 bits, so that row asks for 0.
    const struct Case
    {
        QStringList entries;
        QStringList ignore;
        int number;
        bool available;
    } cases[] = {
        {{}, {}, 0, true},
        {{"CorvellaRoradi.org", "CorvellaRoradi.org-1"}, {}, 0, false},
        {{"CorvellaRoradi.org", "CorvellaRoradi.org-1"}, {}, 1, false},
        {{"CorvellaRoradi.org", "CorvellaRoradi.org-1"}, {}, 2, true},
        {{"CorvellaRoradi.org-1"}, {"CorvellaRoradi.org-1"}, 1, true},
        // The ignore list compares exactly; the store keeps the entry's own case.
        {{"CorvellaRoradi.org-1"}, {"corvellaroradi.org-1"}, 1, false},
        {{"Corvella Roradi-3"}, {}, 3, false},
        {{"corvellaroradi.org-2", "CorvellaRoradi.org-2a", "Other Product-2"}, {}, 2, true},
        {{"CorvellaRoradi.org-007"}, {}, 7, false},
        {{"CorvellaRoradi.org-0"}, {}, 0, false},
        // A number beyond int belongs to no installation.
        {{"CorvellaRoradi.org-4294967296"}, {}, 0, true},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        // Each round points the store at its own empty folder, so entries from earlier rows can't
        // occupy a number.
        ZrTest::ScopedEnvironment root{"ZR_PLATFORM_ROOT", QFile::encodeName(dir.path())};
        for (const QString &entry : c.entries) {
            Key key = 0;
            ASSERT_EQ(createKey(LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + entry,
                                KeyAllAccess, &key),
                      0u);
            // No values are written, so the key's name alone decides the result.
            closeKey(key);
        }
        EXPECT_EQ(isSuffixAvailable(c.number, c.ignore), c.available)
            << c.entries.join(',').toStdString() << " number " << c.number;
    }
}
