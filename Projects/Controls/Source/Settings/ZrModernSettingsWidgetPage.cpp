/*
 * Passes the title given at construction to the inherited title bar.
 */
#include "ZrModernSettingsWidgetPage.h"

ZrModernSettingsWidgetPage::ZrModernSettingsWidgetPage(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : ZrModernContentWidget(parent, flags)
{
    setTitleBarTitle(title, QString());
}
