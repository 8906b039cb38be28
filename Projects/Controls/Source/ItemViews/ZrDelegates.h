#pragma once

#include "ZrControlsExport.h"

#include <QSize>

class QModelIndex;
class QPainter;
class QStyle;
class QStyleOptionViewItem;
class QWidget;

// Drawing and sizing rules shared by the suite's item delegates.
namespace ZrDelegates {

// The given width, the default row height.
ZRCONTROLS_EXPORT QSize CalcSizeHint(const QStyleOptionViewItem &option, const QModelIndex &index, const QSize &size);
ZRCONTROLS_EXPORT void DrawFocusRect(QPainter &painter, const QStyleOptionViewItem &option, const QStyle &style,
                                     const QWidget *widget);
// Right and bottom edge of the cell, and the line above the first top-level row.
ZRCONTROLS_EXPORT void DrawGrid(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index);
ZRCONTROLS_EXPORT void DrawHoverRect(QPainter &painter, const QStyleOptionViewItem &option, bool firstColumn,
                                     bool lastColumn);
// 22 at 96 DPI, at least 1.25 list icons.
ZRCONTROLS_EXPORT int GetDefaultRowHeight();

} // namespace ZrDelegates
