/*
 * Shows the layout's folders as a tree and turns work on an item into calls on its parent folder,
 * since removing, renaming and naming an item for the clipboard go through the parent and an
 * index. Item data points to a LAYOUT_TREE_RECORD that owns one reference to its folder;
 * GetItemFolder lends that pointer out. Selecting an item makes the frame show its contents. A
 * right-click or drop highlight can set m_hTargetItem, which the next command consumes in place of
 * the selection. Images must be loaded before items are inserted, and records freed before items
 * are deleted.
 */
#include "LayoutBrowseTree.h"

#include "DiscLayoutSession.h"
#include "VolumeLabels.h"
#include "LayoutBrowseFrame.h"
#include "LayoutClipData.h"
#include "LayoutIdentity.h"
#include "LayoutItemNames.h"
#include "LayoutPrompts.h"
#include "explorer_ids.h"
#include "resource.h"

#include <shellapi.h>

#include <vector>

IMPLEMENT_DYNCREATE(CPYBrowseTree, CTreeView)

BEGIN_MESSAGE_MAP(CPYBrowseTree, CTreeView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDITA, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDITA, OnEndLabelEdit)
    ON_NOTIFY_REFLECT(TVN_SELCHANGEDA, OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGA, OnBeginDrag)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
END_MESSAGE_MAP()

CPYBrowseTree::CPYBrowseTree()
    : m_bEditing(FALSE), m_bCancelEdit(FALSE), m_dropTarget(this), m_hDropItem(NULL),
      m_crNoSource(::GetSysColor(COLOR_GRAYTEXT)), m_hTargetItem(NULL), m_nRootImage(-1), m_nFolderImage(-1),
      m_nOpenFolderImage(-1), m_bNarrowNames(FALSE) {}

CPYBrowseTree::~CPYBrowseTree() {}

BOOL CPYBrowseTree::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS;
    return CTreeView::PreCreateWindow(cs);
}

int CPYBrowseTree::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTreeView::OnCreate(lpcs) == -1) return -1;
    m_dropTarget.Register(this);
    // Called by hand so that the image numbers exist before the first item is inserted; the insert
    // methods copy them into the item.
    OnInitialUpdate();
    return 0;
}

void CPYBrowseTree::OnInitialUpdate() {
    // The framework may call this again after OnCreate. An existing image list ends the call, so
    // images are not loaded twice.
    if (m_imageList.GetSafeHandle()) return;
    SHFILEINFOA info = {};
    HIMAGELIST system = (HIMAGELIST)::SHGetFileInfoA(
        "", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_SHELLICONSIZE | SHGFI_SMALLICON);
    // SHGFI_ICON hands over an icon the caller must destroy, although just the image list is
    // wanted here.
    if (info.hIcon) ::DestroyIcon(info.hIcon);
    // The system image list belongs to the shell and must not be altered. A duplicate, emptied
    // below, keeps its icon size and colour format; if that fails, an empty list of the small icon
    // size is made.
    HIMAGELIST copy = system ? ImageList_Duplicate(system) : NULL;
    if (!copy)
        copy = ImageList_Create(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                ILC_COLOR32 | ILC_MASK, 4, 4);
    ImageList_RemoveAll(copy);
    // m_imageList owns the list from here on; `copy` is still used as a plain handle.
    m_imageList.Attach(copy);
    // Returns the image's number, or -1 when the shell supplies no icon. The image list keeps its
    // own copy, so the icon can be destroyed at once.
    auto add = [&](const char* path, DWORD attributes, UINT flags) {
        SHFILEINFOA fi = {};
        if (!::SHGetFileInfoA(path, attributes, &fi, sizeof fi, flags) || !fi.hIcon) return -1;
        const int image = ImageList_AddIcon(copy, fi.hIcon);
        ::DestroyIcon(fi.hIcon);
        return image;
    };
    const UINT small = SHGFI_ICON | SHGFI_SMALLICON | SHGFI_SHELLICONSIZE;
    m_nRootImage = add("C:\\", 0, small);
    // SHGFI_USEFILEATTRIBUTES makes the shell go by the directory attribute alone, so "*" need not
    // exist on disk.
    m_nFolderImage = add("*", FILE_ATTRIBUTE_DIRECTORY, small | SHGFI_USEFILEATTRIBUTES);
    // The fallback can come only after the folder image is loaded.
    if (m_nRootImage < 0) m_nRootImage = m_nFolderImage;
    m_nOpenFolderImage = add("*", FILE_ATTRIBUTE_DIRECTORY, small | SHGFI_USEFILEATTRIBUTES | SHGFI_OPENICON);
    TreeView_SetImageList(m_hWnd, copy, TVSIL_NORMAL);
    m_crNoSource = ::GetSysColor(COLOR_GRAYTEXT);
}

