#pragma once
// The file list of the data project's explorer: name, size, type and date
// columns, row texts and icons computed when a row is first shown, and the
// sort (folders before files when ascending).  The MP3 list derives from
// it and shows the playing length in the third column.

#include "LayoutRowRecord.h"

class CDataBrowseBws : public CPYBrowseBws {
    DECLARE_DYNCREATE(CDataBrowseBws)
public:
    CDataBrowseBws();

    int SortRows(int column, int direction) override;
    int FindRowByName(const char* name) override;
    BOOL InsertRow(const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder* folder) override;
    void FreeRowRecords() override;
    BOOL FindItemInFolder(LAYOUT_ROW_RECORD* record, ILayoutFolder* folder, int* index) override;
    BOOL FillRowRecord(LAYOUT_ROW_RECORD* record, const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder* folder) override;
    BOOL RenameItem(LAYOUT_ROW_RECORD* record, ILayoutFolder* folder, const char* name) override;
    BOOL RenameInLayout(LAYOUT_ROW_RECORD* record, ILayoutFolder* folder, int index, const char* name,
                        BOOL isFolder) override;
    BOOL HasName(LAYOUT_ROW_RECORD* record, const char* name, BOOL mode) override;
    BOOL IsFolder(LAYOUT_ROW_RECORD* record) override;
    BOOL GetItemName(LAYOUT_ROW_RECORD* record, char* buffer, int size, BOOL narrow, int reserved) override;

    void OnInitialUpdate() override;

    // The text of a cell as the list shows it.
    CString CellText(int row, int column);
    // Compares two records as the sort does (column, ascending).
    int CompareRecords(LAYOUT_ROW_COMMON* a, LAYOUT_ROW_COMMON* b, int column, BOOL ascending);

protected:
    // The record kind of the list and the third column's text.
    virtual LAYOUT_ROW_COMMON* NewRecord();
    virtual void DeleteRecord(LAYOUT_ROW_COMMON* record);
    virtual void ClearRecord(LAYOUT_ROW_COMMON* record);
    virtual char* ThirdTextBuffer(LAYOUT_ROW_COMMON* record);
    // Fills the third column's text of a record whose text is unset; it
    // may leave it unset.
    virtual void ComputeThirdText(LAYOUT_ROW_COMMON* record);
    const char* ThirdColumnText(LAYOUT_ROW_COMMON* record);
    virtual UINT ThirdColumnHeading();

    void EnsureColumns();
    static LAYOUT_ROW_COMMON* Common(LAYOUT_ROW_RECORD* r) { return static_cast<LAYOUT_ROW_COMMON*>(r); }
    const CString& DisplayName(LAYOUT_ROW_COMMON* record);
    int IconOf(LAYOUT_ROW_COMMON* record);
    static int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM sort);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()
};
