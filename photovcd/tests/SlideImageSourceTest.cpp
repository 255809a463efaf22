// The slide image source: the engine's view of a slide show's pictures.
#include <SlideImageSource.h>
#include <gtest/gtest.h>
#include <testkit/TempDir.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "PluginTestEnv.h"

namespace {

// A 24-bit bitmap file: the top half red, the bottom half blue.
std::string RedOverBlueBmp(int width, int height) {
    const int row = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + row * height;
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::string bytes((const char*)&file, sizeof file);
    bytes.append((const char*)&info, sizeof info);
    for (int y = 0; y < height; ++y) {  // bottom-up
        std::string line(row, '\0');
        const bool top = y >= height / 2;
        for (int x = 0; x < width; ++x) line[x * 3 + (top ? 2 : 0)] = (char)255;
        bytes += line;
    }
    return bytes;
}

// A slide show of two slides of the picture, opened as a document at a size.
class ShowDocument {
public:
    ShowDocument(const testkit::TempDir& dir, int width, int height) {
        snvtest::WriteBytes(dir.file("picture.bmp"), RedOverBlueBmp(800, 600));
        snvtest::WriteBytes(dir.file("show.sls"),
                            "TalixSlideShow 1\r\nItem\r\nFile picture.bmp\r\nDuration 3\r\nEnd\r\n"
                            "Item\r\nFile picture.bmp\r\nDuration 4\r\nEnd\r\n");
        m_handle = snvOpenDocument(dir.file("show.sls").c_str(), width, height, 0);
    }
    ~ShowDocument() { snvEndRenderer(m_handle); }
    HSNVSLIDE handle() const { return m_handle; }
    // The slide as the library draws it: its DIB rows.
    std::vector<BYTE> Dib(int index) const {
        const BITMAPINFOHEADER* pic = snvGetSlidePicture(m_handle, index);
        if (!pic) return {};
        const int row = (pic->biWidth * 3 + 3) & ~3;
        const BYTE* bits = (const BYTE*)pic + pic->biSize;
        return std::vector<BYTE>(bits, bits + row * std::abs(pic->biHeight));
    }

private:
    HSNVSLIDE m_handle = nullptr;
};

// A source with the page's reference, released at the end.
struct SourceRef {
    CSlideImageSource* p = new CSlideImageSource;
    SourceRef() { p->AddRef(); }
    ~SourceRef() { p->Release(); }
};

std::vector<BYTE> Render(CSlideImageSource* source, long index, long width, long height, HRESULT* result) {
    const long row = (width * 3 + 3) & ~3;
    std::vector<BYTE> out(row * height, 0xCD);
    *result = source->RenderItem(index, width, height, out.data());
    return out;
}

double Psnr(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * a.size() / sum);
}

