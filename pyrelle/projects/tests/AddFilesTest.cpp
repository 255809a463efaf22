// Adding files and folders of the hard disk to a layout: drops of files and
// folders, name clashes and the answers that hold for a whole drop, the
// extension filter, large files, drive roots and folder imports that reuse
// or skip folders.  Nothing the layout held is lost on the way.
#include "ExplorerWorld.h"

#include "AddFilesWorkers.h"
#include "FolderImporter.h"
#include "LayoutReplace.h"
#include "Requests.h"
#include "explorer_ids.h"

#include <shlobj.h>

namespace {

class AddFiles : public ExplorerWorld {
protected:
    int Drop(const std::vector<std::string>& paths, ILayoutFolder* target, int allowLarge = 1) {
        HDROP drop = (HDROP)testkit::dropFiles(paths);
        ADD_DROP_REQUEST r = {};
        r.cbSize = sizeof r;
        r.hDrop = drop;
        r.pTargetFolder = target;
        r.nOption2 = allowLarge;
        r.nOption3 = 1;
        EXPECT_EQ(0u, gfnAddDroppedFilesThreadProc(&r));
        EXPECT_EQ(S_OK, r.hrResult);
        ::GlobalFree(drop);
        return r.nAdded;
    }
};

}  // namespace

TEST_F(AddFiles, DropOfFilesAndFoldersOnAFolder) {
    File("Live\\one.mp3");
    File("Live\\Set 1\\two.mp3");
    File("Live\\Set 1\\Deep\\three.mp3");
    File("Live\\Set 2\\four.mp3");
    const std::string loose = File("cover.jpg");
    ILayoutFolder* target = nullptr;
    ASSERT_EQ(S_OK, root->AddFolder("Music", nullptr, nullptr, nullptr, (IUnknown**)&target));

    EXPECT_EQ(1, Drop({dir.file("src\\Live"), loose}, target));
    EXPECT_EQ("Live/ cover.jpg", Names(target));
    ILayoutFolder* live = Folder("Music\\Live");
    EXPECT_EQ("one.mp3 Set 1/ Set 2/", Names(live));
    ILayoutFolder* deep = Folder("Music\\Live\\Set 1\\Deep");
    EXPECT_EQ("three.mp3", Names(deep));
    EXPECT_TRUE(asked.empty());

    // Files alone report 2; a path that went missing is shown and the rest
    // still added.
    EXPECT_EQ(2, Drop({dir.file("src\\gone.txt"), File("x.txt")}, target));
    EXPECT_EQ(1u, Messages().size());
    EXPECT_NE(std::string::npos, Messages()[0].find("gone.txt"));
    EXPECT_EQ("Live/ cover.jpg x.txt", Names(target));
    live->Release();
    deep->Release();
    target->Release();
}

TEST_F(AddFiles, ClashingNamesAskAndTheAnswersHoldForTheDrop) {
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        files.push_back(File("new\\" + name, 20));
        ASSERT_EQ(S_OK, root->AddFile(File("old\\" + name, 5).c_str(), nullptr, nullptr, nullptr, nullptr));
    }
    // Replace all at the first clash: the others are replaced unasked.
    answers = {LAYOUT_ANSWER_REPLACE_ALL};
    EXPECT_EQ(2, Drop(files, root));
    EXPECT_EQ(std::vector<std::string>{"file:f0.txt"}, asked);
    EXPECT_EQ("f0.txt f1.txt f2.txt f3.txt", Names(root));
    LAYOUT_ITEM_INFO info = {};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(S_OK, root->GetItemInfo(i, &info));
        EXPECT_EQ(20u, info.qwSize) << i;
    }
    // Skip, then stop: the drop ends after the second file.
    asked.clear();
    answers = {LAYOUT_ANSWER_SKIP, LAYOUT_ANSWER_STOP};
    EXPECT_EQ(0, Drop(files, root));
    EXPECT_EQ(2u, asked.size());
}

TEST_F(AddFiles, FileReplacesAFolderOfItsNameOnlyWhenAnswered) {
    IUnknown* folder = nullptr;
    ASSERT_EQ(S_OK, root->AddFolder("Notes", nullptr, nullptr, nullptr, &folder));
    ((ILayoutFolder*)folder)->AddFile(File("inside.txt").c_str(), nullptr, nullptr, nullptr, nullptr);
    folder->Release();
    const std::string notes = File("plain\\Notes", 7);
    answers = {LAYOUT_ANSWER_SKIP};
    EXPECT_EQ(0, Drop({notes}, root));
    EXPECT_EQ("Notes/", Names(root));
    answers = {LAYOUT_ANSWER_REPLACE};
    EXPECT_EQ(2, Drop({notes}, root));
    EXPECT_EQ("Notes", Names(root));
}

