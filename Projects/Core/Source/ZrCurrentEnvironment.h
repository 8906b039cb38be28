#pragma once

#include "ZrCoreExport.h"

#include <QString>

#include <functional>
#include <optional>

// The values of the running program's environment, for the free functions that need them.
// The application object installs the lookup while it lives; without one every value is
// unknown, and the functions answer with their defaults.
namespace ZrCurrentEnvironment {

// Keys as the environment numbers them.
enum Key : int {
    AppDataPath = 2,
    ProgramPath = 3,
    UserPath = 4,
    ConfigFile = 15,
};

using Lookup = std::function<std::optional<QString>(int key)>;

// Replaces the lookup; an empty function removes it.
ZRCORE_EXPORT void setLookup(Lookup lookup);
ZRCORE_EXPORT std::optional<QString> value(int key);

} // namespace ZrCurrentEnvironment
