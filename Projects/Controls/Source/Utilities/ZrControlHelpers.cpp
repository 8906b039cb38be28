/*
 * Free helper functions for widgets, links and label texts, plus entries that take native window
 * handles. The handle entries turn the handle into a widget with widgetOf() and pass that on as
 * the dialog's parent, so an unknown handle simply gives a dialog without one. The link functions
 * share one list of schemes, which decides what may go to the desktop.
 */
#include "ZrControlHelpers.h"

#include "ZrLogger.h"
#include "ZrWindowTable.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLinearGradient>
#include <QRegExp>
#include <QWidget>
#include <QWindow>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

namespace {

// The widget of a window of this process; null for any other handle.
QWidget *widgetOf(HWND window)
{
    QObject *object = ZrWindowTable::object(window);
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget;
    auto *handle = qobject_cast<QWindow *>(object);
    if (!handle)
        return nullptr;
    // The handle may be registered for the QWindow rather than the widget, so the widget is found
    // by comparing window handles. Only top-level widgets are considered.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == handle)
            return widget;
    }
    return nullptr;
}

} // namespace

QWidget *FindTopLevelWidget(QWidget *widget)
{
    while (widget && !widget->isWindow())
        widget = widget->parentWidget();
    return widget;
}

QFont GetMuliFont()
{
    QFont font;
    font.setFamily(QStringLiteral("Muli"));
    return font;
}

bool GetUrlShouldBeOpenedExternally(const QUrl &url)
{
    static const QStringList schemes {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                      QStringLiteral("fax"), QStringLiteral("tel")};
    return schemes.contains(url.scheme(), Qt::CaseInsensitive);
}

bool OpenUrlExternally(const QUrl &url)
{
    if (!GetUrlShouldBeOpenedExternally(url)) {
        ZR_LOG(s_logger, ZrLogger::Debug, "OpenUrlExternally", "Not opened externally. Scheme: %1",
               url.scheme());
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void SetCorvellaBackground(QWidget *widget)
{
    QLinearGradient gradient(0, 0, 0, widget->height());
    gradient.setColorAt(0, QColor(255, 255, 255, 255));
    gradient.setColorAt(1, QColor(252, 224, 185, 255));
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, QBrush(gradient));
    widget->setPalette(palette);
}

QString StripHotKey(const QString &text)
{
    QString result = text;
    // Finds the first single ampersand that is followed by another character. In "Save &As" the
    // match starts at 4 and the captured blank is 1 long, so the character at 5 goes and "Save As"
    // remains. In "A && B" nothing matches.
    const QRegExp marker(QStringLiteral("(^|[^&])\\&[^&]"));
    const int at = marker.indexIn(result);
    if (at >= 0)
        result.remove(at + marker.cap(1).length(), 1);
    // This must follow the removal; done earlier, it would turn an escaped "&&" into something
    // that looks like a marker.
    result.replace(QLatin1String("&&"), QLatin1String("&"));
    return result;
}

bool ZrGetExistingDirectory(HWND parent, const QString &caption, const QString &directory, ZrString &result)
{
    result = QFileDialog::getExistingDirectory(widgetOf(parent), caption, directory, QFileDialog::ShowDirsOnly);
    return !result.isEmpty();
}

int ZrShowMessageBox(HWND parent, const QString &text, Zr::MessageBoxButtons buttons,
                     Zr::MessageBoxButton defaultButton, QMessageBox::Icon icon)
{
    return ZrShowMessageBox(widgetOf(parent), text, buttons, defaultButton, icon);
}
