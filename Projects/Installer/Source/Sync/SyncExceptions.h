#pragma once

#include "CorvellaInstallerLibExport.h"

#include <cstdint>
#include <exception>
#include <string>

namespace Sync {

enum class ErrorCode : int32_t {
    no_such_file_or_directory = 1,
    copy_failed = 2,
    copy_failed_unknown = 3,
    copy_failed_source_not_accessible = 4,
    copy_failed_destination_not_accessible = 5,
    remove_failed = 6,
    remove_failed_unknown = 7,
    remove_failed_file_not_accessible = 8,
    rename_failed = 9,
    rename_failed_unknown = 10,
    rename_failed_destination_file_exists_and_not_accessible = 11,
    create_path_failed = 12,
    create_path_failed_unknown = 13,
    permission = 14,
    path_invalid = 15,
    no_suffix_found = 16,
    base_path_does_not_match = 17,
};

enum class SynchronisationStep : int32_t {
    unknown = 0,
    copy_file_from_source_to_dest = 1,
    make_relative_path_to_build_absolute_target = 2,
    build_dest_directory = 3,
};

// The text of an error code; "unknown_error" for a value outside the list.
CORVELLAINSTALLERLIB_EXPORT std::wstring errorName(ErrorCode code);
// The text of a step; "unknown" for a value outside the list.
CORVELLAINSTALLERLIB_EXPORT std::wstring stepName(SynchronisationStep step);

// what() only points to message(), which holds the wide text.
class CORVELLAINSTALLERLIB_EXPORT Exception : public std::exception
{
public:
    explicit Exception(std::wstring message);
    ~Exception() override;

    const char *what() const noexcept override;
    virtual const std::wstring &message() const;

private:
    std::wstring m_message;
};

namespace Exceptions {

class CORVELLAINSTALLERLIB_EXPORT Filesystem : public Exception
{
public:
    Filesystem(ErrorCode code, std::wstring path, std::wstring secondPath = {});
    Filesystem(std::wstring message, ErrorCode code);
    ~Filesystem() override;

    ErrorCode code() const { return m_code; }
    const std::wstring &path() const { return m_path; }
    const std::wstring &secondPath() const { return m_secondPath; }

private:
    ErrorCode m_code;
    std::wstring m_path;
    std::wstring m_secondPath;
};

class CORVELLAINSTALLERLIB_EXPORT InvalidSuffix : public Exception
{
public:
    explicit InvalidSuffix(std::wstring suffix);
    ~InvalidSuffix() override;

    const std::wstring &suffix() const { return m_suffix; }

private:
    std::wstring m_suffix;
};

// The failure of one entry of a synchronisation: the step it happened in and its cause.
class CORVELLAINSTALLERLIB_EXPORT Synchronisation : public Exception
{
public:
    Synchronisation(SynchronisationStep step, const Filesystem &cause);
    ~Synchronisation() override;

    SynchronisationStep step() const { return m_step; }
    const Filesystem &cause() const { return m_cause; }

private:
    SynchronisationStep m_step;
    Filesystem m_cause;
};

} // namespace Exceptions
} // namespace Sync