TEST(SlideImageSource, ItemsAndTheirBounds) {
    SourceRef source;
    long count = -1;
    EXPECT_EQ(source.p->GetCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    long v = 0;
    BYTE pixel[4];
    EXPECT_EQ(source.p->GetItemExtra(0, &v), E_FAIL) << "no slides, no item 0";
    EXPECT_EQ(source.p->RenderItem(0, 1, 1, pixel), E_FAIL);

    EXPECT_EQ(source.p->AddItem("", 3, 0, 2, 0), 0);
    EXPECT_EQ(source.p->AddItem("", 4, 0, 2, 0), 0);
    source.p->GetCount(&count);
    EXPECT_EQ(count, 2);
    long a = -1, b = -1, c = -1, d = -1;
    EXPECT_EQ(source.p->GetItemFlags(1, &a, &b, &c), S_OK);
    EXPECT_EQ(std::vector<long>({a, b, c}), std::vector<long>({0, 1, 1}));
    EXPECT_EQ(source.p->GetItemFlags(1, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(source.p->GetItemTiming(1, &a, &b, &c), S_OK);
    EXPECT_EQ(std::vector<long>({a, b, c}), std::vector<long>({0, 2, 4}));
    EXPECT_EQ(source.p->GetItemFormat(0, &a, &b, &c, &d), S_OK);
    EXPECT_EQ(std::vector<long>({a, b, c, d}), std::vector<long>({800, 600, 1, 1}));
    EXPECT_EQ(source.p->GetItemExtra(0, &v), S_OK);
    EXPECT_EQ(v, 0);

    for (long index : {-1L, 2L, -2147483647L - 1}) {
        EXPECT_EQ(source.p->GetItemFlags(index, &a, &b, &c), E_FAIL) << index;
        EXPECT_EQ(source.p->GetItemTiming(index, &a, &b, &c), E_FAIL) << index;
        EXPECT_EQ(source.p->GetItemFormat(index, &a, &b, &c, &d), E_FAIL) << index;
        EXPECT_EQ(source.p->RenderItem(index, 1, 1, pixel), E_FAIL) << index;
        EXPECT_EQ(source.p->GetItemExtra(index, &v), E_FAIL) << index;
    }

    source.p->SetValue(42);
    EXPECT_EQ(source.p->GetValue(), 42);
    EXPECT_EQ(source.p->SetName("slides", 7, 0), 0);
    char name[MAX_PATH] = "";
    long number = 0;
    EXPECT_EQ(source.p->GetName(name, &number, 0), 0);
    EXPECT_STREQ(name, "slides");
    EXPECT_EQ(number, 7);
}

TEST(SlideImageSource, ReferencesFollowComRules) {
    const LONG before = CSlideImageSource::GetLivingCount();
    CSlideImageSource* source = new CSlideImageSource;
    EXPECT_EQ(source->AddRef(), 1u) << "the page's reference";
    IUnknown* unknown = nullptr;
    ASSERT_EQ(source->QueryInterface(IID_IUnknown, (void**)&unknown), S_OK);
    IPictureImageSource* face = nullptr;
    ASSERT_EQ(source->QueryInterface(IID_IPictureImageSource, (void**)&face), S_OK);
    EXPECT_EQ((void*)face, (void*)source);
    void* other = (void*)1;
    EXPECT_EQ(source->QueryInterface(IID_IPictureDiscTrack, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // A caller that releases what it queried leaves the page's reference.
    EXPECT_EQ(unknown->Release(), 2u);
    EXPECT_EQ(face->Release(), 1u);
    EXPECT_EQ(CSlideImageSource::GetLivingCount(), before + 1);
    EXPECT_EQ(source->Release(), 0u);
    EXPECT_EQ(CSlideImageSource::GetLivingCount(), before) << "the last Release destroys it";
}

TEST(SlideImageSource, RendersTheSlidesBottomUpInBlueGreenRed) {
    testkit::TempDir dir;
    HRESULT hr = E_FAIL;
    {
        // 800 x 600 from a document of that size: no resize, the library's
        // own rows byte for byte.
        ShowDocument doc(dir, 800, 600);
        ASSERT_TRUE(doc.handle()) << snvGetLastError();
        SourceRef source;
        source.p->SetDocument(doc.handle());
        source.p->AddItem("", 3, 0, 2, 0);
        source.p->AddItem("", 4, 0, 2, 0);
        const std::vector<BYTE> dib = doc.Dib(1);
        std::vector<BYTE> out = Render(source.p, 1, 800, 600, &hr);
        ASSERT_EQ(hr, S_OK);
        EXPECT_TRUE(out == dib) << "the rows are the library's own";
        const BYTE* bottom = &out[300 * 3];                     // destination row 0: the picture's bottom
        const BYTE* top = &out[599 * 2400 + 300 * 3];          // the last row: its top
        EXPECT_GT(bottom[0], 200) << "blue";
        EXPECT_LT(bottom[2], 60);
        EXPECT_GT(top[2], 200) << "red";
        EXPECT_LT(top[0], 60);

        // The buffer is kept for a size within 64 KB of it, made afresh
        // for one 72000 bytes smaller.
        DWORD size = 0;
        const BYTE* buffer = source.p->GetPixelBuffer(&size);
        EXPECT_EQ(size, 2400u * 600);
        Render(source.p, 0, 800, 600, &hr);
        EXPECT_EQ(source.p->GetPixelBuffer(nullptr), buffer);
        Render(source.p, 0, 800, 590, &hr);
        ASSERT_EQ(hr, S_OK);
        EXPECT_EQ(source.p->GetPixelBuffer(&size), buffer);
        EXPECT_EQ(size, 2400u * 600);
        Render(source.p, 0, 800, 570, &hr);
        ASSERT_EQ(hr, S_OK);
        source.p->GetPixelBuffer(&size);
        EXPECT_EQ(size, 2400u * 570) << "a new buffer of exactly the rows' size";

        // Sizes whose buffer cannot be had are refused, not overflowed.
        BYTE small[16];
        EXPECT_EQ(source.p->RenderItem(0, 0, 600, small), E_FAIL);
        EXPECT_EQ(source.p->RenderItem(0, 800, -1, small), E_FAIL);
        EXPECT_EQ(source.p->RenderItem(0, 0x40000000, 4, small), E_FAIL);
        EXPECT_EQ(source.p->RenderItem(0, 30000, 30000, small), E_FAIL);
        EXPECT_EQ(source.p->RenderItem(0, 800, 600, nullptr), E_FAIL);
    }
    {
        // 1 x 2: rows of 4 bytes, the picture's second row (blue) written
        // first, blue-green-red, the padding untouched.
        ShowDocument doc(dir, 800, 600);
        ASSERT_TRUE(doc.handle()) << snvGetLastError();
        SourceRef source;
        source.p->SetDocument(doc.handle());
        source.p->AddItem("", 3, 0, 2, 0);
        std::vector<BYTE> out = Render(source.p, 0, 1, 2, &hr);
        ASSERT_EQ(hr, S_OK);
        // Each pixel is the average over its half (and a little of the
        // other, as the filter reaches over the edge).
        EXPECT_GT(out[0], 180) << "row 0: the picture's blue bottom";
        EXPECT_LT(out[2], 80);
        EXPECT_LT(out[4], 80) << "row 1: its red top";
        EXPECT_GT(out[6], 180);
        EXPECT_EQ(out[1], out[5]) << "green stays where it is";
        EXPECT_EQ(out[3], 0xCD);
        EXPECT_EQ(out[7], 0xCD);
    }
    {
        // 1024 x 768 is resized to the size asked for, and looks as the
        // slide drawn at that size does.
        ShowDocument large(dir, 1024, 768);
        ShowDocument exact(dir, 800, 600);
        SourceRef source;
        source.p->SetDocument(large.handle());
        source.p->AddItem("", 3, 0, 2, 0);
        std::vector<BYTE> out = Render(source.p, 0, 800, 600, &hr);
        ASSERT_EQ(hr, S_OK);
        EXPECT_GT(Psnr(out, exact.Dib(0)), 30.0);
    }
}

}  // namespace
