/*
 * Runs the two-pane view of a disc layout, a folder tree beside a list of the chosen folder's
 * contents, and carries out the edit commands on whichever pane is active. Drops and pastes of
 * layout items meet in TransferItems, which finds the source again by path and names, settles name
 * clashes and reports what kind of item changed. That report becomes a posted message, so the tree
 * is rebuilt or the list refilled after the running handler has returned. Such messages carry a
 * counted folder reference that the receiving handler gives back.
 */
#include "LayoutBrowseFrame.h"

#include "DiscLayoutSession.h"
#include "LayoutBrowseList.h"
#include "LayoutBrowseTree.h"
#include "LayoutFolderList.h"
#include "LayoutIdentity.h"
#include "LayoutItemNames.h"
#include "ExplorerNames.h"
#include "LayoutPrompts.h"
#include "LayoutReplace.h"
#include "afx/COleDataObject.h"
#include "afx/COleDataSource.h"
#include "explorer_ids.h"

#include <mbstring.h>

#include <vector>

IMPLEMENT_DYNAMIC(CPYBrowseFrm, CFrameWnd)

BEGIN_MESSAGE_MAP(CPYBrowseFrm, CFrameWnd)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(UM_LAYOUT_REBUILDTREE, OnRebuildTree)
    ON_MESSAGE(UM_LAYOUT_SHOWFOLDER, OnShowFolderMsg)
    ON_MESSAGE(UM_LAYOUT_RENAMEITEM, OnRenameItem)
    ON_MESSAGE(UM_LAYOUT_OPENCHILD, OnOpenChild)
    ON_MESSAGE(UM_LAYOUT_SELCHANGE, OnSelChange)
    ON_MESSAGE(UM_LAYOUT_CHANGED, OnLayoutChanged)
END_MESSAGE_MAP()

namespace {

// The folder object of child `index`, one reference; NULL for a file.
ILayoutFolder* ChildFolder(ILayoutFolder* folder, int index) {
    IUnknown* child = NULL;
    if (FAILED(folder->GetItem(index, &child)) || !child) return NULL;
    ILayoutFolder* f = gfnQueryLayoutFolder(child);
    child->Release();
    return f;
}

}  // namespace

// The tick count marks the clip blocks of this frame: TransferItems, DropData, PasteInto and
// CanPaste turn down a block with another stamp.
CPYBrowseFrm::CPYBrowseFrm()
    : m_nLastSortPasses(0), m_pSession(NULL), m_bNarrowNames(FALSE), m_dwStamp(::GetTickCount()),
      m_bAllowLarge(TRUE), m_bSplitterMade(FALSE) {}

CPYBrowseFrm::~CPYBrowseFrm() {}

void CPYBrowseFrm::OnDestroy() {
    // Messages still waiting hold folders: let them go with the window.
    MSG msg;
    // The filter takes the whole range of message ids between the two, so a message that carries a
    // folder reference must have its id inside it. UM_LAYOUT_RENAMEITEM is passed over because its
    // folder is only lent: OnRenameItem does not release it either.
    while (::PeekMessage(&msg, m_hWnd, UM_LAYOUT_REBUILDTREE, UM_LAYOUT_OPENCHILD, PM_REMOVE))
        if (msg.message != UM_LAYOUT_RENAMEITEM && msg.lParam) ((ILayoutFolder*)msg.lParam)->Release();
    CFrameWnd::OnDestroy();
}

BOOL CPYBrowseFrm::CreateExplorer(CWnd* parent, const RECT& rect, UINT id) {
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    return CreateEx(0, cls, NULL, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id, NULL);
}

// If either pane fails, the splitter is destroyed again, so that the pane getters go on answering
// NULL instead of finding half a window. The name mode is handed over at the end because
// SetIsoNameMode may have been called before there were panes to tell.
BOOL CPYBrowseFrm::CreatePanes(const CRuntimeClass* treeClass, const CRuntimeClass* listClass, CCreateContext* context) {
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, treeClass, CSize(300, 300), context) ||
        !m_wndSplitter.CreateView(0, 1, listClass, CSize(100, 100), context)) {
        m_wndSplitter.DestroyWindow();
        return FALSE;
    }
    m_bSplitterMade = TRUE;
    if (CPYBrowseTree* tree = GetTreePane()) tree->SetNarrowNames(m_bNarrowNames);
    if (CPYBrowseBws* list = GetListPane()) list->SetNarrowNames(m_bNarrowNames);
    return TRUE;
}

BOOL CPYBrowseFrm::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // The base has no concrete list; its concrete frames name their panes.
    UNUSED(pContext);
    return TRUE;
}

// Calls CWnd's handler and not CFrameWnd's, since the splitter is laid out right here. A size
// message can come before CreatePanes has run, hence the test of the handle.
void CPYBrowseFrm::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (m_wndSplitter.m_hWnd) m_wndSplitter.MoveWindow(0, 0, cx, cy);
}

// NULL before the splitter exists or when the pane is of another class; the class test is what
// makes the cast valid. Callers have to be ready for NULL.
CPYBrowseTree* CPYBrowseFrm::GetTreePane() const {
    CWnd* pane = m_wndSplitter.m_hWnd ? m_wndSplitter.GetPane(0, 0) : NULL;
    return pane && pane->IsKindOf(RUNTIME_CLASS(CPYBrowseTree)) ? static_cast<CPYBrowseTree*>(pane) : NULL;
}

