/*
 * Forms the numbered names of installations and checks whether a number is still free.
 * isSuffixAvailable reads the uninstall entries and takes their names apart with
 * InstallationKeyPattern, which accepts both forms built here.
 */
#include "ZrInstallationNames.h"

#include "ZrInstallerPatterns.h"
#include "ZrRegistryReader.h"

QString InstallationDisplayName(uint32_t number)
{
    return number == 0 ? QStringLiteral("Corvella Roradi") : QStringLiteral("Corvella Roradi-%1").arg(number, 0, 10);
}

QString InstallationKeyName(uint32_t number)
{
    return number == 0 ? QStringLiteral("CorvellaRoradi.org")
                       : QStringLiteral("CorvellaRoradi.org-%1").arg(number, 0, 10);
}

bool isSuffixAvailable(int suffix, QStringList ignore)
{
    const std::unique_ptr<ZrRegistryKey> uninstall = openRegistryKey(
        ZrRegistryStore::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", ZrRegistryStore::KeyRead);
    // Without the key there is no entry that could hold the number.
    if (!uninstall)
        return true;
    ZrRegistryKey::Names names;
    try {
        names = uninstall->subKeyNames();
    } catch (const registry_exception &) {
        return true;
    }
    for (const std::wstring &wideName : names) {
        const QString name = QString::fromStdWString(wideName);
        if (ignore.contains(name, Qt::CaseSensitive))
            continue;
        const ZrMatchResult<6> match = InstallationKeyPattern::match(name);
        if (!match)
            continue;
        // A number beyond int names no installation of ours.
        const std::optional<int> number = match[5].matched ? parseDecimalDigits(match[5].text(name)) : 0;
        // A name without digits counts as 0, in line with the two name functions. The comparison
        // is by value, so "CorvellaRoradi.org-02" occupies suffix 2 as well.
        if (number && *number == suffix)
            return false;
    }
    return true;
}
