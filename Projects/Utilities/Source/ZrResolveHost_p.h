#pragma once

#include "ZrUtilitiesExport.h"

#include <QString>

#include <functional>

namespace ZrResolveHostDetail {

// The connection string's host part replaced by what resolve makes of it; exported so that
// the parsing can be tested with a resolver of known answers.
ZRUTILITIES_EXPORT QString replaceHost(const QString &connectionString,
                                       const std::function<QString(const QString &)> &resolve);

} // namespace ZrResolveHostDetail
