#pragma once
// The block through which the explorer moves layout items on the clipboard
// and in drags: a header, the path of the folder that holds the items and
// their names, all narrow texts.  Only the frame whose stamp it carries
// accepts it.

#include "afx/Afx.h"

enum {
    LAYOUT_CLIP_DRAG = 0,
    LAYOUT_CLIP_COPY = 1,
    LAYOUT_CLIP_CUT = 2,
};

struct LAYOUT_CLIP_DATA {
    DWORD cbHeader;  // 24
    DWORD dwStamp;
    DWORD nOperation;
    DWORD nCount;
    DWORD lpFolderPath;  // where the path lay while the maker held the block
    DWORD lpFirstName;
};
static_assert(sizeof(LAYOUT_CLIP_DATA) == 24 && offsetof(LAYOUT_CLIP_DATA, nCount) == 12 &&
                  offsetof(LAYOUT_CLIP_DATA, lpFolderPath) == 16 && offsetof(LAYOUT_CLIP_DATA, lpFirstName) == 20,
              "LAYOUT_CLIP_DATA");

// A movable, zero-filled block for the folder path and names; NULL when
// memory runs out.
HGLOBAL gfnMakeLayoutClipData(DWORD stamp, DWORD operation, const char* folderPath, const CStringArray& names);

// The content of a block read back (a copy fetched from the clipboard or a
// drop).  The texts are taken at their places after the header, never at the
// addresses the maker stored: those point into the maker's block, which may
// be gone.
struct LayoutClipContent {
    DWORD dwStamp = 0;
    DWORD nOperation = 0;
    CString strFolderPath;
    CStringArray names;
};
// FALSE for a block that is too short, not closed where its counts say, or
// another header size.
BOOL gfnReadLayoutClipData(HGLOBAL block, LayoutClipContent* content);
// The same over the block's bytes.
BOOL gfnReadLayoutClipBytes(const void* bytes, SIZE_T size, LayoutClipContent* content);
