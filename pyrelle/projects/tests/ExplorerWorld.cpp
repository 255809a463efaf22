/*
 * Sets up an engine with a DVD writer, a session and its root folder, and replaces the layout
 * prompts with scripted replies. Each prompt callback logs its question in asked and takes its
 * reply from answers, so a test queues replies beforehand and checks the log afterwards. The
 * callbacks capture nothing and reach the running fixture through g_world, which limits this to
 * one active fixture at a time.
 */
#include "ExplorerWorld.h"

namespace {

ExplorerWorld* g_world = nullptr;

}  // namespace

struct ExplorerWorldAccess : ExplorerWorld {
    static int Next(const std::string& what) {
        auto* w = static_cast<ExplorerWorldAccess*>(g_world);
        w->asked.push_back(what);
        // An empty queue replies 0. With answers 2 and 1 queued, three prompts get 2, 1 and 0.
        if (w->answers.empty()) return 0;
        const int a = w->answers.front();
        w->answers.pop_front();
        return a;
    }
};

void ExplorerWorld::SetUp() {
    AfxSetResourceHandle(::GetModuleHandle(nullptr));
    // Set before the prompts are installed, since every callback goes through this pointer.
    g_world = this;
    LAYOUT_PROMPTS prompts = {};
    prompts.pfnReplaceFile = [](const char* name, const LAYOUT_ITEM_INFO_EX*, const LAYOUT_ITEM_INFO_EX*,
                                const char*) { return ExplorerWorldAccess::Next(std::string("file:") + name); };
    prompts.pfnReplaceFolder = [](const char* name, const LAYOUT_ITEM_INFO_EX*, const LAYOUT_ITEM_INFO_EX*) {
        return ExplorerWorldAccess::Next(std::string("folder:") + name);
    };
    prompts.pfnFolderExists = [](const char* name) { return ExplorerWorldAccess::Next(std::string("exists:") + name); };
    prompts.pfnSkipQuestion = [](const char* text) { return ExplorerWorldAccess::Next(std::string("skip:") + text); };
    gfnSetLayoutPrompts(&prompts);
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    ASSERT_EQ(S_OK, session.Create(0, TRUE, FALSE, FALSE, FALSE));
    ASSERT_EQ(S_OK, session.GetRootFolder(&root));
}

void ExplorerWorld::TearDown() {
    // The root is released before the session it came from is reset. It may be null if an
    // assertion ended SetUp early.
    if (root) root->Release();
    root = nullptr;
    session.Reset();
    gfnSetLayoutPrompts(nullptr);
    g_world = nullptr;
    DeviceListWorld::TearDown();
}

std::string ExplorerWorld::File(const std::string& relative, size_t bytes) {
    return dir.writeFile("src\\" + relative, std::string(bytes, 'x'));
}

std::string ExplorerWorld::Names(ILayoutFolder* folder) {
    std::string names;
    int count = 0;
    // "?" marks a null folder or a failed count, keeping it distinct from the empty string of an
    // empty folder.
    if (!folder || FAILED(folder->GetCount(&count))) return "?";
    for (int i = 0; i < count; ++i) {
        LAYOUT_ITEM_INFO info = {};
        if (FAILED(folder->GetItemInfo(i, &info))) continue;
        if (!names.empty()) names += ' ';
        CString name;
        gfnGetItemInfoString(&info, &name, FALSE, LAYOUT_TEXT_NAME);
        names += (LPCSTR)name;
        if (info.dwKind == LAYOUT_KIND_FOLDER) names += '/';
    }
    return names;
}

ILayoutFolder* ExplorerWorld::Folder(const char* path) {
    IUnknown* item = gfnFindLayoutItem(root, path, FALSE);
    ILayoutFolder* folder = gfnQueryLayoutFolder(item);
    // Released only after the folder has been queried from it. The returned folder is not released
    // here, which leaves that to the caller.
    if (item) item->Release();
    return folder;
}

std::vector<std::string> ExplorerWorld::Messages() const {
    std::vector<std::string> texts;
    for (const auto& p : ui.prompts()) texts.push_back(p.text);
    return texts;
}
