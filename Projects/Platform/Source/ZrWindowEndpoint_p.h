#pragma once

#include "ZrWindowTable.h"

#include <optional>

namespace ZrWindowEndpoint {

constexpr uint32_t kInvalidWindowHandle = 1400;

// The windows of another process as its endpoint lists them; empty when it cannot be asked.
std::optional<QVector<ZrWindowTable::ZrWindowEntry>> remoteWindows(DWORD processId);

} // namespace ZrWindowEndpoint
