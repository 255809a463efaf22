// The banner for the versions of both Windows families, from injected
// version records, and the time stamp's fixed layout.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Banner.h"
#include "RecordFormat.h"

using tracelog::BannerPiece;
using tracelog::VersionRecord;

namespace {

// bannerPieces takes a plain function pointer, which cannot carry captured state, so the product
// type to inject travels through this global.
std::string g_productType;
std::string productType() { return g_productType; }

// The defaults describe a workstation without suite bits, so a case names these fields just where
// they matter.
VersionRecord record(DWORD platform, DWORD major, DWORD minor, DWORD build, const char* servicePack,
                     bool extended, BYTE productType = VER_NT_WORKSTATION, WORD suites = 0) {
    VersionRecord v;
    // Zeroing matters beyond tidiness: the 9x branch reads the second character of the service
    // pack text, which has to be 0 when that text is empty.
    std::memset(&v, 0, sizeof v);
    v.info.dwPlatformId = platform;
    v.info.dwMajorVersion = major;
    v.info.dwMinorVersion = minor;
    v.info.dwBuildNumber = build;
    // The copy is unchecked, so a case's service pack text has to fit the 128 characters of
    // szCSDVersion, terminator included.
    std::strcpy(v.info.szCSDVersion, servicePack);
    v.extended = extended;
    v.info.wProductType = productType;
    v.info.wSuiteMask = suites;
    return v;
}

// The pieces joined, with "|" after a piece written with the line end.
std::string joined(const VersionRecord& v) {
    std::string all;
    // The injected productType replaces the registry reader, so the results don't depend on the
    // machine running the test.
    for (const BannerPiece& p : tracelog::bannerPieces(v, productType))
        all += p.text + (p.lineEnd ? "|" : "");
    return all;
}

// The " B" and " C" marks both select OSR2, and " A " selects SE. Minor version 20 and major
// version 5 match no known 9x system, and the Win32s platform belongs to neither family, so all
// three expect an empty banner.
TEST(BannerTest, NineXFamilyNamesTheSystemWithoutBuildOrLineEnd) {
    const DWORD w9x = VER_PLATFORM_WIN32_WINDOWS;
    struct Case {
        VersionRecord v;
        const char* expected;
    } cases[] = {
        {record(w9x, 4, 0, 950, "", false), "Microsoft Windows 95 "},
        {record(w9x, 4, 0, 0x04000457, " B", false), "Microsoft Windows 95 OSR2 "},
        {record(w9x, 4, 0, 1111, " C", false), "Microsoft Windows 95 OSR2 "},
        {record(w9x, 4, 10, 1998, "", false), "Microsoft Windows 98 "},
        {record(w9x, 4, 10, 2222, " A ", false), "Microsoft Windows 98 SE "},
        {record(w9x, 4, 90, 3000, " ", false), "Microsoft Windows Millennium Edition "},
        {record(w9x, 4, 20, 3000, "", false), ""},
        {record(w9x, 5, 0, 3000, "", false), ""},
        {record(VER_PLATFORM_WIN32s, 3, 10, 0, "", false), ""},
    };
    // The expected C string is compared with a std::string, so the contents are compared and not
    // the pointers.
    for (const Case& c : cases) EXPECT_EQ(c.expected, joined(c.v));
}

// An empty service pack leaves two spaces before "(Build", one from the edition piece and one from
// the line format. The enterprise suite reads "Enterprise Server" on 5.0 but "Advanced Server" on
// 4.0, and the blade suite gives "Web Server" just when it is the sole bit in the mask. The "|"
// after the line feed shows that the last piece also asks for a line end.
TEST(BannerTest, NtFamilyWithExtendedFields) {
    const DWORD nt = VER_PLATFORM_WIN32_NT;
    struct Case {
        VersionRecord v;
        const char* expected;
    } cases[] = {
        {record(nt, 5, 1, 2600, "Service Pack 2", true, VER_NT_WORKSTATION, VER_SUITE_PERSONAL),
         "Microsoft Windows XP Home Edition Service Pack 2 (Build 2600)\n|"},
        {record(nt, 5, 1, 0x0A280A28, "", true),
         "Microsoft Windows XP Professional  (Build 2600)\n|"},
        {record(nt, 5, 0, 2195, "Service Pack 4", true),
         "Microsoft Windows 2000 Professional Service Pack 4 (Build 2195)\n|"},
        {record(nt, 5, 1, 3790, "", true, VER_NT_SERVER, VER_SUITE_DATACENTER),
         "Microsoft Windows .NET DataCenter Server  (Build 3790)\n|"},
        {record(nt, 5, 0, 2195, "", true, VER_NT_SERVER, VER_SUITE_ENTERPRISE),
         "Microsoft Windows 2000 Enterprise Server  (Build 2195)\n|"},
        {record(nt, 4, 0, 1381, "Service Pack 6", true, VER_NT_SERVER, VER_SUITE_ENTERPRISE),
         "Microsoft Windows NT Advanced Server version 4.0 Service Pack 6 (Build 1381)\n|"},
        {record(nt, 5, 1, 3790, "", true, VER_NT_SERVER, VER_SUITE_BLADE),
         "Microsoft Windows .NET Web Server  (Build 3790)\n|"},
        {record(nt, 5, 1, 3790, "", true, VER_NT_SERVER, VER_SUITE_BLADE | VER_SUITE_SINGLEUSERTS),
         "Microsoft Windows .NET Server  (Build 3790)\n|"},
        // Later versions get no product name, only the edition.
        {record(nt, 6, 1, 7601, "Service Pack 1", true),
         "Professional Service Pack 1 (Build 7601)\n|"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, joined(c.v));
}

// "WinNT" and "ServerNT" show that the comparison ignores case. An empty or unknown type drops the
// edition, so the version line follows the product name directly. Version 6.0 is named XP here,
// because without extended fields everything above 5.0 takes that name.
TEST(BannerTest, NtFamilyWithoutExtendedFieldsReadsTheProductOptions) {
    const DWORD nt = VER_PLATFORM_WIN32_NT;
    struct Case {
        const char* productType;
        VersionRecord v;
        const char* expected;
    } cases[] = {
        {"WinNT", record(nt, 4, 0, 1381, "Service Pack 3", false),
         "Microsoft Windows NT Professional version 4.0 Service Pack 3 (Build 1381)\n|"},
        {"LANMANNT", record(nt, 5, 0, 2195, "", false),
         "Microsoft Windows 2000 Server  (Build 2195)\n|"},
        {"ServerNT", record(nt, 5, 1, 2600, "", false),
         "Microsoft Windows XP Advanced Server  (Build 2600)\n|"},
        {"", record(nt, 3, 51, 1057, "", false), "Microsoft Windows NT version 3.51  (Build 1057)\n|"},
        {"Other", record(nt, 6, 0, 6000, "", false), "Microsoft Windows XP  (Build 6000)\n|"},
    };
    for (const Case& c : cases) {
        // Set before joined runs, because the product type is read while the pieces are being
        // built.
        g_productType = c.productType;
        EXPECT_EQ(c.expected, joined(c.v));
    }
}

// Hundredths come from an integer division: 59 ms gives 5, padded to " 5", and 567 ms gives 56
// without rounding up. The year is padded with a space as well, so 999 keeps the column width. The
// line number's four digits are a minimum, so 12345 is written in full.
TEST(RecordFormatTest, StampPadsHundredthsWithASpace) {
    SYSTEMTIME t = {};
    t.wYear = 2003;
    t.wMonth = 5;
    t.wDay = 6;
    t.wHour = 12;
    t.wMinute = 3;
    t.wSecond = 4;
    t.wMilliseconds = 59;
    EXPECT_EQ("[2003/05/06][12:03:04. 5]", tracelog::formatTimeStamp(t, false));
    t.wMilliseconds = 567;
    EXPECT_EQ("\t[2003/05/06][12:03:04.56]", tracelog::formatTimeStamp(t, true));
    t.wYear = 999;
    t.wMilliseconds = 0;
    EXPECT_EQ("[ 999/05/06][12:03:04. 0]", tracelog::formatTimeStamp(t, false));
    EXPECT_EQ("0007:", tracelog::formatLineNumber(7));
    EXPECT_EQ("12345:", tracelog::formatLineNumber(12345));
}

}  // namespace
