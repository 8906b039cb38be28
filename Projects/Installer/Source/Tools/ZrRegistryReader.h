#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrRegistryStore.h"

#include <boost/container/flat_map.hpp>
#include <boost/container/flat_set.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using HKEY = ZrRegistryStore::Key;
using REGSAM = uint32_t;

// A failed registry function: what() is its name, errorCode the status it returned.
class CORVELLAINSTALLERLIB_EXPORT registry_exception : public std::runtime_error
{
public:
    registry_exception(const char *function, int32_t code);
    int32_t errorCode;
};

// REG_DWORD, REG_QWORD, REG_SZ/REG_EXPAND_SZ, REG_MULTI_SZ, anything else as bytes.
using ZrRegistryValue =
    std::variant<uint32_t, uint64_t, std::wstring, std::vector<std::wstring>, std::vector<uint8_t>>;

// Orders names by their UTF-16 code units, as the registry's ordinal comparison does.
struct ZrUtf16Less
{
    using is_transparent = void;
    CORVELLAINSTALLERLIB_EXPORT bool operator()(std::wstring_view a, std::wstring_view b) const;
};

// One open registry key, owned, with its subkey names and values read on first request and
// kept for the object's life.
class CORVELLAINSTALLERLIB_EXPORT ZrRegistryKey
{
public:
    using Names = boost::container::flat_set<std::wstring, ZrUtf16Less>;
    using Values = boost::container::flat_map<std::wstring, ZrRegistryValue, ZrUtf16Less>;

    explicit ZrRegistryKey(HKEY key);
    ZrRegistryKey(HKEY parent, const wchar_t *subKey, REGSAM access);
    ~ZrRegistryKey();
    ZrRegistryKey(const ZrRegistryKey &) = delete;
    ZrRegistryKey &operator=(const ZrRegistryKey &) = delete;

    const Names &subKeyNames();
    const Values &values();
    // Exact (case-sensitive) name; null when there is no such value.
    const ZrRegistryValue *value(std::wstring_view name);

private:
    HKEY key;
    std::optional<Names> m_subKeyNames;
    std::optional<Values> m_values;
};

// The opened key, or null when it cannot be opened.
CORVELLAINSTALLERLIB_EXPORT std::unique_ptr<ZrRegistryKey> openRegistryKey(HKEY parent, const wchar_t *subKey,
                                                                          REGSAM access);
