/*
 * Checks how processor features are read from CPUID leaves and reported as text. Most tests hand
 * build() a made-up processor, so vendor rules, low leaf limits and brand text can be tried on
 * whatever machine runs them. The last test uses the real processor and compares the public
 * functions with the report and with a direct CPUID query. Registers are indexed in the order eax,
 * ebx, ecx, edx throughout.
 */
#include "ZrInstructionSet.h"
#include "ZrInstructionSet_p.h"

#include <gtest/gtest.h>

#include <cpuid.h>

#include <cstring>
#include <map>
#include <sstream>
#include <vector>

using namespace ZrInstructionSetPrivate;

namespace {

// A processor made of a table of leaves; unknown leaves read as zero, as on hardware.
struct FakeCpu
{
    std::map<uint32_t, Registers> leaves;

    FakeCpu(const char *vendor, uint32_t highest, uint32_t highestExt)
    {
        Registers leaf0{highest, 0, 0, 0};
        // CPUID returns the vendor text in the order ebx, edx, ecx, hence the indexes 1, 3, 2.
        // "GenuineIntel" is split into "Genu", "ineI" and "ntel"; the vendor must have at least 12
        // characters.
        std::memcpy(&leaf0[1], vendor, 4);
        std::memcpy(&leaf0[3], vendor + 4, 4);
        std::memcpy(&leaf0[2], vendor + 8, 4);
        leaves[0] = leaf0;
        leaves[0x80000000u] = {highestExt, 0, 0, 0};
    }
    Cpuid cpuid() const
    {
        // The function captures this, so the FakeCpu has to outlive its use.
        return [this](uint32_t leaf) {
            auto it = leaves.find(leaf);
            return it == leaves.end() ? Registers{} : it->second;
        };
    }
};

// LZCNT and ABM name the same bit, 5 of ecx in leaf 0x80000001; only the vendor rule decides which
// one is reported.
constexpr Feature lzcnt{"LZCNT", Ext1Ecx, 5, IntelOnly};
constexpr Feature abm{"ABM", Ext1Ecx, 5, AmdOnly};
constexpr Feature avx2{"AVX2", Leaf7Ebx, 5, AnyVendor};

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline drops the final line break without adding an empty entry, but keeps empty lines
    // inside the text, such as the one for a missing brand.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

TEST(ZrInstructionSet, VendorSpecificBitsFollowTheVendor)
{
    struct Case
    {
        const char *vendor;
        bool lzcnt;
        bool abm;
    } cases[] = {
        {"GenuineIntel", true, false},
        {"AuthenticAMD", false, true},
        {"HygonGenuine", false, false},
    };
    for (const Case &c : cases) {
        FakeCpu cpu(c.vendor, 7, 0x80000001u);
        cpu.leaves[0x80000001u] = {0, 0, 1u << 5, 0};
        cpu.leaves[7] = {0, 1u << 5, 0, 0};
        const CpuRecord rec = build(cpu.cpuid());
        EXPECT_EQ(rec.vendor, c.vendor);
        EXPECT_EQ(has(rec, lzcnt), c.lzcnt) << c.vendor;
        EXPECT_EQ(has(rec, abm), c.abm) << c.vendor;
        EXPECT_TRUE(has(rec, avx2)) << c.vendor;
    }
}

TEST(ZrInstructionSet, LowLeavesGiveNoLeaf7BitsAndNoBrand)
{
    FakeCpu cpu("GenuineIntel", 6, 0x80000003u);
    // The bits are set although the highest standard leaf is 6, so the test fails if leaf 7 is
    // used without checking that limit.
    cpu.leaves[7] = {0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0};
    const CpuRecord rec = build(cpu.cpuid());
    EXPECT_FALSE(has(rec, avx2));
    EXPECT_EQ(rec.standardLeaves.size(), 7u);
    // Leaves 0x80000000 to 0x80000003 make four entries. The brand needs 0x80000002 to 0x80000004,
    // so it stays empty.
    EXPECT_EQ(rec.extendedLeaves.size(), 4u);
    EXPECT_TRUE(rec.brand.empty());
    const auto reportLines = lines(report(rec));
    // Vendor line, brand line and 52 feature lines.
    ASSERT_EQ(reportLines.size(), 54u);
    EXPECT_EQ(reportLines[0], "GenuineIntel");
    EXPECT_EQ(reportLines[1], "");
}

TEST(ZrInstructionSet, BrandKeepsLeadingBlanksAndStopsAtZero)
{
    FakeCpu cpu("AuthenticAMD", 1, 0x80000004u);
    // Three leaves of 16 bytes make 48. The 19 characters of text run over into the second leaf,
    // and the rest of the array is zero.
    const char brand[48] = "  Test CPU @ 1.0GHz";
    for (uint32_t i = 0; i < 3; ++i) {
        Registers r;
        std::memcpy(r.data(), brand + 16 * i, 16);
        cpu.leaves[0x80000002u + i] = r;
    }
    EXPECT_EQ(build(cpu.cpuid()).brand, "  Test CPU @ 1.0GHz");
}

TEST(ZrInstructionSet, ReportListsEveryFeatureInOrderWithTheFunctionsVerdict)
{
    const auto reportLines = lines(ZrInstructionSet::Report());
    ASSERT_EQ(reportLines.size(), 54u);
    EXPECT_EQ(reportLines[0], ZrInstructionSet::Vendor());
    EXPECT_EQ(reportLines[1], ZrInstructionSet::Brand());
    // rfind with start 0 is a starts-with test; the trailing blank keeps a longer name with the
    // same beginning from matching.
    EXPECT_EQ(reportLines[2].rfind("3DNOW ", 0), 0u);
    EXPECT_EQ(reportLines[40].rfind("SEP ", 0), 0u);
    EXPECT_EQ(reportLines[41].rfind("CMOV ", 0), 0u);
    EXPECT_EQ(reportLines[53].rfind("XSAVE ", 0), 0u);
    EXPECT_EQ(reportLines[46], ZrInstructionSet::SSE41() ? "SSE4.1 supported" : "SSE4.1 not supported");
    EXPECT_EQ(reportLines[7], ZrInstructionSet::AVX() ? "AVX supported" : "AVX not supported");

    unsigned int eax, ebx, ecx, edx;
    __cpuid(1, eax, ebx, ecx, edx);
    EXPECT_EQ(ZrInstructionSet::SSE41(), ((ecx >> 19) & 1u) != 0);
    EXPECT_EQ(ZrInstructionSet::AVX(), ((ecx >> 28) & 1u) != 0);
    EXPECT_TRUE(ZrInstructionSet::SSE2()); // every x86-64 processor
    // Tested in one direction only: a processor can have AVX while the operating system has not
    // enabled its register state.
    if (avxUsable()) {
        EXPECT_TRUE(ZrInstructionSet::AVX() && ZrInstructionSet::OSXSAVE());
    }
}
