#pragma once
// The right-hand pane of the layout explorer: a report list of the children
// of the folder selected in the tree.  This base does label editing with its
// name checks, drag and drop both ways, cut and copy, delete, the selection
// commands and the grey rows of items that are only on the disc; the data
// and MP3 views supply the columns, the row records and the sort.

#include "afx/Afx.h"
#include "afx/CListView.h"

#include "ExplorerNames.h"
#include "FileIconCache.h"

#include <engine/EngineInterfaces.h>

class CPYBrowseFrm;

// The part of a row record this base relies on; the views' records begin
// with it.
struct LAYOUT_ROW_RECORD {
    int nIcon;        // -1 until known
    BOOL bHasSource;  // the item has a source on the hard disk
};

class CPYBrowseBws : public CListView, public ILayoutDropSite {
    DECLARE_DYNAMIC(CPYBrowseBws)
public:
    CPYBrowseBws();
    ~CPYBrowseBws() override;

    virtual int SortRows(int column, int direction) = 0;                                          // 1
    virtual int FindRowByName(const char* name) = 0;                                              // 2
    virtual BOOL InsertRow(const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder* folder) = 0;           // 3
    virtual void FreeRowRecords() = 0;                                                            // 4
    virtual BOOL FindItemInFolder(LAYOUT_ROW_RECORD* record, ILayoutFolder* folder, int* index) = 0;  // 5
    virtual BOOL FillRowRecord(LAYOUT_ROW_RECORD* record, const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder* folder) = 0;  // 6
    virtual BOOL RenameItem(LAYOUT_ROW_RECORD* record, ILayoutFolder* folder, const char* name) = 0;  // 7
    virtual BOOL RenameInLayout(LAYOUT_ROW_RECORD* record, ILayoutFolder* folder, int index, const char* name,
                                BOOL isFolder) = 0;                                               // 8
    virtual BOOL HasName(LAYOUT_ROW_RECORD* record, const char* name, BOOL mode) = 0;             // 9
    virtual BOOL IsFolder(LAYOUT_ROW_RECORD* record) = 0;                                         // 10
    virtual BOOL GetItemName(LAYOUT_ROW_RECORD* record, char* buffer, int size, BOOL narrow, int reserved) = 0;  // 11
    // 2 cannot cut, 4 cannot copy, 8 cannot paste, 16 cannot delete, 32
    // cannot rename.
    virtual UINT GetEditCommandState();                                                           // 12

    void ClearList();
    BOOL ResetImageList();
    void GetSortState(int* column, BOOL* ascending) const;
    void SelectAll();
    void InvertSelection();
    void SelectNone();
    BOOL PutOnClipboard(int operation);
    void DeleteSelectedItems();
    BOOL GetItemFullPath(CString* text, const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder* folder);
    int GetOnDiscItemIcon(LAYOUT_ROW_RECORD* record);
    int HitTestRow(CPoint point, ILayoutFolder** folder = NULL);
    // The selected rows' names as a block (with the rows written, when asked).
    BOOL BuildClipData(int operation, HGLOBAL* block, CDWordArray* rows = NULL);

    void SetNarrowNames(BOOL narrow) { m_bNarrowNames = narrow; }
    CPYBrowseFrm* GetFrame() const;
    LAYOUT_ROW_RECORD* GetRecord(int row) const;
    CFileIconCache& GetIconCache() { return m_iconCache; }

    // ILayoutDropSite
    DROPEFFECT OnSiteDragOver(COleDataObject* data, CPoint point) override;
    void OnSiteDragLeave() override;
    BOOL OnSiteDrop(COleDataObject* data, CPoint point) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
    afx_msg void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    afx_msg void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    afx_msg void OnBeginDrag(NMHDR* header, LRESULT* result);
    afx_msg void OnDoubleClick(NMHDR* header, LRESULT* result);
    afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);
    afx_msg void OnRightClick(NMHDR* header, LRESULT* result);
    afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);

    CFileIconCache m_iconCache;
    HIMAGELIST m_hImageList;
    int m_nSortColumn;
    BOOL m_bSortAscending;
    CLayoutDropTarget m_dropTarget;
    int m_nDropRow;
    COLORREF m_crNoSource;
    BOOL m_bNarrowNames;

    DECLARE_MESSAGE_MAP()
};
