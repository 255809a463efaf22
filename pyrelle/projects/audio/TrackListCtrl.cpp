/*
 * Shows an audio project's tracks in a list control and carries out the selecting, moving,
 * renaming, text editing, preview and drag commands on them. A track sits at the same index in
 * three places, the control's row, m_pEntries and m_records, and the insert, replace and remove
 * helpers keep those aligned. Delete and EditTrackText end with UpdateTotals, which recomputes
 * sizes and times, and then UpdateRuler, which passes the new figures on. Moves by command and by
 * mouse both run through Cut and Paste, with m_nCurrent carrying the target row. Init needs an
 * existing window, and OnDestroy gives back the drop target that Init registered.
 */
#include "TrackListCtrl.h"

#include "AudioClientDlg.h"
#include "DiscTextDlg.h"
#include "FileHelpers.h"
#include "KVSApp.h"
#include "TrackTextDlg.h"
#include "audioproj_ids.h"
#include "frame_ids.h"
#include "resource.h"

#include <mmsystem.h>
#include <math.h>
#include <string.h>

// ---- the title editor ----------------------------------------------------

BEGIN_MESSAGE_MAP(CTrackTitleEdit, CEdit)
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

CTrackTitleEdit::CTrackTitleEdit() : m_rcPinned(0, 0, 0, 0) {}

// The list view places and sizes its label editor itself. Overwriting the proposed position before
// the base class sees it holds the editor at m_rcPinned, in the list's client coordinates; an
// empty rectangle lets the proposal through unchanged.
void CTrackTitleEdit::OnWindowPosChanging(WINDOWPOS* pPos) {
    if (!m_rcPinned.IsRectEmpty()) {
        pPos->x = m_rcPinned.left;
        pPos->y = m_rcPinned.top;
        pPos->cx = m_rcPinned.Width();
        pPos->cy = m_rcPinned.Height();
    }
    CEdit::OnWindowPosChanging(pPos);
}

BOOL CTrackTitleEdit::PreTranslateInput(MSG* pMsg) {
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
    // TRUE tells the caller the message has been dealt with; it was dispatched above, so passing
    // it on would deliver it twice.
    return TRUE;
}

// ---- the list ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTrackListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_DROPFILES()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

CString loadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// Leaves a terminated string whatever happens: the first byte covers a failed conversion, the last
// byte a result too long for the buffer, which the API does not terminate. The size is in bytes
// and must be at least 1.
void wideToAnsi(const WCHAR* wide, char* out, int size) {
    out[0] = 0;
    ::WideCharToMultiByte(CP_ACP, 0, wide, -1, out, size, nullptr, nullptr);
    out[size - 1] = 0;
}

// Same guarantees as wideToAnsi, but the size counts WCHARs, not bytes.
void ansiToWide(const char* text, WCHAR* out, int size) {
    out[0] = 0;
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, out, size);
    out[size - 1] = 0;
}

struct RowWriter {
    CTrackListCtrl* list;
};

// Callback that UpdateTotals hands to gfnComputeAudioTotals, with a RowWriter behind the untyped
// context. It also rewrites the track number, which puts right the rows that shifted after an
// insertion or removal.
void writeTimes(void* context, int row, const TRACK_TIME& start, const TRACK_TIME& end) {
    CTrackListCtrl* list = static_cast<RowWriter*>(context)->list;
    // An entry can have no row to show it, so such an index is skipped.
    if (row >= list->GetItemCount()) return;
    CString text;
    text.Format("%02d", row + 1);
    list->SetItemText(row, 0, text);
    const CString format = loadText(IDS_AUDIO_LENGTH);
    // Minutes arrive as a running total and are split into hours and minutes: 75 minutes becomes 1
    // and 15.
    text.Format(format, start.wMinutes / 60, start.wMinutes % 60, start.wSeconds, start.wFrames);
    list->SetItemText(row, 3, text);
    text.Format(format, end.wMinutes / 60, end.wMinutes % 60, end.wSeconds, end.wFrames);
    list->SetItemText(row, 4, text);
}

}  // namespace