CPYBrowseBws* CPYBrowseFrm::GetListPane() const {
    CWnd* pane = m_wndSplitter.m_hWnd ? m_wndSplitter.GetPane(0, 1) : NULL;
    return pane && pane->IsKindOf(RUNTIME_CLASS(CPYBrowseBws)) ? static_cast<CPYBrowseBws*>(pane) : NULL;
}

// 0 is the tree, 1 the list and -1 neither; the edit commands choose their pane by this answer.
int CPYBrowseFrm::ActivePane() {
    int col = -1;
    if (!m_wndSplitter.m_hWnd || !m_wndSplitter.GetActivePane(NULL, &col)) return -1;
    return col;
}

// The reference added here travels with the message and is released by its handler. If posting
// fails no handler will run, so it is taken back at once.
void CPYBrowseFrm::PostFolderMessage(UINT message, WPARAM wParam, ILayoutFolder* folder) {
    if (folder) folder->AddRef();
    if (!PostMessage(message, wParam, (LPARAM)folder) && folder) folder->Release();
}

// A set bit means the command is not available. With the tree's root as target and nothing to
// paste, cut, copy, paste and delete are off but rename is on: 2 + 4 + 8 + 16 = 30.
UINT CPYBrowseFrm::GetEditCommandBits() {
    UINT state = 0;
    if (!CanCut()) state |= 2;
    if (!CanCopy()) state |= 4;
    if (!CanPaste()) state |= 8;
    if (!CanDelete()) state |= 16;
    if (!CanRename()) state |= 32;
    return state;
}

// The pointer is kept without taking a reference, so the session has to live as long as the frame
// uses it. NULL is refused and leaves the former session in place.
BOOL CPYBrowseFrm::SetSession(CDiscLayoutSession* session) {
    if (!session) return FALSE;
    m_pSession = session;
    return TRUE;
}

// Without an item the selected one is shown. If nothing is selected either, the root gets selected
// and the list is not filled by this call itself.
BOOL CPYBrowseFrm::ShowFolder(HTREEITEM item) {
    CPYBrowseTree* tree = GetTreePane();
    if (!tree) return FALSE;
    CTreeCtrl& ctrl = tree->GetTreeCtrl();
    if (!item) item = ctrl.GetSelectedItem();
    if (!item) {
        HTREEITEM root = ctrl.GetRootItem();
        if (!root) return FALSE;
        ctrl.SelectItem(root);
        return TRUE;
    }
    return ShowFolderContents(tree->GetItemFolder(item));
}

// If the root folder cannot be had, the collected list stays empty; RebuildTreeFrom then still
// clears the tree and answers FALSE.
BOOL CPYBrowseFrm::RebuildTree(ILayoutFolder* select, ILayoutFolder* expand) {
    if (!m_pSession || !GetTreePane()) return FALSE;
    CWaitCursor wait;
    CLayoutFolderList folders;
    ILayoutFolder* root = NULL;
    if (SUCCEEDED(m_pSession->GetRootFolder(&root)) && root) {
        folders.Collect(root);
        root->Release();
    }
    return RebuildTreeFrom(folders, select, expand);
}

BOOL CPYBrowseFrm::RebuildTreeFrom(const CLayoutFolderList& folders, ILayoutFolder* select, ILayoutFolder* expand) {
    CPYBrowseTree* tree = GetTreePane();
    if (!m_pSession || !tree) return FALSE;
    CWaitCursor wait;
    CTreeCtrl& ctrl = tree->GetTreeCtrl();
    // The folders to select and expand are held: the old items let go of
    // theirs.
    if (select) select->AddRef();
    if (expand) expand->AddRef();
    tree->DeleteAllItems();
    const char* narrow = NULL;
    const wchar_t* wide = NULL;
    m_pSession->GetVolumeLabel(&narrow, &wide);
    // The wide label is used unless narrow names are on or it is missing or empty; then the narrow
    // one serves, or an empty text.
    const CString label = !m_bNarrowNames && wide && *wide ? gfnLayoutTextToAnsi(wide) : CString(narrow ? narrow : "");
    const std::vector<CLayoutFolderList::Entry>& entries = folders.Entries();
    HTREEITEM rootItem = NULL;
    if (!entries.empty()) rootItem = tree->InsertRootItem(label, entries[0].folder);
    BOOL ok = rootItem != NULL;
    HTREEITEM selectItem = NULL, expandItem = NULL;
    if (ok) {
        // Each folder's item is made under its parent's, which the list
        // holds before it.
        std::vector<HTREEITEM> items(entries.size(), (HTREEITEM)NULL);
        items[0] = rootItem;
        // Entry i hangs under items[e.parent], and e.index is its place within that parent folder.
        // If an item cannot be made its slot stays NULL, so the folders below it are left out as
        // well: when entry 1 fails, an entry 2 with parent 1 finds no parent item and is skipped.
        for (size_t i = 0; i < entries.size(); ++i) {
            const CLayoutFolderList::Entry& e = entries[i];
            HTREEITEM item = rootItem;
            if (i > 0) {
                item = NULL;
                LAYOUT_ITEM_INFO_EX ex = {};
                HTREEITEM parentItem = items[e.parent];
                if (parentItem && SUCCEEDED(entries[e.parent].folder->GetItemInfoEx(e.index, &ex)))
                    item = tree->InsertFolderItem(&ex, e.folder, parentItem);
                items[i] = item;
            }
            if (item && gfnIsSameLayoutItem(e.folder, select)) selectItem = item;
            if (item && gfnIsSameLayoutItem(e.folder, expand)) expandItem = item;
        }
        // The folder to select may be gone from the layout or may not have been given; the root
        // then takes its place and the folder to expand is ignored.
        if (!selectItem) {
            ctrl.Expand(rootItem, TVE_EXPAND);
            ctrl.SelectItem(rootItem);
        } else {
            ctrl.SelectItem(selectItem);
            ctrl.Expand(selectItem, TVE_EXPAND);
            if (expandItem) {
                ctrl.Expand(expandItem, TVE_EXPAND);
                ctrl.EnsureVisible(expandItem);
            }
        }
    }
    if (select) select->Release();
    if (expand) expand->Release();
    return ok;
}

