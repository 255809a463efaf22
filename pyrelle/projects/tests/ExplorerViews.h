#pragma once
// A small concrete explorer for the tests: a list that shows each child's
// name and size (folders first, by name), and a frame with it beside the
// folder tree whose drops go to the add-files operation on this thread.

#include "AddFilesWorkers.h"
#include "LayoutBrowseFrame.h"
#include "LayoutBrowseList.h"
#include "LayoutBrowseTree.h"

#include <string>

struct TestRowRecord {
    LAYOUT_ROW_RECORD base;
    CString name;
    BOOL isFolder;
    ULONGLONG size;
};

class CTestBrowseList : public CPYBrowseBws {
    DECLARE_DYNCREATE(CTestBrowseList)
public:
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
    // The rows' names in order, "/" after folders, "~" before rows drawn grey.
    std::string Rows();

protected:
    void OnInitialUpdate() override;
};

class CTestBrowseFrame : public CPYBrowseFrm {
public:
    int AddDroppedFiles(HDROP drop, ILayoutFolder* target) override;
    int drops = 0;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
};
