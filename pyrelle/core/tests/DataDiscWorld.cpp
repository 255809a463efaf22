/*
 * Sets up the surroundings a data-disc worker needs, runs it and collects what it did. SetUp
 * creates a progress window and installs hooks that lead back to the running test through
 * file-level variables; TearDown undoes this in a fixed order. A test makes a source tree, turns
 * it into a layout and a request, and passes the request to RunJob, which reads the job's result
 * from the messages the window recorded. Expect then files the written disc or image with its
 * source trees for a later comparison by outside tools.
 */
#include "DataDiscWorld.h"

#include "DiscReadyChecks.h"
#include "ProgressSink.h"

#include <commctrl.h>

#include <fstream>

namespace datadisc {

namespace {
// The worker hooks are plain functions without a context argument, so they find the test through
// this pointer. It is valid from SetUp to TearDown.
DataDiscWorld* g_current = nullptr;
std::string g_workFolder;

std::string Join(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    // Empty content skips the write but still leaves a file of length zero, which MakeTree needs
    // for its empty file.
    if (!bytes.empty()) ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    ::CloseHandle(h);
}

// Calls visit(path, isFolder) for each entry of a disk folder.
template <class Visit>
void ForEachEntry(const std::string& folder, Visit visit) {
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA(Join(folder, "*").c_str(), &found);
    // A folder that cannot be listed counts as one without entries.
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        // The visitor gets the bare name, and callers join it to the folder themselves. Without
        // leaving out "." and ".." CopyTree would call itself without end.
        if (name != "." && name != "..") visit(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
}

// Adds each entry of a disk folder to a layout folder.
void AddEntries(ILayoutFolder* root, const std::string& folder) {
    // A subfolder is handed over as a whole, so this goes through one level only.
    ForEachEntry(folder, [&](const std::string& name, bool isFolder) {
        const std::string path = Join(folder, name);
        if (isFolder)
            EXPECT_EQ(S_OK, root->AddDiskFolder(path.c_str(), 0, 0, 0, 0, 0, 0)) << path;
        else
            EXPECT_EQ(S_OK, root->AddFile(path.c_str(), nullptr, nullptr, nullptr, nullptr)) << path;
    });
}

void CopyTree(const std::string& from, const std::string& to) {
    // Made before the entries are visited, so files have a place to go and empty folders are kept
    // too.
    testkit::makeDirs(to);
    ForEachEntry(from, [&](const std::string& name, bool isFolder) {
        if (isFolder)
            CopyTree(Join(from, name), Join(to, name));
        else
            ::CopyFileA(Join(from, name).c_str(), Join(to, name).c_str(), FALSE);
    });
}
}  // namespace

void DataDiscWorld::SetUp() {
    // String resources are taken from the test program itself.
    AfxSetResourceHandle(::GetModuleHandle(nullptr));
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    m_parentHwnd = ::CreateWindowA("STATIC", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                   nullptr, nullptr);
    m_parent.Attach(m_parentHwnd);
    ASSERT_TRUE(m_window.Create(&m_parent));
    // Set before the hooks are installed, because three of them follow this pointer without
    // checking it.
    g_current = this;
    g_workFolder = dir.makeDir("work");
    WORKER_APP_HOOKS app = {};
    app.GetWorkingFolder = [](char* buffer, int size) { lstrcpynA(buffer, g_workFolder.c_str(), size); };
    app.SetJobDone = [](BOOL done) { g_current->jobDone.push_back(done); };
    app.IsAutoEject = [] { return g_current->autoEject; };
    app.GetDiscKind = [] { return g_current->discKind; };
    gfnSetWorkerAppHooks(&app);
    ui.setDefaultAnswer(IDOK);
    char* readback = getenv("PYRELLE_READBACK_DIR");
    m_readback = readback ? readback : "";
}

void DataDiscWorld::TearDown() {
    // The hooks go first, while the object they point to is still known.
    gfnSetWorkerAppHooks(nullptr);
    if (m_window.m_hWnd) m_window.DestroyWindow();
    // Detached before the window is destroyed, so that the CWnd no longer holds a handle to it.
    m_parent.Detach();
    ::DestroyWindow(m_parentHwnd);
    PumpPending();
    g_current = nullptr;
    DeviceListWorld::TearDown();
}

// The result is not returned by the worker but arrives as a progress message. If several come the
// last one counts, and if none comes the caller gets kNoResult.
HRESULT DataDiscWorld::RunJob(AFX_THREADPROC proc, void* request, BOOL cancellable) {
    // Without this, a job that sends no result would seem to return that of the job before.
    m_window.events.clear();
    m_window.m_bCancel = FALSE;
    m_window.highestPercent = 0;
    {
        // The inner block ends the job scope before the remaining messages are pumped and read.
        CProgressSink job(&m_window, 1, cancellable);
        job.ShowProgressWindow(TRUE);
        // Comes after the reset above and before the worker starts, so the job finds itself
        // cancelled at its first look.
        if (m_window.cancelAt < 0) m_window.m_bCancel = TRUE;
        EXPECT_EQ(S_OK, gfnRunWorkerThread(proc, request));
    }
    // Messages still waiting in the queue have to reach the window before its events are searched.
    PumpPending();
    HRESULT result = kNoResult;
    for (const ProgressEvent& e : m_window.events)
        if (e.code == PROGRESS_RESULT) result = (HRESULT)e.value;
    return result;
}

void DataDiscWorld::AddTree(ILayoutFolder* folder, const std::string& tree) { AddEntries(folder, tree); }

// The seed goes into the names and the size: seed 3 gives "Docs 3", "Top File 3.txt", "empty3.dat"
// and a random.bin of 73000 bytes. Different seeds therefore keep two trees apart at the root of
// one disc.
std::string DataDiscWorld::MakeTree(const std::string& name, int seed) {
    const std::string root = dir.makeDir(name);
    // A fixed seed makes the bytes the same for each run with the same C library.
    srand((unsigned)seed);
    std::string random(70000 + seed * 1000, '\0');
    for (char& c : random) c = (char)(rand() & 0xFF);
    dir.makeDir(name + "\\Docs " + std::to_string(seed) + "\\Deeper Folder");
    WriteBytes(Join(root, "Top File " + std::to_string(seed) + ".txt"), "top of tree " + std::to_string(seed) + "\n");
    WriteBytes(Join(root, "empty" + std::to_string(seed) + ".dat"), "");
    WriteBytes(Join(root, "Docs " + std::to_string(seed) + "\\Mixed.Case.Name.txt"), "mixed case\n");
    WriteBytes(Join(root, "Docs " + std::to_string(seed) + "\\Deeper Folder\\random.bin"), random);
    return root;
}

void DataDiscWorld::MakeLayout(CDiscLayoutSession& session, BURN_REQUEST& request, int drive,
                               const std::string& tree, DWORD fileSystem, const char* label) {
    ASSERT_EQ(S_OK, session.Create(drive, TRUE, FALSE, FALSE, FALSE));
    ILayoutFolder* root = nullptr;
    ASSERT_EQ(S_OK, session.GetRootFolder(&root));
    AddEntries(root, tree);
    root->Release();
    ASSERT_EQ(S_OK, session.SetVolumeLabel(label));
    ASSERT_EQ(S_OK, session.SetImageFlags(fileSystem));
    // Whatever the caller stored in the request before is lost here, so changes belong after this
    // call.
    ZeroMemory(&request, sizeof request);
    request.cbSize = sizeof request;
    request.nDrive = drive;
    request.nSpeed = -1;
    request.bBurnProof = 1;
    request.dwFileSystem = fileSystem;
    request.nCopies = 1;
    lstrcpynA(request.szVolumeLabel, label, sizeof request.szVolumeLabel);
    // The request borrows these pointers; the session must outlive the job.
    request.pLayoutImage = session.GetLayoutImage();
    request.pSession = &session;
    request.bCheckOpen = 1;
    request.dwDiscMask = 0xFFFFFFFF;
}

std::vector<UINT> DataDiscWorld::PromptIds() const {
    std::vector<UINT> ids;
    for (const auto& p : ui.prompts()) ids.push_back(p.promptId);
    return ids;
}

std::string DataDiscWorld::ContentPath(char letter) const {
    // The cast is needed because CurrentWorld is not const. Drive E gives "disc-E.img" in the
    // world's folder.
    return Join(const_cast<DataDiscWorld*>(this)->CurrentWorld().folder(), std::string("disc-") + letter + ".img");
}

std::string DataDiscWorld::ContentBytes(char letter) const { return testkit::readFile(ContentPath(letter)); }

void DataDiscWorld::Expect(const char* name, const std::string& file, const char* tool,
                           const std::vector<std::string>& trees, unsigned sessionStart) {
    ASSERT_TRUE(testkit::fileExists(file)) << file;
    // The file must exist in any run, but copies are kept only when PYRELLE_READBACK_DIR was set.
    if (m_readback.empty()) return;
    const std::string kept = Join(m_readback, name);
    testkit::makeDirs(kept);
    const std::string copy = Join(kept, "image");
    ASSERT_TRUE(::CopyFileA(file.c_str(), copy.c_str(), FALSE)) << file;
    // Opened for appending, so the cases of many tests gather in one list. A line reads like
    // "dvdr-iso|xorriso|0|tree0".
    std::ofstream list(Join(m_readback, "cases.txt"), std::ios::app);
    list << name << "|" << tool << "|" << sessionStart;
    for (size_t i = 0; i < trees.size(); ++i) {
        CopyTree(trees[i], Join(kept, "tree" + std::to_string(i)));
        list << "|tree" << i;
    }
    list << "\n";
}

}  // namespace datadisc
