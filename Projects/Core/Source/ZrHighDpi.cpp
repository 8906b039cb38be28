/*
 * Nearly every function here ends in the same chain: a layout is reduced to its parent widget,
 * getDpi finds the DPI for that widget, getDpiAdjustFactor divides it by the base DPI, and the
 * length is multiplied and cut to an integer. The in-place functions call the value-returning ones
 * and write the result back. The two file-level settings are the only shared state, and they carry
 * no lock, so setDpiCorrectionEnabled has to run before other threads or any layout code ask for a
 * factor.
 */
#include "ZrHighDpi.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int s_standardDpi = 96;

// Written once at start-up on the GUI thread, read afterwards; 96/96 gives factor 1.
int s_baseDpi = s_standardDpi;
// 0 means that nothing is forced and getDpi asks the screen; any other value is used for both
// axes.
int s_forcedDpi = s_standardDpi;

// A null layout, or one not yet installed on a widget, gives null and so is measured by the
// primary screen. The result is typed QWidget *, which makes the layout overloads reach the widget
// overloads instead of calling themselves.
QWidget *parentOf(QLayout *layout)
{
    return layout ? layout->parentWidget() : nullptr;
}

// Cuts toward zero rather than rounding: 8.75 becomes 8 and -8.75 becomes -8.
int truncated(double value)
{
    return static_cast<int>(value);
}

double factorX(QWidget *widget)
{
    return ZrHighDpi::getDpiAdjustFactor(widget);
}

// The vertical factor comes only through the output pointer, because getDpiAdjustFactor returns
// the horizontal one.
double factorY(QWidget *widget)
{
    double y = 1.0;
    ZrHighDpi::getDpiAdjustFactor(widget, nullptr, &y);
    return y;
}

} // namespace

void ZrHighDpi::setDpiCorrectionEnabled(bool enabled, int baseDpi, int forcedDpi)
{
    if (enabled) {
        // The base is kept above 0 here because getDpiAdjustFactor divides by it without a check.
        s_baseDpi = baseDpi > 0 ? baseDpi : s_standardDpi;
        s_forcedDpi = forcedDpi > 0 ? forcedDpi : 0;
    } else {
        // Both values are needed for a factor of 1: a forced DPI of 0 would send getDpi to the
        // screen again.
        s_baseDpi = s_standardDpi;
        s_forcedDpi = s_standardDpi;
    }
}

int ZrHighDpi::GetBaseDpi()
{
    return s_standardDpi;
}

int ZrHighDpi::GetDefaultDpi()
{
    // The application attribute wins over what the screen reports.
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return s_standardDpi;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    // No screen yet (no GUI application): the design DPI keeps every factor at 1.
    return s_standardDpi;
}

// The DPI comes from the first source that applies: the forced value, the widget's screen, the
// primary screen, and last GetDefaultDpi. Either output may be null.
int ZrHighDpi::getDpi(QWidget *widget, int *dpiX, int *dpiY)
{
    int x = s_forcedDpi;
    int y = s_forcedDpi;
    if (s_forcedDpi == 0) {
        x = y = GetDefaultDpi();
        // Screens are asked only when the running application is a GUI one; with a plain core
        // application, or none, the cast gives null and the default from the line above stays.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QScreen *screen = widget ? widget->screen() : nullptr;
            if (!screen)
                screen = QGuiApplication::primaryScreen();
            if (screen) {
                x = qRound(screen->logicalDotsPerInchX());
                y = qRound(screen->logicalDotsPerInchY());
            }
        }
    }
    if (dpiX)
        *dpiX = x;
    if (dpiY)
        *dpiY = y;
    return x;
}

int ZrHighDpi::getDpi(QLayout *layout, int *dpiX, int *dpiY)
{
    return getDpi(parentOf(layout), dpiX, dpiY);
}

double ZrHighDpi::getDpiAdjustFactor(QWidget *widget, double *factorX, double *factorY)
{
    int x = 0;
    int y = 0;
    getDpi(widget, &x, &y);
    // The cast keeps the fraction: 120 / 96 gives 1.25, where integer division would give 1.
    const double fx = double(x) / s_baseDpi;
    if (factorX)
        *factorX = fx;
    if (factorY)
        *factorY = double(y) / s_baseDpi;
    return fx;
}

double ZrHighDpi::getDpiAdjustFactor(QLayout *layout, double *factorX, double *factorY)
{
    return getDpiAdjustFactor(parentOf(layout), factorX, factorY);
}

// The F variants keep the fraction, for callers that go on calculating and want to cut only once.
double ZrHighDpi::getDpiAdjustedWidthF(double width, QWidget *widget)
{
    return width * factorX(widget);
}

double ZrHighDpi::getDpiAdjustedHeightF(double height, QWidget *widget)
{
    return height * factorY(widget);
}

