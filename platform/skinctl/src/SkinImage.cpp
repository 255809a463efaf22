/*
 * Finds skin files, creates and copies 32-bit DIB sections, and paints bitmaps onto a DC.
 * ResolvePath turns a name into a path, DecodeFile supplies pixels with straight alpha, and
 * CSkinImage puts the mask into the alpha, premultiplies and later blends. Blt, Stretch and
 * FillNineCells take a bitmap handle and a raster operation instead, and do no blending. The skin
 * folder is shared state, read and written under a mutex.
 */
#include "SkinImage.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "skinctl/SkinBitmap.h"

namespace skin {
namespace {

std::mutex g_folderLock;
std::string g_skinFolder;  // empty: the program's folder

std::string ProgramFolder() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    PathRemoveFileSpecA(path);
    return path;
}

// Holds a bitmap selected into a memory DC for the length of a scope. The old object goes back
// before the DC is deleted, since a bitmap cannot be deleted while selected. GDI allows a bitmap
// in only one DC at a time, so the caller must not have it selected elsewhere.
class MemoryDC {
public:
    MemoryDC(HDC like, HBITMAP bitmap)
        : m_dc(CreateCompatibleDC(like)), m_old(m_dc ? SelectObject(m_dc, bitmap) : NULL) {}
    ~MemoryDC() {
        if (m_dc) {
            SelectObject(m_dc, m_old);
            DeleteDC(m_dc);
        }
    }
    operator HDC() const { return m_dc; }

private:
    // Must stay declared before m_old, whose initializer selects into it.
    HDC m_dc;
    HGDIOBJ m_old;
};

bool BitmapSize(HBITMAP bitmap, int* width, int* height) {
    BITMAP bm;
    if (!bitmap || GetObject(bitmap, sizeof(bm), &bm) != sizeof(bm)) return false;
    *width = bm.bmWidth;
    *height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    return true;
}

}  // namespace

void SetSkinFolder(LPCTSTR folder) {
    std::lock_guard<std::mutex> lock(g_folderLock);
    g_skinFolder = folder ? folder : "";
}

std::string SkinFolder() {
    std::lock_guard<std::mutex> lock(g_folderLock);
    // The copy is made while the lock is held, so a later SetSkinFolder cannot change the text
    // under the caller.
    return g_skinFolder.empty() ? ProgramFolder() : g_skinFolder;
}

std::string ResolvePath(LPCTSTR base, LPCTSTR path) {
    // An empty name gives an empty path; joining it would yield the folder itself.
    if (!path || !*path) return std::string();
    if (!PathIsRelativeA(path)) return path;
    std::string folder = (base && *base) ? std::string(base) : SkinFolder();
    // Adds the separator only where it is absent: "C:\Skins" and "a.png" give "C:\Skins\a.png",
    // and a base ending in either kind of slash is used as it is.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder + path;
}

HBITMAP CreateDib32(int width, int height, DWORD** bits) {
    if (width <= 0 || height <= 0) return NULL;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* mem = NULL;
    HBITMAP dib = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &mem, NULL, 0);
    // The pixels belong to the DIB section: the pointer is valid only until the handle is deleted.
    if (bits) *bits = static_cast<DWORD*>(mem);
    return dib;
}