// The folder comes back without a reference for the caller. Whoever needs it beyond the life of
// its tree item must add one, as DropData does. With selectRoot set, a missing selection is
// changed to the root as a side effect.
ILayoutFolder* CPYBrowseFrm::GetCurrentFolder(BOOL selectRoot) {
    CPYBrowseTree* tree = GetTreePane();
    if (!tree) return NULL;
    CTreeCtrl& ctrl = tree->GetTreeCtrl();
    HTREEITEM item = ctrl.GetSelectedItem();
    if (!item && selectRoot) {
        item = ctrl.GetRootItem();
        if (item) ctrl.SelectItem(item);
    }
    return tree->GetItemFolder(item);
}

// TRUE says that a pane took the command, not that something was deleted.
BOOL CPYBrowseFrm::DeleteSelection() {
    switch (ActivePane()) {
    case 0:
        if (CPYBrowseTree* tree = GetTreePane()) return tree->DeleteTargetFolder(), TRUE;
        return FALSE;
    case 1:
        if (CPYBrowseBws* list = GetListPane()) return list->DeleteSelectedItems(), TRUE;
        return FALSE;
    default:
        return FALSE;
    }
}

// The root of the tree stands for the disc itself and cannot be deleted. CanCut and CanCopy rest
// on this answer, so it cannot be cut or copied either.
BOOL CPYBrowseFrm::CanDelete() {
    switch (ActivePane()) {
    case 0: {
        CPYBrowseTree* tree = GetTreePane();
        HTREEITEM item = tree ? tree->GetTargetItem(FALSE) : NULL;
        return item && item != tree->GetTreeCtrl().GetRootItem();
    }
    case 1: {
        CPYBrowseBws* list = GetListPane();
        return list && ListView_GetSelectedCount(list->m_hWnd) > 0;
    }
    default:
        return FALSE;
    }
}

// The answer uses the same codes as TransferItems: 0 for no change, 1 when the tree must be
// rebuilt, 2 when refilling the list is enough. This version takes no files.
int CPYBrowseFrm::AddDroppedFiles(HDROP, ILayoutFolder*) { return 0; }

int CPYBrowseFrm::DropItems(const LayoutClipContent* block, ILayoutFolder* target) {
    return TransferItems(block, target, kDrop);
}
int CPYBrowseFrm::MoveItems(const LayoutClipContent* block, ILayoutFolder* target) {
    return TransferItems(block, target, kMove);
}
int CPYBrowseFrm::CopyItems(const LayoutClipContent* block, ILayoutFolder* target) {
    return TransferItems(block, target, kCopy);
}

