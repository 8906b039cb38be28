/*
 * Translates between Windows codes, errno values and std::error_code. A table checked at compile
 * time gives the text of a code, and the error category builds its messages on that lookup. An
 * errno value becomes a Windows code first and then, if wanted, an error_code of this category.
 * Separately, one number per thread holds the last error. The translations neither read nor set
 * it, so a caller that wants a failure reported that way must store the code itself.
 */
#include "ZrWindowsError.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <iterator>

namespace {

struct Entry
{
    uint32_t code;
    // Points to a string literal, so what the lookup hands out stays valid for the life of the
    // program and must not be freed.
    const char *text;
};

// Sorted by code. Texts end with carriage return and line feed, as the system's do.
constexpr Entry kMessages[] = {
    {0, "The operation completed successfully.\r\n"},
    {1, "Incorrect function.\r\n"},
    {2, "The system cannot find the file specified.\r\n"},
    {3, "The system cannot find the path specified.\r\n"},
    {4, "The system cannot open the file.\r\n"},
    {5, "Access is denied.\r\n"},
    {6, "The handle is invalid.\r\n"},
    {8, "Not enough memory resources are available to process this command.\r\n"},
    {13, "The data is invalid.\r\n"},
    {14, "Not enough memory resources are available to complete this operation.\r\n"},
    {15, "The system cannot find the drive specified.\r\n"},
    {17, "The system cannot move the file to a different disk drive.\r\n"},
    {18, "There are no more files.\r\n"},
    {19, "The media is write protected.\r\n"},
    {21, "The device is not ready.\r\n"},
    {29, "The system cannot write to the specified device.\r\n"},
    {30, "The system cannot read from the specified device.\r\n"},
    {32, "The process cannot access the file because it is being used by another process.\r\n"},
    {33, "The process cannot access the file because another process has locked a portion of the file.\r\n"},
    {38, "Reached the end of the file.\r\n"},
    {39, "The disk is full.\r\n"},
    {50, "The request is not supported.\r\n"},
    {53, "The network path was not found.\r\n"},
    {64, "The specified network name is no longer available.\r\n"},
    {67, "The network name cannot be found.\r\n"},
    {80, "The file exists.\r\n"},
    {82, "The directory or file cannot be created.\r\n"},
    {87, "The parameter is incorrect.\r\n"},
    {109, "The pipe has been ended.\r\n"},
    {110, "The system cannot open the device or file specified.\r\n"},
    {112, "There is not enough space on the disk.\r\n"},
    {120, "This function is not supported on this system.\r\n"},
    {121, "The semaphore timeout period has expired.\r\n"},
    {122, "The data area passed to a system call is too small.\r\n"},
    {123, "The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {126, "The specified module could not be found.\r\n"},
    {127, "The specified procedure could not be found.\r\n"},
    {145, "The directory is not empty.\r\n"},
    {161, "The specified path is invalid.\r\n"},
    {183, "Cannot create a file when that file already exists.\r\n"},
    {193, "%1 is not a valid Win32 application.\r\n"},
    {203, "The system could not find the environment option that was entered.\r\n"},
    {206, "The filename or extension is too long.\r\n"},
    {234, "More data is available.\r\n"},
    {258, "The wait operation timed out.\r\n"},
    {259, "No more data is available.\r\n"},
    {267, "The directory name is invalid.\r\n"},
    {299, "Only part of a ReadProcessMemory or WriteProcessMemory request was completed.\r\n"},
    {740, "The requested operation requires elevation.\r\n"},
    {995, "The I/O operation has been aborted because of either a thread exit or an application request.\r\n"},
    {997, "Overlapped I/O operation is in progress.\r\n"},
    {998, "Invalid access to memory location.\r\n"},
    {1004, "Invalid flags.\r\n"},
    {1008, "An attempt was made to reference a token that does not exist.\r\n"},
    {1009, "The configuration registry database is corrupt.\r\n"},
    {1010, "The configuration registry key is invalid.\r\n"},
    {1011, "The configuration registry key could not be opened.\r\n"},
    {1012, "The configuration registry key could not be read.\r\n"},
    {1013, "The configuration registry key could not be written.\r\n"},
    {1018, "Illegal operation attempted on a registry key that has been marked for deletion.\r\n"},
    {1051, "A stop control has been sent to a service that other running services are dependent on.\r\n"},
    {1052, "The requested control is not valid for this service.\r\n"},
    {1053, "The service did not respond to the start or control request in a timely fashion.\r\n"},
    {1054, "A thread could not be created for the service.\r\n"},
    {1055, "The service database is locked.\r\n"},
    {1056, "An instance of the service is already running.\r\n"},
    {1057, "The account name is invalid or does not exist, or the password is invalid for the account name specified.\r\n"},
    {1058, "The service cannot be started, either because it is disabled or because it has no enabled devices associated with it.\r\n"},
    {1059, "Circular service dependency was specified.\r\n"},
    {1060, "The specified service does not exist as an installed service.\r\n"},
    {1061, "The service cannot accept control messages at this time.\r\n"},
    {1062, "The service has not been started.\r\n"},
    {1063, "The service process could not connect to the service controller.\r\n"},
    {1064, "An exception occurred in the service when handling the control request.\r\n"},
    {1065, "The database specified does not exist.\r\n"},
    {1066, "The service has returned a service-specific error code.\r\n"},
    {1067, "The process terminated unexpectedly.\r\n"},
    {1068, "The dependency service or group failed to start.\r\n"},
    {1069, "The service did not start due to a logon failure.\r\n"},
    {1070, "After starting, the service hung in a start-pending state.\r\n"},
    {1071, "The specified service database lock is invalid.\r\n"},
    {1072, "The specified service has been marked for deletion.\r\n"},
    {1073, "The specified service already exists.\r\n"},
    {1075, "The dependency service does not exist or has been marked for deletion.\r\n"},
    {1077, "No attempts to start the service have been made since the last boot.\r\n"},
    {1078, "The name is already in use as either a service name or a service display name.\r\n"},
    {1079, "The account specified for this service is different from the account specified for other services running in the same process.\r\n"},
    {1115, "A system shutdown is in progress.\r\n"},
    {1168, "Element not found.\r\n"},
    {1223, "The operation was canceled by the user.\r\n"},
    {1225, "The remote computer refused the network connection.\r\n"},
    {1231, "The network location cannot be reached. For information about network troubleshooting, see Windows Help.\r\n"},
    {1232, "The network location cannot be reached. For information about network troubleshooting, see Windows Help.\r\n"},
    {1236, "The network connection was aborted by the local system.\r\n"},
    {1300, "Not all privileges or groups referenced are assigned to the caller.\r\n"},
    {1314, "A required privilege is not held by the client.\r\n"},
    {1317, "The specified account does not exist.\r\n"},
    {1319, "The specified group does not exist.\r\n"},
    {1326, "The user name or password is incorrect.\r\n"},
    {1332, "No mapping between account names and security IDs was done.\r\n"},
    {1336, "The access control list (ACL) structure is invalid.\r\n"},
    {1337, "The security ID structure is invalid.\r\n"},
    {1338, "The security descriptor structure is invalid.\r\n"},
    {1355, "The specified domain either does not exist or could not be contacted.\r\n"},
    {1400, "Invalid window handle.\r\n"},
    {1460, "This operation returned because the timeout period expired.\r\n"},
    {2250, "This network connection does not exist.\r\n"},
    {5023, "The group or resource is not in the correct state to perform the requested operation.\r\n"},
    {10013, "An attempt was made to access a socket in a way forbidden by its access permissions.\r\n"},
    {10022, "An invalid argument was supplied.\r\n"},
    {10048, "Only one usage of each socket address (protocol/network address/port) is normally permitted.\r\n"},
    {10060, "A connection attempt failed because the connected party did not properly respond after a period of time, or established connection failed because connected host has failed to respond.\r\n"},
    {10061, "No connection could be made because the target machine actively refused it.\r\n"},
    {11001, "No such host is known.\r\n"},
    {11002, "This is usually a temporary error during hostname resolution and means that the local server did not receive a response from an authoritative server.\r\n"},
    {11003, "A non-recoverable error occurred during a database lookup.\r\n"},
    {11004, "The requested name is valid, but no data of the requested type was found.\r\n"},
};

// Compares each code with the one before it and rejects equal ones too, so a code cannot be
// entered twice: 5 after 5 stops the build just as 5 after 6 does.
constexpr bool isSortedByCode()
{
    for (size_t i = 1; i < std::size(kMessages); ++i) {
        if (kMessages[i - 1].code >= kMessages[i].code)
            return false;
    }
    return true;
}
// A wrong order would not make the binary search fail visibly; it would miss codes that are in the
// table. So the order is proved while compiling.
static_assert(isSortedByCode(), "the lookup needs the table sorted by code");

} // namespace

// Returns the stored text unchanged: the line end stays, and a placeholder such as the %1 of code
// 193 is not filled in.
const char *ZrWindowsError::message(uint32_t code)
{
    const auto it = std::lower_bound(std::begin(kMessages), std::end(kMessages), code,
                                     [](const Entry &e, uint32_t c) { return e.code < c; });
    // lower_bound stops at the first code not below the one sought, which need not be equal to it.
    // For 7 it stops at 8, so the comparison fails and the result is nullptr. For a code above
    // 11004 it gives the end, which must be ruled out before it is read.
    return it != std::end(kMessages) && it->code == code ? it->text : nullptr;
}

namespace {

class WindowsCategory : public std::error_category
{
public:
    const char *name() const noexcept override { return "windows"; }

