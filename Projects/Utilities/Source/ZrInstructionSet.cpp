/*
 * Identifies the x86 processor through CPUID and answers whether it supports particular
 * instruction sets. On first use, record() lets build() query the hardware and keeps the result
 * for the rest of the run; the public functions at the end read that one record. Each feature is a
 * constant naming a register word, a bit and a vendor condition, and has() evaluates it against a
 * record. build(), has() and report() work on whatever record or CPUID source they are given,
 * while avxUsable() also asks the running system.
 */
#include "ZrInstructionSet.h"
#include "ZrInstructionSet_p.h"

#include <cpuid.h>

#include <cstring>
#include <sstream>

namespace ZrInstructionSetPrivate {
namespace {

// An entry holds the printed name, the index into CpuRecord::words, the bit number and the vendor
// condition. This one is bit 0 of ECX from leaf 1. A new feature also needs a place in
// kReportOrder and a ZR_FEATURE line to show up in the report and the public functions.
constexpr Feature kSSE3{"SSE3", Leaf1Ecx, 0, AnyVendor};
constexpr Feature kPCLMULQDQ{"PCLMULQDQ", Leaf1Ecx, 1, AnyVendor};
constexpr Feature kMONITOR{"MONITOR", Leaf1Ecx, 3, AnyVendor};
constexpr Feature kSSSE3{"SSSE3", Leaf1Ecx, 9, AnyVendor};
constexpr Feature kFMA{"FMA", Leaf1Ecx, 12, AnyVendor};
constexpr Feature kCMPXCHG16B{"CMPXCHG16B", Leaf1Ecx, 13, AnyVendor};
constexpr Feature kSSE41{"SSE4.1", Leaf1Ecx, 19, AnyVendor};
constexpr Feature kSSE42{"SSE4.2", Leaf1Ecx, 20, AnyVendor};
constexpr Feature kMOVBE{"MOVBE", Leaf1Ecx, 22, AnyVendor};
constexpr Feature kPOPCNT{"POPCNT", Leaf1Ecx, 23, AnyVendor};
constexpr Feature kAES{"AES", Leaf1Ecx, 25, AnyVendor};
constexpr Feature kXSAVE{"XSAVE", Leaf1Ecx, 26, AnyVendor};
constexpr Feature kOSXSAVE{"OSXSAVE", Leaf1Ecx, 27, AnyVendor};
constexpr Feature kAVX{"AVX", Leaf1Ecx, 28, AnyVendor};
constexpr Feature kF16C{"F16C", Leaf1Ecx, 29, AnyVendor};
constexpr Feature kRDRAND{"RDRAND", Leaf1Ecx, 30, AnyVendor};
constexpr Feature kMSR{"MSR", Leaf1Edx, 5, AnyVendor};
constexpr Feature kCX8{"CX8", Leaf1Edx, 8, AnyVendor};
constexpr Feature kSEP{"SEP", Leaf1Edx, 11, AnyVendor};
constexpr Feature kCMOV{"CMOV", Leaf1Edx, 15, AnyVendor};
constexpr Feature kCLFSH{"CLFSH", Leaf1Edx, 19, AnyVendor};
constexpr Feature kMMX{"MMX", Leaf1Edx, 23, AnyVendor};
constexpr Feature kFXSR{"FXSR", Leaf1Edx, 24, AnyVendor};
constexpr Feature kSSE{"SSE", Leaf1Edx, 25, AnyVendor};
constexpr Feature kSSE2{"SSE2", Leaf1Edx, 26, AnyVendor};
constexpr Feature kFSGSBASE{"FSGSBASE", Leaf7Ebx, 0, AnyVendor};
constexpr Feature kBMI1{"BMI1", Leaf7Ebx, 3, AnyVendor};
constexpr Feature kHLE{"HLE", Leaf7Ebx, 4, IntelOnly};
constexpr Feature kAVX2{"AVX2", Leaf7Ebx, 5, AnyVendor};
constexpr Feature kBMI2{"BMI2", Leaf7Ebx, 8, AnyVendor};
constexpr Feature kERMS{"ERMS", Leaf7Ebx, 9, AnyVendor};
constexpr Feature kINVPCID{"INVPCID", Leaf7Ebx, 10, AnyVendor};
constexpr Feature kRTM{"RTM", Leaf7Ebx, 11, IntelOnly};
constexpr Feature kAVX512F{"AVX512F", Leaf7Ebx, 16, AnyVendor};
constexpr Feature kRDSEED{"RDSEED", Leaf7Ebx, 18, AnyVendor};
constexpr Feature kADX{"ADX", Leaf7Ebx, 19, AnyVendor};
constexpr Feature kAVX512PF{"AVX512PF", Leaf7Ebx, 26, AnyVendor};
constexpr Feature kAVX512ER{"AVX512ER", Leaf7Ebx, 27, AnyVendor};
constexpr Feature kAVX512CD{"AVX512CD", Leaf7Ebx, 28, AnyVendor};
constexpr Feature kSHA{"SHA", Leaf7Ebx, 29, AnyVendor};
constexpr Feature kPREFETCHWT1{"PREFETCHWT1", Leaf7Ecx, 0, AnyVendor};
constexpr Feature kLAHF{"LAHF", Ext1Ecx, 0, AnyVendor};
// LZCNT and ABM read the same bit; the vendor condition decides which of the two names applies, so
// at most one is reported as supported.
constexpr Feature kLZCNT{"LZCNT", Ext1Ecx, 5, IntelOnly};
constexpr Feature kABM{"ABM", Ext1Ecx, 5, AmdOnly};
constexpr Feature kSSE4a{"SSE4a", Ext1Ecx, 6, AmdOnly};
constexpr Feature kXOP{"XOP", Ext1Ecx, 11, AmdOnly};
constexpr Feature kTBM{"TBM", Ext1Ecx, 21, AmdOnly};
constexpr Feature kSYSCALL{"SYSCALL", Ext1Edx, 11, IntelOnly};
constexpr Feature kMMXEXT{"MMXEXT", Ext1Edx, 22, AmdOnly};
constexpr Feature kRDTSCP{"RDTSCP", Ext1Edx, 27, IntelOnly};
constexpr Feature k3DNOWEXT{"3DNOWEXT", Ext1Edx, 30, AmdOnly};
constexpr Feature k3DNOW{"3DNOW", Ext1Edx, 31, AmdOnly};

// Alphabetical, except that CMOV follows SEP.
const Feature *const kReportOrder[] = {
    &k3DNOW, &k3DNOWEXT, &kABM, &kADX, &kAES, &kAVX, &kAVX2, &kAVX512CD, &kAVX512ER, &kAVX512F,
    &kAVX512PF, &kBMI1, &kBMI2, &kCLFSH, &kCMPXCHG16B, &kCX8, &kERMS, &kF16C, &kFMA, &kFSGSBASE,
    &kFXSR, &kHLE, &kINVPCID, &kLAHF, &kLZCNT, &kMMX, &kMMXEXT, &kMONITOR, &kMOVBE, &kMSR,
    &kOSXSAVE, &kPCLMULQDQ, &kPOPCNT, &kPREFETCHWT1, &kRDRAND, &kRDSEED, &kRDTSCP, &kRTM, &kSEP,
    &kCMOV, &kSHA, &kSSE, &kSSE2, &kSSE3, &kSSE41, &kSSE42, &kSSE4a, &kSSSE3, &kSYSCALL, &kTBM,
    &kXOP, &kXSAVE,
};

// The size limit matters because neither caller's buffer has room reserved for a terminator: a
// 12-character vendor fills its array completely.
std::string bytesUpToZero(const char *bytes, size_t size)
{
    return std::string(bytes, strnlen(bytes, size));
}

Registers hardwareCpuid(uint32_t leaf)
{
    Registers r{};
    // Subleaf 0 is requested explicitly, as leaf 7 takes ECX as an input and would otherwise
    // depend on whatever that register held.
    __cpuid_count(leaf, 0, r[0], r[1], r[2], r[3]);
    return r;
}

} // namespace

// Leaves are stored so that their position can be computed: standard leaf n is at index n,
// extended leaf 0x80000000 + n at index n of its own vector. The fixed indices below rely on this.
CpuRecord build(const Cpuid &cpuid)
{
    CpuRecord rec;
    const Registers leaf0 = cpuid(0);
    rec.highestStandardLeaf = static_cast<int>(leaf0[0]);
    for (int leaf = 0; leaf <= rec.highestStandardLeaf; ++leaf)
        rec.standardLeaves.push_back(leaf == 0 ? leaf0 : cpuid(static_cast<uint32_t>(leaf)));

    char vendor[12];
    // The vendor text is spread over EBX, EDX and ECX in that order, hence the register indices 1,
    // 3, 2. "GenuineIntel" arrives as "Genu", "ineI" and "ntel".
    std::memcpy(vendor, &leaf0[1], 4);
    std::memcpy(vendor + 4, &leaf0[3], 4);
    std::memcpy(vendor + 8, &leaf0[2], 4);
    rec.vendor = bytesUpToZero(vendor, sizeof vendor);
    rec.intel = rec.vendor == "GenuineIntel";
    if (!rec.intel)
        rec.amd = rec.vendor == "AuthenticAMD";

    // The check keeps the index within standardLeaves; words of a leaf that is not offered stay 0,
    // so their features read as unsupported.
    if (rec.highestStandardLeaf >= 1) {
        rec.words[Leaf1Ecx] = rec.standardLeaves[1][2];
        rec.words[Leaf1Edx] = rec.standardLeaves[1][3];
    }
    if (rec.highestStandardLeaf >= 7) {
        rec.words[Leaf7Ebx] = rec.standardLeaves[7][1];
        rec.words[Leaf7Ecx] = rec.standardLeaves[7][2];
    }

    const Registers ext0 = cpuid(0x80000000u);
    rec.highestExtendedLeaf = static_cast<int>(ext0[0]);
    // Kept unsigned for the comparisons below: a value such as 0x80000008 turns negative when
    // stored as int in highestExtendedLeaf.
    const uint32_t highestExt = ext0[0];
    rec.extendedLeaves.push_back(ext0);
    // If the reported maximum is below 0x80000001 nothing is queried. The test for 0 ends the loop
    // when the counter wraps round after 0xFFFFFFFF.
    for (uint32_t leaf = 0x80000001u; leaf <= highestExt && leaf != 0; ++leaf)
        rec.extendedLeaves.push_back(cpuid(leaf));

    if (highestExt >= 0x80000001u) {
        rec.words[Ext1Ecx] = rec.extendedLeaves[1][2];
        rec.words[Ext1Edx] = rec.extendedLeaves[1][3];
    }
    // The brand text takes three leaves, 0x80000002 to 0x80000004, at 16 bytes each, which makes
    // the 48 bytes of the buffer. With fewer leaves it stays empty.
    if (highestExt >= 0x80000004u) {
        char brand[48];
        for (int i = 0; i < 3; ++i)
            std::memcpy(brand + 16 * i, rec.extendedLeaves[2 + i].data(), 16);
        rec.brand = bytesUpToZero(brand, sizeof brand);
    }
    return rec;
}

// The vendor condition comes first, so a set bit counts for nothing on a processor of another
// vendor. For kAVX2, bit 5 of its word is shifted down to bit 0 and masked.
bool has(const CpuRecord &rec, const Feature &feature)
{
    if (feature.vendor == IntelOnly && !rec.intel)
        return false;
    if (feature.vendor == AmdOnly && !rec.amd)
        return false;
    return (rec.words[feature.word] >> feature.bit) & 1u;
}

std::string report(const CpuRecord &rec)
{
    std::ostringstream out;
    out << rec.vendor << '\n' << rec.brand << '\n';
    for (const Feature *feature : kReportOrder)
        out << feature->name << (has(rec, *feature) ? " supported" : " not supported") << '\n';
    return out.str();
}

const CpuRecord &record()
{
    // A function-local static is initialised once, even when several threads arrive together, so
    // later calls only read it.
    static const CpuRecord rec = build(hardwareCpuid);
    return rec;
}

bool avxUsable()
{
    const CpuRecord &rec = record();
    // This has to come before xgetbv, which raises an invalid-opcode fault unless the operating
    // system has turned on OSXSAVE.
    if (!has(rec, kAVX) || !has(rec, kOSXSAVE))
        return false;
    uint32_t eax = 0;
    uint32_t edx = 0;
    // ECX = 0 selects XCR0; its low half is returned in EAX, which is all the test below needs.
    __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
    // Both bits must be set: 0x7 passes, while 0x3, with the XMM state but not the YMM state,
    // fails.
    return (eax & 0x6u) == 0x6u;
}

} // namespace ZrInstructionSetPrivate

