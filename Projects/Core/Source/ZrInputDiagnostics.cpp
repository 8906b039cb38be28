/*
 * Starts both tracers and logs one summary line if at least one of them runs.
 */
#include "ZrInputDiagnostics.h"

#include "ZrInputDiagnosticsNativeTracer.h"
#include "ZrInputDiagnosticsQtTracer.h"
#include "ZrLogger.h"

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

void ZrInputDiagnostics::Install()
{
    // Each install is called before the test, so a running Qt tracer cannot short-circuit the
    // native one away.
    const bool qtTracer = ZrInputDiagnosticsQtTracer::install();
    const bool nativeTracer = ZrInputDiagnosticsNativeTracer::install();
    if (qtTracer || nativeTracer)
        ZR_LOG(s_logger, ZrLogger::Info, "ZrInputDiagnostics::Install",
               QStringLiteral("Input diagnostics active (qtTracer=%1, nativeTracer=%2)"),
               int(qtTracer), int(nativeTracer));
}