DWORD* DibBits(HBITMAP dib, int* width, int* height) {
    DIBSECTION ds;
    // GetObject fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // returns the smaller BITMAP size and the call ends here. Width and height are then left
    // untouched, which Load relies on.
    if (!dib || GetObject(dib, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBitsPixel != 32)
        return NULL;
    if (width) *width = ds.dsBm.bmWidth;
    if (height) *height = ds.dsBm.bmHeight < 0 ? -ds.dsBm.bmHeight : ds.dsBm.bmHeight;
    return static_cast<DWORD*>(ds.dsBm.bmBits);
}

HBITMAP CopyToDib32(HBITMAP source) {
    int width = 0, height = 0;
    if (!BitmapSize(source, &width, &height)) return NULL;
    DWORD* bits = NULL;
    HBITMAP dib = CreateDib32(width, height, &bits);
    if (!dib) return NULL;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    // The negative height asks for rows from the top down, matching the layout CreateDib32 gives
    // the target.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(NULL);
    int rows = GetDIBits(screen, source, 0, height, bits, &bi, DIB_RGB_COLORS);
    ReleaseDC(NULL, screen);
    if (rows != height) {
        DeleteObject(dib);
        return NULL;
    }
    // A bitmap without alpha reads back with 0 in every alpha byte.
    size_t count = size_t(width) * height;
    // One nonzero alpha byte is enough to leave all pixels as they are. Only when all are 0 is the
    // image made opaque, as blending would otherwise show nothing of it.
    bool anyAlpha = false;
    for (size_t i = 0; i < count && !anyAlpha; ++i) anyAlpha = (bits[i] >> 24) != 0;
    if (!anyAlpha)
        for (size_t i = 0; i < count; ++i) bits[i] |= 0xFF000000u;
    GdiFlush();
    return dib;
}

BOOL Blt(HDC dc, int x, int y, int cx, int cy, HBITMAP bitmap, int sx, int sy, DWORD rop) {
    int width = 0, height = 0;
    if (!dc || !BitmapSize(bitmap, &width, &height)) return FALSE;
    // Clips at the right and bottom: from a bitmap 10 wide, sx = 8 and cx = 5 leave 2 columns. A
    // negative sx would enlarge the limit instead, so it is refused below.
    cx = std::min(cx, width - sx);
    cy = std::min(cy, height - sy);
    if (cx <= 0 || cy <= 0 || sx < 0 || sy < 0) return FALSE;
    MemoryDC mem(dc, bitmap);
    return mem && BitBlt(dc, x, y, cx, cy, mem, sx, sy, rop);
}

BOOL Stretch(HDC dc, const RECT& dest, HBITMAP bitmap, int sx, int sy, int cx, int cy, DWORD rop) {
    int width = 0, height = 0;
    if (!dc || !BitmapSize(bitmap, &width, &height)) return FALSE;
    // Falling back to the whole image also drops sx and sy, so an offset has no effect unless both
    // sizes are given.
    if (cx <= 0 || cy <= 0) {
        sx = sy = 0;
        cx = width;
        cy = height;
    }
    MemoryDC mem(dc, bitmap);
    if (!mem) return FALSE;
    // COLORONCOLOR drops surplus pixels instead of combining them, so colours stay exact. The DC
    // is the caller's, so its old mode is put back afterwards.
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    BOOL ok = StretchBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top,
                         mem, sx, sy, cx, cy, rop);
    SetStretchBltMode(dc, oldMode);
    return ok;
}

BOOL FillNineCells(HDC dc, const RECT& dest, HBITMAP bitmap, DWORD rop,
                   int left, int top, int right, int bottom) {
    int width = 0, height = 0;
    if (!dc || !BitmapSize(bitmap, &width, &height)) return FALSE;
    // A width of 9 gives margins of 3 and columns at 0, 3, 6 and 9. With 10 they lie at 0, 3, 7
    // and 10: the centre takes the remainder.
    if (left <= 0) left = width / 3;
    if (right <= 0) right = width / 3;
    if (top <= 0) top = height / 3;
    if (bottom <= 0) bottom = height / 3;
    // Source columns and rows: [0, l), [l, w - r), [w - r, w).
    const int srcX[4] = {0, left, width - right, width};
    const int srcY[4] = {0, top, height - bottom, height};
    // A target smaller than both corners shares its size between them.
    int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    int dl = left, dr = right, dt = top, db = bottom;
    // Shares a narrow target in proportion to the margins: left 6, right 3 and a width of 6 give
    // dl = 6 * 6 / 9 = 4 and dr = 2, leaving no middle column. Taking dr as the rest loses no
    // pixel to rounding. std::max avoids a division by 0 when both margins are 0 and the target
    // width is negative.
    if (dl + dr > dw) {
        dl = dw * left / std::max(1, left + right);
        dr = dw - dl;
    }
    if (dt + db > dh) {
        dt = dh * top / std::max(1, top + bottom);
        db = dh - dt;
    }
    const int dstX[4] = {dest.left, dest.left + dl, dest.right - dr, dest.right};
    const int dstY[4] = {dest.top, dest.top + dt, dest.bottom - db, dest.bottom};
    MemoryDC mem(dc, bitmap);
    if (!mem) return FALSE;
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            int w = dstX[col + 1] - dstX[col], h = dstY[row + 1] - dstY[row];
            int sw = srcX[col + 1] - srcX[col], sh = srcY[row + 1] - srcY[row];
            // Skips cells without area. It also catches margins that overlap in the source: 6 and
            // 6 on a width of 9 give a middle of 3 - 6 = -3, and StretchBlt would take a negative
            // size as mirroring.
            if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) continue;
            StretchBlt(dc, dstX[col], dstY[row], w, h, mem, srcX[col], srcY[row], sw, sh, rop);
        }
    SetStretchBltMode(dc, oldMode);
    return TRUE;
}

