// Measures the layout explorer's heavy paths under Wine, beside a plain
// walk of the same tree:
//   ExplorerBench walk <folder>   FindFirstFile/FindNextFile over the tree
//   ExplorerBench add <folder>    the add-folder worker behind the busy
//                                 dialog, as the project pages run it
//   ExplorerBench list <count>    a folder of <count> files shown in the list
// Each prints one line: seconds, and for add the peak working set and the
// longest time the window went without answering.
#include "AddFilesWorkers.h"
#include "BusyDialog.h"
#include "FolderImporter.h"
#include "DiscLayoutSession.h"
#include "ExplorerViews.h"
#include "LayoutItemNames.h"
#include "Requests.h"
#include "WorkerRunner.h"

#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Seconds since an arbitrary start, so just the difference of two calls means anything: at
// 10,000,000 counts a second, 25,000,000 counts read as 2.5.
double Now() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(f.QuadPart);
}

// Adds to *files and *bytes without clearing them, which lets the recursion share one pair of
// totals; the caller must pass both as zero. A folder that cannot be opened adds nothing.
void Walk(const std::string& folder, long long* files, long long* bytes) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The search lists the folder itself and its parent too; descending into either would
            // recurse without end.
            if (strcmp(data.cFileName, ".") && strcmp(data.cFileName, ".."))
                Walk(folder + "\\" + data.cFileName, files, bytes);
        } else {
            // The size comes in two 32-bit halves, and the high one is widened before the shift:
            // high 1 and low 0 make 4,294,967,296 bytes.
            ++*files;
            *bytes += ((long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

// The longest gap between two ticks of a 20 ms timer of the UI thread.
double g_lastTick = 0, g_longestGap = 0;
// The first tick has no predecessor and just sets g_lastTick. Timer messages are dispatched by the
// thread's message loop, so a blocked thread shows as a gap: ticks at 1.00 s and 1.35 s give 0.35,
// printed as 350 ms.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    const double now = Now();
    if (g_lastTick && now - g_lastTick > g_longestGap) g_longestGap = now - g_lastTick;
    g_lastTick = now;
}

// The peak in bytes over the whole life of the process, so whatever was set up before the measured
// step is part of it.
size_t PeakMemory() {
    PROCESS_MEMORY_COUNTERS pmc = {sizeof pmc};
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.PeakWorkingSetSize;
}

// Counts a folder as one item plus everything below it; the folder passed in is not counted
// itself. A root holding one folder with two files gives 3.
int CountItems(ILayoutFolder* folder) {
    int count = 0, total = 0;
    folder->GetCount(&count);
    for (int i = 0; i < count; ++i) {
        LAYOUT_ITEM_INFO info = {};
        folder->GetItemInfo(i, &info);
        ++total;
        if (info.dwKind == LAYOUT_KIND_FOLDER) {
            IUnknown* child = nullptr;
            folder->GetItem(i, &child);
            // A second reference beside the one in child, so both are released once the subtree is
            // counted.
            ILayoutFolder* f = gfnQueryLayoutFolder(child);
            if (f) total += CountItems(f), f->Release();
            if (child) child->Release();
        }
    }
    return total;
}

// Returns 2 when the session cannot be created and 0 otherwise; the worker's own result goes into
// the printed line, not into the exit code.
int Add(const char* folder, bool withBusy) {
    CDiscLayoutSession session;
    if (FAILED(session.Create(0, TRUE, FALSE, FALSE, FALSE))) return 2;
    ILayoutFolder* root = nullptr;
    session.GetRootFolder(&root);
    CWnd owner;
    owner.CreateEx(0, AfxRegisterWndClass(0), "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200),
                   nullptr, 0);
    auto* busy = new CBusyDlg(&owner, TRUE);
    busy->Create(&owner);
    ADD_FOLDER_REQUEST request = {};
    request.cbSize = sizeof request;
    // Cuts a longer path to the field and still ends it with a NUL.
    lstrcpynA(request.szFolder, folder, sizeof request.szFolder);
    request.pTargetFolder = root;
    request.nOption2 = 1;
    request.nOption3 = 1;
    // The dialog exists in both modes; what differs is whether the worker is told about it, so
    // "quiet" against "add" shows what reporting to it costs.
    request.pBusy = withBusy ? busy : nullptr;
    // Without a window the timer belongs to this thread, and Tick runs when this thread dispatches
    // messages. It must start before the worker does, or the first wait would go unmeasured.
    SetTimer(nullptr, 0, 20, Tick);
    const double start = Now();
    gfnRunWorkerThread(&gfnAddFolderThreadProc, &request);
    // Taken before the dialog is closed and the items are counted, so neither adds to the time.
    const double seconds = Now() - start;
    busy->Close();
    if (request.pAddedOut) ((IUnknown*)request.pAddedOut)->Release();
    printf("add %.2f s, %d items, result 0x%08lX, peak memory %.0f MB, longest unanswered %.0f ms\n", seconds,
           CountItems(root), (unsigned long)request.hrResult, PeakMemory() / 1048576.0, g_longestGap * 1000);
    root->Release();
    owner.DestroyWindow();
    return 0;
}

// Fills the root with count entries that all take their content from the one sample file, so the
// disk needs no folder of that size. Returns 2 when the session cannot be created.
int List(int count, const char* sample) {
    CDiscLayoutSession session;
    if (FAILED(session.Create(0, TRUE, FALSE, FALSE, FALSE))) return 2;
    ILayoutFolder* root = nullptr;
    session.GetRootFolder(&root);
    const char* exts[] = {".txt", ".jpg", ".mp3", ".doc", ".bin"};
    for (int i = 0; i < count; ++i) {
        // The names differ by number and take the five extensions in turn: i = 7 gives
        // file00007.mp3.
        char name[64];
        sprintf(name, "file%05d%s", i, exts[i % 5]);
        root->AddFile(sample, name, nullptr, nullptr, nullptr);
    }
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600),
                  nullptr, 0);
    auto* frame = new CTestBrowseFrame;
    CRect client;
    host.GetClientRect(&client);
    frame->CreateExplorer(&host, client);
    frame->SetSession(&session);
    frame->RebuildTree(nullptr, nullptr);  // shows the root once: the icon cache is warm
    const double start = Now();
    frame->ShowFolderContents(root);
    // Paints the host at once; the loop below then drains the queue, so the posted work and the
    // painting of the child windows fall inside the measured time.
    host.UpdateWindow();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    const double seconds = Now() - start;
    printf("list %.3f s, %d rows\n", seconds, ListView_GetItemCount(frame->GetListPane()->m_hWnd));
    frame->DestroyWindow();
    root->Release();
    host.DestroyWindow();
    return 0;
}

}  // namespace

