// The explorer's windows over a real layout: drops of the shell's files,
// cut, copy and paste through the system clipboard, the commands' enabled
// state, renames the layout refuses, deletes, the items of a disc written
// earlier, and the list's icon cache.
#include "ExplorerWorld.h"

#include "ExplorerViews.h"
#include "afx/COleDataObject.h"
#include "afx/COleDataSource.h"
#include "explorer_ids.h"

#include <testkit/AfxHostWindow.h>
#include <testkit/Canvas.h>

#include <memory>

#include <shlobj.h>

namespace {

class Explorer : public ExplorerWorld {
protected:
    void SetUp() override {
        ExplorerWorld::SetUp();
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Explorer", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CRect(0, 0, 760, 480), nullptr, 0));
        frame = new CTestBrowseFrame;
        CRect client;
        host.GetClientRect(&client);
        ASSERT_TRUE(frame->CreateExplorer(&host, client));
        ASSERT_TRUE(frame->SetSession(&session));
        tree = frame->GetTreePane();
        list = static_cast<CTestBrowseList*>(frame->GetListPane());
        ASSERT_TRUE(tree && list);
    }
    void TearDown() override {
        if (frame && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
        if (host.m_hWnd) host.DestroyWindow();
        COleDataSource::FlushClipboard();
        ExplorerWorld::TearDown();
    }
    // The layout: A (with a.txt, Sub with s.txt), B (empty), top.txt.
    void MakeLayout() {
        IUnknown* a = nullptr;
        IUnknown* sub = nullptr;
        IUnknown* b = nullptr;
        ASSERT_EQ(S_OK, root->AddFolder("A", nullptr, nullptr, nullptr, &a));
        ASSERT_EQ(S_OK, root->AddFolder("B", nullptr, nullptr, nullptr, &b));
        ASSERT_EQ(S_OK, root->AddFile(File("top.txt").c_str(), nullptr, nullptr, nullptr, nullptr));
        auto* fa = (ILayoutFolder*)a;
        ASSERT_EQ(S_OK, fa->AddFile(File("a.txt").c_str(), nullptr, nullptr, nullptr, nullptr));
        ASSERT_EQ(S_OK, fa->AddFolder("Sub", nullptr, nullptr, nullptr, &sub));
        ASSERT_EQ(S_OK, ((ILayoutFolder*)sub)->AddFile(File("s.txt").c_str(), nullptr, nullptr, nullptr, nullptr));
        a->Release();
        b->Release();
        sub->Release();
        Rebuild();
    }
    void Rebuild() {
        ASSERT_TRUE(frame->RebuildTree(nullptr, nullptr));
        testkit::PumpMessages();
    }
    // Selects the folder at the path in the tree, as a click would.
    void Open(const char* path) {
        ILayoutFolder* folder = path[0] ? Folder(path) : root;
        HTREEITEM item = tree->FindTreeItem(folder);
        ASSERT_TRUE(item) << path;
        tree->GetTreeCtrl().SelectItem(item);
        if (folder != root) folder->Release();
        testkit::PumpMessages();
    }
    void ActivateTree() {
        frame->SetActiveView(tree);
    }
    void ActivateList() { frame->ActivateListPane(); }
    void Select(const std::vector<std::string>& names) {
        list->SelectNone();
        for (const auto& n : names) {
            const int row = list->FindRowByName(n.c_str());
            ASSERT_GE(row, 0) << n;
            ListView_SetItemState(list->m_hWnd, row, LVIS_SELECTED, LVIS_SELECTED);
        }
    }
    // Ends a label edit of the list row or tree item with this text, as the
    // control reports it.
    void EndListEdit(const char* row, const char* text) {
        NMLVDISPINFOA info = {};
        info.hdr.hwndFrom = list->m_hWnd;
        info.hdr.idFrom = ::GetDlgCtrlID(list->m_hWnd);
        info.hdr.code = LVN_ENDLABELEDITA;
        info.item.iItem = list->FindRowByName(row);
        info.item.pszText = const_cast<char*>(text);
        ::SendMessage(::GetParent(list->m_hWnd), WM_NOTIFY, info.hdr.idFrom, (LPARAM)&info);
    }
    void EndTreeEdit(HTREEITEM item, const char* text) {
        NMTVDISPINFOA info = {};
        info.hdr.hwndFrom = tree->m_hWnd;
        info.hdr.idFrom = ::GetDlgCtrlID(tree->m_hWnd);
        info.hdr.code = TVN_ENDLABELEDITA;
        info.item.hItem = item;
        info.item.pszText = const_cast<char*>(text);
        ::SendMessage(::GetParent(tree->m_hWnd), WM_NOTIFY, info.hdr.idFrom, (LPARAM)&info);
    }
    std::string TreeText() {
        std::string text;
        CTreeCtrl& t = tree->GetTreeCtrl();
        std::vector<std::pair<HTREEITEM, int>> stack;
        // The root's label is the volume label: its children only.
        std::vector<HTREEITEM> top;
        if (t.GetRootItem())
            for (HTREEITEM c = t.GetChildItem(t.GetRootItem()); c; c = t.GetNextSiblingItem(c)) top.push_back(c);
        for (auto it = top.rbegin(); it != top.rend(); ++it) stack.push_back({*it, 1});
        while (!stack.empty()) {
            auto [item, depth] = stack.back();
            stack.pop_back();
            if (!text.empty()) text += ' ';
            text += std::string(depth, '-') + (LPCSTR)t.GetItemText(item);
            std::vector<HTREEITEM> children;
            for (HTREEITEM c = t.GetChildItem(item); c; c = t.GetNextSiblingItem(c)) children.push_back(c);
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, depth + 1});
        }
        return text;
    }

