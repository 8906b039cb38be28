#include "ZrContextualHelp.h"

#include "ZrHelpBrowser.h"
#include "ZrString.h"

void ZrContextualHelp::open(const QString &helpContext) const
{
    // ShowHelp logs a browser that did not start; the caller has nothing to do about it.
    ShowHelp(ZrString(helpContext), Qt::AlignRight, false, false, ZrString());
}
