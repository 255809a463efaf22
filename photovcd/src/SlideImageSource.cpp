/*
 * Serves the slides of a document as a reference-counted COM picture source. AddItem builds the
 * list that the item queries read, while RenderItem fetches the picture from the document by the
 * same zero-based index, so items must be added in slide order. Rendering goes through a pixel
 * buffer kept between calls and shared by all items, which GetPixelBuffer exposes.
 */
#include "SlideImageSource.h"

#include <BufLib.h>

#include <cstdlib>
#include <cstring>

namespace {

// Counts objects of this class constructed and not yet destroyed, with interlocked steps so that
// threads do not lose a change.
LONG g_nLiving = 0;

// The largest picture a render takes: BufLib's largest side, and a
// buffer size that fits in 31 bits.
const long kMaxSide = 32768;
const ULONGLONG kMaxBuffer = 0x7FFFFFFF;
// The most bytes a kept pixel buffer may exceed a request by before it is replaced.
const DWORD kReuseSlack = 65536;

// Frees an image buffer when it goes out of scope.
struct ImageHolder {
    HBLIMAGE hImage = nullptr;
    ~ImageHolder() { blFree(hImage); }
};

}  // namespace

CSlideImageSource::CSlideImageSource() { InterlockedIncrement(&g_nLiving); }

CSlideImageSource::~CSlideImageSource() {
    for (SlideItem* pItem : m_items) delete pItem;
    std::free(m_pPixels);
    InterlockedDecrement(&g_nLiving);
}