    std::string message(int condition) const override
    {
        // Undoes the cast of makeErrorCode: 0x80070005 arrives as a negative int and turns back
        // into 2147942405, which is also the number printed when the table has no text for it.
        const uint32_t code = static_cast<uint32_t>(condition);
        if (const char *text = ZrWindowsError::message(code)) {
            std::string result(text);
            // Takes off the carriage return and the line feed. The test for empty comes first
            // because back() on an empty string is undefined.
            while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
                result.pop_back();
            return result;
        }
        return "ErrorNr: " + std::to_string(code);
    }

    // Lets portable code compare an error_code of this category with std::errc. Codes 2 and 3 both
    // equal no_such_file_or_directory, and 80 and 183 both equal file_exists, so the finer
    // distinction is left to the code's own value.
    std::error_condition default_error_condition(int condition) const noexcept override
    {
        switch (static_cast<uint32_t>(condition)) {
        case ZrWindowsError::FileNotFound:
        case ZrWindowsError::PathNotFound:
            return std::errc::no_such_file_or_directory;
        case ZrWindowsError::AccessDenied:
            return std::errc::permission_denied;
        case ZrWindowsError::FileExists:
        case ZrWindowsError::AlreadyExists:
            return std::errc::file_exists;
        case ZrWindowsError::InvalidParameter:
            return std::errc::invalid_argument;
        case ZrWindowsError::NotEnoughMemory:
            return std::errc::not_enough_memory;
        case ZrWindowsError::DirectoryNotEmpty:
            return std::errc::directory_not_empty;
        case ZrWindowsError::Timeout:
            return std::errc::timed_out;
        default:
            // The remaining codes keep their number within this category and so equal no std::errc
            // value. SharingViolation is one of them, although fromErrno makes it from EBUSY.
            return std::error_condition(condition, *this);
        }
    }
};

// Each thread has its own copy, starting at Success, so a failure in one thread does not show in
// another and access needs no lock.
thread_local uint32_t t_lastError = 0;

} // namespace

const std::error_category &ZrWindowsError::category()
{
    // Error categories are compared by address, so error codes are equal only if they refer to the
    // same instance. It is built once, on first use, even if several threads arrive together.
    static const WindowsCategory instance;
    return instance;
}

std::error_code ZrWindowsError::makeErrorCode(uint32_t code)
{
    // The cast keeps the 32 bits, and the category casts them back. Code 0 gives an error_code
    // that tests false, meaning no error.
    return std::error_code(static_cast<int>(code), category());
}

// Several errno values fold into one Windows code, so there is no way back: EACCES, EPERM and
// EROFS all become 5. Expects the positive value; -2, as from a call that returns negated errno
// values, would fall to the default and become 1.
uint32_t ZrWindowsError::fromErrno(int errnum)
{
    switch (errnum) {
    case 0:
        return Success;
    // Gives 2 even when it is a parent folder that is missing, since errno does not tell the two
    // apart.
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
    case ELOOP:
        return PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return AccessDenied;
    case EBADF:
        return InvalidHandle;
    case ENOMEM:
        return NotEnoughMemory;
    case EEXIST:
        return AlreadyExists;
    case ENOTEMPTY:
        return DirectoryNotEmpty;
    case EBUSY:
    case ETXTBSY:
        return SharingViolation;
    // On Linux EAGAIN has the same value and lands here as well; a separate case label for it
    // would not compile.
    case EWOULDBLOCK:
        return 33; // lock violation
    // Codes returned as plain numbers have no name in the Code enum but do have a text in the
    // table: 112 for a full disk, 17 for a move across file systems.
    case ENOSPC:
        return 112;
    case EXDEV:
        return 17;
    case ENAMETOOLONG:
        return 206;
    case EMFILE:
    case ENFILE:
        return 4;
    case EINVAL:
        return InvalidParameter;
    case ENOSYS:
    // ENOTSUP has the same value on Linux, so it is covered too.
    case EOPNOTSUPP:
        return NotSupported;
    case ERANGE:
        return InsufficientBuffer;
    case EPIPE:
        return 109;
    case ETIMEDOUT:
        return Timeout;
    case ECONNREFUSED:
        return 1225;
    case ECANCELED:
        return Cancelled;
    case EIO:
        return 29;
    // The fallback is not 0, so an errno value without a case still counts as a failure.
    default:
        return InvalidFunction;
    }
}

// Goes through the Windows code, so the result compares with std::errc by the rules of this
// category and not by the errno value: EROFS comes out as permission_denied.
std::error_code ZrWindowsError::fromErrnoCode(int errnum)
{
    return makeErrorCode(fromErrno(errnum));
}

// Reading does not clear the value. It stays until the same thread sets another, so it says
// something only after a function has reported a failure.
uint32_t ZrWindowsError::getLastError()
{
    return t_lastError;
}

// Accepts codes without a text in the table as well. Storing 0 clears an older error before a call
// whose result alone does not show whether it failed.
void ZrWindowsError::setLastError(uint32_t code)
{
    t_lastError = code;
}
