// Media and disc-type names: from flag words, and for every medium the
// virtual recorders hold.

#include "DeviceListWorld.h"

#include <kvs/TxDevMgr.h>

#include "MediaNames.h"

using testkit::EngineWorld;
using testkit::RecorderSetup;

namespace {

// Starting from "stale" proves that the call writes the string even when it finds no name: were it
// left alone, the cases expecting "" would fail.
std::string CapsName(DWORD flags) {
    CString name = "stale";
    gfnGetMediaCapsName(flags, &name);
    return std::string(name);
}

std::string TypeName(DWORD bookFlags) {
    CString name = "stale";
    gfnGetDiscTypeName(bookFlags, &name);
    return std::string(name);
}

}  // namespace

// One flag word and the name expected for it. An empty name means the word gives no single known
// kind.
struct NameCase {
    DWORD flags;
    const char* name;
};

class MediaCapsNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(MediaCapsNameTest, Name) { EXPECT_EQ(GetParam().name, CapsName(GetParam().flags)); }

// Bits that name no kind must not disturb the result: 0x8000 with 0x10, 0x20 and 0x1 is still
// CD-RW. 0x800000 adds " DL" to DVD-R, DVD+R and DVD-ROM but leaves 0x4000 as plain CD-R. Both
// 0x204 and 0x404 give DVD-RW, yet 0x204 | 0x400 holds two kind bits and gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Flags, MediaCapsNameTest,
    ::testing::Values(NameCase{0x4000, "CD-R"}, NameCase{0x8000 | 0x10 | 0x20 | 0x1, "CD-RW"},
                      NameCase{0x20000 | 0x10, "CD-ROM"}, NameCase{0x20004 | 0x10, "DVD-ROM"},
                      NameCase{0x2004, "DVD-R"}, NameCase{0x2004 | 0x800000, "DVD-R DL"},
                      NameCase{0x104 | 0x1, "DVD+R"}, NameCase{0x104 | 0x800000, "DVD+R DL"},
                      NameCase{0x8 | 0x4 | 0x2 | 0x80, "DVD+RW"}, NameCase{0x44, "DVD-RAM"},
                      NameCase{0x204, "DVD-RW"}, NameCase{0x404, "DVD-RW"},
                      NameCase{0x20004 | 0x800000, "DVD-ROM DL"},
                      // DVD kind bits mark the disc as a DVD even without 0x4.
                      NameCase{0x2000, "DVD-R"},
                      // Not a single known kind.
                      NameCase{0x100 | 0x40, ""}, NameCase{0x4000 | 0x8000, ""}, NameCase{0x204 | 0x400, ""},
                      NameCase{0, ""}, NameCase{0x4, ""}, NameCase{0x10 | 0x1, ""},
                      NameCase{0x4000 | 0x800000, "CD-R"}));

class DiscTypeNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DiscTypeNameTest, Name) { EXPECT_EQ(GetParam().name, TypeName(GetParam().flags)); }

// These words use a different layout from the ones above: 0x4 is CD-RW here but names nothing
// there. 0x10000000 adds " DL" to a kind and is no kind by itself, 0x400000 is DL with or without
// it, and 0x20000000 leaves the name of 0x40000 unchanged. Two kinds at once, as in 0x3, give an
// empty name.
INSTANTIATE_TEST_SUITE_P(
    Books, DiscTypeNameTest,
    ::testing::Values(NameCase{0x1, "CD-ROM"}, NameCase{0x2, "CD-R"}, NameCase{0x4, "CD-RW"},
                      NameCase{0x10000, "DVD-ROM"}, NameCase{0x10000 | 0x10000000, "DVD-ROM DL"},
                      NameCase{0x20000, "DVD-RAM"}, NameCase{0x40000 | 0x20000000, "DVD-R"},
                      NameCase{0x40000 | 0x10000000 | 0x20000000, "DVD-R DL"}, NameCase{0x80000, "DVD-RW"},
                      NameCase{0x100000, "DVD+R"}, NameCase{0x100000 | 0x10000000, "DVD+R DL"},
                      NameCase{0x200000, "DVD+RW"}, NameCase{0x400000, "DVD+R DL"},
                      NameCase{0x400000 | 0x30000000, "DVD+R DL"}, NameCase{0, ""}, NameCase{0x3, ""},
                      NameCase{0x10000 | 0x40000, ""}, NameCase{0x800000, ""}, NameCase{0x10000000, ""}));

// Every medium of the virtual recorders, as TXDEVMGR describes it.
struct MediumCase {
    const char* medium;
    const char* state;
    const char* name;
};

// The base already supplies the gtest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class MediumNameTest : public DeviceListWorld, public ::testing::WithParamInterface<MediumCase> {};

TEST_P(MediumNameTest, NamesTheDiscInTheRecorder) {
    const MediumCase& c = GetParam();
    ASSERT_EQ(S_OK, World({Drive(EngineWorld::dvdWriter('E'), c.medium, c.state)}));
    DWORD flags = 0, book = 0;
    // One query fills both words, and each must lead to the same name, which ties the two name
    // tables to each other.
    ASSERT_EQ(S_OK, kvsGetDiscInfoWithBookType(0, &flags, &book));
    EXPECT_EQ(c.name, CapsName(flags)) << std::hex << flags;
    EXPECT_EQ(c.name, TypeName(book)) << std::hex << book;
}

INSTANTIATE_TEST_SUITE_P(
    Media, MediumNameTest,
    ::testing::Values(MediumCase{"CD-ROM", "closed", "CD-ROM"}, MediumCase{"CD-R", "blank", "CD-R"},
                      MediumCase{"CD-RW", "appendable", "CD-RW"}, MediumCase{"DVD-ROM", "closed", "DVD-ROM"},
                      MediumCase{"DVD-R", "blank", "DVD-R"}, MediumCase{"DVD-RW", "blank", "DVD-RW"},
                      MediumCase{"DVD+R", "appendable", "DVD+R"}, MediumCase{"DVD+RW", "blank", "DVD+RW"},
                      MediumCase{"DVD+R DL", "blank", "DVD+R DL"}, MediumCase{"DVD-R DL", "closed", "DVD-R DL"},
                      MediumCase{"DVD-RAM", "blank", "DVD-RAM"}),
    [](const ::testing::TestParamInfo<MediumCase>& info) {
        // gtest accepts only letters, digits and underscores in these names, and they must be
        // unique. Mapping '+' to 'P' keeps DVD+R (DVDPR) apart from DVD-R (DVD_R).
        std::string name;
        for (const char* p = info.param.medium; *p; ++p)
            name += isalnum((unsigned char)*p) ? *p : *p == '+' ? 'P' : '_';
        return name;
    });