    testkit::HostWnd host;
    CTestBrowseFrame* frame = nullptr;
    CPYBrowseTree* tree = nullptr;
    CTestBrowseList* list = nullptr;
};

}  // namespace

TEST_F(Explorer, ShellFilesDroppedOnAFolderRowOrEmptySpace) {
    MakeLayout();
    Open("");
    EXPECT_EQ("A/ B/ top.txt", list->Rows());
    File("drop\\Photos\\p1.jpg");
    File("drop\\Photos\\Raw\\p1.raw");
    const std::string loose = File("drop\\notes.txt");
    COleDataSource source;
    source.CacheGlobalData(CF_HDROP, testkit::dropFiles({dir.file("src\\drop\\Photos"), loose}));
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    // Both panes are drop targets of the system.
    COleDropTarget second;
    EXPECT_FALSE(second.Register(list));
    EXPECT_FALSE(second.Register(tree));
    // Files of the shell are taken as a copy, never a move.
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_COPY, list->OnSiteDragOver(&data, CPoint(1, 1)));

    // Onto the row of folder B.
    RECT label;
    ListView_GetItemRect(list->m_hWnd, list->FindRowByName("B"), &label, LVIR_LABEL);
    const CPoint onB(label.left + 3, (label.top + label.bottom) / 2);
    EXPECT_TRUE(list->OnSiteDrop(&data, onB));
    testkit::PumpMessages();
    ILayoutFolder* b = Folder("B");
    EXPECT_EQ("Photos/ notes.txt", Names(b));
    b->Release();
    EXPECT_EQ("-A --Sub -B --Photos ---Raw", TreeText());

    // Onto empty space: into the folder shown.
    EXPECT_TRUE(list->OnSiteDrop(&data, CPoint(700, 400)));
    testkit::PumpMessages();
    EXPECT_EQ("A/ B/ Photos/ notes.txt top.txt", list->Rows());
    EXPECT_EQ(2, frame->drops);
    // Data of another kind is refused.
    COleDataSource other;
    HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, 2);
    other.CacheGlobalData(CF_TEXT, text);
    COleDataObject otherData;
    otherData.Attach(other.GetDataObject(), FALSE);
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, list->OnSiteDragOver(&otherData, onB));
}

