// The layout folder interface as the explorer and the add workers use it:
// adding, reading item records, object identity, parents, renaming,
// removing, moving and copying.

#include "ImageTestSupport.h"

#include <thread>

namespace enginetest {
namespace {

// Gives each test an empty layout in an image bound to no recorder, and a folder for source files.
// A failed ASSERT in SetUp keeps the test body from running, so tests may use root unchecked.
// Members are destroyed in reverse order, so root and image are let go before the source folder
// and the world.
class LayoutFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.write();
        image = create<IFileDiscImage>(CLSID_EngineFileDiscImage, IID_IFileDiscImage);
        ASSERT_TRUE(image);
        ASSERT_EQ(S_OK, image->Bind(nullptr));
        ASSERT_EQ(S_OK, image->GetRoot(root.out()));
    }
    testkit::EngineWorld world;
    testkit::TempDir src;
    Ptr<IFileDiscImage> image;
    Ptr<ILayoutFolder> root;
};

TEST_F(LayoutFolderTest, ItemsKeepTheirNamesSourcesSizesAndIdentity) {
    std::string path = src.writeFile("docs\\report.txt", "twelve bytes");
    Ptr<IUnknown> folderUnk;
    // Preset to a value that is no index, so the 0 expected below must have been written by the
    // call.
    int index = -1;
    LAYOUT_ITEM_INFO info;
    ASSERT_EQ(S_OK, root->AddFolder(nullptr, L"Docs", &index, &info, folderUnk.out()));
    EXPECT_EQ(0, index);
    EXPECT_EQ(LAYOUT_KIND_FOLDER, info.dwKind);
    auto folder = query<ILayoutFolder>(folderUnk.get(), IID_ILayoutFolder);
    ASSERT_TRUE(folder);
    // With both names null the item takes the name of its source file.
    ASSERT_EQ(S_OK, folder->AddFile(path.c_str(), nullptr, nullptr, &index, &info));
    EXPECT_EQ(LAYOUT_KIND_FILE, info.dwKind);
    EXPECT_STREQ("report.txt", info.pszName);
    EXPECT_STREQ(L"report.txt", info.pwszName);
    // The source folder is reported without a trailing backslash.
    EXPECT_EQ(src.file("docs"), info.pszSourceFolder);
    EXPECT_STREQ("report.txt", info.pszSourceFile);
    EXPECT_EQ(12u, info.qwSize);
    EXPECT_NE(0, info.wYear);
    // A wide name wins over the ANSI one.
    ASSERT_EQ(S_OK, folder->AddFile(path.c_str(), "other.txt", L"Wide name.txt", nullptr, nullptr));
    int count = 0;
    ASSERT_EQ(S_OK, folder->GetCount(&count));
    EXPECT_EQ(2, count);
    // One source file may be added twice under different names; the second item stands at index 1.
    ASSERT_EQ(S_OK, folder->GetItemInfo(1, &info));
    EXPECT_STREQ(L"Wide name.txt", info.pwszName);

    // One object per item; parents lead back to the root, which has none.
    Ptr<IUnknown> again, file, parent, top;
    ASSERT_EQ(S_OK, root->GetItem(0, again.out()));
    // COM identity is judged by comparing IUnknown pointers, which is why the items are kept as
    // Ptr<IUnknown>.
    EXPECT_EQ(folderUnk.get(), again.get());
    ASSERT_EQ(S_OK, folder->GetItem(0, file.out()));
    // Files answer the folder interface too; it is the way to ask them for their parent.
    auto fileFace = query<ILayoutFolder>(file.get(), IID_ILayoutFolder);
    ASSERT_EQ(S_OK, fileFace->GetParent(parent.out()));
    EXPECT_EQ(folderUnk.get(), parent.get());
    ASSERT_EQ(S_OK, folder->GetParent(top.out()));
    EXPECT_EQ(static_cast<IUnknown*>(root.get()), top.get());
    Ptr<IUnknown> none;
    // S_FALSE is a success code, so SUCCEEDED alone does not tell the root from other items; the
    // pointer stays null.
    EXPECT_EQ(S_FALSE, root->GetParent(none.out()));
    EXPECT_FALSE(none);
    // A file has no children and takes none.
    EXPECT_EQ(S_OK, fileFace->GetCount(&count));
    EXPECT_EQ(0, count);
    EXPECT_FAILED(fileFace->AddFolder(nullptr, L"x", nullptr, nullptr, nullptr));
}

