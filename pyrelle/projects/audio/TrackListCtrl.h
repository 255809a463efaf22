#pragma once
// The track list of the audio page: one row per track, kept in step with
// the document's entry list and the track records; running times, the
// project's totals, and every track operation of the page (selection,
// clipboard, moving, reordering by dragging, title editing, CD-Text,
// adding files).

#include "afx/Afx.h"
#include "afx/CEdit.h"
#include "afx/CListCtrl.h"
#include "Q32VIDEO.h"
#include "TrackEntryList.h"
#include "TrackRecords.h"
#include "TrackTimes.h"

class CAudioClientDlg;

// The in-place title editor: it always sits over the title column of the
// edited row.
class CTrackTitleEdit : public CEdit {
public:
    CTrackTitleEdit();
    // Keys that edit text rather than running the page's commands.
    BOOL PreTranslateInput(MSG* pMsg);
    CRect m_rcPinned;

protected:
    afx_msg void OnWindowPosChanging(WINDOWPOS* pPos);
    DECLARE_MESSAGE_MAP()
};

// What the clipboard refers to: the copying list's stamp and its copy.
struct TRACK_CLIP_DATA {
    int cbSize;                // 16
    int nCount;
    TRACK_ENTRY* pEntries;
    TRACK_RECORD* pRecords;
};
static_assert(sizeof(TRACK_CLIP_DATA) == 16, "TRACK_CLIP_DATA is 16 bytes");

class CTrackListCtrl : public CListCtrl {
public:
    CTrackListCtrl();
    ~CTrackListCtrl() override;

    void SetOwner(CAudioClientDlg* page) { m_pOwner = page; }
    void SetEntryList(CTrackEntryList* list) { m_pEntries = list; }
    CTrackEntryList* GetEntryList() const { return m_pEntries; }
    void CreateColumns(CDC* pDC);
    void Init();
    int AppendRow(const TRACK_ENTRY& entry);
    int InsertRow(int index, const TRACK_ENTRY& entry);
    void UpdateTotals();
    void UpdateRuler();

    void Cut() { CopyRows(TRUE); }
    void Copy() { CopyRows(FALSE); }
    BOOL CanCopy() const { return GetSelectedCount() > 0; }
    void Paste();
    BOOL CanPaste();
    void CancelCut();
    void Delete();
    void SelectAll();
    BOOL CanSelectAll() const { return GetItemCount() > 0 && (int)GetSelectedCount() < GetItemCount(); }
    void SelectNone();
    void InvertSelection();
    void MoveUp();
    BOOL CanMoveUp() const;
    void MoveDown();
    BOOL CanMoveDown() const;
    void Play();
    BOOL CanPlay() const;
    void Pause();
    BOOL CanPause() const;
    void Stop();
    BOOL CanStop() const;
    void Rename();
    BOOL CanRename() const { return GetSelectedCount() == 1; }
    void ShowMediaInfo();
    BOOL CanShowMediaInfo() const { return GetSelectedCount() == 1; }
    void EditDiscText();
    void EditTrackText();

    // Conversions for the burn through the video library (on the worker
    // thread): one track's source into target (WAV or AC3 by the output
    // format), and block b (tracks 99 b to 99 b + 98) into one file.  TRUE
    // when the library's save succeeded.
    BOOL ConvertTrack(const char* source, const char* target);
    BOOL ConvertBlock(int block, const char* target);

    // Adding files: 1 added, 0 skipped, -1 stop the whole operation.
    int AddFile(const char* path);
    int AddFileList(const CStringArray& paths);
    int AddFolderTree(const char* folder);
    void AddDroppedFiles(HDROP drop);
    // Files and folders dropped or pasted, inserted at a row (-1 appends).
    void AddDroppedPaths(const CStringArray& paths, int insertRow);
    // Adds each path (a folder with everything below it) in drop mode.
    void AddPathList(const CStringArray& paths);
    // Starts one add operation (files, folder, drop or paste) at a row.
    void BeginAdding(int insertRow);
    // Ends it: totals, meter, no selection, the page's buttons.
    void EndAdding();

    // Where a dragged selection lands: the drop row (-1 none) and the row
    // the drag began at.
    static int DropInsertionRow(int dropRow, int draggedRow);
    // Whether the selection is one unbroken run of some but not all rows.
    BOOL IsSelectionMovable(int* first, int* last) const;
    // Largest title this project stores, in bytes.
    int TitleLimit() const;
    // Stores a title into row, entry and record; FALSE for an empty title.
    BOOL SetTrackTitle(int row, const char* title);
    int TrackLimit() const;
    int DiscKind() const;

    CAudioClientDlg* m_pOwner;
    CTrackEntryList* m_pEntries;
    DISC_CDTEXT m_discText;
    CTrackRecordArray m_records;
    CStringArray m_preparedFiles;
    CStringArray m_tempFiles;
    CStringArray m_workFolders;
    // What adding made for files that needed conversion: the converted
    // files, and the folders this list created (the conversion folder, and
    // the working folder when it did not exist).  Only these are removed.
    CStringArray m_convertedFiles;
    CStringArray m_createdFolders;
    CTrackTitleEdit m_titleEdit;
    MEDIA_FILE_INFO m_fileInfo;
    int m_nCurrent;
    int m_nInsert;
    int m_nClickedColumn;
    BOOL m_bDragging;
    BOOL m_bCutPending;
    BOOL m_bEditingTitle;
    BOOL m_bDropMode;
    int m_nSkipAnswer;
    TRACK_TIME m_total;
    double m_dTotalMB;
    double m_dDvdBytes;
    double m_dTempBytes;
    int m_nLongTitleAnswer;
    DWORD m_dwClipStamp;
    TRACK_CLIP_DATA* m_pClipPayload;

protected:
    void CopyRows(BOOL bCut);
    void ResolveCurrentRow();
    void RemoveTrack(int row);
    void InsertTrack(int row, const TRACK_ENTRY& entry, const TRACK_RECORD& record);
    void ReplaceTrack(int row, const TRACK_ENTRY& entry, const TRACK_RECORD& record);
    // The row is marked as cut and waits for its paste.
    BOOL IsCutRow(int row) const;
    void ClearSelection();
    void FreeClipPayload();
    // Reads the clipboard's audio-track block: 1 this list's own copy, 0
    // none, -1 someone else's (emptied when bEmptyForeign).
    int ReadOwnClip(BOOL bEmptyForeign);
    void ShowProblem(UINT nFormatId, const char* path);
    // Makes the working folder and its conversion folder when missing and
    // hands the conversion folder to the video library; FALSE when it
    // cannot be made.
    BOOL PrepareConversionFolder();
    // Pre-processes the file of m_fileInfo through the video library with
    // a small progress dialog; FALSE when it failed or was cancelled.
    BOOL PreProcess(const char* path);
    void UpdatePageControls();

    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Takes files dragged from the source browser or the system's file
    // manager (an OLE drag of the standard file-drop format).
    IDropTarget* m_pDropTarget;
};

// The read callbacks of the conversions (messages of the library's save).
int CALLBACK gfnTrackConvertCallback(void* context, int message, DWORD_PTR, DWORD count, DWORD_PTR, void** data,
                                     void* out);
int CALLBACK gfnBlockConvertCallback(void* context, int message, DWORD_PTR, DWORD count, DWORD_PTR, void** data,
                                     void* out);

// A drop target that hands the dropped files to the track list.
IDropTarget* gfnNewTrackDropTarget(CTrackListCtrl* list);