TEST_F(Explorer, CutAndPasteMovesCopyAndPasteCopiesASubtree) {
    MakeLayout();
    Open("");
    ActivateList();
    Select({"top.txt"});
    ASSERT_TRUE(frame->Cut());
    EXPECT_EQ((UINT)LVIS_CUT, ListView_GetItemState(list->m_hWnd, list->FindRowByName("top.txt"), LVIS_CUT));
    // Into its own folder: refused, the clipboard keeps the items.
    EXPECT_FALSE(frame->PasteInto(root));
    EXPECT_EQ(1u, Messages().size());
    EXPECT_TRUE(frame->CanPaste());
    ILayoutFolder* b = Folder("B");
    EXPECT_TRUE(frame->PasteInto(b));
    EXPECT_EQ("top.txt", Names(b));
    EXPECT_EQ("A/ B/", Names(root));
    EXPECT_FALSE(frame->CanPaste());  // consumed

    // Copy of folder A from the tree, pasted into B twice.
    ActivateTree();
    Rebuild();
    Open("A");
    ASSERT_TRUE(frame->Copy());
    EXPECT_TRUE(frame->PasteInto(b));
    ILayoutFolder* copied = Folder("B\\A\\Sub");
    ASSERT_TRUE(copied);
    EXPECT_EQ("s.txt", Names(copied));
    copied->Release();
    // Again: the folder question; a stop keeps everything as it was.
    answers = {LAYOUT_ANSWER_STOP};
    EXPECT_FALSE(frame->PasteInto(b));
    EXPECT_EQ(std::vector<std::string>{"folder:A"}, asked);
    EXPECT_EQ("top.txt A/", Names(b));
    // Into itself: refused with the folder's name.
    ILayoutFolder* a = Folder("A");
    const size_t shown = Messages().size();
    EXPECT_FALSE(frame->PasteInto(a));
    ASSERT_EQ(shown + 1, Messages().size());
    ILayoutFolder* sub = Folder("A\\Sub");
    EXPECT_FALSE(frame->PasteInto(sub));
    EXPECT_EQ(shown + 2, Messages().size());
    EXPECT_EQ("a.txt Sub/", Names(a));
    sub->Release();
    a->Release();
    b->Release();
}

TEST_F(Explorer, BlocksOfAnotherFrameOrNamingGoneItemsMoveNothing) {
    MakeLayout();
    Open("");
    ActivateList();
    Select({"A", "top.txt"});
    ASSERT_TRUE(frame->Cut());
    // Another explorer (another project) sees nothing to paste.
    CTestBrowseFrame* other = new CTestBrowseFrame;
    ::Sleep(20);
    ASSERT_TRUE(other->CreateExplorer(&host, CRect(0, 0, 100, 100)));
    other->SetSession(&session);
    ASSERT_NE(other->GetSessionStamp(), frame->GetSessionStamp());
    other->ActivateListPane();
    EXPECT_FALSE(other->CanPaste());
    ILayoutFolder* b = Folder("B");
    EXPECT_FALSE(other->PasteInto(b));
    other->DestroyWindow();
    EXPECT_EQ("", Names(b));
    // One of the named items is deleted: nothing moves.
    root->RemoveChild(2);
    EXPECT_FALSE(frame->PasteInto(b));
    EXPECT_EQ("", Names(b));
    EXPECT_EQ("A/ B/", Names(root));
    EXPECT_EQ(1u, Messages().size());
    b->Release();
}

TEST_F(Explorer, DropOfAFolderOnItsOwnRowOrInsideItself) {
    MakeLayout();
    Open("");
    HGLOBAL block = nullptr;
    Select({"A"});
    ASSERT_TRUE(list->BuildClipData(LAYOUT_CLIP_DRAG, &block));
    LayoutClipContent content;
    ASSERT_TRUE(gfnReadLayoutClipData(block, &content));
    ::GlobalFree(block);
    ILayoutFolder* a = Folder("A");
    ILayoutFolder* sub = Folder("A\\Sub");
    EXPECT_EQ(0, frame->DropItems(&content, a));
    EXPECT_EQ(0, frame->DropItems(&content, sub));
    EXPECT_EQ(0, frame->DropItems(&content, root));  // its own folder
    ASSERT_EQ(3u, Messages().size());
    EXPECT_NE(std::string::npos, Messages()[0].find("A"));
    EXPECT_EQ("A/ B/ top.txt", Names(root));
    ILayoutFolder* b = Folder("B");
    EXPECT_EQ(1, frame->DropItems(&content, b));
    EXPECT_EQ("A/", Names(b));
    sub->Release();
    a->Release();
    b->Release();
}

