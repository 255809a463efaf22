#pragma once
// The still-picture track's pictures: the slides of a slide-show document,
// listed with their timing and drawn on request at the size the engine
// asks for, as bottom-up 24-bit rows.  A reference-counted object that the
// finish page makes, holds one reference on and hands to the engine's
// still track.

#include <SnvSlide.h>
#include <engine/PictureDiscInterfaces.h>

#include <vector>

class CSlideImageSource final : public IPictureImageSource {
public:
    // One slide as the engine sees it.
    struct SlideItem {
        char szPath[MAX_PATH];  // empty: the slide comes from the document
        long nDuration;         // whole seconds
        long nFirstTiming;
        long nSecondTiming;
        long nWidth;
        long nHeight;
        long nBitsPerPixel;
        long nValues[4];
        long nPosition;  // 1-based, -1 until added
        long nReserved[2];
    };

    // Made with no reference; the last Release destroys it.
    CSlideImageSource();
    CSlideImageSource(const CSlideImageSource&) = delete;
    CSlideImageSource& operator=(const CSlideImageSource&) = delete;

    // IUnknown: QueryInterface adds a reference, as every caller expects.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetCount(long* count) override;
    HRESULT STDMETHODCALLTYPE GetItemFlags(long index, long* a, long* b, long* c) override;
    HRESULT STDMETHODCALLTYPE GetItemTiming(long index, long* first, long* second, long* seconds) override;
    HRESULT STDMETHODCALLTYPE GetItemFormat(long index, long* width, long* height, long* a, long* b) override;
    HRESULT STDMETHODCALLTYPE RenderItem(long index, long width, long height, BYTE* destination) override;
    HRESULT STDMETHODCALLTYPE GetItemExtra(long index, long* value) override;
    long STDMETHODCALLTYPE GetName(char* name, long* number, long reserved) override;
    void STDMETHODCALLTYPE SetValue(long value) override;
    long STDMETHODCALLTYPE GetValue() override;
    long STDMETHODCALLTYPE SetName(const char* name, long number, long reserved) override;

    // The page's side: the document the slides are drawn from (it must
    // stay open while the engine renders), and the slides.
    void SetDocument(HSNVSLIDE hDocument) { m_hDocument = hDocument; }
    int AddItem(LPCSTR lpszPath, long nDuration, long nFirstTiming, long nSecondTiming, long nLastValue);

    // The pixel buffer kept between renders, and the objects alive (tests).
    const BYTE* GetPixelBuffer(DWORD* pcbSize) const;
    static LONG GetLivingCount();

private:
    ~CSlideImageSource();
    BOOL IsItem(long index) const { return index >= 0 && index < (long)m_items.size(); }
    BOOL ReservePixels(DWORD cbNeeded);

    LONG m_nRef = 0;
    std::vector<SlideItem*> m_items;
    long m_nValue = 0;
    BYTE* m_pPixels = nullptr;
    DWORD m_cbPixels = 0;
    char m_szName[MAX_PATH] = "";
    long m_nNumber = 0;
    HSNVSLIDE m_hDocument = nullptr;
};
