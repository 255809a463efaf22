// The explorer's clipboard block and the OLE data source and data object it
// travels in: the block's exact form, a round trip through the system
// clipboard, delayed rendering, and blocks that lie about their size.
#include <gtest/gtest.h>

#include "LayoutClipData.h"
#include "afx/COleDataObject.h"
#include "afx/COleDataSource.h"

namespace {

struct Names : CStringArray {
    Names(std::initializer_list<const char*> list) {
        for (const char* n : list) Add(n);
    }
};

// Windows hands out the same id to whoever registers this name during a session, so the id is
// looked up at run time and never written as a constant.
const CLIPFORMAT kLayoutFormat = (CLIPFORMAT)::RegisterClipboardFormatA("Talix Pyrelle Data Disc");

}  // namespace

TEST(LayoutClipboard, CutBlockHoldsPathAndNamesWhereReadersLook) {
    // The numbers below follow from this input. After the 24-byte header come the path with its
    // zero (8 + 1 = 9 bytes) and then the names, each with its own zero. "a.txt" therefore starts
    // at 24 + 9 = 33, "Sub" at 33 + 6 = 39 and "b c" at 39 + 4 = 43, and the block ends at 47.
    HGLOBAL block = gfnMakeLayoutClipData(0x1234, LAYOUT_CLIP_CUT, "Docs\\Old", Names({"a.txt", "Sub", "b c"}));
    ASSERT_TRUE(block);
    EXPECT_EQ(24u + 9 + 5 + 3 + 3 + 3, ::GlobalSize(block));
    const auto* head = (const LAYOUT_CLIP_DATA*)::GlobalLock(block);
    EXPECT_EQ(24u, head->cbHeader);
    EXPECT_EQ(0x1234u, head->dwStamp);
    EXPECT_EQ(2u, head->nOperation);
    EXPECT_EQ(3u, head->nCount);
    const char* bytes = (const char*)head;
    EXPECT_STREQ("Docs\\Old", bytes + 24);
    EXPECT_STREQ("a.txt", bytes + 33);
    EXPECT_STREQ("b c", bytes + 43);
    ::GlobalUnlock(block);

    LayoutClipContent content;
    ASSERT_TRUE(gfnReadLayoutClipData(block, &content));
    EXPECT_EQ("Docs\\Old", std::string(content.strFolderPath));
    ASSERT_EQ(3, content.names.GetSize());
    EXPECT_EQ("Sub", std::string(content.names[1]));
    ::GlobalFree(block);
}

TEST(LayoutClipboard, BlocksThatDoNotHoldWhatTheySayAreRefused) {
    LayoutClipContent content;
    // More names counted than the block holds.
    HGLOBAL block = gfnMakeLayoutClipData(1, LAYOUT_CLIP_COPY, "", Names({"x"}));
    ((LAYOUT_CLIP_DATA*)::GlobalLock(block))->nCount = 5;
    ::GlobalUnlock(block);
    // The block is 24 + 1 + 2 = 27 bytes long, so a second name would begin right at its end. The
    // reader has to stop at the block's real size, whatever nCount says.
    EXPECT_FALSE(gfnReadLayoutClipData(block, &content));
    ::GlobalFree(block);
    // Shorter than a header.
    block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 10);
    EXPECT_FALSE(gfnReadLayoutClipData(block, &content));
    ::GlobalFree(block);
    // A path without its end.
    block = ::GlobalAlloc(GMEM_MOVEABLE, 30);
    auto* head = (LAYOUT_CLIP_DATA*)::GlobalLock(block);
    *head = {24, 1, 1, 0, 0, 0};
    // The six letters fill bytes 24 to 29, the last of the block, so no zero ends the path.
    // Looking for one without a bound would run past the allocation.
    memset(head + 1, 'A', 6);
    ::GlobalUnlock(block);
    EXPECT_FALSE(gfnReadLayoutClipData(block, &content));
    ::GlobalFree(block);
}

TEST(LayoutClipboard, BlockTravelsThroughTheSystemClipboard) {
    auto* source = new COleDataSource;
    // The test neither frees this block nor deletes the source. The handle that GetGlobalData
    // returns further down is a different matter: the test frees that one itself.
    source->CacheGlobalData(kLayoutFormat, gfnMakeLayoutClipData(77, LAYOUT_CLIP_COPY, "A\\", Names({"n1", "n2"})));
    ASSERT_TRUE(source->SetClipboard());

    COleDataObject reader;
    ASSERT_TRUE(reader.AttachClipboard());
    EXPECT_TRUE(reader.IsDataAvailable(kLayoutFormat));
    EXPECT_FALSE(reader.IsDataAvailable(CF_HDROP));
    HGLOBAL copy = reader.GetGlobalData(kLayoutFormat);
    ASSERT_TRUE(copy);
    LayoutClipContent content;
    ASSERT_TRUE(gfnReadLayoutClipData(copy, &content));
    EXPECT_EQ(77u, content.dwStamp);
    EXPECT_EQ(2, content.names.GetSize());
    ::GlobalFree(copy);
    // Lets go of the first data object, so that the second AttachClipboard below starts afresh and
    // sees the new contents.
    reader.Release();

    // Another program's text replaces it.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // Three bytes take "hi" and its zero. Once SetClipboardData has accepted the handle it belongs
    // to the system, so it is not freed here.
    HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, 3);
    memcpy(::GlobalLock(text), "hi", 3);
    ::GlobalUnlock(text);
    ::SetClipboardData(CF_TEXT, text);
    ::CloseClipboard();
    ASSERT_TRUE(reader.AttachClipboard());
    EXPECT_FALSE(reader.IsDataAvailable(kLayoutFormat));
}

namespace {

// Makes its block only when asked and counts each time through a pointer to the test's own
// variable, so the count can be read without keeping hold of the source.
class CountingSource : public COleDataSource {
public:
    explicit CountingSource(int* renders) : m_renders(renders) {}

protected:
    BOOL OnRenderGlobalData(LPFORMATETC fmt, HGLOBAL* out) override {
        // Other formats are turned down before the count goes up, so a query for them cannot pass
        // for a render.
        if (fmt->cfFormat != kLayoutFormat) return FALSE;
        ++*m_renders;
        *out = gfnMakeLayoutClipData(5, LAYOUT_CLIP_DRAG, "R", CStringArray());
        return *out != NULL;
    }
    int* m_renders;
};

}  // namespace

TEST(LayoutClipboard, DelayedDataIsMadeWhenAReaderAsks) {
    int renders = 0;
    {
        auto* source = new CountingSource(&renders);
        source->DelayRenderData(kLayoutFormat);
        ASSERT_TRUE(source->SetClipboard());
    }
    // Putting the source on the clipboard only promises the format; no block has been made yet.
    EXPECT_EQ(0, renders);
    COleDataObject reader;
    ASSERT_TRUE(reader.AttachClipboard());
    HGLOBAL copy = reader.GetGlobalData(kLayoutFormat);
    ASSERT_TRUE(copy);
    // Only a lower bound, as one read may ask the source more than once.
    EXPECT_GE(renders, 1);
    LayoutClipContent content;
    EXPECT_TRUE(gfnReadLayoutClipData(copy, &content));
    EXPECT_EQ("R", std::string(content.strFolderPath));
    ::GlobalFree(copy);
    // Flushing leaves plain data on the clipboard and lets the source go, so that nothing renders
    // later into `renders`, which ends with this test.
    COleDataSource::FlushClipboard();
}
