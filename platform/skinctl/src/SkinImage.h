#pragma once
// Inner workings of the kit's image handling, shared by its controls and
// bitmap helpers: skin paths, PNG decoding and masked (alpha) drawing.

#include <windows.h>

#include <string>

namespace skin {

// The folder that relative skin paths start from; empty: the program's folder.
void SetSkinFolder(LPCTSTR folder);
std::string SkinFolder();

// Full path of a skin image: absolute paths stay as they are; relative ones
// are taken under base, or under the skin folder when base is NULL or empty.
std::string ResolvePath(LPCTSTR base, LPCTSTR path);

// A top-down 32 bits per pixel DIB section (BGRA in memory); bits may be NULL.
HBITMAP CreateDib32(int width, int height, DWORD** bits);

// Decodes an image file (PNG, BMP, ...) into a 32-bit DIB section with the
// file's own alpha, not premultiplied.  NULL when missing or unreadable.
HBITMAP DecodeFile(const std::string& path);

// A 32-bit DIB copy of any bitmap, alpha set to opaque where the source
// has none.  NULL on failure.
HBITMAP CopyToDib32(HBITMAP source);

// Bits of a 32-bit DIB section made by the functions above (top-down).
DWORD* DibBits(HBITMAP dib, int* width, int* height);

// Draws the cx by cy part at (sx, sy) of a bitmap at (x, y) with the given
// raster operation, clipped to the bitmap.
BOOL Blt(HDC dc, int x, int y, int cx, int cy, HBITMAP bitmap, int sx, int sy, DWORD rop);

// Stretches a part of a bitmap over a rectangle (cx or cy of 0: whole image).
BOOL Stretch(HDC dc, const RECT& dest, HBITMAP bitmap, int sx, int sy, int cx, int cy, DWORD rop);

// Nine-cell fill: the corners keep their size, edges and centre stretch.
// Margins of 0 take a third of the image on that side.
BOOL FillNineCells(HDC dc, const RECT& dest, HBITMAP bitmap, DWORD rop,
                   int left, int top, int right, int bottom);

// An image with its transparency ready for drawing: alpha comes from the
// mask file when there is one (the mask's brightness: white shows the
// image, black lets the background through), otherwise from the image.
class CSkinImage {
public:
    CSkinImage() = default;
    ~CSkinImage();
    CSkinImage(const CSkinImage&) = delete;
    CSkinImage& operator=(const CSkinImage&) = delete;

    // Loads image and mask (mask NULL or empty for none); false when the
    // image is missing, which leaves the object empty.
    bool Load(LPCTSTR base, LPCTSTR image, LPCTSTR mask);
    // Takes over a 32-bit DIB with straight alpha (as DecodeFile makes it).
    void Attach(HBITMAP dib);
    void Free();

    bool IsLoaded() const { return m_hDib != NULL; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // Blends the cx by cy part at (sx, sy) over the DC at (x, y).
    BOOL Draw(HDC dc, int x, int y, int cx, int cy, int sx, int sy) const;

private:
    HBITMAP m_hDib = NULL;  // premultiplied alpha
    int m_nWidth = 0;
    int m_nHeight = 0;
};

}  // namespace skin
