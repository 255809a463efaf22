#pragma once
// The small modal questions about one item while files are added or items
// are moved, copied or pasted: the caller sets the texts, runs DoModal and
// acts on the number it answers.  Every caption is the application's title.
//
//   dialog              OK   Cancel/Esc   further buttons
//   CFolderExistsDlg     0       3        1306 -> 1, 1307 -> 2
//   CMessageDlg          0       2        1311 -> 1
//   CReplaceFolderDlg    0       3        1327 -> 1, 1314 -> 2
//   CReplaceFileDlg      0       3        1306 -> 1, 1307 -> 2
//   CSourceProblemDlg    1       2        (the check box is taken over on OK)
//
// The replace questions answer 0 replace this item, 1 replace it and every
// later one without asking, 2 skip it, 3 stop the whole operation;
// CMessageDlg's callers read 0 skip, 1 skip such items from now on, 2 stop.

#include "afx/Afx.h"
#include "engine/EngineInterfaces.h"

// The item's time as a file time (UTC): a local time is converted.
void gfnItemTimeToFileTime(const LAYOUT_ITEM_INFO_EX* pItem, FILETIME* pTime);
// A size as "1023 bytes", "1.50 KB", "100 MB", "5 GB": two decimals
// unless both are 0, then the unit; into out (size bytes, always ended).
void gfnFormatSizeText(ULONGLONG qwSize, LPTSTR out, int size);

// The common frame: the caption, and buttons that end the dialog with a
// given answer.
class CItemQuestionDlg : public CDialog {
public:
    CItemQuestionDlg(UINT nIDTemplate, CWnd* pParent, int nOkAnswer, int nCancelAnswer);
    // Stores the item's name; NULL is ignored.
    void SetItemName(LPCTSTR lpszName);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A further button and the answer it gives.
    void AddButton(UINT nID, int nAnswer);

    int m_nOkAnswer;
    int m_nCancelAnswer;
    UINT m_extraIds[2];
    int m_extraAnswers[2];
    CString m_strName;
};

class CFolderExistsDlg : public CItemQuestionDlg {
public:
    explicit CFolderExistsDlg(CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
};

class CMessageDlg : public CItemQuestionDlg {
public:
    explicit CMessageDlg(CWnd* pParent = nullptr);
    // The text is string nFormatId formatted with the argument; nothing for
    // a NULL argument.
    void SetFormatMessage(LPCTSTR lpszArgument, UINT nFormatId);
    // A plain text, shown when no format string is set; NULL is ignored.
    void SetText(LPCTSTR lpszText);

protected:
    BOOL OnInitDialog() override;

    CString m_strArgument;
    UINT m_nFormatId;
    CString m_strText;
};

class CReplaceFolderDlg : public CItemQuestionDlg {
public:
    explicit CReplaceFolderDlg(CWnd* pParent = nullptr);
    void SetTimes(const LAYOUT_ITEM_INFO_EX* pExisting, const LAYOUT_ITEM_INFO_EX* pIncoming);

protected:
    BOOL OnInitDialog() override;

    FILETIME m_ftExisting;
    FILETIME m_ftIncoming;
};

class CReplaceFileDlg : public CItemQuestionDlg {
public:
    explicit CReplaceFileDlg(CWnd* pParent = nullptr);
    void SetItemInfo(const LAYOUT_ITEM_INFO_EX* pExisting, const LAYOUT_ITEM_INFO_EX* pIncoming);
    // The incoming item is a disk file: its last-write time and size as the
    // file system reports them (zero when it is not found).
    void SetItemAndFileInfo(const LAYOUT_ITEM_INFO_EX* pExisting, LPCTSTR lpszPath);

protected:
    BOOL OnInitDialog() override;

    FILETIME m_ftExisting;
    FILETIME m_ftIncoming;
    ULONGLONG m_qwExisting;
    ULONGLONG m_qwIncoming;
};

class CSourceProblemDlg : public CItemQuestionDlg {
public:
    explicit CSourceProblemDlg(CWnd* pParent = nullptr);
    // The text is string nFormatId with its %1 replaced by the file name.
    void SetMessage(LPCTSTR lpszFileName, UINT nFormatId);

    BOOL m_bAskNoMore;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    UINT m_nFormatId;
};