// Moves or copies the named children of the block's folder into the target. The kind selects the
// message texts, the engine's code for "inside itself" and the call that places an item. Returns 1
// if a folder was placed, 2 if only files were, 0 if nothing was.
int CPYBrowseFrm::TransferItems(const LayoutClipContent* block, ILayoutFolder* target, Kind kind) {
    if (!block || !target || block->dwStamp != m_dwStamp || !m_pSession) return 0;
    const UINT sameFolder = kind == kDrop ? IDS_EXPL_DROP_SAME_FOLDER : IDS_EXPL_PASTE_SAME_FOLDER;
    const UINT insideText = kind == kDrop ? IDS_EXPL_DROP_INSIDE : IDS_EXPL_PASTE_INSIDE;
    const UINT failedText = kind == kDrop ? IDS_EXPL_DROP_FAILED : IDS_EXPL_PASTE_FAILED;
    const HRESULT insideCode = kind == kCopy ? ENGINE_E_COPY_INSIDE_ITSELF : ENGINE_E_INSIDE_ITSELF;
    ILayoutFolder* root = NULL;
    if (FAILED(m_pSession->GetRootFolder(&root)) || !root) return 0;
    // The block holds a path and names, not pointers, so the source is looked up afresh; it may
    // have been renamed or removed since the block was made.
    IUnknown* found = gfnFindLayoutItem(root, block->strFolderPath, m_bNarrowNames);
    root->Release();
    ILayoutFolder* source = gfnQueryLayoutFolder(found);
    if (found) found->Release();
    if (!source) {
        gfnLayoutMessage(IDS_EXPL_ITEM_GONE);
        return 0;
    }
    const BOOL same = gfnIsSameLayoutItem(source, target);
    // A drop on its own folder ends here, before the names are searched. For a paste the names
    // come first, so a missing item is reported ahead of the same-folder message.
    if (kind == kDrop && same) {
        gfnLayoutMessage(sameFolder);
        source->Release();
        return 0;
    }
    int* indices = NULL;
    if (!FindItemsByName(source, block->names, m_bNarrowNames, &indices)) {
        source->Release();
        return 0;
    }
    const int count = (int)block->names.GetSize();
    // Moving a child out shifts the indices of those after it. Sorted upwards and then worked
    // through from the end, 5, 1, 3 are handled as 5, 3, 1, and each move leaves the smaller
    // indices valid. A copy takes nothing out of the source and needs no sorting. The cast is
    // harmless to the order since the indices found are not negative.
    if (kind != kCopy) SortIndices(reinterpret_cast<UINT*>(indices), count);
    if (kind != kDrop && same) {
        gfnLayoutMessage(sameFolder);
        delete[] indices;
        source->Release();
        return 0;
    }
    BOOL replaceAll = FALSE, folderChanged = FALSE, fileChanged = FALSE;
    auto put = [&](int s) { return kind == kCopy ? source->CopyChild(s, target) : source->MoveChild(s, target); };
    for (int k = count - 1; k >= 0; --k) {
        const int s = indices[k];
        LAYOUT_ITEM_INFO info = {};
        if (FAILED(source->GetItemInfo(s, &info))) continue;
        const BOOL isFolder = info.dwKind == LAYOUT_KIND_FOLDER;
        CString name;
        gfnGetItemInfoString(&info, &name, m_bNarrowNames, LAYOUT_TEXT_NAME);
        // Fetched before the item is placed, because after a move index s no longer stands for it.
        // This reference is released at the end of the round.
        ILayoutFolder* incoming = isFolder ? ChildFolder(source, s) : NULL;
        int t = -1;
        BOOL ok = FALSE, stop = FALSE;
        if (!gfnFindLayoutChild(target, name, m_bNarrowNames, &t)) {
            // No name clash, but the folder may be the target itself. A target deeper inside the
            // folder is left for the engine to refuse, which answers with insideCode. A refused
            // name gets no message here.
            if (incoming && gfnIsSameLayoutItem(incoming, target)) {
                gfnLayoutMessage(IDS_EXPL_INTO_ITSELF, name);
            } else {
                const HRESULT hr = put(s);
                ok = SUCCEEDED(hr);
                if (hr == insideCode) gfnLayoutMessage(insideText);
                else if (FAILED(hr) && hr != ENGINE_E_NAME_REFUSED) gfnLayoutMessage(failedText);
            }
        } else {
            LAYOUT_ITEM_INFO existingInfo = {};
            target->GetItemInfo(t, &existingInfo);
            const BOOL existingIsFolder = existingInfo.dwKind == LAYOUT_KIND_FOLDER;
            // Stays -1 unless one of the cases below decides otherwise; with -1 the item is left
            // where it is and the loop goes on to the next.
            int answer = -1;
            if (isFolder != existingIsFolder) {
                gfnLayoutMessage(IDS_EXPL_NAME_CLASH, name);
            } else if (isFolder) {
                ILayoutFolder* existing = ChildFolder(target, t);
                // Folders that contain one another cannot replace each other. If /A holds a child
                // A and that child is dropped on the root, the existing item is /A, and setting it
                // aside would take the incoming folder along. Both directions are tested before
                // the user is asked, so a question is put only for a replacement that can be
                // tried.
                if (gfnIsSameLayoutItem(incoming, target)) gfnLayoutMessage(IDS_EXPL_INTO_ITSELF, name);
                else if (existing && gfnIsLayoutDescendant(incoming, existing)) gfnLayoutMessage(insideText);
                else if (existing && gfnIsLayoutDescendant(existing, incoming))
                    gfnLayoutMessage(IDS_EXPL_INSIDE_INCOMING, name);
                else if (gfnIsSameLayoutItem(existing, incoming)) answer = LAYOUT_ANSWER_SKIP;  // already there
                else {
                    LAYOUT_ITEM_INFO_EX x = {}, y = {};
                    target->GetItemInfoEx(t, &x);
                    source->GetItemInfoEx(s, &y);
                    answer = replaceAll ? LAYOUT_ANSWER_REPLACE : gfnAskReplaceFolder(name, &x, &y);
                }
                if (existing) existing->Release();
            } else {
                LAYOUT_ITEM_INFO_EX x = {}, y = {};
                target->GetItemInfoEx(t, &x);
                source->GetItemInfoEx(s, &y);
                answer = replaceAll ? LAYOUT_ANSWER_REPLACE : gfnAskReplaceFile(name, &x, &y, NULL);
            }
            // Stopping ends the loop but undoes nothing: items placed earlier stay and still count
            // in the result. "Replace all" holds for files and folders alike until this transfer
            // ends.
            if (answer == LAYOUT_ANSWER_STOP) stop = TRUE;
            if (answer == LAYOUT_ANSWER_REPLACE_ALL) replaceAll = TRUE;
            if (answer == LAYOUT_ANSWER_REPLACE || answer == LAYOUT_ANSWER_REPLACE_ALL) {
                // The existing item steps aside and goes only once the
                // incoming one is in.
                const HRESULT hr = gfnReplaceLayoutChild(target, t, [&] { return put(s); });
                ok = SUCCEEDED(hr);
                if (!ok) gfnLayoutMessage(hr == insideCode ? insideText : failedText);
            }
        }
        if (incoming) incoming->Release();
        if (stop) break;
        if (ok) (isFolder ? folderChanged : fileChanged) = TRUE;
    }
    delete[] indices;
    source->Release();
    // A changed folder outweighs changed files, since the tree then has to be rebuilt and not just
    // the list refilled.
    return folderChanged ? 1 : fileChanged ? 2 : 0;
}

