#pragma once

#include <cstddef>
#include <cstdint>

namespace ZrGeometryHash {

// 32-bit FNV-1a over bytes in memory order (little-endian on every target).
inline uint32_t fnv1a(const void *data, size_t size)
{
    const auto *p = static_cast<const unsigned char *>(data);
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}

} // namespace ZrGeometryHash
