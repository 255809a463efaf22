// Names, source paths and paths of layout items, on a layout of the engine.
#include "DataDiscWorld.h"

#include "LayoutItemNames.h"

using namespace datadisc;

namespace {

// Checks how the text of a layout item is chosen from its record, then how items are found and
// named in a real layout. The first test fills records by hand and needs no engine. The second
// opens a session, builds the folders A and B with one file inside, and asks for paths, children,
// parents and source files. Interface pointers received on the way carry references that the test
// has to release.
class LayoutItemNamesTest : public DataDiscWorld {};

// The caller owns the returned reference and must release it. A null item, or one that is no
// folder, gives null.
ILayoutFolder* Folder(IUnknown* item) {
    ILayoutFolder* folder = nullptr;
    if (item) item->QueryInterface(IID_ILayoutFolder, (void**)&folder);
    return folder;
}

TEST_F(LayoutItemNamesTest, TextsOfRecords) {
    LAYOUT_ITEM_INFO info = {};
    info.pszName = "ansi";
    info.pwszName = L"Wide Name";
    info.pszSourceFile = "file.txt";
    char text[64];
    // Kind 0 takes the wide name unless ANSI is forced, and kind 1 takes the source file, joined
    // to its folder if there is one. The other kinds give an empty text for this plain record. The
    // maximum includes the terminator, so 5 cuts "Wide Name" to "Wide".
    struct Case {
        const char* folder;
        BOOL ansiOnly;
        int kind;
        int max;
        const char* expected;
    } const cases[] = {
        {nullptr, FALSE, 0, 64, "Wide Name"},
        {nullptr, TRUE, 0, 64, "ansi"},
        {nullptr, FALSE, 0, 5, "Wide"},
        {nullptr, FALSE, 1, 64, "file.txt"},
        {"C:\\src", FALSE, 1, 64, "C:\\src\\file.txt"},
        {nullptr, FALSE, 2, 64, ""},
        {nullptr, FALSE, 7, 64, ""},
    };
    for (const Case& c : cases) {
        info.pszSourceFolder = c.folder;
        gfnGetItemInfoText(&info, text, c.max, c.ansiOnly, c.kind);
        EXPECT_STREQ(c.expected, text) << c.kind << " " << c.max;
    }
    LAYOUT_ITEM_INFO_EX ex = {};
    ex.info = info;
    // The last row left the source folder null, so the file name alone is enough to count as a
    // source.
    EXPECT_TRUE(gfnItemInfoHasSource(&ex));
    ex.info.pszSourceFile = ex.info.pszSourceFolder = nullptr;
    EXPECT_FALSE(gfnItemInfoHasSource(&ex));
    // With file and folder both gone, the alternative name alone makes the record count as having
    // a source, and kind 2 reads it from the extended record.
    ex.pwszAltName = L"Docs\\old.txt";
    EXPECT_TRUE(gfnItemInfoHasSource(&ex));
    CString alt;
    gfnGetItemInfoStringEx(&ex, &alt, FALSE, 2);
    EXPECT_STREQ("Docs\\old.txt", alt);
    EXPECT_STREQ("name.txt", gfnFindFileNamePart("C:\\a\\name.txt"));
    // A path without a backslash gives null and not the whole string, so callers have to handle
    // bare names themselves.
    EXPECT_EQ(nullptr, gfnFindFileNamePart("name.txt"));
}

TEST_F(LayoutItemNamesTest, PathsAndLookupsInALayout) {
    ASSERT_EQ(S_OK, World({}));
    CDiscLayoutSession session;
    ASSERT_EQ(S_OK, session.Create(0, TRUE, FALSE, FALSE, FALSE));
    ILayoutFolder* root = nullptr;
    ASSERT_EQ(S_OK, session.GetRootFolder(&root));
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    ASSERT_EQ(S_OK, root->AddFolder("A", nullptr, nullptr, nullptr, &a));
    ILayoutFolder* fa = Folder(a);
    // B gets only a wide name while A got only an ANSI one, so the path below has to join names
    // from both kinds.
    ASSERT_EQ(S_OK, fa->AddFolder(nullptr, L"B", nullptr, nullptr, &b));
    ILayoutFolder* fb = Folder(b);
    const std::string source = dir.writeFile("Src Folder\\Data.txt", "data");
    ASSERT_EQ(S_OK, fb->AddFile(source.c_str(), nullptr, nullptr, nullptr, nullptr));

    CString path;
    EXPECT_TRUE(gfnGetLayoutItemPath(b, &path, FALSE));
    EXPECT_STREQ("A\\B\\", path);
    // The root adds no component of its own, which is why its path is empty and B's path starts
    // with A.
    EXPECT_TRUE(gfnGetLayoutItemPath(root, &path, FALSE));
    EXPECT_STREQ("", path);

    IUnknown* found = gfnFindLayoutItem(root, "a\\\\b", FALSE);
    ILayoutFolder* foundFolder = Folder(found);
    EXPECT_EQ(fb, foundFolder) << "components are matched without regard to case; empty ones are skipped";
    if (foundFolder) foundFolder->Release();
    if (found) found->Release();
    IUnknown* self = gfnFindLayoutItem(root, "", FALSE);
    EXPECT_NE(nullptr, self);
    if (self) self->Release();
    EXPECT_EQ(nullptr, gfnFindLayoutItem(root, "A\\C", FALSE));
    EXPECT_EQ(nullptr, gfnFindLayoutItem(root, nullptr, FALSE));

    int index = -1;
    EXPECT_TRUE(gfnFindLayoutChild(fb, "DATA.TXT", FALSE, &index));
    EXPECT_EQ(0, index);
    EXPECT_FALSE(gfnFindLayoutChild(fb, "other", FALSE, &index));
    EXPECT_EQ(-1, index);
    IUnknown* parent = nullptr;
    EXPECT_EQ(0, gfnGetLayoutItemIndex(b, &parent));
    EXPECT_EQ(fa, Folder(parent));
    // Folder(parent) took one more reference on the object fa points to, and this gives it back
    // through the equal pointer. The reference fa has held since it was obtained is released at
    // the end.
    fa->Release();
    parent->Release();
    // The root has no parent to be counted in, so its index is -1; the parent argument may be
    // null.
    EXPECT_EQ(-1, gfnGetLayoutItemIndex(root, nullptr));
    EXPECT_TRUE(gfnIsLayoutDescendant(b, root));
    EXPECT_FALSE(gfnIsLayoutDescendant(root, b));

    LAYOUT_ITEM_INFO info = {};
    ASSERT_EQ(S_OK, fb->GetItemInfo(0, &info));
    CString text;
    gfnGetItemInfoString(&info, &text, FALSE, LAYOUT_TEXT_SOURCE);
    EXPECT_STRCASEEQ(source.c_str(), text);
    CString upper = source.c_str();
    // Source files are compared without regard to case, as the upper-case path must still be
    // found.
    upper.MakeUpper();
    EXPECT_TRUE(gfnLayoutHasSourceFile(root, upper));
    BOOL has = FALSE;
    EXPECT_EQ(S_OK, session.HasSourceFile(source.c_str(), &has));
    EXPECT_TRUE(has);
    EXPECT_FALSE(gfnLayoutHasSourceFile(root, dir.file("Src Folder\\Other.txt").c_str()));

    fb->Release();
    fa->Release();
    b->Release();
    a->Release();
    root->Release();
}

}  // namespace