// Bubble sort, smallest first, that ends after a pass without a swap. 3, 1, 2 is in order after
// the first pass and the second confirms it, so m_nLastSortPasses is 2; an ordered list takes 1
// pass and an empty one 0.
void CPYBrowseFrm::SortIndices(UINT* indices, int count) {
    m_nLastSortPasses = 0;
    if (!indices) return;
    for (int pass = 0; pass < count; ++pass) {
        ++m_nLastSortPasses;
        BOOL swapped = FALSE;
        for (int i = 0; i + 1 < count; ++i)
            if (indices[i] > indices[i + 1]) {
                const UINT t = indices[i];
                indices[i] = indices[i + 1];
                indices[i + 1] = t;
                swapped = TRUE;
            }
        if (!swapped) break;
    }
}

// All or nothing: one missing name shows the message, frees the array and answers FALSE, so
// callers need no message of their own. On success the array has one index per name, in the order
// of the names, and the caller frees it with delete[]. Names are compared without regard to case.
BOOL CPYBrowseFrm::FindItemsByName(ILayoutFolder* source, const CStringArray& names, BOOL mode, int** indices) {
    if (!indices) return FALSE;
    *indices = NULL;
    if (!source) return FALSE;
    const int count = (int)names.GetSize();
    // At least one element is allocated, so an empty list of names still yields an array and TRUE.
    int* found = new (std::nothrow) int[count > 0 ? count : 1]();
    if (!found) return FALSE;
    int children = 0;
    source->GetCount(&children);
    for (int k = 0; k < count; ++k) {
        int match = -1;
        for (int i = 0; i < children && match < 0; ++i) {
            LAYOUT_ITEM_INFO info = {};
            if (FAILED(source->GetItemInfo(i, &info))) break;
            CString name;
            gfnGetItemInfoString(&info, &name, mode, LAYOUT_TEXT_NAME);
            if (_mbsicmp((const unsigned char*)(LPCSTR)name, (const unsigned char*)(LPCSTR)names[k]) == 0) match = i;
        }
        if (match < 0) {
            gfnLayoutMessage(IDS_EXPL_ITEM_GONE);
            delete[] found;
            return FALSE;
        }
        found[k] = match;
    }
    *indices = found;
    return TRUE;
}

BOOL CPYBrowseFrm::SortList(int column, int direction) {
    CPYBrowseBws* list = GetListPane();
    if (!list) return FALSE;
    list->SortRows(column, direction);
    return TRUE;
}

BOOL CPYBrowseFrm::GetListState(int* column, BOOL* ascending) {
    CPYBrowseBws* list = GetListPane();
    if (!list) return FALSE;
    list->GetSortState(column, ascending);
    return TRUE;
}

// The list is made the active pane first because the edit commands follow the active pane: a
// delete after this then means the selected rows and not the folder in the tree. InvertSelection
// and SelectNone do the same.
BOOL CPYBrowseFrm::SelectAll() {
    ActivateListPane();
    CPYBrowseBws* list = GetListPane();
    if (list) list->SelectAll();
    return list != NULL;
}

BOOL CPYBrowseFrm::InvertSelection() {
    ActivateListPane();
    CPYBrowseBws* list = GetListPane();
    if (list) list->InvertSelection();
    return list != NULL;
}

BOOL CPYBrowseFrm::SelectNone() {
    ActivateListPane();
    CPYBrowseBws* list = GetListPane();
    if (list) list->SelectNone();
    return list != NULL;
}

