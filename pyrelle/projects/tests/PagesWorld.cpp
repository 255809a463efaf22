/*
 * Builds the surroundings of a data or MP3 page, puts such a page on screen and reads back what it
 * shows. SetUp prepares resources, skin, application object and host window; Page then replaces
 * the current page with one for the given choices. Drop and Rows go through that page's frame
 * without checking it, so a Page call must have succeeded first. TearDown undoes the set-up from
 * the page outwards.
 */
#include "PagesWorld.h"

#include "DataBrowseBws.h"
#include "DataBrowseFrm.h"
#include "ProjectParts.h"
#include "afx/CDynLinkLibrary.h"
#include "skinctl/SkinBitmap.h"

#include <testkit/DropFiles.h>

namespace {

std::string BinFolder() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // The backslash stays on, so file names can be appended directly: "C:\t\x.exe" gives "C:\t\".
    // Without a backslash, npos + 1 wraps to 0 and the result is empty.
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

}  // namespace

void PagesWorld::SetUp() {
    // The program's templates and texts behind the test program's own.
    static HMODULE library = ::LoadLibraryA((BinFolder() + "PyrelleRes.dll").c_str());
    // The static keeps the module loaded across tests, while this link in the resource chain is
    // made anew for each one. It is in place before the base class sets up and goes only after
    // that has torn down.
    m_chain.reset(new CDynLinkLibrary(library, library));
    DataDiscWorld::SetUp();
    gfnSetSkinFolder(BinFolder().c_str());
    app.m_hInstance = ::GetModuleHandle(nullptr);
    app.m_nDefaultSpeed = 8;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Pyrelle page", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(0, 0, 760, 420), nullptr, 0));
}

void PagesWorld::TearDown() {
    if (page) {
        // The window may never have been created or may already be gone, but the object still has
        // to be deleted. This comes before the host is destroyed, as that would take its child
        // windows along.
        if (::IsWindow(page->m_hWnd)) page->DestroyWindow();
        delete page;
        page = nullptr;
    }
    if (host.m_hWnd) host.DestroyWindow();
    gfnSetSkinFolder(nullptr);
    DataDiscWorld::TearDown();
    m_chain.reset();
}

CDataClientDlg* PagesWorld::Page(int family, int discKind, int recorder, int mode) {
    if (page) {
        page->DestroyWindow();
        delete page;
        page = nullptr;
    }
    // The choices are stored before the page is made, so they are in place for its construction,
    // its creation and InitProject.
    app.m_bExistingDisc = mode;
    app.m_nDiscKind = discKind;
    app.m_nRecorder = recorder;
    app.m_bVideoReady = TRUE;
    UINT templateId = 0;
    page = static_cast<CDataClientDlg*>(gfnNewProjectPage(family, &host, &templateId));
    // A failure here or in InitProject returns NULL but leaves the object in `page`, where the
    // next Page call or TearDown deletes it.
    if (!page || !page->Create(templateId, &host)) return nullptr;
    CRect client;
    host.GetClientRect(&client);
    page->MoveWindow(&client);
    page->ShowWindow(SW_SHOW);
    // MoveWindow brings a WM_SIZE only if the size changes; sending one makes the page lay itself
    // out in either case.
    page->SendMessage(WM_SIZE, 0, MAKELPARAM(client.Width(), client.Height()));
    if (!page->InitProject(mode)) return nullptr;
    ::PumpPending();
    return page;
}

int PagesWorld::Drop(const std::vector<std::string>& paths) {
    HGLOBAL h = testkit::dropFiles(paths);
    CDataBrowseFrm* frame = page->GetFrame();
    const int added = frame->AddDroppedFiles((HDROP)h, frame->GetCurrentFolder(TRUE));
    ::GlobalFree(h);
    // As after a drop through the window: the list shows the folder again
    // and the page hears of the change.
    frame->RebuildTree(nullptr, nullptr);
    frame->ShowFolder(nullptr);
    frame->SendMessage(UM_LAYOUT_CHANGED);
    ::PumpPending();
    return added;
}

std::vector<std::string> PagesWorld::Rows() {
    std::vector<std::string> rows;
    HWND list = page->GetFrame()->GetListPane()->m_hWnd;
    // Through the control, as it asks the list for each cell's text.
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        std::string row;
        for (int column = 0; column < 3; ++column) {
            // A cell's text is cut at 127 characters, which leaves room for the zero.
            char text[128] = "";
            ListView_GetItemText(list, i, column, text, sizeof text);
            row += (column ? "|" : "") + std::string(text);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<UINT> PagesWorld::Boxes() const {
    std::vector<UINT> ids;
    for (const auto& p : ui.prompts()) ids.push_back(p.promptId);
    return ids;
}
