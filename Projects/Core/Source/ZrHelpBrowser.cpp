/*
 * Starts the help browser as a separate program and passes it everything as command-line options.
 * The two entry points for hosts convert their plain arguments and end in the five-argument
 * function, which alone builds the command line, starts the process and logs a failure.
 */
#include "ZrHelpBrowser.h"

#include "ZrHelpAlias.h"

#include <ZrLogger.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

namespace {

// Long options in the "--name=value" form of the suite's command lines.
void addValue(QStringList &arguments, const QString &name, const QString &value)
{
    // The two-argument form of arg fills both places in one pass, so a "%1" inside the name is not
    // replaced by the value.
    arguments << QStringLiteral("--%1=%2").arg(name, value);
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace

bool ShowHelp(const ZrString &context, Qt::AlignmentFlag alignment, bool showContent, bool forceShowBrowser,
              const ZrString &browserFolder)
{
    const QString folder = browserFolder.isEmpty() ? programFolder() : QString(browserFolder);
    const QString program = QDir::toNativeSeparators(folder + QStringLiteral("/CorvellaHelpBrowser"));

    QStringList arguments;
    if (!showContent)
        addValue(arguments, QStringLiteral("content"), QStringLiteral("hidden"));
    const QString alias = HelpAliasFromContext(context);
    // The original context decides the option and the alias is its value: "/Intro" gives
    // "--slug=/intro", "Main::Tab" gives "--context=main-tab".
    addValue(arguments, context.startsWith(QLatin1Char('/')) ? QStringLiteral("slug") : QStringLiteral("context"),
             alias);
    if (forceShowBrowser)
        addValue(arguments, QStringLiteral("forceShowBrowser"), QStringLiteral("true"));
    // Anything but exactly Qt::AlignLeft counts as right, including AlignLeft combined with
    // another flag.
    addValue(arguments, QStringLiteral("alignment"),
             alignment == Qt::AlignLeft ? QStringLiteral("left") : QStringLiteral("right"));

    const bool started = QProcess::startDetached(program, arguments);
    if (!started)
        ZR_LOG(s_logger, ZrLogger::Warning, "ShowHelp", "Help browser not started. Program: %1", program);
    return started;
}

void ShowHelp(QString *context)
{
    if (!context)
        return;
    ShowHelp(ZrString(*context), Qt::AlignRight, false, false, ZrString());
}

bool ShowHelpExt(const char *context, int alignment, bool showContent, const char *folder)
{
    if (!context || !*context)
        return false;
    // A null folder becomes an empty string, which the called function takes as the program's own
    // folder.
    const QString folderText = folder ? QString::fromLocal8Bit(folder) : QString();
    return ShowHelp(ZrString(QString::fromLatin1(context)), static_cast<Qt::AlignmentFlag>(alignment), showContent,
                    false, ZrString(folderText));
}
