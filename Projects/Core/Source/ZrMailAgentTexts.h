#pragma once

#include "ZrCoreExport.h"

#include <QString>

// Messages of the suite's mail agent.
enum ZrMailAgentText : int {
    ZrMailAgentServiceStarted = 0,
    ZrMailAgentServiceStopped = 1,
    ZrMailAgentInsertConvertedFailed = 2,
    ZrMailAgentRetrieveUnconvertedFailed = 3,
    ZrMailAgentInvalidIdentifier = 4,
    ZrMailAgentConversionBegins = 5,
    ZrMailAgentServerUnreachable = 6,
    ZrMailAgentConverting = 7,
    ZrMailAgentConversionFinished = 8,
    ZrMailAgentConversionFailed = 9,
    ZrMailAgentEmptyData = 10,
    ZrMailAgentConversionEnds = 11,
    ZrMailAgentConvertedId = 12,
    ZrMailAgentConversionCanceled = 13,
    ZrMailAgentHeaderMismatch = 14,
    ZrMailAgentProcessingMail = 15,
    ZrMailAgentBodyConversionBegins = 16,
    ZrMailAgentBodyConversionFailed = 17,
    ZrMailAgentDirectPostProcess = 18,
    ZrMailAgentMailingPostProcess = 19,
    ZrMailAgentSendingFailed = 20,
};

// The translated texts of the mail agent's messages and log codes.
class ZRCORE_EXPORT ZrMailAgentTexts
{
public:
    // Stores the texts once; later calls do nothing.
    static void Init();
    // The stored text, or "No text found for identifier: <n>".
    static QString Get(int identifier);
    // The text of a log code; empty for a code without text.
    static QString GetLogCode(int code);
};
