/*
 * Styles a label as a title bar through one style sheet, a fixed height and side margins. Each
 * constructor ends in initialize, and the factories only choose which colours, title and size to
 * pass on. Their results come back as ZrLabel pointers.
 */
#include "ZrTitleBar.h"

#include "ZrColorHelpers.h"
#include "ZrHighDpi.h"

namespace {

// Default colours of a title bar.
const QColor kTitleBarBackground(QStringLiteral("#a0a0a0"));
const QColor kTitleBarText(Qt::white);

} // namespace

ZrTitleBar::ZrTitleBar(const QColor &background, const QColor &text, const QString &title, int size,
                       QWidget *parent, Qt::WindowFlags flags)
    : ZrLabel(title, parent, flags)
{
    initialize(background, text, size);
}

ZrTitleBar::ZrTitleBar(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : ZrLabel(title, parent, flags)
{
    initialize(kTitleBarBackground, kTitleBarText, Default);
}

ZrTitleBar::ZrTitleBar(QWidget *parent, Qt::WindowFlags flags)
    : ZrLabel(parent, flags)
{
    initialize(kTitleBarBackground, kTitleBarText, Default);
}

ZrTitleBar::~ZrTitleBar() = default;

ZrLabel *ZrTitleBar::factory(const QColor &background, const QColor &text, const QString &title, int size,
                             QWidget *parent, Qt::WindowFlags flags)
{
    return new ZrTitleBar(background, text, title, size, parent, flags);
}

ZrLabel *ZrTitleBar::factory(const QColor &background, const QString &title, int size, QWidget *parent,
                             Qt::WindowFlags flags)
{
    // Only the background is given, so the text colour is computed from it.
    return new ZrTitleBar(background, GetFontContrastForColor(background), title, size, parent, flags);
}

ZrLabel *ZrTitleBar::factory(const QString &title, int size, QWidget *parent, Qt::WindowFlags flags)
{
    return new ZrTitleBar(kTitleBarBackground, kTitleBarText, title, size, parent, flags);
}

ZrLabel *ZrTitleBar::factory(int size, QWidget *parent, Qt::WindowFlags flags)
{
    return new ZrTitleBar(kTitleBarBackground, kTitleBarText, QString(), size, parent, flags);
}

void ZrTitleBar::initialize(const QColor &background, const QColor &text, int size)
{
    // The two-string arg fills %1 and %2 together, and the later arg then fills %3. The point size
    // is an integer division: 28 gives 14, 25 gives 12.
    setStyleSheet(QStringLiteral("background-color:%1;color:%2;font-size:%3pt;font-weight:bold;"
                                 "font-family:'MS Sans Serif';")
                      .arg(background.name(), text.name())
                      .arg(size / 2));
    // Only the height and the margins go through the DPI calls; the font size is given in points,
    // unscaled.
    setFixedHeight(ZrHighDpi::getDpiAdjustedHeight(size, this));
    setDpiAwareContentsMargins(7, 0, 7, 0);
}
