#pragma once

#include "ZrCoreExport.h"

#include <QString>

class QWidget;

// A window's position as a small XML text:
// <widgetInfo><geometry x y width height/><frameGeometry x y width height maximized/></widgetInfo>
// written without declaration, line breaks or indentation. GUI thread only.

ZRCORE_EXPORT QString ConvertWindowStateToXml(const QWidget *window);

// Applies the "geometry" element (frame false: setGeometry, the maximised state is left alone)
// or the "frameGeometry" element (frame true: the frame's position and size, or maximised on the
// screen of the stored rectangle). Elements other than the wanted one are skipped; a text that
// breaks off or is no XML applies only what was read before the fault. Missing or invalid
// numbers read 0; the others are kept within a widget's limits (ZrStoredGeometry).
ZRCORE_EXPORT void ApplyWindowStateFromXml(QWidget *window, const QString &xml, bool frame);
