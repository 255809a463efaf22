#pragma once
// An image source as the picture-disc plug-in hands one to a still track:
// its reference count starts at 0 and the last Release destroys it.  It
// counts what the engine asks of it and which threads ask, so that tests
// can check the engine's references and that it pulls from one thread.

#include <engine/PictureDiscInterfaces.h>

#include <cstring>
#include <set>
#include <vector>

struct SourceCounts {
    LONG references = 0;
    bool destroyed = false;
    int renders = 0;
    std::vector<int> rendersOf;  // per item
    std::set<DWORD> threads;     // that called RenderItem
    int otherInterfaces = 0;     // QueryInterface for an interface it does not have
};

class CountingImageSource final : public IPictureImageSource {
public:
    // Items of the given whole seconds; item i is a plain picture of colours[i]
    // (0x00RRGGBB) with a white square whose place tells the item.
    CountingImageSource(SourceCounts* counts, std::vector<long> seconds, std::vector<uint32_t> colours)
        : m_counts(counts), m_seconds(std::move(seconds)), m_colours(std::move(colours)) {
        m_counts->rendersOf.assign(m_seconds.size(), 0);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPictureImageSource)) {
            *ppv = this;  // as the plug-in's source: no reference added
            return S_OK;
        }
        ++m_counts->otherInterfaces;
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)InterlockedIncrement(&m_counts->references); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG n = m_counts->references > 0 ? InterlockedDecrement(&m_counts->references) : 0;
        if (n <= 0) {
            m_counts->destroyed = true;
            delete this;
            return 0;
        }
        return (ULONG)n;
    }
    HRESULT STDMETHODCALLTYPE GetCount(long* count) override {
        *count = (long)m_seconds.size();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetItemFlags(long index, long* a, long* b, long* c) override {
        if (!valid(index)) return E_FAIL;
        if (a) *a = 0;
        if (b) *b = 1;
        if (c) *c = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetItemTiming(long index, long* first, long* second, long* seconds) override {
        if (!valid(index)) return E_FAIL;
        *first = 0;
        *second = 2;
        *seconds = m_seconds[index];
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetItemFormat(long index, long* width, long* height, long* a, long* b) override {
        if (!valid(index)) return E_FAIL;
        *width = 800;
        *height = 600;
        *a = *b = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RenderItem(long index, long width, long height, BYTE* destination) override {
        if (!valid(index) || width < 1 || height < 1) return E_FAIL;
        ++m_counts->renders;
        ++m_counts->rendersOf[index];
        m_counts->threads.insert(GetCurrentThreadId());
        const long row = (width * 3 + 3) & ~3L;
        const uint32_t c = m_colours[index % m_colours.size()];
        const long side = height / 5, left = (index % 4) * width / 4, top = height / 3;
        for (long y = 0; y < height; ++y) {
            BYTE* p = destination + row * (height - 1 - y);  // bottom-up
            for (long x = 0; x < width; ++x, p += 3) {
                const bool square = x >= left && x < left + side && y >= top && y < top + side;
                const uint32_t v = square ? 0xFFFFFF : c;
                p[0] = (BYTE)v;  // blue, green, red
                p[1] = (BYTE)(v >> 8);
                p[2] = (BYTE)(v >> 16);
            }
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetItemExtra(long index, long* value) override {
        if (!valid(index)) return E_FAIL;
        *value = 0;
        return S_OK;
    }
    long STDMETHODCALLTYPE GetName(char* name, long* number, long) override {
        strcpy(name, m_name);
        *number = m_number;
        return 0;
    }
    void STDMETHODCALLTYPE SetValue(long value) override { m_value = value; }
    long STDMETHODCALLTYPE GetValue() override { return m_value; }
    long STDMETHODCALLTYPE SetName(const char* name, long number, long) override {
        strncpy(m_name, name, sizeof m_name - 1);
        m_number = number;
        return 0;
    }

private:
    bool valid(long index) const { return index >= 0 && index < (long)m_seconds.size(); }
    SourceCounts* m_counts;
    std::vector<long> m_seconds;
    std::vector<uint32_t> m_colours;
    char m_name[260] = {};
    long m_number = 0, m_value = 0;
};
