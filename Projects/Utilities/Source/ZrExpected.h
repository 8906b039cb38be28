#pragma once

#include <system_error>
#include <utility>
#include <variant>

// Either a value (alternative 0) or the error that prevented it (alternative 1).
template <typename T>
class ZrExpected
{
public:
    ZrExpected(const T &value) : m_data(std::in_place_index<0>, value) {}
    ZrExpected(T &&value) : m_data(std::in_place_index<0>, std::move(value)) {}
    ZrExpected(const std::error_code &error) : m_data(std::in_place_index<1>, error) {}

    bool hasValue() const { return m_data.index() == 0; }
    bool hasError() const { return m_data.index() == 1; }
    explicit operator bool() const { return hasValue(); }

    // Throw std::bad_variant_access when the other alternative is held.
    const T &value() const & { return std::get<0>(m_data); }
    T &value() & { return std::get<0>(m_data); }
    T &&value() && { return std::get<0>(std::move(m_data)); }
    const std::error_code &error() const { return std::get<1>(m_data); }

    const std::variant<T, std::error_code> &variant() const { return m_data; }

private:
    std::variant<T, std::error_code> m_data;
};
