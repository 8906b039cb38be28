/*
 * Turns the parameters of a Windows-style shortcut into a desktop entry and has it written,
 * cleaning up the target first because the default working directory is derived from it.
 */
#include "ZrShellLink.h"

#include "ZrDesktopEntry.h"
#include "ZrWindowsCommandLine.h"

#include <QDir>
#include <QFileInfo>

bool CreateFileLink(const QString &target, const QString &linkPath, const QString &iconPath,
                    const QString &workingDirectory, const QString &arguments, const QString &description)
{
    if (target.isEmpty() || linkPath.isEmpty())
        return false;

    ZrDesktopEntry::ZrLink link;
    link.target = target;
    // A lone quote both starts and ends the text, so the length check leaves it alone. A target of
    // just two quotes becomes empty and is refused below.
    if (link.target.size() >= 2 && link.target.startsWith(QLatin1Char('"')) && link.target.endsWith(QLatin1Char('"')))
        link.target = link.target.mid(1, link.target.size() - 2);
    if (link.target.isEmpty())
        return false;
    link.workingDirectory = workingDirectory.isEmpty()
                                ? QDir::toNativeSeparators(QFileInfo(link.target).absolutePath())
                                : workingDirectory;
    if (!arguments.isEmpty()) {
        // The Windows rules know a program name first; a stand-in keeps the arguments' rules.
        const auto pieces = ZrWindowsCommandLine::split(QStringLiteral("x ") + arguments);
        if (pieces && pieces->size() > 1)
            link.arguments = pieces->mid(1);
    }
    link.comment = description;
    link.icon = iconPath;
    return ZrDesktopEntry::writeLink(linkPath, link);
}