TEST_F(Explorer, CommandsAreEnabledForWhatTheyCanActOn) {
    MakeLayout();
    Open("");
    // Bits: 2 cut, 4 copy, 8 paste, 16 delete, 32 rename (set = disabled).
    ActivateTree();
    EXPECT_EQ(2u | 4 | 8 | 16, tree->GetEditCommandState());  // the root: only rename
    Open("A");
    ActivateTree();
    EXPECT_EQ(8u, tree->GetEditCommandState());
    ActivateList();
    EXPECT_EQ(2u | 4 | 8 | 16 | 32, list->GetEditCommandState());
    Select({"a.txt"});
    EXPECT_EQ(8u, list->GetEditCommandState());
    Select({"a.txt", "Sub"});
    EXPECT_EQ(8u | 32, list->GetEditCommandState());
    ASSERT_TRUE(frame->Copy());
    EXPECT_EQ(32u, list->GetEditCommandState());
    // Files of the shell on the clipboard can be pasted.
    auto* files = new COleDataSource;
    files->CacheGlobalData(CF_HDROP, testkit::dropFiles({File("c.txt")}));
    ASSERT_TRUE(files->SetClipboard());
    Select({});
    EXPECT_EQ(2u | 4 | 16 | 32, list->GetEditCommandState());
    EXPECT_TRUE(frame->Paste());
    testkit::PumpMessages();
    EXPECT_EQ("Sub/ a.txt c.txt", list->Rows());
}

TEST_F(Explorer, RenamesTheLayoutRefusesAreShownAndChangeNothing) {
    MakeLayout();
    Open("A");
    struct Case {
        const char* text;
        UINT message;  // 0: renamed
        const char* rows;
    } const cases[] = {
        {"  b.txt  ", 0, "Sub/ b.txt"},
        {"Sub", IDS_EXPL_NAME_REFUSED, "Sub/ b.txt"},
        {"LONG", IDS_EXPL_NAME_REFUSED, "Sub/ b.txt"},  // longer than a disc can keep
        {".hidden", IDS_EXPL_LEADING_DOT, "Sub/ b.txt"},
        {"a:b", IDS_EXPL_BAD_CHARACTER, "Sub/ b.txt"},
        {"   ", IDS_EXPL_EMPTY_NAME, "Sub/ b.txt"},
        {"b.txt", 0, "Sub/ b.txt"},
    };
    std::string current = "a.txt";
    for (const Case& c : cases) {
        const std::string text = std::string(c.text) == "LONG" ? std::string(300, 'x') : c.text;
        const size_t shown = Messages().size();
        EndListEdit(current.c_str(), text.c_str());
        testkit::PumpMessages();
        if (c.message) {
            CString expected;
            expected.LoadString(c.message);
            ASSERT_EQ(shown + 1, Messages().size()) << text;
            EXPECT_EQ(std::string(expected), Messages().back()) << text;
        } else {
            EXPECT_EQ(shown, Messages().size()) << text;
            current = "b.txt";
        }
        ILayoutFolder* a = Folder("A");
        EXPECT_EQ("b.txt Sub/", Names(a)) << text;
        a->Release();
    }
    // A folder renamed in the tree; then to a name too long.
    ILayoutFolder* folderA = Folder("A");
    HTREEITEM sub = tree->GetTreeCtrl().GetChildItem(tree->FindTreeItem(folderA));
    folderA->Release();
    ASSERT_TRUE(sub);
    EndTreeEdit(sub, "Inner");
    testkit::PumpMessages();
    EXPECT_EQ("Inner", std::string(tree->GetTreeCtrl().GetItemText(sub)));
    EndTreeEdit(sub, std::string(300, 'y').c_str());
    EXPECT_EQ("Inner", std::string(tree->GetTreeCtrl().GetItemText(sub)));
    // The volume label through the root item: at most 16 characters.
    EndTreeEdit(tree->GetTreeCtrl().GetRootItem(), "A label of twenty ch");
    const char* narrow = nullptr;
    const wchar_t* wide = nullptr;
    session.GetVolumeLabel(&narrow, &wide);
    EXPECT_EQ(16u, strlen(tree->GetTreeCtrl().GetItemText(tree->GetTreeCtrl().GetRootItem())));
}