// Exit code 1 stands for wrong arguments or an unknown mode, 2 for a session that Add or List
// could not create.
int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: ExplorerBench walk|add <folder> | list <count> <sample file>\n");
        return 1;
    }
    // Every mode runs between this call and OleUninitialize, on the same thread.
    OleInitialize(nullptr);
    // The list and tree window classes must be registered before the explorer creates its panes.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    AfxSetResourceHandle(GetModuleHandle(nullptr));
    int rc = 0;
    const std::string mode = argv[1];
    if (mode == "walk") {
        long long files = 0, bytes = 0;
        const double start = Now();
        Walk(argv[2], &files, &bytes);
        printf("walk %.2f s, %lld files, %lld bytes\n", Now() - start, files, bytes);
    } else if (mode == "add") {
        rc = Add(argv[2], true);
    } else if (mode == "quiet") {
        rc = Add(argv[2], false);
    } else if (mode == "import") {
        CDiscLayoutSession session;
        session.Create(0, TRUE, FALSE, FALSE, FALSE);
        ILayoutFolder* root = nullptr;
        session.GetRootFolder(&root);
        // Times the two halves of an import apart: Scan first goes through the folder, then Import
        // works on what the same importer object gathered.
        CAddPromptState state = {};
        CFolderImporter importer(&state);
        double start = Now();
        importer.Scan(argv[2], root, 0, 1, 1);
        printf("scan %.2f s\n", Now() - start);
        start = Now();
        importer.Import(TRUE, nullptr, nullptr);
        printf("import %.2f s\n", Now() - start);
        root->Release();
    } else if (mode == "direct") {
        // The add operation alone, on this thread, without the busy dialog.
        CDiscLayoutSession session;
        session.Create(0, TRUE, FALSE, FALSE, FALSE);
        ILayoutFolder* root = nullptr;
        session.GetRootFolder(&root);
        CAddPromptState state = {};
        const double start = Now();
        // Stays null when no folder is handed back, hence the test before the release.
        void* top = nullptr;
        gfnAddFolderToLayout(argv[2], root, 0, 1, &state, 1, nullptr, nullptr, &top);
        printf("direct %.2f s\n", Now() - start);
        if (top) ((IUnknown*)top)->Release();
        root->Release();
    } else if (mode == "engine") {
        // The engine's part alone: every file of the tree added to fresh
        // folders from a list made beforehand.
        std::vector<std::pair<std::string, std::vector<std::string>>> folders;
        WIN32_FIND_DATAA data;
        HANDLE top = FindFirstFileA((std::string(argv[2]) + "\\*.*").c_str(), &data);
        do {
            // Takes the folders directly under the given one; loose files and names starting with
            // a dot are passed over. In a do loop, continue still runs the condition, so the next
            // entry is fetched.
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || data.cFileName[0] == '.') continue;
            const std::string sub = std::string(argv[2]) + "\\" + data.cFileName;
            folders.push_back({data.cFileName, {}});
            // Collects the files of this one level; folders inside the subfolder are left out.
            WIN32_FIND_DATAA f;
            HANDLE h = FindFirstFileA((sub + "\\*.*").c_str(), &f);
            do
                if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) folders.back().second.push_back(sub + "\\" + f.cFileName);
            while (FindNextFileA(h, &f));
            FindClose(h);
        } while (FindNextFileA(top, &data));
        FindClose(top);
        CDiscLayoutSession session;
        session.Create(0, TRUE, FALSE, FALSE, FALSE);
        ILayoutFolder* root = nullptr;
        session.GetRootFolder(&root);
        // The disk search is over by now, so the time covers the layout calls alone.
        const double start = Now();
        for (auto& f : folders) {
            IUnknown* made = nullptr;
            // Widens byte by byte, which carries ASCII names over unchanged.
            std::wstring wide(f.first.begin(), f.first.end());
            root->AddFolder(nullptr, wide.c_str(), nullptr, nullptr, &made);
            ILayoutFolder* lf = gfnQueryLayoutFolder(made);
            for (auto& p : f.second) lf->AddFile(p.c_str(), nullptr, nullptr, nullptr, nullptr);
            lf->Release();
            made->Release();
        }
        printf("engine %.2f s\n", Now() - start);
        root->Release();
    } else if (mode == "tree") {
        // The worker's add, then the explorer's tree rebuilt over the new
        // folder as the data page does after it.
        CDiscLayoutSession session;
        session.Create(0, TRUE, FALSE, FALSE, FALSE);
        ILayoutFolder* root = nullptr;
        session.GetRootFolder(&root);
        CWnd host;
        host.CreateEx(0, AfxRegisterWndClass(0), "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600),
                      nullptr, 0);
        auto* frame = new CTestBrowseFrame;
        CRect client;
        host.GetClientRect(&client);
        frame->CreateExplorer(&host, client);
        frame->SetSession(&session);
        // Builds the tree over the still empty layout, so the timed rebuild below starts from an
        // explorer that is already set up.
        frame->RebuildTree(nullptr, nullptr);
        CAddPromptState state = {};
        void* top = nullptr;
        double start = Now();
        gfnAddFolderToLayout(argv[2], root, 0, 1, &state, 1, nullptr, nullptr, &top);
        printf("add %.2f s, peak memory %.0f MB\n", Now() - start, PeakMemory() / 1048576.0);
        start = Now();
        frame->RebuildTree(root, (ILayoutFolder*)top);
        host.UpdateWindow();
        // The peak cannot fall, so a figure above the one in the add line is memory taken by the
        // rebuild and the painting.
        printf("tree %.2f s, peak memory %.0f MB\n", Now() - start, PeakMemory() / 1048576.0);
        if (top) ((IUnknown*)top)->Release();
        frame->DestroyWindow();
        root->Release();
        host.DestroyWindow();
    } else if (mode == "list" && argc > 3) {
        rc = List(atoi(argv[2]), argv[3]);
    } else {
        // Also reached by "list" without a sample file.
        rc = 1;
    }
    // The sessions are locals of the branches above or of Add and List, so they are destroyed
    // before OLE shuts down.
    OleUninitialize();
    return rc;
}