CTrackListCtrl::CTrackListCtrl()
    : m_pOwner(nullptr), m_pEntries(nullptr), m_nCurrent(-1), m_nInsert(-1), m_nClickedColumn(-1),
      m_bDragging(FALSE), m_bCutPending(FALSE), m_bEditingTitle(FALSE), m_bDropMode(FALSE), m_nSkipAnswer(0),
      m_dTotalMB(0), m_dDvdBytes(0), m_dTempBytes(0), m_nLongTitleAnswer(1), m_dwClipStamp(0),
      m_pClipPayload(nullptr), m_pDropTarget(nullptr) {
    memset(&m_discText, 0, sizeof(m_discText));
    memset(&m_fileInfo, 0, sizeof(m_fileInfo));
    m_total.wMinutes = 0;
    // An empty project starts at two seconds, the length of the standard pregap ahead of the first
    // track on an audio CD. UpdateTotals replaces the value.
    m_total.wSeconds = 2;
    m_total.wFrames = 0;
}

CTrackListCtrl::~CTrackListCtrl() {
    for (INT_PTR i = 0; i < m_tempFiles.GetSize(); ++i)
        if (gfnFileExists(m_tempFiles[i])) ::DeleteFileA(m_tempFiles[i]);
    // The files converted while adding go, and the folders this list made
    // for them when nothing else is in them now: the working folder also
    // holds the user's converted and ripped files, and the application
    // cleans its conversion folder at exit down to what it held before.
    for (INT_PTR i = 0; i < m_convertedFiles.GetSize(); ++i)
        if (gfnFileExists(m_convertedFiles[i])) ::DeleteFileA(m_convertedFiles[i]);
    // Last created goes first, so a folder made inside another is gone before its parent is tried.
    // RemoveDirectory fails on a folder that still has contents, which leaves it in place.
    for (INT_PTR i = m_createdFolders.GetSize() - 1; i >= 0; --i) ::RemoveDirectoryA(m_createdFolders[i]);
    m_convertedFiles.RemoveAll();
    m_createdFolders.RemoveAll();
    m_tempFiles.RemoveAll();
    m_workFolders.RemoveAll();
    m_preparedFiles.RemoveAll();
    // A copy of ours left on the clipboard refers to memory that goes now.
    if (ReadOwnClip(FALSE) == 1) {
        if (::OpenClipboard(nullptr)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
    }
    FreeClipPayload();
}

int CTrackListCtrl::DiscKind() const { return gfnAudioDiscKind(); }

int CTrackListCtrl::TrackLimit() const { return DiscKind() == AUDIO_DISC_DVD_MENU ? 9801 : 99; }

int CTrackListCtrl::TitleLimit() const {
    // The record's title field keeps a byte for its terminator.
    return DiscKind() == AUDIO_DISC_CD ? TRACK_TITLE_LIMIT_CD - 1 : TRACK_TITLE_LIMIT_DVD;
}

void CTrackListCtrl::UpdatePageControls() {
    if (m_pOwner) m_pOwner->UpdateControls();
}

// The order of this table fixes the column indexes used elsewhere: 1 is the title, 2 the length, 3
// and 4 the start and end, 5 the source path.
void CTrackListCtrl::CreateColumns(CDC* pDC) {
    static const struct {
        UINT id;
        int width;  // fixed width, or 0 for the header's width + 12
        int least;
    } columns[] = {{IDS_COL_NUMBER, 0, 50}, {IDS_COL_TITLE, 200, 0}, {IDS_COL_LENGTH, 0, 60},
                   {IDS_COL_START, 0, 80},  {IDS_COL_END, 0, 80},    {IDS_COL_SOURCE, 500, 0}};
    for (int i = 0; i < 6; ++i) {
        const CString header = loadText(columns[i].id);
        int width = columns[i].width;
        if (!width) {
            SIZE size = {0, 0};
            if (pDC) ::GetTextExtentPoint32A(pDC->m_hDC, header, header.GetLength(), &size);
            // A header 40 pixels wide gives 52, which the length column raises to its least width
            // of 60. Without a device context the text counts as 0, so the least width decides.
            width = size.cx + 12;
            if (width < columns[i].least) width = columns[i].least;
        }
        InsertColumn(i, header, LVCFMT_LEFT, width);
    }
}

void CTrackListCtrl::Init() {
    ModifyStyle(0, LVS_EDITLABELS);
    SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // A stamp no other list (of this or another process) can expect to
    // match: the clipboard only ever refers back to the list that copied.
    m_dwClipStamp = timeGetTime() ^ (::GetCurrentProcessId() * 2654435761u) ^ (DWORD)(UINT_PTR)this;
    gfnInitDiscCdText(&m_discText);
    m_records.RemoveAll();
    m_preparedFiles.RemoveAll();
    m_tempFiles.RemoveAll();
    m_workFolders.RemoveAll();
    DragAcceptFiles(TRUE);
    if (!m_pDropTarget) {
        m_pDropTarget = gfnNewTrackDropTarget(this);
        // If registration fails, our reference is dropped and the pointer goes back to null, so
        // OnDestroy has nothing to revoke and a later Init tries again.
        if (FAILED(::RegisterDragDrop(m_hWnd, m_pDropTarget))) {
            m_pDropTarget->Release();
            m_pDropTarget = nullptr;
        }
    }
    // Audio tracks an earlier page left on the clipboard are not ours.
    ReadOwnClip(TRUE);
    memset(&m_fileInfo, 0, sizeof(m_fileInfo));
    UpdateRuler();
}

// Returns the new row, or a negative value if the control refused it. The start and end columns
// stay blank and the rows below keep their old numbers until UpdateTotals runs.
int CTrackListCtrl::InsertRow(int index, const TRACK_ENTRY& entry) {
    char text[MAX_PATH * 2];
    wideToAnsi(entry.wszTitle, text, sizeof(text));
    // The item data starts at 0, so a new row never carries the cut mark; a caller that rebuilds a
    // cut row has to set it again.
    const int row = InsertItem(LVIF_TEXT | LVIF_PARAM, index, "", 0, 0, 0, 0);
    if (row < 0) return row;
    CString number;
    number.Format("%02d", row + 1);
    SetItemText(row, 0, number);
    SetItemText(row, 1, text);
    CString length;
    length.Format("%02d:%02d:%02d", entry.bMinutes, entry.bSeconds, entry.bFrames);
    SetItemText(row, 2, length);
    wideToAnsi(entry.wszPath, text, sizeof(text));
    SetItemText(row, 5, text);
    return row;
}

int CTrackListCtrl::AppendRow(const TRACK_ENTRY& entry) { return InsertRow(GetItemCount(), entry); }

void CTrackListCtrl::UpdateTotals() {
    // Without an entry list the earlier totals stay as they are.
    if (!m_pEntries) return;
    CWaitCursor wait;
    CKVSApp* app = KVSGetApp();
    AUDIO_TOTALS totals;
    // The DVD size goes in as well as out: the last known value is handed over and then replaced
    // by the result.
    totals.dDvdBytes = m_dDvdBytes;
    RowWriter writer = {this};
    // With no window there are no rows to write, so the callback is left out and just the sums are
    // computed.
    gfnComputeAudioTotals(m_pEntries, DiscKind(), app ? app->m_bPcmDecoding : TRUE, app ? app->m_nAudioFormat : 0,
                          &totals, m_hWnd ? writeTimes : nullptr, &writer);
    m_total = totals.end;
    m_dTotalMB = totals.dSizeMB;
    m_dDvdBytes = totals.dDvdBytes;
    m_dTempBytes = totals.dTempBytes;
}

// Reports what the last UpdateTotals stored and computes no totals itself, so it has to be called
// after it.
void CTrackListCtrl::UpdateRuler() {
    if (m_hWnd) ::EnableScrollBar(m_hWnd, SB_BOTH, GetItemCount() > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    if (CWnd* main = AfxGetMainWnd())
        if (main->m_hWnd) main->SendMessage(WM_USER + 0x108, 3, (LPARAM)(long)(m_dTotalMB * 1024.0));
    if (!m_pOwner) return;
    // DVD kinds report millions of bytes rounded up, so 1,500,000 bytes gives 2. A CD reports
    // minutes with the seconds as a fraction, so 74:30 gives about 74.5; frames are left out.
    if (DiscKind() != AUDIO_DISC_CD)
        m_pOwner->UpdateRulerSize((unsigned)ceil(m_dDvdBytes * 0.000001));
    else
        m_pOwner->UpdateRulerTime((float)m_total.wMinutes + (float)m_total.wSeconds * 0.016666668f);
}

// ---- the three lists in step ------------------------------------------

void CTrackListCtrl::RemoveTrack(int row) {
    // One index addresses all three lists, and everything below it moves up by one. A caller
    // removing several rows must therefore go from the bottom up.
    DeleteItem(row);
    if (m_pEntries) m_pEntries->RemoveAt(row);
    if (row < m_records.GetSize()) m_records.RemoveAt(row);
}

void CTrackListCtrl::InsertTrack(int row, const TRACK_ENTRY& entry, const TRACK_RECORD& record) {
    // Any row outside the list means append. With 5 rows, both -1 and 5 add at the end, while 4
    // inserts ahead of the last track.
    if (row < 0 || row >= GetItemCount()) {
        if (m_pEntries) m_pEntries->Add(entry);
        m_records.Add(record);
        AppendRow(entry);
    } else {
        if (m_pEntries) m_pEntries->InsertAt(row, entry);
        m_records.InsertAt(row, record);
        InsertRow(row, entry);
    }
}

// Changes the entry and the record but not the visible row, whose text is left to the caller. The
// new element goes in at the index first, which pushes the old one to row + 1, where it is
// removed.
void CTrackListCtrl::ReplaceTrack(int row, const TRACK_ENTRY& entry, const TRACK_RECORD& record) {
    if (m_pEntries) {
        m_pEntries->InsertAt(row, entry);
        m_pEntries->RemoveAt(row + 1);
    }
    m_records.InsertAt(row, record);
    m_records.RemoveAt(row + 1);
    // A cut track comes back with its paste as it is now, texts included.
    if (!m_bCutPending || !m_pClipPayload || !IsCutRow(row)) return;
    // The payload is indexed by position among the cut rows, not by list row. With rows 2, 5 and 7
    // cut, replacing row 5 finds one cut row above it and updates payload element 1.
    int index = 0;
    for (int i = 0; i < row; ++i)
        if (IsCutRow(i)) ++index;
    if (index >= m_pClipPayload->nCount) return;
    m_pClipPayload->pEntries[index] = entry;
    m_pClipPayload->pRecords[index] = record;
}

// A row counts as cut by either mark, the LVIS_CUT state or bit 0x4 of its item data. A row number
// out of range gives FALSE.
BOOL CTrackListCtrl::IsCutRow(int row) const {
    return row >= 0 && row < GetItemCount() && (GetItemState(row, LVIS_CUT) || (GetItemData(row) & 0x4));
}

void CTrackListCtrl::ClearSelection() {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemState(i, LVIS_SELECTED)) SetItemState(i, 0, LVIS_SELECTED);
    if (m_hWnd) Invalidate();
}

// A negative current row falls back to the first selected one, and a stale one past the end is
// pulled back to the last row. The result is still -1 when nothing is selected or the list is
// empty, so callers must check it.
void CTrackListCtrl::ResolveCurrentRow() {
    if (m_nCurrent < 0) m_nCurrent = GetNextItem(-1, LVNI_SELECTED);
    if (m_nCurrent >= GetItemCount()) m_nCurrent = GetItemCount() - 1;
}

// ---- selection --------------------------------------------------------

void CTrackListCtrl::SelectAll() {
    SetFocus();
    if (GetItemCount() <= 0) return;
    Stop();
    for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    Invalidate();
    // Forgetting the current row makes the next ResolveCurrentRow start from the first selected
    // one.
    m_nCurrent = -1;
}

void CTrackListCtrl::SelectNone() {
    SetFocus();
    if (GetSelectedCount() == 0) return;
    Stop();
    ClearSelection();
    m_nCurrent = -1;
}

void CTrackListCtrl::InvertSelection() {
    SetFocus();
    Stop();
    for (int i = 0; i < GetItemCount(); ++i)
        SetItemState(i, GetItemState(i, LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
    Invalidate();
    m_nCurrent = -1;
}

void CTrackListCtrl::Delete() {
    Stop();
    if (GetSelectedCount() == 0) return;
    // Going from the bottom up keeps the indexes still to be visited valid: with rows 1 and 3
    // selected, removing 3 leaves 1 where it was.
    for (int i = GetItemCount() - 1; i >= 0; --i)
        if (GetItemState(i, LVIS_SELECTED)) RemoveTrack(i);
    m_nCurrent = -1;
    UpdateTotals();
    UpdateRuler();
}

// ---- moving ---------------------------------------------------------

BOOL CTrackListCtrl::IsSelectionMovable(int* first, int* last) const {
    const int count = GetItemCount();
    const int selected = (int)GetSelectedCount();
    // With nothing selected there is nothing to move, and with everything selected there is
    // nowhere to move it.
    if (selected == 0 || selected >= count) return FALSE;
    const int a = GetNextItem(-1, LVNI_SELECTED);
    int b = a;
    while (b + 1 < count && GetItemState(b + 1, LVIS_SELECTED)) ++b;
    // A run shorter than the selected count means a gap. Rows 2, 3 and 5 give a run of 2 against 3
    // selected, so the selection can't move as a block.
    if (b - a + 1 != selected) return FALSE;
    if (first) *first = a;
    if (last) *last = b;
    return TRUE;
}

BOOL CTrackListCtrl::CanMoveUp() const {
    int first = 0;
    return IsSelectionMovable(&first, nullptr) && first > 0;
}

BOOL CTrackListCtrl::CanMoveDown() const {
    int last = 0;
    return IsSelectionMovable(nullptr, &last) && last < GetItemCount() - 1;
}

void CTrackListCtrl::MoveUp() {
    SetFocus();
    int first = 0, last = 0;
    if (!m_pEntries || !IsSelectionMovable(&first, &last) || first == 0) return;
    Cut();
    // The row above the block becomes the paste position, so the block lands ahead of it.
    m_nCurrent = first - 1 < 0 ? 0 : first - 1;
    Paste();
}

void CTrackListCtrl::MoveDown() {
    SetFocus();
    int first = 0, last = 0;
    if (!m_pEntries || !IsSelectionMovable(&first, &last) || last >= GetItemCount() - 1) return;
    Cut();
    // The position is counted with the cut rows still in the list. Moving rows 2 and 3 down gives
    // 5, the place just after row 4; a value equal to the row count means the end.
    m_nCurrent = last + 2 > GetItemCount() ? GetItemCount() : last + 2;
    Paste();
}

// Turns the row under the mouse into a paste position. Dragging row 2 onto row 5 gives 6, behind
// the target; dragging row 5 onto row 2 gives 2, ahead of it. A drop on no row gives the place
// right after the dragged row.
int CTrackListCtrl::DropInsertionRow(int dropRow, int draggedRow) {
    if (dropRow < 0) return draggedRow + 1;
    return dropRow > draggedRow ? dropRow + 1 : dropRow;
}

// ---- preview ------------------------------------------------------------

void CTrackListCtrl::Play() {
    CKVSApp* app = KVSGetApp();
    if (!app) return;
    // While a preview is running, Play acts as a pause switch and does not start the current row.
    if (app->IsPreviewPlaying()) {
        app->TogglePreviewPause();
        return;
    }
    ResolveCurrentRow();
    if (!m_pEntries || m_nCurrent < 0 || m_nCurrent >= m_pEntries->GetCount()) return;
    TRACK_ENTRY entry;
    m_pEntries->GetAt(&entry, m_nCurrent);
    app->PlayTrackPreview(&entry);
    UpdateRuler();
}

// A paused preview can be resumed whatever is selected; starting a new one takes exactly one
// selected row and no preview running.
BOOL CTrackListCtrl::CanPlay() const {
    CKVSApp* app = KVSGetApp();
    if (!app) return FALSE;
    return app->IsPreviewPaused() || (GetSelectedCount() == 1 && !app->IsPreviewPlaying());
}

void CTrackListCtrl::Pause() {
    if (CKVSApp* app = KVSGetApp()) app->TogglePreviewPause();
}

BOOL CTrackListCtrl::CanPause() const {
    CKVSApp* app = KVSGetApp();
    return app && app->IsPreviewPlaying() && !app->IsPreviewPaused();
}

void CTrackListCtrl::Stop() {
    CKVSApp* app = KVSGetApp();
    if (app && app->IsPreviewPlaying()) app->StopPreview();
}

BOOL CTrackListCtrl::CanStop() const {
    CKVSApp* app = KVSGetApp();
    return app && app->IsPreviewPlaying();
}

// ---- titles and texts ---------------------------------------------------

void CTrackListCtrl::Rename() {
    if (GetSelectedCount() != 1) return;
    m_nCurrent = GetNextItem(-1, LVNI_SELECTED);
    ClearSelection();
    SetItemState(m_nCurrent, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // A list view must have the focus before a label edit starts. EditLabel sends
    // LVN_BEGINLABELEDIT, so OnBeginLabelEdit runs before that call returns.
    SetFocus();
    EditLabel(m_nCurrent);
    UpdatePageControls();
}

// Returns FALSE for an empty title or a row out of range. A title that had to be shortened is
// still stored and returns TRUE, after a message naming the limit.
BOOL CTrackListCtrl::SetTrackTitle(int row, const char* title) {
    if (!title || !*title) {
        AfxMessageBox(IDS_AUDIO_EMPTY_TITLE, MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (row < 0 || row >= GetItemCount() || row >= m_records.GetSize()) return FALSE;
    const int limit = TitleLimit();
    TRACK_RECORD record = m_records[row];
    if (gfnStoreFieldText(record.szTitle, sizeof(record.szTitle), title, limit)) {
        CString message, number;
        number.Format("%d", limit);
        AfxFormatString2(message, IDS_AUDIO_TITLE_CUT, title, number);
        AfxMessageBox(message, MB_ICONINFORMATION);
    }
    // From here on the stored text is used, not the argument, so the column, the record and the
    // entry all show the same shortened title.
    SetItemText(row, 1, record.szTitle);
    if (m_pEntries && row < m_pEntries->GetCount()) {
        TRACK_ENTRY entry;
        m_pEntries->GetAt(&entry, row);
        ansiToWide(record.szTitle, entry.wszTitle, 260);
        ReplaceTrack(row, entry, record);
    } else {
        m_records[row] = record;
    }
    return TRUE;
}

// The control edits the label of column 0, which here holds the track number. This handler turns
// that editor into a title editor by moving it over column 1 and filling it with the title.
void CTrackListCtrl::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    const NMLVDISPINFOA* info = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR);
    m_bEditingTitle = TRUE;
    m_nCurrent = info->item.iItem;
    if (HWND editor = (HWND)SendMessage(LVM_GETEDITCONTROL)) {
        // SubclassWindow needs an unattached object, so this is skipped while an earlier editor is
        // still attached.
        if (!m_titleEdit.m_hWnd) m_titleEdit.SubclassWindow(editor);
        CRect bounds;
        GetSubItemRect(m_nCurrent, 1, LVIR_LABEL, bounds);
        // The pin has to be set before the text, because the list view resizes its editor when the
        // text changes and OnWindowPosChanging must already hold it in place.
        m_titleEdit.m_rcPinned = bounds;
        m_titleEdit.SetWindowText(GetItemText(m_nCurrent, 1));
    }
    *pResult = 0;
}

// The zero result makes the control discard the edited text, which it would otherwise write over
// the number in column 0. SetTrackTitle writes the title to column 1 itself.
void CTrackListCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    const NMLVDISPINFOA* info = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR);
    // Detaching here frees m_titleEdit for the next edit, which comes with a new editor window.
    if (m_titleEdit.m_hWnd) m_titleEdit.UnsubclassWindow();
    m_titleEdit.m_rcPinned.SetRectEmpty();
    // The text is null when the edit was cancelled, and then the title stays as it was.
    if (info->item.pszText) SetTrackTitle(info->item.iItem, info->item.pszText);
    m_nClickedColumn = -1;
    m_bEditingTitle = FALSE;
    *pResult = 0;
}

void CTrackListCtrl::EditDiscText() {
    CDiscTextDlg dlg(this);
    dlg.m_strTitle = m_discText.szTitle;
    dlg.m_strPerformer = m_discText.szPerformer;
    dlg.m_strSongWriter = m_discText.szSongWriter;
    dlg.m_strArranger = m_discText.szArranger;
    // The dialog works with a list index and the disc text with a language code, so the value is
    // converted on the way in and back again after OK.
    dlg.m_nLanguage = gfnCdTextLanguageIndex(m_discText.wLanguage);
    if (dlg.DoModal() != IDOK) return;
    gfnStoreFieldText(m_discText.szTitle, sizeof(m_discText.szTitle), dlg.m_strTitle, sizeof(m_discText.szTitle));
    gfnStoreFieldText(m_discText.szPerformer, sizeof(m_discText.szPerformer), dlg.m_strPerformer,
                      sizeof(m_discText.szPerformer));
    gfnStoreFieldText(m_discText.szSongWriter, sizeof(m_discText.szSongWriter), dlg.m_strSongWriter,
                      sizeof(m_discText.szSongWriter));
    gfnStoreFieldText(m_discText.szArranger, sizeof(m_discText.szArranger), dlg.m_strArranger,
                      sizeof(m_discText.szArranger));
    m_discText.wLanguage = gfnCdTextLanguageCode(dlg.m_nLanguage);
}

void CTrackListCtrl::EditTrackText() {
    ResolveCurrentRow();
    const int row = m_nCurrent;
    if (row < 0 || row >= m_records.GetSize()) return;
    // Edits go into a copy, so cancelling the dialog leaves the stored record untouched.
    TRACK_RECORD record = m_records[row];
    CTrackTextDlg dlg(this);
    dlg.m_strTitle = record.szTitle;
    dlg.m_strPerformer = record.szPerformer;
    dlg.m_strSongWriter = record.szSongWriter;
    dlg.m_strComposer = record.szComposer;
    if (dlg.DoModal() == IDOK &&
        (dlg.m_strTitle != record.szTitle || dlg.m_strPerformer != record.szPerformer ||
         dlg.m_strSongWriter != record.szSongWriter || dlg.m_strComposer != record.szComposer)) {
        gfnStoreFieldText(record.szTitle, sizeof(record.szTitle), dlg.m_strTitle, TitleLimit());
        gfnStoreFieldText(record.szPerformer, sizeof(record.szPerformer), dlg.m_strPerformer, sizeof(record.szPerformer));
        gfnStoreFieldText(record.szSongWriter, sizeof(record.szSongWriter), dlg.m_strSongWriter,
                          sizeof(record.szSongWriter));
        gfnStoreFieldText(record.szComposer, sizeof(record.szComposer), dlg.m_strComposer, sizeof(record.szComposer));
        TRACK_ENTRY entry;
        // If no entry exists at this index, the row is rebuilt from zeros plus the title rather
        // than from uninitialised memory.
        memset(&entry, 0, sizeof(entry));
        if (m_pEntries && row < m_pEntries->GetCount()) m_pEntries->GetAt(&entry, row);
        ansiToWide(record.szTitle, entry.wszTitle, 260);
        // This must come before the row is rebuilt: ReplaceTrack looks for the cut mark on the old
        // row to decide whether the waiting payload needs the new texts too.
        ReplaceTrack(row, entry, record);
        // Read the mark now, since InsertRow creates a row without it.
        const BOOL cut = IsCutRow(row);
        InsertRow(row, entry);
        DeleteItem(row + 1);
        if (cut) {
            // Still waiting for its paste: the new row keeps the mark.
            SetItemState(row, LVIS_CUT, LVIS_CUT);
            SetItemData(row, 4);
        }
        SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        RedrawItems(row, row);
    }
    // The rebuilt row has blank start and end columns, and this fills them in.
    UpdateTotals();
    UpdateRuler();
}

void CTrackListCtrl::ShowMediaInfo() {
    ResolveCurrentRow();
    if (!m_pEntries || m_nCurrent < 0 || m_nCurrent >= m_pEntries->GetCount()) return;
    TRACK_ENTRY entry;
    m_pEntries->GetAt(&entry, m_nCurrent);
    memset(&m_fileInfo, 0, sizeof(m_fileInfo));
    wideToAnsi(entry.wszPath, m_fileInfo.szPath, sizeof(m_fileInfo.szPath));
    // The information is released only after a successful read, and only once the display call has
    // returned.
    if (uVideoGetFileInfo(&m_fileInfo) > 0) {
        uVideoShowFileInfo(&m_fileInfo, m_hWnd);
        uVideoFreeFileInfo(&m_fileInfo);
    }
}

// ---- mouse --------------------------------------------------------------

void CTrackListCtrl::OnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    const NMITEMACTIVATE* item = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    CKVSApp* app = KVSGetApp();
    // Choosing a different track ends the preview. A click on the same row, or on empty space
    // where the item is -1, lets it go on.
    if (item->iItem != m_nCurrent && item->iItem >= 0 && item->iItem < GetItemCount() && app &&
        app->IsPreviewPlaying())
        app->StopPreview();
    m_nCurrent = item->iItem;
    m_nClickedColumn = item->iSubItem;
    UpdatePageControls();
    *pResult = 0;
}

void CTrackListCtrl::OnRightClick(NMHDR* pNMHDR, LRESULT* pResult) {
    const NMITEMACTIVATE* item = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    // A right click during a drag abandons it: the capture is released and the cut made by
    // OnBeginDrag is taken back, so the later button release no longer pastes.
    if (m_bDragging) {
        m_bDragging = FALSE;
        ::ReleaseCapture();
        if (m_bCutPending) CancelCut();
    }
    m_nCurrent = item->iItem;
    m_nClickedColumn = item->iSubItem;
    UpdatePageControls();
    CMenu menu;
    if (menu.LoadMenu(IDR_POPUP_MENUS)) {
        if (CMenu* popup = menu.GetSubMenu(0)) {
            // The click position is relative to the list, while the popup needs screen
            // coordinates.
            CPoint point = item->ptAction;
            ClientToScreen(&point);
            // The main window owns the popup, so the chosen command is sent there and not to this
            // list.
            popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, AfxGetMainWnd());
        }
    }
    *pResult = 0;
}

