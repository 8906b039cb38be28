#pragma once

#include "ZrException.h"
#include "ZrStream.h"

#include <cstddef>
#include <cstdint>

// The seek of the memory streams: End counts from the current position like Current.
// Returns the new position or throws with the stream's class name in front of the message.
inline size_t zrMemoryStreamSeekTarget(const char *className, const void *data, size_t position,
                                       size_t limit, int64_t offset, ZrStream::ZrOrigin origin)
{
    if (!data)
        throw ZrIOException(__FILE__, __LINE__, "%s::seek(int64_t, ZrOrigin) Stream not open", className);
    int64_t target = 0;
    bool overflow = false;
    switch (origin) {
    case ZrStream::Begin:
        target = offset;
        break;
    case ZrStream::Current:
    case ZrStream::End:
        overflow = __builtin_add_overflow(static_cast<int64_t>(position), offset, &target);
        break;
    default:
        throw ZrIOException(__FILE__, __LINE__, "%s::seek(int64_t, ZrOrigin) Illegal origin", className);
    }
    // An overflowing sum lies far beyond either end.
    if (overflow ? offset < 0 : target < 0)
        throw ZrIOException(__FILE__, __LINE__, "%s::seek(int64_t, ZrOrigin) Illegal new_position < 0",
                            className);
    if (overflow || static_cast<uint64_t>(target) > limit)
        throw ZrIOException(__FILE__, __LINE__,
                            "%s::seek(int64_t, ZrOrigin) Illegal new_position > capacity", className);
    return static_cast<size_t>(target);
}
