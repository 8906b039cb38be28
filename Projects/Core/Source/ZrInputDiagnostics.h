#pragma once

#include "ZrCoreExport.h"

// Switches on the input tracers whose loggers are enabled at the debug level: the Qt tracer
// (ZrInputDiagnosticsQtTracer) and the native tracer (ZrInputDiagnosticsNativeTracer). A
// program calls Install once its application object exists; a later call finds the tracers
// installed and only logs the summary again. GUI thread only.
class ZRCORE_EXPORT ZrInputDiagnostics
{
public:
    static void Install();
};
