#pragma once
// The disc-layout explorer: a child frame with the layout's folder tree on
// the left and the selected folder's contents on the right, and the command
// layer behind every edit of the layout (delete, rename, cut, copy, paste,
// new folder, select, sort, drops).  The data and MP3 frames derive from it
// and supply AddDroppedFiles with the add-files workers.

#include "afx/Afx.h"
#include "afx/CSplitterWnd.h"

#include "ExplorerMessages.h"
#include "LayoutClipData.h"

#include <engine/EngineInterfaces.h>

class CDiscLayoutSession;
class CLayoutFolderList;
class COleDataObject;
class CPYBrowseTree;
class CPYBrowseBws;

class CPYBrowseFrm : public CFrameWnd {
    DECLARE_DYNAMIC(CPYBrowseFrm)
public:
    CPYBrowseFrm();
    ~CPYBrowseFrm() override;

    // Makes the frame as a child of `parent` filling `rect`.
    BOOL CreateExplorer(CWnd* parent, const RECT& rect, UINT id = AFX_IDW_PANE_FIRST);

    virtual BOOL SetSession(CDiscLayoutSession* session);                                  // 1
    virtual BOOL ShowFolder(HTREEITEM item);                                               // 2
    virtual BOOL RebuildTree(ILayoutFolder* select, ILayoutFolder* expand);                // 3
    virtual ILayoutFolder* GetCurrentFolder(BOOL selectRoot);                              // 4
    virtual BOOL DeleteSelection();                                                        // 5
    virtual BOOL CanDelete();                                                              // 6
    virtual int AddDroppedFiles(HDROP drop, ILayoutFolder* target);                        // 7
    virtual int DropItems(const LayoutClipContent* block, ILayoutFolder* target);          // 8
    virtual BOOL SortList(int column, int direction);                                      // 9
    virtual BOOL GetListState(int* column, BOOL* ascending);                               // 10
    virtual BOOL SelectAll();                                                              // 11
    virtual BOOL InvertSelection();                                                        // 12
    virtual BOOL SelectNone();                                                             // 13
    virtual BOOL Rename();                                                                 // 14
    virtual BOOL CanRename();                                                              // 15
    virtual BOOL Cut();                                                                    // 16
    virtual BOOL CanCut();                                                                 // 17
    virtual BOOL Copy();                                                                   // 18
    virtual BOOL CanCopy();                                                                // 19
    virtual BOOL PasteInto(ILayoutFolder* folder);                                         // 20
    virtual BOOL Paste();                                                                  // 21
    virtual BOOL CanPaste();                                                               // 22
    virtual BOOL NewFolder();                                                              // 23
    virtual void SetIsoNameMode(BOOL mode);                                                // 24
    virtual void SetAddOption(BOOL allowLarge);                                            // 25
    virtual int MoveItems(const LayoutClipContent* block, ILayoutFolder* target);          // 26
    virtual int CopyItems(const LayoutClipContent* block, ILayoutFolder* target);          // 27
    virtual BOOL NewFolderInTree(ILayoutFolder* parent);                                   // 28
    virtual BOOL NewFolderInList(ILayoutFolder* parent);                                   // 29
    virtual BOOL ShowFolderContents(ILayoutFolder* folder);                                // 30
    virtual void ActivateListPane();                                                       // 31
    virtual void SortIndices(UINT* indices, int count);                                    // 32
    virtual BOOL FindItemsByName(ILayoutFolder* source, const CStringArray& names, BOOL mode, int** indices);  // 33
    // RebuildTree from folders collected beforehand (on a worker thread,
    // for a large layout).
    BOOL RebuildTreeFrom(const CLayoutFolderList& folders, ILayoutFolder* select, ILayoutFolder* expand);

    DWORD GetSessionStamp() const { return m_dwStamp; }
    // The panes' command state: 2 cannot cut, 4 cannot copy, 8 cannot
    // paste, 16 cannot delete, 32 cannot rename.
    UINT GetEditCommandBits();
    // Hands dropped data (the shell's files or layout items of this
    // frame) to AddDroppedFiles or DropItems and posts what the panes must
    // show then; TRUE when something was added or moved.
    BOOL DropData(COleDataObject* data, ILayoutFolder* target);
    // Posts a message whose lParam is a folder; the folder is held until
    // the message is handled.
    void PostFolderMessage(UINT message, WPARAM wParam, ILayoutFolder* folder);
    CPYBrowseTree* GetTreePane() const;
    CPYBrowseBws* GetListPane() const;
    CDiscLayoutSession* GetSession() const { return m_pSession; }
    BOOL GetNarrowNames() const { return m_bNarrowNames; }
    BOOL GetAddOption() const { return m_bAllowLarge; }
    // Passes the last SortIndices made (it stops after one without a swap).
    int m_nLastSortPasses;

protected:
    // Makes the splitter with these pane classes; the base's own classes
    // are abstract, so the concrete frames call it from OnCreateClient.
    BOOL CreatePanes(const CRuntimeClass* treeClass, const CRuntimeClass* listClass, CCreateContext* context);
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnRebuildTree(WPARAM, LPARAM);
    afx_msg LRESULT OnShowFolderMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnRenameItem(WPARAM, LPARAM);
    afx_msg LRESULT OnOpenChild(WPARAM, LPARAM);
    afx_msg LRESULT OnSelChange(WPARAM, LPARAM);
    afx_msg LRESULT OnLayoutChanged(WPARAM, LPARAM);

    // The pane the user works in: 0 tree, 1 list, -1 none.
    int ActivePane();
    // Moves or copies the named items; the table of differences by kind.
    enum Kind { kDrop, kMove, kCopy };
    int TransferItems(const LayoutClipContent* block, ILayoutFolder* target, Kind kind);
    // Posts the messages after a paste or drop that gave `result`.
    void PostResult(int result, BOOL changed, ILayoutFolder* folder);

    CSplitterWnd m_wndSplitter;
    CDiscLayoutSession* m_pSession;
    BOOL m_bNarrowNames;
    DWORD m_dwStamp;
    BOOL m_bAllowLarge;
    BOOL m_bSplitterMade;

    DECLARE_MESSAGE_MAP()
};