// At 120 DPI with base 96, a width of 5 becomes 6.25 and is returned as 6.
int ZrHighDpi::getDpiAdjustedWidth(int width, QWidget *widget)
{
    return truncated(width * factorX(widget));
}

int ZrHighDpi::getDpiAdjustedWidth(int width, QLayout *layout)
{
    return getDpiAdjustedWidth(width, parentOf(layout));
}

int ZrHighDpi::getDpiAdjustedHeight(int height, QWidget *widget)
{
    return truncated(height * factorY(widget));
}

int ZrHighDpi::getDpiAdjustedHeight(int height, QLayout *layout)
{
    return getDpiAdjustedHeight(height, parentOf(layout));
}

// A single margin has no direction, so it follows the horizontal factor even where it is used at
// the top or bottom.
int ZrHighDpi::getDpiAdjustedMargin(int margin, QWidget *widget)
{
    return getDpiAdjustedWidth(margin, widget);
}

int ZrHighDpi::getDpiAdjustedMargin(int margin, QLayout *layout)
{
    return getDpiAdjustedWidth(margin, parentOf(layout));
}

int ZrHighDpi::getDpiAdjustedSpacing(int spacing, QWidget *widget)
{
    return getDpiAdjustedWidth(spacing, widget);
}

int ZrHighDpi::getDpiAdjustedSpacing(int spacing, QLayout *layout)
{
    return getDpiAdjustedWidth(spacing, parentOf(layout));
}

int ZrHighDpi::getDpiAdjustedHorizontalSpacing(int spacing, QWidget *widget)
{
    return getDpiAdjustedWidth(spacing, widget);
}

int ZrHighDpi::getDpiAdjustedHorizontalSpacing(int spacing, QLayout *layout)
{
    return getDpiAdjustedWidth(spacing, parentOf(layout));
}

// The only spacing that follows the vertical factor; the plain and horizontal ones go through the
// width.
int ZrHighDpi::getDpiAdjustedVerticalSpacing(int spacing, QWidget *widget)
{
    return getDpiAdjustedHeight(spacing, widget);
}

int ZrHighDpi::getDpiAdjustedVerticalSpacing(int spacing, QLayout *layout)
{
    return getDpiAdjustedHeight(spacing, parentOf(layout));
}

double ZrHighDpi::getDpiAdjustedFontSizeF(int size, QWidget *widget)
{
    return size * factorX(widget);
}

int ZrHighDpi::getDpiAdjustedFontSize(int size, QWidget *widget)
{
    return truncated(getDpiAdjustedFontSizeF(size, widget));
}

QSize ZrHighDpi::getDpiAdjustedSize(const QSize &size, QWidget *widget)
{
    return getDpiAdjustedSize(size.width(), size.height(), widget);
}

QSize ZrHighDpi::getDpiAdjustedSize(const QSize &size, QLayout *layout)
{
    return getDpiAdjustedSize(size.width(), size.height(), parentOf(layout));
}

// One call fetches both factors, so the screen is looked up once for the pair.
QSize ZrHighDpi::getDpiAdjustedSize(int width, int height, QWidget *widget)
{
    double fx = 1.0;
    double fy = 1.0;
    getDpiAdjustFactor(widget, &fx, &fy);
    return QSize(truncated(width * fx), truncated(height * fy));
}

QSize ZrHighDpi::getDpiAdjustedSize(int width, int height, QLayout *layout)
{
    return getDpiAdjustedSize(width, height, parentOf(layout));
}

QRect ZrHighDpi::getDpiAdjustedRect(const QRect &rect, QWidget *widget)
{
    return getDpiAdjustedRect(rect.x(), rect.y(), rect.width(), rect.height(), widget);
}

QRect ZrHighDpi::getDpiAdjustedRect(const QRect &rect, QLayout *layout)
{
    return getDpiAdjustedRect(rect, parentOf(layout));
}

// Each of the four values is cut on its own, so edges can drift by a pixel. At factor 1.25, x 3
// and width 3 both become 3 and the rectangle ends at 6, while a neighbour starting at 6 moves to
// 7.
QRect ZrHighDpi::getDpiAdjustedRect(int x, int y, int width, int height, QWidget *widget)
{
    double fx = 1.0;
    double fy = 1.0;
    getDpiAdjustFactor(widget, &fx, &fy);
    return QRect(truncated(x * fx), truncated(y * fy), truncated(width * fx),
                 truncated(height * fy));
}

QRect ZrHighDpi::getDpiAdjustedRect(int x, int y, int width, int height, QLayout *layout)
{
    return getDpiAdjustedRect(x, y, width, height, parentOf(layout));
}

QMargins ZrHighDpi::getDpiAdjustedMargins(const QMargins &margins, QWidget *widget)
{
    return getDpiAdjustedMargins(margins.left(), margins.top(), margins.right(), margins.bottom(),
                                 widget);
}

