#pragma once
// The icons of the explorer's file list: one small image list of its own,
// and a table of the image of each file extension seen, so that the shell
// is asked once per extension.  Programs, icons, cursors and shortcuts have
// an icon of their own and are asked for one by one.  Renewed (Reset) for
// each folder shown.

#include "afx/Afx.h"

struct ICON_CACHE_ENTRY {
    char szExt[256];  // with its leading point, upper case
    int nImage;
};
static_assert(sizeof(ICON_CACHE_ENTRY) == 260, "ICON_CACHE_ENTRY");

// TRUE when the path's extension is .EXE, .ICO, .CUR or .LNK.
BOOL IsOwnIconFile(const char* path);

class CFileIconCache {
public:
    CFileIconCache();
    virtual ~CFileIconCache();

    BOOL Reset();
    // An image index, or -1.
    int GetIcon(const char* path, BOOL isFolder);
    HIMAGELIST GetImageList() const { return m_imageList.GetSafeHandle(); }

    // Binary search of the table (sorted greatest first); the position
    // found or where the search ended.
    int FindExt(const char* key, int low, int high, BOOL* found) const;
    int InsertExt(int position, const char* ext, HICON icon);
    int GetExtCount() const { return (int)m_table.GetSize(); }
    const ICON_CACHE_ENTRY& GetExt(int i) const { return m_table[i]; }

    // The shell queries made by all caches so far.
    static int s_nShellQueries;

private:
    CFileIconCache(const CFileIconCache&) = delete;
    CFileIconCache& operator=(const CFileIconCache&) = delete;
    HICON ShellIcon(const char* path, DWORD attributes, UINT flags);
    int Append(HICON icon);

    CArray<ICON_CACHE_ENTRY, const ICON_CACHE_ENTRY&> m_table;
    CImageList m_imageList;
    int m_nFolderImage;
    int m_nPlainImage;
};
