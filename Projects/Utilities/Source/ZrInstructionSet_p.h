#pragma once

#include "ZrUtilitiesExport.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ZrInstructionSetPrivate {

using Registers = std::array<uint32_t, 4>; // EAX, EBX, ECX, EDX
using Cpuid = std::function<Registers(uint32_t leaf)>;

enum Word { Leaf1Ecx, Leaf1Edx, Leaf7Ebx, Leaf7Ecx, Ext1Ecx, Ext1Edx };
enum Vendor { AnyVendor, IntelOnly, AmdOnly };

struct Feature
{
    const char *name;
    Word word;
    int bit;
    Vendor vendor;
};

struct CpuRecord
{
    int highestStandardLeaf = 0;
    int highestExtendedLeaf = 0;
    std::string vendor;
    std::string brand;
    bool intel = false;
    bool amd = false;
    uint32_t words[6] = {0, 0, 0, 0, 0, 0};
    std::vector<Registers> standardLeaves;
    std::vector<Registers> extendedLeaves;
};

// Builds the record from any CPUID source, so tests can feed processors they do not run on.
ZRUTILITIES_EXPORT CpuRecord build(const Cpuid &cpuid);
ZRUTILITIES_EXPORT bool has(const CpuRecord &record, const Feature &feature);
ZRUTILITIES_EXPORT std::string report(const CpuRecord &record);
ZRUTILITIES_EXPORT const CpuRecord &record();

// AVX instructions may run: the processor reports AVX and OSXSAVE and the operating system
// has enabled the XMM and YMM state (XCR0 bits 1 and 2).
ZRUTILITIES_EXPORT bool avxUsable();

} // namespace ZrInstructionSetPrivate
