/*
 * Fills a help menu whose entries lead to the help browser, the documentation folder, the help
 * tools and the about window. Both constructors end in build, which creates the entries once. The
 * help context is handed to ZrHelpAction at that moment, while openHelpBrowser reads it again on
 * each call.
 */
#include "ZrHelpMenu.h"

#include "ZrActionBuilder.h"
#include "ZrApplication.h"
#include "ZrCoreApplication.h"
#include "ZrHelpAction.h"
#include "ZrHelpBrowser.h"
#include "ZrIEnvironment.h"
#include "ZrString.h"

#include <QDesktopServices>
#include <QUrl>

ZrHelpMenu::ZrHelpMenu(const QString &helpContext, QWidget *parent)
    : QMenu(parent)
    , m_helpContext(helpContext)
{
    // build reads m_helpContext through helpContext, so the member has to be set before this call.
    build();
}

ZrHelpMenu::ZrHelpMenu(QWidget *parent)
    : QMenu(parent)
{
    build();
}

ZrHelpMenu::~ZrHelpMenu() = default;

void ZrHelpMenu::build()
{
    setTitle(tr("&Help"));
    // SLOT names are matched as text at run time, so renaming a slot means changing its string
    // here as well.
    ZrActionBuilder::anAction(this)
        .withStockIcon(QStringLiteral("info_question"))
        .withText(tr("Help topics"))
        .withReceiver(this, SLOT(openHelpBrowser()))
        .withShortCut(QStringLiteral("F1"))
        .buildAndAddTo(this);
    ZrActionBuilder::anAction(this)
        .withStockIcon(QStringLiteral("documentation"))
        .withText(tr("Documentation"))
        .withStatusTip(tr("Opens the documentation folder"))
        .withReceiver(this, SLOT(openDocumentation()))
        .buildAndAddTo(this);
    addSeparator();
    auto *help = new ZrHelpAction(helpContext(), this);
    help->addInternalHelpToolActions(this);
    addSeparator();
    ZrActionBuilder::anAction(this)
        .withStockIcon(QStringLiteral("action_help_about"))
        .withText(tr("About the program"))
        .withReceiver(this, SLOT(openAbout()))
        .buildAndAddTo(this);
}

QString ZrHelpMenu::helpContext() const
{
    return m_helpContext.isEmpty() ? QStringLiteral("TMainForm") : m_helpContext;
}

void ZrHelpMenu::openHelpBrowser()
{
    ShowHelp(ZrString(helpContext()), Qt::AlignRight, true, false, ZrString());
}

void ZrHelpMenu::openDocumentation()
{
    ZrCoreApplication *application = ZrCoreApplication::instance();
    if (!application)
        return;
    ZrString folder;
    application->environment()->attribute(eiProgramPath, folder);
    // With an empty folder the link would point to /Documentation/German at the file system root.
    if (folder.isEmpty())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QStringLiteral("%1/Documentation/German").arg(folder)));
}

void ZrHelpMenu::openAbout()
{
    ShowAboutProgram(this);
}
