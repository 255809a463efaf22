// The track list's clipboard: a copy of the selected tracks kept by the
// list itself, and on the clipboard only a reference to it that no other
// list accepts.
#include "TrackListCtrl.h"

#include "KVSApp.h"
#include "audioproj_ids.h"

#include <new>
#include <string.h>

namespace {

// Copies, cuts and pastes tracks through a private payload. CopyRows fills a TRACK_CLIP_DATA owned
// by the list and puts just a stamp and the payload's address on the clipboard; ReadOwnClip
// compares both before Paste uses the payload. Cut rows stay in the list, marked, with
// m_bCutPending set, until Paste moves them or CancelCut unmarks them. Files on the clipboard take
// precedence over tracks.
UINT audioFormat() {
    CKVSApp* app = KVSGetApp();
    if (app && app->m_cfAudioTracks) return app->m_cfAudioTracks;
    return ::RegisterClipboardFormatA("Talix Pyrelle Audio Data");
}

// Also takes a half-built payload whose arrays are null, which CopyRows relies on when an
// allocation fails.
void freePayload(TRACK_CLIP_DATA* data) {
    if (!data) return;
    delete[] data->pEntries;
    delete[] data->pRecords;
    delete data;
}

}  // namespace

void CTrackListCtrl::FreeClipPayload() {
    freePayload(m_pClipPayload);
    m_pClipPayload = nullptr;
}

// Returns 1 for this list's current reference, -1 for one that is foreign, outdated or unreadable,
// and 0 when there is none or the clipboard cannot be opened. With bEmptyForeign, a -1 also
// empties the clipboard.
int CTrackListCtrl::ReadOwnClip(BOOL bEmptyForeign) {
    const UINT format = audioFormat();
    if (!format || !::IsClipboardFormatAvailable(format)) return 0;
    if (!::OpenClipboard(m_hWnd)) return 0;
    int answer = -1;
    if (HGLOBAL block = ::GetClipboardData(format)) {
        if (::GlobalSize(block) >= 8) {
            if (const DWORD* ref = static_cast<const DWORD*>(::GlobalLock(block))) {
                // The address from the clipboard is compared and never followed, so a reference
                // left by another list or by an earlier copy does no more than fail the match.
                if (m_pClipPayload && ref[0] == m_dwClipStamp && ref[1] == (DWORD)(UINT_PTR)m_pClipPayload)
                    answer = 1;
                ::GlobalUnlock(block);
            }
        }
    }
    if (answer < 0 && bEmptyForeign) ::EmptyClipboard();
    ::CloseClipboard();
    return answer;
}

// Builds the new payload completely before touching the clipboard. The old payload is freed after
// the clipboard has taken the new reference, as until then the old one may still be in use.
void CTrackListCtrl::CopyRows(BOOL bCut) {
    SetFocus();
    const int selected = (int)GetSelectedCount();
    const UINT format = audioFormat();
    if (selected == 0 || !format) return;
    TRACK_CLIP_DATA* data = new (std::nothrow) TRACK_CLIP_DATA;
    if (!data) return;
    data->cbSize = sizeof(TRACK_CLIP_DATA);
    data->nCount = 0;
    data->pEntries = new (std::nothrow) TRACK_ENTRY[selected];
    data->pRecords = new (std::nothrow) TRACK_RECORD[selected];
    HGLOBAL ref = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, 16);
    if (!data->pEntries || !data->pRecords || !ref) {
        freePayload(data);
        if (ref) ::GlobalFree(ref);
        return;
    }
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItemState(i, LVIS_SELECTED)) {
            // A selected row without both an entry and a record is not copied, so nCount can end
            // up smaller than the number of selected rows.
            if (m_pEntries && i < m_pEntries->GetCount() && i < m_records.GetSize()) {
                m_pEntries->GetAt(&data->pEntries[data->nCount], i);
                data->pRecords[data->nCount] = m_records[i];
                ++data->nCount;
            }
            if (bCut) {
                SetItemState(i, LVIS_CUT, LVIS_CUT);
                // Value 4 in the item data marks a cut row alongside the LVIS_CUT look. Rows
                // outside the selection lose both below, so a new cut replaces the marks of the
                // one before.
                SetItemData(i, 4);
            }
        } else {
            SetItemState(i, 0, LVIS_CUT);
            if (GetItemData(i) & 0x4) SetItemData(i, 0);
        }
    }
    Invalidate();
    DWORD* words = static_cast<DWORD*>(::GlobalLock(ref));
    words[0] = m_dwClipStamp;
    words[1] = (DWORD)(UINT_PTR)data;
    ::GlobalUnlock(ref);
    if (!::OpenClipboard(m_hWnd)) {
        ::GlobalFree(ref);
        freePayload(data);
        return;
    }
    ::EmptyClipboard();
    // On success the system owns the block and it must not be freed here; on failure it is still
    // ours, and both it and the payload are released.
    const BOOL put = ::SetClipboardData(format, ref) != nullptr;
    ::CloseClipboard();
    if (!put) {
        ::GlobalFree(ref);
        freePayload(data);
        return;
    }
    FreeClipPayload();
    m_pClipPayload = data;
    m_bCutPending = bCut;
}