TEST_F(Explorer, DeleteOfASelectionAndOfTheTreesTarget) {
    MakeLayout();
    Open("");
    ActivateList();
    Select({"B", "top.txt"});
    EXPECT_TRUE(frame->DeleteSelection());
    testkit::PumpMessages();
    EXPECT_EQ("A/", Names(root));
    EXPECT_EQ("-A --Sub", TreeText());
    // The root is never deleted.
    Open("");
    ActivateTree();
    EXPECT_FALSE(frame->CanDelete());
    frame->DeleteSelection();
    Open("A\\Sub");
    ActivateTree();
    EXPECT_TRUE(frame->DeleteSelection());
    testkit::PumpMessages();
    ILayoutFolder* a = Folder("A");
    EXPECT_EQ("a.txt", Names(a));
    EXPECT_EQ(tree->FindTreeItem(a), tree->GetTreeCtrl().GetSelectedItem());
    a->Release();
}

TEST_F(Explorer, IconCacheAsksTheShellOncePerExtension) {
    CFileIconCache cache;
    ASSERT_TRUE(cache.Reset());
    const int folder = cache.GetIcon("C:\\x", TRUE);
    EXPECT_EQ(0, folder);
    const int before = CFileIconCache::s_nShellQueries;
    const int a = cache.GetIcon("C:\\a.txt", FALSE);
    EXPECT_EQ(a, cache.GetIcon("C:\\b.TXT", FALSE));
    EXPECT_EQ(a, cache.GetIcon("C:\\c.Txt", FALSE));
    EXPECT_EQ(1, CFileIconCache::s_nShellQueries - before);
    EXPECT_EQ(folder, cache.GetIcon("C:\\y", TRUE));
    // Programs have an icon of their own: each asks again.
    char exe[MAX_PATH];
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const int p1 = cache.GetIcon(exe, FALSE);
    const int p2 = cache.GetIcon(exe, FALSE);
    EXPECT_GE(p1, 0);
    EXPECT_NE(p1, p2);
    // A shortcut that does not exist gets its extension's icon.
    const int lnk = cache.GetIcon("C:\\nowhere\\gone.lnk", FALSE);
    EXPECT_EQ(lnk, cache.GetIcon("C:\\other.LNK", FALSE));
    // The table stays sorted greatest first, and each is found again.
    CFileIconCache sorted;
    sorted.Reset();
    for (const char* e : {"x.b", "x.d", "x.a", "x.c"}) sorted.GetIcon(e, FALSE);
    ASSERT_EQ(4, sorted.GetExtCount());
    std::string order;
    for (int i = 0; i < 4; ++i) order += sorted.GetExt(i).szExt;
    EXPECT_EQ(".D.C.B.A", order);
    for (const char* e : {".A", ".B", ".C", ".D"}) {
        BOOL found = FALSE;
        sorted.FindExt(e, 0, 3, &found);
        EXPECT_TRUE(found) << e;
    }
    // A reset starts over: the first folder is image 0 again.
    ASSERT_TRUE(cache.Reset());
    EXPECT_EQ(0, cache.GetExtCount());
    EXPECT_EQ(0, cache.GetIcon("C:\\z", TRUE));
}

