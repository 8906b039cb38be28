/*
 * Visits widgets by type and supplies the heights, margins and read-only state of input widgets. A
 * typed layout visit passes through forEachTypedInLayout, ForEachWidgetInLayout and
 * ForEachItemInLayout; each stage skips what does not fit by answering true, and a callback's
 * false travels back up and ends the visit. The list visits run their own loop over the given
 * pointers.
 */
#include "ZrWidgetUtils.h"

#include "ZrCheckBox.h"
#include "ZrComboBox.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrLineEditFrame.h"
#include "ZrPushButton.h"
#include "ZrSpinBox.h"
#include "ZrToolButton.h"
#include "ZrWidgetFrame.h"

#include <QLayout>

namespace {

template <class T>
bool forEachTypedInLayout(QLayout *layout, const std::function<bool(T &)> &callback)
{
    // Must be tested before wrapping: the lambda below is never empty, so ForEachWidgetInLayout
    // would let it through and calling the empty callback would throw.
    if (!callback)
        return true;
    return ZrWidgetUtils::ForEachWidgetInLayout(layout, [&callback](QWidget &widget) {
        T *typed = qobject_cast<T *>(&widget);
        return !typed || callback(*typed);
    });
}

template <class T>
bool forEachTypedInList(const QList<QWidget *> &widgets, const std::function<bool(T &)> &callback)
{
    if (!callback)
        return true;
    // The loop holds iterators into the caller's list, so a callback must not change that list.
    for (QWidget *widget : widgets) {
        T *typed = qobject_cast<T *>(widget);
        if (typed && !callback(*typed))
            return false;
    }
    return true;
}

// Builds a parentless T just to ask its size hint, so it needs a running QApplication and the GUI
// thread.
template <class T>
int sizeHintHeight()
{
    T widget;
    return widget.sizeHint().height();
}

} // namespace

namespace ZrWidgetUtils {

bool ForEachItemInLayout(QLayout *layout, const std::function<bool(QLayoutItem &)> &callback)
{
    if (!callback || !layout)
        return true;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item && !callback(*item))
            return false;
    }
    return true;
}

bool ForEachWidgetInLayout(QLayout *layout, const std::function<bool(QWidget &)> &callback)
{
    if (!callback)
        return true;
    // Spacers and nested layouts have no widget and are passed over; the visit does not descend
    // into nested layouts.
    return ForEachItemInLayout(layout, [&callback](QLayoutItem &item) {
        QWidget *widget = item.widget();
        return !widget || callback(*widget);
    });
}

bool ForEachLabelInLayout(QLayout *layout, const std::function<bool(ZrLabel &)> &callback)
{
    return forEachTypedInLayout(layout, callback);
}

bool ForEachToolButtonInLayout(QLayout *layout, const std::function<bool(ZrToolButton &)> &callback)
{
    return forEachTypedInLayout(layout, callback);
}

bool ForEachWidgetFrameInLayout(QLayout *layout, const std::function<bool(ZrWidgetFrame &)> &callback)
{
    return forEachTypedInLayout(layout, callback);
}

bool ForEachLineEditFrameInLayout(QLayout *layout, const std::function<bool(ZrLineEditFrame &)> &callback)
{
    return forEachTypedInLayout(layout, callback);
}

bool ForEachWidgetFrameInWidgetList(const QList<QWidget *> &widgets,
                                    const std::function<bool(ZrWidgetFrame &)> &callback)
{
    return forEachTypedInList(widgets, callback);
}

bool ForEachLineEditFrameInWidgetList(const QList<QWidget *> &widgets,
                                      const std::function<bool(ZrLineEditFrame &)> &callback)
{
    return forEachTypedInList(widgets, callback);
}

// The first matching cast decides. Each kind is measured once, on its first request, and that
// height is kept for the rest of the run. A null widget fails every cast and gets the 24-pixel
// fallback.
int GetDefaultHeight(QWidget *widget)
{
    if (qobject_cast<ZrLineEdit *>(widget)) {
        static const int height = sizeHintHeight<ZrLineEdit>();
        return height;
    }
    if (qobject_cast<ZrSpinBox *>(widget)) {
        static const int height = sizeHintHeight<ZrSpinBox>();
        return height;
    }
    if (qobject_cast<ZrComboBox *>(widget)) {
        static const int height = sizeHintHeight<ZrComboBox>();
        return height;
    }
    if (qobject_cast<ZrPushButton *>(widget)) {
        static const int height = sizeHintHeight<ZrPushButton>();
        return height;
    }
    if (qobject_cast<ZrCheckBox *>(widget)) {
        static const int height = sizeHintHeight<ZrCheckBox>();
        return height;
    }
    return ZrHighDpi::getDpiAdjustedHeight(24, widget);
}

// With fatStyle the kind of widget no longer matters: a check box and a line edit both get 24
// design pixels.
int GetDpiAwareDefaultHeight(bool fatStyle, QWidget *widget)
{
    return fatStyle ? ZrHighDpi::getDpiAdjustedHeight(24, widget) : GetDefaultHeight(widget);
}

QMargins GetDpiAwareDefaultContentsMargins(bool fatStyle, QWidget *widget)
{
    return fatStyle ? ZrHighDpi::getDpiAdjustedMargins(7, 0, 7, 0, widget) : QMargins();
}

// A line edit answers by its read-only flag alone, even when disabled. Other widgets answer by
// isEnabled, which is also false under a disabled parent.
bool GetWidgetReadOnlyOrDisabled(QWidget *widget)
{
    if (!widget)
        return false;
    if (auto *edit = qobject_cast<ZrLineEdit *>(widget))
        return edit->isReadOnly();
    // Tested before isEnabled so that a disabled label still gives false, in step with the setter,
    // which never touches labels.
    if (qobject_cast<QLabel *>(widget))
        return false;
    return !widget->isEnabled();
}

void SetWidgetReadOnlyOrDisabled(QWidget *widget, bool readOnlyOrDisabled)
{
    if (!widget)
        return;
    if (auto *edit = qobject_cast<ZrLineEdit *>(widget)) {
        edit->setReadOnly(readOnlyOrDisabled);
        return;
    }
    if (qobject_cast<QLabel *>(widget))
        return;
    // Enabling a widget under a disabled parent takes effect only once the parent is enabled.
    widget->setEnabled(!readOnlyOrDisabled);
}

} // namespace ZrWidgetUtils
