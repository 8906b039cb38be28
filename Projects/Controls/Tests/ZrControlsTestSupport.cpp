#include "ZrControlsTestSupport.h"

QImage ZrWidgetTest::grab(QWidget &widget, const char *name)
{
    const QImage image = widget.grab().toImage();
    const QString folder = QStringLiteral(ZR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    image.save(folder + "/" + name + ".png");
    return image;
}