HRESULT STDMETHODCALLTYPE CSlideImageSource::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPictureImageSource)) {
        *ppv = static_cast<IPictureImageSource*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CSlideImageSource::AddRef() { return (ULONG)InterlockedIncrement(&m_nRef); }

ULONG STDMETHODCALLTYPE CSlideImageSource::Release() {
    // A count already at 0 is not taken below it, and the object is deleted at once. Because of
    // that delete, objects must be created with new.
    LONG nRef = m_nRef > 0 ? InterlockedDecrement(&m_nRef) : m_nRef;
    if (nRef <= 0) {
        delete this;
        return 0;
    }
    return (ULONG)nRef;
}

HRESULT STDMETHODCALLTYPE CSlideImageSource::GetCount(long* count) {
    if (count) *count = (long)m_items.size();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSlideImageSource::GetItemFlags(long index, long* a, long* b, long* c) {
    if (!IsItem(index)) return E_FAIL;
    if (a) *a = 0;
    if (b) *b = 1;
    if (c) *c = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSlideImageSource::GetItemTiming(long index, long* first, long* second, long* seconds) {
    if (!IsItem(index)) return E_FAIL;
    const SlideItem& item = *m_items[index];
    if (first) *first = item.nFirstTiming;
    if (second) *second = item.nSecondTiming;
    if (seconds) *seconds = item.nDuration;
    return S_OK;
}

// Reports the size stored by AddItem, 800 by 600, not that of the document's picture; RenderItem
// scales to whatever size it is asked for.
HRESULT STDMETHODCALLTYPE CSlideImageSource::GetItemFormat(long index, long* width, long* height, long* a, long* b) {
    if (!IsItem(index)) return E_FAIL;
    if (width) *width = m_items[index]->nWidth;
    if (height) *height = m_items[index]->nHeight;
    if (a) *a = 1;
    if (b) *b = 1;
    return S_OK;
}

// The old contents are not kept. After 800 by 600 (1,440,000 bytes) a request for 640 by 480
// (921,600) leaves 518,400 spare, more than the slack, so a smaller buffer is allocated. On
// failure pointer and size are both cleared.
BOOL CSlideImageSource::ReservePixels(DWORD cbNeeded) {
    if (m_pPixels && m_cbPixels >= cbNeeded && m_cbPixels - cbNeeded <= kReuseSlack) return TRUE;
    std::free(m_pPixels);
    m_pPixels = (BYTE*)std::malloc(cbNeeded);
    m_cbPixels = m_pPixels ? cbNeeded : 0;
    return m_pPixels != nullptr;
}

HRESULT STDMETHODCALLTYPE CSlideImageSource::RenderItem(long index, long width, long height, BYTE* destination) {
    // Negative indexes and sizes whose rows overflow are refused as well.
    if (!IsItem(index) || !destination || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return E_FAIL;
    // Rows are padded to a multiple of 4 bytes: a width of 801 gives 2403 bytes, rounded up to
    // 2404. The 64-bit arithmetic keeps the product below from wrapping before it is tested.
    const ULONGLONG cbRow = ((ULONGLONG)width * 3 + 3) & ~3ull;
    if (cbRow * (ULONGLONG)height > kMaxBuffer) return E_FAIL;

    const BITMAPINFOHEADER* pPicture = snvGetSlidePicture(m_hDocument, (int)index);
    if (!pPicture) return E_FAIL;
    ImageHolder picture;
    // The pixels are taken to start right after the header, with no colour table between.
    picture.hImage = blWrapDib(pPicture, (const BYTE*)pPicture + pPicture->biSize);
    if (!picture.hImage || !blIsValid(picture.hImage)) return E_FAIL;
    if (!ReservePixels((DWORD)(cbRow * height))) return E_FAIL;

    int nWidth = 0, nHeight = 0;
    blGetSize(picture.hImage, &nWidth, &nHeight);
    ImageHolder resized;
    // Only borrows the handle; the two holders free the images on every return path.
    HBLIMAGE hSource = picture.hImage;
    if (nWidth != width || nHeight != height) {
        resized.hImage = blResize(picture.hImage, (int)width, (int)height, BL_RESIZE_FILTERED, BL_RESIZE_NEW_BUFFER);
        if (!resized.hImage) return E_FAIL;
        hSource = resized.hImage;
    }
    if (!blCopyPixels(hSource, m_pPixels, m_cbPixels)) return E_FAIL;

    // Packed top-down red-green-blue rows into bottom-up blue-green-red
    // rows of cbRow bytes.
    const size_t cbPacked = (size_t)width * 3;
    for (long y = 0; y < height; ++y) {
        const BYTE* pSource = m_pPixels + (size_t)y * cbPacked;
        // The first source row goes to the last target row: with a height of 600, y = 0 lands in
        // row 599. The caller must provide cbRow * height bytes, and the padding bytes are left as
        // they were.
        BYTE* pTarget = destination + (size_t)(height - 1 - y) * cbRow;
        for (long x = 0; x < width; ++x, pSource += 3, pTarget += 3) {
            pTarget[0] = pSource[2];
            pTarget[1] = pSource[1];
            pTarget[2] = pSource[0];
        }
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CSlideImageSource::GetItemExtra(long index, long* value) {
    if (!IsItem(index)) return E_FAIL;
    if (value) *value = 0;
    return S_OK;
}

long STDMETHODCALLTYPE CSlideImageSource::GetName(char* name, long* number, long /*reserved*/) {
    // Copies the whole field, not just the text, so the caller's buffer must be at least as large
    // as m_szName.
    if (name) std::memcpy(name, m_szName, sizeof m_szName);
    if (number) *number = m_nNumber;
    return 0;
}

void STDMETHODCALLTYPE CSlideImageSource::SetValue(long value) { m_nValue = value; }

long STDMETHODCALLTYPE CSlideImageSource::GetValue() { return m_nValue; }

long STDMETHODCALLTYPE CSlideImageSource::SetName(const char* name, long number, long /*reserved*/) {
    // A name that is too long is cut to fit with its NUL, and NULL clears it.
    lstrcpynA(m_szName, name ? name : "", sizeof m_szName);
    m_nNumber = number;
    return 0;
}

int CSlideImageSource::AddItem(LPCSTR lpszPath, long nDuration, long nFirstTiming, long nSecondTiming,
                               long nLastValue) {
    SlideItem* pItem = new SlideItem{};
    lstrcpynA(pItem->szPath, lpszPath ? lpszPath : "", sizeof pItem->szPath);
    pItem->nDuration = nDuration;
    pItem->nFirstTiming = nFirstTiming;
    pItem->nSecondTiming = nSecondTiming;
    pItem->nWidth = 800;
    pItem->nHeight = 600;
    pItem->nBitsPerPixel = 24;
    pItem->nValues[0] = 0;
    pItem->nValues[1] = 1;
    pItem->nValues[2] = 1;
    pItem->nValues[3] = nLastValue;
    pItem->nPosition = -1;
    m_items.push_back(pItem);
    // Positions count from 1, unlike the indexes the other methods take: the first item has index
    // 0 and position 1.
    pItem->nPosition = (long)m_items.size();
    return 0;
}

// Holds the last render's top-down red-green-blue pixels, without padding. The size is that of the
// allocation and may exceed the picture's; the pointer is good until the next render or the
// object's end.
const BYTE* CSlideImageSource::GetPixelBuffer(DWORD* pcbSize) const {
    if (pcbSize) *pcbSize = m_cbPixels;
    return m_pPixels;
}

LONG CSlideImageSource::GetLivingCount() { return g_nLiving; }
