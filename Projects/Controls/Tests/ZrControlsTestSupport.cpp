/*
 * Renders widgets into images that are also saved as PNG files, and reads the debug information
 * window back as text so that tests can compare strings.
 */
#include "ZrControlsTestSupport.h"

#include "ZrWidgetDebugInformationExtensionBase.h"
#include "ZrWidgetDebugInformationWindow.h"

#include <QGridLayout>
#include <QLabel>

#include <QFileInfo>

QImage ZrWidgetTest::grab(QWidget &widget, const char *name)
{
    const QImage image = widget.grab().toImage();
    const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR);
    const QString path = folder + "/" + name + ".png";
    // QImage::save() creates no folders, so the path has to exist first. The image is returned
    // whether or not saving works.
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path);
    return image;
}

ZrWidgetDebugInformationWindow *ZrControlsTest::debugInformationWindowOf(QWidget &widget)
{
    auto *extension = widget.findChild<ZrWidgetDebugInformationExtensionBase *>();
    return extension ? qobject_cast<ZrWidgetDebugInformationWindow *>(extension->debugWindow()) : nullptr;
}

QStringList ZrControlsTest::debugInformationRows(ZrWidgetDebugInformationWindow &window)
{
    QStringList result;
    // The window must hold a grid layout; the first one found is read.
    const auto *grid = window.findChild<QGridLayout *>();
    for (int row = 0; row < grid->rowCount(); ++row) {
        // A grid cell may be empty or hold something other than a label. Either gives null here,
        // and the row is skipped.
        auto *caption = grid->itemAtPosition(row, 0) ? qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget()) : nullptr;
        auto *value = grid->itemAtPosition(row, 1) ? qobject_cast<QLabel *>(grid->itemAtPosition(row, 1)->widget()) : nullptr;
        if (caption && value)
            result.append(caption->text() + " " + value->text());
    }
    return result;
}
