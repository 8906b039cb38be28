#pragma once

#include <cstdint>

// Type of a tagged tree attribute's value; 16 bits wide in the file. Values outside the list
// may be read from a file and are kept as they are.
enum class ZrTreeType : int32_t {
    Unknown = 0,
    Cardinal = 1, // unsigned 32-bit, little-endian
    Word = 2,     // unsigned 16-bit, little-endian
    String = 3,   // the bytes, no terminator
    Graphic = 4,
    Bool = 5,     // one byte, 0 or 1
};