CSkinImage::~CSkinImage() { Free(); }

void CSkinImage::Free() {
    if (m_hDib) DeleteObject(m_hDib);
    m_hDib = NULL;
    m_nWidth = m_nHeight = 0;
}

// Owns the handle from here on, even on failure, when it is deleted. The old image is freed first,
// so the handle already held must not be passed in.
void CSkinImage::Attach(HBITMAP dib) {
    Free();
    DWORD* bits = DibBits(dib, &m_nWidth, &m_nHeight);
    if (!bits) {
        if (dib) DeleteObject(dib);
        m_nWidth = m_nHeight = 0;
        return;
    }
    m_hDib = dib;
    size_t count = size_t(m_nWidth) * m_nHeight;
    // AlphaBlend expects colours already multiplied by alpha. 0x80FF4000 has a = 128, so red
    // becomes 255 * 128 / 255 = 128 and green 64 * 128 / 255 = 32, giving 0x80802000. Doing this
    // twice would darken the image.
    for (size_t i = 0; i < count; ++i) {
        DWORD p = bits[i], a = p >> 24;
        DWORD r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
        bits[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    GdiFlush();
}

bool CSkinImage::Load(LPCTSTR base, LPCTSTR image, LPCTSTR mask) {
    Free();
    HBITMAP dib = DecodeFile(ResolvePath(base, image));
    if (!dib) return false;
    // A mask that cannot be decoded is treated like no mask: the image keeps its own alpha.
    HBITMAP maskDib = (mask && *mask) ? DecodeFile(ResolvePath(base, mask)) : NULL;
    if (maskDib) {
        int w = 0, h = 0, mw = 0, mh = 0;
        DWORD* bits = DibBits(dib, &w, &h);
        const DWORD* maskBits = DibBits(maskDib, &mw, &mh);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                DWORD alpha = 255;
                // Pixels beyond a smaller mask stay opaque. If DibBits fails for the mask, mw and
                // mh are still 0, so this test also keeps maskBits from being read.
                if (x < mw && y < mh) {
                    DWORD m = maskBits[size_t(y) * mw + x];
                    // The weights add up to 100, so white gives exactly 255 and black 0; pure red
                    // gives 255 * 30 / 100 = 76. The mask's own alpha plays no part.
                    alpha = (((m >> 16) & 0xFF) * 30 + ((m >> 8) & 0xFF) * 59 + (m & 0xFF) * 11) / 100;
                }
                DWORD& p = bits[size_t(y) * w + x];
                p = (p & 0x00FFFFFFu) | (alpha << 24);
            }
        DeleteObject(maskDib);
    }
    // Comes last because premultiplying needs the final alpha.
    Attach(dib);
    return IsLoaded();
}

BOOL CSkinImage::Draw(HDC dc, int x, int y, int cx, int cy, int sx, int sy) const {
    if (!m_hDib || !dc || sx < 0 || sy < 0) return FALSE;
    cx = std::min(cx, m_nWidth - sx);
    cy = std::min(cy, m_nHeight - sy);
    if (cx <= 0 || cy <= 0) return FALSE;
    MemoryDC mem(dc, m_hDib);
    if (!mem) return FALSE;
    // The constant alpha of 255 adds no fading, so the pixels' own alpha alone decides. Source and
    // target have the same size, so nothing is scaled.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return AlphaBlend(dc, x, y, cx, cy, mem, sx, sy, cx, cy, blend);
}

}  // namespace skin
