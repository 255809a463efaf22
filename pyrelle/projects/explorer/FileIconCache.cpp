/*
 * Gives file and folder paths an index into a private image list filled with small shell icons.
 * GetIcon tries the folder image, then the file's own icon, then a table keyed by extension, then
 * the plain image. FindExt and InsertExt share one position convention, so a miss in the first
 * leads straight to the slot for the second. Cached indices are valid just for the present image
 * list, which is why Reset drops list, table and both single images together.
 */
#include "FileIconCache.h"

#include "FileHelpers.h"

#include <mbstring.h>
#include <shellapi.h>
#include <stdlib.h>

int CFileIconCache::s_nShellQueries = 0;

namespace {

// With SHGFI_USEFILEATTRIBUTES the shell answers from name and attributes alone, so "*" or ".TXT"
// will do and no such file need exist.
const UINT kByAttributes = SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_USEFILEATTRIBUTES | SHGFI_SHELLICONSIZE |
                           SHGFI_SMALLICON;

// The extension with its point, upper-cased, as the runtime splits a path.
void UpperExt(const char* path, char* ext) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME];
    ext[0] = 0;
    _splitpath(path, drive, dir, name, ext);
    _mbsupr(reinterpret_cast<unsigned char*>(ext));
}

int Compare(const char* a, const char* b) {
    return _mbsicmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b));
}

}  // namespace

BOOL IsOwnIconFile(const char* path) {
    if (!path) return FALSE;
    char ext[_MAX_EXT];
    UpperExt(path, ext);
    for (const char* own : {".EXE", ".ICO", ".CUR", ".LNK"})
        if (Compare(ext, own) == 0) return TRUE;
    return FALSE;
}

CFileIconCache::CFileIconCache() : m_nFolderImage(-1), m_nPlainImage(-1) { m_table.SetSize(0, 10); }

CFileIconCache::~CFileIconCache() {
    m_imageList.DeleteImageList();
    m_table.RemoveAll();
}

BOOL CFileIconCache::Reset() {
    // The shell's own list is duplicated for its icon size and colour depth and then emptied; the
    // shell's handle itself is shared and must not be destroyed. SHGFI_ICON also hands over an
    // icon, which has to be destroyed here.
    m_imageList.DeleteImageList();
    SHFILEINFOA info = {};
    HIMAGELIST system = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoA("", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_SHELLICONSIZE | SHGFI_SMALLICON));
    if (info.hIcon) ::DestroyIcon(info.hIcon);
    HIMAGELIST copy = system ? ImageList_Duplicate(system) : NULL;
    if (!copy) {
        // Without the shell's list an empty list of the small icon size.
        copy = ImageList_Create(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                ILC_COLOR32 | ILC_MASK, 16, 16);
    }
    ImageList_RemoveAll(copy);
    m_imageList.Attach(copy);
    m_table.RemoveAll();
    m_nFolderImage = -1;
    m_nPlainImage = -1;
    return TRUE;
}

HICON CFileIconCache::ShellIcon(const char* path, DWORD attributes, UINT flags) {
    ++s_nShellQueries;
    SHFILEINFOA info = {};
    if (!::SHGetFileInfoA(path, attributes, &info, sizeof info, flags)) return NULL;
    return info.hIcon;
}

// Takes over the icon: the image list keeps a copy, so the handle is destroyed whether or not the
// adding worked.
int CFileIconCache::Append(HICON icon) {
    if (!icon) return -1;
    const int image = ImageList_AddIcon(m_imageList.GetSafeHandle(), icon);
    ::DestroyIcon(icon);
    return image;
}

int CFileIconCache::GetIcon(const char* path, BOOL isFolder) {
    if (!path) return -1;
    if (!m_imageList.GetSafeHandle()) Reset();
    if (isFolder) {
        if (m_nFolderImage >= 0) return m_nFolderImage;
        const int image = Append(ShellIcon("*", FILE_ATTRIBUTE_DIRECTORY, kByAttributes));
        if (image >= 0) return m_nFolderImage = image;
    }
    char ext[_MAX_EXT];
    UpperExt(path, ext);
    BOOL isFolderUnused = FALSE;
    DWORD size[2];
    // When the file cannot be looked up, even an .EXE goes on to the table and gets the general
    // icon of its extension.
    if (IsOwnIconFile(path) && gfnGetFileTypeAndSize(path, &isFolderUnused, size))
        return Append(ShellIcon(path, 0, SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_SHELLICONSIZE | SHGFI_SMALLICON));
    if (ext[0]) {
        BOOL found = FALSE;
        const int position = FindExt(ext, 0, GetExtCount() - 1, &found);
        if (found) return m_table[position].nImage;
        HICON icon = ShellIcon(ext, FILE_ATTRIBUTE_NORMAL, kByAttributes);
        if (!icon) return -1;
        return InsertExt(position, ext, icon);
    }
    if (m_nPlainImage >= 0) return m_nPlainImage;
    const int image = Append(ShellIcon("*", FILE_ATTRIBUTE_NORMAL, kByAttributes));
    if (image >= 0) m_nPlainImage = image;
    return image;
}

// In .TXT, .DOC, .BMP the key .GIF is compared with .DOC, then with .TXT, and the search ends at 0
// with found FALSE. An empty table gives 0 as well.
int CFileIconCache::FindExt(const char* key, int low, int high, BOOL* found) const {
    *found = FALSE;
    int mid = 0;
    while (low <= high) {
        mid = (low + high) / 2;
        const int c = Compare(m_table[mid].szExt, key);
        if (c == 0) {
            *found = TRUE;
            return mid;
        }
        if (low == high) return mid;
        // Greatest first: a lower entry means the key lies before it.
        if (c < 0) high = mid - 1;
        else low = mid + 1;
    }
    return mid;
}

// The position is FindExt's: the entry there may sort on either side of the new one, so it is
// compared again. For .GIF at 0, .TXT is greater and the entry goes in at 1.
int CFileIconCache::InsertExt(int position, const char* ext, HICON icon) {
    if (position < 0 || !icon) return -1;
    const int image = Append(icon);
    ICON_CACHE_ENTRY entry = {};
    lstrcpynA(entry.szExt, ext, sizeof entry.szExt);
    entry.nImage = image;
    if (position >= GetExtCount()) m_table.Add(entry);
    else if (Compare(m_table[position].szExt, ext) < 0) m_table.InsertAt(position, entry);
    else if (position == GetExtCount() - 1) m_table.Add(entry);
    else m_table.InsertAt(position + 1, entry);
    return image;
}
