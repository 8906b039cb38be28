/*
 * Passes construction and retranslation straight on to the base page and reports saving as
 * successful without storing anything, so the page adds no state of its own.
 */
#include "ZrPlaceholderPage.h"

ZrPlaceholderPage::ZrPlaceholderPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                                     ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                                     QWidget *parent)
    : ZrBasePage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
{
}

bool ZrPlaceholderPage::saveSettings()
{
    return true;
}

void ZrPlaceholderPage::retranslateUi()
{
    ZrBasePage::retranslateUi();
}
