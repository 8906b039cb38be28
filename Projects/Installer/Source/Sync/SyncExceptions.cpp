/*
 * Turns error codes and steps into fixed texts and builds the exceptions that carry them. The base
 * class stores the wide message, and the derived constructors choose it: a code or step is
 * translated by errorName() or stepName(), while the structured details stay in the derived
 * object. Handlers can therefore decide by code, path or step without parsing the message.
 */
#include "SyncExceptions.h"

#include <utility>

// The texts equal the enumerator names, so a new code needs its own case here; without one it
// falls through to the text after the switch.
std::wstring Sync::errorName(ErrorCode code)
{
    switch (code) {
    case ErrorCode::no_such_file_or_directory:
        return L"no_such_file_or_directory";
    case ErrorCode::copy_failed:
        return L"copy_failed";
    case ErrorCode::copy_failed_unknown:
        return L"copy_failed_unknown";
    case ErrorCode::copy_failed_source_not_accessible:
        return L"copy_failed_source_not_accessible";
    case ErrorCode::copy_failed_destination_not_accessible:
        return L"copy_failed_destination_not_accessible";
    case ErrorCode::remove_failed:
        return L"remove_failed";
    case ErrorCode::remove_failed_unknown:
        return L"remove_failed_unknown";
    case ErrorCode::remove_failed_file_not_accessible:
        return L"remove_failed_file_not_accessible";
    case ErrorCode::rename_failed:
        return L"rename_failed";
    case ErrorCode::rename_failed_unknown:
        return L"rename_failed_unknown";
    case ErrorCode::rename_failed_destination_file_exists_and_not_accessible:
        return L"rename_failed_destination_file_exists_and_not_accessible";
    case ErrorCode::create_path_failed:
        return L"create_path_failed";
    case ErrorCode::create_path_failed_unknown:
        return L"create_path_failed_unknown";
    case ErrorCode::permission:
        return L"permission";
    case ErrorCode::path_invalid:
        return L"path_invalid";
    case ErrorCode::no_suffix_found:
        return L"no_suffix_found";
    case ErrorCode::base_path_does_not_match:
        return L"base_path_does_not_match";
    }
    return L"unknown_error";
}

std::wstring Sync::stepName(SynchronisationStep step)
{
    switch (step) {
    case SynchronisationStep::unknown:
        return L"unknown";
    case SynchronisationStep::copy_file_from_source_to_dest:
        return L"copy_file_from_source_to_dest";
    case SynchronisationStep::make_relative_path_to_build_absolute_target:
        return L"make_relative_path_to_build_absolute_target";
    case SynchronisationStep::build_dest_directory:
        return L"build_dest_directory";
    }
    return L"unknown";
}

Sync::Exception::Exception(std::wstring message)
    : m_message(std::move(message))
{ }

Sync::Exception::~Exception() = default;

// Returns a literal because the real text is wide and cannot be returned as const char *; nothing
// is allocated, which suits noexcept.
const char *Sync::Exception::what() const noexcept
{
    return "Exception message is stored in message()!";
}

const std::wstring &Sync::Exception::message() const
{
    return m_message;
}

// The message holds just the code's name; the paths are not part of it and have to be read through
// path() and secondPath().
Sync::Exceptions::Filesystem::Filesystem(ErrorCode code, std::wstring path, std::wstring secondPath)
    : Exception(errorName(code))
    , m_code(code)
    , m_path(std::move(path))
    , m_secondPath(std::move(secondPath))
{ }

// Takes a free text instead of the code's name and leaves both paths empty.
Sync::Exceptions::Filesystem::Filesystem(std::wstring message, ErrorCode code)
    : Exception(std::move(message))
    , m_code(code)
{ }

Sync::Exceptions::Filesystem::~Filesystem() = default;

Sync::Exceptions::InvalidSuffix::InvalidSuffix(std::wstring suffix)
    : Exception(L"Invalid file suffix.")
    , m_suffix(std::move(suffix))
{ }

Sync::Exceptions::InvalidSuffix::~InvalidSuffix() = default;

// The cause is copied into the object, so it stays readable after the caught exception it came
// from is gone. The message names the step, not the cause.
Sync::Exceptions::Synchronisation::Synchronisation(SynchronisationStep step,
                                                   const Filesystem &cause)
    : Exception(stepName(step))
    , m_step(step)
    , m_cause(cause)
{ }

Sync::Exceptions::Synchronisation::~Synchronisation() = default;
