#pragma once

#include "ZrControlsExport.h"

#include <QList>
#include <QMargins>
#include <functional>

class QLayout;
class QLayoutItem;
class QWidget;
class ZrLabel;
class ZrLineEditFrame;
class ZrToolButton;
class ZrWidgetFrame;

// Visits of a layout's or a widget list's widgets by type, the standard row height and margins
// of input widgets, and one read-only rule. A visit returns false when a callback returned false
// and the visit stopped there; an empty callback visits nothing and gives true. Layout visits
// read count() again after every step, so a callback may remove widgets.
namespace ZrWidgetUtils {

ZRCONTROLS_EXPORT bool ForEachItemInLayout(QLayout *layout, const std::function<bool(QLayoutItem &)> &callback);
ZRCONTROLS_EXPORT bool ForEachWidgetInLayout(QLayout *layout, const std::function<bool(QWidget &)> &callback);
ZRCONTROLS_EXPORT bool ForEachLabelInLayout(QLayout *layout, const std::function<bool(ZrLabel &)> &callback);
ZRCONTROLS_EXPORT bool ForEachToolButtonInLayout(QLayout *layout, const std::function<bool(ZrToolButton &)> &callback);
ZRCONTROLS_EXPORT bool ForEachWidgetFrameInLayout(QLayout *layout,
                                                  const std::function<bool(ZrWidgetFrame &)> &callback);
ZRCONTROLS_EXPORT bool ForEachLineEditFrameInLayout(QLayout *layout,
                                                    const std::function<bool(ZrLineEditFrame &)> &callback);
ZRCONTROLS_EXPORT bool ForEachWidgetFrameInWidgetList(const QList<QWidget *> &widgets,
                                                      const std::function<bool(ZrWidgetFrame &)> &callback);
ZRCONTROLS_EXPORT bool ForEachLineEditFrameInWidgetList(const QList<QWidget *> &widgets,
                                                        const std::function<bool(ZrLineEditFrame &)> &callback);

// The size-hint height of a default widget of the kind (line edit, spin box, combo box, push
// button, check box), else 24 design pixels.
ZRCONTROLS_EXPORT int GetDefaultHeight(QWidget *widget);
ZRCONTROLS_EXPORT int GetDpiAwareDefaultHeight(bool fatStyle, QWidget *widget);
ZRCONTROLS_EXPORT QMargins GetDpiAwareDefaultContentsMargins(bool fatStyle, QWidget *widget);

// A ZrLineEdit becomes read-only, a QLabel is left alone, any other widget is disabled.
ZRCONTROLS_EXPORT bool GetWidgetReadOnlyOrDisabled(QWidget *widget);
ZRCONTROLS_EXPORT void SetWidgetReadOnlyOrDisabled(QWidget *widget, bool readOnlyOrDisabled);

} // namespace ZrWidgetUtils
