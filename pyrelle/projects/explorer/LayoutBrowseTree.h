#pragma once
// The left-hand pane of the layout explorer: the layout's folders with the
// disc's volume as root.  Selecting a folder shows it in the list; the tree
// edits folder names and the volume label in place, takes and starts drags,
// and deletes, cuts and copies one folder.

#include "afx/Afx.h"
#include "afx/CTreeView.h"

#include "ExplorerNames.h"

#include <engine/EngineInterfaces.h>

class CPYBrowseFrm;

// The data of a tree item.  The record holds one reference to its folder.
struct LAYOUT_TREE_RECORD {
    ILayoutFolder* pFolder;
    BOOL bHasSource;
};
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(LAYOUT_TREE_RECORD) == 8, "LAYOUT_TREE_RECORD");
#endif

class CPYBrowseTree : public CTreeView, public ILayoutDropSite {
    DECLARE_DYNCREATE(CPYBrowseTree)
public:
    CPYBrowseTree();
    ~CPYBrowseTree() override;

    virtual HTREEITEM InsertRootItem(const char* label, ILayoutFolder* folder);                                 // 1
    virtual HTREEITEM InsertFolderItem(const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder* folder, HTREEITEM parent);  // 2
    virtual void FreeItemRecords();                                                                             // 3
    virtual BOOL FillItemRecord(LAYOUT_TREE_RECORD* record, const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder* folder);  // 4
    virtual UINT GetEditCommandState();                                                                         // 5

    void DeleteAllItems();
    HTREEITEM FindTreeItem(ILayoutFolder* folder);
    HTREEITEM GetTargetItem(BOOL forCommand);
    HTREEITEM HitTestItem(CPoint point, ILayoutFolder** folder = NULL);
    CString GetItemPath(HTREEITEM item, BOOL includeRoot);
    BOOL DeleteTargetFolder();
    BOOL PutOnClipboard(int operation);
    BOOL BuildClipData(HTREEITEM item, int operation, HGLOBAL* block);
    ILayoutFolder* GetItemFolder(HTREEITEM item) const;
    void SetNarrowNames(BOOL narrow) { m_bNarrowNames = narrow; }
    CPYBrowseFrm* GetFrame() const;
    BOOL IsEditing() const { return m_bEditing; }

    // ILayoutDropSite
    DROPEFFECT OnSiteDragOver(COleDataObject* data, CPoint point) override;
    void OnSiteDragLeave() override;
    BOOL OnSiteDrop(COleDataObject* data, CPoint point) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnInitialUpdate() override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    afx_msg void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnBeginDrag(NMHDR* header, LRESULT* result);
    afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);
    afx_msg void OnRightClick(NMHDR* header, LRESULT* result);

    CImageList m_imageList;
    BOOL m_bEditing;
    BOOL m_bCancelEdit;
    CLayoutDropTarget m_dropTarget;
    HTREEITEM m_hDropItem;
    COLORREF m_crNoSource;
    HTREEITEM m_hTargetItem;
    int m_nRootImage, m_nFolderImage, m_nOpenFolderImage;
    BOOL m_bNarrowNames;

    DECLARE_MESSAGE_MAP()
};