TEST_F(AddFiles, ReplacedItemSurvivesWhenTheNewOneCannotGoIn) {
    ASSERT_EQ(S_OK, root->AddFile(File("keep.txt", 3).c_str(), nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(S_OK, root->AddFile(File("other.txt", 3).c_str(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(E_FAIL, gfnReplaceLayoutChild(root, 0, [] { return E_FAIL; }));
    EXPECT_EQ("keep.txt other.txt", Names(root));
    LAYOUT_ITEM_INFO info = {};
    ASSERT_EQ(S_OK, root->GetItemInfo(0, &info));
    EXPECT_STREQ("keep.txt", info.pszName);
    // Through the add: the source vanishes between the check and the add.
    const std::string path = File("new\\keep.txt", 9);
    EXPECT_EQ(S_OK, gfnReplaceLayoutChild(root, 0, [&] {
                  return root->AddFile(path.c_str(), nullptr, nullptr, nullptr, nullptr);
              }));
    EXPECT_EQ("other.txt keep.txt", Names(root));
    ASSERT_EQ(S_OK, root->GetItemInfo(1, &info));
    EXPECT_EQ(9u, info.qwSize);
}

TEST_F(AddFiles, FilterDriveRootsAndLargeFiles) {
    CExtFilter any(1);
    EXPECT_EQ(1, any.Match("C:\\a\\noext"));
    CExtFilter mp3(1);
    mp3.AddExt(".MP3");
    EXPECT_EQ(1, mp3.Match("C:\\a\\song.mp3"));
    EXPECT_EQ(0, mp3.Match("C:\\a.mp3\\noext"));
    EXPECT_EQ(0, mp3.Match("C:\\a\\song.wav"));
    EXPECT_EQ(0, mp3.Match(""));

    // An MP3 import of mixed files: one question per refused file until
    // "skip such" is answered.
    File("mix\\a.mp3");
    File("mix\\b.wav");
    File("mix\\c.wav");
    File("mix\\d.wav");
    File("mix\\e.Mp3");
    CStringArray exts;
    exts.Add(".MP3");
    CAddPromptState state = {};
    answers = {LAYOUT_ANSWER_SKIP_THIS, LAYOUT_ANSWER_SKIP_SUCH};
    void* top = nullptr;
    EXPECT_EQ(S_OK, gfnAddFolderToLayout(dir.file("src\\mix").c_str(), root, 0, 1, &state, 1, &exts, nullptr, &top));
    EXPECT_EQ(2u, asked.size());
    ILayoutFolder* mix = Folder("mix");
    ASSERT_TRUE(top);
    EXPECT_TRUE(gfnIsLayoutDescendant(mix, root));
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    ((IUnknown*)top)->QueryInterface(IID_IUnknown, (void**)&a);
    mix->QueryInterface(IID_IUnknown, (void**)&b);
    EXPECT_EQ(a, b);
    a->Release();
    b->Release();
    ((IUnknown*)top)->Release();
    EXPECT_EQ("a.mp3 e.Mp3", Names(mix));
    mix->Release();

    // A drive root is never added whole.
    state = {};
    EXPECT_EQ(E_FAIL, gfnAddFolderToLayout("C:\\", root, 0, 1, &state, 1, nullptr, nullptr, nullptr));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_NE(std::string::npos, Messages()[0].find("C:\\"));

    // A file of 4 GiB: refused without the add option, added with it.
    const std::string big = dir.file("src\\big.bin");
    HANDLE h = ::CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    LARGE_INTEGER at;
    at.QuadPart = 4LL << 30;
    ::SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
    ::SetEndOfFile(h);
    ::CloseHandle(h);
    EXPECT_EQ(0, Drop({big}, root, 0));
    EXPECT_EQ(2u, Messages().size());
    EXPECT_EQ(2, Drop({big}, root, 1));
    ::DeleteFileA(big.c_str());
}

TEST_F(AddFiles, ImportReusesOrSkipsExistingFolders) {
    File("Live\\a.txt");
    File("Live\\Sub\\b.txt");
    File("Live\\Sub\\Deeper\\c.txt");
    const std::string live = dir.file("src\\Live");
    CAddPromptState state = {};
    ASSERT_EQ(S_OK, gfnAddFolderToLayout(live.c_str(), root, 0, 1, &state, 1, nullptr, nullptr, nullptr));
    // Again, skipping Live: nothing below it is asked or touched.
    File("Live\\new.txt");
    answers = {LAYOUT_ANSWER_SKIP};
    state = {};
    gfnAddFolderToLayout(live.c_str(), root, 0, 1, &state, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::vector<std::string>{"exists:Live"}, asked);
    ILayoutFolder* folder = Folder("Live");
    EXPECT_EQ("a.txt Sub/", Names(folder));
    // Reuse all: later folders and files are reused and replaced unasked.
    asked.clear();
    answers = {LAYOUT_ANSWER_REPLACE_ALL};
    state = {};
    ASSERT_EQ(S_OK, gfnAddFolderToLayout(live.c_str(), root, 0, 1, &state, 1, nullptr, nullptr, nullptr));
    EXPECT_EQ(std::vector<std::string>{"exists:Live"}, asked);
    EXPECT_EQ("Sub/ a.txt new.txt", Names(folder));
    ILayoutFolder* deeper = Folder("Live\\Sub\\Deeper");
    EXPECT_EQ("c.txt", Names(deeper));
    deeper->Release();
    folder->Release();
    EXPECT_EQ("Live/", Names(root));
}

TEST_F(AddFiles, ImportOfAFolderWhoseNameAFileHoldsIsSkipped) {
    ASSERT_EQ(S_OK, root->AddFile(File("x\\Live", 4).c_str(), nullptr, nullptr, nullptr, nullptr));
    File("Live\\a.txt");
    CFolderImporter importer(nullptr);
    EXPECT_EQ(E_POINTER, importer.Scan(dir.file("src\\Live").c_str(), root, 0, 1, 1));
    CAddPromptState state = {};
    CFolderImporter scan(&state);
    EXPECT_EQ(E_FAIL, scan.Scan((dir.file("src\\Live") + "\\").c_str(), root, 0, 1, 1));
    EXPECT_EQ(E_FAIL, scan.Scan(dir.file("src\\Live\\a.txt").c_str(), root, 0, 1, 1));
    ASSERT_EQ(S_OK, scan.Scan(dir.file("src\\Live").c_str(), root, 0, 1, 1));
    ILayoutFolder* top = (ILayoutFolder*)1;
    EXPECT_EQ(S_OK, scan.Import(TRUE, &top, nullptr));
    EXPECT_EQ(nullptr, top);
    EXPECT_EQ("Live", Names(root));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_NE(std::string::npos, Messages()[0].find("Live"));
}

namespace {

// A busy indicator whose user presses Cancel once it has shown `after` texts.
struct CancellingBusy : IBusyIndicator {
    int shown = 0;
    int after = 0;
    HRESULT STDMETHODCALLTYPE ShowText(const char*, BOOL* cancel) override {
        ++shown;
        if (cancel) *cancel = shown > after;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }
};

}  // namespace

TEST_F(AddFiles, CancelInTheBusyIndicatorKeepsWhatWasAdded) {
    for (int i = 0; i < 30; ++i) File("many\\sub" + std::to_string(i % 3) + "\\f" + std::to_string(i) + ".txt");
    CancellingBusy busy;
    busy.after = 0;
    CAddPromptState state = {};
    void* top = nullptr;
    gfnAddFolderToLayout(dir.file("src\\many").c_str(), root, 0, 1, &state, 1, nullptr, &busy, &top);
    EXPECT_TRUE(state.bAbort);
    EXPECT_EQ(1, busy.shown);
    // The folders made before the cancel stay; no file went in.
    ILayoutFolder* many = Folder("many");
    ASSERT_TRUE(many);
    EXPECT_EQ("sub0/", Names(many));
    ILayoutFolder* sub0 = Folder("many\\sub0");
    EXPECT_EQ("", Names(sub0));
    sub0->Release();
    many->Release();
    if (top) ((IUnknown*)top)->Release();
    // A drop stops at the cancel as well.
    CancellingBusy dropBusy;
    HDROP drop = (HDROP)testkit::dropFiles({File("d1.txt"), File("d2.txt")});
    int result = -1;
    EXPECT_EQ(S_OK, gfnAddDroppedFiles(drop, root, 0, 1, 1, nullptr, &dropBusy, &result));
    ::GlobalFree(drop);
    EXPECT_EQ(0, result);
    EXPECT_EQ(1, dropBusy.shown);
}

TEST_F(AddFiles, ProgramsQuestionsAskWhenNoTestAnswers) {
    gfnSetLayoutPrompts(nullptr);
    ASSERT_EQ(S_OK, root->AddFile(File("old\\same.txt", 5).c_str(), nullptr, nullptr, nullptr, nullptr));
    const std::string incoming = File("new\\same.txt", 9);
    // Without the dialogs' templates nothing can be asked: the add stops.
    EXPECT_EQ(0, Drop({incoming}, root));
    LAYOUT_ITEM_INFO info = {};
    ASSERT_EQ(S_OK, root->GetItemInfo(0, &info));
    EXPECT_EQ(5u, info.qwSize);
    // With them, the replace question is shown; its Skip keeps the old file.
    char exe[MAX_PATH];
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string res = exe;
    res = res.substr(0, res.find_last_of('\\') + 1) + "PyrelleRes.dll";
    HMODULE module = ::LoadLibraryA(res.c_str());
    ASSERT_TRUE(module);
    AfxSetResourceHandle(module);
    ui.onDialog(2043, [](CDialog* dlg) { testkit::UiAnswers::click(dlg, 1307); });
    EXPECT_EQ(0, Drop({incoming}, root));
    ASSERT_EQ(1u, ui.dialogsShown().size());
    EXPECT_EQ(2043u, ui.dialogsShown()[0]);
    ASSERT_EQ(S_OK, root->GetItemInfo(0, &info));
    EXPECT_EQ(5u, info.qwSize);
    AfxSetResourceHandle(::GetModuleHandle(nullptr));
    ::FreeLibrary(module);
}
