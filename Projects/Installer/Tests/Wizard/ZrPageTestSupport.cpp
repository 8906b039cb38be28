/*
 * Shows a widget at a fixed size and saves its picture as a PNG file below the screenshot folder.
 */
#include "ZrPageTestSupport.h"

#include <QApplication>

namespace ZrPageTest {

void PageTest::screenshot(QWidget &widget, const QString &name)
{
    const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/Wizard");
    QDir().mkpath(folder);
    widget.resize(620, 440);
    widget.show();
    // Handles pending show and layout events before the grab.
    QApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

} // namespace ZrPageTest
