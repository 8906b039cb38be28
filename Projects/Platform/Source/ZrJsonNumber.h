#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>
#include <type_traits>

// Stored numbers as integers. JSON numbers are doubles, and casting a double the target type
// cannot hold is undefined, so every reader of stored state converts through here.
namespace ZrJsonNumber {

// True, with *result set, only for a whole number that T holds exactly.
template <typename T>
bool toInteger(const QJsonValue &value, T *result)
{
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // 2^digits is exact as a double, unlike the type's maximum.
    const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);
    const double begin = std::is_signed_v<T> ? -end : 0.0;
    if (!(number >= begin && number < end) || std::trunc(number) != number)
        return false;
    *result = T(number);
    return true;
}

// The same for a member that may be missing, which reads as 0.
template <typename T>
bool toInteger(const QJsonObject &object, const QString &key, T *result)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
        *result = 0;
        return true;
    }
    return toInteger(value, result);
}

} // namespace ZrJsonNumber
