/*
 * Turns the running Windows version into text pieces that are written to a log one after another.
 * readVersion fills a VersionRecord, and bannerPieces chooses the 9x or the NT branch by its
 * platform id and returns the pieces in output order. The NT branch takes the edition from the
 * extended fields when they are valid, otherwise from the product type text, and closes with a
 * line holding service pack and build. A platform outside both families gives an empty list.
 */
#include "Banner.h"

#include <cstdio>
#include <cstring>

namespace tracelog {

bool readVersion(VersionRecord& version) {
    std::memset(&version, 0, sizeof version);
    version.info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version.info))) {
        version.extended = true;
        return true;
    }
    // Wiped again before the retry with the smaller size, so extended stays false and the edition
    // fields stay zero when just the plain structure is filled.
    std::memset(&version, 0, sizeof version);
    version.info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    return GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version.info)) != FALSE;
}

std::string readProductType() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::string();
    char value[80] = {};
    // One byte is held back, so the zero-filled buffer stays terminated even if the stored value
    // lacks a terminator. A value over 79 bytes fails the query and gives an empty result.
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    LONG rc = RegQueryValueExA(key, "ProductType", nullptr, &type,
                               reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::string();
    return std::string(value);
}

namespace {

void add(std::vector<BannerPiece>& pieces, const char* text) { pieces.push_back({text, false}); }

void add9xName(std::vector<BannerPiece>& pieces, const OSVERSIONINFOEXA& v) {
    if (v.dwMajorVersion != 4) return;
    // A service pack text such as " B" has its letter at index 1, after a space. An empty text in
    // a zeroed record gives 0 there, which matches no letter.
    char servicePackMark = v.szCSDVersion[1];
    if (v.dwMinorVersion == 0) {
        add(pieces, "Microsoft Windows 95 ");
        if (servicePackMark == 'C' || servicePackMark == 'B') add(pieces, "OSR2 ");
    } else if (v.dwMinorVersion == 10) {
        add(pieces, "Microsoft Windows 98 ");
        if (servicePackMark == 'A') add(pieces, "SE ");
    } else if (v.dwMinorVersion == 90) {
        add(pieces, "Microsoft Windows Millennium Edition ");
    }
}

void addNtEdition(std::vector<BannerPiece>& pieces, const OSVERSIONINFOEXA& v) {
    // The name for 5.1 is added here and not in addNt, because it depends on the product type.
    bool xp = v.dwMajorVersion == 5 && v.dwMinorVersion == 1;
    if (v.wProductType == VER_NT_SERVER) {
        if (xp) add(pieces, "Microsoft Windows .NET ");
        // The order decides when several bits are set: datacenter wins over enterprise.
        if (v.wSuiteMask & VER_SUITE_DATACENTER)
            add(pieces, "DataCenter Server ");
        else if (v.wSuiteMask & VER_SUITE_ENTERPRISE)
            add(pieces, v.dwMajorVersion == 4 ? "Advanced Server " : "Enterprise Server ");
        else if (v.wSuiteMask == VER_SUITE_BLADE)
            add(pieces, "Web Server ");
        else
            add(pieces, "Server ");
    } else {
        if (xp) add(pieces, "Microsoft Windows XP ");
        add(pieces, (v.wSuiteMask & VER_SUITE_PERSONAL) ? "Home Edition " : "Professional ");
    }
}

void addNtProductOptions(std::vector<BannerPiece>& pieces, std::string (*productType)()) {
    std::string type = productType();
    if (lstrcmpiA(type.c_str(), "WINNT") == 0)
        add(pieces, "Professional ");
    else if (lstrcmpiA(type.c_str(), "LANMANNT") == 0)
        add(pieces, "Server ");
    else if (lstrcmpiA(type.c_str(), "SERVERNT") == 0)
        add(pieces, "Advanced Server ");
}

void addNt(std::vector<BannerPiece>& pieces, const VersionRecord& version,
           std::string (*productType)()) {
    const OSVERSIONINFOEXA& v = version.info;
    if (v.dwMajorVersion <= 4)
        add(pieces, "Microsoft Windows NT ");
    else if (v.dwMajorVersion == 5 && v.dwMinorVersion == 0)
        add(pieces, "Microsoft Windows 2000 ");
    else if (!version.extended)
        add(pieces, "Microsoft Windows XP ");

    if (version.extended)
        addNtEdition(pieces, v);
    else
        addNtProductOptions(pieces, productType);

    char line[256];
    // The low 16 bits hold the build: 0x0A280A28 becomes 0x0A28, which is 2600.
    int build = static_cast<int>(v.dwBuildNumber & 0xFFFF);
    if (v.dwMajorVersion > 4)
        std::snprintf(line, sizeof line, "%.128s (Build %d)\n", v.szCSDVersion, build);
    else
        std::snprintf(line, sizeof line, "version %d.%d %.128s (Build %d)\n",
                      static_cast<int>(v.dwMajorVersion), static_cast<int>(v.dwMinorVersion),
                      v.szCSDVersion, build);
    // The one piece with lineEnd set; after a 9x name, the next output continues on the same line.
    pieces.push_back({line, true});
}

}  // namespace

std::vector<BannerPiece> bannerPieces(const VersionRecord& version, std::string (*productType)()) {
    std::vector<BannerPiece> pieces;
    if (version.info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        add9xName(pieces, version.info);
    else if (version.info.dwPlatformId == VER_PLATFORM_WIN32_NT)
        addNt(pieces, version, productType);
    return pieces;
}

}  // namespace tracelog