// The folder references held by the items are released while the control still exists, because
// DeleteAllItems does nothing without a window.
void CPYBrowseTree::OnDestroy() {
    m_dropTarget.Revoke();
    DeleteAllItems();
    CTreeView::OnDestroy();
}

CPYBrowseFrm* CPYBrowseTree::GetFrame() const {
    CFrameWnd* frame = GetParentFrame();
    return frame && frame->IsKindOf(RUNTIME_CLASS(CPYBrowseFrm)) ? static_cast<CPYBrowseFrm*>(frame) : NULL;
}

// The pointer is borrowed from the item's record: callers do not release it, and it lasts no
// longer than the record's own reference. A NULL item, or one whose record has been freed, gives
// NULL.
ILayoutFolder* CPYBrowseTree::GetItemFolder(HTREEITEM item) const {
    if (!item) return NULL;
    auto* record = reinterpret_cast<LAYOUT_TREE_RECORD*>(GetTreeCtrl().GetItemData(item));
    return record ? record->pFolder : NULL;
}

UINT CPYBrowseTree::GetEditCommandState() {
    CPYBrowseFrm* frame = GetFrame();
    return frame ? frame->GetEditCommandBits() : 0;
}

HTREEITEM CPYBrowseTree::InsertRootItem(const char* label, ILayoutFolder* folder) {
    if (!folder) return NULL;
    // The root's source flag is TRUE, so it is not drawn in the grey of folders that exist only on
    // the disc.
    auto* record = new (std::nothrow) LAYOUT_TREE_RECORD{folder, TRUE};
    if (!record) return NULL;
    // This reference belongs to the record. FreeItemRecords gives it back later, or the failure
    // branch below does when no item was made to carry the record.
    folder->AddRef();
    TVINSERTSTRUCTA insert = {};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(label ? label : "");
    insert.item.iImage = insert.item.iSelectedImage = m_nRootImage;
    insert.item.lParam = (LPARAM)record;
    HTREEITEM item = GetTreeCtrl().InsertItem(&insert);
    if (!item) {
        folder->Release();
        delete record;
    }
    return item;
}

HTREEITEM CPYBrowseTree::InsertFolderItem(const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder* folder, HTREEITEM parent) {
    if (!folder || !parent) return NULL;
    // The folder starts as NULL because FillItemRecord releases whatever the record already holds.
    auto* record = new (std::nothrow) LAYOUT_TREE_RECORD{NULL, FALSE};
    if (!record) return NULL;
    if (!FillItemRecord(record, info, folder)) {
        delete record;
        return NULL;
    }
    CString label;
    gfnGetItemInfoStringEx(info, &label, m_bNarrowNames, LAYOUT_TEXT_NAME);
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    // TVI_SORT places the item alphabetically among its siblings, so tree order says nothing about
    // the index in the parent folder.
    insert.hInsertAfter = TVI_SORT;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>((LPCSTR)label);
    insert.item.iImage = m_nFolderImage;
    insert.item.iSelectedImage = m_nOpenFolderImage;
    insert.item.lParam = (LPARAM)record;
    HTREEITEM item = GetTreeCtrl().InsertItem(&insert);
    if (!item) {
        record->pFolder->Release();
        delete record;
    }
    return item;
}

BOOL CPYBrowseTree::FillItemRecord(LAYOUT_TREE_RECORD* record, const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder* folder) {
    if (!record || !folder) return FALSE;
    // The new reference is taken before the old one is dropped. After a rename the same folder is
    // passed in again, and releasing first could destroy it if the record held the last reference.
    folder->AddRef();
    if (record->pFolder) record->pFolder->Release();
    record->pFolder = folder;
    // Grey are the folders of the disc's earlier sessions: they exist only
    // there.  (Folders never carry a source path, so the source fields
    // cannot tell a new folder from one of the disc.)
    record->bHasSource = info ? !gfnItemIsFromDisc(info) : FALSE;
    return TRUE;
}

