// Size texts, normalised sizes and the drive of a path.

#include "SpaceText.h"

#include <cctype>

#include "BurnPanelResIds.h"

namespace {

CString LoadFormat(HINSTANCE hResource, UINT id, LPCTSTR fallback) {
    CString format;
    // An empty string counts as missing, since formatting with it would lose the number.
    if (!hResource || !format.LoadString(hResource, id) || format.IsEmpty()) format = fallback;
    return format;
}

}  // namespace

CString SpaceSizeText(HINSTANCE hResource, ULONGLONG bytes) {
    CString number, text;
    if (bytes <= (1ULL << 30)) {
        // The shift drops a started kilobyte before the division: 1023 bytes give 0.00, 1536 KB
        // give 1.50.
        number.Format("%.2f", (double)(bytes >> 10) / 1024.0);
        text.Format(LoadFormat(hResource, IDS_SIZE_MB, "%s MB"), (LPCTSTR)number);
    } else {
        number.Format("%.2f", (double)(bytes >> 20) / 1024.0);
        text.Format(LoadFormat(hResource, IDS_SIZE_GB, "%s GB"), (LPCTSTR)number);
    }
    return text;
}

ULONGLONG SpaceNormalised(ULONGLONG bytes) {
    // For 4,700,000,000 bytes this is 4700, then 4700 * 1024 / 1000 = 4812 (multiplied first, so
    // the whole-number division loses less), returned as 4812 * 2^20.
    ULONGLONG megabytes = bytes / 1000000;
    if (megabytes > 1000) megabytes = megabytes * 1024 / 1000;
    return megabytes << 20;
}

CString SpaceDriveOfPath(LPCTSTR path) {
    if (!path) return "C:";
    const size_t length = strlen(path);
    if (length >= 1 && isalpha((unsigned char)path[0])) {
        if (length == 1) return CString(path[0]) + ":";
        if (path[1] == ':') return CString(path).Left(2);
    }
    // A network path is measured on its own share, not on C:.
    if (length > 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/')) {
        CString unc = path;
        unc.Replace('/', '\\');
        // The search starts past the two leading backslashes: for "\\nas\media\x" server is 5 and
        // share 11, so the first 11 characters, "\\nas\media", are kept.
        const int server = unc.Find('\\', 2);
        if (server > 2) {
            int share = unc.Find('\\', server + 1);
            if (share < 0) share = unc.GetLength();
            // An empty share name, as in "\\server\", falls through to C:.
            if (share > server + 1) return unc.Left(share);
        }
    }
    return "C:";
}

ULONGLONG SpaceFreeBytes(const CString& drive) {
    ULARGE_INTEGER available = {}, total = {}, free = {};
    // The call needs the final backslash for a network share.
    const CString root = drive + "\\";
    if (!::GetDiskFreeSpaceExA(root, &available, &total, &free)) return 0;
    return available.QuadPart;
}