// Asking has a side effect: a track reference that is not this list's current one is removed from
// the clipboard.
BOOL CTrackListCtrl::CanPaste() {
    if (::IsClipboardFormatAvailable(CF_HDROP)) return TRUE;
    return ReadOwnClip(TRUE) == 1;
}

// Unmarks every row and drops the payload; the tracks themselves never left the list.
void CTrackListCtrl::CancelCut() {
    if (!m_bCutPending) return;
    m_bCutPending = FALSE;
    for (int i = 0; i < GetItemCount(); ++i) {
        SetItemState(i, 0, LVIS_CUT);
        SetItemData(i, 0);
    }
    Invalidate();
    // Has to come before FreeClipPayload, because ReadOwnClip recognises the reference by the
    // payload's address. Without a match, other data on the clipboard is left alone.
    if (ReadOwnClip(TRUE) == 1 && ::OpenClipboard(m_hWnd)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    FreeClipPayload();
}

void CTrackListCtrl::Paste() {
    SetFocus();
    CWaitCursor wait;
    const BOOL files = ::IsClipboardFormatAvailable(CF_HDROP);
    const int own = files ? 0 : ReadOwnClip(TRUE);
    if (!files && own != 1) {
        // Nothing of ours to put back: cut rows stay where they are rather
        // than being removed for nothing.
        CancelCut();
        return;
    }
    if (m_bCutPending && files) {
        // Files copied elsewhere took the clipboard from the cut tracks: the
        // tracks stay in the list, no longer marked, and the files join
        // them.
        for (int i = 0; i < GetItemCount(); ++i) {
            SetItemState(i, 0, LVIS_CUT);
            if (GetItemData(i) & 0x4) SetItemData(i, 0);
        }
        FreeClipPayload();
        m_bCutPending = FALSE;
    }
    if (m_bCutPending) {
        // The cut tracks leave their places; the paste point keeps to the
        // track it was before (a track put back where it was cut stays).
        for (int i = 0; i < GetItemCount();) {
            // With rows A B C D, B cut and the paste point at 3, removing B lowers the point to 2,
            // which is still D. If the point is the removed row itself it stays, and so names the
            // track that followed.
            if (IsCutRow(i)) {
                RemoveTrack(i);
                if (m_nCurrent != -1 && i < m_nCurrent) --m_nCurrent;
            } else {
                ++i;
            }
        }
    }
    if (m_nCurrent >= GetItemCount()) m_nCurrent = -1;
    if (GetSelectedCount()) ClearSelection();
    if (files) {
        if (::OpenClipboard(m_hWnd)) {
            // The handle belongs to the clipboard, so there is no DragFinish. The names are copied
            // and the clipboard closed before any file is added, since adding may show dialogs.
            HDROP drop = (HDROP)::GetClipboardData(CF_HDROP);
            CStringArray paths;
            if (drop) {
                const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
                for (UINT i = 0; i < count; ++i) {
                    char path[MAX_PATH + 1] = "";
                    ::DragQueryFileA(drop, i, path, sizeof(path));
                    paths.Add(path);
                }
            }
            ::CloseClipboard();
            BeginAdding(m_nCurrent);
            AddPathList(paths);
        }
    } else if (TRACK_CLIP_DATA* data = m_pClipPayload) {
        int first = -1;
        for (int i = 0; i < data->nCount; ++i) {
            // Checked before each track, so a paste that reaches the limit keeps the tracks
            // already inserted and leaves out the rest.
            if (GetItemCount() >= TrackLimit()) {
                CString message, limit;
                limit.Format("%d", TrackLimit());
                AfxFormatString1(message, IDS_AUDIO_TRACK_LIMIT, limit);
                AfxMessageBox(message, MB_ICONEXCLAMATION);
                break;
            }
            int row;
            if (m_nCurrent == -1) {
                InsertTrack(-1, data->pEntries[i], data->pRecords[i]);
                row = GetItemCount() - 1;
            } else {
                InsertTrack(m_nCurrent, data->pEntries[i], data->pRecords[i]);
                // The paste point moves on with each track to keep their order: two tracks pasted
                // at row 3 take rows 3 and 4 and leave the point at 5.
                row = m_nCurrent++;
            }
            SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            if (first < 0 || row < first) first = row;
        }
        if (m_nCurrent == -1) m_nCurrent = GetItemCount() - 1;
        if (first >= 0) SetItemState(first, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    UpdateTotals();
    UpdateRuler();
    // Cut tracks can be pasted once, so reference and payload go now. After a plain copy both stay
    // and can be pasted again.
    if (m_bCutPending) {
        if (::OpenClipboard(m_hWnd)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
        FreeClipPayload();
        m_bCutPending = FALSE;
    }
}
