#pragma once

#include "ZrCoreExport.h"

#include "ZrString.h"

#include <QString>

#include <cstdint>
#include <string>

// Free functions that start programs, find processes and answer questions about the system.

// ExecuteProgram waits for the started program's end when the mask holds this flag.
constexpr unsigned long ZR_SEE_MASK_NOCLOSEPROCESS = 0x00000040;

enum ZrDotNetVersion : int {
    ZrDotNet10 = 0,
    ZrDotNet11 = 1,
    ZrDotNet20 = 2,
    ZrDotNet30 = 3,
    ZrDotNet35 = 4,
    ZrDotNet4Client = 5,
    ZrDotNet4Full = 6,
};

// A program is started directly with the parameters split by the Windows rules into its
// arguments (no shell); any other file or address is opened with the desktop's handler.
// Throws a std::exception with the system text when the start fails.
ZRCORE_EXPORT bool ExecuteProgram(const QString &file, const QString &verb, const QString &parameters,
                                  unsigned long mask);
ZRCORE_EXPORT bool OpenFileInProgram(const QString &file, const QString &verb, const QString &parameters);
// The id of a process whose executable's file name is exactly the name; 0 when none.
ZRCORE_EXPORT unsigned long FindProcessId(const std::wstring &executableName);
ZRCORE_EXPORT bool IsOperationSystem64Bit();
// Non-zero when the process runs with administrator rights: effective user root.
ZRCORE_EXPORT int HasAdminPrivileges();
// True in a remote login (SSH).
ZRCORE_EXPORT bool IsTerminalServerSession();
ZRCORE_EXPORT bool ZrIsWindows8Point1OrGreater();
ZRCORE_EXPORT bool ZrIsWindowsServerOS();
ZRCORE_EXPORT bool IsDotNetFrameworkInstalled(ZrDotNetVersion version);
ZRCORE_EXPORT bool MustWindowsRestartedBeforeChangeSystem();
// Throws a std::exception with the system text for errors other than a missing key.
ZRCORE_EXPORT bool RegistryKeyExists(std::uintptr_t root, const QString &subKey, unsigned long access);
ZRCORE_EXPORT ZrString GetHostName();
ZRCORE_EXPORT QString ZrGetEnvironmentVariable(const QString &name);
ZRCORE_EXPORT bool ZrSetEnvironmentVariable(const QString &name, const QString &value);
// The system's text for a Windows error code, with its line break; empty when it has none.
ZRCORE_EXPORT ZrString SysErrorMessage(int code);
// Blocks the calling thread for the time given; no events are processed meanwhile.
ZRCORE_EXPORT void ZrSleep(int milliseconds);
// Makes the principal that the well-known SID stands for the file's owner; throws.
ZRCORE_EXPORT void TakePossessionOfFile(const QString &file, const QString &sid);
