#pragma once

#include "ZrCoreExport.h"

#include <QMargins>
#include <QRect>
#include <QSize>

class QLayout;
class QWidget;

// Scales lengths designed for a 96-DPI screen to the DPI of the screen a widget is on, or to a
// DPI forced by configuration. A null widget stands for the primary screen; every function
// taking a layout behaves as the one taking the layout's parent widget. Integer results are
// truncated toward zero. The settings are process-wide, written once at start-up.
class ZRCORE_EXPORT ZrHighDpi
{
public:
    // Enabled: base DPI = baseDpi (96 when 0 or less), forced DPI = forcedDpi (0 or less: the
    // screen's DPI). Disabled: base and forced DPI 96, so every factor is 1.
    static void setDpiCorrectionEnabled(bool enabled, int baseDpi, int forcedDpi);

    static int GetBaseDpi();
    // The logical DPI of the primary screen.
    static int GetDefaultDpi();

    // The horizontal DPI; the outputs, when given, receive the horizontal and vertical DPI.
    static int getDpi(QWidget *widget, int *dpiX = nullptr, int *dpiY = nullptr);
    static int getDpi(QLayout *layout, int *dpiX = nullptr, int *dpiY = nullptr);
    // The horizontal factor (DPI / base DPI); the outputs receive both.
    static double getDpiAdjustFactor(QWidget *widget, double *factorX = nullptr,
                                     double *factorY = nullptr);
    static double getDpiAdjustFactor(QLayout *layout, double *factorX = nullptr,
                                     double *factorY = nullptr);

    static double getDpiAdjustedWidthF(double width, QWidget *widget = nullptr);
    static double getDpiAdjustedHeightF(double height, QWidget *widget = nullptr);

    static int getDpiAdjustedWidth(int width, QWidget *widget = nullptr);
    static int getDpiAdjustedWidth(int width, QLayout *layout);
    static int getDpiAdjustedHeight(int height, QWidget *widget = nullptr);
    static int getDpiAdjustedHeight(int height, QLayout *layout);
    static int getDpiAdjustedMargin(int margin, QWidget *widget = nullptr);
    static int getDpiAdjustedMargin(int margin, QLayout *layout);
    static int getDpiAdjustedSpacing(int spacing, QWidget *widget = nullptr);
    static int getDpiAdjustedSpacing(int spacing, QLayout *layout);
    static int getDpiAdjustedHorizontalSpacing(int spacing, QWidget *widget = nullptr);
    static int getDpiAdjustedHorizontalSpacing(int spacing, QLayout *layout);
    static int getDpiAdjustedVerticalSpacing(int spacing, QWidget *widget = nullptr);
    static int getDpiAdjustedVerticalSpacing(int spacing, QLayout *layout);

    // Font sizes scale with the horizontal factor.
    static double getDpiAdjustedFontSizeF(int size, QWidget *widget = nullptr);
    static int getDpiAdjustedFontSize(int size, QWidget *widget = nullptr);

    static QSize getDpiAdjustedSize(const QSize &size, QWidget *widget = nullptr);
    static QSize getDpiAdjustedSize(const QSize &size, QLayout *layout);
    static QSize getDpiAdjustedSize(int width, int height, QWidget *widget = nullptr);
    static QSize getDpiAdjustedSize(int width, int height, QLayout *layout);
    static QRect getDpiAdjustedRect(const QRect &rect, QWidget *widget = nullptr);
    static QRect getDpiAdjustedRect(const QRect &rect, QLayout *layout);
    static QRect getDpiAdjustedRect(int x, int y, int width, int height, QWidget *widget = nullptr);
    static QRect getDpiAdjustedRect(int x, int y, int width, int height, QLayout *layout);
    static QMargins getDpiAdjustedMargins(const QMargins &margins, QWidget *widget = nullptr);
    static QMargins getDpiAdjustedMargins(const QMargins &margins, QLayout *layout);
    static QMargins getDpiAdjustedMargins(int left, int top, int right, int bottom,
                                          QWidget *widget = nullptr);
    static QMargins getDpiAdjustedMargins(int left, int top, int right, int bottom,
                                          QLayout *layout);

    // In-place forms of the functions of the same name.
    static void dpiAdjustWidth(int &width, QWidget *widget = nullptr);
    static void dpiAdjustWidth(int &width, QLayout *layout);
    static void dpiAdjustHeight(int &height, QWidget *widget = nullptr);
    static void dpiAdjustHeight(int &height, QLayout *layout);
    static void dpiAdjustMargin(int &margin, QWidget *widget = nullptr);
    static void dpiAdjustMargin(int &margin, QLayout *layout);
    static void dpiAdjustSpacing(int &spacing, QWidget *widget = nullptr);
    static void dpiAdjustSpacing(int &spacing, QLayout *layout);
    static void dpiAdjustHorizontalSpacing(int &spacing, QWidget *widget = nullptr);
    static void dpiAdjustHorizontalSpacing(int &spacing, QLayout *layout);
    static void dpiAdjustVerticalSpacing(int &spacing, QWidget *widget = nullptr);
    static void dpiAdjustVerticalSpacing(int &spacing, QLayout *layout);
    static void dpiAdjustSize(int &width, int &height, QWidget *widget = nullptr);
    static void dpiAdjustSize(int &width, int &height, QLayout *layout);
    static void dpiAdjustSize(QSize &size, QWidget *widget = nullptr);
    static void dpiAdjustSize(QSize &size, QLayout *layout);
    static void dpiAdjustMargins(int &left, int &top, int &right, int &bottom,
                                 QWidget *widget = nullptr);
    static void dpiAdjustMargins(int &left, int &top, int &right, int &bottom, QLayout *layout);
    static void dpiAdjustMargins(QMargins &margins, QWidget *widget = nullptr);
    static void dpiAdjustMargins(QMargins &margins, QLayout *layout);
};
