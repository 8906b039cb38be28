/*
 * Keeps an error flag and shows it as the border of a widget; a change of the flag emits a signal,
 * which in turn sets the style sheet.
 */
#include "ZrWidgetInputErrorVisual.h"

#include <QWidget>

namespace {

// Both sheets share border width and padding, so the widget does not change size between them.
const char *const s_errorStyleSheet = "border: 1px solid red; padding-top: 1px; padding-bottom: 1px";
const char *const s_noErrorStyleSheet = "border: 1px solid grey; padding-top: 1px; padding-bottom: 1px";

} // namespace

ZrWidgetInputErrorVisual::ZrWidgetInputErrorVisual(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
{
    connect(this, SIGNAL(errorEnabledChanged(bool)), this, SLOT(updateErrorVisualization(bool)));
}

ZrWidgetInputErrorVisual::~ZrWidgetInputErrorVisual() = default;

bool ZrWidgetInputErrorVisual::isErrorEnabled() const
{
    return m_errorEnabled;
}

void ZrWidgetInputErrorVisual::setEnableError(bool aEnableError)
{
    // Clearing an error that was never set leaves the widget's own style untouched.
    if (aEnableError == m_errorEnabled)
        return;
    m_errorEnabled = aEnableError;
    emit errorEnabledChanged(aEnableError);
}

void ZrWidgetInputErrorVisual::setDisableError(bool aDisableError)
{
    setEnableError(!aDisableError);
}

void ZrWidgetInputErrorVisual::updateErrorVisualization(bool aInputError)
{
    // Replaces the widget's entire style sheet.
    m_widget->setStyleSheet(QLatin1String(aInputError ? s_errorStyleSheet : s_noErrorStyleSheet));
}
