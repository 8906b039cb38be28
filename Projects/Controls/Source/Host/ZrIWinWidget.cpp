/*
 * Defines the widget interface's destructor out of line, in this library.
 */
#include "ZrIWinWidget.h"

ZrIWinWidget::~ZrIWinWidget() = default;