// Walks the tree breadth first, deletes the records with their folder references and leaves the
// items in place.
void CPYBrowseTree::FreeItemRecords() {
    CTreeCtrl& tree = GetTreeCtrl();
    std::vector<HTREEITEM> queue;
    for (HTREEITEM r = tree.GetRootItem(); r; r = tree.GetNextSiblingItem(r)) queue.push_back(r);
    // The loop counts by index because the body appends children to the same vector, and growing
    // it would invalidate iterators.
    for (size_t i = 0; i < queue.size(); ++i) {
        for (HTREEITEM c = tree.GetChildItem(queue[i]); c; c = tree.GetNextSiblingItem(c)) queue.push_back(c);
        auto* record = reinterpret_cast<LAYOUT_TREE_RECORD*>(tree.GetItemData(queue[i]));
        if (record) {
            if (record->pFolder) record->pFolder->Release();
            delete record;
        }
        // Deleting items can still raise selection notices. With the data at 0, GetItemFolder
        // answers NULL and OnSelChanged does nothing, where a stale pointer would reach a deleted
        // record.
        tree.SetItemData(queue[i], 0);
    }
}

void CPYBrowseTree::DeleteAllItems() {
    if (!m_hWnd) return;
    FreeItemRecords();
    // Both handles name items that are about to vanish; kept, they would make a later command or
    // drag act on a dead item.
    m_hTargetItem = m_hDropItem = NULL;
    GetTreeCtrl().DeleteAllItems();
}

// Searches breadth first from the first root item. gfnIsSameLayoutItem decides the match, not a
// comparison of the pointers. NULL means that no item stands for the folder.
HTREEITEM CPYBrowseTree::FindTreeItem(ILayoutFolder* folder) {
    CTreeCtrl& tree = GetTreeCtrl();
    if (!folder || !tree.GetRootItem()) return NULL;
    std::vector<HTREEITEM> queue(1, tree.GetRootItem());
    for (size_t i = 0; i < queue.size(); ++i) {
        if (gfnIsSameLayoutItem(GetItemFolder(queue[i]), folder)) return queue[i];
        for (HTREEITEM c = tree.GetChildItem(queue[i]); c; c = tree.GetNextSiblingItem(c)) queue.push_back(c);
    }
    return NULL;
}

// With FALSE it looks: a drop-highlighted item is returned and remembered, otherwise the
// selection. With TRUE it consumes: the remembered item is returned once and forgotten, so the
// next command falls back to the selection.
HTREEITEM CPYBrowseTree::GetTargetItem(BOOL forCommand) {
    CTreeCtrl& tree = GetTreeCtrl();
    if (!forCommand) {
        if (HTREEITEM drop = tree.GetDropHilightItem()) return m_hTargetItem = drop;
        return tree.GetSelectedItem();
    }
    HTREEITEM item = m_hTargetItem;
    m_hTargetItem = NULL;
    return item ? item : tree.GetSelectedItem();
}

HTREEITEM CPYBrowseTree::HitTestItem(CPoint point, ILayoutFolder** folder) {
    UINT flags = 0;
    HTREEITEM item = GetTreeCtrl().HitTest(point, &flags);
    if (!(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))) item = NULL;
    // The folder is borrowed from the item's record and must not be released, unlike the one from
    // the list pane's HitTestRow.
    if (folder) *folder = GetItemFolder(item);
    return item;
}

CString CPYBrowseTree::GetItemPath(HTREEITEM item, BOOL includeRoot) {
    CTreeCtrl& tree = GetTreeCtrl();
    CString path;
    if (!item) return path;
    std::vector<HTREEITEM> chain;
    for (HTREEITEM i = item; i; i = tree.GetParentItem(i)) chain.push_back(i);
    // The chain runs from the item up to the root, so it is read backwards. For C in B under the
    // root "Disc" it is C, B, Disc: the result is "B\C", or "Disc\B\C" with the root included. The
    // root alone without includeRoot gives an empty path.
    for (size_t k = chain.size(); k-- > 0;) {
        if (k == chain.size() - 1 && !includeRoot) continue;
        path += tree.GetItemText(chain[k]);
        if (k > 0 && path.Right(1) != "\\") path += "\\";
    }
    return path;
}