TEST_F(Explorer, SortIndicesStopsAfterAPassWithoutSwaps) {
    UINT a[] = {5, 1, 3};
    frame->SortIndices(a, 3);
    EXPECT_EQ(1u, a[0]);
    EXPECT_EQ(3u, a[1]);
    EXPECT_EQ(5u, a[2]);
    frame->SortIndices(a, 3);
    EXPECT_EQ(1, frame->m_nLastSortPasses);
}

namespace {

// The explorer over the DVD writer's disc: a first session is written by
// the engine and left appendable.
class ExplorerOnDisc : public Explorer {
protected:
    void SetUp() override {
        Explorer::SetUp();
        CDiscLayoutSession first;
        ASSERT_EQ(S_OK, first.Create('E', FALSE, FALSE, TRUE, FALSE));
        ILayoutFolder* top = nullptr;
        ASSERT_EQ(S_OK, first.GetRootFolder(&top));
        IUnknown* docs = nullptr;
        ASSERT_EQ(S_OK, top->AddFolder("Docs", nullptr, nullptr, nullptr, &docs));
        ASSERT_EQ(S_OK, ((ILayoutFolder*)docs)->AddFile(File("old\\plan.txt", 300).c_str(), nullptr, nullptr,
                                                         nullptr, nullptr));
        docs->Release();
        top->Release();
        ASSERT_EQ(S_OK, first.SetVolumeLabel("FIRST"));
        ASSERT_EQ(S_OK, first.SetImageFlags(ENGINE_FS_ISO9660));
        ASSERT_EQ(S_OK, first.GetDeviceImage()->Write(dir.makeDir("temp").c_str(), 0x20000001, 0,
                                                       ENGINE_WRITE_ALWAYS | ENGINE_WRITE_KEEP_OPEN, nullptr,
                                                       nullptr))
            << CurrentWorld().logText();
        first.Reset();
        EXPECT_EQ("appendable", CurrentWorld().key('E', "State"));
        // The next session's layout starts with the disc's items.
        root->Release();
        root = nullptr;
        session.Reset();
        ASSERT_EQ(S_OK, session.Create('E', FALSE, FALSE, TRUE, TRUE));
        ASSERT_EQ(S_OK, session.GetRootFolder(&root));
    }
};

}  // namespace

TEST_F(ExplorerOnDisc, ItemsOfTheDiscAreShownAsSuchBesideNewOnes) {
    File("new\\Docs\\fresh.txt");
    CAddPromptState state = {};
    answers = {LAYOUT_ANSWER_REPLACE};  // add into the disc's Docs
    ASSERT_EQ(S_OK, gfnAddFolderToLayout(dir.file("src\\new\\Docs").c_str(), root, 0, 1, &state, 1, nullptr, nullptr,
                                         nullptr));
    EXPECT_EQ(std::vector<std::string>{"exists:Docs"}, asked);
    Rebuild();
    Open("Docs");
    EXPECT_EQ("fresh.txt ~plan.txt", list->Rows());
    // Where the disc's file is: on the recorder's drive.
    ILayoutFolder* docs = Folder("Docs");
    LAYOUT_ITEM_INFO_EX info = {};
    ASSERT_EQ(S_OK, docs->GetItemInfoEx(0, &info));
    CString path;
    ASSERT_TRUE(list->GetItemFullPath(&path, &info, docs));
    EXPECT_EQ("E:\\Docs\\plan.txt", std::string(path));
    // Its icon comes from a copy taken out of the layout.
    EXPECT_GE(list->GetOnDiscItemIcon(list->GetRecord(list->FindRowByName("plan.txt"))), 0);
    docs->Release();
}

