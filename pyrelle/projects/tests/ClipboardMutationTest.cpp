// Seeded mutations of the explorer's clipboard block, read from bytes under
// guard pages: every case is refused or gives a path and exactly the names
// its count says, each one read from inside the block.
#include <gtest/gtest.h>

#include "LayoutClipData.h"
#include "testkit/mutation/MutationRun.h"

TEST(ClipboardMutation, MutatedLayoutBlocksAreRefusedOrReadWithinThemselves) {
    CStringArray names;
    for (const char* n : {"report.txt", "Sub folder", "\xC9t\xE9.doc", "x"}) names.Add(n);
    HGLOBAL block = gfnMakeLayoutClipData(0x5EED, LAYOUT_CLIP_CUT, "Docs\\Old", names);
    ASSERT_TRUE(block);
    const std::string original((const char*)::GlobalLock(block), ::GlobalSize(block));
    ::GlobalUnlock(block);
    ::GlobalFree(block);

    testkit::Mutator mutator(90);
    mutator.field(0, 4).field(8, 4).field(12, 4).field(16, 4).field(20, 4);
    testkit::MutationRun run;
    run.name = "layout-clip";
    run.cases = 300;
    run.run(original, mutator, [](const testkit::MutationCase& c) {
        LayoutClipContent content;
        if (!gfnReadLayoutClipBytes(c.data.data(), c.data.size(), &content)) return;
        const LAYOUT_CLIP_DATA* head = (const LAYOUT_CLIP_DATA*)c.data.data();
        ASSERT_EQ((INT_PTR)head->nCount, content.names.GetSize());
        size_t bytes = sizeof(LAYOUT_CLIP_DATA) + content.strFolderPath.GetLength() + 1;
        for (INT_PTR i = 0; i < content.names.GetSize(); ++i) bytes += content.names[i].GetLength() + 1;
        EXPECT_LE(bytes, c.data.size());
    });
}
