#include "ZrControlsTestSupport.h"

#include <QFileInfo>

QImage ZrWidgetTest::grab(QWidget &widget, const char *name)
{
    const QImage image = widget.grab().toImage();
    const QString folder = QStringLiteral(ZR_SCREENSHOT_DIR);
    const QString path = folder + "/" + name + ".png";
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path);
    return image;
}