// A drag is a cut here and a paste in OnLButtonUp. Until then m_nCurrent holds the dragged row and
// m_nInsert the row under the mouse.
void CTrackListCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult) {
    const NMLISTVIEW* view = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    Stop();
    Cut();
    m_bDragging = TRUE;
    m_nInsert = -1;
    m_nCurrent = view->iItem;
    // The capture keeps mouse moves and the button release coming here even when the pointer
    // leaves the list.
    SetCapture();
    *pResult = 0;
}

void CTrackListCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bDragging) {
        CListCtrl::OnMouseMove(nFlags, point);
        return;
    }
    CRect client;
    GetClientRect(&client);
    ::SetCursor(::LoadCursor(nullptr, client.PtInRect(point) ? IDC_ARROW : IDC_NO));
    const int row = HitTest(point);
    // Work is done only when the row under the mouse changes, and the old highlight is cleared
    // before the new one is set, so the drag highlights one row at a time. HitTest gives -1 when
    // no row is hit.
    if (row != m_nInsert) {
        if (m_nInsert >= 0) SetItemState(m_nInsert, 0, LVIS_DROPHILITED);
        if (row >= 0) SetItemState(row, LVIS_DROPHILITED, LVIS_DROPHILITED);
        m_nInsert = row;
        UpdateWindow();
    }
}

void CTrackListCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!m_bDragging) {
        CListCtrl::OnLButtonUp(nFlags, point);
        return;
    }
    if (m_nInsert >= 0) SetItemState(m_nInsert, 0, LVIS_DROPHILITED);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    ::ReleaseCapture();
    m_bDragging = FALSE;
    // Here m_nCurrent changes meaning, from the dragged row to the position Paste is to use.
    m_nCurrent = DropInsertionRow(m_nInsert, m_nCurrent);
    Paste();
    UpdatePageControls();
    // Both go back to -1, so the next command takes its row from the selection and not from this
    // drag.
    m_nCurrent = m_nInsert = -1;
}

void CTrackListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
    NMLVCUSTOMDRAW* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    switch (draw->nmcd.dwDrawStage) {
    // Asking for item notifications at this stage is what brings the per-item call below; without
    // it the cut rows would keep their normal colours.
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT:
        // Only the item data bit is tested, not LVIS_CUT, so a row needs that bit to appear in
        // button colours.
        if (GetItemData((int)draw->nmcd.dwItemSpec) & 0x4) {
            draw->clrText = ::GetSysColor(COLOR_BTNTEXT);
            draw->clrTextBk = ::GetSysColor(COLOR_BTNFACE);
        }
        *pResult = CDRF_NEWFONT;
        return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        *pResult = CDRF_NEWFONT;
        return;
    default:
        *pResult = CDRF_DODEFAULT;
    }
}

void CTrackListCtrl::OnSize(UINT nType, int cx, int cy) {
    SetFocus();
    CListCtrl::OnSize(nType, cx, cy);
}

void CTrackListCtrl::OnDropFiles(HDROP hDropInfo) { AddDroppedFiles(hDropInfo); }

// Revoking needs a live window handle, so it is done here and not in the destructor. The null
// pointer afterwards lets Init register a new target.
void CTrackListCtrl::OnDestroy() {
    if (m_pDropTarget) {
        ::RevokeDragDrop(m_hWnd);
        m_pDropTarget->Release();
        m_pDropTarget = nullptr;
    }
    CListCtrl::OnDestroy();
}