QMargins ZrHighDpi::getDpiAdjustedMargins(const QMargins &margins, QLayout *layout)
{
    return getDpiAdjustedMargins(margins, parentOf(layout));
}

// Left and right follow the horizontal factor, top and bottom the vertical one.
QMargins ZrHighDpi::getDpiAdjustedMargins(int left, int top, int right, int bottom,
                                          QWidget *widget)
{
    double fx = 1.0;
    double fy = 1.0;
    getDpiAdjustFactor(widget, &fx, &fy);
    return QMargins(truncated(left * fx), truncated(top * fy), truncated(right * fx),
                    truncated(bottom * fy));
}

QMargins ZrHighDpi::getDpiAdjustedMargins(int left, int top, int right, int bottom,
                                          QLayout *layout)
{
    return getDpiAdjustedMargins(left, top, right, bottom, parentOf(layout));
}

// The in-place functions do not remember that a value was scaled, so a second call scales again:
// at factor 1.25, 100 becomes 125 and then 156. Apply them once to each design value.
void ZrHighDpi::dpiAdjustWidth(int &width, QWidget *widget)
{
    width = getDpiAdjustedWidth(width, widget);
}

void ZrHighDpi::dpiAdjustWidth(int &width, QLayout *layout)
{
    dpiAdjustWidth(width, parentOf(layout));
}

void ZrHighDpi::dpiAdjustHeight(int &height, QWidget *widget)
{
    height = getDpiAdjustedHeight(height, widget);
}

void ZrHighDpi::dpiAdjustHeight(int &height, QLayout *layout)
{
    dpiAdjustHeight(height, parentOf(layout));
}

void ZrHighDpi::dpiAdjustMargin(int &margin, QWidget *widget)
{
    margin = getDpiAdjustedMargin(margin, widget);
}

void ZrHighDpi::dpiAdjustMargin(int &margin, QLayout *layout)
{
    dpiAdjustMargin(margin, parentOf(layout));
}

void ZrHighDpi::dpiAdjustSpacing(int &spacing, QWidget *widget)
{
    spacing = getDpiAdjustedSpacing(spacing, widget);
}

void ZrHighDpi::dpiAdjustSpacing(int &spacing, QLayout *layout)
{
    dpiAdjustSpacing(spacing, parentOf(layout));
}

void ZrHighDpi::dpiAdjustHorizontalSpacing(int &spacing, QWidget *widget)
{
    spacing = getDpiAdjustedHorizontalSpacing(spacing, widget);
}

void ZrHighDpi::dpiAdjustHorizontalSpacing(int &spacing, QLayout *layout)
{
    dpiAdjustHorizontalSpacing(spacing, parentOf(layout));
}

void ZrHighDpi::dpiAdjustVerticalSpacing(int &spacing, QWidget *widget)
{
    spacing = getDpiAdjustedVerticalSpacing(spacing, widget);
}

void ZrHighDpi::dpiAdjustVerticalSpacing(int &spacing, QLayout *layout)
{
    dpiAdjustVerticalSpacing(spacing, parentOf(layout));
}

void ZrHighDpi::dpiAdjustSize(int &width, int &height, QWidget *widget)
{
    // Both results are computed before either reference is written, so the inputs are read
    // unscaled.
    const QSize size = getDpiAdjustedSize(width, height, widget);
    width = size.width();
    height = size.height();
}

void ZrHighDpi::dpiAdjustSize(int &width, int &height, QLayout *layout)
{
    dpiAdjustSize(width, height, parentOf(layout));
}

void ZrHighDpi::dpiAdjustSize(QSize &size, QWidget *widget)
{
    size = getDpiAdjustedSize(size, widget);
}

void ZrHighDpi::dpiAdjustSize(QSize &size, QLayout *layout)
{
    dpiAdjustSize(size, parentOf(layout));
}

// The four references are overwritten only after all the margins have been computed from the old
// values.
void ZrHighDpi::dpiAdjustMargins(int &left, int &top, int &right, int &bottom, QWidget *widget)
{
    const QMargins margins = getDpiAdjustedMargins(left, top, right, bottom, widget);
    left = margins.left();
    top = margins.top();
    right = margins.right();
    bottom = margins.bottom();
}

void ZrHighDpi::dpiAdjustMargins(int &left, int &top, int &right, int &bottom, QLayout *layout)
{
    dpiAdjustMargins(left, top, right, bottom, parentOf(layout));
}

void ZrHighDpi::dpiAdjustMargins(QMargins &margins, QWidget *widget)
{
    margins = getDpiAdjustedMargins(margins, widget);
}

void ZrHighDpi::dpiAdjustMargins(QMargins &margins, QLayout *layout)
{
    dpiAdjustMargins(margins, parentOf(layout));
}
