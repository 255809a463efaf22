/*
 * Packs a folder path and item names into one global memory block and reads such a block back. The
 * writer measures everything first, then lays the texts behind the header, each closed by a NUL.
 * Both readers share gfnReadLayoutClipBytes, which walks the texts in that same order and checks
 * each against the block's size.
 */
#include "LayoutClipData.h"

HGLOBAL gfnMakeLayoutClipData(DWORD stamp, DWORD operation, const char* folderPath, const CStringArray& names) {
    if (!folderPath) return NULL;
    // Folder "Docs" with the names "a" and "bc" takes 24 + 5 + 2 + 3 = 34 bytes, and the first
    // name starts at offset 29.
    SIZE_T total = sizeof(LAYOUT_CLIP_DATA) + strlen(folderPath) + 1;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) total += names[i].GetLength() + 1;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, total);
    if (!block) return NULL;
    auto* head = static_cast<LAYOUT_CLIP_DATA*>(::GlobalLock(block));
    if (!head) {
        ::GlobalFree(block);
        return NULL;
    }
    char* path = reinterpret_cast<char*>(head + 1);
    strcpy(path, folderPath);
    char* first = path + strlen(folderPath) + 1;
    char* at = first;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        strcpy(at, names[i]);
        at += names[i].GetLength() + 1;
    }
    head->cbHeader = sizeof(LAYOUT_CLIP_DATA);
    head->dwStamp = stamp;
    head->nOperation = operation;
    head->nCount = static_cast<DWORD>(names.GetSize());
    head->lpFolderPath = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(path));
    head->lpFirstName = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(first));
    ::GlobalUnlock(block);
    return block;
}

BOOL gfnReadLayoutClipBytes(const void* bytes, SIZE_T size, LayoutClipContent* content) {
    if (!bytes || !content || size < sizeof(LAYOUT_CLIP_DATA)) return FALSE;
    const auto* head = static_cast<const LAYOUT_CLIP_DATA*>(bytes);
    BOOL ok = head->cbHeader == sizeof(LAYOUT_CLIP_DATA);
    const char* at = reinterpret_cast<const char*>(head + 1);
    // GlobalSize may report more than was asked for, so the end only bounds the search; nCount
    // decides how many names are read.
    const char* end = reinterpret_cast<const char*>(head) + size;
    // Each text must end inside the block.
    auto take = [&](CString* out) {
        // The search is limited to the bytes left, so an unclosed text fails here instead of being
        // read past the end.
        const char* nul = static_cast<const char*>(memchr(at, 0, end - at));
        if (!nul) return false;
        *out = CString(at, static_cast<int>(nul - at));
        at = nul + 1;
        return true;
    };
    content->names.RemoveAll();
    if (ok) {
        content->dwStamp = head->dwStamp;
        content->nOperation = head->nOperation;
        ok = take(&content->strFolderPath);
        // A count larger than the texts present ends the loop at the first failed take; the names
        // read until then stay in content although the answer is FALSE.
        for (DWORD i = 0; ok && i < head->nCount; ++i) {
            CString name;
            ok = take(&name);
            if (ok) content->names.Add(name);
        }
    }
    return ok;
}

BOOL gfnReadLayoutClipData(HGLOBAL block, LayoutClipContent* content) {
    if (!block || !content) return FALSE;
    const SIZE_T size = ::GlobalSize(block);
    const void* bytes = ::GlobalLock(block);
    if (!bytes) return FALSE;
    const BOOL ok = gfnReadLayoutClipBytes(bytes, size, content);
    ::GlobalUnlock(block);
    return ok;
}
