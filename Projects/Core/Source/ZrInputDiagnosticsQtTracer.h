#pragma once

#include "ZrCoreExport.h"

#include <QObject>
#include <QString>

class QEvent;

// Writes Qt's focus, key and mouse events of the GUI thread into the debug log of its own unit,
// as an event filter on the application object that never consumes an event. Key codes are
// left out while the focus widget hides what is typed.
class ZRCORE_EXPORT ZrInputDiagnosticsQtTracer : public QObject
{
    Q_OBJECT

public:
    // True when the tracer runs: it was installed before, or it is installed now because its
    // logger is enabled at the debug level and an application object exists.
    static bool install();

    // "Class(objectName)", for a widget followed by " < Class" for at most six ancestors;
    // "<null>" for a null object.
    static QString describe(const QObject *object);
    // "Mouse", "Tab", ... for a Qt::FocusReason; "?" for any other value.
    static QString focusReasonName(int reason);
    // Whether the object with the keyboard focus hides its text: a line edit that does not echo
    // normally, or input-method hints for hidden or sensitive text.
    static bool focusHidesText();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ZrInputDiagnosticsQtTracer(QObject *parent);
};