namespace ZrInstructionSet {

using namespace ZrInstructionSetPrivate;

std::string Vendor() { return record().vendor; }
std::string Brand() { return record().brand; }
std::string Report() { return report(record()); }

// Defines one public query per feature. These report what CPUID says and nothing about the
// operating system, so AVX() can be true where avxUsable() is false. Names that would begin with a
// digit get a leading underscore.
#define ZR_FEATURE(fn, feature) \
    bool fn() { return has(record(), feature); }

ZR_FEATURE(SSE3, kSSE3)
ZR_FEATURE(PCLMULQDQ, kPCLMULQDQ)
ZR_FEATURE(MONITOR, kMONITOR)
ZR_FEATURE(SSSE3, kSSSE3)
ZR_FEATURE(FMA, kFMA)
ZR_FEATURE(CMPXCHG16B, kCMPXCHG16B)
ZR_FEATURE(SSE41, kSSE41)
ZR_FEATURE(SSE42, kSSE42)
ZR_FEATURE(MOVBE, kMOVBE)
ZR_FEATURE(POPCNT, kPOPCNT)
ZR_FEATURE(AES, kAES)
ZR_FEATURE(XSAVE, kXSAVE)
ZR_FEATURE(OSXSAVE, kOSXSAVE)
ZR_FEATURE(AVX, kAVX)
ZR_FEATURE(F16C, kF16C)
ZR_FEATURE(RDRAND, kRDRAND)
ZR_FEATURE(MSR, kMSR)
ZR_FEATURE(CX8, kCX8)
ZR_FEATURE(SEP, kSEP)
ZR_FEATURE(CMOV, kCMOV)
ZR_FEATURE(CLFSH, kCLFSH)
ZR_FEATURE(MMX, kMMX)
ZR_FEATURE(FXSR, kFXSR)
ZR_FEATURE(SSE, kSSE)
ZR_FEATURE(SSE2, kSSE2)
ZR_FEATURE(FSGSBASE, kFSGSBASE)
ZR_FEATURE(BMI1, kBMI1)
ZR_FEATURE(HLE, kHLE)
ZR_FEATURE(AVX2, kAVX2)
ZR_FEATURE(BMI2, kBMI2)
ZR_FEATURE(ERMS, kERMS)
ZR_FEATURE(INVPCID, kINVPCID)
ZR_FEATURE(RTM, kRTM)
ZR_FEATURE(AVX512F, kAVX512F)
ZR_FEATURE(RDSEED, kRDSEED)
ZR_FEATURE(ADX, kADX)
ZR_FEATURE(AVX512PF, kAVX512PF)
ZR_FEATURE(AVX512ER, kAVX512ER)
ZR_FEATURE(AVX512CD, kAVX512CD)
ZR_FEATURE(SHA, kSHA)
ZR_FEATURE(PREFETCHWT1, kPREFETCHWT1)
ZR_FEATURE(LAHF, kLAHF)
ZR_FEATURE(LZCNT, kLZCNT)
ZR_FEATURE(ABM, kABM)
ZR_FEATURE(SSE4a, kSSE4a)
ZR_FEATURE(XOP, kXOP)
ZR_FEATURE(TBM, kTBM)
ZR_FEATURE(SYSCALL, kSYSCALL)
ZR_FEATURE(MMXEXT, kMMXEXT)
ZR_FEATURE(RDTSCP, kRDTSCP)
ZR_FEATURE(_3DNOWEXT, k3DNOWEXT)
ZR_FEATURE(_3DNOW, k3DNOW)

#undef ZR_FEATURE

} // namespace ZrInstructionSet