BOOL CPYBrowseTree::DeleteTargetFolder() {
    HTREEITEM item = GetTargetItem(TRUE);
    ILayoutFolder* folder = GetItemFolder(item);
    CPYBrowseFrm* frame = GetFrame();
    if (!folder || !frame) return FALSE;
    int index = -1;
    ILayoutFolder* p = gfnGetLayoutParentFolder(folder, &index);
    // A folder without a parent cannot be removed this way, so the command ends here with nothing
    // changed.
    if (!p) return FALSE;
    p->RemoveChild(index);
    // The frame holds the parent until the message is handled, so the reference taken above can be
    // released straight away.
    frame->PostFolderMessage(UM_LAYOUT_REBUILDTREE, 0, p);
    p->Release();
    frame->PostMessage(UM_LAYOUT_CHANGED, 0, 0);
    return TRUE;
}

// Names the item by its parent's path and its own name, the same form the list pane uses, with
// exactly one name. An item without a parent or a name gives FALSE and a NULL block.
BOOL CPYBrowseTree::BuildClipData(HTREEITEM item, int operation, HGLOBAL* block) {
    *block = NULL;
    ILayoutFolder* folder = GetItemFolder(item);
    CPYBrowseFrm* frame = GetFrame();
    if (!folder || !frame) return FALSE;
    int index = -1;
    ILayoutFolder* p = gfnGetLayoutParentFolder(folder, &index);
    if (!p) return FALSE;
    CString path, name;
    LAYOUT_ITEM_INFO info = {};
    const BOOL ok = gfnGetLayoutItemPath(p, &path, m_bNarrowNames) && SUCCEEDED(p->GetItemInfo(index, &info));
    if (ok) gfnGetItemInfoString(&info, &name, m_bNarrowNames, LAYOUT_TEXT_NAME);
    p->Release();
    if (!ok || name.IsEmpty()) return FALSE;
    CStringArray names;
    names.Add(name);
    *block = gfnMakeLayoutClipData(frame->GetSessionStamp(), operation, path, names);
    return *block != NULL;
}

BOOL CPYBrowseTree::PutOnClipboard(int operation) {
    if (operation != LAYOUT_CLIP_COPY && operation != LAYOUT_CLIP_CUT) return FALSE;
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = GetTargetItem(TRUE);
    // The root stands for the whole layout and can be neither cut nor copied.
    if (!item || item == tree.GetRootItem()) return FALSE;
    HGLOBAL block = NULL;
    if (!BuildClipData(item, operation, &block)) return FALSE;
    if (!gfnPutLayoutBlockOnClipboard(block)) return FALSE;
    // Only what is on the clipboard shows as cut.
    std::vector<HTREEITEM> queue(1, tree.GetRootItem());
    // The tree control has no call that changes the state of all items, so the old cut marks are
    // cleared by visiting them one by one.
    for (size_t i = 0; i < queue.size(); ++i) {
        tree.SetItemState(queue[i], 0, TVIS_CUT);
        for (HTREEITEM c = tree.GetChildItem(queue[i]); c; c = tree.GetNextSiblingItem(c)) queue.push_back(c);
    }
    if (operation == LAYOUT_CLIP_CUT) tree.SetItemState(item, TVIS_CUT, TVIS_CUT);
    return TRUE;
}

// Catches Enter and Escape during a label edit before other key handling can use them. Taking the
// focus back from the edit box ends the edit, which the control reports with the typed text for
// both keys.
BOOL CPYBrowseTree::PreTranslateMessage(MSG* pMsg) {
    if (m_bEditing && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        // The flag must be set before SetFocus, because OnEndLabelEdit runs inside that call and
        // tells Escape from Enter by it.
        if (pMsg->wParam == VK_ESCAPE) m_bCancelEdit = TRUE;
        SetFocus();
        return TRUE;
    }
    return CTreeView::PreTranslateMessage(pMsg);
}

void CPYBrowseTree::OnBeginLabelEdit(NMHDR*, LRESULT* result) {
    m_bEditing = TRUE;
    *result = 0;
}