// A real tree as a user composes it; the picture goes to the file that
// EXPLORER_SHOT names (a BMP) for a look.
TEST_F(ExplorerOnDisc, ExplorerShowsARealTree) {
    for (const char* f : {"Music\\Live\\01 Opening.mp3", "Music\\Live\\02 Encore.mp3", "Music\\cover.jpg",
                          "Photos\\2026\\beach.jpg", "Photos\\2026\\notes.txt", "Photos\\index.html",
                          "Setup\\install.exe", "Setup\\readme.txt", "Setup\\data.zip", "budget.xls", "letter.doc"})
        File(std::string("shot\\") + f, 2048);
    HGLOBAL drop = testkit::dropFiles({dir.file("src\\shot\\Music"), dir.file("src\\shot\\Photos"),
                                  dir.file("src\\shot\\Setup"), dir.file("src\\shot\\budget.xls"),
                                  dir.file("src\\shot\\letter.doc")});
    EXPECT_EQ(1, frame->AddDroppedFiles((HDROP)drop, root));
    ::GlobalFree(drop);
    session.SetVolumeLabel("HOLIDAY 2026");
    Rebuild();
    ILayoutFolder* music = Folder("Music");
    tree->GetTreeCtrl().Expand(tree->FindTreeItem(music), TVE_EXPAND);
    music->Release();
    Open("Setup");
    Open("");
    EXPECT_EQ("Docs/ Music/ Photos/ Setup/ budget.xls letter.doc", list->Rows());
    for (int i = 0; i < ListView_GetItemCount(list->m_hWnd); ++i) EXPECT_GE(list->GetRecord(i)->nIcon, 0) << i;
    ActivateList();
    Select({"Music"});
    if (const char* shot = getenv("EXPLORER_SHOT")) {
        std::unique_ptr<testkit::Canvas> canvas(testkit::Canvas::captureClient(host.m_hWnd));
        EXPECT_TRUE(canvas->saveBmp(shot));
    }
}

TEST_F(Explorer, NewFoldersAreMadeWhereThePaneSaysAndNamedAtOnce) {
    MakeLayout();
    Open("A");
    ActivateList();
    ASSERT_TRUE(frame->NewFolder());
    ILayoutFolder* a = Folder("A");
    EXPECT_EQ("a.txt Sub/ New Folder/", Names(a));
    // Its row is being named: the name is typed into the row's own edit
    // and taken with Enter.  (An end reported beside a still open edit
    // would be undone when that edit loses the focus, as it does when
    // another program's window comes up.)
    HWND edit = ListView_GetEditControl(list->m_hWnd);
    ASSERT_TRUE(edit);
    ::SetWindowTextA(edit, "Lyrics");
    ::SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(ListView_GetEditControl(list->m_hWnd));
    testkit::PumpMessages();
    EXPECT_EQ("a.txt Sub/ Lyrics/", Names(a));
    EXPECT_EQ("-A --Lyrics --Sub -B", TreeText());
    // From the tree: under its target folder, named in the tree.
    Open("B");
    ActivateTree();
    ASSERT_TRUE(frame->NewFolder());
    ILayoutFolder* b = Folder("B");
    EXPECT_EQ("New Folder/", Names(b));
    EXPECT_TRUE(TreeView_GetEditControl(tree->m_hWnd));
    b->Release();
    a->Release();
}

TEST_F(Explorer, EscEndsAFolderRenameWithoutTakingTheText) {
    MakeLayout();
    Open("");
    CTreeCtrl& ctrl = tree->GetTreeCtrl();
    ILayoutFolder* folder = Folder("A");
    HTREEITEM a = tree->FindTreeItem(folder);
    folder->Release();
    ASSERT_TRUE(a);
    for (WPARAM key : {(WPARAM)VK_ESCAPE, (WPARAM)VK_RETURN}) {
        ctrl.SetFocus();
        ASSERT_TRUE(ctrl.EditLabel(a));
        HWND edit = TreeView_GetEditControl(tree->m_hWnd);
        ASSERT_TRUE(edit);
        ::SetWindowTextA(edit, "Renamed");
        MSG msg = {edit, WM_KEYDOWN, key, 0};
        EXPECT_TRUE(tree->PreTranslateMessage(&msg));
        testkit::PumpMessages();
        EXPECT_FALSE(tree->IsEditing());
        EXPECT_EQ(key == VK_ESCAPE ? "A/ B/ top.txt" : "Renamed/ B/ top.txt", Names(root));
    }
}
