/*
 * Styles a label as a status line through a fixed height and its own style sheet.
 */
#include "ZrStatusBar.h"

ZrStatusBar::ZrStatusBar(const QString &text, QWidget *parent)
    : ZrLabel(text, parent)
{
    // Includes the padding: 2 above and 3 below leave at most 21 pixels for the text.
    setFixedHeight(26);
    setStyleSheet(QStringLiteral("background-color:#A0A0A0; color:#FFFFFF; font-size:12pt; font-family:MS Sans Serif; "
                                 "font-weight:bold; padding-top:2px; padding-left:5px; padding-bottom:3px; "
                                 "padding-right:5px;"));
}

ZrStatusBar::~ZrStatusBar() = default;
