/*
 * Opens a path for reading, compares its first bytes with known signatures, and reports the format
 * together with attributes, size and write time. Both functions that take a path open it through
 * one helper, so they agree on what counts as a readable file. Kind names map to the same ids by a
 * table, without touching a file.
 */
#include "q32File.h"

#include <cstring>

namespace {

// The file opened for reading (others may read and write it too);
// INVALID_HANDLE_VALUE for a folder or a file that cannot be read.
HANDLE openRegular(LPCSTR path)
{
    if (!path || !*path)
        return INVALID_HANDLE_VALUE;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return INVALID_HANDLE_VALUE;
    // Delete access is not shared, so the open also fails while another handle holds the file with
    // DELETE access.
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

DWORD formatOf(const unsigned char* b, DWORD n)
{
    // The count is checked before the bytes, because a short file fills only part of the buffer:
    // the five bytes "GIF89" stay unknown.
    if (n >= 6 && (!memcmp(b, "GIF87a", 6) || !memcmp(b, "GIF89a", 6)))
        return Q32FILE_GIF;
    if (n >= 4 && (!memcmp(b, "II*\0", 4) || !memcmp(b, "MM\0*", 4)))
        return Q32FILE_TIF;
    if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return Q32FILE_JPG;
    if (n >= 8 && !memcmp(b, "\x89PNG\r\n\x1a\n", 8))
        return Q32FILE_PNG;
    // Two letters alone could begin a text, so at least 14 bytes, the size of a BITMAPFILEHEADER,
    // are required as well.
    if (n >= 14 && b[0] == 'B' && b[1] == 'M')
        return Q32FILE_BMP;
    return Q32FILE_UNKNOWN;
}

}  // namespace

extern "C" DWORD q32FileFormatId(LPCSTR kind)
{
    static const struct {
        const char* name;
        DWORD id;
    } kinds[] = {{"BMP", Q32FILE_BMP}, {"GIF", Q32FILE_GIF}, {"JPG", Q32FILE_JPG}, {"JPEG", Q32FILE_JPG},
                 {"PNG", Q32FILE_PNG}, {"TIF", Q32FILE_TIF}, {"TIFF", Q32FILE_TIF}};
    if (!kind)
        return Q32FILE_UNKNOWN;
    for (const auto& k : kinds)
        if (!lstrcmpiA(kind, k.name))
            return k.id;
    return Q32FILE_UNKNOWN;
}

extern "C" BOOL q32FileGetData(LPCSTR path, Q32FILEDATA* data)
{
    if (!data)
        return FALSE;
    // Cleared before the open, so the failing returns below leave Q32FILE_UNKNOWN and no old
    // values.
    memset(data, 0, sizeof *data);
    HANDLE file = openRegular(path);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    unsigned char head[16];
    DWORD got = 0;
    // An empty file still succeeds: ReadFile returns TRUE with got at 0, and the format comes out
    // unknown.
    const BOOL ok = GetFileInformationByHandle(file, &info) && ReadFile(file, head, sizeof head, &got, nullptr);
    CloseHandle(file);
    if (!ok)
        return FALSE;
    data->dwFormat = formatOf(head, got);
    data->dwAttributes = info.dwFileAttributes;
    data->nFileSizeHigh = info.nFileSizeHigh;
    data->nFileSizeLow = info.nFileSizeLow;
    data->ftLastWriteTime = info.ftLastWriteTime;
    return TRUE;
}

extern "C" BOOL q32FileExists(LPCSTR path)
{
    HANDLE file = openRegular(path);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    CloseHandle(file);
    return TRUE;
}