BOOL CPYBrowseFrm::Rename() {
    switch (ActivePane()) {
    case 0: {
        CPYBrowseTree* tree = GetTreePane();
        HTREEITEM item = tree ? tree->GetTargetItem(TRUE) : NULL;
        if (!item) return FALSE;
        tree->GetTreeCtrl().EditLabel(item);
        return TRUE;
    }
    case 1: {
        CPYBrowseBws* list = GetListPane();
        // A label can be edited for one row at a time, so nothing starts when several rows or none
        // are selected.
        if (list && ListView_GetSelectedCount(list->m_hWnd) == 1)
            ListView_EditLabel(list->m_hWnd, ListView_GetNextItem(list->m_hWnd, -1, LVNI_SELECTED));
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// Unlike CanDelete, this lets the root through, so the disc's own label can be edited in the tree.
BOOL CPYBrowseFrm::CanRename() {
    switch (ActivePane()) {
    case 0: {
        CPYBrowseTree* tree = GetTreePane();
        return tree && tree->GetTargetItem(FALSE) != NULL;
    }
    case 1: {
        CPYBrowseBws* list = GetListPane();
        return list && ListView_GetSelectedCount(list->m_hWnd) == 1;
    }
    default:
        return FALSE;
    }
}

// Cutting only puts a block marked as cut on the clipboard; the items stay in the layout until
// PasteInto moves them.
BOOL CPYBrowseFrm::Cut() {
    switch (ActivePane()) {
    case 0:
        return GetTreePane() && GetTreePane()->PutOnClipboard(LAYOUT_CLIP_CUT);
    case 1:
        return GetListPane() && GetListPane()->PutOnClipboard(LAYOUT_CLIP_CUT);
    default:
        return FALSE;
    }
}

BOOL CPYBrowseFrm::CanCut() { return CanDelete(); }

BOOL CPYBrowseFrm::Copy() {
    switch (ActivePane()) {
    case 0:
        return GetTreePane() && GetTreePane()->PutOnClipboard(LAYOUT_CLIP_COPY);
    case 1:
        return GetListPane() && GetListPane()->PutOnClipboard(LAYOUT_CLIP_COPY);
    default:
        return FALSE;
    }
}

BOOL CPYBrowseFrm::CanCopy() { return CanCut(); }

BOOL CPYBrowseFrm::DropData(COleDataObject* data, ILayoutFolder* target) {
    if (!data || !target) return FALSE;
    // Target and current folder are both held for the whole call, since the pointers got from the
    // tree bring no reference with them and the transfer may stop for questions to the user.
    target->AddRef();
    ILayoutFolder* current = GetCurrentFolder(FALSE);
    if (current) current->AddRef();
    int result = 0;
    // GetGlobalData hands over memory that the caller must free, here and in the branch for the
    // layout format. Files of the shell are looked for first.
    if (HGLOBAL drop = data->GetGlobalData(CF_HDROP)) {
        result = AddDroppedFiles((HDROP)drop, target);
        ::GlobalFree(drop);
        // Files alone change the list only when it shows the target.
        if (result == 1) PostFolderMessage(UM_LAYOUT_REBUILDTREE, 0, current);
        else if (result == 2 && gfnIsSameLayoutItem(target, current))
            PostFolderMessage(UM_LAYOUT_SHOWFOLDER, 0, current);
        if (result) PostMessage(UM_LAYOUT_CHANGED, 0, 0);
    } else if (HGLOBAL block = data->GetGlobalData(gfnLayoutClipFormat())) {
        LayoutClipContent content;
        if (gfnReadLayoutClipData(block, &content) && content.dwStamp == m_dwStamp) {
            result = DropItems(&content, target);
            // Moved items may have left the folder on show even if it is not the target, so the
            // refresh is posted without comparing the two.
            PostResult(result, FALSE, current);
        }
        ::GlobalFree(block);
    }
    if (current) current->Release();
    target->Release();
    return result != 0;
}

// Turns a transfer's result code into the matching refresh. It is posted and not called, so tree
// items and rows are not replaced while a pane is still busy with the drop or paste.
void CPYBrowseFrm::PostResult(int result, BOOL changed, ILayoutFolder* folder) {
    if (result == 1) PostFolderMessage(UM_LAYOUT_REBUILDTREE, 0, folder);
    else if (result == 2) PostFolderMessage(UM_LAYOUT_SHOWFOLDER, 0, folder);
    if (result && changed) PostMessage(UM_LAYOUT_CHANGED, 0, 0);
}

// Whether the items are copied or moved is decided by the operation stored in the block. Files of
// the shell come first, as in DropData.
BOOL CPYBrowseFrm::PasteInto(ILayoutFolder* folder) {
    if (!folder) return FALSE;
    folder->AddRef();
    COleDataObject data;
    BOOL done = FALSE;
    if (data.AttachClipboard()) {
        if (HGLOBAL drop = data.GetGlobalData(CF_HDROP)) {
            const int r = AddDroppedFiles((HDROP)drop, folder);
            ::GlobalFree(drop);
            PostResult(r, TRUE, GetCurrentFolder(TRUE));
            done = r != 0;
        } else if (HGLOBAL block = data.GetGlobalData(gfnLayoutClipFormat())) {
            LayoutClipContent content;
            int r = 0;
            BOOL moved = FALSE;
            if (gfnReadLayoutClipData(block, &content) && content.dwStamp == m_dwStamp) {
                if (content.nOperation == LAYOUT_CLIP_COPY) {
                    r = CopyItems(&content, folder);
                } else if (content.nOperation == LAYOUT_CLIP_CUT) {
                    r = MoveItems(&content, folder);
                    // Stays FALSE when nothing was moved, so the clipboard is left alone and the
                    // cut items can be pasted elsewhere.
                    moved = r != 0;
                }
            }
            ::GlobalFree(block);
            data.Release();
            // The cut items are consumed.
            if (moved) COleDataSource::FlushClipboard();
            PostResult(r, TRUE, GetCurrentFolder(TRUE));
            done = r != 0;
        }
    }
    folder->Release();
    return done;
}

// From the tree the target is the item the command applies to. From the list it is the folder on
// show, even if a subfolder's row is selected.
BOOL CPYBrowseFrm::Paste() {
    switch (ActivePane()) {
    case 0: {
        CPYBrowseTree* tree = GetTreePane();
        ILayoutFolder* folder = tree ? tree->GetItemFolder(tree->GetTargetItem(TRUE)) : NULL;
        return folder && PasteInto(folder);
    }
    case 1: {
        ILayoutFolder* folder = GetCurrentFolder(FALSE);
        return folder && PasteInto(folder);
    }
    default:
        return FALSE;
    }
}

BOOL CPYBrowseFrm::CanPaste() {
    if (ActivePane() == 0) {
        CPYBrowseTree* tree = GetTreePane();
        if (!tree || !tree->GetTargetItem(FALSE)) return FALSE;
    }
    COleDataObject data;
    if (!data.AttachClipboard()) return FALSE;
    if (data.IsDataAvailable(CF_HDROP)) return TRUE;
    // The format alone does not tell whose block it is: another explorer uses the same one. The
    // block has to be read to compare its stamp, or Paste would be offered and then do nothing.
    HGLOBAL block = data.GetGlobalData(gfnLayoutClipFormat());
    if (!block) return FALSE;
    LayoutClipContent content;
    const BOOL ours = gfnReadLayoutClipData(block, &content) && content.dwStamp == m_dwStamp;
    ::GlobalFree(block);
    return ours;
}

BOOL CPYBrowseFrm::NewFolder() {
    BOOL done = FALSE;
    if (ActivePane() == 0) {
        CPYBrowseTree* tree = GetTreePane();
        ILayoutFolder* folder = tree ? tree->GetItemFolder(tree->GetTargetItem(TRUE)) : NULL;
        done = folder && NewFolderInTree(folder);
    } else {
        // Taken for the list and also when no pane is active; the root gets selected if nothing
        // is, so that there is a folder to work in.
        done = NewFolderInList(GetCurrentFolder(TRUE));
    }
    if (done) PostMessage(UM_LAYOUT_CHANGED, 0, 0);
    return done;
}

// The mode is stored even while there are no panes; CreatePanes passes it on later.
void CPYBrowseFrm::SetIsoNameMode(BOOL mode) {
    if (mode == m_bNarrowNames) return;
    m_bNarrowNames = mode;
    if (CPYBrowseTree* tree = GetTreePane()) tree->SetNarrowNames(mode);
    if (CPYBrowseBws* list = GetListPane()) list->SetNarrowNames(mode);
}

void CPYBrowseFrm::SetAddOption(BOOL allowLarge) { m_bAllowLarge = allowLarge; }

namespace {

// Makes the new folder in `parent` and its tree item; the item, or NULL.
HTREEITEM MakeNewFolder(CPYBrowseTree* tree, ILayoutFolder* parent, int* index) {
    // Looked up before anything is made: a parent without a tree item ends the call with the
    // layout unchanged.
    HTREEITEM parentItem = tree->FindTreeItem(parent);
    if (!parentItem) return NULL;
    CString name;
    name.LoadString(IDS_EXPL_NEW_FOLDER);
    // The length -1 makes the count include the closing zero, so the buffer holds a complete
    // string.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, name, -1, NULL, 0);
    std::vector<wchar_t> wide(n > 0 ? n : 1);
    ::MultiByteToWideChar(CP_ACP, 0, name, -1, wide.data(), n);
    IUnknown* made = NULL;
    *index = -1;
    // S_FALSE: a folder of that name is there already; nothing was made.
    if (parent->AddFolder(NULL, wide.data(), index, NULL, &made) != S_OK || !made) {
        if (made) made->Release();
        return NULL;
    }
    ILayoutFolder* folder = gfnQueryLayoutFolder(made);
    made->Release();
    LAYOUT_ITEM_INFO_EX info = {};
    HTREEITEM item = NULL;
    if (folder && SUCCEEDED(parent->GetItemInfoEx(*index, &info))) item = tree->InsertFolderItem(&info, folder, parentItem);
    if (folder) folder->Release();
    return item;
}

}  // namespace

BOOL CPYBrowseFrm::NewFolderInTree(ILayoutFolder* parent) {
    CPYBrowseTree* tree = GetTreePane();
    if (!parent || !tree) return FALSE;
    int index = -1;
    HTREEITEM item = MakeNewFolder(tree, parent, &index);
    if (!item) return FALSE;
    CTreeCtrl& ctrl = tree->GetTreeCtrl();
    // The parent is opened first, so that the new item is in view when its label goes into
    // editing.
    ctrl.Expand(ctrl.GetParentItem(item), TVE_EXPAND);
    ctrl.SelectItem(item);
    ctrl.EditLabel(item);
    return TRUE;
}

// The folder gets its tree item first and its row second. Once the tree item exists the answer is
// TRUE, even if the row could not be added or found and no label edit starts.
BOOL CPYBrowseFrm::NewFolderInList(ILayoutFolder* parent) {
    CPYBrowseTree* tree = GetTreePane();
    if (!parent || !tree) return FALSE;
    int index = -1;
    HTREEITEM item = MakeNewFolder(tree, parent, &index);
    if (!item) return FALSE;
    tree->RedrawWindow(NULL, NULL, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    CPYBrowseBws* list = GetListPane();
    LAYOUT_ITEM_INFO_EX info = {};
    if (list && SUCCEEDED(parent->GetItemInfoEx(index, &info)) && list->InsertRow(&info, parent)) {
        CString name;
        gfnGetItemInfoStringEx(&info, &name, m_bNarrowNames, LAYOUT_TEXT_NAME);
        const int row = list->FindRowByName(name);
        if (row >= 0) {
            // A list view starts a label edit only while it has the focus, so this must come
            // before the edit call.
            list->SetFocus();
            ListView_EditLabel(list->m_hWnd, row);
        }
    }
    return TRUE;
}

BOOL CPYBrowseFrm::ShowFolderContents(ILayoutFolder* folder) {
    CPYBrowseBws* list = GetListPane();
    if (!m_pSession || !list || !folder) return FALSE;
    CWaitCursor wait;
    // Redrawing is off while the rows go in, which spares a repaint per row; it must be turned on
    // again before the list is invalidated.
    list->SetRedraw(FALSE);
    list->ClearList();
    list->ResetImageList();
    // Posted ahead of the filling, but the parent handles it only when messages are next fetched,
    // normally after the rows are in.
    if (CWnd* parent = GetParent()) parent->PostMessage(UM_LAYOUT_LISTFILLED, 0, 0);
    int count = 0;
    if (FAILED(folder->GetCount(&count))) count = 0;
    // Just reserves room for the rows; they are still inserted one by one, and an item whose info
    // cannot be read gets none.
    ListView_SetItemCount(list->m_hWnd, count);
    for (int i = 0; i < count; ++i) {
        LAYOUT_ITEM_INFO_EX info = {};
        if (SUCCEEDED(folder->GetItemInfoEx(i, &info))) list->InsertRow(&info, folder);
    }
    list->SortRows(-1, -1);
    list->SetRedraw(TRUE);
    list->Invalidate();
    return TRUE;
}

void CPYBrowseFrm::ActivateListPane() {
    if (ActivePane() != 1 && m_wndSplitter.m_hWnd) m_wndSplitter.SetActivePane(0, 1);
}

// RebuildTree holds the folder by itself while it works; the release afterwards gives back the
// reference that came with the message. A NULL folder leads to the root being selected.
LRESULT CPYBrowseFrm::OnRebuildTree(WPARAM, LPARAM lParam) {
    auto* folder = (ILayoutFolder*)lParam;
    RebuildTree(folder, NULL);
    if (folder) folder->Release();
    return 0;
}

LRESULT CPYBrowseFrm::OnShowFolderMsg(WPARAM, LPARAM lParam) {
    auto* folder = (ILayoutFolder*)lParam;
    CPYBrowseTree* tree = GetTreePane();
    // The folder may have left the layout while the message was waiting. Without a tree item for
    // it, the selected folder is shown instead.
    HTREEITEM item = tree && folder ? tree->FindTreeItem(folder) : NULL;
    if (item) ShowFolderContents(folder);
    else ShowFolder(NULL);
    if (folder) folder->Release();
    return 0;
}

// wParam is the child's index in the folder. A renamed file has no folder object and so no tree
// label to renew. The folder is lent by the sender and must not be released here.
LRESULT CPYBrowseFrm::OnRenameItem(WPARAM wParam, LPARAM lParam) {
    auto* folder = (ILayoutFolder*)lParam;
    CPYBrowseTree* tree = GetTreePane();
    if (!folder || !tree) return 0;
    ILayoutFolder* child = ChildFolder(folder, (int)wParam);
    LAYOUT_ITEM_INFO info = {};
    if (child && SUCCEEDED(folder->GetItemInfo((int)wParam, &info))) {
        if (HTREEITEM item = tree->FindTreeItem(child)) {
            CString name;
            gfnGetItemInfoString(&info, &name, m_bNarrowNames, LAYOUT_TEXT_NAME);
            tree->GetTreeCtrl().SetItemText(item, name);
        }
    }
    if (child) child->Release();
    return 0;
}

LRESULT CPYBrowseFrm::OnOpenChild(WPARAM wParam, LPARAM lParam) {
    auto* folder = (ILayoutFolder*)lParam;
    CPYBrowseTree* tree = GetTreePane();
    // The low 16 bits are the child's index, and a value above them asks for the item to be
    // expanded too: 3 selects child 3, 0x10003 selects and expands it. Indices beyond 65535 do not
    // fit this form.
    ILayoutFolder* child = folder && tree ? ChildFolder(folder, (int)(wParam & 0xFFFF)) : NULL;
    if (child) {
        if (HTREEITEM item = tree->FindTreeItem(child)) {
            tree->GetTreeCtrl().Select(item, TVGN_CARET);
            if (wParam > 0xFFFF) tree->GetTreeCtrl().Expand(item, TVE_EXPAND);
        }
        child->Release();
    }
    if (folder) folder->Release();
    return 0;
}

LRESULT CPYBrowseFrm::OnSelChange(WPARAM, LPARAM) { return 0; }

// The frame posts this message to itself and passes it on from here, so the window around the
// explorer learns of changes without the panes knowing it.
LRESULT CPYBrowseFrm::OnLayoutChanged(WPARAM, LPARAM) {
    if (CWnd* parent = GetParent()) parent->PostMessage(UM_LAYOUT_CHANGED, 0, 0);
    return 0;
}
