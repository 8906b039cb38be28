#pragma once

#include "ZrPlatformExport.h"

#include <cstdint>
#include <system_error>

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

// The category of Windows error codes; its messages come from the table above, without the
// line end, and "ErrorNr: <code>" for codes it does not know.
ZRPLATFORM_EXPORT const std::error_category &category();
ZRPLATFORM_EXPORT std::error_code makeErrorCode(uint32_t code);

// The Windows code nearest to an errno value of a failed Linux call.
ZRPLATFORM_EXPORT uint32_t fromErrno(int errnum);
ZRPLATFORM_EXPORT std::error_code fromErrnoCode(int errnum);

// The calling thread's last error, as the Windows functions leave it.
ZRPLATFORM_EXPORT uint32_t getLastError();
ZRPLATFORM_EXPORT void setLastError(uint32_t code);

} // namespace ZrWindowsError