TEST_F(LayoutFolderTest, NamesTheLayoutCannotHoldAreRefused) {
    std::string path = src.writeFile("a.txt", "a");
    ASSERT_EQ(S_OK, root->AddFile(path.c_str(), nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(S_OK, root->AddFolder(nullptr, L"Folder", nullptr, nullptr, nullptr));
    for (const wchar_t* bad : {L"", L"a/b", L"a\\b", L"what?"})
        EXPECT_EQ(ENGINE_E_NAME_REFUSED, root->AddFolder(nullptr, bad, nullptr, nullptr, nullptr)) << bad;
    // Item 0 is a.txt and item 1 is Folder. Names clash without regard to case, so FOLDER is
    // taken.
    EXPECT_EQ(ENGINE_E_NAME_REFUSED, root->RenameChild(0, "FOLDER", nullptr));
    EXPECT_EQ(ENGINE_E_NAME_REFUSED, root->RenameChild(0, "x:y", nullptr));
    EXPECT_EQ(ENGINE_E_SOURCE_UNREADABLE, root->AddFile(src.file("missing.txt").c_str(), nullptr, nullptr, nullptr,
                                                       nullptr));
    // The refused renames have left the item at index 0, where it still takes a valid name.
    ASSERT_EQ(S_OK, root->RenameChild(0, "b.txt", nullptr));
    LAYOUT_ITEM_INFO info;
    ASSERT_EQ(S_OK, root->GetItemInfo(0, &info));
    EXPECT_STREQ("b.txt", info.pszName);
    // Index 2 is the first past the end, which also shows that none of the refused names was
    // added.
    EXPECT_EQ(E_INVALIDARG, root->GetItemInfo(2, &info));
}

// A folder asked for under a name the folder holds already: the folder of
// that name is handed back to be used; a file of that name is described and
// not handed back.  Nothing new is added either way.
TEST_F(LayoutFolderTest, ExistingNamesAnswerWithTheItemThere) {
    std::string path = src.writeFile("a.txt", "a");
    Ptr<IUnknown> made;
    ASSERT_EQ(S_OK, root->AddFile(path.c_str(), nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(S_OK, root->AddFolder("Folder", nullptr, nullptr, nullptr, made.out()));
    struct Case {
        const char* name;
        DWORD kind;
        int index;
        bool handedBack;
    } const cases[] = {{"FOLDER", LAYOUT_KIND_FOLDER, 1, true}, {"A.TXT", LAYOUT_KIND_FILE, 0, false}};
    for (const Case& c : cases) {
        LAYOUT_ITEM_INFO info = {};
        info.dwKind = LAYOUT_KIND_FOLDER;  // as callers ask for a folder
        int index = -1;
        Ptr<IUnknown> existing;
        // S_FALSE comes back for a folder and for a file alike, so a caller has to look at dwKind
        // or the returned pointer before using the item as a folder. The names differ from the
        // stored ones in case only and are still found.
        EXPECT_EQ(S_FALSE, root->AddFolder(c.name, nullptr, &index, &info, existing.out())) << c.name;
        EXPECT_EQ(c.kind, info.dwKind) << c.name;
        EXPECT_EQ(c.index, index) << c.name;
        // The folder handed back must be the very object made above, not a second one for the same
        // item.
        EXPECT_EQ(c.handedBack ? made.get() : nullptr, existing.get()) << c.name;
    }
    int count = 0;
    ASSERT_EQ(S_OK, root->GetCount(&count));
    EXPECT_EQ(2, count);
}

// Any item leads to its layout's root; the root answers itself.
TEST_F(LayoutFolderTest, RootFolderIsFoundFromAnyItem) {
    std::string path = src.writeFile("deep.txt", "d");
    Ptr<IUnknown> a, b, file, fromFile, fromRoot;
    ASSERT_EQ(S_OK, root->AddFolder("A", nullptr, nullptr, nullptr, a.out()));
    auto outer = query<ILayoutFolder>(a.get(), IID_ILayoutFolder);
    ASSERT_EQ(S_OK, outer->AddFolder("B", nullptr, nullptr, nullptr, b.out()));
    auto inner = query<ILayoutFolder>(b.get(), IID_ILayoutFolder);
    ASSERT_EQ(S_OK, inner->AddFile(path.c_str(), nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(S_OK, inner->GetItem(0, file.out()));
    // Asked from A\B\deep.txt, three levels down, so answering with the direct parent would not
    // pass.
    ASSERT_EQ(S_OK, query<ILayoutFolder>(file.get(), IID_ILayoutFolder)->GetRootFolder(fromFile.out()));
    EXPECT_EQ(static_cast<IUnknown*>(root.get()), fromFile.get());
    ASSERT_EQ(S_OK, root->GetRootFolder(fromRoot.out()));
    EXPECT_EQ(static_cast<IUnknown*>(root.get()), fromRoot.get());
    EXPECT_EQ(E_POINTER, root->GetRootFolder(nullptr));
}

// The indexes below follow from this start: the root holds A (0) and B (1), and A holds C (0) and
// f.bin (1). Each later step relies on what the earlier ones left, so the order of the calls
// matters.
TEST_F(LayoutFolderTest, RemoveMoveAndCopyKeepTheTreeSound) {
    std::string path = src.writeFile("f.bin", "data");
    Ptr<IUnknown> aUnk, bUnk, cUnk;
    ASSERT_EQ(S_OK, root->AddFolder(nullptr, L"A", nullptr, nullptr, aUnk.out()));
    ASSERT_EQ(S_OK, root->AddFolder(nullptr, L"B", nullptr, nullptr, bUnk.out()));
    auto a = query<ILayoutFolder>(aUnk.get(), IID_ILayoutFolder);
    auto b = query<ILayoutFolder>(bUnk.get(), IID_ILayoutFolder);
    ASSERT_EQ(S_OK, a->AddFolder(nullptr, L"C", nullptr, nullptr, cUnk.out()));
    ASSERT_EQ(S_OK, a->AddFile(path.c_str(), nullptr, nullptr, nullptr, nullptr));

    // A folder cannot go into itself or below itself.
    EXPECT_EQ(ENGINE_E_INSIDE_ITSELF, root->MoveChild(0, aUnk.get()));
    EXPECT_EQ(ENGINE_E_INSIDE_ITSELF, root->MoveChild(0, cUnk.get()));
    // Copying into its own subtree is refused as well, but with a code of its own.
    EXPECT_EQ(ENGINE_E_COPY_INSIDE_ITSELF, root->CopyChild(0, cUnk.get()));

    ASSERT_EQ(S_OK, root->CopyChild(0, bUnk.get()));  // B\A\C, B\A\f.bin
    Ptr<IUnknown> file, parent;
    // Fetched before the move, so that the same object can be asked for its new parent afterwards.
    ASSERT_EQ(S_OK, a->GetItem(1, file.out()));
    ASSERT_EQ(S_OK, a->MoveChild(1, bUnk.get()));  // f.bin moves from A to B, keeping its object
    ASSERT_EQ(S_OK, query<ILayoutFolder>(file.get(), IID_ILayoutFolder)->GetParent(parent.out()));
    EXPECT_EQ(bUnk.get(), parent.get());
    int count = 0;
    a->GetCount(&count);
    EXPECT_EQ(1, count);
    // B now holds the copied A and the moved f.bin. The copy of f.bin inside B\A is a separate
    // item.
    b->GetCount(&count);
    EXPECT_EQ(2, count);
    // A name clash refuses the copy; the two folders are not merged.
    EXPECT_EQ(ENGINE_E_NAME_REFUSED, root->CopyChild(0, bUnk.get()));  // B holds an A already

    // A copy reaches another layout with names, sources and sizes; a move
    // does not leave its layout.
    auto other = create<IFileDiscImage>(CLSID_EngineFileDiscImage, IID_IFileDiscImage);
    Ptr<ILayoutFolder> otherRoot;
    ASSERT_EQ(S_OK, other->GetRoot(otherRoot.out()));
    ASSERT_EQ(S_OK, root->CopyChild(1, otherRoot.get()));  // B with A\C and f.bin
    // The copy left B in place at index 1, so this move names an existing item and is refused
    // because of its target.
    EXPECT_EQ(E_INVALIDARG, root->MoveChild(1, otherRoot.get()));
    Ptr<IUnknown> copiedB;
    ASSERT_EQ(S_OK, otherRoot->GetItem(0, copiedB.out()));
    LAYOUT_ITEM_INFO copied;
    // In the copied B the folder A is item 0 and f.bin item 1, as in the original.
    ASSERT_EQ(S_OK, query<ILayoutFolder>(copiedB.get(), IID_ILayoutFolder)->GetItemInfo(1, &copied));
    EXPECT_STREQ(L"f.bin", copied.pwszName);
    // src.file("") ends in a backslash and the reported folder does not, so one is added before
    // comparing.
    EXPECT_EQ(src.file(""), std::string(copied.pszSourceFolder) + "\\");
    EXPECT_EQ(4u, copied.qwSize);

    // Removing A takes C with it: the objects of the removed items stop working.
    auto c = query<ILayoutFolder>(cUnk.get(), IID_ILayoutFolder);
    ASSERT_EQ(S_OK, root->RemoveChild(0));
    // The pointers held here keep the object allocated, but its item is gone, so calls on it fail
    // instead of reaching freed memory.
    EXPECT_FAILED(c->GetCount(&count));
    root->GetCount(&count);
    EXPECT_EQ(1, count);
    LAYOUT_ITEM_INFO info;
    // B has moved up from index 1 to 0: indexes are positions and change when an earlier item is
    // removed.
    ASSERT_EQ(S_OK, root->GetItemInfo(0, &info));
    EXPECT_STREQ(L"B", info.pwszName);
}

TEST_F(LayoutFolderTest, DiskFolderComesWithEverythingBelowIt) {
    src.writeFile("tree\\one.txt", "1");
    src.writeFile("tree\\sub\\two.txt", "22");
    src.writeFile("tree\\sub\\deeper\\three.txt", "333");
    ASSERT_EQ(S_OK, root->AddDiskFolder(src.file("tree").c_str(), 0, 0, 0, 0, 0, 0));
    auto files = layoutFiles(root.get());
    // The keys start with tree, so the disk folder itself becomes an item and not just its
    // contents. The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((std::map<std::string, std::string>{{"tree\\one.txt", src.file("tree\\one.txt")},
                                                   {"tree\\sub\\two.txt", src.file("tree\\sub\\two.txt")},
                                                   {"tree\\sub\\deeper\\three.txt",
                                                    src.file("tree\\sub\\deeper\\three.txt")}}),
              files);
    EXPECT_EQ(ENGINE_E_SOURCE_UNREADABLE, root->AddDiskFolder(src.file("none").c_str(), 0, 0, 0, 0, 0, 0));
}

TEST_F(LayoutFolderTest, ExtractWritesTheChildFile) {
    std::string path = src.writeFile("in.txt", "extract me");
    ASSERT_EQ(S_OK, root->AddFile(path.c_str(), nullptr, nullptr, nullptr, nullptr));
    // A separate folder, so the file read back cannot be the source itself.
    testkit::TempDir out;
    ASSERT_EQ(S_OK, root->ExtractChild(0, out.path().c_str(), "copy.txt"));
    EXPECT_EQ("extract me", testkit::readFile(out.file("copy.txt")));
}

// Files of 4 GiB and more keep their 64-bit size, and the layout's size
// counts them whole.
TEST_F(LayoutFolderTest, LargeFilesKeepTheirSize) {
    // 5368709120 bytes; cut to 32 bits this would be 1073741824, so a truncated size cannot pass
    // for the right one.
    const ULONGLONG size = 5ull << 30;
    std::string path = src.file("large.bin");
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    LARGE_INTEGER at;
    at.QuadPart = (LONGLONG)size;
    // Moving the pointer and setting the end of the file gives it its size without writing 5 GiB
    // of data.
    SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
    ASSERT_TRUE(SetEndOfFile(h));
    // Closed before the file is added: the handle was opened with no sharing, and other opens
    // would fail while it is held.
    CloseHandle(h);
    LAYOUT_ITEM_INFO info;
    ASSERT_EQ(S_OK, root->AddFile(path.c_str(), nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(size, info.qwSize);
    // An ISO 9660 extent stores its length in 32 bits, so there a file this large needs more than
    // one extent, and the total must still count it whole.
    for (DWORD fs : {ENGINE_FS_ISO9660, ENGINE_FS_UDF200}) {
        image->SetFlags(fs);
        ULONGLONG bytes = 0;
        DWORD blocks = 0;
        ASSERT_EQ(S_OK, image->GetByteSize(0, -1, &bytes));
        ASSERT_EQ(S_OK, image->GetSize(0, &blocks, nullptr));
        // The image is larger than the file by its file system structures, which must stay under 1
        // MiB.
        EXPECT_GT(bytes, size);
        EXPECT_LT(bytes, size + (1 << 20));
        // The cast comes before the multiplication: over 2621440 blocks of 2048 bytes would
        // overflow 32 bits.
        EXPECT_EQ(bytes, (ULONGLONG)blocks * 2048);
    }
}

// Layouts are made on one thread and filled on others, as the add workers do.
TEST_F(LayoutFolderTest, WorkersFillOneLayoutAtOnce) {
    std::vector<std::string> paths;
    // The sources are written before any worker starts, so the threads share only the layout.
    for (int i = 0; i < 4; ++i) paths.push_back(src.writeFile("w" + std::to_string(i) + ".txt", "x"));
    std::vector<std::thread> workers;
    // Preset to a failure, so a worker that stored no result would be noticed. Each thread writes
    // its own element, so the vector needs no lock.
    std::vector<HRESULT> results(4, E_FAIL);
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            // COM is entered per thread, so every worker has to do this before it uses the
            // engine's objects.
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            Ptr<IUnknown> folder;
            std::wstring name = L"T" + std::to_wstring(t);
            HRESULT hr = root->AddFolder(nullptr, name.c_str(), nullptr, nullptr, folder.out());
            auto f = query<ILayoutFolder>(folder.get(), IID_ILayoutFolder);
            // The test of hr comes first: if the folder could not be made, f is empty and must not
            // be used. It also ends the loop at the first failed add.
            for (int i = 0; SUCCEEDED(hr) && i < 50; ++i) {
                // The same 50 names are used by all workers and do not clash, because each fills a
                // folder of its own.
                std::string n = "file" + std::to_string(i) + ".txt";
                hr = f->AddFile(paths[t].c_str(), n.c_str(), nullptr, nullptr, nullptr);
            }
            results[t] = hr;
            // Both pointers are released by hand because their destructors would run after
            // CoUninitialize.
            f.reset();
            folder.reset();
            CoUninitialize();
        });
    // The workers refer to locals of this test, so they must have ended before the results are
    // read and the locals go away.
    for (auto& w : workers) w.join();
    for (HRESULT hr : results) EXPECT_EQ(S_OK, hr);
    // 4 workers with 50 files each. The paths differ by folder, as in T0\file0.txt and
    // T1\file0.txt, so a lost item would lower the count.
    EXPECT_EQ(200u, layoutFiles(root.get()).size());
}

}  // namespace
}  // namespace enginetest
