#pragma once

#include <QMetaType>

// The prefix of an info line of a process page; 4 is a plain line (step captions).
enum ZrOutputMessageType : int {
    omtExtracting = 0,
    omtUninstall = 1,
    omtUpdate = 2,
    omtCreate = 3,
    omtPlain = 4,
};

Q_DECLARE_METATYPE(ZrOutputMessageType)