// Keeps the result at 0 so that the control does not adopt the typed text. The label is set here
// from the name read back afterwards, which can differ from what was typed.
void CPYBrowseTree::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    *result = 0;
    m_bEditing = FALSE;
    if (m_bCancelEdit) {
        m_bCancelEdit = FALSE;
        return;
    }
    const TVITEMA& item = reinterpret_cast<NMTVDISPINFOA*>(header)->item;
    if (!item.pszText) return;
    CString text = item.pszText;
    text.TrimLeft();
    text.TrimRight();
    CTreeCtrl& tree = GetTreeCtrl();
    const CString label = tree.GetItemText(item.hItem);
    ILayoutFolder* folder = GetItemFolder(item.hItem);
    if (!folder) return;
    IUnknown* parent = NULL;
    const HRESULT up = folder->GetParent(&parent);
    CPYBrowseFrm* frame = GetFrame();
    // The root has no parent folder to rename it in; its text is the volume label and belongs to
    // the session.
    if (up == S_FALSE && item.hItem == tree.GetRootItem()) {
        // The volume label.
        CString volume;
        if (m_bNarrowNames) {
            CAnsiBuffer buffer;
            buffer.Assign(text);
            gfnMakeIsoVolumeLabel(&buffer, 16);
            volume = buffer.Get() ? buffer.Get() : "";
        } else {
            CWideBuffer buffer;
            buffer.AssignAnsi(text);
            gfnMakeWideVolumeLabel(&buffer, 16);
            volume = gfnLayoutTextToAnsi(buffer.Get());
        }
        // The comparison uses the converted label, so input that converts to the present label
        // changes nothing.
        if (volume == label) return;
        CDiscLayoutSession* session = frame ? frame->GetSession() : NULL;
        if (!session) {
            tree.SetItemText(item.hItem, volume);
            return;
        }
        session->SetVolumeLabel(volume);
        const char* narrow = NULL;
        const wchar_t* wide = NULL;
        // The label is read back so that the tree shows what the session holds. The wide form is
        // preferred unless narrow names are on or it is empty.
        session->GetVolumeLabel(&narrow, &wide);
        const CString shown = !m_bNarrowNames && wide && *wide ? gfnLayoutTextToAnsi(wide) : CString(narrow ? narrow : "");
        tree.SetItemText(item.hItem, shown);
        return;
    }
    ILayoutFolder* p = up == S_OK ? gfnQueryLayoutFolder(parent) : NULL;
    // `parent` was needed just for the query; `p` is a reference of its own and is released at the
    // end.
    if (parent) parent->Release();
    if (!p) return;
    if (text != label) {
        CString checked = text;
        if (const UINT problem = gfnCheckLayoutName(&checked)) {
            gfnShowLayoutNameProblem(problem);
        } else {
            const int index = gfnGetLayoutItemIndex(folder, NULL);
            if (index >= 0) {
                // The wide name keeps characters the ANSI code page lacks.
                const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
                // The length -1 makes n include the terminator: "abc" gives 4. If the conversion
                // fails, n is 0 and the single zeroed element still makes a valid empty string.
                std::vector<wchar_t> wide(n > 0 ? n : 1);
                ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
                // With narrow names on, no wide name is passed.
                const HRESULT hr = p->RenameChild(index, text, m_bNarrowNames ? NULL : wide.data());
                if (FAILED(hr)) {
                    gfnLayoutMessage(hr == ENGINE_E_NAME_REFUSED ? IDS_EXPL_NAME_REFUSED : IDS_EXPL_RENAME_FAILED);
                } else {
                    LAYOUT_ITEM_INFO_EX info = {};
                    if (SUCCEEDED(p->GetItemInfoEx(index, &info))) {
                        // The record is filled again because the grey state is taken from the item
                        // info, which is read anew after the rename.
                        FillItemRecord(reinterpret_cast<LAYOUT_TREE_RECORD*>(tree.GetItemData(item.hItem)), &info, folder);
                        CString name;
                        gfnGetItemInfoStringEx(&info, &name, m_bNarrowNames, LAYOUT_TEXT_NAME);
                        tree.SetItemText(item.hItem, name);
                    }
                    // The list may be showing the renamed folder as a row, so its contents are
                    // shown again.
                    if (frame) frame->PostFolderMessage(UM_LAYOUT_SHOWFOLDER, 0, frame->GetCurrentFolder(TRUE));
                }
            }
        }
    }
    p->Release();
}

