#pragma once

// Fixed constants of the plug-in data file format. The test peer (ZrPlugInPeer.py) reads the
// values from this file, so keep each on one line as "constexpr <type> <name> = <value>;".

#include <cstdint>

namespace ZrPlugInFileFormat {

constexpr uint32_t ScrambleMultiplier = 1664525;
constexpr uint32_t ScrambleIncrement = 1013904223;
constexpr int ScramblePieceLength = 16;
constexpr uint8_t ScrambleMask = 0x5A;

constexpr int FixedHeaderSize = 52;
constexpr int HeaderKeySize = 16;
constexpr int StringTableOffsetPosition = 34;
constexpr int RecordCountPosition = 44;

// Day numbers of the file: 1 is 1 January 1900; -693594 is 1 January 0001, 2958464 31 December
// 9999, and -693595 the empty date. FirstDay is Firebird's day number of the file's day 0.
constexpr int FirstDay = 15019;
constexpr int MinDay = -693594;
constexpr int MaxDay = 2958464;
constexpr int EmptyDay = -693595;

} // namespace ZrPlugInFileFormat
