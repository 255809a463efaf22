// The page's rules for its outputs' paths and names.

#include "OutputPaths.h"

#include <stdlib.h>

namespace {

const char kVideoTs[] = "VIDEO_TS";

BOOL EndsWithNoCase(const CString& text, const CString& tail) {
    return text.GetLength() >= tail.GetLength() && text.Right(tail.GetLength()).CompareNoCase(tail) == 0;
}

}  // namespace

CString OutputWithSlash(const CString& path) {
    CString result = path;
    // The empty test comes first, as an empty path has no last character to index; it becomes "\".
    if (result.IsEmpty() || result[result.GetLength() - 1] != '\\') result += '\\';
    return result;
}

CString OutputFolderNormalised(const CString& path) {
    // A path that already has the tail returns as it is, so normalising a result again changes
    // nothing.
    if (EndsWithNoCase(path, CString(kVideoTs) + "\\")) return path;
    if (EndsWithNoCase(path, kVideoTs)) return path + "\\";
    return OutputWithSlash(path) + kVideoTs + "\\";
}

BOOL OutputFolderFits(const CString& path) {
    if (path.IsEmpty()) return FALSE;
    // The strict comparison keeps a place for the closing null: 238 + 21 = 259 characters still
    // fit in 260.
    return OutputWithSlash(path).GetLength() + (int)strlen("VIDEO_TS\\VIDEO_TS.IFO") < MAX_PATH;
}

CString OutputImagePath(const CString& path, const CString& fileName) {
    if (fileName.IsEmpty()) return path;
    char drive[_MAX_DRIVE] = "", dir[_MAX_DIR] = "", fname[_MAX_FNAME] = "", ext[_MAX_EXT] = "";
    _splitpath(path, drive, dir, fname, ext);
    CString folder = CString(drive) + dir;
    // A path without a folder, such as "old.iso", must skip this, or the result would point to the
    // root as "\DVD.iso".
    if (!folder.IsEmpty()) folder = OutputWithSlash(folder);
    return folder + fileName;
}

CString OutputDefaultName(int kind, const SYSTEMTIME& when) {
    static const char* const prefixes[] = {"PVCD", "SVCD", "PDVD"};
    // Keeps the index inside the three prefixes.
    if (kind < 0 || kind > 2) kind = 2;
    CString name;
    // Seconds are left out, so two names made within one minute are equal.
    name.Format("%s_%02d%02d%02d_%02d%02d", prefixes[kind], when.wYear - 2000, when.wMonth, when.wDay, when.wHour,
                when.wMinute);
    return name;
}

DWORD OutputCopiesClamped(DWORD copies) {
    if (copies < 1) return 1;
    if (copies > 100) return 100;
    return copies;
}
