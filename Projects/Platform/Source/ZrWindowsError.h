#pragma once

#include "ZrPlatformExport.h"

#include <cstdint>

// Windows error codes and the texts Windows gives for them.
namespace ZrWindowsError {

enum Code : uint32_t {
    Success = 0,
    InvalidFunction = 1,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    InvalidHandle = 6,
    NotEnoughMemory = 8,
    InvalidData = 13,
    SharingViolation = 32,
    NotSupported = 50,
    FileExists = 80,
    InvalidParameter = 87,
    InsufficientBuffer = 122,
    ModuleNotFound = 126,
    ProcedureNotFound = 127,
    DirectoryNotEmpty = 145,
    AlreadyExists = 183,
    MoreData = 234,
    NoMoreItems = 259,
    ServiceAlreadyRunning = 1056,
    ServiceDoesNotExist = 1060,
    ServiceNotActive = 1062,
    ServiceMarkedForDelete = 1072,
    ServiceExists = 1073,
    Cancelled = 1223,
    PrivilegeNotHeld = 1314,
    Timeout = 1460,
};

// The system message of a code, as Windows gives it (line end included), or nullptr
// when the system has no message for the code.
ZRPLATFORM_EXPORT const char *message(uint32_t code);

} // namespace ZrWindowsError