void CPYBrowseTree::OnSelChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    HTREEITEM item = reinterpret_cast<NMTREEVIEWA*>(header)->itemNew.hItem;
    // A cleared selection or an item without a record has no folder, and the list then keeps its
    // contents.
    if (CPYBrowseFrm* frame = GetFrame())
        if (ILayoutFolder* folder = GetItemFolder(item)) frame->ShowFolderContents(folder);
}

void CPYBrowseTree::OnBeginDrag(NMHDR* header, LRESULT* result) {
    *result = 0;
    HTREEITEM item = reinterpret_cast<NMTREEVIEWA*>(header)->itemNew.hItem;
    // The dragged item need not be the selected one, so it is taken from the notification. The
    // root cannot be dragged.
    if (!item || item == GetTreeCtrl().GetRootItem()) return;
    HGLOBAL block = NULL;
    if (!BuildClipData(item, LAYOUT_CLIP_DRAG, &block)) return;
    gfnDragLayoutBlock(block);
}

void CPYBrowseTree::OnCustomDraw(NMHDR* header, LRESULT* result) {
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
    auto* record = reinterpret_cast<LAYOUT_TREE_RECORD*>(draw->nmcd.lItemlParam);
    *result = gfnDrawLayoutItem(draw->nmcd.dwDrawStage, record && !record->bHasSource, &draw->clrText, m_crNoSource);
}

void CPYBrowseTree::OnRightClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_MENUS)) return;
    CMenu* popup = menu.GetSubMenu(1);
    if (!popup) return;
    POINT pt;
    ::GetCursorPos(&pt);
    // The right-clicked item is the target of the command.
    POINT client = pt;
    ScreenToClient(&client);
    if (HTREEITEM item = HitTestItem(CPoint(client.x, client.y))) m_hTargetItem = item;
    CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    // TPM_RETURNCMD returns the choice here in place of sending WM_COMMAND, so the command runs
    // while the right-clicked item is still the target.
    const UINT command = popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, owner);
    CPYBrowseFrm* frame = GetFrame();
    if (!frame) return;
    switch (command) {
    case ID_LAYOUT_DELETE:
        DeleteTargetFolder();
        break;
    case ID_LAYOUT_RENAME:
        frame->Rename();
        break;
    case ID_EDIT_COPY_:
        PutOnClipboard(LAYOUT_CLIP_COPY);
        break;
    case ID_EDIT_CUT_:
        PutOnClipboard(LAYOUT_CLIP_CUT);
        break;
    case ID_EDIT_PASTE_:
        frame->Paste();
        break;
    default:
        // Without this, a dismissed menu would leave the right-clicked item as the target, and a
        // later command would act on it and not on the selection.
        m_hTargetItem = NULL;
        break;
    }
}

DROPEFFECT CPYBrowseTree::OnSiteDragOver(COleDataObject* data, CPoint point) {
    const DROPEFFECT effect = gfnLayoutDropEffect(data);
    HTREEITEM item = effect == DROPEFFECT_NONE ? NULL : HitTestItem(point);
    // The highlight is touched only when the item changes. A NULL item, from empty space or data
    // that cannot be dropped, clears it.
    if (item != m_hDropItem) {
        GetTreeCtrl().SelectDropTarget(item);
        m_hDropItem = item;
    }
    return effect;
}

void CPYBrowseTree::OnSiteDragLeave() {
    GetTreeCtrl().SelectDropTarget(NULL);
    m_hDropItem = NULL;
}

BOOL CPYBrowseTree::OnSiteDrop(COleDataObject* data, CPoint point) {
    OnSiteDragLeave();
    CPYBrowseFrm* frame = GetFrame();
    if (!frame) return FALSE;
    CTreeCtrl& tree = GetTreeCtrl();
    ILayoutFolder* target = NULL;
    HitTestItem(point, &target);
    // A drop beside the items goes to the selected folder, and to the root when nothing is
    // selected. These pointers are borrowed from the records, so none is released here.
    if (!target) target = GetItemFolder(tree.GetSelectedItem());
    if (!target) target = GetItemFolder(tree.GetRootItem());
    return target && frame->DropData(data, target);
}
