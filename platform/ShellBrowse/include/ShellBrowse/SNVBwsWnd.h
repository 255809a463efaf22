#pragma once
// A browser of the computer's folders and files: a folder tree beside a
// file list, with back / forward / up history, sorting, two layouts (a
// details list, 1, and pictures of a chosen size, 0) and a drag source that
// hands the chosen files over in the standard file-drop format.
//
// Queries answer 1 and put their answer into the first out argument; the
// second out argument is reserved (NULL).  The parent is told of changes by
// messages, each with the window's id as wParam:
//   SNVBWS_NAV_CHANGED   (0x7E9)  folder, history or layout changed
//   SNVBWS_SELECTION     (0x7EA)  the chosen files changed
//   SNVBWS_SORT_CHANGED  (0x7EB)  sort mode or direction changed
//   SNVBWS_SIZE_CHANGED  (0x7EC)  picture size changed
//   SNVBWS_LAYOUT_CHANGED(0x7ED)  layout changed

#include "afx/Afx.h"
#include "afx/CString.h"

#include <string>
#include <vector>

#define SNVBWS_NAV_CHANGED 0x7E9
#define SNVBWS_SELECTION 0x7EA
#define SNVBWS_SORT_CHANGED 0x7EB
#define SNVBWS_SIZE_CHANGED 0x7EC
#define SNVBWS_LAYOUT_CHANGED 0x7ED

// Sort modes.
#define SNVBWS_SORT_NAME 0
#define SNVBWS_SORT_TYPE 1
#define SNVBWS_SORT_SIZE 2
#define SNVBWS_SORT_DATE 3

class CSNVBwsWnd : public CWnd {
public:
    CSNVBwsWnd();
    ~CSNVBwsWnd() override;

    BOOL fnCreate(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, LPCSTR lpszName, int nReserved);
    // Patterns of the files shown ("*" every file, "*.wav" ...).
    void fnSetFormatFilter(const CStringList& patterns);
    // The folder shown first (and the root of the history).
    BOOL fnSetInitPath(LPCSTR lpszPath);
    // Smallest and largest picture size step: 32, 48, 64, 80, 96, 128
    // pixels are steps 0 to 5.
    void fnSetThumbnailSizeBound(int nMin, int nMax);
    void fnSetFocus2BwsView();
    void SetSNVBwsWndPos(const RECT& rect);

    BOOL SetLayoutMode(int nMode);
    int GetLayoutMode(int* pMode, void* pReserved);
    BOOL SetTreeCtrlShowHide(BOOL bShow);
    int GetTreeCtrlShowHide(BOOL* pShow, void* pReserved);
    BOOL SetFileSortMode(int nMode);
    int GetFileSortMode(int* pMode, void* pReserved);
    BOOL SetFileSortDir(int nDir);
    int GetFileSortDir(int* pDir, void* pReserved);
    BOOL SetThumbnailSize(SIZE size);
    int GetThumbnailSize(SIZE* pSize, void* pReserved);

    BOOL Back();
    int CanBack(BOOL* pCan, void* pReserved);
    BOOL Forward();
    int CanForward(BOOL* pCan, void* pReserved);
    BOOL Move2Parent();
    int CanMove2Parent(BOOL* pCan, void* pReserved);
    BOOL Refresh();
    BOOL SelectAll();

    // What the browser shows now.
    const std::string& GetCurrentFolder() const { return m_folder; }
    std::vector<std::string> GetFileNames() const;
    // Full paths of the chosen files (folders included), in list order.
    std::vector<std::string> GetSelectedPaths() const;
    // Goes to a folder (adds it to the history); FALSE when it is none.
    BOOL BrowseTo(LPCSTR lpszFolder);
    // The chosen files as a file-drop block (GlobalFree it, or hand it on).
    HGLOBAL MakeDropBlock() const;

protected:
    struct Entry {
        std::string name;
        bool folder;
        ULONGLONG size;
        FILETIME time;
    };
    void ShowFolder(BOOL bNotify);
    void FillTree();
    void Layout();
    void Notify(UINT message);
    void Sort();
    void ApplyLayout();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HWND m_tree;
    HWND m_list;
    HIMAGELIST m_images;
    std::string m_folder;
    std::vector<std::string> m_history;
    int m_nHistory;
    std::vector<Entry> m_entries;
    std::vector<std::string> m_patterns;
    std::vector<std::string> m_treePaths;
    int m_nLayout;
    BOOL m_bTree;
    int m_nSortMode;
    int m_nSortDir;
    SIZE m_thumb;
    int m_nMinStep;
    int m_nMaxStep;
    BOOL m_bFilling;
};
