// Names longer than the disc's file systems can keep are refused by every
// operation that names an item, so nothing is cut on the disc unseen.
#include "ImageTestSupport.h"

namespace enginetest {
namespace {

TEST(LayoutNameLimit, LongestNamesFitAndLongerAreRefused) {
    testkit::EngineWorld world;
    world.write();
    testkit::TempDir src;
    auto image = create<IFileDiscImage>(CLSID_EngineFileDiscImage, IID_IFileDiscImage);
    ASSERT_TRUE(image);
    ASSERT_EQ(S_OK, image->Bind(nullptr));
    Ptr<ILayoutFolder> root;
    ASSERT_EQ(S_OK, image->GetRoot(root.out()));
    const std::string path = src.writeFile("f.txt", "x");
    ASSERT_EQ(S_OK, root->AddFile(path.c_str(), nullptr, nullptr, nullptr, nullptr));

    const std::wstring narrow254(254, L'a'), narrow255(255, L'a');
    // A single character that needs 16 bits halves the limit for the whole name: 126 + 1 = 127
    // characters are taken (127 * 2 = 254 bytes), 127 + 1 = 128 are refused, although both are far
    // shorter than narrow254.
    const std::wstring wide127 = std::wstring(126, L'a') + L"\x4E2D", wide128 = std::wstring(127, L'a') + L"\x4E2D";
    struct Case {
        const std::wstring* name;
        HRESULT expected;
    } const cases[] = {
        {&narrow254, S_OK}, {&narrow255, ENGINE_E_NAME_REFUSED}, {&wide127, S_OK}, {&wide128, ENGINE_E_NAME_REFUSED}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, root->RenameChild(0, nullptr, c.name->c_str())) << c.name->size();
        // Puts the source name back after an accepted rename, so that each case starts from the
        // same item.
        ASSERT_EQ(S_OK, root->RenameChild(0, "f.txt", nullptr));
        Ptr<IUnknown> folder;
        EXPECT_EQ(c.expected, root->AddFolder(nullptr, c.name->c_str(), nullptr, nullptr, folder.out()))
            << c.name->size();
        // Only an accepted folder was added. Removing the last child leaves the file alone at
        // index 0, which the next RenameChild relies on.
        if (c.expected == S_OK) {
            int count = 0;
            root->GetCount(&count);
            EXPECT_EQ(S_OK, root->RemoveChild(count - 1));
        }
    }
    // The name given along with a source file is held to the same limit, though the file's own
    // name is short.
    EXPECT_EQ(ENGINE_E_NAME_REFUSED, root->AddFile(path.c_str(), nullptr, narrow255.c_str(), nullptr, nullptr));
}

}  // namespace
}  // namespace enginetest
